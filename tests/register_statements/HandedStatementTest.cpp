#include "StatementsFixture.h"

#include "common/ChosenStatement.h"
#include "forms/AddressBlock.h"
#include "forms/EntryForm.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "register/StatementDeletion.h"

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

// What became of POSTO GAMA while its establishment record stayed open.
enum class Went {
    Deleted,   // deleted whole
    CodeTaken, // deleted, then a new establishment took its code
    Imported,  // an import replaced every statement, bringing another one under its code
};

struct WentCase {
    const char* name;
    Went went;
    const char* words; // the refusal's
};

void PrintTo(const WentCase& c, std::ostream* os) {
    *os << c.name;
}

const char kWhatToDo[] =
    " Feche esta tela e escolha na lista de declarações a declaração a preencher.";

const WentCase kWentCases[] = {
    {"Deleted", Went::Deleted,
     "A declaração 1000025 desta tela não está mais gravada (foi excluída enquanto a tela estava "
     "aberta): nada foi gravado."},
    {"CodeTaken", Went::CodeTaken,
     "O VEQ 1000025 - POSTO GAMA LTDA, escolhido nesta tela, não está mais gravado: o código "
     "1000025 agora é de outro estabelecimento (POSTO NOVO). Por isso nada foi gravado."},
    {"Imported", Went::Imported,
     "O VEQ 1000025 - POSTO GAMA LTDA, escolhido nesta tela, não está mais gravado: uma "
     "importação substituiu todos os VEQs depois que ele foi escolhido. Por isso nada foi "
     "gravado."},
};

class RecordOfAStatementThatWent : public StatementsFixture,
                                   public ::testing::WithParamInterface<WentCase> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoB);
        store(kGama);
    }

    // Every window that deletes or imports closes the record first; here the record stays, as a
    // record the program left open would.
    void goWhileTheRecordStaysOpen() {
        const common::StatementKey gama{kGama.nmuncp, kGama.nseqnc};
        if (GetParam().went != Went::Imported) {
            ASSERT_TRUE(reg::excluirDeclaracao(*common::state().dbVurez, gama));
            if (GetParam().went == Went::CodeTaken)
                store({kGama.nmuncp, kGama.nseqnc, "POSTO NOVO", kGama.cep});
            return;
        }
        auto db = folder.open();
        db->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO IMPORTADO' WHERE "
                                   "NMUNCP = 100 AND NSEQNC = 25"));
        common::statementStore().substituidos();
    }
};

// Ok over the record, answered Sim, stores nothing: the words say what became of the statement and
// what to do, and the record stays open as typed.
TEST_P(RecordOfAStatementThatWent, ItsSaveIsRefusedWithWords) {
    auto& record = alterFromList(kGama.nmuncp, kGama.nseqnc);
    ASSERT_EQ(record.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO GAMA LTDA"));
    typeOver(record.txtDFANTS, QStringLiteral("GAMA NOVO"));
    goWhileTheRecordStaysOpen();
    const QString before = rowsOf(kGama.nmuncp, kGama.nseqnc);
    const QString rowsOfB = rowsOf(kPostoB.nmuncp, kPostoB.nseqnc);

    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    dialogs->expectMessage(QString::fromUtf8(GetParam().words) + QString::fromUtf8(kWhatToDo));
    focus(record.txtDFANTS);
    click(record.cmkOk);
    dialogs->verifyDone();

    EXPECT_TRUE(record.isLoaded());
    EXPECT_EQ(record.txtDFANTS->text(), QStringLiteral("GAMA NOVO"));
    EXPECT_EQ(rowsOf(kGama.nmuncp, kGama.nseqnc), before);
    EXPECT_EQ(rowsOf(kPostoB.nmuncp, kPostoB.nseqnc), rowsOfB);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM EMPRS WHERE DFANTS IS NOT NULL")),
              QStringLiteral("0"));
    dialogs->answerEveryMessage();
    frame().close();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Ways, RecordOfAStatementThatWent, ::testing::ValuesIn(kWentCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
