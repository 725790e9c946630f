#include "platform/db/EngineFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace veq::db {

int readThroughEngine(const QString& path, const std::function<int(const char*, qsizetype)>& take,
                      bool* reading) {
    bool readingOnly = false;
    bool& fromFailed = reading ? *reading : readingOnly;
    fromFailed = true;
    QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // Never a folder or a FIFO opened (the open of a FIFO waits for a writer).
    struct stat about {};
    if (::stat(name.constData(), &about) != 0)
        return errno;
    if (!S_ISREG(about.st_mode))
        return S_ISDIR(about.st_mode) ? EISDIR : EINVAL;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return EIO;
    // The file layer reads past the name for its options: a name ends with more than one zero.
    name.append(4, '\0');
    std::vector<char> handle(static_cast<std::size_t>(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(handle.data());
    // The system's error behind the file layer's failed call, as the layer kept it.
    const auto lastError = [&] {
        int error = 0;
        if (file->pMethods)
            file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &error);
        return error != 0 ? error : EIO;
    };
    int opened = 0;
    errno = 0;
    if (vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                   &opened) != SQLITE_OK)
        // The layer leaves nothing open when it fails: its error is the system's last.
        return errno != 0 ? errno : EIO;
    int error = 0;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        error = lastError();
    QByteArray chunk(1 << 16, '\0');
    for (sqlite3_int64 at = 0; error == 0 && at < size; at += chunk.size()) {
        const int length = int(std::min<sqlite3_int64>(chunk.size(), size - at));
        if (file->pMethods->xRead(file, chunk.data(), length, at) != SQLITE_OK) {
            error = lastError();
            break;
        }
        if (const int refused = take(chunk.constData(), length)) {
            error = refused;
            fromFailed = false;
        }
    }
    // The layer closes the descriptor only when no connection of this process holds a lock on
    // the file; else it keeps it until the last lock goes.
    file->pMethods->xClose(file);
    if (error == 0)
        fromFailed = false;
    return error;
}

bool fileEntriesTaken(const QString& folder) {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return false;
    return disk.f_files > 0 && (disk.f_favail == 0 || disk.f_ffree == 0) && disk.f_bavail > 0;
}

} // namespace veq::db
