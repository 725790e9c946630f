#pragma once

// The program's own work folders in the operator's folders, recorded beside the database before
// they are made (see OwnFiles.h).

#include "common/FileDigest.h"
#include "common/RecordFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace veq::common {

// Where the operator is told what the program found about its record (a record it cannot read,
// set aside under a new name): the main screen shows it. Empty: nobody is told.
void setOperatorNotice(std::function<void(const QString& words)> notice);
// Tells the operator, there, what the program found about a file of its own; nobody when no
// notice is set. Never under the record's lock.
void tellOperator(const QString& words);

// A folder of the program's own, made under a new name ("transferencia-" and six random
// characters) inside `parent` and recorded beside the database at `databasePath` before it is
// made, with every file made in it through filePath(); removed by remove() or when it goes.
class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& databasePath);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    // Why the folder could not be made (errno of the folder, or of the record).
    int error() const { return error_; }
    // The same in the operator's words: the system's, or naming the record when the failure is
    // the record's (inRecord()), not the folder's.
    const QString& failure() const { return failure_; }
    bool inRecord() const { return inRecord_; }
    // The record of the program's work beside the database.
    const QString& recordPath() const { return recordPath_; }
    const QString& path() const { return path_; }

    // The path of a file the run is about to make in this folder, recorded first (with the
    // database engine's journals beside it, should the file be a database). Raises
    // win::RunTimeError, in the operator's words, when the record cannot be written: then the
    // file must not be made.
    QString filePath(const QString& name) const;
    // Records at once, in one write to the medium, the files the run may make here (those it
    // then makes through filePath() need no more); raises as filePath().
    void expectFiles(const QStringList& names) const;
    // Records what a file made through filePath() holds, once it is written whole and closed
    // (`digest` took every byte written to it): a start then removes it only while it still
    // holds exactly that.
    void fileWritten(const QString& path, FileDigest& digest) const;

    // Removes the files made in it and then the folder, never through a link, and forgets it:
    // true when nothing of the run's is left. Whatever else is in it stays, and the folder with
    // it; a file of the run's whose bytes changed stays too, and the operator is told of it
    // once. When the folder cannot be reached (a medium pulled out), its place is on another
    // device than the one it was made on (a medium pulled out under a mount point that stays:
    // the place is then the disk beneath), or a file of the run's could not be removed (a medium
    // read-only), it stays recorded, for the first start that reaches it to clear. Once gone,
    // the folder is no longer valid.
    bool remove();

    struct File {
        QString name;
        bool written = false; // its size and digest are recorded
        qint64 size = 0;
        QByteArray digest;
    };

private:
    QString recordPath_;
    QString path_;
    QByteArray token_;
    unsigned long long parentDevice_ = 0;
    int error_ = 0;
    QString failure_;
    bool inRecord_ = false;
    mutable QHash<QString, File> files_;
};

// A WorkFolder, or win::RunTimeError in the operator's words when it cannot be made.
std::unique_ptr<WorkFolder> makeWorkFolder(const QString& parent, const QString& databasePath);

// For code that holds only a folder's path: files about to be made in `folder`, recorded first
// as WorkFolder::expectFiles() does when `folder` is a work folder of this process (else
// nothing is recorded).
void expectWorkFiles(const QString& folder, const QStringList& names);

} // namespace veq::common
