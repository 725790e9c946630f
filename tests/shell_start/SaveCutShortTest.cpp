// A program killed inside a save leaves that save's journal beside the database file; the next
// start settles it before anything opens the file:
// - a journal of a save that had not begun to write the file holds nothing the file needs: it is
//   dropped, and nothing is said;
// - a journal that holds pages the file may need is read in (the save undone, every save said
//   before it kept), after the file and the journal are kept whole under dated names, and the
//   words say so and how to go back; a backup copied over the file before that start gets the
//   same, and the way back, followed literally, opens the backup as it lay;
// - a journal that does not fit the file lying there (a backup copied over it, whose own file
//   passes the full check and does not with the journal read in) is left out: the backup opens
//   as it was, the journal set aside byte for byte under the name the words give.
// The start opens only a database that passes the full check.
#include "CrashFixture.h"
#include "FailedCalls.h"

#include "common/DatabaseIntegrity.h"

namespace veq::test {
namespace {

class SaveCutShort : public CrashFixture {
protected:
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
    const QByteArray fileAsItLay = bytesOf(database());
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
    EXPECT_TRUE(bytesOf(kept[0]) == fileAsItLay);
    EXPECT_TRUE(bytesOf(kept[1]) == journalAsItLay);
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.contains(native(kept[0]))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("dê ao arquivo"))) << said.toStdString();
}

// Killed at each call of a save until the journal it leaves holds pages and no header the engine
// reads yet (the header is written once they are on the disk, before the file is): the save had not
// begun to write the file. The next start drops it and says nothing of it; the file opens with
// every save said before, and a new version's upgrade of it goes through.
TEST_F(SaveCutShort, AJournalThatWroteNothingIsDroppedWithoutAWord) {
    addStatement(100, 1, QStringLiteral("POSTO GRAVADO ANTES"));
    const QByteArray before = bytesOf(database());
    // The engine's journal header: its magic, then the number of pages it holds.
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    bool found = false;
    for (int n = 1; n < 40 && !found; ++n) {
        QFile::remove(journal());
        writeBytes(database(), before);
        QProcess program;
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), "change", EIO, n, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"), database() + QStringLiteral("*"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("HeldActing")});
        ASSERT_TRUE(program.waitForStarted());
        program.write("Arm\nSave 7\n");
        program.closeWriteChannel();
        QByteArray said;
        while (said.count("DONE") < 2 && program.state() == QProcess::Running &&
               program.waitForReadyRead(30000))
            said += program.readAllStandardOutput();
        program.kill();
        program.waitForFinished();
        // Pages written, their header not yet (its magic is written last, once they are on
        // the disk), or no page counted in it.
        const QByteArray left = bytesOf(journal());
        found =
            left.size() > 12 &&
            (left.at(0) == '\0' || (left.startsWith(magic) && left.mid(8, 4) == QByteArray(4, 0)));
    }
    ASSERT_TRUE(found) << "no kill left a journal without pages";
    // A new version installed meanwhile: the start upgrades the database, which a journal left
    // beside it would stand in the way of.
    installNewerTemplate();

    dialogs->expectMessageContaining(QStringLiteral("O banco de dados foi atualizado"), ui::Ok,
                                     ui::OkOnly | ui::Information);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(names(), QStringList{QStringLiteral("POSTO GRAVADO ANTES")});
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(interrupted(), QStringList());
    closeTheProgram();
    EXPECT_EQ(workLeftBeside(database()), QStringList());
}

// The operator's backup copied over the database after the kill, the journal left beside it: no
// journal tells the file it was written on, so the backup as it lay is kept whole first, and the
// words name it as the way back; what the start opens passes the full check, and the backup's own
// rows are in it. The way back, followed literally, opens the backup as it lay, without a word.
TEST_F(SaveCutShort, ABackupCopiedOverTheFileIsKeptWholeAsTheWayBack) {
    addStatement(100, 1, QStringLiteral("POSTO DA CÓPIA"));
    const QByteArray backup = bytesOf(database());
    const Rows ofTheBackup = rowsOfFile(database());
    addStatement(100, 2, QStringLiteral("POSTO GRAVADO DEPOIS DA CÓPIA"));
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldSaving"));
    ASSERT_TRUE(QFileInfo::exists(journal()));
    writeBytes(database(), backup);

    dialogs->expectMessageContaining(QStringLiteral("foi posto no lugar deste, ele é o arquivo"),
                                     ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_TRUE(names().contains(QStringLiteral("POSTO DA CÓPIA")));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    closeTheProgram();
    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(bytesOf(kept[0]) == backup);
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.contains(native(kept[0])));

    // The way back, as the words give it.
    const QString wayBack =
        QStringLiteral("feche o programa sem lançar dados, dê ao arquivo \"%1\" "
                       "o nome \"VEQ-VUREZ.MDB\" (sem o arquivo \"%2\") e abra "
                       "o programa de novo.")
            .arg(native(kept[0]), native(kept[1]));
    ASSERT_TRUE(said.endsWith(wayBack)) << said.toStdString();
    ASSERT_EQ(
        ::rename(QFile::encodeName(kept[0]).constData(), QFile::encodeName(database()).constData()),
        0);
    const size_t shown = dialogs->shown().size();
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(shownSince(shown), QStringList());
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_TRUE(rowsOf(*common::state().dbform) == ofTheBackup);
    closeTheProgram();
    EXPECT_EQ(interrupted(), QStringList{kept[1]});
}

// A backup taken before much work, copied over the file after a kill inside a save: the journal's
// pages, of the file as that work left it, do not fit it (with them read in, it does not pass the
// full check), and the backup alone does. It opens as it was; the journal is set aside byte for
// byte, named, and no later start touches it.
TEST_F(SaveCutShort, AJournalThatDoesNotFitABackupIsLeftOutAndSetAside) {
    const QByteArray backup = bytesOf(database());
    const Rows ofTheBackup = rowsOfFile(database());
    {
        auto db = folder.open();
        for (int n = 1; n <= 400; ++n)
            db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, "
                                       "CSITU) VALUES (304, ?, ?, ?, 1)"),
                        {n, QStringLiteral("POSTO SALVO %1").arg(n), QString(60, u'R')});
    }
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldSaving"));
    const QByteArray journalBytes = bytesOf(journal());
    ASSERT_FALSE(journalBytes.isEmpty());
    ASSERT_TRUE(QFile::remove(database()));
    writeBytes(database(), backup);

    dialogs->expectMessageContaining(
        QStringLiteral("Com esse arquivo, o banco de dados não passa na conferência completa"),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_TRUE(rowsOf(*common::state().dbform) == ofTheBackup);
    closeTheProgram();
    EXPECT_FALSE(QFileInfo::exists(journal()));
    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    EXPECT_TRUE(bytesOf(kept[0]) == journalBytes);
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(native(kept[0])));

    const size_t shown = dialogs->shown().size();
    ASSERT_TRUE(load());
    EXPECT_EQ(shownSince(shown), QStringList());
    closeTheProgram();
    EXPECT_EQ(interrupted(), kept);
    EXPECT_TRUE(bytesOf(kept[0]) == journalBytes);
}

} // namespace
} // namespace veq::test
