#include "platform/win/FolderFlush.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::win {

namespace {

std::function<int(const QString&)>& folderFlushFault() {
    static std::function<int(const QString&)> fault;
    return fault;
}

} // namespace

int flushFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINVAL)
            return 0;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int writeBytes(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        data += n;
        left -= n;
    }
    return 0;
}

int writeNewFile(const QString& path, const QByteArray& bytes, unsigned mode) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        return errno;
    int error = writeBytes(fd, bytes);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

FileFailure makeFolders(const QString& path, unsigned mode) {
    const QString whole = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString folder;
    for (const QString& name : whole.split(u'/', Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + name;
        const QByteArray native = QFile::encodeName(folder);
        struct stat entry {};
        if (::stat(native.constData(), &entry) == 0) {
            if (!S_ISDIR(entry.st_mode))
                return {FileAct::MakeFolder, folder, ENOTDIR};
            continue;
        }
        if (errno != ENOENT)
            return {FileAct::MakeFolder, folder, errno};
        // Another program may make it meanwhile: that one is as good.
        if (::mkdir(native.constData(), mode_t(mode)) != 0 && errno != EEXIST)
            return {FileAct::MakeFolder, folder, errno};
    }
    return {FileAct::MakeFolder, whole, 0};
}

int flushFolderWithoutFault(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = flushFile(fd);
    ::close(fd);
    // A folder on a medium mounted read-only had nothing renamed into it.
    return error == EROFS ? 0 : error;
}

void setFolderFlushFault(std::function<int(const QString&)> fault) {
    folderFlushFault() = std::move(fault);
}

int flushFolder(const QString& folder) {
    if (folderFlushFault())
        if (const int error = folderFlushFault()(folder))
            return error;
    return flushFolderWithoutFault(folder);
}

} // namespace veq::win
