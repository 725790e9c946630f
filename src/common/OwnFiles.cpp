#include "common/OwnFiles.h"

#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace {

using File = WorkFolder::File;

std::function<int(const QString&)>& folderFlushFault() {
    static std::function<int(const QString&)> fault;
    return fault;
}

std::function<void(const char*)>& fileCallHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

std::function<void(const QString&)>& operatorNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

// Before each call to the system that changes what is kept here.
void step(const char* call) {
    if (fileCallHook())
        fileCallHook()(call);
}

// One lock for the record and the work folders of this process: they are read and written
// whole under it.
QMutex& recordMutex() {
    static QMutex mutex;
    return mutex;
}

// What the operator is to be told, gathered under the lock.
QStringList& pendingNotices() {
    static QStringList notices;
    return notices;
}

// The record's lock; what was gathered for the operator is given once it is let go, so that a
// box waiting for the operator never holds it.
class Locked {
public:
    Locked() : lock_(&recordMutex()) {}
    ~Locked() {
        QStringList notices;
        notices.swap(pendingNotices());
        lock_.unlock();
        if (operatorNotice())
            for (const QString& words : notices)
                operatorNotice()(words);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    QMutexLocker<QMutex> lock_;
};

// The work folders alive in this process (under the record's lock): a start never takes their
// items for a killed run's, and code that holds only a folder's path records its files in them.
std::vector<WorkFolder*>& liveFolders() {
    static std::vector<WorkFolder*> folders;
    return folders;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The record of the program's work, beside the operator's database. Its first line tells it
// from any other file; the program reads, appends to and replaces only a file that begins with
// it, and one that does not is set aside, never removed.
const QString kRecordName = QStringLiteral("trabalho-em-andamento.lst");
// The record as it is written whole before it takes its name.
const QString kStagingSuffix = QStringLiteral(".novo");
const QByteArray kRecordHeader =
    "VEQ: registro das pastas e arquivos de trabalho que o programa cria; ao abrir, ele apaga o "
    "que um trabalho interrompido deixou. Não altere nem apague este arquivo.\n";
// The file inside a work folder that holds its token.
const QByteArray kTokenFile = ".veq-trabalho";
const QByteArray kTokenPrefix = "VEQ: pasta de trabalho ";
// The engine's journals beside a database file.
const char* const kJournals[] = {"-wal", "-shm", "-journal"};

QByteArray tokenLine(const QByteArray& token) {
    return kTokenPrefix + token + '\n';
}

// A folder as the record names it: its token, the device of the folder it was made in, its place
// (a name, for a folder beside the record; else its absolute path) and the files made in it.
struct Folder {
    QByteArray token;
    unsigned long long parentDevice = 0;
    QString place;
    QList<File> files;
};

QString recordFolderOf(const QString& record) {
    return QFileInfo(record).absolutePath();
}

QString placeOf(const QString& record, const Folder& folder) {
    return QDir::isAbsolutePath(folder.place)
               ? folder.place
               : recordFolderOf(record) + QLatin1Char('/') + folder.place;
}

QByteArray encoded(const QString& text) {
    return QFile::encodeName(text).toPercentEncoding("/");
}

QString decoded(const QByteArray& field) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

bool isToken(const QByteArray& token) {
    if (token.size() != 32)
        return false;
    for (char c : token)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A file's name in its folder: one component, never "." or "..".
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

QByteArray folderLine(const Folder& folder) {
    return "P " + folder.token + ' ' + QByteArray::number(folder.parentDevice) + ' ' +
           encoded(folder.place) + '\n';
}

QByteArray writtenLine(const QByteArray& token, const File& file) {
    return "W " + token + ' ' + QByteArray::number(file.size) + ' ' + file.digest + ' ' +
           encoded(file.name) + '\n';
}

QByteArray fileLine(const QByteArray& token, const File& file) {
    const QByteArray line = "F " + token + ' ' + encoded(file.name) + '\n';
    return file.written ? line + writtenLine(token, file) : line;
}

QByteArray doneLine(const QByteArray& token) {
    return "D " + token + '\n';
}

QByteArray wholeRecord(const std::vector<Folder>& folders) {
    QByteArray bytes = kRecordHeader;
    for (const Folder& folder : folders) {
        bytes += folderLine(folder);
        for (const File& file : folder.files)
            bytes += fileLine(folder.token, file);
    }
    return bytes;
}

File* fileNamed(Folder& folder, const QString& name) {
    for (File& file : folder.files)
        if (file.name == name)
            return &file;
    return nullptr;
}

// The folders a record's bytes name, in the order they were made; false when the bytes are not
// a record the program wrote. A last line without its end (cut by a crash before the item it
// names was made) names nothing.
bool parseRecord(const QByteArray& bytes, std::vector<Folder>& folders) {
    if (!bytes.startsWith(kRecordHeader))
        return false;
    const QList<QByteArray> lines = bytes.mid(kRecordHeader.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() < 2 || !isToken(fields[1]))
            return false;
        const QByteArray& token = fields[1];
        const auto known = std::find_if(folders.begin(), folders.end(),
                                        [&](const Folder& f) { return f.token == token; });
        const QByteArray& kind = fields[0];
        if (kind == "P" && fields.size() == 4 && known == folders.end()) {
            Folder folder;
            bool ok = false;
            folder.token = token;
            folder.parentDevice = fields[2].toULongLong(&ok);
            folder.place = decoded(fields[3]);
            if (!ok || !(QDir::isAbsolutePath(folder.place) || isPlainName(folder.place)))
                return false;
            folders.push_back(folder);
        } else if (kind == "F" && fields.size() == 3 && known != folders.end()) {
            const QString name = decoded(fields[2]);
            if (!isPlainName(name))
                return false;
            if (!fileNamed(*known, name))
                known->files.push_back({name});
        } else if (kind == "W" && fields.size() == 5 && known != folders.end()) {
            const QString name = decoded(fields[4]);
            bool ok = false;
            File written{name, true, fields[2].toLongLong(&ok), fields[3]};
            if (!ok || !isPlainName(name) || written.digest.size() != 64)
                return false;
            if (File* file = fileNamed(*known, name))
                *file = written;
            else
                known->files.push_back(written);
        } else if (kind == "D" && fields.size() == 2) {
            if (known != folders.end())
                folders.erase(known);
        } else {
            return false;
        }
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes, bool flush = true) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        step("write");
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    if (!flush)
        return true;
    step("fsync");
    return ::fsync(fd) == 0;
}

// A regular file's bytes, never through a link and never blocking on a special file; false with
// errno when it cannot be read.
bool readRegular(int folder, const QByteArray& name, QByteArray& bytes, qint64 limit = -1) {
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

// How the record stands.
enum class Reading { None, Read, Unreadable };

// Why the record cannot be read, when the system refused it: the record itself, not its folder.
QString readFailure(int error, bool opening) {
    if (error == EACCES || error == EPERM)
        return opening ? QStringLiteral("o usuário não tem permissão para lê-lo")
                       : QStringLiteral("o usuário não tem permissão para abrir a pasta dele");
    return win::systemErrorText(error);
}

// Reads the record (its bytes into `read`, when given); `why` says, for one it cannot read, what
// is wrong with it.
Reading readRecord(const QString& record, std::vector<Folder>& folders, QString& why,
                   QByteArray* read = nullptr) {
    folders.clear();
    const QByteArray path = QFile::encodeName(record);
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        if (errno == ENOENT)
            return Reading::None;
        why = readFailure(errno, false);
        return Reading::Unreadable;
    }
    if (S_ISLNK(entry.st_mode)) {
        why = QStringLiteral("no lugar dele há um atalho (link simbólico)");
        return Reading::Unreadable;
    }
    if (S_ISDIR(entry.st_mode)) {
        why = QStringLiteral("no lugar dele há uma pasta");
        return Reading::Unreadable;
    }
    if (!S_ISREG(entry.st_mode)) {
        why = QStringLiteral("no lugar dele há um arquivo especial");
        return Reading::Unreadable;
    }
    QByteArray bytes;
    if (!readRegular(AT_FDCWD, path, bytes)) {
        if (errno == ENOENT)
            return Reading::None;
        why = readFailure(errno, true);
        return Reading::Unreadable;
    }
    if (!parseRecord(bytes, folders)) {
        folders.clear();
        why = bytes.isEmpty() ? QStringLiteral("ele está vazio")
                              : QStringLiteral("ele não está como o programa o escreve: foi "
                                               "alterado ou danificado");
        return Reading::Unreadable;
    }
    if (read)
        *read = bytes;
    return Reading::Read;
}

// The records this process could not set aside: the operator is told of each once, not at every
// work that finds it.
QSet<QString>& stuck() {
    static QSet<QString> records;
    return records;
}

void tell(const QString& words) {
    pendingNotices() << words;
}

const QString kWhatToDo = QStringLiteral(
    "Pastas \"transferencia-...\" que um trabalho interrompido tenha deixado (ao lado do banco "
    "de dados, na pasta da exportação ou na pasta dos PDFs) não serão apagadas pelo programa: "
    "confira-as e apague as que não forem suas.");

// Writes a folder's entries through to the medium: 0, or the system's error number. A file
// system that cannot flush folders has nothing more to write: 0.
int flushOpenedFolder(const QString& folder) {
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

// Writes the record's folder entries through to the medium (never a test's fault: those stand
// for the flushes after the operator's files are renamed): 0, or the error number.
int flushRecordFolder(const QString& record) {
    return flushOpenedFolder(recordFolderOf(record));
}

// Moves a record the program cannot read out of the way, under a new name beside it, and tells
// the operator; false when it could not be moved (the operator is told that too).
bool setAside(const QString& record, const QString& why) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(record);
    int error = 0;
    for (int n = 1; n < 100; ++n) {
        const QString aside =
            QDir(recordFolderOf(record))
                .filePath(QStringLiteral("trabalho-em-andamento-ilegivel-%1%2.lst")
                              .arg(stamp, n == 1 ? QString() : QStringLiteral("-%1").arg(n)));
        const QByteArray to = QFile::encodeName(aside);
        step("rename");
        int moved =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot refuse to replace: the name is looked at first.
            struct stat there {};
            if (::lstat(to.constData(), &there) == 0)
                continue;
            step("rename");
            moved = ::rename(from.constData(), to.constData());
        }
        if (moved == 0) {
            flushRecordFolder(record);
            stuck().remove(record);
            tell(QStringLiteral("O arquivo \"%1\", em que o programa anota as pastas e "
                                "arquivos de trabalho que cria, não pôde ser lido: %2. "
                                "Ele foi guardado como \"%3\", e o programa começou "
                                "um registro novo.\r\n%4 Depois disso, o arquivo "
                                "guardado pode ser apagado.")
                     .arg(native(record), why, native(aside), kWhatToDo));
            return true;
        }
        error = errno;
        if (error != EEXIST && error != ENOTEMPTY)
            break;
    }
    if (!stuck().contains(record)) {
        stuck().insert(record);
        tell(QStringLiteral("O arquivo \"%1\", em que o programa anota as pastas e arquivos de "
                            "trabalho que cria, não pôde ser lido (%2) nem guardado com outro "
                            "nome (%3).\r\nTire esse arquivo da pasta \"%4\" (mova-o para outro "
                            "lugar) e abra o programa de novo: até lá, o programa não exporta, "
                            "não importa, não imprime em PDF e não atualiza o banco de dados. %5")
                 .arg(native(record), why, win::systemErrorText(error),
                      native(recordFolderOf(record)), kWhatToDo));
    }
    return false;
}

// What a kill left of a record being written beside its place: its content is a record (or the
// beginning of one), stale either way, since the record takes its name before any item it names
// is made. Removed; false when something else is in that place.
bool clearStaging(const QString& record) {
    const QByteArray staging = QFile::encodeName(record + kStagingSuffix);
    struct stat entry {};
    if (::lstat(staging.constData(), &entry) != 0)
        return errno == ENOENT;
    QByteArray bytes;
    if (!S_ISREG(entry.st_mode) || !readRegular(AT_FDCWD, staging, bytes, 1 << 20))
        return false;
    if (!kRecordHeader.startsWith(bytes) && !bytes.startsWith(kRecordHeader))
        return false;
    step("unlink");
    return ::unlink(staging.constData()) == 0 || errno == ENOENT;
}

// Writes the record whole beside its place and gives it its name: replacing the record there,
// or (`replace` false) only when there is none, EEXIST otherwise. 0, or the error number, with
// `why` in the operator's words.
int writeWhole(const QString& record, const QByteArray& bytes, bool replace, QString& why) {
    const QByteArray path = QFile::encodeName(record);
    const QByteArray staging = QFile::encodeName(record + kStagingSuffix);
    if (!clearStaging(record)) {
        why = QStringLiteral("no lugar do arquivo \"%1\", que o programa usa para escrevê-lo, há "
                             "um arquivo que não é do programa; tire-o de lá")
                  .arg(native(record + kStagingSuffix));
        return EEXIST;
    }
    step("open");
    const int fd =
        ::open(staging.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = win::systemErrorText(errno);
        return errno;
    }
    const bool written = writeAll(fd, bytes);
    const int writeError = errno;
    step("close");
    ::close(fd);
    int placed = -1;
    if (written) {
        step(replace ? "rename" : "link");
        placed = replace ? ::rename(staging.constData(), path.constData())
                         : ::link(staging.constData(), path.constData());
        // A file system without links (a FAT pen drive): a rename where nothing is.
        if (placed != 0 && !replace && errno != EEXIST && errno != ENOENT) {
            struct stat there {};
            if (::lstat(path.constData(), &there) == 0) {
                errno = EEXIST;
            } else {
                step("rename");
                placed = ::rename(staging.constData(), path.constData());
            }
        }
    }
    const int error = placed == 0 ? 0 : written ? errno : writeError;
    if (placed != 0 || !replace) {
        step("unlink");
        ::unlink(staging.constData());
    }
    if (placed != 0) {
        if (replace || error != EEXIST)
            why = win::systemErrorText(error);
        return error;
    }
    step("fsync");
    if (const int flushError = flushRecordFolder(record)) {
        why = win::systemErrorText(flushError);
        return flushError;
    }
    return 0;
}

// Opens the record to append to it when it is one the program can read on: a regular file that
// begins as the program writes it and ends with a whole line. -1 with errno otherwise (ENOENT:
// none; EBADMSG: one to be read whole, set aside or written again).
int openToAppend(const QString& record) {
    step("open");
    const int fd = ::open(QFile::encodeName(record).constData(),
                          O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            errno = EBADMSG;
        return -1;
    }
    struct stat about {};
    QByteArray head(kRecordHeader.size(), '\0');
    char last = 0;
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) ||
        ::pread(fd, head.data(), size_t(head.size()), 0) != head.size() || head != kRecordHeader ||
        ::pread(fd, &last, 1, about.st_size - 1) != 1 || last != '\n') {
        ::close(fd);
        errno = EBADMSG;
        return -1;
    }
    return fd;
}

// Appends whole lines to the record, written through to the medium (`flush`) before the caller
// makes the item they name; the record is made when there is none, and one the program cannot
// read is set aside first. Only the record's head and end are read: the whole of it is read at a
// start. 0, or the error number, with `why` in the operator's words.
int appendToRecord(const QString& record, const QByteArray& lines, QString& why,
                   bool flush = true) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = openToAppend(record);
        if (fd >= 0) {
            const bool written = writeAll(fd, lines, flush);
            const int error = errno;
            step("close");
            ::close(fd);
            if (!written) {
                why = win::systemErrorText(error);
                return error;
            }
            return 0;
        }
        std::vector<Folder> folders;
        QString unreadable;
        switch (errno == ENOENT ? Reading::None : readRecord(record, folders, unreadable)) {
        case Reading::Unreadable:
            if (!setAside(record, unreadable)) {
                why = QStringLiteral("o arquivo \"%1\" não pôde ser lido: %2")
                          .arg(native(record), unreadable);
                return EIO;
            }
            [[fallthrough]];
        case Reading::None: {
            const int error = writeWhole(record, kRecordHeader + lines, false, why);
            if (error == EEXIST && why.isEmpty())
                continue; // made meanwhile: appended to
            return error;
        }
        case Reading::Read:
            // A last line cut by a crash would run into the new one: the record is written
            // whole again without it.
            return writeWhole(record, wholeRecord(folders) + lines, true, why);
        }
    }
    why = QStringLiteral("outro programa o troca sem parar");
    return EBUSY;
}

// Writes the record again with only these folders, or removes it when there are none: 0, or the
// error number.
int writeOnly(const QString& record, const std::vector<Folder>& folders, QString& why) {
    if (!folders.empty())
        return writeWhole(record, wholeRecord(folders), true, why);
    step("unlink");
    if (::unlink(QFile::encodeName(record).constData()) == 0 || errno == ENOENT)
        return 0;
    why = win::systemErrorText(errno);
    return errno;
}

// A work's end: the record written again without the folder of this token (or, when `left` is
// given, with only those of its files), so that it holds only what is pending. Read whole once
// per work, never per item. One it cannot read waits for a start, which sets it aside.
void rewriteWithout(const QString& record, const QByteArray& token,
                    const QList<File>* left = nullptr) {
    std::vector<Folder> folders;
    QString why;
    if (readRecord(record, folders, why) != Reading::Read)
        return;
    const auto at = std::find_if(folders.begin(), folders.end(),
                                 [&](const Folder& f) { return f.token == token; });
    if (at == folders.end())
        return;
    if (left)
        at->files = *left;
    else
        folders.erase(at);
    if (writeOnly(record, folders, why) != 0 && !left)
        appendToRecord(record, doneLine(token), why); // the same, line by line
}

// The path a database's name stands for, its links followed as the system follows them;
// `loop` is set when they lead back to themselves.
QString followLinks(const QString& databasePath, bool* loop) {
    QString path = QFileInfo(databasePath).absoluteFilePath();
    QSet<QString> seen;
    // As the system follows links: at most 40 of them.
    for (int hop = 0; hop < 40; ++hop) {
        if (seen.contains(path)) {
            *loop = true;
            return path;
        }
        seen.insert(path);
        char target[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        if (n < 0 && errno == ELOOP) {
            *loop = true; // a loop in the folders on the way
            return path;
        }
        if (n <= 0 || n == ssize_t(sizeof target))
            return path;
        const QString to = QFile::decodeName(QByteArray(target, n));
        path = QDir::cleanPath(
            QDir::isAbsolutePath(to) ? to : QFileInfo(path).absolutePath() + QLatin1Char('/') + to);
    }
    *loop = true;
    return path;
}

// The path the record of the database's folder has, its links followed.
QString recordPathOf(const QString& databasePath) {
    bool loop = false;
    return QFileInfo(followLinks(databasePath, &loop)).dir().filePath(kRecordName);
}

enum class Token { Held, NotHeld, OutOfReach };

// Whether the open folder holds the token file with this token; OutOfReach when it cannot be
// read now (a medium pulled out under a folder still open).
Token tokenIn(int folder, const QByteArray& token) {
    QByteArray bytes;
    if (readRegular(folder, kTokenFile, bytes, 256))
        return bytes == tokenLine(token) ? Token::Held : Token::NotHeld;
    // Gone, something else in its place, or closed to the user: no token of the run's is there.
    return errno == ENOENT || errno == ELOOP || errno == EINVAL || errno == ENOTDIR ||
                   errno == EACCES || errno == EPERM
               ? Token::NotHeld
               : Token::OutOfReach;
}

// True when the open folder holds nothing, or only the token file cut short (a kill between the
// folder's making and its token): the program's work folder before any file went into it.
bool holdsNothingButACutToken(int folder, const QByteArray& token) {
    const int listing = ::dup(folder);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    ::rewinddir(dir);
    bool nothing = true;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        QByteArray bytes;
        if (name != kTokenFile || !readRegular(folder, name, bytes, 256) ||
            !tokenLine(token).startsWith(bytes)) {
            nothing = false;
            break;
        }
    }
    ::closedir(dir);
    return nothing;
}

enum class Removal { Gone, NotOurs, Changed, Failed };

// Removes a file the record names in the open folder (the program's, its token checked) when it
// is still that file: a regular file on the folder's medium, never through a link, holding what
// was written when that was recorded. Changed: it is there, but its bytes are no longer those.
Removal removeFile(int folder, dev_t device, const File& file) {
    const QByteArray name = QFile::encodeName(file.name);
    struct stat about {};
    if (::fstatat(folder, name.constData(), &about, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Removal::Gone : Removal::Failed;
    if (!S_ISREG(about.st_mode) || about.st_dev != device)
        return Removal::NotOurs;
    if (file.written) {
        QByteArray bytes;
        if (about.st_size != file.size)
            return Removal::Changed;
        if (!readRegular(folder, name, bytes, file.size))
            return errno == EACCES || errno == EPERM ? Removal::NotOurs : Removal::Failed;
        if (bytes.size() != file.size ||
            FileDigest::hexOf(bytes.constData(), bytes.size()) != file.digest)
            return Removal::Changed;
    }
    step("unlink");
    if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT)
        return Removal::Gone;
    return Removal::Failed;
}

enum class Settled { Done, Kept };

// Tells the operator of the run's files left in `folder` because their bytes changed since the
// run wrote them.
void tellChanged(const QString& folder, const QStringList& names) {
    QStringList files;
    for (const QString& name : names)
        files << QStringLiteral("\"%1\"").arg(native(folder + QLatin1Char('/') + name));
    const QString words =
        names.size() == 1
            ? QStringLiteral("O arquivo abaixo, feito pelo programa num trabalho que não terminou "
                             "(uma exportação, por exemplo), não foi apagado: o que ele contém "
                             "mudou depois de gravado (talvez a unidade tenha sido retirada antes "
                             "de terminar de gravá-lo, ou alguém o alterou), e o programa só apaga "
                             "o que está como ele o gravou.\r\n%1\r\nConfira-o: se não for seu, "
                             "apague-o (e a pasta \"%2\", se ficar vazia). O programa não avisará "
                             "de novo sobre ele.")
            : QStringLiteral("Os arquivos abaixo, feitos pelo programa num trabalho que não "
                             "terminou (uma exportação, por exemplo), não foram apagados: o que "
                             "eles contêm mudou depois de gravados (talvez a unidade tenha sido "
                             "retirada antes de terminar de gravá-los, ou alguém os alterou), e o "
                             "programa só apaga o que está como ele o gravou.\r\n%1\r\nConfira-os: "
                             "apague os que não forem seus (e a pasta \"%2\", se ficar vazia). O "
                             "programa não avisará de novo sobre eles.");
    tell(words.arg(files.join(QStringLiteral("\r\n")), native(folder)));
}

// Empties the program's own folder, open as `fd` under `name` in the open folder `parent`: its
// files, then its token, then the folder itself when nothing else is in it. Done when nothing
// of the run's is left; Kept when a file of the run's could not be removed. A file left because
// its bytes changed is told to the operator and leaves `files`: it is no longer the run's.
Settled emptyOwnFolder(int parent, const QString& path, int fd, QList<File>& files) {
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    struct stat about {};
    if (::fstat(fd, &about) != 0)
        return Settled::Kept;
    bool allGone = true;
    QStringList changed;
    for (const File& file : files) {
        const Removal removal = removeFile(fd, about.st_dev, file);
        allGone = removal != Removal::Failed && allGone;
        if (removal == Removal::Changed)
            changed << file.name;
        if (file.written)
            continue;
        for (const char* journal : kJournals)
            allGone = removeFile(fd, about.st_dev, {file.name + QLatin1String(journal)}) !=
                          Removal::Failed &&
                      allGone;
    }
    if (!changed.isEmpty()) {
        tellChanged(path, changed);
        files.removeIf([&](const File& f) { return changed.contains(f.name); });
    }
    if (!allGone)
        return Settled::Kept;
    step("unlink");
    if (::unlinkat(fd, kTokenFile.constData(), 0) != 0 && errno != ENOENT)
        return Settled::Kept;
    step("rmdir");
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0)
        return Settled::Done;
    // Something else is in it (the operator's): it stays, and the folder with it, no longer the
    // program's. A folder that could not go for another cause is tried again by a start.
    return errno == ENOTEMPTY || errno == EEXIST || errno == ENOENT ? Settled::Done : Settled::Kept;
}

// What a start, or the work's end, does with one recorded folder at `place`: Done when nothing of
// the run's is left there; Kept when it waits for a start that reaches it. `folder.files` loses
// the files told to the operator.
Settled settleAt(const QString& place, Folder& folder) {
    const QFileInfo where(place);
    const QByteArray parentPath = QFile::encodeName(where.absolutePath());
    const QByteArray name = QFile::encodeName(where.fileName());
    // Its place is missing or out of reach (a medium not mounted, its mount point gone): it
    // waits, recorded, for a start that reaches it.
    const int parent = ::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return Settled::Kept;
    struct stat parentAbout {};
    const bool sameMedium =
        ::fstat(parent, &parentAbout) == 0 && parentAbout.st_dev == folder.parentDevice;
    Settled settled;
    const int fd =
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const Token token = fd < 0 ? Token::NotHeld : tokenIn(fd, folder.token);
    if (fd < 0) {
        // Gone from a place that is there: nothing of the run's is left, whatever device number
        // its medium has now (a pen drive plugged in again is given another). Something else in
        // its place (a link, a file) on another medium mounted where its folder was: it waits
        // for its own.
        settled = errno == ENOENT || ((errno == ELOOP || errno == ENOTDIR) && sameMedium)
                      ? Settled::Done
                      : Settled::Kept;
    } else if (token == Token::Held) {
        settled = emptyOwnFolder(parent, place, fd, folder.files);
    } else if (token == Token::OutOfReach) {
        settled = Settled::Kept;
    } else if (sameMedium && holdsNothingButACutToken(fd, folder.token)) {
        // Made, and killed before its token was whole: nothing is in it.
        step("unlink");
        ::unlinkat(fd, kTokenFile.constData(), 0);
        step("rmdir");
        settled = ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT
                      ? Settled::Done
                      : Settled::Kept;
    } else {
        // A folder without the token is not the program's (one the operator made again under
        // that name): left as it is. On another medium, the program's may come back.
        settled = sameMedium ? Settled::Done : Settled::Kept;
    }
    if (fd >= 0)
        ::close(fd);
    ::close(parent);
    return settled;
}

Settled settle(const QString& record, Folder& folder) {
    return settleAt(placeOf(record, folder), folder);
}

QByteArray randomToken() {
    QByteArray bytes(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return bytes.toHex();
}

QString randomName() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = QStringLiteral("transferencia-");
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
    return name;
}

QString recordFailure(const QString& record, const QString& why) {
    return QStringLiteral("não foi possível anotar o trabalho no arquivo \"%1\": %2")
        .arg(native(record), why);
}

WorkFolder* liveFolderAt(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    for (WorkFolder* folder : liveFolders())
        if (QDir::cleanPath(folder->path()) == clean)
            return folder;
    return nullptr;
}

} // namespace

FileDigest::FileDigest() : context_(EVP_MD_CTX_new()) {}

FileDigest::~FileDigest() {
    EVP_MD_CTX_free(context_);
}

void FileDigest::add(const char* data, qsizetype size) {
    if (!started_)
        started_ = EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) == 1;
    EVP_DigestUpdate(context_, data, size_t(size));
    size_ += size;
}

QByteArray FileDigest::hex() {
    if (!started_)
        EVP_DigestInit_ex(context_, EVP_sha256(), nullptr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_, digest, &length);
    started_ = false;
    size_ = 0;
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

QByteArray FileDigest::hexOf(const char* data, qsizetype size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size_t(size), digest, &length, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

QString databaseFile(const QString& databasePath,
                     const std::function<bool(const QString&)>& refuseLinkToNothing) {
    bool loop = false;
    const QString target = followLinks(databasePath, &loop);
    const QString path = QFileInfo(databasePath).absoluteFilePath();
    if (loop)
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) que leva de volta "
                           "a si mesmo, direto ou por outros atalhos (um ciclo de atalhos): ele "
                           "não chega a nenhum arquivo.\r\nCorrija o atalho, para que aponte para "
                           "o banco de dados (ou tire-o da pasta, se o banco de dados estiver "
                           "em outro lugar), e abra o programa de novo. Nenhum banco de dados foi "
                           "criado nem alterado.")
                .arg(native(path)));
    struct stat entry {};
    if (refuseLinkToNothing && target != path &&
        ::lstat(QFile::encodeName(target).constData(), &entry) != 0 && refuseLinkToNothing(target))
        throw win::RunTimeError(
            win::kFileNotFound,
            QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) para \"%2\", que "
                           "não existe: talvez o disco ou a pasta onde ele está não esteja "
                           "montado.\r\nConecte esse disco (ou corrija o atalho) e abra o programa "
                           "de novo. Nenhum banco de dados novo foi criado.")
                .arg(native(path), native(target)));
    return target;
}

void setFolderFlushFault(std::function<int(const QString&)> fault) {
    folderFlushFault() = std::move(fault);
}

void setFileCallHook(std::function<void(const char*)> hook) {
    fileCallHook() = std::move(hook);
}

void setOperatorNotice(std::function<void(const QString&)> notice) {
    operatorNotice() = std::move(notice);
}

int flushFolder(const QString& folder) {
    if (folderFlushFault())
        if (const int error = folderFlushFault()(folder))
            return error;
    return flushOpenedFolder(folder);
}

WorkFolder::WorkFolder(const QString& parent, const QString& databasePath)
    : recordPath_(recordPathOf(databasePath)) {
    const QString folder = QDir::cleanPath(QFileInfo(parent).absoluteFilePath());
    const Locked lock;
    struct stat parentAbout {};
    if (::stat(QFile::encodeName(folder).constData(), &parentAbout) != 0) {
        error_ = errno;
        failure_ = win::systemErrorText(error_);
        return;
    }
    const bool beside = folder == QDir::cleanPath(recordFolderOf(recordPath_));
    QString path;
    for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
        Folder made;
        made.token = randomToken();
        made.parentDevice = parentAbout.st_dev;
        const QString name = randomName();
        made.place = beside ? name : folder + QLatin1Char('/') + name;
        QString why;
        // Recorded first: a kill after the folder is made leaves it recorded.
        if (const int error = appendToRecord(recordPath_, folderLine(made), why)) {
            error_ = error;
            failure_ = recordFailure(recordPath_, why);
            inRecord_ = true;
            return;
        }
        step("mkdir");
        const QString candidate = folder + QLatin1Char('/') + name;
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0) {
            path = candidate;
            token_ = made.token;
            parentDevice_ = made.parentDevice;
            break;
        }
        const int error = errno;
        rewriteWithout(recordPath_, made.token);
        if (error != EEXIST) {
            error_ = error;
            failure_ = win::systemErrorText(error);
            return;
        }
    }
    if (path.isEmpty()) {
        error_ = EEXIST;
        failure_ = win::systemErrorText(error_);
        return;
    }
    // The token, before anything else goes in: it tells this folder from any other of its name.
    const QByteArray tokenPath = QFile::encodeName(path) + '/' + kTokenFile;
    step("open");
    const int fd =
        ::open(tokenPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && writeAll(fd, tokenLine(token_));
    const int error = errno;
    if (fd >= 0) {
        step("close");
        ::close(fd);
    }
    if (!written) {
        error_ = error;
        failure_ = win::systemErrorText(error);
        step("unlink");
        ::unlink(tokenPath.constData());
        step("rmdir");
        ::rmdir(QFile::encodeName(path).constData());
        rewriteWithout(recordPath_, token_);
        return;
    }
    path_ = path;
    liveFolders().push_back(this);
}

WorkFolder::~WorkFolder() {
    remove();
    const Locked lock;
    std::erase(liveFolders(), this);
}

void WorkFolder::expectFiles(const QStringList& names) const {
    if (path_.isEmpty())
        return;
    const Locked lock;
    QByteArray lines;
    QList<File> recorded;
    for (const QString& name : names) {
        if (!isPlainName(name) || files_.contains(name) ||
            std::any_of(recorded.begin(), recorded.end(),
                        [&](const File& f) { return f.name == name; }))
            continue;
        recorded.push_back({name});
        lines += fileLine(token_, recorded.back());
    }
    if (lines.isEmpty())
        return;
    QString why;
    if (appendToRecord(recordPath_, lines, why) != 0)
        throw win::RunTimeError(win::kPathFileAccessError, recordFailure(recordPath_, why));
    for (const File& file : recorded)
        files_.insert(file.name, file);
}

QString WorkFolder::filePath(const QString& name) const {
    expectFiles({name});
    return path_ + QLatin1Char('/') + name;
}

void WorkFolder::fileWritten(const QString& path, FileDigest& digest) const {
    const qint64 size = digest.size();
    const QByteArray hex = digest.hex();
    if (path_.isEmpty() || QFileInfo(path).absolutePath() != QFileInfo(path_).absoluteFilePath())
        return;
    const Locked lock;
    const QString name = QFileInfo(path).fileName();
    if (!files_.contains(name))
        return;
    const File written{name, true, size, hex};
    // Not flushed: a line a power cut takes leaves the file known by its name alone.
    QString why;
    if (appendToRecord(recordPath_, writtenLine(token_, written), why, false) == 0)
        files_.insert(name, written);
}

bool WorkFolder::remove() {
    if (path_.isEmpty())
        return true;
    const Locked lock;
    // Its place on another device than the one it was made on: its medium went away under a
    // mount point that stays (the folder there is the disk beneath), and may come back. It stays
    // recorded, for the first start that finds its token.
    struct stat place {};
    if (::stat(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), &place) == 0 &&
        (unsigned long long)place.st_dev != parentDevice_)
        return false;
    Folder folder{token_, parentDevice_, path_, files_.values()};
    const qsizetype recorded = folder.files.size();
    if (settleAt(path_, folder) == Settled::Kept) {
        // Out of reach now (a medium pulled out), or a file of the run's could not go: recorded
        // still, for the first start that reaches it. A file told to the operator is no longer
        // named there, so that no start tells of it again.
        if (folder.files.size() != recorded) {
            files_.clear();
            for (const File& file : folder.files)
                files_.insert(file.name, file);
            rewriteWithout(recordPath_, token_, &folder.files);
        }
        return false;
    }
    rewriteWithout(recordPath_, token_);
    path_.clear();
    files_.clear();
    return true;
}

std::unique_ptr<WorkFolder> makeWorkFolder(const QString& parent, const QString& databasePath) {
    auto work = std::make_unique<WorkFolder>(parent, databasePath);
    if (work->isValid())
        return work;
    // A full disk is measured by whoever reports it, as for every other write there.
    throw win::RunTimeError(
        win::kPathFileAccessError,
        QStringLiteral("não foi possível criar uma pasta de trabalho na pasta \"%1\": %2")
            .arg(native(parent), work->failure()));
}

void expectWorkFiles(const QString& folder, const QStringList& names) {
    WorkFolder* work = nullptr;
    {
        const Locked lock;
        work = liveFolderAt(folder);
    }
    if (work)
        work->expectFiles(names);
}

void clearUnfinishedWork(const QString& databasePath) {
    const Locked lock;
    const QString record = recordPathOf(databasePath);
    clearStaging(record);
    std::vector<Folder> folders;
    QString why;
    QByteArray bytes;
    switch (readRecord(record, folders, why, &bytes)) {
    case Reading::None:
        return;
    case Reading::Unreadable:
        setAside(record, why);
        return;
    case Reading::Read:
        break;
    }
    std::vector<Folder> kept;
    for (Folder& folder : folders) {
        const bool live =
            std::any_of(liveFolders().begin(), liveFolders().end(), [&](const WorkFolder* w) {
                return QDir::cleanPath(w->path()) == QDir::cleanPath(placeOf(record, folder));
            });
        if (live || settle(record, folder) == Settled::Kept)
            kept.push_back(folder);
    }
    // Only what is pending stays: the lines of what ended, or of what is settled, go.
    if (kept.empty() || wholeRecord(kept) != bytes)
        writeOnly(record, kept, why);
}

} // namespace veq::common
