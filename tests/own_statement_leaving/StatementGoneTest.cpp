#include "FormsFixture.h"
#include "ParamNames.h"

#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/operations/frmVurezAreaServc.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "platform/ui/Controls.h"
#include "register/StatementDeletion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace veq::test {
namespace {

using namespace Qt::StringLiterals;
using forms::environment::frmVurezEflntLiqdo;
using forms::environment::frmVurezEflntLiqdoM;
using forms::environment::frmVurezPrevnAcidn;
using forms::operations::frmVurezAreaServc;
using forms::protection::frmBaciaContn;
using forms::station::frmVurezUSOOCUPCSOLO;

class StatementGone;

// A save or a deletion on a form of the statement, begun before another window deleted the whole
// statement: the rows it starts from, how the operator gets to the button, the button, the
// question before a deletion, and the table it writes.
struct Act {
    const char* what;
    const char* rows; // inserted for the statement (its key and date bound), "" for none
    std::function<QAbstractButton*(StatementGone&)> begin;
    const char* question; // "" for a save
    const char* table;
};

void PrintTo(const Act& act, std::ostream* os) {
    *os << act.what;
}

class StatementGone : public FormsFixture, public ::testing::WithParamInterface<Act> {
public:
    template <class F> F& shown() { return show<F>(); }
};

frmVurezEflntLiqdo& effluents(StatementGone& f) {
    return f.shown<frmVurezEflntLiqdo>();
}

const char* const kEffluent =
    "INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, IEFLNTLIQDO, "
    "QEFLNTLIQDO, NTRATM, NDISPSFINAL) VALUES (?, ?, ?, 'D', 12, 141, "
    "804)";
const char* const kPrevention =
    "INSERT INTO TB_POSTOPREVNACIDN (NMUNCP, NSEQNC, AINFRM, AAPRVC, NAUTOVISTR, AAUTOVISTR, "
    "SEQUPEEMERG, SEQUPEEMERGPROPR, SEQUPEEMERGTERCR, SEQUPEEMERGDISTR) VALUES (?, ?, ?, "
    "'2020-01-02', 5, '2021-01-02', 0, 0, 0, 0)";

const Act kActs[] = {
    {"effluent included", "",
     [](StatementGone& f) -> QAbstractButton* {
         click(effluents(f).cmdIncluir);
         auto& form = ui::instance<frmVurezEflntLiqdoM>();
         focus(form.cmbTIPOEFLNT);
         choose(form.cmbTIPOEFLNT, u"Esgoto Doméstico"_s);
         choose(form.cmbSISTMTRATM, u"Tanque Séptico"_s);
         choose(form.cmbDISPSFINAL, u"Sumidouro"_s);
         type(form.txtQEFLNT, u"12,5"_s);
         leaveTo(form.cmbSISTMTRATM);
         return form.cmdOk;
     },
     "", "TB_POSTOEFLNTLIQDO"},
    {"effluent altered", kEffluent,
     [](StatementGone& f) -> QAbstractButton* {
         click(effluents(f).cmdAlterar);
         auto& form = ui::instance<frmVurezEflntLiqdoM>();
         select(form.txtQEFLNT, Selection::AllByKeys);
         QTest::keyClicks(form.txtQEFLNT, u"7"_s);
         leaveTo(form.cmbSISTMTRATM);
         return form.cmdOk;
     },
     "", "TB_POSTOEFLNTLIQDO"},
    {"effluent deleted", kEffluent,
     [](StatementGone& f) -> QAbstractButton* { return effluents(f).cmdExcluir; },
     "Deseja Excluir o Item Selecionado?\n\nEsgoto Doméstico - 12,00 - Tanque Séptico - Sumidouro",
     "TB_POSTOEFLNTLIQDO"},
    {"land use altered",
     "INSERT INTO TB_POSTOUSOOCUPCSOLO (NMUNCP, NSEQNC, AINFRM, NUSOOCUPCSOLO) SELECT ?, ?, ?, "
     "value FROM (SELECT 1 AS value UNION SELECT 2 UNION SELECT 3)",
     [](StatementGone& f) -> QAbstractButton* {
         auto& form = f.shown<frmVurezUSOOCUPCSOLO>();
         click(form.cmdAlterar);
         focus(form.Check[2]);
         QTest::keyClick(form.Check[2], Qt::Key_Space);
         return form.cmdOk;
     },
     "", "TB_POSTOUSOOCUPCSOLO"},
    {"land use included", "",
     [](StatementGone& f) -> QAbstractButton* {
         auto& form = f.shown<frmVurezUSOOCUPCSOLO>();
         click(form.cmdIncluir);
         QTest::keyClick(form.Check[1], Qt::Key_Space);
         return form.cmdOk;
     },
     "", "TB_POSTOUSOOCUPCSOLO"},
    {"accident prevention altered", kPrevention,
     [](StatementGone& f) -> QAbstractButton* {
         auto& form = f.shown<frmVurezPrevnAcidn>();
         click(form.cmdAlterar);
         select(form.txtNAUTOVISTR, Selection::AllByKeys);
         QTest::keyClicks(form.txtNAUTOVISTR, u"9"_s);
         return form.cmdOk;
     },
     "", "TB_POSTOPREVNACIDN"},
    {"accident prevention deleted", kPrevention,
     [](StatementGone& f) -> QAbstractButton* { return f.shown<frmVurezPrevnAcidn>().cmdExcluir; },
     "Deseja Excluir os Itens?.", "TB_POSTOPREVNACIDN"},
    {"basin deleted",
     "INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, QCONTN, IREVST, SDRENG) VALUES "
     "(?, ?, ?, 1, 45.5, 'Manta', 0)",
     [](StatementGone& f) -> QAbstractButton* { return f.shown<frmBaciaContn>().cmdExcluir; },
     "Deseja Excluir o Item Selecionado?\n\n1 - 45,5 - Manta - Não", "TB_POSTOBACIA"},
    {"unloading area deleted",
     "INSERT INTO TB_POSTOAREADESCARGA (NMUNCP, NSEQNC, AINFRM, SCONCR, SASFLT, SBLOCR) VALUES "
     "(?, ?, ?, -1, 0, 0)",
     [](StatementGone& f) -> QAbstractButton* {
         auto& form = f.shown<frmVurezAreaServc>();
         click(form.optOperacao[3]);
         return form.cmdExcluir;
     },
     "Deseja Excluir os Ítens de Área de Descarga?.", "TB_POSTOAREADESCARGA"},
};

// Another window deleted the statement while its form was open: the form's save or deletion is
// refused with words that say so, never told a success nor sent to include the row again;
// nothing is stored, and the form keeps what was typed.
TEST_P(StatementGone, SaveOrDeletionIsRefusedWithTrueWords) {
    const Act& act = GetParam();
    if (*act.rows)
        db().execute(QString::fromUtf8(act.rows), {kMuncp, kSeqnc, kDate});
    QAbstractButton* button = act.begin(*this);
    ASSERT_TRUE(button->isEnabled());
    ui::Form* form = ui::Form::activeForm();
    ASSERT_NE(form, nullptr);
    {
        auto other = folder->open();
        ASSERT_TRUE(reg::excluirDeclaracao(*other, {kMuncp, kSeqnc}));
    }

    const bool deletion = *act.question != '\0';
    if (deletion)
        dialogs->expectMessage(QString::fromUtf8(act.question), ui::Yes);
    dialogs->expectMessage(
        u"O VEQ 1050012 - POSTO TESTE LTDA desta tela não está mais gravado: foi excluído depois "
        u"que a tela o mostrou. Por isso nada foi %1. Feche esta tela e escolha na lista de "
        u"declarações a declaração a preencher."_s.arg(deletion ? u"excluído"_s : u"gravado"_s));
    click(button);
    dialogs->verifyDone();
    EXPECT_TRUE(form->isLoaded());
    EXPECT_EQ(count(QString::fromLatin1(act.table)), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPattern, StatementGone, ::testing::ValuesIn(kActs),
                         [](const auto& info) { return nameFromWords(info.param.what); });

} // namespace
} // namespace veq::test
