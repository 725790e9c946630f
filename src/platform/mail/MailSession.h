#pragma once

#include "platform/mail/MimeMessage.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace veq::mail {

// The mail system's error numbers, as the dispatch shows them.
namespace MailErrorNumber {
inline constexpr int UserAbort = 32001;
inline constexpr int Failure = 32002;
inline constexpr int LoginFailure = 32003;
inline constexpr int AttachmentNotFound = 32011;
inline constexpr int AttachmentOpenFailure = 32012;
inline constexpr int UnknownRecipient = 32014;
inline constexpr int InvalidSession = 32019;
} // namespace MailErrorNumber

// Whether a failure kept the session from being opened (settings missing or wrong, server out of
// reach, secure connection refused, user or password refused) or kept the message from going out
// (no session, attachment unreadable, recipient refused, transfer broken off or refused).
enum class MailErrorCategory { SignOn, Send };

// A failure of the mail system. The text names in Portuguese what failed and what to check; it
// never carries the password.
struct MailError {
    MailErrorCategory category;
    int number;
    QString text;
};

// Where and as whom the program sends, read from the settings.
struct MailSettings {
    QString server;
    int port = 0;
    QString sender;
    QString user; // empty: the server takes mail without a login
    QString agencyMailbox;
    QString caFile;           // PEM certificates trusted besides the system's; empty: none
    bool implicitTls = false; // TLS from the first byte (port 465) instead of STARTTLS

    bool needsLogin() const { return !user.isEmpty(); }
    static MailSettings fromSettings();
};

// Lets the interface thread break off a send that runs on another thread. The send ends within a
// fraction of a second of cancel(), wherever the dialogue stands: its sockets are shut down.
class MailCancellation {
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }

    // For the dialogue of MailSession::send(): the sockets it opens (false once cancelled: the
    // socket is not to be used) and closes, and the multi handle to wake while it runs.
    bool watchSocket(int fd);
    void forgetSocket(int fd);
    class Watch {
    public:
        Watch(MailCancellation* cancellation, void* multi);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        MailCancellation* cancellation_;
    };

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::vector<int> sockets_;
    void* multi_ = nullptr; // CURLM* of the dialogue in progress
};

// The stand-in for the workstation's mail session: sign on, send one message, sign off, over
// SMTP. Away from this machine the connection must be secured (implicit TLS, or STARTTLS) with
// the server's certificate and host name checked; a server on this machine is secured when it
// offers STARTTLS. The password lives only in this object while signed on and crosses the wire
// once, in the one dialogue of send().
class MailSession {
public:
    explicit MailSession(MailSettings settings = MailSettings::fromSettings());
    ~MailSession();
    MailSession(const MailSession&) = delete;
    MailSession& operator=(const MailSession&) = delete;

    // Checks the settings and keeps the password (ignored when no login is configured) for
    // send(). Every failure has the SignOn category.
    [[nodiscard]] std::optional<MailError> signOn(const QString& password = QString());
    bool isSignedOn() const { return sessionId_ != 0; }
    // Non-zero while signed on.
    quint32 sessionId() const { return sessionId_; }
    const MailSettings& settings() const { return settings_; }

    // Sends one message to its one recipient with the file attached, in one SMTP dialogue:
    // connect, secure, log in, send, QUIT. Safe to run off the interface thread. The category
    // tells where the dialogue stopped (see MailErrorCategory); a cancelled send comes back as
    // UserAbort.
    [[nodiscard]] std::optional<MailError> send(const MailMessage& message,
                                                MailCancellation* cancellation = nullptr);

    // Forgets the password; harmless when not signed on.
    void signOff();

private:
    std::optional<MailError> checkSettings() const;

    MailSettings settings_;
    QString password_;
    quint32 sessionId_ = 0;
};

} // namespace veq::mail
