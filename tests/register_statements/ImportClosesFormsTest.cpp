#include "StatementsFixture.h"
#include "SubmissionLines.h"

#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/win/Settings.h"

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

namespace veq::test {
namespace {

using forms::station::frmVurezRespnContt;
using import::ui::frmImportacao;
using import::ui::frmImportacaoDir;

const QString kNotImported =
    QStringLiteral("A importação não foi feita e o banco de dados não foi alterado: uma tela com "
                   "dados digitados e não gravados ficou aberta. Grave ou abandone esses dados e "
                   "clique em Importar de novo.");

// The import replaces every statement: POSTO A's responsible person, typed in the frame, is asked
// about first. Cancelar keeps it and imports nothing; Não and Sim close it, and the statement the
// file brings under POSTO A's code holds only what the file holds.
class ImportWithAFormOpen : public StatementsFixture,
                            public ::testing::WithParamInterface<ui::MsgResult> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        ASSERT_TRUE(importDir.isValid());
        QFile file(QDir(importDir.path()).filePath(QStringLiteral("REUNIDO_11222333000181.TXT")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(submissionBytes(submissionHead(100, 5, QStringLiteral("11222333000181"),
                                                  QStringLiteral("POSTO IMPORTADO"))));
    }

    // The main screen's import, its access code typed, its folder chosen in its chooser.
    frmImportacao& openImport() {
        dialogs->expectInput(QStringLiteral("Digite a senha:"),
                             win::Settings::value(win::SettingKey::ImportAccessCode));
        QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
        settle();
        auto& import = ui::instance<frmImportacao>();
        EXPECT_TRUE(import.isLoaded());
        QTimer::singleShot(0, [this] {
            auto& chooser = ui::instance<frmImportacaoDir>();
            chooser.Dir1->setPath(importDir.path());
            click(chooser.cmdProcr);
        });
        click(import.cmdProcr);
        EXPECT_TRUE(import.cmdImprt->isEnabled());
        return import;
    }

    QTemporaryDir importDir;
};

TEST_P(ImportWithAFormOpen, ClosesItFirst) {
    const ui::MsgResult answer = GetParam();
    auto& responsible = continueInto(kPostoA.nmuncp, kPostoA.nseqnc);
    click(responsible.cmdAlterar);
    typeOver(responsible.txtDRESPN, QStringLiteral("MARIA"));
    const QString before = rowsOf(kPostoA.nmuncp, kPostoA.nseqnc);

    auto& import = openImport();
    dialogs->expectMessage(QStringLiteral("Continuar Importação?"), ui::Yes);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, answer).whileShown([&] {
        EXPECT_EQ(rowsOf(kPostoA.nmuncp, kPostoA.nseqnc), before);
    });
    if (answer == ui::Yes)
        dialogs->expectMessage(QStringLiteral("Responsável Alterado com Sucesso"));
    if (answer == ui::Cancel)
        dialogs->expectMessage(kNotImported, ui::Ok, ui::OkOnly + ui::Exclamation,
                               QStringLiteral("VEQ"));
    else
        dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
    click(import.cmdImprt);
    dialogs->verifyDone();

    if (answer == ui::Cancel) {
        EXPECT_EQ(rowsOf(kPostoA.nmuncp, kPostoA.nseqnc), before);
        ASSERT_TRUE(responsible.isLoaded());
        EXPECT_EQ(responsible.txtDRESPN->text(), QStringLiteral("MARIA"));
        EXPECT_EQ(import.txtTotalLidos->text(), QStringLiteral("0"));
    } else {
        EXPECT_EQ(stored(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 100 AND "
                                        "NSEQNC = 5")),
                  QStringLiteral("POSTO IMPORTADO"));
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM TB_POSTORESPN")),
                  QStringLiteral("0"));
        EXPECT_FALSE(responsible.isLoaded());
        EXPECT_TRUE(frame().area()->subWindowList().isEmpty());
    }
    dialogs->answerEveryMessage();
}

INSTANTIATE_TEST_SUITE_P(Answers, ImportWithAFormOpen,
                         ::testing::Values(ui::Cancel, ui::No, ui::Yes), [](const auto& info) {
                             return std::string(info.param == ui::Yes  ? "AnsweredSim"
                                                : info.param == ui::No ? "AnsweredNao"
                                                                       : "AnsweredCancelar");
                         });

} // namespace
} // namespace veq::test
