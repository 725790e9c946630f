// The operator's database is replaced only by a whole new set of statements: an import process
// killed midway, a refused commit and a disk that fills leave it byte for byte as it was, and
// the next start clears what a killed import left beside it.
#include "ImportFixture.h"
#include "WorkLeft.h"

#include "common/DatabaseBackup.h"
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/win/Settings.h"
#include "shell/Startup.h"

#include <QFileInfo>
#include <QProcess>

using namespace veq;
using namespace veq::import;
using veq::test::ImportFixture;

namespace {

const QString kFirst = QStringLiteral("REUNIDO_11444777000161.TXT");
const QString kSecond = QStringLiteral("REUNIDO_11222333000181.TXT");

class WholeFileTest : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        db->execute("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST, CSITU) VALUES "
                    "(1, 9, 'Antiga', 191, '2001-01-01', 1)");
        db->execute("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST, CSITU) VALUES "
                    "(1, 10, 'Outra antiga', 11444777000161, '2001-01-01', 2)");
        write(kFirst, bytes(head(100, 1, "11444777000161", "Primeiro")));
        // A statement with many tanks and compartments and a suggestion.
        QStringList lines = head(123, 45, "11222333000181", "Posto");
        lines << "[TB_POSTOTANQU]";
        for (int t = 1; t <= 2000; ++t)
            lines << tank(t);
        lines << "[TB_POSTOTANQUCOMPR]";
        for (int t = 1; t <= 2000; ++t)
            lines << compartment(t, 1);
        lines << "[SUGESTOES]" << row({"123", "45", "Posto", "Mais prazo", "1"}) << "";
        write(kSecond, bytes(lines));
    }

    // The operator's database on the disk, with nothing of the test's connection pending.
    QByteArray operatorFile() {
        db.reset();
        QFile file(folder.databasePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // What the import's work left beside the operator's database (its new database among it).
    QStringList leftBeside() const { return veq::test::workLeftBeside(folder.databasePath()); }

    // A whole batch over both files, as the import screen runs it.
    void importsBothAfterwards() {
        db = folder.open();
        {
            ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
            for (const QString& name : {kFirst, kSecond}) {
                const ListedFile file = batch.examine(dirImp(), name);
                ASSERT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
                const FileOutcome outcome = batch.import(file.state);
                ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
            }
            db.reset();
            batch.replace();
        }
        db = folder.open();
        EXPECT_EQ(count("EMPRS"), 2);
        EXPECT_EQ(count("TB_POSTOTANQU"), 2000);
        EXPECT_EQ(count("TB_POSTOTANQUCOMPR"), 2000);
        EXPECT_EQ(count("SUGESTOES"), 1);
    }
};

TEST_F(WholeFileTest, AnImportKilledMidwayLeavesTheDatabaseAsItWasAndTheNextStartClearsUp) {
    const QByteArray before = operatorFile();
    QProcess import;
    import.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    import.start(QStringLiteral(VEQ_IMPORT_UNTIL_KILLED), {dirImp(), kFirst, kSecond});
    ASSERT_TRUE(import.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("MIDWAY") && import.waitForReadyRead(60000))
        said += import.readAllStandardOutput();
    ASSERT_TRUE(said.contains("MIDWAY")) << "the import process ended: " << import.exitCode();
    // Midway through the second file: the first is in the new database beside the operator's.
    EXPECT_FALSE(leftBeside().isEmpty());
    import.kill();
    ASSERT_TRUE(import.waitForFinished(10000));

    EXPECT_EQ(operatorFile(), before);
    EXPECT_FALSE(leftBeside().isEmpty());
    // The next start finds the database as it was and clears what the import left.
    shell::OperatorDatabase started = shell::openOperatorDatabase();
    EXPECT_EQ(started.how, shell::DatabaseStart::Opened);
    started.db.reset();
    EXPECT_EQ(leftBeside(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + "-wal"));
    EXPECT_EQ(operatorFile(), before);
    importsBothAfterwards();
}

// A database whose name is a link (to a file on a network disk, say) stays a link: the import
// replaces the file it points to, beside it, where its dated copy goes too.
TEST_F(WholeFileTest, ADatabaseThatIsALinkStaysALinkAndItsFileHoldsTheImport) {
    const QByteArray before = operatorFile();
    const QString network = QDir(folder.root()).filePath(QStringLiteral("rede"));
    ASSERT_TRUE(QDir().mkpath(network));
    const QString target = QDir(network).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    ASSERT_TRUE(QFile::rename(folder.databasePath(), target));
    ASSERT_TRUE(QFile::link(target, folder.databasePath()));

    importsBothAfterwards();
    db.reset();

    EXPECT_EQ(QFileInfo(folder.databasePath()).symLinkTarget(), target);
    const QStringList copies = common::databaseBackups(target);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(copies.first()).absolutePath(), network);
    QFile copy(copies.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == before) << "the dated copy is not the database as it was";
    EXPECT_EQ(veq::test::workLeftBeside(target), QStringList());
    EXPECT_EQ(
        QDir(folder.dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QFileInfo(folder.databasePath()).fileName()});
}

TEST_F(WholeFileTest, ARefusedCommitStoresNothingOfTheFileAndTheBatchGoesOn) {
    const QByteArray before = operatorFile();
    db = folder.open();
    {
        ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
        const ListedFile file = batch.examine(dirImp(), kSecond);
        ASSERT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
        batch.session().database().failCommitsForTesting(true);
        const FileOutcome outcome = batch.import(file.state);
        EXPECT_FALSE(outcome.imported);
        EXPECT_TRUE(outcome.message.startsWith(
            QStringLiteral("O Arquivo REUNIDO_11222333000181.TXT não foi importado: ao concluir a "
                           "gravação; nenhum registro deste arquivo foi gravado.")))
            << outcome.message.toStdString();
        EXPECT_EQ(batch.session().database().scalar("SELECT COUNT(*) FROM EMPRS").toInt(), 0);
        batch.session().database().failCommitsForTesting(false);
        EXPECT_TRUE(batch.import(batch.examine(dirImp(), kSecond).state).imported);
        EXPECT_EQ(batch.imported(), 1);
        // Dropped without replace(): the operator's database stays and nothing is left beside it.
    }
    EXPECT_EQ(operatorFile(), before);
    EXPECT_EQ(leftBeside(), QStringList());
    importsBothAfterwards();
}

TEST_F(WholeFileTest, ADiskThatFillsWhileStoringSaysSoAndChangesNothing) {
    const QByteArray before = operatorFile();
    db = folder.open();
    {
        ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
        // The new database may grow by a few pages only: the disk is full long before the end.
        db::Database& fresh = batch.session().database();
        const int pages = fresh.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        fresh.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 5));
        const FileOutcome outcome = batch.import(batch.examine(dirImp(), kSecond).state);
        EXPECT_FALSE(outcome.imported);
        EXPECT_TRUE(outcome.diskFull);
        EXPECT_TRUE(outcome.message.contains(
            QStringLiteral("Não há espaço livre no disco da pasta \"%1\"")
                .arg(QDir::toNativeSeparators(folder.dataDir()))))
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("disk is full")));
        // One full stop ends the message.
        EXPECT_TRUE(outcome.message.endsWith(
            QString::fromUtf8("Libere espaço nesse disco e importe de novo.")))
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("..")));
    }
    EXPECT_EQ(operatorFile(), before);
    EXPECT_EQ(leftBeside(), QStringList());
    importsBothAfterwards();
}

} // namespace
