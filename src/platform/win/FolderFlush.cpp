#include "platform/win/FolderFlush.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace veq::win {

namespace {

std::function<int(const QString&)>& folderFlushFault() {
    static std::function<int(const QString&)> fault;
    return fault;
}

} // namespace

int flushFolderWithoutFault(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL || error == EROFS ? 0 : error;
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
