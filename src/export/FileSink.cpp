#include "export/FileSink.h"

#include "common/OwnFiles.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/FolderFlush.h"
#include "platform/win/SystemError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::exporting {

namespace {

[[noreturn]] void raiseErrno(int error, const QString& path,
                             win::FileAct act = win::FileAct::Write) {
    throw DestinationError(win::FileFailure{act, path, error});
}

int openRetrying(const QString& path, int flags, mode_t mode = 0) {
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class PosixOutputFile : public OutputFile {
public:
    PosixOutputFile(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~PosixOutputFile() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    void write(const QByteArray& bytes) override {
        if (const int error = win::writeBytes(fd_, bytes))
            raiseErrno(error, path_);
    }

    void close() override {
        if (fd_ < 0)
            return;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            raiseErrno(errno, path_);
    }

private:
    int fd_;
    QString path_;
};

class PosixFileSystem : public FileSystem {
public:
    std::unique_ptr<OutputFile> createForOutput(const QString& path) override {
        const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            raiseErrno(errno, path);
        return std::make_unique<PosixOutputFile>(fd, path);
    }

    bool folderExists(const QString& path) override {
        struct stat st {};
        return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
               S_ISDIR(st.st_mode);
    }

    QByteArray readAll(const QString& path) override {
        const int fd = openRetrying(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            raiseErrno(errno, path, win::FileAct::Read);
        QByteArray bytes;
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const int error = errno;
                ::close(fd);
                raiseErrno(error, path, win::FileAct::Read);
            }
            bytes.append(chunk, n);
        }
        ::close(fd);
        return bytes;
    }

    void remove(const QString& path) override {
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            raiseErrno(errno, path);
    }

    QString rename(const QString& from, const QString& to) override {
        const win::Replaced replaced = win::replaceFile(from, to, QStringLiteral("arquivo"));
        if (replaced.error != 0)
            raiseErrno(replaced.error, to);
        return replaced.access;
    }

    void flushFolder(const QString& folder) override {
        if (const int error = common::flushFolder(folder))
            raiseErrno(error, folder);
    }
};

} // namespace

DestinationError::DestinationError(const win::FileFailure& failure)
    : DestinationError(failureOfErrno(failure.error), failure.path, win::causeOf(failure)) {
    call_ = failure;
}

int DestinationError::errorNumber() const {
    switch (failure_) {
    case DestinationFailure::NotReady:
        return 71;
    case DestinationFailure::Full:
        return 61;
    case DestinationFailure::Refused:
        return 70;
    case DestinationFailure::Other:
        break;
    }
    return 75;
}

DestinationFailure failureOfErrno(int error) {
    if (win::notThere(error))
        return DestinationFailure::NotReady;
    if (win::outOfRoom(error))
        return DestinationFailure::Full;
    if (win::refusesWriting(error))
        return DestinationFailure::Refused;
    return DestinationFailure::Other;
}

FileSystem& realFileSystem() {
    static PosixFileSystem instance;
    return instance;
}

QString pathInFolder(const QString& folder, const QString& fileName) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

} // namespace veq::exporting
