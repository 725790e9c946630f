#include "GasFixture.h"
#include "common/FieldHelpers.h"

#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "platform/ui/ChangeTracker.h"

#include <QGroupBox>
#include <QPushButton>

using namespace veq;
using forms::gas::GasItemForm;

namespace {

class OwnerFrameTest : public test::GasFixture {
protected:
    template <class List, class Form> Form& openWithOwner() {
        auto& list = show<List>();
        test::click(list.cmdIncluir);
        auto& m = ui::instance<Form>();
        test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
        return m;
    }
};

TEST_F(OwnerFrameTest, FieldsAreCheckedWhenLeft) {
    auto& m = openWithOwner<forms::gas::frmVurezGasBatri, forms::gas::frmVurezGasBatriM>();
    forms::AddressBlock& o = *m.owner;
    const int critical = ui::OkOnly + ui::Critical;
    struct Case {
        QWidget* field;
        QString typed;
        QString message; // empty: accepted
        int style;
        QString shown;
    } cases[] = {
        {o.txtCCEP, QString(), QStringLiteral("Preenchimento Obrigatório do CEP."), critical, {}},
        {o.txtCCEP,
         QStringLiteral("0123"),
         common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP.")),
         critical,
         {}},
        {o.txtCCEP, QStringLiteral("01000000"), {}, 0, QStringLiteral("01000-000")},
        {o.txtNDDD, QString(), QStringLiteral("Preenchimento Incorreto do DDD"), ui::OkOnly, {}},
        {o.txtNDDD,
         QStringLiteral("09"),
         QStringLiteral("Preenchimento Incorreto do DDD"),
         ui::OkOnly,
         {}},
        {o.txtNDDD, QStringLiteral("0011"), {}, 0, QStringLiteral("011")},
        {o.txtNTELFN,
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do Telefone."),
         critical,
         {}},
        {o.txtNTELFN, QStringLiteral("1234567"), {}, 0, QStringLiteral("__123-4567")},
        {o.txtNFAX,
         QStringLiteral("12345"),
         QStringLiteral("Preenchimento Incorreto do FAX."),
         critical,
         {}},
        {o.txtNFAX, QString(), {}, 0, QStringLiteral("_____-____")},
        {o.txtDRAZAOSOCIL, QStringLiteral("posto d'oeste"), {}, 0, QStringLiteral("POSTO D`OESTE")},
        {o.txtDEMAIL, QStringLiteral("Dono@Posto"), {}, 0, QStringLiteral("Dono@Posto")},
    };
    for (const Case& c : cases) {
        test::focus(c.field);
        if (auto* box = qobject_cast<ui::MaskEdBox*>(c.field))
            box->setText(QString());
        else if (auto* line = qobject_cast<QLineEdit*>(c.field))
            line->clear();
        test::type(c.field, c.typed);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, c.style, QStringLiteral("VEQ"));
        test::leaveTo(o.txtDLOGRD);
        EXPECT_TRUE(dialogs->allShown()) << c.message.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(ui::trackedText(c.field), c.shown) << c.typed.toStdString();
        } else {
            EXPECT_EQ(m.focusWidget(), c.field) << c.message.toStdString();
        }
    }
}

TEST_F(OwnerFrameTest, AnotherStateAsksForTheName) {
    auto& m = openWithOwner<forms::gas::frmVurezGasBatri, forms::gas::frmVurezGasBatriM>();
    forms::AddressBlock& o = *m.owner;
    o.txtCCEP->setText(QStringLiteral("99999999"));
    dialogs->expectMessage(QStringLiteral("Digite o nome do Município desse Estado"), ui::Ok,
                           ui::OkOnly);
    chooseMunicipality(o, QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(o.txtUFMUNCP->text(), QStringLiteral("RJ"));
    EXPECT_EQ(o.cmbNMUNCP->currentText(), QString());
    EXPECT_EQ(m.pegaNMUNCP(), 19);

    o.txtDRAZAOSOCIL->setText(QStringLiteral("DONO"));
    test::choose(m.cmbIPROPR, QStringLiteral("Distribuidora"));
    EXPECT_TRUE(m.fraProp->isHidden());
    test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_EQ(o.txtDRAZAOSOCIL->text(), QStringLiteral("DONO"));
    EXPECT_EQ(o.txtUFMUNCP->text(), QStringLiteral("RJ"));
}

TEST_F(OwnerFrameTest, CompressorFormHasItsOwnDDDWordsAndDatesDriveOk) {
    auto& m = openWithOwner<forms::gas::frmVurezGasCompr, forms::gas::frmVurezGasComprM>();
    test::focus(m.mskAINSTL);
    m.mskAINSTL->setText(QStringLiteral("10/05/2021"));
    EXPECT_TRUE(m.cmdOk->isEnabled()) << "a complete date that passes enables Ok";
    dialogs->expectMessage(common::dateIncorrectMessage(
        QStringLiteral("Preenchimento Incorreto da Data da Instalação")));
    m.mskAINSTL->setText(QStringLiteral("31/02/2021"));
    EXPECT_FALSE(m.cmdOk->isEnabled());

    test::focus(m.owner->txtNDDD);
    test::type(m.owner->txtNDDD, QStringLiteral("5"));
    dialogs->expectMessage(QStringLiteral("Preenchimento Inválido do DDD"), ui::Ok, ui::OkOnly);
    test::leaveTo(m.owner->txtDLOGRD);
    EXPECT_TRUE(dialogs->allShown());
}

TEST_F(OwnerFrameTest, MissingOwnerRowIsReportedWhenTheItemOpens) {
    addBattery(6, "O");
    auto& list = show<forms::gas::frmVurezGasBatri>();
    dialogs->expectMessage(QStringLiteral("Cadastrar dados do proprietário"), ui::Ok,
                           ui::OkOnly + ui::Critical, QStringLiteral("VEQ-Vurez"));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<forms::gas::frmVurezGasBatriM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_EQ(m.owner->txtDRAZAOSOCIL->text(), QString());
}

TEST_F(OwnerFrameTest, NewCompressorWithoutBatteriesGoesBackToTheList) {
    auto& list = show<forms::gas::frmVurezGasCompr>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<forms::gas::frmVurezGasComprM>();
    m.txtNCOMPR->setText(QStringLiteral("1"));
    m.txtNIDENT->setText(QStringLiteral("C"));
    m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
    test::choose(m.cmbIPROPR, QStringLiteral("Proprietário"));
    test::choose(m.cmbISITCA, QStringLiteral("Em Uso"));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASCOMPR")), 1);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASCOMPRPROPR")), 0);
}

// Another owner type hides the owner frame and keeps what was typed in it; choosing "Outros"
// again shows it unchanged. An item saved under another type stores no owner row.
class OwnerTypeSwitchTest : public test::GasFixture,
                            public ::testing::WithParamInterface<test::Gas> {
protected:
    static QStringList shownTexts(const forms::AddressBlock& o) {
        QStringList texts;
        for (const QLineEdit* field :
             {o.txtDRAZAOSOCIL, o.txtDCONTT, o.txtDLOGRD, o.txtNLOGRD, o.txtDLOGRDCOMPM,
              static_cast<QLineEdit*>(o.txtCCEP), o.txtDBAIRR, o.txtUFMUNCP, o.txtNDDD,
              static_cast<QLineEdit*>(o.txtNTELFN), static_cast<QLineEdit*>(o.txtNFAX),
              o.txtDEMAIL})
            texts << test::shownText(field);
        texts << o.cmbNMUNCP->currentText();
        return texts;
    }
};

TEST_P(OwnerTypeSwitchTest, KeepsEveryTypedField) {
    GasItemForm& m = openFilled(GetParam());
    forms::AddressBlock& o = *m.owner;
    const std::pair<QLineEdit*, QString> typed[] = {
        {o.txtDRAZAOSOCIL, QStringLiteral("GAS DO VALE LTDA")},
        {o.txtDCONTT, QStringLiteral("MARIA")},
        {o.txtDLOGRD, QStringLiteral("AV DAS NACOES")},
        {o.txtNLOGRD, QStringLiteral("1500")},
        {o.txtDLOGRDCOMPM, QStringLiteral("SALA 2")},
        {o.txtCCEP, QStringLiteral("01000000")},
        {o.txtDBAIRR, QStringLiteral("CENTRO")},
        {o.txtNDDD, QStringLiteral("011")},
        {o.txtNTELFN, QStringLiteral("32221234")},
        {o.txtNFAX, QStringLiteral("32225678")},
        {o.txtDEMAIL, QStringLiteral("maria@gas.com")},
    };
    for (const auto& [field, text] : typed) {
        test::emptyField(field);
        test::type(field, text);
    }
    test::leaveTo(o.txtDRAZAOSOCIL);
    ASSERT_TRUE(dialogs->allShown());
    const QStringList before = shownTexts(o);

    test::choose(m.cmbIPROPR, QStringLiteral("Distribuidora"));
    EXPECT_TRUE(m.fraProp->isHidden());
    test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_EQ(shownTexts(o), before);

    test::choose(m.cmbIPROPR, QStringLiteral("Distribuidora"));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(value(QStringLiteral("SELECT IPROPR FROM %1").arg(m.kind().itemTable)).toString(),
              QStringLiteral("D"));
    EXPECT_EQ(count(m.kind().ownerTable), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryGasForm, OwnerTypeSwitchTest,
                         ::testing::Values(test::Gas::Battery, test::Gas::Compressor,
                                           test::Gas::Dispenser),
                         [](const auto& info) { return test::gasFormName(info.param); });

} // namespace
