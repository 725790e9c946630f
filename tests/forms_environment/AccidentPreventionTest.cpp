#include "EnvironmentFixture.h"
#include "common/FieldHelpers.h"

#include "forms/environment/frmVurezPrevnAcidn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QGroupBox>
#include <QLineEdit>

using namespace veq;
using forms::environment::frmVurezPrevnAcidn;

namespace {

class AccidentPreventionTest : public test::EnvironmentFixture {
protected:
    frmVurezPrevnAcidn& open() { return show<frmVurezPrevnAcidn>(); }

    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

    QString stored() {
        return value(QStringLiteral("SELECT SEQUPEEMERG || '/' || SEQUPEEMERGPROPR || '/' || "
                                    "SEQUPEEMERGTERCR || '/' || SEQUPEEMERGDISTR || '/' || "
                                    "NAUTOVISTR || '/' || ifnull(DRAZAOSOCIL, 'N') || '/' || "
                                    "ifnull(NDDD, 'N') || '/' || ifnull(NTELFN, 'N') || '/' || "
                                    "ifnull(NTELFNACINM, 'N') FROM TB_POSTOPREVNACIDN"))
            .toString();
    }

    struct Buttons {
        bool incluir, alterar, excluir, ok, cancelar;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttonsOf(frmVurezPrevnAcidn& f) {
        return {f.cmdIncluir->isEnabled(), f.cmdAlterar->isEnabled(), f.cmdExcluir->isEnabled(),
                f.cmdOk->isEnabled(), f.cmdCancelar->isEnabled()};
    }
    static constexpr Buttons kEmpty{true, false, false, false, false};
    static constexpr Buttons kShowing{false, true, true, false, false};
    static constexpr Buttons kEditing{false, false, false, true, true};
};

TEST_F(AccidentPreventionTest, OpensEmptyAndIncluirSavesTheOwnTeam) {
    auto& f = open();
    EXPECT_EQ(buttonsOf(f), kEmpty);
    EXPECT_FALSE(f.fra1->isEnabled());
    EXPECT_FALSE(f.fra2->isVisibleTo(&f));
    EXPECT_FALSE(f.optSEQUPEEMERG[0]->isChecked());
    EXPECT_FALSE(f.optSEQUPEEMERG[1]->isChecked());
    EXPECT_EQ(f.mskAAPRVC->Text(), QStringLiteral("__/__/____"));

    test::click(f.cmdIncluir);
    EXPECT_EQ(f.mode(), common::includeOf());
    EXPECT_EQ(buttonsOf(f), kEditing);
    EXPECT_EQ(f.focusWidget(), f.mskAAPRVC);
    // An untouched form reports the approval date first.
    expectCritical(
        QStringLiteral("Preenchimento Obrigatório da Data da Aprovação pelo Corpo de Bombeiros"));
    test::click(f.cmdOk);
    EXPECT_EQ(f.focusWidget(), f.mskAAPRVC);

    fillOwnTeam(f);
    EXPECT_TRUE(f.fra2->isVisibleTo(&f));
    EXPECT_FALSE(f.fra3->isVisibleTo(&f));
    expectInformation(QStringLiteral("Incluído com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("-1/-1/0/0/123/N/N/N/N"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT AAPRVC || '/' || AINFRM FROM TB_POSTOPREVNACIDN")).toString(),
        QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("/2026-03-15"));
    EXPECT_EQ(buttonsOf(f), kShowing);
    EXPECT_TRUE(f.fra2->isVisibleTo(&f));
    EXPECT_FALSE(f.fra2->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);
}

TEST_F(AccidentPreventionTest, OutsourcedTeamIsStoredWithItsCompanyAndLoadedBack) {
    auto& f = open();
    test::click(f.cmdIncluir);
    fillOwnTeam(f);
    fillCompany(f);
    EXPECT_FALSE(f.chkSEQUPEEMERGPROPR->isChecked());
    EXPECT_TRUE(f.fra3->isVisibleTo(&f));
    expectInformation(QStringLiteral("Incluído com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("-1/0/-1/0/123/BOMBEIROS SA/11/1234567/N"));

    f.Unload();
    auto& again = open();
    EXPECT_TRUE(again.chkSEQUPEEMERGTERCR->isChecked());
    EXPECT_TRUE(again.fra3->isVisibleTo(&again));
    EXPECT_EQ(again.txtNDDD->text(), QStringLiteral("11"));
    EXPECT_EQ(again.mskNTELFN->Text(), QStringLiteral("__123-4567"));
    EXPECT_EQ(again.txtDRAZAOSOCIL->text(), QStringLiteral("BOMBEIROS SA"));

    // Altering without a change rewrites the same row.
    test::click(again.cmdAlterar);
    EXPECT_EQ(again.mode(), common::alterOf());
    EXPECT_TRUE(again.fra3->isEnabled());
    expectInformation(QStringLiteral("Alterado com Sucesso."));
    test::click(again.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("-1/0/-1/0/123/BOMBEIROS SA/11/1234567/N"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOPREVNACIDN")), 1);
}

TEST_F(AccidentPreventionTest, HiddenChoicesAreClearedAndNotWritten) {
    auto& f = open();
    test::click(f.cmdIncluir);
    fillOwnTeam(f);
    test::click(f.optSEQUPEEMERG[1]);
    EXPECT_FALSE(f.fra2->isVisibleTo(&f));
    EXPECT_FALSE(f.chkSEQUPEEMERGPROPR->isChecked());
    expectInformation(QStringLiteral("Incluído com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("0/0/0/0/123/N/N/N/N"));
    f.Unload();
    auto& again = open();
    EXPECT_TRUE(again.optSEQUPEEMERG[1]->isChecked());
    EXPECT_FALSE(again.chkSEQUPEEMERGPROPR->isChecked());
    EXPECT_FALSE(again.fra2->isVisibleTo(&again));
}

TEST_F(AccidentPreventionTest, AStoredRowWithTwoTeamsShowsBoth) {
    db().execute(QStringLiteral("INSERT INTO TB_POSTOPREVNACIDN (NMUNCP, NSEQNC, AINFRM, AAPRVC, "
                                "NAUTOVISTR, AAUTOVISTR, SEQUPEEMERG, SEQUPEEMERGPROPR, "
                                "SEQUPEEMERGTERCR, SEQUPEEMERGDISTR) VALUES (?, ?, ?, "
                                "'2020-01-02', 5, '2021-01-02', NULL, -1, 0, -1)"),
                 {kMuncp, kSeqnc, kDate});
    auto& f = open();
    EXPECT_EQ(buttonsOf(f), kShowing);
    EXPECT_TRUE(f.optSEQUPEEMERG[0]->isChecked()); // a Null answer selects "Sim"
    EXPECT_TRUE(f.chkSEQUPEEMERGPROPR->isChecked());
    EXPECT_TRUE(f.chkSEQUPEEMERGDISTR->isChecked());
    EXPECT_EQ(f.mskAAPRVC->Text(), QStringLiteral("02/01/2020"));
    EXPECT_FALSE(f.picSEQUPEEMERG->isEnabled());
    EXPECT_FALSE(f.fra2->isEnabled());

    // Excluir: No keeps the row; Yes removes it without a success box.
    dialogs->expectMessage(QStringLiteral("Deseja Excluir os Itens?."), ui::No,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOPREVNACIDN")), 1);
    dialogs->expectMessage(QStringLiteral("Deseja Excluir os Itens?."), ui::Yes);
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOPREVNACIDN")), 0);
    EXPECT_EQ(buttonsOf(f), kEmpty);
    EXPECT_FALSE(f.optSEQUPEEMERG[0]->isChecked());
    EXPECT_EQ(f.mskAAPRVC->Text(), QStringLiteral("__/__/____"));
}

// Two teams a file brought, the outsourced one with its company: Ok waits until the operator
// leaves one ticked, and then keeps what was not touched.
TEST_F(AccidentPreventionTest, TwoStoredTeamsAreRefusedUntilTheOperatorLeavesOne) {
    db().execute(QStringLiteral("INSERT INTO TB_POSTOPREVNACIDN (NMUNCP, NSEQNC, AINFRM, AAPRVC, "
                                "NAUTOVISTR, AAUTOVISTR, SEQUPEEMERG, SEQUPEEMERGPROPR, "
                                "SEQUPEEMERGTERCR, SEQUPEEMERGDISTR, DRAZAOSOCIL, DCONTT, DCARGO, "
                                "NDDD, NTELFN) VALUES (?, ?, ?, '2020-01-02', 5, '2030-01-02', -1, "
                                "0, -1, -1, 'EMERG LTDA', 'ANA', 'CHEFE', 11, 33334444)"),
                 {kMuncp, kSeqnc, kDate});
    auto& f = open();
    EXPECT_TRUE(f.chkSEQUPEEMERGTERCR->isChecked());
    EXPECT_TRUE(f.chkSEQUPEEMERGDISTR->isChecked());
    EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("EMERG LTDA"));

    test::click(f.cmdAlterar);
    const QString before = stored();
    dialogs->expectMessage(QStringLiteral("Campo \"Terceirizada\": Há mais de uma Equipe de "
                                          "Emergência marcada. Deixe marcada apenas uma: Própria, "
                                          "Terceirizada ou Companhia Distribuidora."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(f.focusWidget(), f.chkSEQUPEEMERGTERCR);

    test::click(f.chkSEQUPEEMERGDISTR);
    EXPECT_FALSE(f.chkSEQUPEEMERGDISTR->isChecked());
    EXPECT_TRUE(f.chkSEQUPEEMERGTERCR->isChecked());
    expectInformation(QStringLiteral("Alterado com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("-1/0/-1/0/5/EMERG LTDA/11/33334444/N"));
}

TEST_F(AccidentPreventionTest, ValidationReportsTheFirstFailingCheckInOrder) {
    auto& f = open();
    test::click(f.cmdIncluir);
    const Check cases[] = {
        {[&] { f.mskAAPRVC->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Data da Aprovação pelo Corpo de Bombeiros"),
         [&] { return f.mskAAPRVC; }},
        {[&] {
             f.optSEQUPEEMERG[0]->setValue(false);
             f.txtNAUTOVISTR->clear();
         },
         QStringLiteral("Preenchimento Obrigatório de Equipe de Pronto Atendimento à Emergência."),
         [&] { return f.optSEQUPEEMERG[1]; }},
        {[&] { f.txtNAUTOVISTR->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Número do Auto de Vistoria."),
         [&] { return f.txtNAUTOVISTR; }},
        {[&] { f.mskAAUTOVISTR->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Validade"), [&] { return f.mskAAUTOVISTR; }},
        {[&] { f.txtDRAZAOSOCIL->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Empresa."), [&] { return f.txtDRAZAOSOCIL; }},
        {[&] { f.txtDCONTT->clear(); }, QStringLiteral("Preenchimento Obrigatório do Contato."),
         [&] { return f.txtDCONTT; }},
        {[&] { f.txtDCARGO->clear(); }, QStringLiteral("Preenchimento Obrigatório do Cargo."),
         [&] { return f.txtDCARGO; }},
        {[&] { f.txtNDDD->clear(); }, QStringLiteral("Preenchimento Obrigatório do DDD."),
         [&] { return f.txtNDDD; }},
        {[&] { f.mskNTELFN->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Telefone."), [&] { return f.mskNTELFN; }},
        {[&] { f.txtNDDDACINM->setText(QStringLiteral("019")); },
         QStringLiteral("Preenchimento Obrigatório do Telefone de Acionamento."),
         [&] { return f.mskNTELFNACINM; }},
        {[&] { f.mskNTELFNACINM->setText(QStringLiteral("23456789")); },
         QStringLiteral("Preenchimento Obrigatório do DDD de Acionamento"),
         [&] { return f.txtNDDDACINM; }},
        {[&] { f.chkSEQUPEEMERGTERCR->setValue(0); },
         QStringLiteral("Preenchimento Obrigatório da Equipe de Emergência"),
         [&] { return f.chkSEQUPEEMERGPROPR; }},
    };
    for (const Check& c : cases) {
        fillOwnTeam(f);
        fillCompany(f);
        f.txtNDDDACINM->clear();
        f.mskNTELFNACINM->setText(QString());
        test::focus(f.cmdCancelar);
        c.spoil();
        expectCritical(c.message);
        EXPECT_FALSE(f.Consistir_PrevnAcidn()) << c.message.toStdString();
        EXPECT_EQ(f.focusWidget(), c.field()) << c.message.toStdString();
    }
    // "Não" checks nothing further; mobile, pager and the call-out pair are optional.
    fillOwnTeam(f);
    fillCompany(f);
    f.txtDCONTT->clear();
    test::click(f.optSEQUPEEMERG[1]);
    EXPECT_TRUE(f.Consistir_PrevnAcidn());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOPREVNACIDN")), 0);
}

// OK checks the dates itself: a validity that was right when left is refused once the approval
// it is compared with has moved past it.
TEST_F(AccidentPreventionTest, OkRefusesAValidityLeftBeforeALaterApproval) {
    auto& f = open();
    test::click(f.cmdIncluir);
    fillOwnTeam(f);
    test::emptyField(f.mskAAPRVC);
    test::type(f.mskAAPRVC, QStringLiteral("10052002"));
    test::emptyField(f.mskAAUTOVISTR);
    test::type(f.mskAAUTOVISTR, QStringLiteral("10052003"));
    test::leaveTo(f.mskAAPRVC);
    test::emptyField(f.mskAAPRVC);
    test::type(f.mskAAPRVC, QStringLiteral("10052004"));
    test::leaveTo(f.txtNAUTOVISTR);

    expectCritical(QStringLiteral("Data de Validade Deve Ser Maior ou Igual a Data da Aprovação "
                                  "pelo Corpo de Bombeiros."));
    test::click(f.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOPREVNACIDN")), 0);
    EXPECT_EQ(f.focusWidget(), f.mskAAUTOVISTR);
}

TEST_F(AccidentPreventionTest, FieldChecksOnLeaving) {
    auto& f = open();
    test::click(f.cmdIncluir);
    test::click(f.optSEQUPEEMERG[0]);
    test::click(f.chkSEQUPEEMERGTERCR);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy"));
    struct Case {
        std::function<QWidget*()> field;
        QString typed;
        QString message; // empty: accepted
        QString shown;   // the field's text afterwards (accepted cases)
    } cases[] = {
        {[&] { return f.mskAAPRVC; },
         tomorrow,
         QStringLiteral("Data da Aprovação pelo Corpo de Bombeiros não deve ser maior que a Data "
                        "Atual."),
         {}},
        {[&] { return f.mskAAPRVC; },
         QStringLiteral("31022002"),
         common::dateIncorrectMessage(QStringLiteral(
             "Preenchimento Incorreto da Data da Aprovação pelo Corpo de Bombeiros")),
         {}},
        {[&] { return f.mskAAPRVC; }, QStringLiteral("10052002"), {}, QStringLiteral("10/05/2002")},
        {[&] { return f.mskAAUTOVISTR; },
         QStringLiteral("09052002"),
         QStringLiteral("Data de Validade Deve Ser Maior ou Igual a Data da Aprovação pelo Corpo "
                        "de Bombeiros."),
         {}},
        {[&] { return f.mskAAUTOVISTR; },
         QStringLiteral("10052002"),
         {},
         QStringLiteral("10/05/2002")},
        {[&] { return f.mskNTELFN; },
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do Número do Telefone."),
         {}},
        // A first 0 is refused, and the digits typed right after it with it.
        {[&] { return f.mskNTELFN; }, QStringLiteral("0123456"), {}, QStringLiteral("_____-____")},
        {[&] { return f.mskNTELFN; },
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do Número do Telefone."),
         {}},
        {[&] { return f.mskNTELFN; }, QStringLiteral("1234567"), {}, QStringLiteral("__123-4567")},
        {[&] { return f.txtNDDD; },
         QStringLiteral("09"),
         QStringLiteral("Preenchimento Incorreto do Número de DDD da Empresa de Emergência "
                        "Terceirizada"),
         {}},
        {[&] { return f.txtNDDD; }, QStringLiteral("11"), {}, QStringLiteral("011")},
        {[&] { return f.txtNDDDACINM; },
         QStringLiteral("0"),
         QStringLiteral("Preenchimento Incorreto do DDD de Acionamento da Empresa de Emergência "
                        "Terceirizada"),
         {}},
        {[&] { return f.mskNPAGER; },
         QStringLiteral("99"),
         QStringLiteral("Preenchimento Incorreto do Número do Pager."),
         {}},
    };
    for (const Case& c : cases) {
        QWidget* field = c.field();
        test::emptyField(static_cast<QLineEdit*>(field));
        test::type(field, c.typed + QStringLiteral("x"));
        const bool refused = !c.message.isEmpty();
        if (refused)
            expectCritical(c.message);
        test::leaveTo(f.txtDCONTT);
        EXPECT_EQ(f.focusWidget() == field, refused) << c.typed.toStdString();
        if (refused) {
            // Emptied so that the next case may leave it.
            test::emptyField(static_cast<QLineEdit*>(field));
        } else {
            auto* mask = qobject_cast<ui::MaskEdBox*>(field);
            EXPECT_EQ(mask ? mask->Text() : static_cast<QLineEdit*>(field)->text(), c.shown);
        }
    }
}

} // namespace
