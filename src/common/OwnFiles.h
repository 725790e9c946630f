#pragma once

// What the program makes for its work in the operator's folders, and how it tells that from
// the operator's own files. A name proves nothing there (a data folder may be the operator's
// documents folder): whatever the program makes is recorded when it is made, beside the
// operator's database, by what it is (a folder or a file, its device and inode, its birth
// time), and a start removes only what the record still names and still is exactly that item.
// Nothing is ever removed through a symbolic link.
//
//   common::WorkFolder work(folder, databasePath);   // a folder of its own, recorded
//   if (!work.isValid()) ...work.error()...          // errno of the folder not made
//   ...build files in work.path(), rename them out...
//   work.remove();                                   // or going out of scope: the folder and
//                                                    // all it holds are removed and forgotten

#include <QString>
#include <functional>
#include <memory>

namespace veq::common {

// The file a database's name stands for: a symbolic link in its place is followed to its file
// (through every link), so that whatever replaces the database replaces that file, beside it,
// and the link stays. A link to nothing gives the path it points to.
QString databaseFile(const QString& databasePath);

// Writes a folder's entries (a rename into it) through to the medium: 0, or the system's error
// number. A file system that cannot flush folders has nothing more to write: 0.
int flushFolder(const QString& folder);

// Flushes a file (flags O_RDONLY) or a folder (O_RDONLY | O_DIRECTORY) to the medium, so that a
// rename that follows stands after a crash; false when it could not be flushed.
bool flushToMedium(const QString& path, int flags);

// Tests make folder flushes fail as a failing disk would: `fault` is asked before each flush of
// a folder and returns the error number to fail with (0: flush as usual). Empty: no fault.
void setFolderFlushFault(std::function<int(const QString& folder)> fault);

// A folder of the program's own, made under a new name ("transferencia-" and six random
// characters) inside `parent` and recorded beside the database at `databasePath` before
// anything goes into it; removed with everything in it, and forgotten, by remove() or when it
// goes.
class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& databasePath);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    // Why the folder could not be made (errno).
    int error() const { return error_; }
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;

    // Removes the folder with everything in it, never through a link, and forgets it: true when
    // it is gone. When something in it could not be removed (another medium mounted inside it,
    // a medium gone) what is left stays recorded, for a start to clear. Once gone, the folder
    // is no longer valid.
    bool remove();

private:
    QString databasePath_;
    QString path_;
    int error_ = 0;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

// A WorkFolder, or win::RunTimeError in the operator's words when it cannot be made.
std::unique_ptr<WorkFolder> makeWorkFolder(const QString& parent, const QString& databasePath);

// At the start, before any work: removes what the record of that database's folder still names
// and what still is exactly the item recorded (same kind, not a link, same device, inode and
// birth), never following a link; an item elsewhere (another file in its place, another medium
// mounted over its folder) is left alone. Items whose folder is on another medium now (a
// medium not mounted) stay recorded for a later start.
void clearUnfinishedWork(const QString& databasePath);

} // namespace veq::common
