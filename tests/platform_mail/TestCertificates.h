#pragma once

#include <QString>

namespace veq::test {

// A certificate and its private key, as PEM files.
struct CertificateFiles {
    QString certificate;
    QString key;
};

// Certificates made afresh by the test in a folder: a private certificate authority and server
// certificates that a client trusting that authority accepts or refuses for one reason each.
class TestCertificates {
public:
    // Writes every file into `folder`, which must exist.
    explicit TestCertificates(const QString& folder);

    QString authority() const { return authority_; }          // the private authority's certificate
    CertificateFiles trusted() const { return trusted_; }     // for localhost and 127.0.0.1
    CertificateFiles wrongHost() const { return wrongHost_; } // for smtp.outro.example
    CertificateFiles expired() const { return expired_; }     // for localhost, out of date
    CertificateFiles selfSigned() const { return selfSigned_; } // for localhost, signed by itself

private:
    QString authority_;
    CertificateFiles trusted_, wrongHost_, expired_, selfSigned_;
};

} // namespace veq::test
