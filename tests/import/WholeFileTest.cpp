// A file is stored whole or not at all: an import process killed midway and a disk that fills
// at the commit leave none of its rows, and the file can then be imported again.
#include "ImportFixture.h"
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"

#include <QProcess>

using namespace veq;
using namespace veq::import;
using veq::test::ImportFixture;

namespace {

const QString kFile = QStringLiteral("REUNIDO_11222333000181.TXT");

class WholeFileTest : public ImportFixture {
protected:
    // A statement with many tanks and compartments and a suggestion.
    void writeStatement() {
        QStringList lines = {"[EMPRS]", establishment(123, 45, "11222333000181", "Posto"),
                             "[TB_POSTOTANQU]"};
        for (int t = 1; t <= 2000; ++t)
            lines << tank(t);
        lines << "[TB_POSTOTANQUCOMPR]";
        for (int t = 1; t <= 2000; ++t)
            lines << compartment(t, 1);
        lines << "[SUGESTOES]" << row({"123", "45", "Posto", "Mais prazo", "1"}) << "";
        write(kFile, bytes(lines));
    }

    int storedRows() const {
        return count("EMPRS") + count("TB_POSTOTANQU") + count("TB_POSTOTANQUCOMPR") +
               count("SUGESTOES");
    }

    FileOutcome importFile() {
        const ListedFile file = examineListedFile(*db, dirImp(), kFile);
        EXPECT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
        return EMPRSimp(*db, file.state);
    }

    void importsAgainWhole() {
        const FileOutcome again = importFile();
        ASSERT_TRUE(again.imported) << again.message.toStdString();
        EXPECT_EQ(storedRows(), 1 + 2000 + 2000 + 1);
    }
};

TEST_F(WholeFileTest, AnImportKilledMidwayStoresNothingAndTheFileComesInAgain) {
    writeStatement();
    QProcess import;
    import.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    import.start(QStringLiteral(VEQ_IMPORT_UNTIL_KILLED), {dirImp(), kFile});
    ASSERT_TRUE(import.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("MIDWAY") && import.waitForReadyRead(60000))
        said += import.readAllStandardOutput();
    ASSERT_TRUE(said.contains("MIDWAY")) << "the import process ended: " << import.exitCode();
    // Midway: the establishment and the tanks are stored in the open transaction.
    import.kill();
    ASSERT_TRUE(import.waitForFinished(10000));

    EXPECT_EQ(storedRows(), 0);
    importsAgainWhole();
}

TEST_F(WholeFileTest, ADiskFullAtTheCommitStoresNothingAndTheFileComesInAgain) {
    writeStatement();
    db->failCommitsForTesting(true);
    const FileOutcome outcome = importFile();
    EXPECT_FALSE(outcome.imported);
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("O Arquivo REUNIDO_11222333000181.TXT não foi importado: ao concluir a "
                       "gravação")))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("nenhum registro deste arquivo foi "
                                                        "gravado")));
    EXPECT_EQ(storedRows(), 0);

    db->failCommitsForTesting(false);
    importsAgainWhole();
}

TEST_F(WholeFileTest, ADiskThatFillsWhileStoringStoresNothing) {
    writeStatement();
    // The database may grow by a few pages only: the disk is full long before the file's end.
    const int pages = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
    db->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 5));
    const FileOutcome outcome = importFile();
    EXPECT_FALSE(outcome.imported);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("nenhum registro deste arquivo foi "
                                                        "gravado")))
        << outcome.message.toStdString();
    EXPECT_EQ(storedRows(), 0);

    db->execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    importsAgainWhole();
}

} // namespace
