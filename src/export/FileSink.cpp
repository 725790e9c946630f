#include "export/FileSink.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::exporting {

namespace {

[[noreturn]] void raiseErrno(int error, const QString& path, const char* action) {
    throw DestinationError(
        failureOfErrno(error), path,
        QStringLiteral("%1 '%2': %3")
            .arg(QString::fromLatin1(action), path, QString::fromLocal8Bit(std::strerror(error))));
}

class PosixOutputFile : public OutputFile {
public:
    PosixOutputFile(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~PosixOutputFile() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    void write(const QByteArray& bytes) override {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                raiseErrno(errno, path_, "cannot write");
            }
            data += n;
            left -= n;
        }
    }

    void close() override {
        if (fd_ < 0)
            return;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            raiseErrno(errno, path_, "cannot close");
    }

private:
    int fd_;
    QString path_;
};

class PosixFileSystem : public FileSystem {
public:
    std::unique_ptr<OutputFile> createForOutput(const QString& path) override {
        const QByteArray native = QFile::encodeName(path);
        int fd;
        do {
            fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            raiseErrno(errno, path, "cannot create");
        return std::make_unique<PosixOutputFile>(fd, path);
    }

    bool folderExists(const QString& path) override {
        struct stat st {};
        return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
               S_ISDIR(st.st_mode);
    }

    QByteArray readAll(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DestinationError(
                QFileInfo::exists(path) ? DestinationFailure::Other : DestinationFailure::NotReady,
                path, QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw DestinationError(
                DestinationFailure::Other, path,
                QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()));
        return bytes;
    }

    void remove(const QString& path) override {
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            raiseErrno(errno, path, "cannot delete");
    }

    void rename(const QString& from, const QString& to) override {
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            raiseErrno(errno, to, "cannot rename");
    }
};

} // namespace

int DestinationError::errorNumber() const {
    switch (failure_) {
    case DestinationFailure::NotReady:
        return 71;
    case DestinationFailure::Full:
        return 61;
    case DestinationFailure::WriteProtected:
        return 70;
    case DestinationFailure::Other:
        break;
    }
    return 75;
}

DestinationFailure failureOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
        return DestinationFailure::NotReady;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DestinationFailure::Full;
    case EROFS:
    case EACCES:
    case EPERM:
        return DestinationFailure::WriteProtected;
    default:
        return DestinationFailure::Other;
    }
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
