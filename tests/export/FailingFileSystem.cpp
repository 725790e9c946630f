#include "FailingFileSystem.h"

#include "platform/win/SystemError.h"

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
    throw exporting::DestinationError(win::FileFailure{win::FileAct::Write, path, error_});
}

std::unique_ptr<exporting::OutputFile> FailingFileSystem::createForOutput(const QString& path) {
    failAt(At::Create, creates, path);
    auto file = real().createForOutput(path);
    return std::make_unique<CountingFile>(std::move(file),
                                          [this, path] { failAt(At::Write, writes, path); });
}

QString FailingFileSystem::rename(const QString& from, const QString& to) {
    // The replacement writes the file through to the medium before it renames it.
    failAt(At::Flush, flushes, from);
    failAt(At::Rename, renames, to);
    return real().rename(from, to);
}

} // namespace veq::test
