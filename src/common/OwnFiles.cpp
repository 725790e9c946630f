#include "common/OwnFiles.h"

#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace {

std::function<int(const QString&)>& folderFlushFault() {
    static std::function<int(const QString&)> fault;
    return fault;
}

QMutex& recordMutex() {
    static QMutex mutex;
    return mutex;
}

// The record of the program's work in progress, beside the operator's database. Its first line
// tells it from any other file of that name; the program only ever reads, appends to, rewrites
// and removes a file that begins with it.
const QString kRecordName = QStringLiteral("trabalho-em-andamento.lst");
const QByteArray kRecordHeader =
    "VEQ: pastas e arquivos que o programa criou para um trabalho ainda em andamento; ele os "
    "apaga ao abrir. Não altere este arquivo.\n";

QString recordPath(const QString& databasePath) {
    return QFileInfo(databaseFile(databasePath)).dir().filePath(kRecordName);
}

// What an item is: its kind, where it lives and when it was made, as the system tells them.
struct Item {
    char kind = 0; // 'd' a folder, 'f' a regular file, '?' anything else
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long bornSeconds = 0; // 0 where the file system keeps no birth time
    unsigned bornNanoseconds = 0;
    QString path;

    bool sameAs(const Item& other) const {
        const bool bothBorn = bornSeconds != 0 && other.bornSeconds != 0;
        return kind == other.kind && device == other.device && inode == other.inode &&
               (!bothBorn ||
                (bornSeconds == other.bornSeconds && bornNanoseconds == other.bornNanoseconds));
    }
};

// The item at `path` itself (a link is an item of its own kind, never followed); errno when
// there is none.
bool identify(const QString& path, Item& item) {
    struct statx about {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_INO | STATX_BTIME, &about) != 0)
        return false;
    item.kind = S_ISDIR(about.stx_mode) ? 'd' : S_ISREG(about.stx_mode) ? 'f' : '?';
    item.device = makedev(about.stx_dev_major, about.stx_dev_minor);
    item.inode = about.stx_ino;
    if (about.stx_mask & STATX_BTIME) {
        item.bornSeconds = about.stx_btime.tv_sec;
        item.bornNanoseconds = about.stx_btime.tv_nsec;
    }
    item.path = path;
    return true;
}

QByteArray encodedPath(const QString& path) {
    return QFile::encodeName(path).toPercentEncoding("/");
}

QByteArray addLine(const Item& item) {
    return QByteArray("+ ") + item.kind + ' ' + QByteArray::number(item.device) + ' ' +
           QByteArray::number(item.inode) + ' ' + QByteArray::number(item.bornSeconds) + '.' +
           QByteArray::number(item.bornNanoseconds) + ' ' + encodedPath(item.path) + '\n';
}

QByteArray forgetLine(const QString& path) {
    return QByteArray("- ") + encodedPath(path) + '\n';
}

// An item as a line records it; false for a line that is not one (a line cut by a kill).
bool parseAddLine(const QByteArray& line, Item& item) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 6 || fields[0] != "+" || fields[1].size() != 1)
        return false;
    const QList<QByteArray> born = fields[4].split('.');
    bool ok[4] = {};
    item.kind = fields[1][0];
    item.device = fields[2].toULongLong(&ok[0]);
    item.inode = fields[3].toULongLong(&ok[1]);
    if (born.size() != 2)
        return false;
    item.bornSeconds = born[0].toLongLong(&ok[2]);
    item.bornNanoseconds = born[1].toUInt(&ok[3]);
    item.path = QFile::decodeName(QByteArray::fromPercentEncoding(fields[5]));
    return ok[0] && ok[1] && ok[2] && ok[3] && (item.kind == 'd' || item.kind == 'f') &&
           QDir::isAbsolutePath(item.path);
}

// Opens the record when it is the program's own (a regular file that begins with the header),
// never through a link: -1 otherwise.
int openRecord(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat about {};
    QByteArray head(kRecordHeader.size(), '\0');
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) ||
        ::pread(fd, head.data(), size_t(head.size()), 0) != head.size() || head != kRecordHeader) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return ::fsync(fd) == 0;
}

// The items the record still names, in the order they were made; false when there is no record
// of the program's own.
bool readRecord(const QString& record, std::vector<Item>& items) {
    const int fd = openRecord(QFile::encodeName(record), O_RDONLY);
    if (fd < 0)
        return false;
    QFile file;
    const bool opened = file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened)
        ::close(fd);
    // Whole lines only: a line a kill cut short names nothing.
    const QList<QByteArray> lines = bytes.mid(kRecordHeader.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        Item item;
        if (parseAddLine(line, item)) {
            items.push_back(item);
        } else if (line.startsWith("- ")) {
            const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(2)));
            std::erase_if(items, [&path](const Item& made) { return made.path == path; });
        }
    }
    return true;
}

// Appends to the record, making it when there is none and `make` says so; false when it cannot
// be written (then a kill leaves the item unrecorded: it stays, never removed by a start).
bool appendToRecord(const QString& record, const QByteArray& line, bool make) {
    const QByteArray path = QFile::encodeName(record);
    QByteArray bytes = line;
    int fd = make ? ::open(path.constData(),
                           O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                  : -1;
    if (fd >= 0)
        bytes.prepend(kRecordHeader);
    else if (!make || errno == EEXIST)
        fd = openRecord(path, O_RDWR | O_APPEND);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    ::close(fd);
    return written;
}

// Once the record names nothing more it goes.
void removeRecordIfDone(const QString& record) {
    std::vector<Item> items;
    if (readRecord(record, items) && items.empty())
        ::unlink(QFile::encodeName(record).constData());
}

// Removes everything inside the open folder `fd` without following a link (a link goes as a
// link) and without entering another medium mounted inside it; false when something stayed.
bool emptyFolder(int fd, unsigned long long device) {
    const int listing = ::dup(fd);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    bool emptied = true;
    for (const QByteArray& name : names) {
        struct stat about {};
        if (::fstatat(fd, name.constData(), &about, AT_SYMLINK_NOFOLLOW) != 0) {
            emptied = false;
            continue;
        }
        if (!S_ISDIR(about.st_mode)) {
            emptied = ::unlinkat(fd, name.constData(), 0) == 0 && emptied;
            continue;
        }
        if (about.st_dev != device) {
            emptied = false;
            continue;
        }
        const int inner =
            ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            emptied = false;
            continue;
        }
        const bool innerEmptied = emptyFolder(inner, device);
        ::close(inner);
        emptied = innerEmptied && ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0 && emptied;
    }
    return emptied;
}

// Removes the recorded item when it still is that item; true when it is gone.
bool removeItem(const Item& item) {
    const QFileInfo where(item.path);
    const QByteArray parent = QFile::encodeName(where.absolutePath());
    const QByteArray name = QFile::encodeName(where.fileName());
    const int folder = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    bool removed = false;
    if (item.kind == 'f') {
        removed = ::unlinkat(folder, name.constData(), 0) == 0;
    } else {
        // Opened without following a link, and checked again once open.
        const int fd =
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat about {};
        if (fd >= 0 && ::fstat(fd, &about) == 0 && about.st_dev == item.device &&
            about.st_ino == item.inode) {
            const bool emptied = emptyFolder(fd, item.device);
            removed = emptied && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ::close(folder);
    return removed;
}

enum class Settled { Done, Kept };

// What a start does with one recorded item.
Settled settle(const Item& recorded) {
    // A folder now on another medium (one not mounted, another mounted in its place) holds
    // nothing the run made: left alone, the item stays recorded for a start that finds it.
    struct stat folder {};
    const QByteArray parent = QFile::encodeName(QFileInfo(recorded.path).absolutePath());
    if (::stat(parent.constData(), &folder) != 0)
        return errno == ENOENT ? Settled::Done : Settled::Kept;
    if (folder.st_dev != recorded.device)
        return Settled::Kept;
    Item now;
    if (!identify(recorded.path, now))
        return errno == ENOENT ? Settled::Done : Settled::Kept;
    if (!now.sameAs(recorded))
        return Settled::Done; // another item in its place: never the program's to remove
    return removeItem(recorded) ? Settled::Done : Settled::Kept;
}

} // namespace

QString databaseFile(const QString& databasePath) {
    QString path = QFileInfo(databasePath).absoluteFilePath();
    // As the system follows links: at most 40 of them.
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        if (n <= 0 || n == ssize_t(sizeof target))
            return path;
        const QString to = QFile::decodeName(QByteArray(target, n));
        path = QDir::cleanPath(
            QDir::isAbsolutePath(to) ? to : QFileInfo(path).absolutePath() + QLatin1Char('/') + to);
    }
    return path;
}

void setFolderFlushFault(std::function<int(const QString&)> fault) {
    folderFlushFault() = std::move(fault);
}

namespace {

// Opens the file or folder and flushes it: 0, or the system's error number.
int flushOpened(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

int flushFolder(const QString& folder) {
    if (folderFlushFault())
        if (const int error = folderFlushFault()(folder))
            return error;
    const int error = flushOpened(folder, O_RDONLY | O_DIRECTORY);
    return error == EINVAL || error == EROFS ? 0 : error;
}

bool flushToMedium(const QString& path, int flags) {
    if (flags & O_DIRECTORY)
        return flushFolder(path) == 0;
    const int error = flushOpened(path, flags);
    return error == 0 || error == EINVAL;
}

WorkFolder::WorkFolder(const QString& parent, const QString& databasePath)
    : databasePath_(databasePath) {
    QByteArray name =
        QFile::encodeName(QDir(parent).filePath(QStringLiteral("transferencia-XXXXXX")));
    if (!::mkdtemp(name.data())) {
        error_ = errno;
        return;
    }
    path_ = QFile::decodeName(name);
    Item item;
    if (!identify(path_, item))
        return;
    device_ = item.device;
    inode_ = item.inode;
    const QMutexLocker lock(&recordMutex());
    appendToRecord(recordPath(databasePath_), addLine(item), true);
}

WorkFolder::~WorkFolder() {
    remove();
}

bool WorkFolder::remove() {
    if (path_.isEmpty())
        return true;
    Item item;
    item.kind = 'd';
    item.device = device_;
    item.inode = inode_;
    item.path = path_;
    Item now;
    const bool gone = removeItem(item) || (!identify(path_, now) && errno == ENOENT);
    if (!gone)
        return false;
    const QMutexLocker lock(&recordMutex());
    const QString record = recordPath(databasePath_);
    if (appendToRecord(record, forgetLine(path_), false))
        removeRecordIfDone(record);
    path_.clear();
    return true;
}

QString WorkFolder::filePath(const QString& name) const {
    return QDir(path_).filePath(name);
}

std::unique_ptr<WorkFolder> makeWorkFolder(const QString& parent, const QString& databasePath) {
    auto work = std::make_unique<WorkFolder>(parent, databasePath);
    if (work->isValid())
        return work;
    // A full disk is measured by whoever reports it, as for every other write there.
    const int error = work->error();
    throw win::RunTimeError(
        win::kPathFileAccessError,
        QStringLiteral("não foi possível criar uma pasta de trabalho na pasta "
                       "\"%1\": %2")
            .arg(QDir::toNativeSeparators(parent), win::systemErrorText(error)));
}

void clearUnfinishedWork(const QString& databasePath) {
    const QMutexLocker lock(&recordMutex());
    const QString record = recordPath(databasePath);
    std::vector<Item> items;
    if (!readRecord(record, items))
        return;
    QByteArray kept;
    for (const Item& item : items)
        if (settle(item) == Settled::Kept)
            kept += addLine(item);
    const QByteArray path = QFile::encodeName(record);
    if (kept.isEmpty()) {
        ::unlink(path.constData());
        return;
    }
    const int fd = openRecord(path, O_RDWR);
    if (fd < 0)
        return;
    if (::ftruncate(fd, 0) == 0)
        writeAll(fd, kRecordHeader + kept);
    ::close(fd);
}

} // namespace veq::common
