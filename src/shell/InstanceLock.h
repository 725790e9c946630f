#pragma once

#include <QString>

namespace veq::shell {

// Keeps a second instance of the program out while this one runs: an exclusive lock on a file in
// the operator's folder. The system lets go of the lock when the process ends, however it ends,
// so a lock file no live process holds never keeps the program out, whatever it contains and
// whoever wrote it.
class InstanceLock {
public:
    enum class Result {
        Taken,         // this instance holds the lock until it is destroyed
        HeldByAnother, // a live instance holds it
        Unavailable,   // the file cannot be made or opened (a folder nobody can write)
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result take();
    const QString& path() const { return path_; }
    // The process number the holder wrote into the file; empty when it cannot be read.
    QString holder() const;

private:
    QString path_;
    int fd_ = -1;
};

} // namespace veq::shell
