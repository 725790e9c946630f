#pragma once

#include "export/FileSink.h"

#include <cerrno>

namespace veq::test {

// The real file system with one failure injected: the n-th file creation or the n-th write
// fails with the given errno, as a full or write-protected medium would.
class FailingFileSystem : public exporting::FileSystem {
public:
    enum class At { Create, Write };
    FailingFileSystem(At at, int nth, int error) : at_(at), nth_(nth), error_(error) {}

    std::unique_ptr<exporting::OutputFile> createForOutput(const QString& path) override;
    bool folderExists(const QString& path) override { return real().folderExists(path); }
    QByteArray readAll(const QString& path) override { return real().readAll(path); }
    void remove(const QString& path) override { real().remove(path); }
    void rename(const QString& from, const QString& to) override { real().rename(from, to); }

    int creates = 0;
    int writes = 0;

private:
    static exporting::FileSystem& real() { return exporting::realFileSystem(); }
    [[noreturn]] void fail(const QString& path) const;

    At at_;
    int nth_;
    int error_;
};

} // namespace veq::test
