#include "common/EarlierLog.h"

#include "common/FileDigest.h"
#include "common/OwnFiles.h"
#include "common/RecordFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace veq::common {

namespace {

// The first line the earlier versions wrote: a file that does not begin with it is not their
// record.
const QByteArray kHeader =
    "VEQ: o banco de dados como o programa o deixou por último, para ler nele só o arquivo "
    "\"-wal\" gravado nele. Não altere nem apague este arquivo.\n";

// A log by the salt of its header (hexadecimal), with the digests of the files it may be read
// into.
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

struct Record {
    bool checkpointing = false;
    std::optional<Mark> mark;
    std::vector<Tie> ties;
};

// The lines that tell whose a log is; the record's other lines (the file's own place, logs set
// aside, the acts of a start) say nothing of it.
bool parse(const std::vector<QList<QByteArray>>& lines, Record& record) {
    for (const QList<QByteArray>& fields : lines) {
        const QByteArray& kind = fields.first();
        if (kind == "gravando" && fields.size() == 1) {
            record.checkpointing = true;
        } else if (kind == "gravando") {
            if (fields.size() != 5 || fields[1].size() != 16 || fields[4].size() != 64)
                return false;
            record.checkpointing = true;
            record.mark =
                Mark{fields[1], fields[2].toLongLong(), fields[3].toLongLong(), fields[4]};
        } else if (kind == "diario") {
            if (fields.size() < 3 || fields[1].size() != 16)
                return false;
            Tie tie{fields[1], {}};
            for (qsizetype i = 2; i < fields.size(); ++i)
                if (fields[i].size() == 64)
                    tie.files << fields[i];
            record.ties.push_back(tie);
        }
    }
    return true;
}

RecordFile recordFile(const QString& databasePath) {
    return RecordFile(earlierLogRecordPath(databasePath), kHeader);
}

// A log's frames as its header names them: its salt, page size, and each frame's page and, for
// the last frame of a save, the database's size in pages after it.
struct LogFrames {
    QByteArray salts; // hexadecimal; empty: no header the engine writes
    quint32 pageSize = 0;
    std::vector<quint32> pages;
    std::vector<quint32> sizes;
};

quint32 bigEndianAt(const char* bytes) {
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

LogFrames logBeside(const QString& databasePath) {
    LogFrames log;
    QFile file(databasePath + QStringLiteral("-wal"));
    if (!file.open(QIODevice::ReadOnly))
        return log;
    const auto read = [&](qint64 at, char* into, qint64 count) {
        return file.seek(at) && file.read(into, count) == count;
    };
    char header[32];
    if (!read(0, header, 32) || (bigEndianAt(header) & 0xfffffffe) != 0x377f0682)
        return log;
    log.pageSize = bigEndianAt(header + 8);
    if (log.pageSize < 512 || log.pageSize > 65536)
        return {};
    log.salts = QByteArray(header + 16, 8).toHex();
    char frame[24];
    for (qint64 n = 0;; ++n) {
        if (!read(32 + n * (24 + qint64(log.pageSize)), frame, 24) ||
            QByteArray(frame + 8, 8).toHex() != log.salts || bigEndianAt(frame) == 0)
            break;
        log.pages.push_back(bigEndianAt(frame));
        log.sizes.push_back(bigEndianAt(frame + 4));
    }
    return log;
}

// The digest of the file at `path`, whole; or, with `named` and `pageSize`, of only its first
// `pages` pages that `named` does not hold (none when the file holds fewer). Empty when it cannot
// be read.
QByteArray digestOf(const QString& path, const QSet<quint32>* named = nullptr, quint32 pageSize = 0,
                    qint64 pages = 0) {
    FileDigest digest;
    if (!named)
        return digest.addFile(path) ? digest.hex() : QByteArray();
    QFile file(path);
    if (pageSize == 0 || !file.open(QIODevice::ReadOnly) || file.size() < pages * pageSize)
        return {};
    QByteArray page(qsizetype(pageSize), '\0');
    for (qint64 number = 1; number <= pages; ++number) {
        if (file.read(page.data(), page.size()) != page.size())
            return {};
        if (!named->contains(quint32(number)))
            digest.add(page);
    }
    return digest.hex();
}

} // namespace

QString earlierLogRecordPath(const QString& databasePath) {
    const QFileInfo database(databaseFile(databasePath));
    return database.dir().filePath(database.completeBaseName() + QStringLiteral("-estado.lst"));
}

EarlierLogOwner earlierLogOwner(const QString& databasePath) {
    const QString database = databaseFile(databasePath);
    const RecordFile::Lines read = recordFile(database).read(1 << 16);
    Record record;
    if (read.state != RecordFile::State::Read || read.cutShort || !parse(read.lines, record))
        return EarlierLogOwner::Unknown;
    const LogFrames log = logBeside(database);
    const auto tie = std::find_if(record.ties.begin(), record.ties.end(),
                                  [&](const Tie& t) { return t.salts == log.salts; });
    if (log.salts.isEmpty() || tie == record.ties.end())
        return EarlierLogOwner::Unknown;
    const QByteArray file = digestOf(database);
    if (file.isEmpty())
        return EarlierLogOwner::Unreadable;
    if (tie->files.contains(file))
        return EarlierLogOwner::File;
    // A checkpoint of this log cut short: the file it was cut on, half written, needs it. Marked
    // without what it could not touch (the version before could not always tell), the mark alone
    // says so.
    if (record.checkpointing && !record.mark)
        return EarlierLogOwner::File;
    if (record.checkpointing && record.mark->salts == log.salts &&
        qint64(log.pages.size()) >= record.mark->frames) {
        QSet<quint32> named;
        for (qint64 i = 0; i < record.mark->frames; ++i)
            named.insert(log.pages[std::size_t(i)]);
        if (digestOf(database, &named, log.pageSize, record.mark->pages) == record.mark->untouched)
            return EarlierLogOwner::File;
    }
    return EarlierLogOwner::Another;
}

int dropEarlierLogRecord(const QString& databasePath) {
    const QString database = databaseFile(databasePath);
    struct stat about {};
    if (::lstat(QFile::encodeName(database + QStringLiteral("-wal")).constData(), &about) == 0)
        return 0; // still guarding a log
    const RecordFile record = recordFile(database);
    record.clearStaging();
    if (record.read(1 << 16).state != RecordFile::State::Read)
        return 0; // not the program's: left as it is
    return record.remove().error;
}

} // namespace veq::common
