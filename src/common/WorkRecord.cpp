#include "common/WorkRecord.h"

#include "common/FolderFlush.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veq::common::workrecord {

std::function<void(const QString&)>& operatorNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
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

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The record of the program's work, beside the operator's database, kept as the program keeps
// its records (RecordFile); one the program cannot read is set aside, never removed.
const QString kRecordName = QStringLiteral("trabalho-em-andamento.lst");
const QByteArray kRecordHeader =
    "VEQ: registro das pastas e arquivos de trabalho que o programa cria; ao abrir, ele apaga o "
    "que um trabalho interrompido deixou. Não altere nem apague este arquivo.\n";

RecordFile recordFile(const QString& record) {
    return RecordFile(record, kRecordHeader);
}

QString recordFolderOf(const QString& record) {
    return QFileInfo(record).absolutePath();
}

QString placeOf(const QString& record, const Folder& folder) {
    return QDir::isAbsolutePath(folder.place)
               ? folder.place
               : recordFolderOf(record) + QLatin1Char('/') + folder.place;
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
           RecordFile::field(folder.place) + '\n';
}

QByteArray writtenLine(const QByteArray& token, const File& file) {
    return "W " + token + ' ' + QByteArray::number(file.size) + ' ' + file.digest + ' ' +
           RecordFile::field(file.name) + '\n';
}

QByteArray fileLine(const QByteArray& token, const File& file) {
    const QByteArray line = "F " + token + ' ' + RecordFile::field(file.name) + '\n';
    return file.written ? line + writtenLine(token, file) : line;
}

QByteArray doneLine(const QByteArray& token) {
    return "D " + token + '\n';
}

QByteArray recordLines(const std::vector<Folder>& folders) {
    QByteArray bytes;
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

// The folders a record's lines name, in the order they were made; false when they are not lines
// the program wrote. A last line without its end (cut by a crash before the item it names was
// made) is not among them: it names nothing.
bool parseRecord(const std::vector<QList<QByteArray>>& lines, std::vector<Folder>& folders) {
    for (const QList<QByteArray>& fields : lines) {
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
            folder.place = RecordFile::nameOf(fields[3]);
            if (!ok || !(QDir::isAbsolutePath(folder.place) || isPlainName(folder.place)))
                return false;
            folders.push_back(folder);
        } else if (kind == "F" && fields.size() == 3 && known != folders.end()) {
            const QString name = RecordFile::nameOf(fields[2]);
            if (!isPlainName(name))
                return false;
            if (!fileNamed(*known, name))
                known->files.push_back({name});
        } else if (kind == "W" && fields.size() == 5 && known != folders.end()) {
            const QString name = RecordFile::nameOf(fields[4]);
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

// Reads the record (its lines, as read, into `read` when given); `why` says, for one it cannot
// read, what is wrong with it.
Reading readRecord(const QString& record, std::vector<Folder>& folders, QString& why,
                   QByteArray* read) {
    folders.clear();
    const RecordFile file = recordFile(record);
    const RecordFile::Lines lines = file.read(-1);
    switch (lines.state) {
    case RecordFile::State::None:
        return Reading::None;
    case RecordFile::State::Unreadable:
    case RecordFile::State::NotOurs:
        why = file.whyUnread(lines);
        return Reading::Unreadable;
    case RecordFile::State::Read:
        break;
    }
    if (!parseRecord(lines.lines, folders)) {
        folders.clear();
        why = QStringLiteral("ele não está como o programa o escreve: foi alterado ou danificado");
        return Reading::Unreadable;
    }
    if (read)
        *read = lines.bytes.mid(kRecordHeader.size());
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

// Writes the record's folder entries through to the medium (never a test's fault: those stand
// for the flushes after the operator's files are renamed): 0, or the error number.
int flushRecordFolder(const QString& record) {
    return flushFolderWithoutFault(recordFolderOf(record));
}

// Why the record could not be written or moved aside (`error`): a permission names whose the file
// is and what refuses it (a folder shared as /tmp is, a mark against writing), a want of room what
// ran out (bytes, or entries for files); else the system's words.
QString refusedRecord(const QString& record, int error) {
    return win::refusesPermission(error) || win::outOfRoom(error)
               ? win::refusedWrite(record, error)
               : win::systemErrorText(error, win::FileAct::Write);
}

// Moves a record the program cannot read out of the way, under a new name beside it, and tells
// the operator; the error number when it could not be moved (the operator is told that too).
int setAside(const QString& record, const QString& why) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(record);
    int error = 0;
    for (int n = 1; n < 100; ++n) {
        const QString aside =
            QDir(recordFolderOf(record))
                .filePath(QStringLiteral("trabalho-em-andamento-ilegivel-%1%2.lst")
                              .arg(stamp, n == 1 ? QString() : QStringLiteral("-%1").arg(n)));
        const QByteArray to = QFile::encodeName(aside);
        fileCall("rename");
        int moved =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot refuse to replace: the name is looked at first.
            struct stat there {};
            if (::lstat(to.constData(), &there) == 0)
                continue;
            fileCall("rename");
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
            return 0;
        }
        error = errno;
        if (error != EEXIST && error != ENOTEMPTY)
            break;
    }
    if (!stuck().contains(record)) {
        stuck().insert(record);
        // A file another user owns in a folder shared as /tmp is: only that user may move it.
        const QString remedy =
            win::ownerInASharedFolder(record).isEmpty()
                ? QStringLiteral("Tire esse arquivo da pasta \"%1\" (mova-o para outro lugar)")
                      .arg(native(recordFolderOf(record)))
                : win::remedyFor(record, error, win::FileAct::Write);
        tell(QStringLiteral("O arquivo \"%1\", em que o programa anota as pastas e arquivos de "
                            "trabalho que cria, não pôde ser lido (%2) nem guardado com outro "
                            "nome (%3).\r\n%4 e abra o programa de novo: até lá, o programa não "
                            "exporta, não importa, não imprime em PDF e não atualiza o banco de "
                            "dados. %5")
                 .arg(native(record), why, refusedRecord(record, error), remedy, kWhatToDo));
    }
    return error != 0 ? error : EIO;
}

// What a kill left of a record being written beside its place: its content is a record (or the
// beginning of one), stale either way, since the record takes its name before any item it names
// is made. Removed; false when something else is in that place.
bool clearStaging(const QString& record) {
    return recordFile(record).clearStaging();
}

// Writes the record whole beside its place and gives it its name: replacing the record there,
// or (`replace` false) only when there is none, EEXIST otherwise. 0, or the error number, with
// `why` in the operator's words.
int writeWhole(const QString& record, const QByteArray& lines, bool replace, QString& why) {
    const RecordFile file = recordFile(record);
    const Written written = replace ? file.replace(lines) : file.create(lines);
    if (written.taken == file.stagingPath())
        why = QStringLiteral("no lugar do arquivo \"%1\", que o programa usa para escrevê-lo, há "
                             "um arquivo que não é do programa; tire-o de lá")
                  .arg(native(written.taken));
    else if (!written.taken.isEmpty())
        why = QStringLiteral("no lugar dele há um arquivo que não é do programa; tire-o de lá");
    else if (!written.ok() && (replace || written.error != EEXIST))
        why = refusedRecord(record, written.error);
    // What the work makes next is recorded only where the record stays.
    else if (written.unconfirmed)
        why = win::systemErrorText(written.unconfirmed, win::FileAct::Write);
    return written.ok() ? written.unconfirmed : written.error;
}

// Appends whole lines to the record, written through to the medium (`flush`) before the caller
// makes the item they name; the record is made when there is none, and one the program cannot
// read is set aside first. Only the record's head and end are read: the whole of it is read at a
// start. 0, or the error number, with `why` in the operator's words.
int appendToRecord(const QString& record, const QByteArray& lines, QString& why, bool flush) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Written appended = recordFile(record).append(lines, flush);
        if (appended.error != ENOENT && appended.error != EBADMSG) {
            if (!appended.ok())
                why = refusedRecord(record, appended.error);
            return appended.error;
        }
        std::vector<Folder> folders;
        QString unreadable;
        switch (appended.error == ENOENT ? Reading::None
                                         : readRecord(record, folders, unreadable)) {
        case Reading::Unreadable:
            if (const int error = setAside(record, unreadable)) {
                why = QStringLiteral("o arquivo \"%1\" não pôde ser lido (%2) nem guardado com "
                                     "outro nome (%3)")
                          .arg(native(record), unreadable, refusedRecord(record, error));
                return error;
            }
            [[fallthrough]];
        case Reading::None: {
            const int error = writeWhole(record, lines, false, why);
            if (error == EEXIST && why.isEmpty())
                continue; // made meanwhile: appended to
            return error;
        }
        case Reading::Read:
            // A last line cut by a crash would run into the new one: the record is written
            // whole again without it.
            return writeWhole(record, recordLines(folders) + lines, true, why);
        }
    }
    why = QStringLiteral("outro programa o troca sem parar");
    return EBUSY;
}

// Writes the record again with only these folders, or removes it when there are none: 0, or the
// error number.
int writeOnly(const QString& record, const std::vector<Folder>& folders, QString& why) {
    if (!folders.empty())
        return writeWhole(record, recordLines(folders), true, why);
    const Written removed = recordFile(record).remove();
    if (!removed.ok())
        why = win::systemErrorText(removed.error, win::FileAct::Write);
    return removed.error;
}

// A work's end: the record written again without the folder of this token (or, when `left` is
// given, with only those of its files), so that it holds only what is pending. Read whole once
// per work, never per item. One it cannot read waits for a start, which sets it aside.
void rewriteWithout(const QString& record, const QByteArray& token, const QList<File>* left) {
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

// The path a database's name stands for, its links followed as the one replacement of files
// follows them (win::replacedFile()); `loop` is set when they lead back to themselves.
QString followLinks(const QString& databasePath, bool* loop) {
    int error = 0;
    const QString path = win::replacedFile(databasePath, &error);
    *loop = error != 0;
    return path;
}

// The path the record of the database's folder has, its links followed.
QString recordPathOf(const QString& databasePath) {
    bool loop = false;
    return QFileInfo(followLinks(databasePath, &loop)).dir().filePath(kRecordName);
}

} // namespace veq::common::workrecord

namespace veq::common {

using namespace workrecord;

void setOperatorNotice(std::function<void(const QString&)> notice) {
    operatorNotice() = std::move(notice);
}

void tellOperator(const QString& words) {
    if (operatorNotice())
        operatorNotice()(words);
}

} // namespace veq::common
