#include "TestProgramFolder.h"
#include "WrittenSettings.h"
#include "platform/win/Settings.h"
#include "platform/win/WinIni.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace veq::win;

namespace {

class SettingsSnapshotTest : public ::testing::Test {
protected:
    void writeShortDate(const char* style) {
        QFile file(QDir(folder.windowsDir()).filePath(QStringLiteral("WIN.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write(QByteArray("[intl]\nsShortDate=") + style + "\n");
    }
    // Writes the settings file behind the program's back, as the operator's editor does.
    static void writePdfFolder(const QString& folderName) {
        QSettings ini(Settings::iniPath(), QSettings::IniFormat);
        ini.setValue(QString::fromLatin1(SettingKey::PdfOutputDir), folderName);
        ini.sync();
    }

    veq::test::TestProgramFolder folder;
};

TEST_F(SettingsSnapshotTest, AnOperationKeepsTheValuesItReadFirst) {
    writeShortDate("dd/MM/yyyy");
    writePdfFolder(QStringLiteral("/primeira"));
    const SettingsSnapshot operation;
    EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Settings::value(SettingKey::PdfOutputDir), QStringLiteral("/primeira"));

    writeShortDate("yyyy-MM-dd");
    writePdfFolder(QStringLiteral("/segunda"));
    EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Settings::value(SettingKey::PdfOutputDir), QStringLiteral("/primeira"));
    {
        const SettingsSnapshot inner; // a step of the same operation shares what it read
        EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
    }
    EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
}

TEST_F(SettingsSnapshotTest, ASettingChangedBetweenTwoOperationsIsSeenByTheSecond) {
    writeShortDate("dd/MM/yyyy");
    writePdfFolder(QStringLiteral("/primeira"));
    {
        const SettingsSnapshot first;
        EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(Settings::value(SettingKey::PdfOutputDir), QStringLiteral("/primeira"));
    }
    writeShortDate("yyyy-MM-dd");
    writePdfFolder(QStringLiteral("/segunda"));
    const SettingsSnapshot second;
    EXPECT_EQ(intlShortDate(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(Settings::value(SettingKey::PdfOutputDir), QStringLiteral("/segunda"));
}

TEST_F(SettingsSnapshotTest, WithoutAnOperationEveryReadGoesToTheFiles) {
    writeShortDate("dd/MM/yyyy");
    EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
    writeShortDate("yyyy-MM-dd");
    EXPECT_EQ(intlShortDate(), QStringLiteral("yyyy-MM-dd"));
}

TEST_F(SettingsSnapshotTest, WhatTheProgramWritesDuringAnOperationIsReadBack) {
    const SettingsSnapshot operation;
    EXPECT_EQ(Settings::value(SettingKey::PdfOutputDir), QString());
    ASSERT_TRUE(veq::test::writeSettings(
        {{QLatin1String(SettingKey::PdfOutputDir), QStringLiteral("/escolhida")}}));
    EXPECT_EQ(Settings::value(SettingKey::PdfOutputDir), QStringLiteral("/escolhida"));
}

TEST_F(SettingsSnapshotTest, AMissingWinIniKeepsItsUsualValuesThroughTheOperation) {
    const SettingsSnapshot operation;
    EXPECT_EQ(intlDecimal(), QStringLiteral(","));
    EXPECT_EQ(intlThousand(), QStringLiteral("."));
    EXPECT_EQ(intlShortDate(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(readProfileString(QStringLiteral("INTL"), QStringLiteral("sDecimal")),
              QStringLiteral("&"));
}

} // namespace
