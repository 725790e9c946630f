#include "shell/InstanceLock.h"

#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The byte of the database file the lock is taken on: past every byte the engine locks (its lock
// page begins at 1 GiB and spans 512 bytes), and within what any disk takes as a file's offset.
constexpr off_t kDatabaseLockByte = 0x7ffffffe;

// Locks that byte on `fd`, for writing (`exclusive`) or for reading: 0, or the error number.
int lockDatabaseByte(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kDatabaseLockByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A lock file as a start of the program writes it: a process number and a line end; or empty,
// as a start leaves it when it is stopped between making it and writing its number.
bool writtenByAStart(int fd) {
    char text[32];
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    if (n == 0)
        return true;
    if (n < 2 || n == ssize_t(sizeof text) || text[n - 1] != '\n')
        return false;
    for (ssize_t i = 0; i + 1 < n; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    // Last: every connection to the database is closed by now.
    if (databaseFd_ >= 0)
        ::close(databaseFd_);
    for (const int fd : keptOpen_)
        ::close(fd);
    if (fd_ < 0)
        return;
    // Removed while still held, so that no other start takes a file on its way out; one that
    // opened it meanwhile sees it is no longer the named file and starts over.
    if (own_)
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

InstanceLock::Result InstanceLock::refuse(const QString& why, const QString& whatToDo) {
    why_ = why;
    whatToDo_ = whatToDo;
    return Result::Refused;
}

InstanceLock::Result InstanceLock::take() {
    const QByteArray path = QFile::encodeName(path_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A file this start makes is its own; one already there is opened as it is, never
        // through a link and never emptied.
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        bool made = fd >= 0;
        if (!made && win::refusesWriting(errno) &&
            ::access(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), W_OK) != 0)
            return Result::FolderNotWritable;
        if (!made && errno == EEXIST)
            fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            struct stat entry {};
            const bool there = ::lstat(path.constData(), &entry) == 0;
            if (there && S_ISLNK(entry.st_mode))
                return refuse(QStringLiteral("no lugar dela há um atalho (link simbólico)"),
                              QStringLiteral("Apague esse atalho (o programa cria a trava "
                                             "sozinho)"));
            if (there && S_ISDIR(entry.st_mode))
                return refuse(QStringLiteral("no lugar dela há uma pasta"),
                              QStringLiteral("Tire essa pasta de lá (mova-a para outro lugar; o "
                                             "programa cria a trava sozinho)"));
            // A lock file this user cannot open (another user's, or its permissions taken away)
            // is another instance's while a process holds it; otherwise it is still nobody's to
            // remove but whoever can open it (on a shared folder it may be another machine's
            // live lock, which this machine's table does not list).
            if (there && S_ISREG(entry.st_mode) && win::refusesPermission(error) &&
                heldByLiveProcess(entry))
                return Result::HeldByAnother;
            const win::FileFailure failure{win::FileAct::Lock, path_, error};
            return refuse(win::causeOf(failure), win::remedyOf(failure));
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return refuse(QStringLiteral("no lugar dela há um arquivo especial (um canal, um "
                                         "soquete ou um dispositivo)"),
                          QStringLiteral("Tire-o de lá (o programa cria a trava sozinho)"));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::HeldByAnother;
            const win::FileFailure failure{win::FileAct::Lock, path_, error};
            return refuse(win::causeOf(failure), win::remedyOf(failure));
        }
        // Another start may have replaced the file between the open and the lock.
        if (!sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        own_ = made || writtenByAStart(fd);
        const QByteArray pid = QByteArray::number(::getpid()) + '\n';
        if (own_ && ::ftruncate(fd, 0) == 0 &&
            ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0) {
            // The number is only for the message of a refused start; the lock holds without it.
        }
        fd_ = fd;
        return Result::Taken;
    }
    return refuse(QStringLiteral("outro programa a troca sem parar"),
                  QStringLiteral("Feche os outros programas que usam essa pasta"));
}

InstanceLock::Result InstanceLock::takeDatabase(const QString& databaseFile) {
    const QByteArray path = QFile::encodeName(databaseFile);
    struct stat named {};
    if (::stat(path.constData(), &named) != 0)
        return Result::Taken; // none yet: locked once the program puts one there
    struct stat held {};
    if (databaseFd_ >= 0 && ::fstat(databaseFd_, &held) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        return Result::Taken;
    // A file the user may only read is locked for reading: two instances that may only read it
    // both run, and none that may write it runs beside either.
    short type = F_WRLCK;
    int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && win::refusesWriting(errno)) {
        type = F_RDLCK;
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    // One the user may not open is refused by the start with the database, in its words.
    if (fd < 0)
        return Result::Taken;
    const int error = lockDatabaseByte(fd, type);
    if (error == EAGAIN || error == EACCES) {
        keptOpen_.push_back(fd);
        databaseHeld_ = databaseFile;
        return Result::HeldByAnother;
    }
    if (error != 0) {
        // A disk that keeps no locks (some network disks): the lock file alone keeps the folder.
        keptOpen_.push_back(fd);
        return Result::Taken;
    }
    if (databaseFd_ >= 0) {
        lockDatabaseByte(databaseFd_, F_UNLCK);
        keptOpen_.push_back(databaseFd_);
    }
    databaseFd_ = fd;
    return Result::Taken;
}

QString InstanceLock::holder() const {
    QFile file(path_);
    if (QFileInfo(path_).isSymLink() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readLine(32).trimmed();
    bool number = false;
    line.toLongLong(&number);
    return number ? QString::fromLatin1(line) : QString();
}

QString InstanceLock::refusal() const {
    return QStringLiteral("O programa VEQ não pode ser aberto: ele não pode usar a trava \"%1\", "
                          "que impede que seja aberto duas vezes sobre os mesmos dados, porque "
                          "%2.\r\n%3 e abra o programa de novo. Nenhum arquivo foi alterado.")
        .arg(QDir::toNativeSeparators(path_), why_, whatToDo_);
}

} // namespace veq::shell
