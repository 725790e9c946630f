#pragma once

// What the program makes for its work in the operator's folders, and how it tells that from
// the operator's own files. A name proves nothing there (a data folder may be the operator's
// documents folder, an export folder a pen drive filled on another computer): every folder and
// file a run makes is recorded beside the operator's database before it is made. A folder is
// recorded by its place and a random token, which the program writes into the folder as soon as
// it is made; a file by the folder it is made in and its name, and, once written whole, by its
// size and digest, taken from its bytes as they are written. A start removes what a killed run
// left, item by item: in a folder that still holds its token, the files the record names (each only
// while it still holds what was written, where that was recorded), then the folder, only when
// nothing else is left in it. Whatever else is there (the operator's photos, a medium mounted
// inside) stays, and the folder with it; a folder made again under the same name holds no token and
// is never taken for the program's. Nothing is ever removed through a symbolic link. The record is
// replaced only whole (written beside it and renamed into place) and appended to only by whole
// lines written through to the medium before the item is made, so that a kill at any instant leaves
// it whole or not there. A start, and every work's end, write it whole again with only the items
// still pending: it holds no more than what waits (a medium away) and the work under way.
//
//   common::WorkFolder work(folder, databasePath);    // made and recorded
//   if (!work.isValid()) ...work.failure()...
//   const QString part = work.filePath(name);         // recorded before it is made
//   common::FileDigest digest;
//   ...write it, digest.add(bytes) for each write...
//   work.fileWritten(part, digest);                   // what it holds, once whole
//   ...rename it out of the folder...
//   work.remove();                                    // or when it goes

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct evp_md_ctx_st;

namespace veq::common {

// The size and SHA-256 digest (through the system's crypto library) of a file's bytes, taken as
// they are written, so that the record knows what a file holds without reading it back.
class FileDigest {
public:
    FileDigest();
    explicit FileDigest(const QByteArray& bytes) : FileDigest() { add(bytes); }
    ~FileDigest();
    FileDigest(const FileDigest&) = delete;
    FileDigest& operator=(const FileDigest&) = delete;

    void add(const char* data, qsizetype size);
    void add(const QByteArray& bytes) { add(bytes.constData(), bytes.size()); }
    qint64 size() const { return size_; }
    // The digest of every byte added, in hexadecimal; the next byte added starts a new one.
    QByteArray hex();

    // The digest of bytes held whole, in hexadecimal.
    static QByteArray hexOf(const char* data, qsizetype size);

private:
    evp_md_ctx_st* context_;
    qint64 size_ = 0;
    bool started_ = false;
};

// The file a database's name stands for: a symbolic link in its place is followed to its file
// (through every link), so that whatever replaces the database replaces that file, beside it,
// and the link stays. A link to nothing gives the path it points to, unless
// `refuseLinkToNothing` is given and says so for that path: then win::RunTimeError names the
// link and where it points (a disk not mounted). A loop of links raises win::RunTimeError
// naming it as such.
QString databaseFile(const QString& databasePath,
                     const std::function<bool(const QString& target)>& refuseLinkToNothing = {});

// Writes a folder's entries (a rename into it) through to the medium: 0, or the system's error
// number. A file system that cannot flush folders has nothing more to write: 0.
int flushFolder(const QString& folder);

// Tests make folder flushes fail as a failing disk would: `fault` is asked before each flush of
// a folder and returns the error number to fail with (0: flush as usual). Empty: no fault.
void setFolderFlushFault(std::function<int(const QString& folder)> fault);

// Tests break into the record's making and the removal of work: `hook` is called before every
// call to the system that writes or removes what this file keeps (the record, a work folder,
// its token), with the call's name ("open", "write", "fsync", "rename", "mkdir", ...); a test
// kills the process there. Empty: none.
void setFileCallHook(std::function<void(const char* call)> hook);

// Where the operator is told what the program found about its record (a record it cannot read,
// set aside under a new name): the main screen shows it. Empty: nobody is told.
void setOperatorNotice(std::function<void(const QString& words)> notice);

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

// At the start, before any work: clears what the record beside that database's file names, item
// by item as told above, and writes the record again with only what is left. A folder whose
// place cannot be reached now (a medium not mounted, a mount point removed on unmount, another
// medium mounted in its place with a folder of its name) stays recorded and is cleared by the
// first start that reaches it again; one whose place is reachable and that is gone is settled,
// whatever device number its medium has now. A file of a run's whose bytes changed since they
// were written is left, and the operator told of it once. Items beside the database are
// recorded by their names, so a data folder renamed or moved carries its record. A record the
// program cannot read (not its own writing, damaged, unreadable) is set aside under a new name
// and the operator told, once; later runs are recorded anew.
void clearUnfinishedWork(const QString& databasePath);

} // namespace veq::common
