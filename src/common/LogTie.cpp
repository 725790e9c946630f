#include "common/LogTie.h"

#include "common/DatabaseBackup.h"
#include "common/FileDigest.h"
#include "common/FolderFlush.h"
#include "common/OwnFiles.h"
#include "common/RecordFile.h"
#include "platform/db/Database.h"
#include "platform/db/EngineFile.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace {

// The record's first line tells it from any other file of its name (RecordFile): one that does
// not begin with it is not the program's, and counts as no record.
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

// What the words for the acts say: another file's log set aside, one the tie did not settle set
// aside, a damaged log kept, or the file kept before a log given back was read in.
enum class ActKind { Another, Unknown, Damaged, Returned };

struct Act {
    std::vector<ActFile> files;
    ActKind kind = ActKind::Another;
    int read = 0;
    int afterDamage = 0;
    bool any() const { return !files.empty(); }
};

// A log by the salt of its header (hexadecimal), and the files (digests) it may be read into: the
// one it was begun on, and those its own checkpoints left.
struct Tie {
    QByteArray salts;
    QList<QByteArray> files;
};

// A checkpoint under way: of the log of `salts`, its first `frames` frames, on a file whose first
// `pages` pages the checkpoint cannot touch where its frames name none, with their digest.
struct Mark {
    QByteArray salts;
    qint64 frames = 0;
    qint64 pages = 0;
    QByteArray untouched;
};

// A log the tie did not settle, set aside: its salt and bytes, and the file it lay beside.
struct Kept {
    QByteArray salts;
    qint64 logSize = -1;
    QByteArray logDigest;
    qint64 fileSize = -1;
    QByteArray fileDigest;
};

struct Record {
    FileAsLeft file;
    std::optional<FileAsLeft> next; // a replacement under way
    bool checkpointing = false;
    std::optional<Mark> mark; // what the checkpoint under way was cut on; none: unknown
    std::vector<Tie> ties;    // the newest log first
    std::vector<Kept> kept;   // logs set aside untold whose, newest last
    std::vector<Act> acts;    // not told yet
};

// A log's frames as its header names them: its salt, page size, and each frame's page and, for
// the last frame of a save, the database's size in pages after it.
struct LogFrames {
    QByteArray salts; // hexadecimal; empty: no header the engine writes
    quint32 pageSize = 0;
    std::vector<quint32> pages;
    std::vector<quint32> sizes;
};

// The pages of a file that a checkpoint of the first `frames` frames of `log` cannot touch.
struct PagesLeftOut {
    quint32 pageSize = 0;
    qint64 pages = 0;
    QSet<quint32> named;
};

constexpr int kTies = 2;
constexpr int kTieFiles = 4;
constexpr int kKept = 8;

QByteArray fileLine(const char* kind, const FileAsLeft& file) {
    return QByteArray(kind) + ' ' + QByteArray::number(file.size) + ' ' + file.digest + ' ' +
           QByteArray::number(file.device) + ' ' + QByteArray::number(file.inode) + ' ' +
           QByteArray::number(file.modified) + '\n';
}

// The record's lines, below its first.
QByteArray textOf(const Record& record) {
    QByteArray text;
    if (record.file.known())
        text += fileLine("arquivo", record.file);
    if (record.next)
        text += fileLine("novo", *record.next);
    if (record.checkpointing && record.mark)
        text += "gravando " + record.mark->salts + ' ' + QByteArray::number(record.mark->frames) +
                ' ' + QByteArray::number(record.mark->pages) + ' ' + record.mark->untouched + '\n';
    else if (record.checkpointing)
        text += "gravando\n";
    for (const Tie& tie : record.ties)
        text += "diario " + tie.salts + ' ' + tie.files.join(' ') + '\n';
    for (const Kept& kept : record.kept)
        text += "separado " + kept.salts + ' ' + QByteArray::number(kept.logSize) + ' ' +
                kept.logDigest + ' ' + QByteArray::number(kept.fileSize) + ' ' + kept.fileDigest +
                '\n';
    for (const Act& act : record.acts) {
        switch (act.kind) {
        case ActKind::Damaged:
            text += "danificado " + QByteArray::number(act.read) + ' ' +
                    QByteArray::number(act.afterDamage) + '\n';
            break;
        case ActKind::Another:
            text += "outro\n";
            break;
        case ActKind::Unknown:
            text += "incerto\n";
            break;
        case ActKind::Returned:
            text += "devolvido\n";
            break;
        }
        for (const ActFile& file : act.files)
            text += QByteArray(file.copy ? "copiar " : "mover ") + QByteArray::number(file.size) +
                    ' ' + file.digest + ' ' + RecordFile::field(QFileInfo(file.from).fileName()) +
                    ' ' + RecordFile::field(QFileInfo(file.to).fileName()) + '\n';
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

// What the record's lines say; false for lines the program did not write.
bool parse(const std::vector<QList<QByteArray>>& lines, const QDir& folder, Record& record) {
    for (const QList<QByteArray>& fields : lines) {
        const QByteArray& kind = fields.first();
        if (kind == "arquivo" || kind == "novo") {
            const std::optional<FileAsLeft> file = parseFile(fields);
            if (!file)
                return false;
            (kind == "arquivo" ? record.file : record.next.emplace()) = *file;
        } else if (kind == "gravando" && fields.size() == 1) {
            record.checkpointing = true;
        } else if (kind == "gravando" && fields.size() == 5 && fields[1].size() == 16 &&
                   fields[4].size() == 64) {
            record.checkpointing = true;
            record.mark =
                Mark{fields[1], fields[2].toLongLong(), fields[3].toLongLong(), fields[4]};
        } else if (kind == "diario" && fields.size() >= 3 && fields[1].size() == 16) {
            Tie tie{fields[1], {}};
            for (qsizetype i = 2; i < fields.size(); ++i)
                if (fields[i].size() == 64)
                    tie.files << fields[i];
            record.ties.push_back(tie);
        } else if (kind == "separado" && fields.size() == 6 && fields[1].size() == 16 &&
                   fields[3].size() == 64 && fields[5].size() == 64) {
            record.kept.push_back(
                {fields[1], fields[2].toLongLong(), fields[3], fields[4].toLongLong(), fields[5]});
        } else if ((kind == "outro" || kind == "incerto" || kind == "devolvido") &&
                   fields.size() == 1) {
            record.acts.emplace_back().kind = kind == "outro"     ? ActKind::Another
                                              : kind == "incerto" ? ActKind::Unknown
                                                                  : ActKind::Returned;
        } else if (kind == "danificado" && fields.size() == 3) {
            Act& act = record.acts.emplace_back();
            act.kind = ActKind::Damaged;
            act.read = fields[1].toInt();
            act.afterDamage = fields[2].toInt();
        } else if ((kind == "mover" || kind == "copiar") && fields.size() == 5 &&
                   fields[2].size() == 64 && !record.acts.empty()) {
            const QString from = RecordFile::nameOf(fields[3]);
            const QString to = RecordFile::nameOf(fields[4]);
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

RecordFile recordFile(const QString& databasePath) {
    return RecordFile(logTieRecordPath(databasePath), kHeader);
}

// The record beside the database; one the program did not write whole (a line cut short among
// them: it is only ever replaced whole) counts as none of its own.
Reading readRecord(const QString& databasePath, Record& record) {
    const RecordFile::Lines read = recordFile(databasePath).read(1 << 16);
    if (read.state == RecordFile::State::None)
        return Reading::None;
    return read.state == RecordFile::State::Read && !read.cutShort &&
                   parse(read.lines, databaseOf(databasePath).dir(), record)
               ? Reading::Read
               : Reading::NotOurs;
}

// Replaces the record whole, the one way the program's records are replaced: 0, or the system's
// error number.
[[nodiscard]] int writeRecord(const QString& databasePath, const Record& record) {
    return recordFile(databasePath).replace(textOf(record)).error;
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
// it was written, its digest left empty. `leftOut`: the digest of only the pages a checkpoint
// cannot touch (unknown when the file holds fewer). Every read of the database's bytes for the
// record goes through here, and reads them through the engine's file layer: a descriptor of our
// own closed on the database would drop its connections' locks.
FileAsLeft fileAsItLies(const QString& path, bool read = true,
                        const PagesLeftOut* leftOut = nullptr) {
    FileAsLeft file;
    if (!writtenAs(path, file))
        return {};
    if (!read)
        return file;
    FileDigest digest;
    if (leftOut) {
        const qint64 pageSize = leftOut->pageSize;
        const qint64 end = leftOut->pages * pageSize;
        if (pageSize <= 0 || file.size < end)
            return {};
        qint64 at = 0;
        const int error = db::readThroughEngine(path, [&](const char* data, qsizetype size) -> int {
            for (qsizetype i = 0; i < size && at < end;) {
                const qint64 number = at / pageSize + 1;
                const qsizetype take =
                    qsizetype(std::min({number * pageSize - at, qint64(size - i), end - at}));
                if (!leftOut->named.contains(quint32(number)))
                    digest.add(data + i, take);
                i += take;
                at += take;
            }
            return 0;
        });
        if (error != 0 || at < end)
            return {};
        file.size = leftOut->pages;
        file.digest = digest.hex();
        return file;
    }
    FileAsLeft after;
    // Bytes written while they were read are not the file as it lies.
    if (!digest.addFile(path) || !writtenAs(path, after) || after.device != file.device ||
        after.inode != file.inode || after.modified != file.modified ||
        digest.size() != file.size || after.size != file.size)
        return {};
    file.digest = digest.hex();
    return file;
}

quint32 bigEndianAt(const char* bytes) {
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

// A log's frames read through `read` (offset, bytes, count: false when they are not all there),
// up to `upTo` frames (-1: all): those that carry the header's salt, from the first on.
LogFrames framesOf(const std::function<bool(qint64, char*, qint64)>& read, qint64 upTo = -1) {
    LogFrames log;
    char header[32];
    if (!read(0, header, 32) || (bigEndianAt(header) & 0xfffffffe) != 0x377f0682)
        return log;
    log.pageSize = bigEndianAt(header + 8);
    if (log.pageSize < 512 || log.pageSize > 65536)
        return {};
    log.salts = QByteArray(header + 16, 8).toHex();
    char frame[24];
    for (qint64 n = 0; upTo < 0 || n < upTo; ++n) {
        if (!read(32 + n * (24 + qint64(log.pageSize)), frame, 24) ||
            QByteArray(frame + 8, 8).toHex() != log.salts || bigEndianAt(frame) == 0)
            break;
        log.pages.push_back(bigEndianAt(frame));
        log.sizes.push_back(bigEndianAt(frame + 4));
    }
    return log;
}

// The log beside the database, read as a file: only where no connection of this process has it
// open (the start, before any), or through the connection's own handle where one has.
LogFrames logBeside(const QString& databasePath, qint64 upTo = -1) {
    const QString wal = databaseOf(databasePath).filePath() + QStringLiteral("-wal");
    if (db::Database::logOpenHere(wal)) {
        // Read a block at a time: a call for each frame's header would cost one for every page of
        // the log at each mark, as many as the log holds frames.
        constexpr qint64 kBlock = 1 << 16;
        const qint64 size = QFileInfo(wal).size();
        QByteArray block;
        qint64 start = -1;
        return framesOf(
            [&](qint64 at, char* into, qint64 count) {
                if (at < 0 || count < 0 || at + count > size)
                    return false;
                if (start < 0 || at < start || at + count > start + block.size()) {
                    block.resize(std::max(count, std::min(kBlock, size - at)));
                    start = -1;
                    if (!db::Database::readOpenLog(wal, at, block.data(), block.size()))
                        return false;
                    start = at;
                }
                std::memcpy(into, block.constData() + (at - start), std::size_t(count));
                return true;
            },
            upTo);
    }
    QFile file(wal);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return framesOf([&](qint64 at, char* into,
                        qint64 count) { return file.seek(at) && file.read(into, count) == count; },
                    upTo);
}

// The pages a checkpoint of `log`'s frames cannot touch in a file of `filePages` pages: those its
// frames name none of, up to the smaller of the file's size and the database's after its last save.
PagesLeftOut leftOutBy(const LogFrames& log, qint64 filePages) {
    PagesLeftOut out;
    out.pageSize = log.pageSize;
    qint64 size = 0;
    for (std::size_t i = 0; i < log.pages.size(); ++i) {
        out.named.insert(log.pages[i]);
        if (log.sizes[i] != 0)
            size = log.sizes[i];
    }
    out.pages = size > 0 ? std::min(filePages, size) : filePages;
    return out;
}

// The bytes of the log file beside the database as they lie (the start, before any connection):
// its size and digest.
FileAsLeft logBytes(const QString& databasePath) {
    FileAsLeft bytes;
    FileDigest digest;
    if (!digest.addFile(databaseOf(databasePath).filePath() + QStringLiteral("-wal")))
        return bytes;
    bytes.size = digest.size();
    bytes.digest = digest.hex();
    return bytes;
}

// The file as it lies, read only when it is not the one `known` names as last written.
FileAsLeft currentFile(const QString& path, const FileAsLeft& known) {
    FileAsLeft file = fileAsItLies(path, false);
    if (file.size >= 0 && known.sameWrite(file))
        return known;
    return fileAsItLies(path);
}

// The mark of a checkpoint about to run on the database: the log open now, its frames, and the
// digest of the pages of the file the checkpoint cannot touch. None when the log is not open here.
std::optional<Mark> markOf(const QString& databasePath) {
    const LogFrames log = logBeside(databasePath);
    if (log.salts.isEmpty())
        return std::nullopt;
    const QString database = databaseOf(databasePath).filePath();
    const FileAsLeft size = fileAsItLies(database, false);
    if (size.size < 0)
        return std::nullopt;
    const PagesLeftOut out = leftOutBy(log, size.size / log.pageSize);
    const FileAsLeft untouched = fileAsItLies(database, true, &out);
    if (!untouched.known())
        return std::nullopt;
    return Mark{log.salts, qint64(log.pages.size()), out.pages, untouched.digest};
}

// The connections' checkpoints, and the logs they begin, told to the record of the one watched
// database.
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
    QString recordOf(const QString& path) const override {
        try {
            return logTieRecordPath(path);
        } catch (const std::exception&) {
            return {}; // its links lead back to themselves: the refusal names the database
        }
    }
    // All run inside the engine's calls (a commit, a close): nothing may leave them.
    int logBegins(const QString&, const QByteArray& header) override {
        const QMutexLocker lock(&mutex_);
        try {
            Record record;
            readRecord(databasePath_, record);
            // The file as the last checkpoint left it (read again only when the system wrote it
            // since, a checkpoint the record could not follow): the log is begun on it.
            const FileAsLeft file = currentFile(databaseOf(databasePath_).filePath(), record.file);
            if (!file.known())
                return EIO;
            record.file = file;
            record.ties.insert(record.ties.begin(), Tie{header.mid(16, 8).toHex(), {file.digest}});
            if (record.ties.size() > kTies)
                record.ties.resize(kTies);
            return writeRecord(databasePath_, record);
        } catch (...) {
            return ENOMEM;
        }
    }
    int writing(const QString&) override {
        const QMutexLocker lock(&mutex_);
        if (depth_++ > 0)
            return marked_;
        marked_ = 0;
        try {
            Record record;
            readRecord(databasePath_, record);
            record.checkpointing = true;
            record.mark = markOf(databasePath_);
            marked_ = writeRecord(databasePath_, record);
        } catch (...) {
            marked_ = ENOMEM;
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
            const FileAsLeft file = currentFile(databaseOf(databasePath_).filePath(), record.file);
            if (!file.known())
                return; // the mark stays: the file is known by it
            record.checkpointing = false;
            record.mark.reset();
            record.next.reset();
            record.file = file;
            // The log checkpointed is the newest: it may be read into the file it left.
            if (!record.ties.empty()) {
                QList<QByteArray>& files = record.ties.front().files;
                if (!files.contains(file.digest))
                    files << file.digest;
                while (files.size() > kTieFiles)
                    files.removeAt(1); // the file it was begun on stays
            }
            // Not written: the mark stays, and the file the checkpoint left still matches it.
            (void)writeRecord(databasePath_, record);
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
    int marked_ = 0;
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

// Records the act among those not told yet (with `change`, what else the record is to say), then
// does it file by file. Not recorded: not done. Its files not all done stay recorded, for a later
// start to finish or drop.
LogActResult recordedAct(const QString& databasePath, Act act, bool flush,
                         const std::function<void(Record&)>& change = {}) {
    for (ActFile& file : act.files) {
        const FileAsLeft found = fileAsItLies(file.from);
        file.size = found.size;
        file.digest = found.digest.isEmpty() ? QByteArray(64, '0') : found.digest;
    }
    Record record;
    readRecord(databasePath, record);
    // A copy of these very bytes kept already (by a start killed before the engine read the log,
    // or inside the close of the session after it) serves: no second one.
    if (act.files.size() == 1 && act.files.front().copy) {
        ActFile& file = act.files.front();
        const QFileInfo to(file.to);
        const QString pattern = to.fileName().contains(QLatin1String("-interrompido-"))
                                    ? databaseOf(databasePath).completeBaseName() +
                                          QStringLiteral("-interrompido-*") +
                                          to.fileName().mid(to.fileName().lastIndexOf(u'.'))
                                    : QString();
        const QStringList same =
            pattern.isEmpty() ? QStringList() : to.dir().entryList({pattern}, QDir::Files);
        for (const QString& name : same) {
            const QString path = to.dir().filePath(name);
            if (QFileInfo(path).size() == file.size && holds(path, file)) {
                for (const Act& kept : record.acts)
                    for (const ActFile& keptFile : kept.files)
                        if (keptFile.to == path)
                            return {};
                file.to = path;
                record.acts.push_back(act);
                if (const int error = writeRecord(databasePath, record))
                    return {error, true};
                return {};
            }
        }
        for (const Act& kept : record.acts)
            for (const ActFile& keptFile : kept.files)
                if (keptFile.copy && keptFile.from == file.from && keptFile.digest == file.digest &&
                    holds(keptFile.to, keptFile))
                    return {};
    }
    record.acts.push_back(act);
    if (change)
        change(record);
    if (const int error = writeRecord(databasePath, record))
        return {error, true};
    for (const ActFile& file : act.files) {
        bool reading = false;
        if (const int error = doFile(file, &reading))
            return {error, false, reading};
    }
    if (flush)
        if (const int error = flushFolder(databaseOf(databasePath).absolutePath()))
            return {error};
    return {};
}

// The words for one act, its files as they are now: empty when none of them is there.
QString wordsFor(const Act& act, const QString& database) {
    QString logAside;
    QString indexAside;
    for (const ActFile& file : act.files)
        if (QFileInfo::exists(file.to))
            (file.to.endsWith(QLatin1String("-shm")) ? indexAside : logAside) = file.to;
    const QString log = database + QStringLiteral("-wal");
    switch (act.kind) {
    case ActKind::Damaged:
        return logAside.isEmpty()
                   ? QString()
                   : win::damagedLogKept(log, logAside, database, act.read, act.afterDamage);
    case ActKind::Returned:
        return logAside.isEmpty() ? QString() : win::returnedLogRead(log, logAside, database);
    case ActKind::Another:
    case ActKind::Unknown:
        break;
    }
    if (logAside.isEmpty() && indexAside.isEmpty())
        return {};
    const QString first = logAside.isEmpty() ? indexAside : logAside;
    const QString second = logAside.isEmpty() ? QString() : indexAside;
    return act.kind == ActKind::Another ? win::logOfAnotherFile(log, first, second, database)
                                        : win::logNotKnown(log, first, second, database);
}

// The name a dated copy of the database is kept under before a log given back is read into it:
// "VEQ-VUREZ-antes-do-wal-20260416-093000.MDB" beside "VEQ-VUREZ.MDB".
QString copyBeforeReturnedLog(const QFileInfo& database) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString name = database.dir().filePath(
            QStringLiteral("%1-antes-do-wal-%2%3.%4")
                .arg(database.completeBaseName(), stamp,
                     n > 1 ? QStringLiteral("_%1").arg(n) : QString(), database.suffix()));
        if (!QFileInfo::exists(name) && !QFileInfo::exists(name + kPartSuffix))
            return name;
    }
}

} // namespace

QString logTieRecordPath(const QString& databasePath) {
    const QFileInfo database = databaseOf(databasePath);
    return database.dir().filePath(database.completeBaseName() + QStringLiteral("-estado.lst"));
}

LogOwner ownerOfLog(const QString& databasePath, const std::function<bool()>& sound) {
    Record record;
    if (readRecord(databasePath, record) != Reading::Read)
        return LogOwner::Unknown;
    const LogFrames log = logBeside(databasePath);
    if (log.salts.isEmpty())
        return LogOwner::Unknown;
    const QString database = databaseOf(databasePath).filePath();
    const FileAsLeft file = fileAsItLies(database);
    if (!file.known())
        return QFileInfo::exists(database) ? LogOwner::Unreadable : LogOwner::Unknown;
    const auto tie = std::find_if(record.ties.begin(), record.ties.end(),
                                  [&](const Tie& t) { return t.salts == log.salts; });
    if (tie != record.ties.end()) {
        if (tie->files.contains(file.digest))
            return LogOwner::File;
        // A checkpoint of this log cut short: the file it was cut on, half written, needs it.
        if (record.checkpointing && record.mark && record.mark->salts == log.salts) {
            LogFrames upTo = log;
            upTo.pages.resize(std::min<std::size_t>(upTo.pages.size(), record.mark->frames));
            upTo.sizes.resize(upTo.pages.size());
            PagesLeftOut out = leftOutBy(upTo, record.mark->pages);
            out.pages = record.mark->pages;
            if (qint64(upTo.pages.size()) == record.mark->frames &&
                fileAsItLies(database, true, &out).digest == record.mark->untouched)
                return LogOwner::File;
        }
        return sound() ? LogOwner::Another : LogOwner::Unknown;
    }
    // Set aside as one the tie did not settle, and given back its name beside that very file.
    const FileAsLeft bytes = logBytes(databasePath);
    for (const Kept& kept : record.kept)
        if (kept.salts == log.salts && kept.logSize == bytes.size &&
            kept.logDigest == bytes.digest && kept.fileSize == file.size &&
            kept.fileDigest == file.digest)
            return LogOwner::Returned;
    return LogOwner::Unknown;
}

LogAtStart::LogAtStart(const QString& databasePath, std::function<bool()> sound)
    : databasePath_(databasePath), sound_(std::move(sound)) {
    // A log a connection has open (of this process, or of another program) is the one it writes
    // now: the file's, whatever the record says, and never moved from under that connection.
    if (db::Database::logInUse(databaseOf(databasePath_).filePath())) {
        live_ = true;
        return;
    }
    if (db::Database::logHoldsSavedChanges(databasePath_))
        owner_ = ownerOfLog(databasePath_, sound_);
}

bool LogAtStart::readsLog() const {
    return owner_ == LogOwner::File || owner_ == LogOwner::Returned ||
           owner_ == LogOwner::Unreadable;
}

LogAtStart::Act LogAtStart::accepted() {
    if (live_)
        return Act::None;
    // The file read whole since: the record is asked again; still unreadable, nothing is known.
    if (owner_ == LogOwner::Unreadable) {
        owner_ = ownerOfLog(databasePath_, sound_);
        if (owner_ == LogOwner::Unreadable)
            owner_ = LogOwner::Unknown;
    }
    if (owner_ == LogOwner::Another || owner_ == LogOwner::Unknown)
        return Act::SetAside;
    const db::Database::LogSaves saves = db::Database::savesInLog(databasePath_);
    read_ = saves.read;
    afterDamage_ = saves.afterDamage;
    if (saves.damaged())
        return Act::KeepDamagedCopy;
    return owner_ == LogOwner::Returned ? Act::KeepFileFirst : Act::None;
}

int recordFileAsItLies(const QString& databasePath) {
    return recordFileAsItLies(databasePath, false);
}

int recordFileAsItLies(const QString& databasePath, bool logAccepted) {
    Record record;
    const Reading reading = readRecord(databasePath, record);
    const FileAsLeft file = currentFile(databaseOf(databasePath).filePath(), record.file);
    if (!file.known())
        return EIO;
    if (reading != Reading::Read)
        record = {};
    // The log the start accepted is read into this file: it may be again, after a kill.
    const LogFrames log = logAccepted ? logBeside(databasePath) : LogFrames{};
    if (!log.salts.isEmpty()) {
        auto tie = std::find_if(record.ties.begin(), record.ties.end(),
                                [&](const Tie& t) { return t.salts == log.salts; });
        if (tie == record.ties.end())
            tie = record.ties.insert(record.ties.begin(), Tie{log.salts, {}});
        if (!tie->files.contains(file.digest))
            tie->files << file.digest;
        while (tie->files.size() > kTieFiles)
            tie->files.removeAt(1);
        std::erase_if(record.kept, [&](const Kept& kept) { return kept.salts == log.salts; });
    }
    if (reading == Reading::Read && log.salts.isEmpty() && !record.checkpointing && !record.next &&
        record.file.sameWrite(file) && record.file.sameBytes(file))
        return 0;
    record.file = file;
    record.next.reset();
    // A checkpoint cut short stays marked while its log is there to finish it.
    if (log.salts.isEmpty() || !record.mark || record.mark->salts != log.salts) {
        record.checkpointing = false;
        record.mark.reset();
    }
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

LogActResult setAsideRecorded(const EngineFilesLeft& left, bool known) {
    if (!left.any())
        return {};
    Act act;
    act.kind = known ? ActKind::Another : ActKind::Unknown;
    // The index first: a log without its index is still whole.
    for (qsizetype i = left.files.size() - 1; i >= 0; --i)
        act.files.push_back({false, left.files[i], left.asideAs[i]});
    const QString databasePath = left.files.first().chopped(4);
    std::optional<Kept> kept;
    if (!known) {
        const LogFrames log = logBeside(databasePath);
        const FileAsLeft bytes = logBytes(databasePath);
        const FileAsLeft file = fileAsItLies(databaseOf(databasePath).filePath());
        if (!log.salts.isEmpty() && bytes.known() && file.known())
            kept = Kept{log.salts, bytes.size, bytes.digest, file.size, file.digest};
    }
    return recordedAct(databasePath, act, true, [&](Record& record) {
        if (!kept)
            return;
        record.kept.push_back(*kept);
        if (record.kept.size() > kKept)
            record.kept.erase(record.kept.begin());
    });
}

LogActResult keepFileBeforeReturnedLog(const QString& databasePath, QString* copy) {
    const QFileInfo database = databaseOf(databasePath);
    Act act;
    act.kind = ActKind::Returned;
    act.files.push_back({true, database.filePath(), copyBeforeReturnedLog(database)});
    const LogActResult result = recordedAct(databasePath, act, true);
    if (copy) {
        // The copy this act, or a killed start's, made.
        Record record;
        readRecord(databasePath, record);
        *copy = act.files.front().to;
        for (const Act& done : record.acts)
            if (done.kind == ActKind::Returned && !done.files.empty())
                *copy = done.files.front().to;
    }
    return result;
}

LogActResult keepCopyRecorded(const EngineFilesLeft& left, int read, int afterDamage) {
    if (!left.any() || !left.files.first().endsWith(QLatin1String("-wal")))
        return {};
    Act act;
    act.kind = ActKind::Damaged;
    act.read = read;
    act.afterDamage = afterDamage;
    act.files.push_back({true, left.files.first(), left.asideAs.first()});
    return recordedAct(left.files.first().chopped(4), act, false);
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

int logActsTold(const QString& databasePath) {
    Record record;
    if (readRecord(databasePath, record) != Reading::Read || record.acts.empty())
        return 0;
    record.acts.clear();
    return writeRecord(databasePath, record);
}

} // namespace veq::common
