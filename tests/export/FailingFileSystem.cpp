#include "FailingFileSystem.h"

#include "platform/win/SystemError.h"

namespace veq::test {

namespace {

class CountingFile : public exporting::OutputFile {
public:
    CountingFile(std::unique_ptr<exporting::OutputFile> file, std::function<void()> beforeWrite,
                 std::function<void()> beforeFlush)
        : file_(std::move(file)), beforeWrite_(std::move(beforeWrite)),
          beforeFlush_(std::move(beforeFlush)) {}
    void write(const QByteArray& bytes) override {
        beforeWrite_();
        file_->write(bytes);
    }
    void flush() override {
        beforeFlush_();
        file_->flush();
    }
    void close() override { file_->close(); }

private:
    std::unique_ptr<exporting::OutputFile> file_;
    std::function<void()> beforeWrite_;
    std::function<void()> beforeFlush_;
};

} // namespace

void FailingFileSystem::fail(const QString& path) const {
    throw exporting::DestinationError(exporting::failureOfErrno(error_), path,
                                      win::systemErrorText(error_));
}

std::unique_ptr<exporting::OutputFile> FailingFileSystem::createForOutput(const QString& path) {
    failAt(At::Create, creates, path);
    auto file = real().createForOutput(path);
    return std::make_unique<CountingFile>(
        std::move(file), [this, path] { failAt(At::Write, writes, path); },
        [this, path] { failAt(At::Flush, flushes, path); });
}

QString FailingFileSystem::rename(const QString& from, const QString& to) {
    failAt(At::Rename, renames, to);
    return real().rename(from, to);
}

} // namespace veq::test
