#include "ShellFixture.h"

#include "app/Wiring.h"
#include "forms/SingleRecordForm.h"
#include "forms/environment/frmVurezEntrg.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/operations/frmVurezAreaServc.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace veq::test {
namespace {

using forms::SingleRecordForm;

// A screen that shows the statement's own row and deletes it with Excluir: the row stored, how the
// operator reaches it on the screen, its table, and the words of a deletion done.
struct OwnRow {
    const char* what;
    const char* insert; // statement 100/5
    std::function<SingleRecordForm*()> open;
    const char* table;
    const char* question;
    const char* done; // "" where a deletion done shows no box
};

const OwnRow kOwnRows[] = {
    {"Responsavel",
     "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, DLOGRD, NLOGRD, CCEP, "
     "NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN) VALUES (100, 5, '2002-03-05', 'ANA', 'RUA DOIS', "
     "10, 13465000, 101, 'AMERICANA', 19, 34567890)",
     [] {
         return &ShellFixture::shownOn<forms::station::frmVurezRespnContt>(ShellFixture::postoA());
     },
     "TB_POSTORESPN", "Deseja excluir o Responsável?", "Responsável Excluído com Sucesso"},
    {"PessoasParaContato",
     "INSERT INTO TB_POSTOCONTT (NMUNCP, NSEQNC, AINFRM, DNOMEROTNR, DCARGOROTNR, NDDDROTNR, "
     "NTELFNROTNR) VALUES (100, 5, '2002-03-05', 'JOAO', 'Gerente', 11, 1234567)",
     [] {
         auto& form =
             ShellFixture::shownOn<forms::station::frmVurezRespnContt>(ShellFixture::postoA());
         click(form.optOperacao[1]);
         return &form;
     },
     "TB_POSTOCONTT", "Deseja excluir as Pessoas para Contato?",
     "Pessoas para Contato Excluídas com Sucesso"},
    {"PrevencaoDeAcidentes",
     "INSERT INTO TB_POSTOPREVNACIDN (NMUNCP, NSEQNC, AINFRM, AAPRVC, NAUTOVISTR, AAUTOVISTR, "
     "SEQUPEEMERG, SEQUPEEMERGPROPR, SEQUPEEMERGTERCR, SEQUPEEMERGDISTR) VALUES (100, 5, "
     "'2002-03-05', '2020-01-02', 5, '2021-01-02', 0, 0, 0, 0)",
     [] {
         return &ShellFixture::shownOn<forms::environment::frmVurezPrevnAcidn>(
             ShellFixture::postoA());
     },
     "TB_POSTOPREVNACIDN", "Deseja Excluir os Itens?.", ""},
    {"Entrega",
     "INSERT INTO TB_POSTOENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, NRG, IANEXO, NQUANT) "
     "VALUES (100, 5, '2002-03-05', 'JOSE', 'DIRETOR', 123456789, 0, 0)",
     [] {
         return &ShellFixture::shownOn<forms::environment::frmVurezEntrg>(ShellFixture::postoA());
     },
     "TB_POSTOENTRG", "Deseja Excluir os Ítens?.", ""},
    {"AreaDeDescarga",
     "INSERT INTO TB_POSTOAREADESCARGA (NMUNCP, NSEQNC, SCONCR, SASFLT, SBLOCR) VALUES (100, 5, "
     "-1, 0, 0)",
     [] {
         auto& form =
             ShellFixture::shownOn<forms::operations::frmVurezAreaServc>(ShellFixture::postoA());
         click(form.optOperacao[3]);
         return &form;
     },
     "TB_POSTOAREADESCARGA", "Deseja Excluir os Ítens de Área de Descarga?.",
     "Excluído com Sucesso."},
};

struct Case {
    OwnRow row;
    bool deletedMeanwhile; // by another window, after the screen showed the row
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.row.what << (c.deletedMeanwhile ? " deleted meanwhile" : "");
}

// Excluir on a screen whose row another window deleted meanwhile deletes nothing: it says so and
// never that it deleted; with the row there, the row goes and the screen says so.
class DeletedMeanwhile : public ShellFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(load());
        app::installHooks(*screen);
        auto db = folder.open();
        storePostoA(*db);
        db->execute(QString::fromUtf8(GetParam().row.insert));
    }
    void TearDown() override {
        ui::destroyFormInstances();
        app::removeHooks();
        ShellFixture::TearDown();
    }

    int rows() {
        auto db = folder.open();
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM %1")
                         .arg(QString::fromLatin1(GetParam().row.table)))
            .toInt();
    }
};

TEST_P(DeletedMeanwhile, ExcluirSaysWhatItDid) {
    const Case& c = GetParam();
    openFrame();
    SingleRecordForm* form = c.row.open();
    ASSERT_TRUE(form->cmdExcluir->isEnabled());
    if (c.deletedMeanwhile) {
        auto db = folder.open();
        db->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.row.table)));
    }
    dialogs->expectMessage(QString::fromUtf8(c.row.question), ui::Yes);
    if (c.deletedMeanwhile)
        dialogs->expectMessage(QStringLiteral(
            "Os dados desta tela não estão mais gravados nesta declaração (foram excluídos "
            "enquanto a tela estava aberta): nada foi excluído. Feche esta tela e volte a ela "
            "para ver o que está gravado."));
    else if (*c.row.done)
        dialogs->expectMessage(QString::fromUtf8(c.row.done));
    click(form->cmdExcluir);
    dialogs->verifyDone();
    EXPECT_EQ(rows(), 0);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const OwnRow& row : kOwnRows)
        for (bool meanwhile : {false, true})
            all.push_back({row, meanwhile});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, DeletedMeanwhile, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             return std::string(info.param.row.what) +
                                    (info.param.deletedMeanwhile ? "DeletedMeanwhile" : "There");
                         });

} // namespace
} // namespace veq::test
