#pragma once

#include <QString>

namespace veq::shell {

// Keeps a second instance of the program out while this one runs: an exclusive lock on a file
// beside the operator's database file (the file its link points to, so that two data folders
// whose databases link to one file share one lock). The system lets go of the lock when the
// process ends, however it ends, so a lock file no live process holds never keeps the program
// out, whatever it contains and whoever wrote it. The file is never opened through a link; a file
// the program did not write (its content is neither a process number nor nothing, as a start
// stopped before it wrote its number leaves it) is locked as it is, never emptied nor removed;
// and one it cannot open refuses the start with words, never removed.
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
    const QString& path() const { return path_; }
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
};

} // namespace veq::shell
