#include "common/FileDigest.h"

#include "platform/db/EngineFile.h"

#include <openssl/evp.h>

namespace veq::common {

FileDigest::FileDigest() : context_(EVP_MD_CTX_new()) {}

FileDigest::~FileDigest() {
    EVP_MD_CTX_free(context_);
}

void FileDigest::add(const char* data, qsizetype size) {
    if (!started_)
        started_ = EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) == 1;
    EVP_DigestUpdate(context_, data, size_t(size));
    size_ += size;
}

QByteArray FileDigest::hex() {
    if (!started_)
        EVP_DigestInit_ex(context_, EVP_sha256(), nullptr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_, digest, &length);
    started_ = false;
    size_ = 0;
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

QByteArray FileDigest::hexOf(const char* data, qsizetype size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size_t(size), digest, &length, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

bool FileDigest::addFile(const QString& path) {
    return db::readThroughEngine(path, [this](const char* data, qsizetype size) {
               add(data, size);
               return 0;
           }) == 0;
}

} // namespace veq::common
