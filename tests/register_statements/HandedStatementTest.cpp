#include "StatementsFixture.h"

#include "common/ChosenStatement.h"
#include "forms/AddressBlock.h"
#include "forms/EntryForm.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "register/StatementDeletion.h"

#include <QDir>
#include <QTemporaryDir>

namespace veq::test {
namespace {

using forms::station::frmVurezDistr;
using forms::station::frmVurezDistrConsl;

const Stored kPostoB{100, 6, "POSTO B", 1310100};

// Each window is handed the statement it shows by the window that opens it.
class HandedStatement : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        store(kPostoB);
        auto db = folder.open();
        // B's CNPJ is its own, so that the one a form holds tells the two apart.
        db->execute(QStringLiteral("UPDATE EMPRS SET CCGC = 33000167000101 WHERE NSEQNC = 6"));
        // A distributor of each statement (a distributor's number is unique over all of them).
        for (const int nseqnc : {5, 6})
            db->execute(
                QStringLiteral("INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, "
                               "DRAZAOSOCIL, IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, CCEP, "
                               "NMUNCPDISTRFORNC, NDDD, NTELFN) VALUES (100, ?, '2002-03-05', ?, "
                               "'DISTRIBUIDORA', 'D', 'JOSE', 'RUA UM', 10, 13465000, 101, 19, "
                               "34567890)"),
                {nseqnc, nseqnc + 10});
    }

    // POSTO B chosen in the statement list, last before `back` opens its next window.
    static void chooseBInTheListThenComeBackTo(ui::Form& back) {
        auto& list = listByMenu();
        clickRowOf(list, kPostoB.nmuncp, kPostoB.nseqnc);
        ASSERT_EQ(list.escolhida().key(), (common::StatementKey{kPostoB.nmuncp, kPostoB.nseqnc}));
        clickTitleBar(&back);
        ASSERT_TRUE(back.isActiveForm());
    }

    // The form is active, holds POSTO A whole (its CNPJ included) and shows it in its header.
    static void expectOnPostoA(const forms::EntryForm& form, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_TRUE(form.isActiveForm());
        EXPECT_EQ(form.statement().key(), (common::StatementKey{100, 5}));
        EXPECT_EQ(form.statement().CNPJ, QStringLiteral("11222333000181"));
        EXPECT_EQ(form.txtVEQ->text(), QStringLiteral("1000005"));
        EXPECT_EQ(form.txtRazaoSocil->text(), QStringLiteral("POSTO A"));
        EXPECT_EQ(form.txtAinfrm->text(), forms::shortDateText(QDate(2002, 3, 5)));
    }
};

// From the statement list's Continuar to the responsible person, on to the distributors by
// Continuar, into a distributor by Alterar, back to the list by its Ok and back to the responsible
// person by Voltar: each form shows and writes POSTO A, though POSTO B was chosen in the list last
// before each of them opened.
TEST_F(HandedStatement, EveryFormOpenedFromAnotherCarriesTheOpenersStatement) {
    const QString rowsOfB = rowsOf(kPostoB.nmuncp, kPostoB.nseqnc);
    auto& responsible = continueInto(kPostoA.nmuncp, kPostoA.nseqnc);
    expectOnPostoA(responsible, "the responsible person, from the list's Continuar");

    chooseBInTheListThenComeBackTo(responsible);
    click(responsible.cmdContinuar);
    auto& distributors = ui::instance<frmVurezDistrConsl>();
    ASSERT_TRUE(distributors.isLoaded());
    expectOnPostoA(distributors, "the distributors, from the responsible person's Continuar");

    chooseBInTheListThenComeBackTo(distributors);
    ASSERT_EQ(distributors.fgrForn->Rows(), 2);
    clickGrid(distributors.fgrForn, 1);
    click(distributors.cmdAlterar);
    auto& distributor = ui::instance<frmVurezDistr>();
    ASSERT_TRUE(distributor.isLoaded());
    expectOnPostoA(distributor, "the distributor, from the list's Alterar");

    typeOver(distributor.block->txtDCONTT, QStringLiteral("MARIA"));
    chooseBInTheListThenComeBackTo(distributor);
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso."));
    click(distributor.cmdOk);
    dialogs->verifyDone();
    EXPECT_FALSE(distributor.isLoaded());
    ASSERT_TRUE(distributors.isLoaded());
    expectOnPostoA(distributors, "the distributors, from the distributor's Ok");
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(NSEQNC || ':' || DCONTT) FROM "
                                    "TB_POSTODISTRFORNC WHERE DCONTT = 'MARIA'")),
              QStringLiteral("5:MARIA"));

    chooseBInTheListThenComeBackTo(distributors);
    click(distributors.cmdVoltar);
    ASSERT_TRUE(responsible.isLoaded());
    expectOnPostoA(responsible, "the responsible person, from the distributors' Voltar");
    EXPECT_EQ(rowsOf(kPostoB.nmuncp, kPostoB.nseqnc), rowsOfB);
    EXPECT_EQ(stored(QStringLiteral("SELECT DCONTT FROM TB_POSTODISTRFORNC WHERE NSEQNC = 6")),
              QStringLiteral("JOSE"));
}

// What became of POSTO GAMA while a form or a window kept it.
enum class Went {
    Deleted,   // deleted whole
    CodeTaken, // deleted, then a new establishment took its code
    Imported,  // an import replaced every statement, bringing another one under its code
};

struct WentCase {
    const char* name;
    Went went;
    const char* cause; // the words that say what became of it, whoever asks
};

const WentCase kWentCases[] = {
    {"Deleted", Went::Deleted,
     "O VEQ 1000025 - POSTO GAMA LTDA desta tela não está mais gravado: foi excluído depois que a "
     "tela o mostrou"},
    {"CodeTaken", Went::CodeTaken,
     "O VEQ 1000025 - POSTO GAMA LTDA desta tela não está mais gravado: foi excluído, e o código "
     "1000025 agora é de outro estabelecimento (POSTO NOVO)"},
    {"Imported", Went::Imported,
     "O VEQ 1000025 - POSTO GAMA LTDA desta tela não está mais gravado: uma importação "
     "substituiu todos os VEQs depois que a tela o mostrou"},
};

void PrintTo(const WentCase& c, std::ostream* os) {
    *os << c.name;
}

// What kept POSTO GAMA: its establishment record, altered from the list (a form), or the main
// screen's export panel opened on it (a window).
enum class Holder { Record, ExportPanel };

class AStatementThatWent : public StatementsFixture,
                           public ::testing::WithParamInterface<std::tuple<WentCase, Holder>> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoB);
        store(kGama);
        ASSERT_TRUE(exportDir.isValid());
    }

    // Every window that deletes or imports closes the record first; here the record stays, as a
    // record the program left open would.
    void goWhileItIsKept(Went went) {
        const common::StatementKey gama{kGama.nmuncp, kGama.nseqnc};
        if (went != Went::Imported) {
            ASSERT_TRUE(reg::excluirDeclaracao(*folder.open(), gama));
            if (went == Went::CodeTaken)
                store({kGama.nmuncp, kGama.nseqnc, "POSTO NOVO", kGama.cep});
            return;
        }
        auto db = folder.open();
        db->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO IMPORTADO' WHERE "
                                   "NMUNCP = 100 AND NSEQNC = 25"));
        common::statementStore().substituidos();
    }

    // The export panel of the main screen opened on POSTO GAMA, its folder chosen.
    void openTheExportPanelOnGama() {
        clickLabel(screen->lblGerco);
        int row = -1;
        for (int r = 0; r < screen->fgrVEQ->rowCount(); ++r)
            if (common::rowKey(screen->fgrVEQ, r) ==
                common::StatementKey{kGama.nmuncp, kGama.nseqnc})
                row = r;
        ASSERT_GE(row, 0);
        chooseRow(screen->fgrVEQ, row);
        click(screen->Command2);
        dialogs->expectFolder(exportDir.path());
        click(screen->cmdPasta);
        ASSERT_TRUE(screen->cmdExportar->isEnabled());
    }

    QTemporaryDir exportDir;
};

// The record's Ok, answered Sim, stores nothing, and the export panel's Exportar exports nothing:
// one check of the statement they keep, whose words say what became of it, what was not done and
// what to do. The record stays open as typed.
TEST_P(AStatementThatWent, IsRefusedWithTheWordsOfItsCause) {
    const auto& [went, holder] = GetParam();
    reg::frmVEQCadast* record = nullptr;
    if (holder == Holder::Record) {
        record = &alterFromList(kGama.nmuncp, kGama.nseqnc);
        ASSERT_EQ(record->txtDRAZAOSOCIL->text(), QStringLiteral("POSTO GAMA LTDA"));
        typeOver(record->txtDFANTS, QStringLiteral("GAMA NOVO"));
    } else {
        openTheExportPanelOnGama();
    }
    goWhileItIsKept(went.went);
    const QString before = rowsOf(kGama.nmuncp, kGama.nseqnc);
    const QString rowsOfB = rowsOf(kPostoB.nmuncp, kPostoB.nseqnc);

    const QString cause = QString::fromUtf8(went.cause);
    if (holder == Holder::Record) {
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        dialogs->expectMessage(cause + QStringLiteral(". Por isso nada foi gravado. Feche esta "
                                                      "tela e escolha na lista de declarações a "
                                                      "declaração a preencher."));
        focus(record->txtDFANTS);
        click(record->cmkOk);
    } else {
        dialogs->expectMessage(cause +
                                   QStringLiteral(". Por isso nada foi exportado nem marcado como "
                                                  "enviado. Clique em \"Geração do Disquete\" e "
                                                  "escolha de novo o VEQ a exportar."),
                               ui::Ok, ui::OkOnly | ui::Exclamation);
        click(screen->cmdExportar);
    }
    dialogs->verifyDone();

    EXPECT_EQ(rowsOf(kGama.nmuncp, kGama.nseqnc), before);
    EXPECT_EQ(rowsOf(kPostoB.nmuncp, kPostoB.nseqnc), rowsOfB);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM EMPRS WHERE DFANTS IS NOT NULL")),
              QStringLiteral("0"));
    EXPECT_EQ(QDir(exportDir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    if (record) {
        EXPECT_TRUE(record->isLoaded());
        EXPECT_EQ(record->txtDFANTS->text(), QStringLiteral("GAMA NOVO"));
        dialogs->answerEveryMessage();
        frame().close();
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, AStatementThatWent,
                         ::testing::Combine(::testing::ValuesIn(kWentCases),
                                            ::testing::Values(Holder::Record, Holder::ExportPanel)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Holder::Record ? "Record"
                                                                               : "ExportPanel");
                         });

} // namespace
} // namespace veq::test
