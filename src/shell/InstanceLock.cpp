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
