#include "common/LogTie.h"

#include "common/DatabaseBackup.h"
#include "common/FileDigest.h"
#include "common/FolderFlush.h"
#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace {

// The record's first line tells it from any other file of its name: one that does not begin with
// it is not the program's, and counts as no record.
const QByteArray kHeader =
    "VEQ: o banco de dados como o programa o deixou por último, para ler nele só o arquivo "
    "\"-wal\" gravado nele. Não altere nem apague este arquivo.\n";
// A copy of a log is written under this name beside its dated one until it is whole.
const QString kPartSuffix = QStringLiteral(".parcial");

// A file by the digest of its bytes, and where and when the system last wrote them (so that a
// file the program left as it was need not be read again).
struct FileAsLeft {
    qint64 size = -1;
    QByteArray digest; // hexadecimal
    unsigned long long device = 0;
    unsigned long long inode = 0;
    qint64 modified = -1; // nanoseconds
    bool known() const { return size >= 0 && digest.size() == 64; }
    bool sameBytes(const FileAsLeft& other) const {
        return known() && size == other.size && digest == other.digest;
    }
    bool sameWrite(const FileAsLeft& other) const {
        return known() && device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified;
    }
};

// One file a start's act on a log moves or copies: its name beside the database, the dated name
// it goes to, and its bytes.
struct ActFile {
    bool copy = false;
    QString from;
    QString to;
    qint64 size = -1;
    QByteArray digest;
};

// What the words for the acts say: another file's log set aside, or a damaged log kept.
struct Act {
    std::vector<ActFile> files;
    bool damaged = false;
    int read = 0;
    int afterDamage = 0;
    bool any() const { return !files.empty(); }
};

struct Record {
    FileAsLeft file;
    std::optional<FileAsLeft> next; // a replacement under way
    bool checkpointing = false;
    std::vector<Act> acts; // not told yet
};

QByteArray field(const QString& name) {
    return QFile::encodeName(name).toPercentEncoding();
}

QString nameOf(const QByteArray& field) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

QByteArray fileLine(const char* kind, const FileAsLeft& file) {
    return QByteArray(kind) + ' ' + QByteArray::number(file.size) + ' ' + file.digest + ' ' +
           QByteArray::number(file.device) + ' ' + QByteArray::number(file.inode) + ' ' +
           QByteArray::number(file.modified) + '\n';
}

QByteArray textOf(const Record& record) {
    QByteArray text = kHeader;
    if (record.file.known())
        text += fileLine("arquivo", record.file);
    if (record.next)
        text += fileLine("novo", *record.next);
    if (record.checkpointing)
        text += "gravando\n";
    for (const Act& act : record.acts) {
        text += act.damaged ? "danificado " + QByteArray::number(act.read) + ' ' +
                                  QByteArray::number(act.afterDamage) + '\n'
                            : QByteArray("outro\n");
        for (const ActFile& file : act.files)
            text += QByteArray(file.copy ? "copiar " : "mover ") + QByteArray::number(file.size) +
                    ' ' + file.digest + ' ' + field(QFileInfo(file.from).fileName()) + ' ' +
                    field(QFileInfo(file.to).fileName()) + '\n';
    }
    return text;
}

std::optional<FileAsLeft> parseFile(const QList<QByteArray>& fields) {
    if (fields.size() != 6 || fields[2].size() != 64)
        return std::nullopt;
    FileAsLeft file;
    bool ok[4] = {};
    file.size = fields[1].toLongLong(&ok[0]);
    file.digest = fields[2];
    file.device = fields[3].toULongLong(&ok[1]);
    file.inode = fields[4].toULongLong(&ok[2]);
    file.modified = fields[5].toLongLong(&ok[3]);
    for (const bool good : ok)
        if (!good)
            return std::nullopt;
    return file;
}

// The record's lines; false for bytes the program did not write whole.
bool parse(const QByteArray& bytes, const QDir& folder, Record& record) {
    if (!bytes.startsWith(kHeader) || !bytes.endsWith('\n'))
        return false;
    const QByteArray body = bytes.mid(kHeader.size());
    if (body.isEmpty())
        return true;
    for (const QByteArray& line : body.chopped(1).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const QByteArray& kind = fields.first();
        if (kind == "arquivo" || kind == "novo") {
            const std::optional<FileAsLeft> file = parseFile(fields);
            if (!file)
                return false;
            (kind == "arquivo" ? record.file : record.next.emplace()) = *file;
        } else if (kind == "gravando" && fields.size() == 1) {
            record.checkpointing = true;
        } else if (kind == "outro" && fields.size() == 1) {
            record.acts.emplace_back();
        } else if (kind == "danificado" && fields.size() == 3) {
            Act& act = record.acts.emplace_back();
            act.damaged = true;
            act.read = fields[1].toInt();
            act.afterDamage = fields[2].toInt();
        } else if ((kind == "mover" || kind == "copiar") && fields.size() == 5 &&
                   fields[2].size() == 64 && !record.acts.empty()) {
            const QString from = nameOf(fields[3]);
            const QString to = nameOf(fields[4]);
            if (from.isEmpty() || to.isEmpty() || from.contains(u'/') || to.contains(u'/'))
                return false;
            record.acts.back().files.push_back({kind == "copiar", folder.filePath(from),
                                                folder.filePath(to), fields[1].toLongLong(),
                                                fields[2]});
        } else {
            return false;
        }
    }
    return true;
}

QFileInfo databaseOf(const QString& databasePath) {
    return QFileInfo(databaseFile(databasePath));
}

enum class Reading { None, Read, NotOurs };

Reading readRecord(const QString& databasePath, Record& record) {
    const QFileInfo database = databaseOf(databasePath);
    QFile file(logTieRecordPath(databasePath));
    if (!file.exists())
        return Reading::None;
    if (QFileInfo(file).isSymLink() || !file.open(QIODevice::ReadOnly))
        return Reading::NotOurs;
    const QByteArray bytes = file.read(1 << 16);
    return parse(bytes, database.dir(), record) ? Reading::Read : Reading::NotOurs;
}

// Replaces the record whole: written beside it, flushed and renamed into place. 0, or the
// system's error number.
int writeRecord(const QString& databasePath, const Record& record) {
    const QString path = logTieRecordPath(databasePath);
    const QString staged = path + QStringLiteral(".novo");
    // What a kill left of an earlier writing: the program's own name beside its record.
    QFile::remove(staged);
    if (const int error = writeNewFile(staged, textOf(record), 0600)) {
        QFile::remove(staged);
        return error;
    }
    if (const int error = win::replaceFile(staged, path, QStringLiteral("arquivo")).error) {
        QFile::remove(staged);
        return error;
    }
    flushFolderWithoutFault(QFileInfo(path).absolutePath());
    return 0;
}

// Where and when the file at `path` was written, and its size: false when it is no regular file.
// Asked without opening it.
bool writtenAs(const QString& path, FileAsLeft& file) {
    struct stat about {};
    if (::stat(QFile::encodeName(path).constData(), &about) != 0 || !S_ISREG(about.st_mode))
        return false;
    file.device = about.st_dev;
    file.inode = about.st_ino;
    file.modified = qint64(about.st_mtim.tv_sec) * 1000000000 + about.st_mtim.tv_nsec;
    file.size = about.st_size;
    return true;
}

// The file at `path` as it lies; unknown when it cannot be read. `read` false: only where and when
// it was written, its digest left empty. Its bytes are read through the engine's file layer: a
// descriptor of our own closed on the database would drop its connections' locks.
FileAsLeft fileAsItLies(const QString& path, bool read = true) {
    FileAsLeft file;
    if (!writtenAs(path, file))
        return {};
    if (!read)
        return file;
    FileDigest digest;
    FileAsLeft after;
    // Bytes written while they were read are not the file as it lies.
    if (!digest.addFile(path) || !writtenAs(path, after) || after.device != file.device ||
        after.inode != file.inode || after.modified != file.modified ||
        digest.size() != file.size || after.size != file.size)
        return {};
    file.digest = digest.hex();
    return file;
}

// The file as it lies, read only when it is not the one `known` names as last written.
FileAsLeft currentFile(const QString& path, const FileAsLeft& known) {
    FileAsLeft file = fileAsItLies(path, false);
    if (file.size >= 0 && known.sameWrite(file))
        return known;
    return fileAsItLies(path);
}

// The connections' checkpoints told to the record of the one watched database.
class CheckpointRecord : public db::FileWrites {
public:
    void watch(const QString& databasePath) {
        const QMutexLocker lock(&mutex_);
        databasePath_ = databasePath;
        watched_ = databasePath.isEmpty() ? QString() : canonical(databasePath);
        depth_ = 0;
    }
    bool watches(const QString& path) override {
        const QMutexLocker lock(&mutex_);
        return !watched_.isEmpty() && canonical(path) == watched_;
    }
    // Both run inside the engine's calls (a commit, a close): nothing may leave them.
    bool writing(const QString&) override {
        const QMutexLocker lock(&mutex_);
        if (depth_++ > 0)
            return marked_;
        marked_ = false;
        try {
            Record record;
            readRecord(databasePath_, record);
            record.checkpointing = true;
            marked_ = writeRecord(databasePath_, record) == 0;
            // A record that cannot say so must not name the file as it was: without one, the
            // next start decides as it does for a file of an earlier version.
            if (!marked_)
                QFile::remove(logTieRecordPath(databasePath_));
        } catch (...) {
            marked_ = false;
        }
        return marked_;
    }
    void written(const QString&) override {
        const QMutexLocker lock(&mutex_);
        if (depth_ == 0 || --depth_ > 0)
            return;
        try {
            Record record;
            if (readRecord(databasePath_, record) != Reading::Read)
                return;
            const FileAsLeft file = currentFile(databasePath_, record.file);
            record.checkpointing = false;
            record.next.reset();
            record.file = file;
            if (!file.known() || writeRecord(databasePath_, record) != 0)
                QFile::remove(logTieRecordPath(databasePath_));
        } catch (...) {
            // The mark stays: the next start reads the log into the file, as after a kill.
        }
    }

private:
    static QString canonical(const QString& path) {
        const QString found = QFileInfo(path).canonicalFilePath();
        return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
    }

    QMutex mutex_;
    QString databasePath_;
    QString watched_;
    int depth_ = 0;
    bool marked_ = false;
};

CheckpointRecord& checkpointRecord() {
    static CheckpointRecord record;
    return record;
}

// The staged name of a copy being written.
QString partOf(const ActFile& file) {
    return file.to + kPartSuffix;
}

bool holds(const QString& path, const ActFile& file) {
    const FileAsLeft found = fileAsItLies(path);
    return found.size == file.size && found.digest == file.digest;
}

// One file of an act, done: renamed, or copied through its staged name. 0, or the system's
// error number.
int doFile(const ActFile& file, bool* reading = nullptr) {
    if (!file.copy)
        return ::rename(QFile::encodeName(file.from).constData(),
                        QFile::encodeName(file.to).constData()) == 0
                   ? 0
                   : errno;
    const QString part = partOf(file);
    QFile::remove(part);
    if (const int error = copyFlushed(file.from, part, nullptr, reading))
        return error;
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(file.to).constData()) !=
        0) {
        const int error = errno;
        QFile::remove(part);
        if (reading)
            *reading = false;
        return error;
    }
    return 0;
}

// Records the act among those not told yet, then does it file by file: 0, or the system's error
// number (the files not done stay recorded, for a later start to finish or drop).
int recordedAct(const QString& databasePath, Act act, bool* reading, bool flush) {
    for (ActFile& file : act.files) {
        const FileAsLeft found = fileAsItLies(file.from);
        file.size = found.size;
        file.digest = found.digest.isEmpty() ? QByteArray(64, '0') : found.digest;
    }
    Record record;
    readRecord(databasePath, record);
    // A copy of these very bytes kept already (by a start killed before the engine read the log)
    // serves: no second one.
    for (const Act& kept : record.acts)
        for (const ActFile& file : kept.files)
            if (file.copy && act.files.front().copy && file.from == act.files.front().from &&
                file.digest == act.files.front().digest && holds(file.to, file))
                return 0;
    record.acts.push_back(act);
    // Not recorded (a full disk): done all the same, and told by this start.
    writeRecord(databasePath, record);
    for (const ActFile& file : act.files)
        if (const int error = doFile(file, reading))
            return error;
    return flush ? flushFolder(databaseOf(databasePath).absolutePath()) : 0;
}

// The words for one act, its files as they are now: empty when none of them is there.
QString wordsFor(const Act& act, const QString& database) {
    QString logAside;
    QString indexAside;
    for (const ActFile& file : act.files)
        if (QFileInfo::exists(file.to))
            (file.to.endsWith(QLatin1String("-shm")) ? indexAside : logAside) = file.to;
    const QString log = database + QStringLiteral("-wal");
    if (act.damaged)
        return logAside.isEmpty()
                   ? QString()
                   : win::damagedLogKept(log, logAside, database, act.read, act.afterDamage);
    if (logAside.isEmpty() && indexAside.isEmpty())
        return {};
    return win::logOfAnotherFile(log, logAside.isEmpty() ? indexAside : logAside,
                                 logAside.isEmpty() ? QString() : indexAside, database);
}

} // namespace

QString logTieRecordPath(const QString& databasePath) {
    const QFileInfo database = databaseOf(databasePath);
    return database.dir().filePath(database.completeBaseName() + QStringLiteral("-estado.lst"));
}

LogOwner ownerOfLog(const QString& databasePath) {
    Record record;
    if (readRecord(databasePath, record) != Reading::Read)
        return LogOwner::Unknown;
    // Its pages half copied into the file: the file needs its log.
    if (record.checkpointing)
        return LogOwner::File;
    if (!record.file.known())
        return LogOwner::Unknown;
    const FileAsLeft file = fileAsItLies(databaseOf(databasePath).filePath());
    if (!file.known())
        return LogOwner::Unknown;
    if (record.file.sameBytes(file) || (record.next && record.next->sameBytes(file)))
        return LogOwner::File;
    return LogOwner::Another;
}

int recordFileAsItLies(const QString& databasePath) {
    Record record;
    const Reading reading = readRecord(databasePath, record);
    const FileAsLeft file = currentFile(databaseOf(databasePath).filePath(), record.file);
    if (!file.known())
        return EIO;
    if (reading == Reading::Read && !record.checkpointing && !record.next &&
        record.file.sameWrite(file) && record.file.sameBytes(file))
        return 0;
    if (reading != Reading::Read)
        record = {};
    record.file = file;
    record.next.reset();
    record.checkpointing = false;
    return writeRecord(databasePath, record);
}

int recordReplacement(const QString& databasePath, const QString& newFile) {
    Record record;
    readRecord(databasePath, record);
    record.next = fileAsItLies(newFile);
    if (!record.next->known())
        return EIO;
    return writeRecord(databasePath, record);
}

void watchCheckpoints(const QString& databasePath) {
    db::Database::setFileWrites(&checkpointRecord());
    checkpointRecord().watch(databasePath.isEmpty() ? QString() : databaseFile(databasePath));
}

int setAsideRecorded(const EngineFilesLeft& left) {
    if (!left.any())
        return 0;
    Act act;
    // The index first: a log without its index is still whole.
    for (qsizetype i = left.files.size() - 1; i >= 0; --i)
        act.files.push_back({false, left.files[i], left.asideAs[i]});
    return recordedAct(left.files.first().chopped(4), act, nullptr, true);
}

int keepCopyRecorded(const EngineFilesLeft& left, int read, int afterDamage, bool* reading) {
    if (!left.any() || !left.files.first().endsWith(QLatin1String("-wal")))
        return 0;
    Act act;
    act.damaged = true;
    act.read = read;
    act.afterDamage = afterDamage;
    act.files.push_back({true, left.files.first(), left.asideAs.first()});
    return recordedAct(left.files.first().chopped(4), act, reading, false);
}

void finishLogActs(const QString& databasePath) {
    QFile::remove(logTieRecordPath(databasePath) + QStringLiteral(".novo"));
    Record record;
    if (readRecord(databasePath, record) != Reading::Read)
        return;
    bool any = false;
    for (const Act& act : record.acts)
        for (const ActFile& file : act.files) {
            struct stat there {};
            const bool done = ::lstat(QFile::encodeName(file.to).constData(), &there) == 0;
            // What a kill left half done is finished: a staged copy goes, the file still as it
            // was is moved or copied again.
            if (file.copy)
                QFile::remove(partOf(file));
            if (!done && holds(file.from, file))
                doFile(file);
            any = true;
        }
    if (any)
        flushFolder(databaseOf(databasePath).absolutePath());
}

QString logActsLeft(const QString& databasePath) {
    Record record;
    if (readRecord(databasePath, record) != Reading::Read)
        return {};
    const QString database = databaseOf(databasePath).filePath();
    QStringList words;
    for (const Act& act : record.acts)
        if (const QString said = wordsFor(act, database); !said.isEmpty())
            words << said;
    return words.join(QStringLiteral("\r\n\r\n"));
}

void logActsTold(const QString& databasePath) {
    Record record;
    if (readRecord(databasePath, record) != Reading::Read || record.acts.empty())
        return;
    record.acts.clear();
    writeRecord(databasePath, record);
}

} // namespace veq::common
