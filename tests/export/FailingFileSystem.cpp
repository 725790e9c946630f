#include "FailingFileSystem.h"

#include <cstring>

namespace veq::test {

namespace {

class CountingFile : public exporting::OutputFile {
public:
    CountingFile(std::unique_ptr<exporting::OutputFile> file, std::function<void()> beforeWrite)
        : file_(std::move(file)), beforeWrite_(std::move(beforeWrite)) {}
    void write(const QByteArray& bytes) override {
        beforeWrite_();
        file_->write(bytes);
    }
    void close() override { file_->close(); }

private:
    std::unique_ptr<exporting::OutputFile> file_;
    std::function<void()> beforeWrite_;
};

} // namespace

void FailingFileSystem::fail(const QString& path) const {
    throw exporting::DestinationError(exporting::failureOfErrno(error_), path,
                                      QString::fromLocal8Bit(std::strerror(error_)));
}

std::unique_ptr<exporting::OutputFile> FailingFileSystem::createForOutput(const QString& path) {
    if (at_ == At::Create && ++creates == nth_)
        fail(path);
    auto file = real().createForOutput(path);
    return std::make_unique<CountingFile>(std::move(file), [this, path] {
        if (at_ == At::Write && ++writes == nth_)
            fail(path);
    });
}

} // namespace veq::test
