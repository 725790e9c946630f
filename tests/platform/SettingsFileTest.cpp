// The settings file the operator may have restricted, shared or written by hand: settings written
// keep what the operator gave the file and every other key it holds, and the file is left as it
// was when they cannot be written.
#include "FileBytes.h"
#include "OperatorAccess.h"
#include "TestProgramFolder.h"
#include "common/PartFiles.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>
#include <iostream>

using namespace veq::win;

namespace veq::test {
namespace {

QStringList entriesBeside(const QString& file) {
    return QFileInfo(file).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot);
}

TEST(SettingsFile, ASettingWrittenKeepsTheAccessTheOperatorGaveTheFile) {
    for (const AccessCase& access : operatorAccessCases()) {
        SCOPED_TRACE(access.what);
        TestProgramFolder folder;
        ASSERT_TRUE(
            common::saveSettings({{QLatin1String(SettingKey::SmtpServer), "smtp.antes"}}).ok());
        if (const QString why = access.give(Settings::iniPath()); !why.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << access.what << ": " << why.toStdString() << '\n';
            continue;
        }
        const SeenAccess given = accessSeen(Settings::iniPath());
        const QStringList beside = entriesBeside(Settings::iniPath());

        const IniWritten written =
            common::saveSettings({{QLatin1String(SettingKey::SmtpServer), "smtp.depois"}});
        EXPECT_EQ(written.failure, QString());
        EXPECT_EQ(written.notice, QString());
        EXPECT_EQ(Settings::value(SettingKey::SmtpServer), QStringLiteral("smtp.depois"));
        EXPECT_EQ(accessSeen(Settings::iniPath()), given);
        EXPECT_EQ(entriesBeside(Settings::iniPath()), beside);
    }
}

// Every text reads back as it was written, and every key the file held stays with its value,
// as QSettings reads them: the operator's own lines, lists and groups among them.
TEST(SettingsFile, EveryValueReadsBackAsWrittenAndTheOtherKeysStay) {
    TestProgramFolder folder;
    writeBytes(Settings::iniPath(), "; do operador\n"
                                    "[General]\nPDF_OUTPUT_DIR=~/Meus PDFs\nLISTA=a, \"b,c\", d\n"
                                    "[outro grupo]\nchave com espaço=valor ; comentário\n");
    const QSettings before(Settings::iniPath(), QSettings::IniFormat);
    QMap<QString, QVariant> kept;
    for (const QString& key : before.allKeys())
        kept.insert(key, before.value(key));
    ASSERT_EQ(kept.size(), 3);

    const QString texts[] = {
        QString(),
        QStringLiteral("smtp.provedor.com.br"),
        QStringLiteral(" espaços nas pontas "),
        QStringLiteral("a;b,c=d"),
        QStringLiteral("aspas \" e barra \\ e \\x41"),
        QStringLiteral("linha\nnova\ttab\rvolta"),
        QString::fromUtf8("controle \x01"
                          "f e \x1f"
                          "A"),
        QStringLiteral("@ByteArray(texto)"),
        QStringLiteral("@@dois"),
        QString::fromUtf8("São José, órgão: ação ✓ 😀"),
        QStringLiteral("\"entre aspas\""),
        QStringLiteral("#não é comentário"),
        QStringLiteral("; nem este"),
        QStringLiteral("[nem um grupo]"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const IniWritten written =
            common::saveSettings({{QLatin1String(SettingKey::SmtpServer), text},
                                  {QStringLiteral("VEQ_1_2/statement"), text}});
        ASSERT_EQ(written.failure, QString());
        const QSettings after(Settings::iniPath(), QSettings::IniFormat);
        EXPECT_EQ(after.value(QLatin1String(SettingKey::SmtpServer)), QVariant(text));
        EXPECT_EQ(after.value(QStringLiteral("VEQ_1_2/statement")), QVariant(text));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(after.allKeys().size(), kept.size() + 2);
    }
}

// What keeps the settings from being written leaves the file byte for byte as it was, nothing
// beside it, and is said in the operator's words.
TEST(SettingsFile, SettingsThatCannotBeWrittenLeaveTheFileAsItWas) {
    enum class Place { File, Folder, LinkToItself };
    struct Failure {
        const char* what;
        Place place;       // what is at the file's name
        QByteArray file;   // the file as the operator has it
        bool recordFails;  // the record of the program's work cannot be written
        const char* words; // what the failure says
    };
    const Failure failures[] = {
        {"the record of the work cannot be written", Place::File,
         "[General]\nSMTP_SERVER=smtp.antes\n", true, "não foi possível anotar o trabalho"},
        {"a value QSettings keeps as bytes", Place::File, "[General]\nCHAVE=@ByteArray(abc)\n",
         false, "o valor de \"CHAVE\" nele não é um texto que o programa saiba gravar de volta"},
        {"a folder in the file's place", Place::Folder, {}, false, "no lugar dele há uma pasta"},
        {"a link that leads back to itself",
         Place::LinkToItself,
         {},
         false,
         "leva de volta a si mesmo"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        TestProgramFolder folder;
        if (failure.place == Place::Folder)
            ASSERT_TRUE(QDir().mkdir(Settings::iniPath()));
        else if (failure.place == Place::LinkToItself)
            ASSERT_TRUE(QFile::link(Settings::iniPath(), Settings::iniPath()));
        else
            writeBytes(Settings::iniPath(), failure.file);
        const QStringList beside = entriesBeside(Settings::iniPath());
        const PartFile part = [&](const QString& file) -> QString {
            if (failure.recordFails)
                throw RunTimeError(kPathFileAccessError,
                                   QStringLiteral("não foi possível anotar o trabalho"));
            return file + QStringLiteral(".parte-do-teste");
        };

        const IniWritten written = Settings::setValues(
            {{QLatin1String(SettingKey::SmtpServer), QStringLiteral("smtp.depois")},
             {QLatin1String(SettingKey::SmtpPort), QStringLiteral("465")}},
            part);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.failure.contains(QString::fromUtf8(failure.words)))
            << written.failure.toStdString();
        if (failure.place == Place::File) {
            EXPECT_EQ(bytesOf(Settings::iniPath()), failure.file);
        }
        if (failure.place == Place::LinkToItself) {
            EXPECT_TRUE(QFileInfo(Settings::iniPath()).isSymLink());
        }
        EXPECT_EQ(entriesBeside(Settings::iniPath()), beside);
    }
}

} // namespace
} // namespace veq::test
