#include "platform/mail/MailSession.h"

#include "platform/mail/CurlLibrary.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <functional>
#include <memory>
#include <openssl/x509_vfy.h>
#include <sys/socket.h>
#include <unistd.h>

namespace veq::mail {

namespace {

using win::Settings;
namespace Key = win::SettingKey;

// Only reached once send() has loaded the library.
const CurlLibrary& libcurl() {
    return *curlLibrary();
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
    return QByteArray(settings.implicitTls ? "smtps://" : "smtp://") + host.toLatin1() + ':' +
           QByteArray::number(settings.port);
}

MailError signOnError(const QString& text) {
    return {MailErrorCategory::SignOn, MailErrorNumber::LoginFailure, text};
}

// Where the operator changes a mail setting: the program's settings file and the key's line.
QString settingPlace(const char* key) {
    return QStringLiteral("no arquivo de configurações do programa %1 (linha %2=)")
        .arg(QDir::toNativeSeparators(Settings::iniPath()), QLatin1String(key));
}

// The authorities the connection trusts: the system's bundle, which libcurl would use alone,
// followed by the operator's file, handed over as one bundle so that neither replaces the other.
QByteArray trustedAuthorities(CURL* curl, const QString& caFile) {
    QByteArray bundle;
    char* systemBundle = nullptr;
    if (libcurl().easy_getinfo(curl, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle) {
        QFile system(QString::fromLocal8Bit(systemBundle));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    QFile own(caFile);
    if (own.open(QIODevice::ReadOnly))
        bundle += own.readAll();
    return bundle;
}

// The state of one SMTP dialogue, seen through libcurl's callbacks.
struct Dialogue {
    MailCancellation* cancellation = nullptr;
    QByteArray upload;
    qsizetype uploaded = 0;
    QByteArray authorities;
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

// The connection's sockets are known to the cancellation, which shuts them down so that no wait
// of libcurl's, blocking ones included, outlasts a cancel.
curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* dialogue = static_cast<Dialogue*>(user);
    const curl_socket_t fd = ::socket(address->family, address->socktype, address->protocol);
    if (fd != CURL_SOCKET_BAD && dialogue->cancellation &&
        !dialogue->cancellation->watchSocket(fd)) {
        ::close(fd);
        return CURL_SOCKET_BAD;
    }
    return fd;
}

int onCloseSocket(void* user, curl_socket_t fd) {
    auto* dialogue = static_cast<Dialogue*>(user);
    if (dialogue->cancellation)
        dialogue->cancellation->forgetSocket(fd);
    return ::close(fd);
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* dialogue = static_cast<Dialogue*>(user);
    return dialogue->cancellation && dialogue->cancellation->isCancelled() ? 1 : 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

CurlHandle openHandle(const MailSettings& settings, const QString& password, Dialogue& dialogue) {
    CurlHandle curl(libcurl().easy_init(), libcurl().easy_cleanup);
    if (!curl)
        return curl;
    CURL* c = curl.get();
    const auto setopt = libcurl().easy_setopt;
    setopt(c, CURLOPT_URL, serverUrl(settings).constData());
    setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Elsewhere TLS is a must; on this machine it is used whenever the server offers it.
    setopt(c, CURLOPT_USE_SSL,
                     isThisMachine(settings.server) ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.isEmpty()) {
        dialogue.authorities = trustedAuthorities(c, settings.caFile);
        curl_blob blob{dialogue.authorities.data(), size_t(dialogue.authorities.size()),
                       CURL_BLOB_COPY};
        setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (settings.needsLogin()) {
        setopt(c, CURLOPT_USERNAME, settings.user.toUtf8().constData());
        QByteArray secret = password.toUtf8();
        setopt(c, CURLOPT_PASSWORD, secret.constData());
        secret.fill('\0');
    }
    setopt(c, CURLOPT_ERRORBUFFER, dialogue.errorBuffer);
    // Verbose only so that the debug callback sees the commands; it prints nothing.
    setopt(c, CURLOPT_VERBOSE, 1L);
    setopt(c, CURLOPT_DEBUGFUNCTION, &onDebug);
    setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    setopt(c, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
    setopt(c, CURLOPT_OPENSOCKETDATA, &dialogue);
    setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &onCloseSocket);
    setopt(c, CURLOPT_CLOSESOCKETDATA, &dialogue);
    setopt(c, CURLOPT_NOPROGRESS, 0L);
    setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    setopt(c, CURLOPT_XFERINFODATA, &dialogue);
    setopt(c, CURLOPT_NOSIGNAL, 1L);
    setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    return curl;
}

// Runs the dialogue of `curl` to its end; then closes the connection, with QUIT when the
// dialogue ended normally. A cancel ends it through the progress callback and the sockets'
// shut-down.
CURLcode runDialogue(CURL* curl, MailCancellation* cancellation) {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(libcurl().multi_init(),
                                                                libcurl().multi_cleanup);
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    libcurl().multi_add_handle(multi.get(), curl);
    MailCancellation::Watch watch(cancellation, multi.get());
    CURLcode result = CURLE_OK;
    for (bool done = false; !done;) {
        int running = 0;
        if (libcurl().multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = libcurl().multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        if (!done && running == 0) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!done)
            libcurl().multi_poll(multi.get(), nullptr, 0, 200, nullptr);
    }
    libcurl().multi_remove_handle(multi.get(), curl);
    multi.reset(); // QUIT goes here, still within reach of a cancel
    return result;
}

QString detailOf(CURLcode code, const Dialogue& dialogue) {
    const QString text = QString::fromUtf8(dialogue.errorBuffer).trimmed();
    return text.isEmpty() ? QString::fromUtf8(libcurl().easy_strerror(code)) : text;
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

// Why the secure connection was refused, in the operator's words.
QString tlsReason(CURLcode code, CURL* curl, const MailSettings& settings, const QString& detail) {
    const QString hostMismatch =
        QStringLiteral("o certificado do servidor não pertence ao nome %1; confira o nome do "
                       "servidor de e-mail %2")
            .arg(settings.server, settingPlace(Key::SmtpServer));
    long verify = X509_V_OK;
    libcurl().easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verify);
    const QString clockHint = QStringLiteral("; confira a data e a hora deste computador e avise o "
                                             "responsável pelo servidor de e-mail");
    const QString trustHint =
        QStringLiteral("; se o servidor usa uma autoridade certificadora própria, indique o "
                       "arquivo de certificados dela %1")
            .arg(settingPlace(Key::SmtpCaFile));
    if (code == CURLE_PEER_FAILED_VERIFICATION && detail.contains(u"target host name"))
        return hostMismatch;
    switch (verify) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return hostMismatch;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("o certificado do servidor está vencido") + clockHint;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("o certificado do servidor ainda não está em vigor") + clockHint;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return QStringLiteral("o certificado do servidor é autoassinado e não vem de uma "
                              "autoridade certificadora confiável") +
               trustHint;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return QStringLiteral("o certificado do servidor não foi emitido por uma autoridade "
                              "certificadora confiável") +
               trustHint;
    case X509_V_OK:
        break;
    default:
        return QStringLiteral("o certificado do servidor foi recusado (%1)")
            .arg(QString::fromLatin1(X509_verify_cert_error_string(verify)));
    }
    if (code == CURLE_USE_SSL_FAILED)
        return QStringLiteral("o servidor não oferece conexão segura (STARTTLS); confira a "
                              "porta do servidor de e-mail %1")
            .arg(settingPlace(Key::SmtpPort));
    return {};
}

// Why no dialogue with the server began, in the operator's words; libcurl's own text (English)
// only for a cause not named here.
QString connectionReason(CURLcode code, const QString& detail) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o nome do servidor não foi encontrado");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor não aceitou a conexão nessa porta");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor não respondeu a tempo");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("a conexão foi interrompida pelo servidor");
    default:
        return detail;
    }
}

// Tells from the command the server last answered where the dialogue stopped.
MailError classify(CURLcode code, CURL* curl, const Dialogue& dialogue,
                   const MailSettings& settings, const QString& recipient) {
    const QString detail = detailOf(code, dialogue);
    const QString where = settings.server + u':' + QString::number(settings.port);
    long reply = 0;
    libcurl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    if (code == CURLE_ABORTED_BY_CALLBACK ||
        (dialogue.cancellation && dialogue.cancellation->isCancelled()))
        return {MailErrorCategory::Send, MailErrorNumber::UserAbort,
                QStringLiteral("O envio foi cancelado; a mensagem não foi enviada.")};
    if (code == CURLE_LOGIN_DENIED)
        return signOnError(
            QStringLiteral("O servidor de e-mail %1 recusou o usuário %2 ou a senha. Confira a "
                           "senha e o usuário do e-mail %3.")
                .arg(where, settings.user, settingPlace(Key::SmtpUser)));
    if (reply == 530 && !settings.needsLogin())
        return signOnError(QStringLiteral("O servidor de e-mail %1 exige usuário e senha: "
                                          "indique o usuário do e-mail %2.")
                               .arg(where, settingPlace(Key::SmtpUser)));
    if (dialogue.lastCommand == "RCPT")
        return {MailErrorCategory::Send, MailErrorNumber::UnknownRecipient,
                QStringLiteral("O servidor de e-mail recusou o destinatário %1 (%2). Confira o "
                               "endereço da caixa postal do órgão ambiental %3.")
                    .arg(recipient, detail, settingPlace(Key::AgencyMailbox))};
    if (dialogue.lastCommand == "MAIL" || dialogue.lastCommand == "DATA")
        return {
            MailErrorCategory::Send, MailErrorNumber::Failure,
            QStringLiteral("O envio da mensagem falhou (%1). Tente enviar novamente.").arg(detail)};
    if (isTlsFailure(code) || dialogue.lastCommand == "STARTTLS") {
        const QString reason = tlsReason(code, curl, settings, detail);
        return signOnError(QStringLiteral("Não foi possível estabelecer uma conexão segura com o "
                                          "servidor de e-mail %1: %2.")
                               .arg(where, reason.isEmpty() ? detail : reason));
    }
    return signOnError(QStringLiteral("Não foi possível conectar ao servidor de e-mail %1 (%2). "
                                      "Confira a conexão com a internet, e o servidor e a porta "
                                      "do e-mail no arquivo de configurações do programa %3 "
                                      "(linhas %4= e %5=).")
                           .arg(where, connectionReason(code, detail),
                                QDir::toNativeSeparators(Settings::iniPath()),
                                QLatin1String(Key::SmtpServer), QLatin1String(Key::SmtpPort)));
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
    s.agencyMailbox = Settings::value(Key::AgencyMailbox).trimmed();
    s.caFile = Settings::value(Key::SmtpCaFile).trimmed();
    s.implicitTls = s.port == 465;
    return s;
}

void MailCancellation::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    for (int fd : sockets_)
        ::shutdown(fd, SHUT_RDWR);
    if (multi_)
        libcurl().multi_wakeup(static_cast<CURLM*>(multi_));
}

bool MailCancellation::watchSocket(int fd) {
    std::lock_guard lock(mutex_);
    if (cancelled_)
        return false;
    sockets_.push_back(fd);
    return true;
}

void MailCancellation::forgetSocket(int fd) {
    std::lock_guard lock(mutex_);
    std::erase(sockets_, fd);
}

MailCancellation::Watch::Watch(MailCancellation* cancellation, void* multi)
    : cancellation_(cancellation) {
    if (!cancellation_)
        return;
    std::lock_guard lock(cancellation_->mutex_);
    cancellation_->multi_ = multi;
}

MailCancellation::Watch::~Watch() {
    if (!cancellation_)
        return;
    std::lock_guard lock(cancellation_->mutex_);
    cancellation_->multi_ = nullptr;
}

MailSession::MailSession(MailSettings settings) : settings_(std::move(settings)) {}

MailSession::~MailSession() {
    signOff();
}

std::optional<MailError> MailSession::checkSettings() const {
    const auto missing = [](const QString& what, const char* key) {
        return signOnError(QStringLiteral("%1 não está configurado. Informe-o %2.")
                               .arg(what, settingPlace(key)));
    };
    const auto invalid = [](const QString& what, const QString& value, const char* key) {
        return signOnError(QStringLiteral("%1 \"%2\" não é válido. Corrija-o %3.")
                               .arg(what, value, settingPlace(key)));
    };
    if (settings_.server.isEmpty())
        return missing(QStringLiteral("O servidor de e-mail (SMTP)"), Key::SmtpServer);
    if (!isValidHost(settings_.server))
        return invalid(QStringLiteral("O nome do servidor de e-mail"), settings_.server,
                       Key::SmtpServer);
    if (settings_.port < 1 || settings_.port > 65535)
        return signOnError(QStringLiteral("A porta do servidor de e-mail não é válida (um número "
                                          "de 1 a 65535, em geral 587 ou 465). Corrija-a %1.")
                               .arg(settingPlace(Key::SmtpPort)));
    if (settings_.sender.isEmpty())
        return missing(QStringLiteral("O endereço do remetente (o e-mail do posto)"),
                       Key::SmtpSender);
    if (!isValidAddress(settings_.sender))
        return invalid(QStringLiteral("O endereço do remetente"), settings_.sender,
                       Key::SmtpSender);
    if (settings_.agencyMailbox.isEmpty())
        return missing(QStringLiteral("O endereço da caixa postal do órgão ambiental"),
                       Key::AgencyMailbox);
    if (!isValidAddress(settings_.agencyMailbox))
        return invalid(QStringLiteral("O endereço da caixa postal do órgão ambiental"),
                       settings_.agencyMailbox, Key::AgencyMailbox);
    if (!settings_.caFile.isEmpty()) {
        QFile file(settings_.caFile);
        if (!file.open(QIODevice::ReadOnly))
            return signOnError(
                QStringLiteral("Não foi possível ler o arquivo de certificados %1: %2. Corrija "
                               "o nome do arquivo %3.")
                    .arg(settings_.caFile, file.errorString(), settingPlace(Key::SmtpCaFile)));
        if (!file.readAll().contains("-----BEGIN CERTIFICATE-----"))
            return signOnError(QStringLiteral("O arquivo de certificados %1 não contém "
                                              "certificados no formato PEM. Corrija o nome do "
                                              "arquivo %2.")
                                   .arg(settings_.caFile, settingPlace(Key::SmtpCaFile)));
    }
    return std::nullopt;
}

std::optional<MailError> MailSession::signOn(const QString& password) {
    signOff();
    if (auto error = checkSettings())
        return error;
    if (settings_.needsLogin())
        password_ = password;
    static quint32 lastSessionId = 0;
    if (++lastSessionId == 0)
        ++lastSessionId;
    sessionId_ = lastSessionId;
    return std::nullopt;
}

std::optional<MailError> MailSession::send(const MailMessage& message,
                                           MailCancellation* cancellation) {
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

    QString unavailable;
    if (!curlLibrary(&unavailable))
        return MailError{MailErrorCategory::Send, MailErrorNumber::Failure,
                         QStringLiteral("A mensagem não foi enviada. ") + unavailable};

    // The list and the dialogue outlive the handle, whose clean-up still talks to the server.
    const QByteArray to = '<' + recipient.toLatin1() + '>';
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        libcurl().slist_append(nullptr, to.constData()), libcurl().slist_free_all);
    Dialogue dialogue;
    dialogue.cancellation = cancellation;
    dialogue.upload = composeMime(content, newBoundary());
    CurlHandle curl = openHandle(settings_, password_, dialogue);
    if (!curl || !recipients)
        return MailError{MailErrorCategory::Send, MailErrorNumber::Failure,
                         QStringLiteral("Não foi possível iniciar o envio da mensagem.")};
    CURL* c = curl.get();
    const auto setopt = libcurl().easy_setopt;
    const QByteArray from = '<' + settings_.sender.toLatin1() + '>';
    setopt(c, CURLOPT_MAIL_FROM, from.constData());
    setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    setopt(c, CURLOPT_UPLOAD, 1L);
    setopt(c, CURLOPT_READFUNCTION, &onRead);
    setopt(c, CURLOPT_READDATA, &dialogue);
    setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(dialogue.upload.size()));
    const CURLcode code = runDialogue(c, cancellation);
    if (code != CURLE_OK)
        return classify(code, c, dialogue, settings_, recipient);
    return std::nullopt;
}

void MailSession::signOff() {
    wipe(password_);
    sessionId_ = 0;
}

} // namespace veq::mail
