#include "common/RecordFile.h"

#include "common/FolderFlush.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::common {

namespace {

std::function<void(const char*)>& fileCallHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

const QString kStagingSuffix = QStringLiteral(".novo");

} // namespace

bool writeAll(int fd, const QByteArray& bytes, bool flush) {
    fileCall("write");
    if (const int error = win::writeBytes(fd, bytes)) {
        errno = error;
        return false;
    }
    if (!flush)
        return true;
    fileCall("fsync");
    if (const int error = win::flushFile(fd)) {
        errno = error;
        return false;
    }
    return true;
}

bool readRegular(int folder, const QByteArray& name, QByteArray& bytes, qint64 limit) {
    const int fd =
        ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat about {};
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    bytes.clear();
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
        if (limit >= 0 && bytes.size() > limit)
            break;
    }
    ::close(fd);
    return true;
}

void setFileCallHook(std::function<void(const char*)> hook) {
    fileCallHook() = std::move(hook);
}

void fileCall(const char* call) {
    if (fileCallHook())
        fileCallHook()(call);
}

RecordFile::RecordFile(QString path, QByteArray header)
    : path_(std::move(path)), header_(std::move(header)) {}

QString RecordFile::stagingPath() const {
    return path_ + kStagingSuffix;
}

RecordFile::Lines RecordFile::read(qint64 limit) const {
    Lines read;
    const QByteArray path = QFile::encodeName(path_);
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        if (errno != ENOENT) {
            read.state = State::Unreadable;
            read.error = errno;
        }
        return read;
    }
    if (!S_ISREG(entry.st_mode)) {
        read.state = State::NotOurs;
        read.found = S_ISLNK(entry.st_mode)   ? Found::Link
                     : S_ISDIR(entry.st_mode) ? Found::Folder
                                              : Found::Special;
        return read;
    }
    if (!readRegular(AT_FDCWD, path, read.bytes, limit)) {
        const int error = errno;
        // Gone meanwhile: none; anything else in its place now is not the program's.
        if (error == ENOENT)
            return read;
        read.state = error == EINVAL || error == ELOOP ? State::NotOurs : State::Unreadable;
        read.found = error == ELOOP ? Found::Link : Found::File;
        read.error = error;
        read.reading = true;
        return read;
    }
    if (!read.bytes.startsWith(header_) || (limit >= 0 && read.bytes.size() > limit)) {
        read.state = State::NotOurs;
        read.empty = read.bytes.isEmpty();
        return read;
    }
    read.state = State::Read;
    const QList<QByteArray> lines = read.bytes.mid(header_.size()).split('\n');
    // The text after the last '\n' (empty for a record written whole) is a line cut short.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        read.lines.push_back(lines[i].split(' '));
    read.cutShort = !lines.last().isEmpty();
    return read;
}

bool RecordFile::clearStaging() const {
    const QByteArray staging = QFile::encodeName(stagingPath());
    struct stat entry {};
    if (::lstat(staging.constData(), &entry) != 0)
        return errno == ENOENT;
    QByteArray bytes;
    if (!S_ISREG(entry.st_mode) ||
        !readRegular(AT_FDCWD, staging, bytes, header_.size() + (1 << 20)))
        return false;
    // A writing cut before its header was whole begins as the header does (empty, when the kill
    // came between its making and its first write).
    if (!header_.startsWith(bytes) && !bytes.startsWith(header_))
        return false;
    fileCall("unlink");
    return ::unlink(staging.constData()) == 0 || errno == ENOENT;
}

QString RecordFile::whyUnread(const Lines& read) const {
    switch (read.state) {
    case State::None:
    case State::Read:
        return {};
    case State::Unreadable:
        return win::refusedRead(path_, read.error);
    case State::NotOurs:
        break;
    }
    switch (read.found) {
    case Found::Link:
        return QStringLiteral("no lugar dele há um atalho (link simbólico), que o programa não "
                              "segue");
    case Found::Folder:
        return QStringLiteral("no lugar dele há uma pasta");
    case Found::Special:
        return QStringLiteral("no lugar dele há um arquivo especial");
    case Found::File:
        break;
    }
    return read.empty
               ? QStringLiteral("ele está vazio, como um desligamento do computador enquanto "
                                "ele era gravado o deixa")
               : QStringLiteral("ele não está como o programa o escreve: foi alterado ou "
                                "danificado");
}

RecordFile::NotOurs RecordFile::notOurs(const QString& place) {
    const QString named = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(place));
    const QString folder = QDir::toNativeSeparators(QFileInfo(place).absolutePath());
    NotOurs found;
    struct stat entry {};
    if (::lstat(QFile::encodeName(place).constData(), &entry) != 0)
        return found;
    if (S_ISLNK(entry.st_mode))
        found.what = QStringLiteral("%1 é um atalho (link simbólico), não um arquivo do programa")
                         .arg(named);
    else if (S_ISDIR(entry.st_mode))
        found.what = QStringLiteral("%1 é uma pasta, não um arquivo do programa").arg(named);
    else if (!S_ISREG(entry.st_mode))
        found.what =
            QStringLiteral("%1 é um arquivo especial, não um arquivo do programa").arg(named);
    else if (entry.st_size == 0)
        found.what = QStringLiteral("%1 é um arquivo vazio, que o programa não fez (ou não sabe se "
                                    "fez)")
                         .arg(named);
    else
        found.what = QStringLiteral("%1 não é um arquivo do programa: não começa como ele o "
                                    "escreve")
                         .arg(named);
    // Only its owner may move it out of a folder shared as /tmp is.
    const QString owner = win::ownerInASharedFolder(place);
    found.remedy =
        owner.isEmpty()
            ? QStringLiteral("Tire %1 da pasta \"%2\" (mova-o para outro lugar; o programa faz o "
                             "seu sozinho)")
                  .arg(named, folder)
            : QStringLiteral("Peça ao usuário \"%1\", dono de %2 (ou ao administrador do "
                             "computador), que o tire da pasta \"%3\" ou passe a posse dele ao seu "
                             "usuário")
                  .arg(owner, named, folder);
    return found;
}

// Writes `bytes` whole under the staging name, a new file the user's alone: 0, or the error
// number (nothing left of it then).
Written RecordFile::writeStaged(const QByteArray& bytes, bool flush) const {
    if (!clearStaging())
        return {EEXIST, stagingPath()};
    const QByteArray staging = QFile::encodeName(stagingPath());
    fileCall("open");
    const int fd =
        ::open(staging.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {errno};
    int error = writeAll(fd, bytes, flush) ? 0 : errno;
    fileCall("close");
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error) {
        fileCall("unlink");
        ::unlink(staging.constData());
    }
    return {error};
}

// Why the record's place may not be replaced: 0 when it holds nothing, the program's record, an
// empty file or the beginning of one; EEXIST when it holds something else; the system's error
// number when the disk would not let it be looked into. A record of another user's that this one
// may not read (a folder shared by the users of one database) is left to the replacement, which
// the system allows or refuses as it allows or refuses any change of that folder.
int RecordFile::placeRefusal() const {
    const QByteArray path = QFile::encodeName(path_);
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(entry.st_mode))
        return EEXIST;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == EACCES || errno == EPERM ? 0
               : errno == ELOOP                                     ? EEXIST
                                                                    : errno;
    QByteArray head(header_.size(), '\0');
    const ssize_t n = ::pread(fd, head.data(), size_t(head.size()), 0);
    const int error = errno;
    ::close(fd);
    if (n < 0)
        return error;
    return header_.startsWith(head.left(n)) ? 0 : EEXIST;
}

Written RecordFile::replace(const QByteArray& lines) const {
    if (const int refusal = placeRefusal())
        return {refusal, refusal == EEXIST ? path_ : QString()};
    // Flushed by the one replacement of files, which keeps what access the older one had.
    if (const Written staged = writeStaged(header_ + lines, false); !staged.ok())
        return staged;
    fileCall("fsync");
    fileCall("rename");
    if (const int error = win::replaceFile(stagingPath(), path_, QStringLiteral("arquivo")).error) {
        fileCall("unlink");
        ::unlink(QFile::encodeName(stagingPath()).constData());
        return {error};
    }
    fileCall("fsync");
    return {0, {}, flushFolderWithoutFault(QFileInfo(path_).absolutePath())};
}

Written RecordFile::create(const QByteArray& lines) const {
    if (const Written staged = writeStaged(header_ + lines, true); !staged.ok())
        return staged;
    const QByteArray path = QFile::encodeName(path_);
    const QByteArray staging = QFile::encodeName(stagingPath());
    fileCall("link");
    int placed = ::link(staging.constData(), path.constData());
    int error = placed == 0 ? 0 : errno;
    // A file system without links (a FAT pen drive): a rename where nothing is.
    if (placed != 0 && error != EEXIST && error != ENOENT) {
        struct stat there {};
        if (::lstat(path.constData(), &there) == 0) {
            error = EEXIST;
        } else {
            fileCall("rename");
            placed = ::rename(staging.constData(), path.constData());
            error = placed == 0 ? 0 : errno;
        }
    }
    fileCall("unlink");
    ::unlink(staging.constData());
    if (error)
        return {error};
    fileCall("fsync");
    return {0, {}, flushFolderWithoutFault(QFileInfo(path_).absolutePath())};
}

Written RecordFile::append(const QByteArray& lines, bool flush) const {
    fileCall("open");
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOENT ? ENOENT : EBADMSG};
    struct stat about {};
    QByteArray head(header_.size(), '\0');
    char last = 0;
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) ||
        ::pread(fd, head.data(), size_t(head.size()), 0) != head.size() || head != header_ ||
        ::pread(fd, &last, 1, about.st_size - 1) != 1 || last != '\n') {
        ::close(fd);
        return {EBADMSG};
    }
    const int error = writeAll(fd, lines, flush) ? 0 : errno;
    fileCall("close");
    ::close(fd);
    return {error};
}

Written RecordFile::remove() const {
    fileCall("unlink");
    if (::unlink(QFile::encodeName(path_).constData()) == 0 || errno == ENOENT)
        return {};
    return {errno};
}

QByteArray RecordFile::field(const QString& name) {
    // A place may be a whole path: its separators stay as they are, readable.
    return QFile::encodeName(name).toPercentEncoding("/");
}

QString RecordFile::nameOf(const QByteArray& field) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

} // namespace veq::common
