#pragma once

#include <QByteArray>
#include <QString>

struct evp_md_ctx_st;

namespace veq::common {

// The size and SHA-256 digest (through the system's crypto library) of a file's bytes, taken as
// they are written, so that the record knows what a file holds without reading it back.
class FileDigest {
public:
    FileDigest();
    explicit FileDigest(const QByteArray& bytes) : FileDigest() { add(bytes); }
    ~FileDigest();
    FileDigest(const FileDigest&) = delete;
    FileDigest& operator=(const FileDigest&) = delete;

    void add(const char* data, qsizetype size);
    void add(const QByteArray& bytes) { add(bytes.constData(), bytes.size()); }
    // Every byte of the file at `path`, read through the engine's file layer
    // (db::readThroughEngine()), so that a file of a database this process holds open keeps its
    // locks; false when it cannot be read whole.
    bool addFile(const QString& path);
    qint64 size() const { return size_; }
    // The digest of every byte added, in hexadecimal; the next byte added starts a new one.
    QByteArray hex();

    // The digest of bytes held whole, in hexadecimal.
    static QByteArray hexOf(const char* data, qsizetype size);

private:
    evp_md_ctx_st* context_;
    qint64 size_ = 0;
    bool started_ = false;
};

} // namespace veq::common
