#include "platform/mail/MailSession.h"

#include "platform/win/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace veq::mail {

namespace {

using win::Settings;
namespace Key = win::SettingKey;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isThisMachine(const QString& server) {
    const QString host = server.toLower();
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1" || host == u"[::1]";
}

// A host name or an IP address, so that the setting cannot reshape the URL it goes into.
bool isValidHost(QString host) {
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty() || host.startsWith(u'-'))
        return false;
    for (QChar c : host) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '.' || u == '-' || u == ':';
        if (!ok)
            return false;
    }
    return true;
}

// One plain ASCII address without the characters that would let it end an SMTP command or a
// header early.
bool isValidAddress(const QString& address) {
    if (address.count(u'@') != 1 || address.startsWith(u'@') || address.endsWith(u'@'))
        return false;
    for (QChar c : address) {
        const ushort u = c.unicode();
        if (u <= 0x20 || u >= 0x7F || QStringLiteral("<>()[],;:\\\"").contains(c))
            return false;
    }
    return true;
}

QByteArray serverUrl(const MailSettings& settings) {
    QString host = settings.server;
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    const bool implicitTls = settings.port == 465 && !isThisMachine(settings.server);
    return QByteArray(implicitTls ? "smtps://" : "smtp://") + host.toLatin1() + ':' +
           QByteArray::number(settings.port);
}

MailError signOnError(const QString& text) {
    return {MailErrorCategory::SignOn, MailErrorNumber::LoginFailure, text};
}

// The state of one SMTP dialogue, seen through libcurl's callbacks.
struct Dialogue {
    QByteArray upload;
    qsizetype uploaded = 0;
    // The last command verb sent. Only known verbs are kept: the lines that follow AUTH carry
    // the credentials and must never be copied anywhere.
    QByteArray lastCommand;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_OUT)
        return 0;
    static const char* const verbs[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA"};
    const QByteArray head = QByteArray(data, qsizetype(qMin<size_t>(size, 9))).toUpper();
    for (const char* verb : verbs) {
        const QByteArray v(verb);
        if (head.startsWith(v) &&
            (head.size() == v.size() || head.at(v.size()) == ' ' || head.at(v.size()) == '\r')) {
            static_cast<Dialogue*>(user)->lastCommand = v;
            break;
        }
    }
    return 0;
}

size_t onRead(char* buffer, size_t size, size_t count, void* user) {
    auto* dialogue = static_cast<Dialogue*>(user);
    const qsizetype left = dialogue->upload.size() - dialogue->uploaded;
    const qsizetype n = qMin<qsizetype>(left, qsizetype(size * count));
    memcpy(buffer, dialogue->upload.constData() + dialogue->uploaded, size_t(n));
    dialogue->uploaded += n;
    return size_t(n);
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

CurlHandle openHandle(const MailSettings& settings, const QString& password, Dialogue& dialogue) {
    initCurlOnce();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return curl;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, serverUrl(settings).constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     isThisMachine(settings.server) ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.toUtf8().constData());
    QByteArray secret = password.toUtf8();
    curl_easy_setopt(c, CURLOPT_PASSWORD, secret.constData());
    secret.fill('\0');
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, dialogue.errorBuffer);
    // Verbose only so that the debug callback sees the commands; it prints nothing.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    return curl;
}

QString detailOf(CURLcode code, const Dialogue& dialogue) {
    const QString text = QString::fromUtf8(dialogue.errorBuffer).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

bool isTlsFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return true;
    default:
        return false;
    }
}

// Tells from the command the server last answered where the dialogue stopped.
MailError classify(CURLcode code, const Dialogue& dialogue, const MailSettings& settings,
                   const QString& recipient) {
    const QString detail = detailOf(code, dialogue);
    const QString where = settings.server + u':' + QString::number(settings.port);
    if (code == CURLE_LOGIN_DENIED)
        return signOnError(
            QStringLiteral("O servidor de e-mail %1 recusou o usuário %2 ou a senha.")
                .arg(where, settings.user));
    if (dialogue.lastCommand == "RCPT")
        return {MailErrorCategory::Send, MailErrorNumber::UnknownRecipient,
                QStringLiteral("O servidor de e-mail recusou o destinatário %1 (%2).")
                    .arg(recipient, detail)};
    if (dialogue.lastCommand == "MAIL" || dialogue.lastCommand == "DATA")
        return {MailErrorCategory::Send, MailErrorNumber::Failure,
                QStringLiteral("O envio da mensagem falhou (%1).").arg(detail)};
    if (isTlsFailure(code) || dialogue.lastCommand == "STARTTLS")
        return signOnError(
            QStringLiteral(
                "Não foi possível estabelecer uma conexão segura com o servidor de e-mail %1 (%2).")
                .arg(where, detail));
    return signOnError(QStringLiteral("Não foi possível conectar ao servidor de e-mail %1 (%2).")
                           .arg(where, detail));
}

void wipe(QString& secret) {
    secret.fill(u'\0');
    secret.clear();
}

} // namespace

MailSettings MailSettings::fromSettings() {
    MailSettings s;
    s.server = Settings::value(Key::SmtpServer).trimmed();
    bool ok = false;
    s.port = Settings::value(Key::SmtpPort).trimmed().toInt(&ok);
    if (!ok)
        s.port = 0;
    s.sender = Settings::value(Key::SmtpSender).trimmed();
    s.user = Settings::value(Key::SmtpUser).trimmed();
    if (s.user.isEmpty())
        s.user = s.sender;
    s.agencyMailbox = Settings::value(Key::AgencyMailbox).trimmed();
    return s;
}

MailSession::MailSession(MailSettings settings) : settings_(std::move(settings)) {}

MailSession::~MailSession() {
    signOff();
}

std::optional<MailError> MailSession::checkSettings() const {
    if (settings_.server.isEmpty())
        return signOnError(
            QStringLiteral("O servidor de e-mail não está configurado (%1).").arg(Key::SmtpServer));
    if (!isValidHost(settings_.server))
        return signOnError(QStringLiteral("O nome do servidor de e-mail \"%1\" não é válido (%2).")
                               .arg(settings_.server, Key::SmtpServer));
    if (settings_.port < 1 || settings_.port > 65535)
        return signOnError(
            QStringLiteral("A porta do servidor de e-mail não é válida (%1).").arg(Key::SmtpPort));
    if (settings_.sender.isEmpty())
        return signOnError(QStringLiteral("O endereço do remetente não está configurado (%1).")
                               .arg(Key::SmtpSender));
    if (!isValidAddress(settings_.sender))
        return signOnError(QStringLiteral("O endereço do remetente \"%1\" não é válido (%2).")
                               .arg(settings_.sender, Key::SmtpSender));
    if (settings_.agencyMailbox.isEmpty())
        return signOnError(
            QStringLiteral("O endereço da caixa postal do órgão não está configurado (%1).")
                .arg(Key::AgencyMailbox));
    if (!isValidAddress(settings_.agencyMailbox))
        return signOnError(
            QStringLiteral("O endereço da caixa postal do órgão \"%1\" não é válido (%2).")
                .arg(settings_.agencyMailbox, Key::AgencyMailbox));
    return std::nullopt;
}

std::optional<MailError> MailSession::signOn(const QString& password) {
    signOff();
    if (auto error = checkSettings())
        return error;
    Dialogue dialogue;
    CurlHandle curl = openHandle(settings_, password, dialogue);
    if (!curl)
        return signOnError(QStringLiteral("Não foi possível iniciar a sessão de e-mail."));
    // Greeting, EHLO, STARTTLS and AUTH only: a wrong password shows here, not at the send.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        MailError error = classify(code, dialogue, settings_, QString());
        error.category = MailErrorCategory::SignOn;
        error.number = MailErrorNumber::LoginFailure;
        return error;
    }
    password_ = password;
    static quint32 lastSessionId = 0;
    if (++lastSessionId == 0)
        ++lastSessionId;
    sessionId_ = lastSessionId;
    return std::nullopt;
}

std::optional<MailError> MailSession::send(const MailMessage& message) {
    if (!isSignedOn())
        return MailError{MailErrorCategory::Send, MailErrorNumber::InvalidSession,
                         QStringLiteral("Não há sessão de e-mail aberta.")};
    const QString recipient = message.recipient.trimmed();
    if (!isValidAddress(recipient))
        return MailError{
            MailErrorCategory::Send, MailErrorNumber::UnknownRecipient,
            QStringLiteral("O endereço do destinatário \"%1\" não é válido.").arg(recipient)};

    MimeContent content{settings_.sender,
                        recipient,
                        message.subject,
                        message.noteText,
                        QString(),
                        QByteArray(),
                        QDateTime::currentDateTime()};
    if (!message.attachmentPath.isEmpty()) {
        const QFileInfo info(message.attachmentPath);
        if (!info.isFile())
            return MailError{MailErrorCategory::Send, MailErrorNumber::AttachmentNotFound,
                             QStringLiteral("O arquivo anexo %1 não foi encontrado.")
                                 .arg(message.attachmentPath)};
        QFile file(message.attachmentPath);
        if (!file.open(QIODevice::ReadOnly))
            return MailError{MailErrorCategory::Send, MailErrorNumber::AttachmentOpenFailure,
                             QStringLiteral("Não foi possível ler o arquivo anexo %1 (%2).")
                                 .arg(message.attachmentPath, file.errorString())};
        content.attachment = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return MailError{MailErrorCategory::Send, MailErrorNumber::AttachmentOpenFailure,
                             QStringLiteral("Não foi possível ler o arquivo anexo %1 (%2).")
                                 .arg(message.attachmentPath, file.errorString())};
        content.attachmentName = info.fileName();
    }

    // The list and the dialogue outlive the handle, whose clean-up still talks to the server.
    const QByteArray to = '<' + recipient.toLatin1() + '>';
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, to.constData()), &curl_slist_free_all);
    Dialogue dialogue;
    dialogue.upload = composeMime(content, newBoundary());
    CurlHandle curl = openHandle(settings_, password_, dialogue);
    if (!curl || !recipients)
        return MailError{MailErrorCategory::Send, MailErrorNumber::Failure,
                         QStringLiteral("Não foi possível iniciar o envio da mensagem.")};
    CURL* c = curl.get();
    const QByteArray from = '<' + settings_.sender.toLatin1() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &onRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(dialogue.upload.size()));
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        return classify(code, dialogue, settings_, recipient);
    return std::nullopt;
}

void MailSession::signOff() {
    wipe(password_);
    sessionId_ = 0;
}

} // namespace veq::mail
