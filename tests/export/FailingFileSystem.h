#pragma once

#include "export/FileSink.h"

#include <cerrno>

namespace veq::test {

// The real file system with one failure injected: the n-th file creation, write, flush (the
// replacement's, before its rename), rename or flush of a folder fails with the given errno, as a
// full, failing or write-protected medium would.
class FailingFileSystem : public exporting::FileSystem {
public:
    enum class At { Create, Write, Flush, Rename, FolderFlush };
    FailingFileSystem(At at, int nth, int error) : at_(at), nth_(nth), error_(error) {}

    std::unique_ptr<exporting::OutputFile> createForOutput(const QString& path) override;
    bool folderExists(const QString& path) override { return real().folderExists(path); }
    QByteArray readAll(const QString& path) override { return real().readAll(path); }
    void remove(const QString& path) override { real().remove(path); }
    QString rename(const QString& from, const QString& to) override;
    void flushFolder(const QString& folder) override {
        failAt(At::FolderFlush, folderFlushes, folder);
        real().flushFolder(folder);
    }

    int creates = 0;
    int writes = 0;
    int flushes = 0;
    int renames = 0;
    int folderFlushes = 0;

private:
    static exporting::FileSystem& real() { return exporting::realFileSystem(); }
    [[noreturn]] void fail(const QString& path) const;
    void failAt(At at, int& count, const QString& path) {
        if (at_ == at && ++count == nth_)
            fail(path);
    }

    At at_;
    int nth_;
    int error_;
};

} // namespace veq::test
