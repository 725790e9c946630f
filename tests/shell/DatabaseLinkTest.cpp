// A database whose name is a link to its file elsewhere (a network disk, say) stays a link
// through whatever replaces the database at the start: the upgrade and the restore of a dated
// copy replace the file it points to, beside it, where its dated copies are.
#include "FileBytes.h"
#include "ShellFixture.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

namespace veq::test {
namespace {

class DatabaseLink : public ShellFixture {};

TEST_F(DatabaseLink, TheUpgradeReplacesTheFileTheLinkPointsTo) {
    addStatement(100, 1, QStringLiteral("POSTO DA REDE"));
    const QString file = moveDatabaseBehindALink();
    const QByteArray before = bytesOf(file);
    installNewerTemplate();
    dialogs->expectMessageContaining(QStringLiteral("O banco de dados foi atualizado"), ui::Ok,
                                     ui::OkOnly | ui::Information);
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    common::state().dbform.reset();
    expectStillALinkTo(file);
    EXPECT_EQ(db::Database::open(file, kTestDatabaseKey)->userVersion(), core::kSchemaVersion + 1);
    EXPECT_EQ(db::Database::open(file, kTestDatabaseKey)
                  ->scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS"))
                  .toString(),
              QStringLiteral("POSTO DA REDE"));
    const QStringList copies = common::databaseBackups(file);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(copies.first()).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_TRUE(bytesOf(copies.first()) == before);
}

// The file the link points to is gone but its dated copies are beside it: the newest is restored
// there when the operator says so.
TEST_F(DatabaseLink, TheRestoreOfACopyPutsItWhereTheLinkPoints) {
    const QString file = moveDatabaseBehindALink();
    QStringList copies;
    for (int day = 1; day <= 2; ++day) {
        addStatement(100, day, QStringLiteral("POSTO DO DIA %1").arg(day));
        copies << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                         QDateTime(QDate(2026, 11, day), QTime(9, 0)));
    }
    ASSERT_EQ(common::databaseBackups(file), copies);
    ASSERT_TRUE(QFile::remove(file));
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    expectStillALinkTo(file);
    EXPECT_TRUE(bytesOf(file) == bytesOf(copies.last())) << "the file is not the newest copy";
}

} // namespace
} // namespace veq::test
