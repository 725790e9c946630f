#include "common/WorkFolder.h"

#include "common/WorkRecord.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace workrecord {

std::vector<WorkFolder*>& liveFolders() {
    static std::vector<WorkFolder*> folders;
    return folders;
}

} // namespace workrecord

using namespace workrecord;

namespace {

// The file inside a work folder that holds its token.
const QByteArray kTokenFile = ".veq-trabalho";
const QByteArray kTokenPrefix = "VEQ: pasta de trabalho ";
// The engine's journals beside a database file.
const char* const kJournals[] = {"-wal", "-shm", "-journal"};

QByteArray tokenLine(const QByteArray& token) {
    return kTokenPrefix + token + '\n';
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
    fileCall("unlink");
    if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT)
        return Removal::Gone;
    return Removal::Failed;
}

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
    fileCall("unlink");
    if (::unlinkat(fd, kTokenFile.constData(), 0) != 0 && errno != ENOENT)
        return Settled::Kept;
    fileCall("rmdir");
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
        fileCall("unlink");
        ::unlinkat(fd, kTokenFile.constData(), 0);
        fileCall("rmdir");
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

Settled workrecord::settle(const QString& record, Folder& folder) {
    return settleAt(placeOf(record, folder), folder);
}

WorkFolder::WorkFolder(const QString& parent, const QString& databasePath)
    : recordPath_(recordPathOf(databasePath)) {
    const QString folder = QDir::cleanPath(QFileInfo(parent).absoluteFilePath());
    const Locked lock;
    struct stat parentAbout {};
    if (::stat(QFile::encodeName(folder).constData(), &parentAbout) != 0) {
        error_ = errno;
        failure_ = win::systemErrorText(error_, win::FileAct::Write);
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
        fileCall("mkdir");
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
            // A refusal names why: a folder marked immutable is no want of permission.
            failure_ = error == EPERM || error == EACCES
                           ? win::refusedWrite(candidate, error)
                           : win::systemErrorText(error, win::FileAct::Write);
            return;
        }
    }
    if (path.isEmpty()) {
        error_ = EEXIST;
        failure_ = win::systemErrorText(error_, win::FileAct::Write);
        return;
    }
    // The token, before anything else goes in: it tells this folder from any other of its name.
    const QByteArray tokenPath = QFile::encodeName(path) + '/' + kTokenFile;
    fileCall("open");
    const int fd =
        ::open(tokenPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && writeAll(fd, tokenLine(token_));
    const int error = errno;
    if (fd >= 0) {
        fileCall("close");
        ::close(fd);
    }
    if (!written) {
        error_ = error;
        failure_ = win::systemErrorText(error, win::FileAct::Write);
        fileCall("unlink");
        ::unlink(tokenPath.constData());
        fileCall("rmdir");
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
    if (const int error = appendToRecord(recordPath_, lines, why))
        throw win::RunTimeError(win::kPathFileAccessError, recordFailure(recordPath_, why))
            .failing({win::FileAct::Write, recordPath_, error});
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
    // A full disk is measured by whoever reports it, as for every other write there. The
    // folder's own failure travels as the call the system refused on the folder; the record's as
    // the one on the record, and its words name it.
    win::RunTimeError error(
        win::kPathFileAccessError,
        QStringLiteral("não foi possível criar uma pasta de trabalho na pasta \"%1\": %2")
            .arg(native(parent), work->failure()));
    if (work->error() != 0)
        error.failing(
            {win::FileAct::Write, work->inRecord() ? work->recordPath() : parent, work->error()});
    throw error;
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

} // namespace veq::common
