#pragma once

#include <QString>
#include <vector>

namespace veq::shell {

// Keeps a second instance of the program out while this one runs: an exclusive lock on a file
// beside the operator's database file (the file its link points to, so that two data folders
// whose databases link to one file share one lock). The system lets go of the lock when the
// process ends, however it ends, so a lock file no live process holds never keeps the program
// out, whatever it contains and whoever wrote it. The file is never opened through a link; a file
// the program did not write (its content is neither a process number nor nothing, as a start
// stopped before it wrote its number leaves it) is locked as it is, never emptied nor removed;
// and one it cannot open refuses the start with words, never removed.
//
// The database file itself is locked as well (takeDatabase()): a second name of that file (a hard
// link in another data folder) has a lock file of its own, and only the file tells the two names
// apart from two files.
class InstanceLock {
public:
    enum class Result {
        Taken,             // this instance holds the lock until it is destroyed
        HeldByAnother,     // a live instance holds it
        FolderNotWritable, // the folder refuses a new file: the start names it with the database
        Refused,           // something else is in its place or the system refuses it: refusal()
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result take();
    // Locks the database file `databaseFile` (its links followed) against every other instance,
    // whatever name it reaches the file by; taken again on each new file the program puts in the
    // database's place, and let go of on the file it replaced. Taken when there is no file yet
    // (the lock is taken on the file once one is put there) or when the system keeps no locks on
    // that disk; HeldByAnother when a live instance holds the file.
    //
    // An open-file-description lock on one byte the engine never locks, on a descriptor kept open
    // until the lock goes: it neither meets the engine's own locks nor is dropped by them. No
    // descriptor of the database file is closed before the lock goes, which comes after every
    // connection is closed: closing any descriptor of a file drops every lock of the process's
    // engine on it.
    Result takeDatabase(const QString& databaseFile);
    const QString& path() const { return path_; }
    // The database file another instance holds, after takeDatabase() gave HeldByAnother.
    const QString& databaseHeld() const { return databaseHeld_; }
    // The process number the holder wrote into the file; empty when it cannot be read.
    QString holder() const;
    // After Refused: what the operator is told (what is in the lock's place or what the system
    // said, and what to do).
    QString refusal() const;

private:
    Result refuse(const QString& why, const QString& whatToDo);

    QString path_;
    int fd_ = -1;
    bool own_ = false; // the file is the program's: removed when the lock goes
    QString why_;
    QString whatToDo_;
    int databaseFd_ = -1;       // the database file locked now
    std::vector<int> keptOpen_; // the files locked before, and those found held: closed last
    QString databaseHeld_;
};

} // namespace veq::shell
