// The settings file the operator may have restricted or shared: a setting written keeps what the
// operator gave the file, and the file is left as it was when it cannot be written.
#include "OperatorAccess.h"
#include "TestProgramFolder.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>

using namespace veq::win;

namespace veq::test {
namespace {

TEST(SettingsFile, ASettingWrittenKeepsTheAccessTheOperatorGaveTheFile) {
    for (const AccessCase& access : operatorAccessCases()) {
        SCOPED_TRACE(access.what);
        TestProgramFolder folder;
        ASSERT_TRUE(Settings::setValue(SettingKey::SmtpServer, QStringLiteral("smtp.antes")));
        if (const QString why = access.give(Settings::iniPath()); !why.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << access.what << ": " << why.toStdString() << '\n';
            continue;
        }
        const SeenAccess given = accessSeen(Settings::iniPath());

        QString notice;
        ASSERT_TRUE(
            Settings::setValue(SettingKey::SmtpServer, QStringLiteral("smtp.depois"), &notice));
        EXPECT_EQ(Settings::value(SettingKey::SmtpServer), QStringLiteral("smtp.depois"));
        EXPECT_EQ(accessSeen(Settings::iniPath()), given);
        EXPECT_EQ(notice, QString());
        EXPECT_FALSE(QFileInfo::exists(Settings::iniPath() + QStringLiteral(".novo")));
    }
}

// Where the copy beside the file cannot be written (tests run as root, whom a read-only folder
// does not stop: a folder in the copy's place stands for it), the setting is refused and the
// file is byte for byte as it was.
TEST(SettingsFile, ASettingThatCannotBeWrittenLeavesTheFileAsItWas) {
    TestProgramFolder folder;
    ASSERT_TRUE(Settings::setValue(SettingKey::SmtpServer, QStringLiteral("smtp.antes")));
    QFile ini(Settings::iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();
    ASSERT_TRUE(QDir().mkpath(Settings::iniPath() + QStringLiteral(".novo/dentro")));
    EXPECT_FALSE(Settings::setValue(SettingKey::SmtpServer, QStringLiteral("smtp.depois")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
}

} // namespace
} // namespace veq::test
