// Another program reads the database (opens it with the key, reads a row, closes it) right after
// the operator's act that ends a connection of the program's: the main screen's export, the list's
// Exportar, the frame closed and opened again. It reads what the program saved, nothing of the
// engine's is left beside the file, and a save the program makes after it is seen by the other
// program.
#include "FileBytes.h"
#include "StatementsFixture.h"
#include "platform/ui/Controls.h"

#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace veq::test {
namespace {

enum class Act { MainScreensExport, ListsExport, FrameClosedAndOpenedAgain };

const char* nameOf(Act act) {
    switch (act) {
    case Act::MainScreensExport:
        return "MainScreensExport";
    case Act::ListsExport:
        return "ListsExport";
    default:
        return "FrameClosedAndOpenedAgain";
    }
}

void PrintTo(Act act, std::ostream* os) {
    *os << nameOf(act);
}

class ReadByAnotherProgram : public StatementsFixture, public ::testing::WithParamInterface<Act> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1"));
    }

    // The other program, run whole: the first value of `query`'s first row.
    static QByteArray readByAnother(const QString& query) {
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("ReadOnce"), query});
        EXPECT_TRUE(other.waitForFinished(60000));
        const QByteArray said = other.readAll().trimmed();
        EXPECT_TRUE(said.startsWith("READ")) << said.toStdString();
        return said.mid(5);
    }

    void act(Act act) {
        QTemporaryDir target;
        switch (act) {
        case Act::MainScreensExport: {
            // The frame open behind, with its connection.
            listByMenu();
            screen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
            clickLabel(screen->lblGerco);
            int row = -1;
            for (int r = 0; r < screen->fgrVEQ->rowCount(); ++r)
                if (common::rowKey(screen->fgrVEQ, r) ==
                    common::StatementKey{kPostoA.nmuncp, kPostoA.nseqnc})
                    row = r;
            ASSERT_GE(row, 0);
            chooseRow(screen->fgrVEQ, row);
            click(screen->Command2);
            dialogs->expectFolder(target.path());
            click(screen->cmdPasta);
            dialogs->expectMessageContaining(QStringLiteral("Exportação Concluída"), ui::No);
            click(screen->cmdExportar);
            dialogs->verifyDone();
            break;
        }
        case Act::ListsExport: {
            auto& list = listByMenu();
            // The name saved behind the list since it showed it (the save below): the operator
            // orders the list again, which shows it as stored, and chooses from it.
            click(list.Option1->value() ? list.Option2 : list.Option1);
            clickRowOf(list, kPostoA.nmuncp, kPostoA.nseqnc);
            dialogs->expectFolder(target.path());
            dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
            dialogs->answerEveryMessage();
            click(list.cmdExprt);
            settle();
            break;
        }
        case Act::FrameClosedAndOpenedAgain:
            listByMenu();
            frame().close();
            settle();
            ASSERT_FALSE(frame().isLoaded());
            listByMenu();
            break;
        }
        ASSERT_EQ(stored(QStringLiteral("SELECT CSITU FROM EMPRS")),
                  act == Act::FrameClosedAndOpenedAgain ? QStringLiteral("1")
                                                        : QStringLiteral("2"));
    }
};

TEST_P(ReadByAnotherProgram, LeavesNothingBesideTheFileAndSeesTheNextSave) {
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("act " + std::to_string(n));
        act(GetParam());
        EXPECT_EQ(readByAnother(QStringLiteral("SELECT CSITU FROM EMPRS")).toStdString(),
                  GetParam() == Act::FrameClosedAndOpenedAgain ? "1" : "2");
        for (const char* beside : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + QLatin1String(beside)))
                << beside;
        EXPECT_EQ(databaseFilesRemovedWhileOpen(), QStringList());
        const QString name = QStringLiteral("POSTO SALVO %1").arg(n);
        ASSERT_TRUE(common::state().dbVurez);
        common::state().dbVurez->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ?"),
                                         {name});
        EXPECT_EQ(readByAnother(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS")).toStdString(),
                  name.toStdString());
        folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1"));
    }
}

INSTANTIATE_TEST_SUITE_P(After, ReadByAnotherProgram,
                         ::testing::Values(Act::MainScreensExport, Act::ListsExport,
                                           Act::FrameClosedAndOpenedAgain),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

} // namespace
} // namespace veq::test
