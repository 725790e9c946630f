#pragma once

#include "platform/mail/MimeMessage.h"

#include <QString>
#include <optional>

namespace veq::mail {

// The mail system's error numbers, as the dispatch shows them.
namespace MailErrorNumber {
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

// A failure of the mail system. The text names what failed for the user; it never carries the
// password.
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
    QString user; // the sender's address when the setting is empty
    QString agencyMailbox;

    static MailSettings fromSettings();
};

// The stand-in for the workstation's mail session: sign on, send one message, sign off, over
// SMTP. Away from this machine the connection must be secured (implicit TLS on port 465,
// STARTTLS otherwise) with the server's certificate and host name checked; a server on this
// machine is also reached without TLS. The password lives only in this object while signed on.
class MailSession {
public:
    explicit MailSession(MailSettings settings = MailSettings::fromSettings());
    ~MailSession();
    MailSession(const MailSession&) = delete;
    MailSession& operator=(const MailSession&) = delete;

    // Connects and authenticates once to check the settings and the password, then keeps the
    // password for send(). Every failure has the SignOn category.
    [[nodiscard]] std::optional<MailError> signOn(const QString& password);
    bool isSignedOn() const { return sessionId_ != 0; }
    // Non-zero while signed on.
    quint32 sessionId() const { return sessionId_; }
    const MailSettings& settings() const { return settings_; }

    // Sends one message to its one recipient with the file attached. The category tells where
    // the dialogue with the server stopped (see MailErrorCategory).
    [[nodiscard]] std::optional<MailError> send(const MailMessage& message);

    // Forgets the password; harmless when not signed on.
    void signOff();

private:
    std::optional<MailError> checkSettings() const;

    MailSettings settings_;
    QString password_;
    quint32 sessionId_ = 0;
};

} // namespace veq::mail
