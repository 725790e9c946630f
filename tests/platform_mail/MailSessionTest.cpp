#include "platform/mail/MailSession.h"
#include "MimeReader.h"
#include "SmtpTestServer.h"
#include "WrittenSettings.h"
#include "platform/mail/MimeMessage.h"
#include "platform/win/Settings.h"

#include "TestCertificates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace veq::mail;
using veq::test::decodeHeaderText;
using veq::test::MimeEntity;
using veq::test::SmtpTestServer;

namespace {

const QString kSender = QStringLiteral("posto@example.com");
const QString kMailbox = QStringLiteral("veq@agencia.example.gov.br");
const QString kPassword = QStringLiteral("S3nha-Secreta!");

MailSettings localSettings(quint16 port, const QString& server = QStringLiteral("127.0.0.1")) {
    return {server, port, kSender, kSender, kMailbox};
}

// A submission file as the export writes it: Windows-1252 text with 0xAC separators, accented
// letters, CR LF and a lone CR, a line that is a single dot, and every other byte value too.
QByteArray submissionBytes() {
    QByteArray bytes = "EMPRS\xAC"
                       "12345678000195\xAC"
                       "POSTO S\xC3O JOS\xC9\xAC"
                       "ALIMENTA\xC7\xC3O\r\n"
                       "\xE7\xE3o\xAC\xAC\r\n"
                       ".\r\n"
                       "sem fim de linha\r";
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(attachmentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(submissionBytes());
    }
    QString attachmentPath() const {
        return QDir(dir.path()).filePath(QStringLiteral("REUNIDO_12345678000195.TXT"));
    }
    MailMessage message(const QString& subject = QStringLiteral("VEQ-Rarevo "),
                        const QString& text = QStringLiteral("Em anexo.\r\r")) const {
        return {kMailbox, subject, text, attachmentPath()};
    }

    QTemporaryDir dir;
};

TEST_F(MailTest, SendsOneMessageWithSubjectTextAndAttachmentIntact) {
    struct Case {
        QByteArray mechanisms;
        QByteArray expectedMechanism;
        QString subject;
        QString text;
    };
    const Case cases[] = {
        {"PLAIN LOGIN", "PLAIN", QStringLiteral("VEQ-Rarevo "),
         QStringLiteral("Em anexo, o Cadastro de Vurez do Empreendimento: POSTO SÃO JOSÉ LTDA "
                        "CNPJ- 12.345.678/0001-95.\r\r")},
        {"LOGIN", "LOGIN", QStringLiteral("VEQ-Rarevo (LP/LI) (Atualização)"),
         QStringLiteral("Em anexo, o VEQ da Licença Prévia e de Instalação ALTERADO de Vurez do "
                        "Empreendimento: AÇÃO & CIA CNPJ- 12.345.678/0001-95.\r\r")},
        {"PLAIN", "PLAIN",
         QStringLiteral("Açúcar, café, pão: é preciso que um assunto longo, com acentos em toda "
                        "parte (ÇÃÕÉÍÓÚ), chegue inteiro €"),
         QStringLiteral("Linha 1\r\nLinha 2\n.\r\n..\r\n") + QString(300, u'ç')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        SmtpTestServer::Behaviour behaviour;
        behaviour.mechanisms = c.mechanisms;
        SmtpTestServer server(behaviour);
        MailSession session(localSettings(server.port()));

        ASSERT_EQ(session.signOn(kPassword), std::nullopt);
        EXPECT_NE(session.sessionId(), 0u);
        const auto error = session.send(message(c.subject, c.text));
        ASSERT_EQ(error, std::nullopt) << error->text.toStdString();
        session.signOff();

        // One dialogue: one connection, one login, and QUIT at its end.
        EXPECT_EQ(server.connections(), 1);
        EXPECT_EQ(server.authAttempts(), QList<QByteArray>{c.expectedMechanism});
        EXPECT_EQ(server.commands().value(server.commands().size() - 1), "QUIT");
        const auto mails = server.messages();
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].mailFrom, kSender.toLatin1());
        EXPECT_EQ(mails[0].recipients, QList<QByteArray>{kMailbox.toLatin1()});
        for (const QByteArray& line : mails[0].data.split('\n'))
            EXPECT_LE(line.size(), 79) << line.toStdString(); // 78 and the CR

        const MimeEntity mail = MimeEntity::parse(mails[0].data);
        EXPECT_EQ(mail.header("To"), kMailbox.toLatin1());
        EXPECT_EQ(mail.header("From"), kSender.toLatin1());
        EXPECT_EQ(mail.header("MIME-Version"), "1.0");
        EXPECT_FALSE(mail.header("Date").isEmpty());
        EXPECT_EQ(decodeHeaderText(mail.header("Subject")), c.subject);
        const QList<MimeEntity> parts = mail.parts();
        ASSERT_EQ(parts.size(), 2);
        EXPECT_TRUE(parts[0].header("Content-Type").startsWith("text/plain"));
        EXPECT_EQ(parts[0].text(), c.text);
        EXPECT_EQ(parts[1].decodedBody(), submissionBytes());
        EXPECT_EQ(parts[1].parameter("Content-Disposition", "filename"),
                  QStringLiteral("REUNIDO_12345678000195.TXT"));
    }
}

TEST_F(MailTest, FailuresComeBackWithTheirCategoryAndNeverCarryThePassword) {
    struct Case {
        const char* name;
        QByteArray dropOn;
        bool refuseRecipient;
        bool nothingListens;
        QString password;
        MailErrorCategory category;
        int number;
    };
    const QString wrong = QStringLiteral("Senha-Errada#7");
    const Case cases[] = {
        {"password refused", "", false, false, wrong, MailErrorCategory::SignOn,
         MailErrorNumber::LoginFailure},
        {"nothing listens", "", false, true, kPassword, MailErrorCategory::SignOn,
         MailErrorNumber::LoginFailure},
        {"dropped before the greeting", "CONNECT", false, false, kPassword,
         MailErrorCategory::SignOn, MailErrorNumber::LoginFailure},
        {"dropped at AUTH", "AUTH", false, false, kPassword, MailErrorCategory::SignOn,
         MailErrorNumber::LoginFailure},
        {"recipient refused", "", true, false, kPassword, MailErrorCategory::Send,
         MailErrorNumber::UnknownRecipient},
        {"dropped at MAIL", "MAIL", false, false, kPassword, MailErrorCategory::Send,
         MailErrorNumber::Failure},
        {"dropped at DATA", "DATA", false, false, kPassword, MailErrorCategory::Send,
         MailErrorNumber::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer::Behaviour behaviour;
        behaviour.password = kPassword.toUtf8();
        behaviour.dropOn = c.dropOn;
        behaviour.refuseRecipient = c.refuseRecipient;
        SmtpTestServer server(behaviour);
        MailSession session(
            localSettings(c.nothingListens ? SmtpTestServer::closedPort() : server.port()));

        // Signing on checks the settings only: the server hears the password once, at the send.
        ASSERT_EQ(session.signOn(c.password), std::nullopt);
        EXPECT_EQ(server.connections(), 0);
        const std::optional<MailError> error = session.send(message());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->category, c.category);
        EXPECT_EQ(error->number, c.number);
        EXPECT_FALSE(error->text.isEmpty());
        EXPECT_FALSE(error->text.contains(c.password)) << error->text.toStdString();
        EXPECT_FALSE(error->text.contains(QString::fromLatin1(c.password.toUtf8().toBase64())));
        EXPECT_TRUE(server.messages().empty());
        EXPECT_LE(server.authAttempts().size(), 1);
    }
}

// A server that cannot be reached is named with the cause in Portuguese, never libcurl's English.
TEST_F(MailTest, AnUnreachableServerIsExplainedInPortuguese) {
    struct Case {
        const char* name;
        QString server;
        quint16 port;
        QString cause;
    };
    const Case cases[] = {
        {"nothing listens", QStringLiteral("127.0.0.1"), SmtpTestServer::closedPort(),
         QStringLiteral("o servidor não aceitou a conexão nessa porta")},
        {"unknown name", QStringLiteral("servidor.invalid"), 587,
         QStringLiteral("o nome do servidor não foi encontrado")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailSettings settings = localSettings(c.port);
        settings.server = c.server;
        MailSession session(settings);
        ASSERT_EQ(session.signOn(kPassword), std::nullopt);
        const std::optional<MailError> error = session.send(message());
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->text.contains(c.cause)) << error->text.toStdString();
        for (const char* english : {"Could not", "Couldn't", "Failed to", "resolve host"})
            EXPECT_FALSE(error->text.contains(QLatin1String(english))) << error->text.toStdString();
    }
}

TEST_F(MailTest, WithoutAUserNoLoginIsAttempted) {
    SmtpTestServer::Behaviour open;
    open.requireAuth = false; // AUTH is offered, not required
    SmtpTestServer server(open);
    MailSettings settings = localSettings(server.port());
    settings.user.clear();
    MailSession session(settings);
    EXPECT_FALSE(session.settings().needsLogin());

    ASSERT_EQ(session.signOn(), std::nullopt);
    const auto error = session.send(message());
    ASSERT_EQ(error, std::nullopt) << error->text.toStdString();
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_TRUE(server.authAttempts().isEmpty());
    EXPECT_FALSE(server.commands().contains("AUTH"));
}

TEST_F(MailTest, AServerThatWantsALoginWhenNoUserIsSetSaysWhichSettingIsMissing) {
    SmtpTestServer server; // refuses MAIL before AUTH
    MailSettings settings = localSettings(server.port());
    settings.user.clear();
    MailSession session(settings);
    ASSERT_EQ(session.signOn(), std::nullopt);
    const auto error = session.send(message());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, MailErrorNumber::LoginFailure);
    EXPECT_TRUE(error->text.contains(QStringLiteral("SMTP_USER"))) << error->text.toStdString();
    EXPECT_TRUE(server.authAttempts().isEmpty());
    EXPECT_TRUE(server.messages().empty());
}

struct StallCase {
    const char* name;
    QByteArray stallOn;
    bool accepted; // the server had taken the message before it stalled
};

class MailCancel : public MailTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(MailCancel, ACancelledSendEndsAtOnceWhereverTheServerStalls) {
    SmtpTestServer::Behaviour stalling;
    stalling.stallOn = GetParam().stallOn;
    SmtpTestServer server(stalling);
    MailSession session(localSettings(server.port()));
    ASSERT_EQ(session.signOn(kPassword), std::nullopt);

    MailCancellation cancellation;
    std::optional<MailError> error;
    std::atomic<bool> ended{false};
    std::thread sending([&] {
        error = session.send(message(), &cancellation);
        ended = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.stalls() == 1; }, 60000))
        << "the send never reached the server's silence";
    EXPECT_FALSE(ended) << "the server should still be holding the dialogue";
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    cancellation.cancel();
    sending.join();
    EXPECT_LT(sinceCancel.elapsed(), 1000);
    if (GetParam().accepted) {
        EXPECT_EQ(error, std::nullopt) << error->text.toStdString();
        EXPECT_EQ(server.messages().size(), 1u);
        return;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, MailErrorNumber::UserAbort);
    EXPECT_TRUE(server.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Stalls, MailCancel,
                         ::testing::Values(StallCase{"before_the_greeting", "CONNECT", false},
                                           StallCase{"after_the_login", "MAIL", false},
                                           StallCase{"at_quit_after_the_message", "QUIT", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MailTls, ServerElsewhereWithoutTlsIsRefusedBeforeThePasswordIsSent) {
    // 127.0.0.2 is not this machine's name as the settings give it, so TLS is required; the test
    // server offers no STARTTLS.
    std::unique_ptr<SmtpTestServer> server;
    try {
        SmtpTestServer::Behaviour behaviour;
        behaviour.address = "127.0.0.2";
        server = std::make_unique<SmtpTestServer>(behaviour);
    } catch (const std::exception&) {
        GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    }
    MailSession session(localSettings(server->port(), QStringLiteral("127.0.0.2")));
    ASSERT_EQ(session.signOn(kPassword), std::nullopt);
    const auto error = session.send({kMailbox, QStringLiteral("x"), QStringLiteral("y"), {}});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->category, MailErrorCategory::SignOn);
    EXPECT_EQ(error->number, MailErrorNumber::LoginFailure);
    EXPECT_TRUE(error->text.contains(QStringLiteral("conexão segura")))
        << error->text.toStdString();
    EXPECT_TRUE(error->text.contains(QStringLiteral("STARTTLS"))) << error->text.toStdString();
    EXPECT_EQ(server->connections(), 1);
    EXPECT_TRUE(server->authAttempts().isEmpty());
}

// The certificates of one test program run, made once.
const veq::test::TestCertificates& certificates() {
    static QTemporaryDir folder;
    static const veq::test::TestCertificates made(folder.path());
    return made;
}

struct TlsCase {
    const char* name;
    SmtpTestServer::Tls tls;
    veq::test::CertificateFiles (veq::test::TestCertificates::*certificate)() const;
    bool ownAuthorityTrusted; // SMTP_CA_FILE names the test's authority
    QString refusal;          // empty: delivered
};

void PrintTo(const TlsCase& c, std::ostream* os) {
    *os << c.name;
}

class MailTlsHandshake : public MailTest, public ::testing::WithParamInterface<TlsCase> {};

// A real handshake with a server on this machine: the certificate decides, before any password
// is sent, whether the message goes.
TEST_P(MailTlsHandshake, TheServersCertificateDecidesBeforeTheLogin) {
    const TlsCase& c = GetParam();
    SmtpTestServer::Behaviour behaviour;
    behaviour.tls = c.tls;
    behaviour.certificate = (certificates().*c.certificate)();
    SmtpTestServer server(behaviour);
    MailSettings settings = localSettings(server.port(), QStringLiteral("localhost"));
    settings.implicitTls = c.tls == SmtpTestServer::Tls::Implicit;
    if (c.ownAuthorityTrusted)
        settings.caFile = certificates().authority();
    MailSession session(settings);
    ASSERT_EQ(session.signOn(kPassword), std::nullopt);
    const std::optional<MailError> error = session.send(message());

    if (c.refusal.isEmpty()) {
        ASSERT_EQ(error, std::nullopt) << error->text.toStdString();
        EXPECT_EQ(server.secureConnections(), 1);
        const auto mails = server.messages();
        ASSERT_EQ(mails.size(), 1u);
        const QList<MimeEntity> parts = MimeEntity::parse(mails[0].data).parts();
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[1].decodedBody(), submissionBytes());
        const QList<QByteArray> commands = server.commands();
        if (c.tls == SmtpTestServer::Tls::StartTls) {
            EXPECT_LT(commands.indexOf("STARTTLS"), commands.indexOf("AUTH"));
        }
        return;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->category, MailErrorCategory::SignOn);
    EXPECT_EQ(error->number, MailErrorNumber::LoginFailure);
    EXPECT_TRUE(error->text.contains(QStringLiteral("conexão segura")))
        << error->text.toStdString();
    EXPECT_TRUE(error->text.contains(c.refusal)) << error->text.toStdString();
    EXPECT_TRUE(server.authAttempts().isEmpty());
    EXPECT_TRUE(server.messages().empty());
}

using Tls = SmtpTestServer::Tls;
using Certs = veq::test::TestCertificates;

INSTANTIATE_TEST_SUITE_P(
    Certificates, MailTlsHandshake,
    ::testing::Values(
        TlsCase{"starttls_own_authority_trusted", Tls::StartTls, &Certs::trusted, true, {}},
        TlsCase{"implicit_tls_own_authority_trusted", Tls::Implicit, &Certs::trusted, true, {}},
        TlsCase{"starttls_own_authority_not_configured", Tls::StartTls, &Certs::trusted, false,
                QStringLiteral("não foi emitido por uma autoridade certificadora confiável")},
        TlsCase{"starttls_self_signed", Tls::StartTls, &Certs::selfSigned, true,
                QStringLiteral("autoassinado")},
        TlsCase{"starttls_wrong_host", Tls::StartTls, &Certs::wrongHost, true,
                QStringLiteral("não pertence ao nome localhost")},
        TlsCase{"starttls_expired", Tls::StartTls, &Certs::expired, true,
                QStringLiteral("está vencido")},
        TlsCase{"implicit_tls_self_signed", Tls::Implicit, &Certs::selfSigned, true,
                QStringLiteral("autoassinado")},
        TlsCase{"implicit_tls_wrong_host", Tls::Implicit, &Certs::wrongHost, true,
                QStringLiteral("não pertence ao nome localhost")},
        TlsCase{"implicit_tls_expired", Tls::Implicit, &Certs::expired, true,
                QStringLiteral("está vencido")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailTest, BadSettingsAreRefusedBeforeAnyConnection) {
    struct Case {
        const char* key;
        void (*spoil)(MailSettings&);
    };
    const Case cases[] = {
        {veq::win::SettingKey::SmtpServer, [](MailSettings& s) { s.server.clear(); }},
        {veq::win::SettingKey::SmtpServer, [](MailSettings& s) { s.server = "127.0.0.1/x?y"; }},
        {veq::win::SettingKey::SmtpPort, [](MailSettings& s) { s.port = 0; }},
        {veq::win::SettingKey::SmtpPort, [](MailSettings& s) { s.port = 70000; }},
        {veq::win::SettingKey::SmtpSender, [](MailSettings& s) { s.sender.clear(); }},
        {veq::win::SettingKey::SmtpSender, [](MailSettings& s) { s.sender = "posto>\r\nX@y"; }},
        {veq::win::SettingKey::AgencyMailbox, [](MailSettings& s) { s.agencyMailbox.clear(); }},
        {veq::win::SettingKey::AgencyMailbox, [](MailSettings& s) { s.agencyMailbox = "veq"; }},
        {veq::win::SettingKey::SmtpCaFile, [](MailSettings& s) { s.caFile = "/nao/existe.pem"; }},
        {veq::win::SettingKey::SmtpCaFile, [](MailSettings& s) { s.caFile = "/dev/null"; }},
    };
    SmtpTestServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MailSettings settings = localSettings(server.port());
        c.spoil(settings);
        MailSession session(settings);
        const auto error = session.signOn(kPassword);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->category, MailErrorCategory::SignOn);
        EXPECT_EQ(error->number, MailErrorNumber::LoginFailure);
        // The setting's line in the settings file, and the file itself.
        EXPECT_TRUE(error->text.contains(QString::fromLatin1(c.key) + u'='))
            << error->text.toStdString();
        EXPECT_TRUE(error->text.contains(
            QDir::toNativeSeparators(veq::win::Settings::iniPath())))
            << error->text.toStdString();
        EXPECT_FALSE(session.isSignedOn());
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(MailTest, SendRefusesWithoutSessionBadRecipientOrMissingAttachment) {
    SmtpTestServer server;
    MailSession session(localSettings(server.port()));

    auto error = session.send(message());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->category, MailErrorCategory::Send);
    EXPECT_EQ(error->number, MailErrorNumber::InvalidSession);

    ASSERT_EQ(session.signOn(kPassword), std::nullopt);
    MailMessage injected = message();
    injected.recipient = kMailbox + QStringLiteral(">\r\nRCPT TO:<outro@example.com");
    error = session.send(injected);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->category, MailErrorCategory::Send);
    EXPECT_EQ(error->number, MailErrorNumber::UnknownRecipient);

    MailMessage missing = message();
    missing.attachmentPath = QDir(dir.path()).filePath(QStringLiteral("NAO_EXISTE.TXT"));
    error = session.send(missing);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->category, MailErrorCategory::Send);
    EXPECT_EQ(error->number, MailErrorNumber::AttachmentNotFound);
    EXPECT_TRUE(error->text.contains(QStringLiteral("NAO_EXISTE.TXT")));

    session.signOff();
    EXPECT_FALSE(session.isSignedOn());
    error = session.send(message());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, MailErrorNumber::InvalidSession);

    EXPECT_EQ(server.connections(), 0); // nothing was sent
    EXPECT_TRUE(server.messages().empty());
}

TEST(MailSettingsTest, ReadsTheSmtpKeysAndUsesTheSenderAsUserByDefault) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VEQ_SETTINGS_FILE",
            QDir(dir.path()).filePath(QStringLiteral("veq.ini")).toLocal8Bit());
    ASSERT_TRUE(veq::test::writeSettings({
        {QLatin1String(veq::win::SettingKey::SmtpServer), QStringLiteral(" smtp.example.com ")},
        {QLatin1String(veq::win::SettingKey::SmtpPort), QStringLiteral("465")},
        {QLatin1String(veq::win::SettingKey::SmtpSender), kSender},
        {QLatin1String(veq::win::SettingKey::AgencyMailbox), kMailbox},
    }));

    MailSettings s = MailSettings::fromSettings();
    EXPECT_EQ(s.server, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(s.port, 465);
    EXPECT_TRUE(s.implicitTls);
    EXPECT_EQ(s.sender, kSender);
    EXPECT_TRUE(s.user.isEmpty());
    EXPECT_FALSE(s.needsLogin());
    EXPECT_EQ(s.agencyMailbox, kMailbox);
    EXPECT_TRUE(s.caFile.isEmpty());

    ASSERT_TRUE(veq::test::writeSettings({
        {QLatin1String(veq::win::SettingKey::SmtpUser), QStringLiteral("login-do-posto")},
        {QLatin1String(veq::win::SettingKey::SmtpPort), QStringLiteral("x")},
        {QLatin1String(veq::win::SettingKey::SmtpCaFile),
         QStringLiteral("/etc/veq/autoridade.pem")},
    }));
    s = MailSettings::fromSettings();
    EXPECT_EQ(s.user, QStringLiteral("login-do-posto"));
    EXPECT_TRUE(s.needsLogin());
    EXPECT_EQ(s.port, 0);
    EXPECT_FALSE(s.implicitTls);
    EXPECT_EQ(s.caFile, QStringLiteral("/etc/veq/autoridade.pem"));
    qunsetenv("VEQ_SETTINGS_FILE");
}

TEST(MimeComposition, AttachmentNameOutsideAsciiSurvives) {
    MimeContent content{kSender,
                        kMailbox,
                        QStringLiteral("x"),
                        QStringLiteral("y"),
                        QStringLiteral("relatório çã \"1\".txt"),
                        QByteArray("\xAC\r\n", 3),
                        QDateTime::currentDateTime()};
    const MimeEntity mail = MimeEntity::parse(composeMime(content, newBoundary()));
    const QList<MimeEntity> parts = mail.parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].parameter("Content-Disposition", "filename"), content.attachmentName);
    EXPECT_EQ(parts[1].decodedBody(), content.attachment);
}

} // namespace
