#pragma once

// The record of the program's work beside the operator's database (see OwnFiles.h): its lines,
// how it is read, appended to and written whole, and the lock it is kept under. Shared by the
// work folders (WorkFolder.cpp) and the start's clearing (StartClearing.cpp); not for other code.

#include "common/RecordFile.h"
#include "common/WorkFolder.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace veq::common::workrecord {

using File = WorkFolder::File;

std::function<void(const QString&)>& operatorNotice();

// One lock for the record and the work folders of this process: they are read and written
// whole under it.
QMutex& recordMutex();

// What the operator is to be told, gathered under the lock.
QStringList& pendingNotices();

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

QString native(const QString& path);

// A folder as the record names it: its token, the device of the folder it was made in, its place
// (a name, for a folder beside the record; else its absolute path) and the files made in it.
struct Folder {
    QByteArray token;
    unsigned long long parentDevice = 0;
    QString place;
    QList<File> files;
};

QString recordFolderOf(const QString& record);
QString placeOf(const QString& record, const Folder& folder);

// A file's name in its folder: one component, never "." or "..".
bool isPlainName(const QString& name);

QByteArray folderLine(const Folder& folder);
QByteArray writtenLine(const QByteArray& token, const File& file);
QByteArray fileLine(const QByteArray& token, const File& file);
// The lines that name these folders, below the record's first (RecordFile).
QByteArray recordLines(const std::vector<Folder>& folders);

// How the record stands.
enum class Reading { None, Read, Unreadable };

// Reads the record (its lines as read, below its first, into `read` when given); `why` says, for
// one it cannot read, what is wrong with it.
Reading readRecord(const QString& record, std::vector<Folder>& folders, QString& why,
                   QByteArray* read = nullptr);

// Gathers words for the operator, given once the lock is let go.
void tell(const QString& words);

// Moves a record the program cannot read out of the way, under a new name beside it, and tells
// the operator: 0, or the error number when it could not be moved (the operator is told that too).
int setAside(const QString& record, const QString& why);

// Removes what a kill left of a record being written beside its place; false when something
// else is in that place.
bool clearStaging(const QString& record);

// Appends whole lines to the record (see WorkRecord.cpp): 0, or the error number, with `why` in
// the operator's words.
int appendToRecord(const QString& record, const QByteArray& lines, QString& why, bool flush = true);

// Writes the record again with only these folders, or removes it when there are none: 0, or the
// error number.
int writeOnly(const QString& record, const std::vector<Folder>& folders, QString& why);

// A work's end: the record written again without the folder of this token (or, when `left` is
// given, with only those of its files).
void rewriteWithout(const QString& record, const QByteArray& token,
                    const QList<File>* left = nullptr);

// The path a database's name stands for, its links followed as the system follows them;
// `loop` is set when they lead back to themselves.
QString followLinks(const QString& databasePath, bool* loop);

// The path the record of the database's folder has, its links followed.
QString recordPathOf(const QString& databasePath);

// The work folders' side (WorkFolder.cpp).

// The work folders alive in this process (under the record's lock): a start never takes their
// items for a killed run's, and code that holds only a folder's path records its files in them.
std::vector<WorkFolder*>& liveFolders();

enum class Settled { Done, Kept };

// What a start does with one recorded folder: Done when nothing of the run's is left there;
// Kept when it waits for a start that reaches it. `folder.files` loses the files told to the
// operator.
Settled settle(const QString& record, Folder& folder);

} // namespace veq::common::workrecord
