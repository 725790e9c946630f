#include "TestCertificates.h"

#include <QDir>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace veq::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long kDay = 24 * 60 * 60;

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

struct Request {
    const char* commonName;
    const char* alternativeNames; // null for an authority
    long validFrom = -kDay;       // seconds from now
    long validUntil = 30 * kDay;
};

// Issues a certificate for `key`; signed by `issuer` with `issuerKey`, or by itself when null.
Certificate issue(const Request& request, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey) {
    static long serial = 1000;
    Certificate certificate(X509_new(), &X509_free);
    X509* c = certificate.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(c), request.validFrom);
    X509_gmtime_adj(X509_getm_notAfter(c), request.validUntil);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Teste VEQ"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(request.commonName), -1, -1,
                               0);
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    if (request.alternativeNames) {
        addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(c, signer, NID_ext_key_usage, "serverAuth");
        addExtension(c, signer, NID_subject_alt_name, request.alternativeNames);
    } else {
        addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    if (issuer)
        addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

void writeCertificate(const QString& path, X509* certificate) {
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new_file(path.toLocal8Bit().constData(), "w"),
                                                  &BIO_free);
    check(out && PEM_write_bio_X509(out.get(), certificate) == 1, "write certificate");
}

void writeKey(const QString& path, EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new_file(path.toLocal8Bit().constData(), "w"),
                                                  &BIO_free);
    check(out &&
              PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write key");
}

CertificateFiles serverFiles(const QDir& dir, const QString& name, const Request& request,
                             X509* issuer, EVP_PKEY* issuerKey) {
    Key key = newKey();
    Certificate certificate = issue(request, key.get(), issuer, issuerKey);
    CertificateFiles files{dir.filePath(name + QStringLiteral(".crt")),
                           dir.filePath(name + QStringLiteral(".key"))};
    writeCertificate(files.certificate, certificate.get());
    writeKey(files.key, key.get());
    return files;
}

} // namespace

TestCertificates::TestCertificates(const QString& folder) {
    const QDir dir(folder);
    Key authorityKey = newKey();
    Certificate authority = issue({"Autoridade de Teste VEQ", nullptr, -kDay, 30 * kDay},
                                  authorityKey.get(), nullptr, nullptr);
    authority_ = dir.filePath(QStringLiteral("autoridade.pem"));
    writeCertificate(authority_, authority.get());

    const char* local = "DNS:localhost,IP:127.0.0.1";
    trusted_ = serverFiles(dir, QStringLiteral("servidor"), {"localhost", local}, authority.get(),
                           authorityKey.get());
    wrongHost_ = serverFiles(dir, QStringLiteral("outro-nome"),
                             {"smtp.outro.example", "DNS:smtp.outro.example"}, authority.get(),
                             authorityKey.get());
    expired_ = serverFiles(dir, QStringLiteral("vencido"), {"localhost", local, -30 * kDay, -kDay},
                           authority.get(), authorityKey.get());
    selfSigned_ =
        serverFiles(dir, QStringLiteral("autoassinado"), {"localhost", local}, nullptr, nullptr);
}

} // namespace veq::test
