#include "shell/InstanceLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace veq::shell {

namespace {

// True when a live process holds a lock on the file: the system lists every lock it keeps, with
// the file's device and inode, in /proc/locks.
bool heldByLiveProcess(const struct stat& file) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return true; // cannot tell: take no chance with another instance's database
    const QByteArray place = QStringLiteral(" %1:%2:%3 ")
                                 .arg(major(file.st_dev), 2, 16, QLatin1Char('0'))
                                 .arg(minor(file.st_dev), 2, 16, QLatin1Char('0'))
                                 .arg(file.st_ino)
                                 .toLatin1();
    while (!locks.atEnd())
        if (locks.readLine().contains(place))
            return true;
    return false;
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    if (fd_ < 0)
        return;
    // Removed while still held, so that no other start takes a file on its way out; one that
    // opened it meanwhile sees it is no longer the named file and starts over.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

InstanceLock::Result InstanceLock::take() {
    const QByteArray path = QFile::encodeName(path_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A lock file this user cannot open (another user's, or its permissions taken away)
            // is replaced, unless a live process holds it.
            struct stat file {};
            if ((errno != EACCES && errno != EPERM) || ::stat(path.constData(), &file) != 0)
                return Result::Unavailable;
            if (heldByLiveProcess(file))
                return Result::HeldByAnother;
            if (::unlink(path.constData()) != 0)
                return Result::Unavailable;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Result::HeldByAnother;
        }
        // Another start may have replaced the file between the open and the lock.
        if (!sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        const QByteArray pid = QByteArray::number(::getpid()) + '\n';
        if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
            // The number is only for the message of a refused start; the lock holds without it.
        }
        fd_ = fd;
        return Result::Taken;
    }
    return Result::Unavailable;
}

QString InstanceLock::holder() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readLine(32).trimmed();
    bool number = false;
    line.toLongLong(&number);
    return number ? QString::fromLatin1(line) : QString();
}

} // namespace veq::shell
