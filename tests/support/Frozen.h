#pragma once

// A file or folder that refuses every change, even root's (the immutable attribute, chattr +i),
// or every change but an addition at its end (append-only, chattr +a: `flag` FS_APPEND_FL), while
// it lives; where the file system and the user allow it (frozen() tells).

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace veq::test {

class Frozen {
public:
    explicit Frozen(const QString& path, int flag = FS_IMMUTABLE_FL)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          flag_(flag) {
        frozen_ = fd_ >= 0 && flip(true);
    }
    ~Frozen() { thaw(); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

    bool frozen() const { return frozen_; }
    void thaw() {
        if (frozen_)
            flip(false);
        frozen_ = false;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    bool flip(bool on) {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | flag_ : flags & ~flag_;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int fd_;
    int flag_;
    bool frozen_ = false;
};

} // namespace veq::test
