// A read-only database file or data folder: the start-up names it, opens nothing and leaves
// nothing behind. Root may write anywhere, so under root each case runs again in a child test
// program as an unprivileged user.
#include "FileBytes.h"
#include "ShellFixture.h"

namespace veq::test {
namespace {

enum class ReadOnlyPlace { File, Folder };

class ReadOnlyStart : public ShellFixture, public ::testing::WithParamInterface<ReadOnlyPlace> {};

TEST_P(ReadOnlyStart, IsNamedAndNothingIsWrittenOrLeftBehind) {
    if (runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    const bool folderCase = GetParam() == ReadOnlyPlace::Folder;
    const QString readOnly = folderCase ? folder.dataDir() : folder.databasePath();
    const QByteArray before = bytesOf(folder.databasePath());
    const QStringList filesBefore =
        QDir(folder.dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(QFile::setPermissions(
        readOnly, folderCase ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner));

    dialogs->expectMessageContaining(QStringLiteral("\"%1\" está somente para leitura (read-only)")
                                         .arg(QDir::toNativeSeparators(readOnly)),
                                     ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();

    EXPECT_EQ(QDir(folder.dataDir())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .join(QLatin1Char(' ')),
              filesBefore.join(QLatin1Char(' ')));
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the file changed";
    QFile::setPermissions(readOnly, folderCase ? QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
    // Once writable again, the next start opens it.
    ASSERT_TRUE(load());
    EXPECT_TRUE(common::state().dbform);
}

INSTANTIATE_TEST_SUITE_P(Database, ReadOnlyStart,
                         ::testing::Values(ReadOnlyPlace::File, ReadOnlyPlace::Folder),
                         [](const auto& info) {
                             return info.param == ReadOnlyPlace::File ? "File" : "Folder";
                         });

} // namespace
} // namespace veq::test
