#pragma once

#include "TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace veq::test {

// One message as the server took it: envelope and data, dot-stuffing undone.
struct ReceivedMail {
    QByteArray mailFrom;
    QList<QByteArray> recipients;
    QByteArray data;
};

// A small SMTP server on a loopback address, run on its own thread for one test. It serves one
// connection at a time: EHLO/HELO, STARTTLS, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP
// and QUIT, in the clear, after STARTTLS or over TLS from the first byte (OpenSSL).
class SmtpTestServer {
public:
    enum class Tls { None, StartTls, Implicit };

    struct Behaviour {
        QByteArray mechanisms = "PLAIN LOGIN"; // advertised after AUTH
        QByteArray user = "posto@example.com";
        QByteArray password = "S3nha-Secreta!";
        bool requireAuth = true; // MAIL is refused (530) before a successful AUTH
        bool refuseRecipient = false;
        // Close the connection without a reply on this command ("CONNECT": before the greeting).
        QByteArray dropOn;
        // Stop answering on this command, keeping the connection open, until the client goes
        // ("CONNECT": before the greeting).
        QByteArray stallOn;
        QByteArray address = "127.0.0.1";
        Tls tls = Tls::None;
        CertificateFiles certificate; // the server's, for StartTls and Implicit
    };

    explicit SmtpTestServer(Behaviour behaviour);
    SmtpTestServer() : SmtpTestServer(Behaviour()) {}
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    quint16 port() const { return port_; }
    std::vector<ReceivedMail> messages() const;
    int connections() const;
    // The AUTH mechanisms clients tried, in order, whether accepted or not.
    QList<QByteArray> authAttempts() const;
    // The commands clients sent, in order (their verbs only; AUTH's answers are not commands).
    QList<QByteArray> commands() const;
    // TLS handshakes that completed.
    int secureConnections() const;
    // Connections that stopped answering as `Behaviour::stallOn` asks: a test waits for one before
    // it cancels, so that the cancel meets the silence, however slowly the client got there.
    int stalls() const;

    // A loopback port on which nothing listens.
    static quint16 closedPort();

private:
    void run();
    void serve(int client);

    Behaviour behaviour_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> messages_;
    QList<QByteArray> authAttempts_;
    QList<QByteArray> commands_;
    int connections_ = 0;
    int secureConnections_ = 0;
    int stalls_ = 0;
    void* tlsContext_ = nullptr; // SSL_CTX*
    std::thread thread_;
};

} // namespace veq::test
