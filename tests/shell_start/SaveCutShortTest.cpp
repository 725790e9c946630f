// A program killed inside a save that had begun to write the database file (its journal holds the
// pages it was overwriting): the next start undoes that save and keeps every save said before it,
// after keeping the file and the journal whole under dated names, and says so and how to go back.
// A backup copied over the file before that start gets the same: nothing read into it unchecked,
// the file as it lay kept, and the start opens only a database that passes the full check.
#include "DatabaseFileFixture.h"

#include "common/DatabaseIntegrity.h"

namespace veq::test {
namespace {

class SaveCutShort : public DatabaseFile {
protected:
    QString journal() const { return folder.databasePath() + QStringLiteral("-journal"); }
    QStringList interrupted() const {
        return QDir(folder.dataDir())
            .entryList({QStringLiteral("VEQ-VUREZ-interrompido-*")}, QDir::Files, QDir::Name);
    }
    QStringList names() {
        QStringList found;
        const db::Recordset rows = common::state().dbform->query(
            QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP IN (100, 302) ORDER BY 1"));
        for (int i = 0; i < rows.recordCount(); ++i)
            found << rows.at(i, 0).toString();
        return found;
    }
};

TEST_F(SaveCutShort, IsUndoneAfterTheFileAndItsJournalAreKeptWhole) {
    addStatement(100, 1, QStringLiteral("POSTO GRAVADO ANTES"));
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldSaving"));
    ASSERT_TRUE(QFileInfo::exists(journal())) << "the save left no journal";
    const QByteArray fileAsItLay = bytesOf(folder.databasePath());
    const QByteArray journalAsItLay = bytesOf(journal());

    dialogs->expectMessageContaining(
        QStringLiteral("Da última vez, o programa foi interrompido no meio de uma gravação"),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(names(), QStringList{QStringLiteral("POSTO GRAVADO ANTES")});
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_FALSE(QFileInfo::exists(journal()));

    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(kept[1].endsWith(QLatin1String(".MDB-journal")));
    EXPECT_TRUE(bytesOf(QDir(folder.dataDir()).filePath(kept[0])) == fileAsItLay);
    EXPECT_TRUE(bytesOf(QDir(folder.dataDir()).filePath(kept[1])) == journalAsItLay);
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.contains(native(QDir(folder.dataDir()).filePath(kept[0]))))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("dê ao arquivo"))) << said.toStdString();
}

// The operator's backup copied over the database after the kill, the journal left beside it: no
// journal tells the file it was written on, so the backup as it lay is kept whole first, and the
// words name it as the way back; what the start opens passes the full check, and the backup's own
// rows are in it.
TEST_F(SaveCutShort, ABackupCopiedOverTheFileIsKeptWholeAsTheWayBack) {
    addStatement(100, 1, QStringLiteral("POSTO DA CÓPIA"));
    const QByteArray backup = bytesOf(folder.databasePath());
    addStatement(100, 2, QStringLiteral("POSTO GRAVADO DEPOIS DA CÓPIA"));
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldSaving"));
    ASSERT_TRUE(QFileInfo::exists(journal()));
    writeBytes(folder.databasePath(), backup);

    dialogs->expectMessageContaining(QStringLiteral("foi posto no lugar deste, ele é o arquivo"),
                                     ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_TRUE(names().contains(QStringLiteral("POSTO DA CÓPIA")));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(bytesOf(QDir(folder.dataDir()).filePath(kept[0])) == backup);
    EXPECT_TRUE(
        dialogs->shown().back().prompt.contains(native(QDir(folder.dataDir()).filePath(kept[0]))));
}

} // namespace
} // namespace veq::test
