// The key file's 256 bits key the database as a raw key; a database keyed with the key file's text
// as a pass phrase, as earlier versions keyed it, is re-keyed once at the start, beside the old
// file and after a dated copy, so that a kill at any moment leaves the old file whole.
#include "FileBytes.h"
#include "ShellFixture.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

#include <QProcess>

namespace veq::test {
namespace {

bool opensWith(const QString& path, const QString& key) {
    try {
        db::Database::openReadOnly(path, key);
        return true;
    } catch (const db::EngineError&) {
        return false;
    }
}

class RawKey : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        qunsetenv("VEQ_DATABASE_KEY");
        rawKey = win::makeDatabaseKey();
        oldKey = win::databaseKeyOldForm();
    }

    // The database opens with the raw key alone and still holds the statement.
    void expectRekeyed() {
        ASSERT_TRUE(common::state().dbform);
        EXPECT_EQ(common::state()
                      .dbform->scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 301"))
                      .toString(),
                  QStringLiteral("POSTO ANTIGO"));
        common::state().dbform.reset();
        EXPECT_TRUE(opensWith(folder.databasePath(), rawKey));
        EXPECT_FALSE(opensWith(folder.databasePath(), oldKey));
        EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
    }

    QString rawKey;
    QString oldKey;
};

TEST_F(RawKey, TheKeyFilesBitsKeyTheDatabaseAsARawKey) {
    EXPECT_EQ(rawKey, QStringLiteral("x'%1'").arg(oldKey));
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    // The key file is there: a new database is made on the operator's word.
    dialogs->expectMessageContaining(QStringLiteral("Deseja criar um banco de dados novo, vazio, "
                                                    "nessa pasta?"),
                                     ui::Yes, ui::YesNo | ui::Question | ui::DefaultButton2);
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Created);
    common::state().dbform.reset();
    EXPECT_TRUE(opensWith(folder.databasePath(), rawKey));
    EXPECT_FALSE(opensWith(folder.databasePath(), oldKey));
}

TEST_F(RawKey, ADatabaseKeyedTheOldWayIsRekeyedOnceKeepingADatedCopy) {
    keyDatabaseTheOldWay();
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    ASSERT_TRUE(load());
    expectRekeyed();
    const QStringList copies = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(bytesOf(copies.first()) == oldBytes) << "the copy differs from the old file";

    // The next start opens it as it is.
    screen.reset();
    common::resetState();
    const QByteArray rekeyed = bytesOf(folder.databasePath());
    ASSERT_TRUE(load());
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == rekeyed) << "the file changed";
    EXPECT_EQ(common::databaseBackups(folder.databasePath()).size(), 1);
}

// A database whose name is a link keeps it: the re-keyed file replaces the file it points to,
// and the dated copy is beside that file.
TEST_F(RawKey, TheRekeyReplacesTheFileALinkPointsTo) {
    keyDatabaseTheOldWay();
    const QString file = moveDatabaseBehindALink();
    const QByteArray oldBytes = bytesOf(file);
    ASSERT_TRUE(load());
    expectRekeyed();
    expectStillALinkTo(file);
    const QStringList copies = common::databaseBackups(file);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(copies.first()).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_TRUE(bytesOf(copies.first()) == oldBytes) << "the copy differs from the old file";
}

class RekeyKilled : public RawKey, public ::testing::WithParamInterface<const char*> {};

TEST_P(RekeyKilled, LeavesTheOldFileWholeAndTheNextStartFinishesIt) {
    keyDatabaseTheOldWay();
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    ASSERT_TRUE(startKilledBefore(GetParam()));

    EXPECT_TRUE(bytesOf(folder.databasePath()) == oldBytes) << "the old file changed";
    EXPECT_TRUE(opensWith(folder.databasePath(), oldKey));
    ASSERT_TRUE(load());
    expectRekeyed();
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, RekeyKilled,
                         ::testing::Values("Backup", "FreshCopy", "Swap"),
                         [](const auto& info) { return std::string("Before") + info.param; });

} // namespace
} // namespace veq::test
