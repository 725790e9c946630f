#include "import/TextLines.h"

#include "import/FieldConversion.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace veq::import {

TextLines::TextLines(const QString& text) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\n')) {
            lines_.append(text.mid(start, i - start));
            start = i + 1;
            continue;
        }
        if (text[i] != QLatin1Char('\r'))
            continue;
        lines_.append(text.mid(start, i - start));
        if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines_.append(text.mid(start));
}

QString TextLines::readLine() {
    return atEnd() ? QString() : lines_[next_++];
}

namespace {
constexpr qsizetype kBlock = 256 * 1024;
} // namespace

bool FileLines::open(const QString& path) {
    file_.close();
    path_ = path;
    buffer_.clear();
    next_ = 0;
    number_ = 0;
    failure_ = {};
    // Opened here, so that a refusal keeps the system's number.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failure_ = {win::FileAct::Read, path, errno};
    ended_ = fd < 0 || !file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return !ended_;
}

bool FileLines::fill() const {
    if (ended_)
        return false;
    buffer_.remove(0, next_);
    next_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + kBlock);
    ssize_t read = 0;
    do {
        read = ::read(file_.handle(), buffer_.data() + kept, size_t(kBlock));
    } while (read < 0 && errno == EINTR);
    if (read < 0) {
        const win::FileFailure failure{win::FileAct::Read, path_, errno};
        throw win::RunTimeError(win::kPathFileAccessError,
                                QStringLiteral("O arquivo \"%1\" não pôde ser lido até o fim: %2")
                                    .arg(QDir::toNativeSeparators(path_), win::causeOf(failure)))
            .failing(failure);
    }
    buffer_.resize(kept + read);
    if (read == 0)
        ended_ = true;
    return read > 0;
}

bool FileLines::atEnd() const {
    return next_ >= buffer_.size() && !fill();
}

QString FileLines::readLine() {
    if (atEnd())
        return QString();
    qsizetype scanned = 0; // bytes of this line already looked at
    for (;;) {
        const char* data = buffer_.constData();
        qsizetype size = buffer_.size();
        qsizetype end = next_ + scanned;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        scanned = end - next_;
        if (scanned > lineLimit_) {
            ++number_;
            throw MalformedLine(QStringLiteral("a linha tem mais de %1 caracteres, mais do que "
                                               "qualquer registro do VEQ: o arquivo está "
                                               "danificado")
                                    .arg(lineLimit_));
        }
        // A CR at the block's end waits for the next block, which may begin with its LF.
        const bool ends = end < size && (data[end] == '\n' || end + 1 < size || ended_);
        if (!ends) {
            const bool more = fill();
            if (more || end < size)
                continue; // a CR at the end of the file is looked at again, now as the last byte
            // The file ends without a line end: the rest is the last line.
            data = buffer_.constData();
            size = buffer_.size();
            end = next_ + scanned;
        }
        const QString line = win::cp1252::decode(QByteArray::fromRawData(data + next_, scanned));
        next_ = end;
        if (next_ < size) {
            if (data[next_] == '\r' && next_ + 1 < size && data[next_ + 1] == '\n')
                ++next_;
            ++next_;
        }
        ++number_;
        return line;
    }
}

} // namespace veq::import
