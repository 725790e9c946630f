// A folder setting names the same folder wherever the program is started from: "~" is the home,
// and a relative path is taken from the home, never from the current folder.
#include "TestProgramFolder.h"
#include "WrittenSettings.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veq::win;

namespace {

struct FolderCase {
    const char* written;
    const char* expected; // under the home unless it starts with "/"
};

const FolderCase kCases[] = {
    {"~/veqdata", "veqdata"},      {"~", ""},
    {"veqdata", "veqdata"},        {"./dados/../veqdata", "veqdata"},
    {"/srv/veq", "/srv/veq"},      {"/srv/veq/", "/srv/veq"},
    {"~user/x", "~user/x"}, // another user's home is not guessed: a folder of that name
};

class FolderSettings : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        // Started from another folder, as from a desktop launcher or a terminal elsewhere.
        previous = QDir::currentPath();
        QDir::setCurrent(QDir::tempPath());
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        qputenv("HOME", savedHome);
    }

    QString expected(const FolderCase& c) const {
        const QString e = QString::fromLatin1(c.expected);
        return e.startsWith(QLatin1Char('/')) ? e : QDir::cleanPath(home.path() + QLatin1Char('/') + e);
    }

    veq::test::TestProgramFolder folder;
    QTemporaryDir home;
    QByteArray savedHome = qgetenv("HOME");
    QString previous;
};

TEST_F(FolderSettings, AreFullPathsFromTheHome) {
    for (const char* key : {SettingKey::DataDir, SettingKey::PdfOutputDir, SettingKey::WindowsDir,
                            SettingKey::ProgramDir})
        for (const FolderCase& c : kCases) {
            SCOPED_TRACE(std::string(key) + " = " + c.written);
            // From the environment and from the settings file alike.
            qputenv((std::string("VEQ_") + key).c_str(), c.written);
            EXPECT_EQ(Settings::value(key), expected(c));
            qunsetenv((std::string("VEQ_") + key).c_str());
            ASSERT_TRUE(
                veq::test::writeSettings({{QLatin1String(key), QString::fromLatin1(c.written)}}));
            EXPECT_EQ(Settings::value(key), expected(c));
        }
    qputenv("VEQ_DATA_DIR", "~/veqdata");
    EXPECT_EQ(databasePath(), QDir(home.path()).filePath(QStringLiteral("veqdata/VEQ-VUREZ.MDB")));
}

} // namespace
