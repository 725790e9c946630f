#include "TankFixture.h"

#include "forms/protection/frmVurezProtcCatdc.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ValueRules.h"

#include <QGroupBox>
#include <QPushButton>

using namespace veq;
using forms::ChainStep;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquAereo;
using forms::tanks::frmTanquAereoM;
using forms::tanks::frmTanquM;

namespace {

const QString kS = QStringLiteral("S");
const QString kA = QStringLiteral("A");
const QString kEngineFailure = QStringLiteral("Ocorreu um erro não previsto no banco de dados.");
// A refused deletion is called a deletion.
const QString kDeletionRefused = QStringLiteral("Não foi possível excluir o registro.");

class TankFormsTest : public test::TankFixture {
protected:
    frmTanquM& openInclude() {
        auto& list = show<frmTanqu>();
        test::click(list.cmdIncluir);
        return ui::instance<frmTanquM>();
    }
    struct Buttons {
        bool ok, cancelar, fechar;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttons(frmTanquM& m) {
        return {m.cmdOk->isEnabled(), m.cmdCancelar->isEnabled(), m.cmdFechar->isEnabled()};
    }
};

TEST_F(TankFormsTest, EmptyListOffersOnlyIncluirAndOpensANewTank) {
    auto& list = show<frmTanqu>();
    EXPECT_EQ(list.fgrVurezTanqu->Rows(), 1);
    EXPECT_EQ(list.fgrVurezTanquCompar->Rows(), 1);
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    EXPECT_EQ(list.txtVEQ->text(), QStringLiteral("1050012"));
    EXPECT_EQ(list.fgrVurezTanqu->TextMatrix(0, 0), QStringLiteral("Nº Tanque"));

    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_EQ(buttons(m), (Buttons{false, false, true}));
    EXPECT_TRUE(m.fraCompar->isHidden());
    EXPECT_TRUE(m.fraProp->isHidden());
    EXPECT_EQ(m.focusWidget(), m.txtNTANQU);
    // The material list holds the tank materials other than plain steel.
    EXPECT_EQ(m.cmbNMATRL->findText(QStringLiteral("Aço")), -1);
    EXPECT_NE(m.cmbNMATRL->findText(QStringLiteral("Aço Carbono - Parede Simples")), -1);
    EXPECT_EQ(m.cmbNCOMBS->findData(109), -1);
    EXPECT_NE(m.cmbNCOMBS->findData(135), -1);

    // Fechar writes nothing and shows the list again.
    test::click(m.cmdFechar);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 0);
}

TEST_F(TankFormsTest, NewTankOfOthersIsSavedWithItsOwnerAndLeadsThroughItsCompartments) {
    auto& m = openInclude();
    fillTank(m, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Outros"));
    EXPECT_FALSE(m.fraProp->isHidden());
    fillOwner(*m.prop);
    touch(m);
    EXPECT_EQ(buttons(m), (Buttons{true, true, false}));

    expectSaved(kIncluido);
    test::click(m.cmdOk);
    // The tank and its owner are saved; the same form is back for the first compartment.
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQU"), kS, 2), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUPROPR"), kS, 2), 1);
    ASSERT_TRUE(m.isLoaded());
    EXPECT_FALSE(ui::instance<frmTanqu>().isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf(common::Subject::Compartment));
    EXPECT_EQ(common::state().QuantComprIncluir, 2);
    EXPECT_FALSE(m.fraCompar->isHidden());
    EXPECT_FALSE(m.fraTanque->isEnabled());
    EXPECT_FALSE(m.fraProp->isEnabled());
    EXPECT_EQ(m.txtNTANQU->text(), QStringLiteral("2"));
    EXPECT_EQ(buttons(m), (Buttons{true, false, false}));

    for (const QString& number : {QStringLiteral("1"), QStringLiteral("2")}) {
        EXPECT_TRUE(m.txtNCOMPR->text().isEmpty());
        fillCompartment(m, number);
        touch(m);
        EXPECT_EQ(buttons(m), (Buttons{true, false, false}));
        expectSaved(kIncluido);
        test::click(m.cmdOk);
    }
    EXPECT_FALSE(m.isLoaded());
    auto& list = ui::instance<frmTanqu>();
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrVurezTanquCompar->Rows(), 3);
    EXPECT_EQ(list.fgrVurezTanqu->TextMatrix(1, 7), QStringLiteral("Outros"));
    EXPECT_EQ(list.fgrVurezTanqu->TextMatrix(1, 5), QStringLiteral("Em Uso"));
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 2), 2);

    const db::Recordset tank = db().query(QStringLiteral("SELECT * FROM TB_POSTOTANQU"));
    EXPECT_EQ(tank.field(QStringLiteral("IPROPR")).toString(), QStringLiteral("O"));
    EXPECT_EQ(tank.field(QStringLiteral("ITESTEESTNQ")).toString(), QStringLiteral("NR"));
    EXPECT_TRUE(tank.field(QStringLiteral("ATESTEESTNQ")).isNull());
    EXPECT_TRUE(tank.field(QStringLiteral("SSISTMPROTC")).isNull());
    EXPECT_TRUE(tank.field(QStringLiteral("IPOSCA")).isNull());
    EXPECT_EQ(tank.field(QStringLiteral("AINSTL")).toDate(), QDate(2000, 5, 10));
    EXPECT_EQ(tank.field(QStringLiteral("AINFRM")).toDate(), kDate);
    const db::Recordset owner = db().query(QStringLiteral("SELECT * FROM TB_POSTOTANQUPROPR"));
    EXPECT_EQ(owner.field(QStringLiteral("CCEP")).toInt(), 1001000);
    EXPECT_EQ(owner.field(QStringLiteral("NMUNCPDISTRFORNC")).toInt(), 100);
    EXPECT_EQ(owner.field(QStringLiteral("DMUNCPDISTRFORNC")).toString(),
              QStringLiteral("SÃO PAULO"));
    EXPECT_TRUE(owner.field(QStringLiteral("NFAX")).isNull());
    EXPECT_TRUE(owner.field(QStringLiteral("DLOGRDCOMPM")).isNull());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT QRESPRDISTCRECPT FROM TB_POSTOTANQUCOMPR WHERE "
                                         "NCOMPR = 2"))
                  .toInt(),
              15);
}

TEST_F(TankFormsTest, AlteringTheOwnerKindDeletesTheOwnerRowAndKeepsTheProtection) {
    addTank(kS, 4, 2, QStringLiteral("O"));
    addOwner(kS, 4);
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET SSISTMPROTC = 'S', IPROTC = '1', "
                                "DPROTC = 'ANODO', IFREQNMANTN = '2', AMANTNULTMA = '2005-01-02'"));
    auto& list = show<frmTanqu>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_EQ(m.QuantCompr, 2);
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_TRUE(m.fraProp->isEnabled());
    EXPECT_EQ(m.prop->txtDRAZAOSOCIL->text(), QStringLiteral("DONO LTDA"));
    EXPECT_EQ(m.prop->txtNDDD->text(), QStringLiteral("011"));
    EXPECT_TRUE(m.txtNTANQU->isReadOnly());
    EXPECT_FALSE(m.picNTANQU->isEnabled());
    EXPECT_EQ(m.focusWidget(), m.txtNIDENT);
    EXPECT_EQ(buttons(m), (Buttons{false, false, true}));

    ui::setComboText(m.cmbIPROPR, QStringLiteral("Distribuidora"));
    EXPECT_TRUE(m.fraProp->isHidden());
    touch(m);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUPROPR"), kS, 4), 0);
    EXPECT_EQ(tankColumn(QStringLiteral("IPROPR"), kS, 4).toString(), QStringLiteral("D"));
    // The protection is the protection forms' own: altering the tank keeps all of it.
    EXPECT_EQ(tankColumn(QStringLiteral("SSISTMPROTC"), kS, 4).toString(), QStringLiteral("S"));
    EXPECT_EQ(tankColumn(QStringLiteral("IPROTC"), kS, 4).toString(), QStringLiteral("1"));
    EXPECT_EQ(tankColumn(QStringLiteral("DPROTC"), kS, 4).toString(), QStringLiteral("ANODO"));
    EXPECT_EQ(tankColumn(QStringLiteral("IFREQNMANTN"), kS, 4).toString(), QStringLiteral("2"));
    EXPECT_EQ(tankColumn(QStringLiteral("AMANTNULTMA"), kS, 4).toString(),
              QStringLiteral("2005-01-02"));
}

// The status, owner kind and report condition are stored by the code each entry carries, not by
// the words it shows: with every entry worded otherwise, the chosen codes are still stored.
TEST_F(TankFormsTest, CodedListsStoreTheEntrysCodeWhateverItsWords) {
    addTank(kS, 4, 2);
    const struct {
        const char* situacao;
        const char* proprietario;
        const char* teste;
    } cases[] = {{"D", "D", "NR"}, {"A", "P", "ND"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situacao);
        auto& list = show<frmTanqu>();
        test::click(list.cmdAlterar);
        auto& m = ui::instance<frmTanquM>();
        ASSERT_TRUE(m.isLoaded());
        for (QComboBox* combo : {m.cmbISITCA, m.cmbIPROPR, m.cmbitesteestnq})
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, QStringLiteral("Opção %1").arg(i));
        m.cmbISITCA->setCurrentIndex(m.cmbISITCA->findData(QString::fromLatin1(c.situacao)));
        m.cmbIPROPR->setCurrentIndex(m.cmbIPROPR->findData(QString::fromLatin1(c.proprietario)));
        m.cmbitesteestnq->setCurrentIndex(m.cmbitesteestnq->findData(QString::fromLatin1(c.teste)));
        touch(m);
        expectSaved(kAlterado);
        test::click(m.cmdOk);
        ASSERT_FALSE(m.isLoaded());
        EXPECT_EQ(tankColumn(QStringLiteral("ISITCA"), kS, 4).toString(),
                  QString::fromLatin1(c.situacao));
        EXPECT_EQ(tankColumn(QStringLiteral("IPROPR"), kS, 4).toString(),
                  QString::fromLatin1(c.proprietario));
        EXPECT_EQ(tankColumn(QStringLiteral("ITESTEESTNQ"), kS, 4).toString(),
                  QString::fromLatin1(c.teste));
    }
}

TEST_F(TankFormsTest, AlteringTheIdentificationKeepsTheTankInTheProtectionList) {
    addTank(kS, 4, 1);
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET SSISTMPROTC = 'S', IPROTC = '1', "
                                "DPROTC = 'ANODO', IFREQNMANTN = '2', AMANTNULTMA = '2005-01-02'"));
    auto& list = show<frmTanqu>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    test::emptyField(m.txtNIDENT);
    test::type(m.txtNIDENT, QStringLiteral("NOVO"));
    test::leaveTo(m.txtQCOMPRT);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_EQ(tankColumn(QStringLiteral("NIDENT"), kS, 4).toString(), QStringLiteral("NOVO"));

    auto& protection = show<forms::protection::frmVurezProtcCatdcSubtr>();
    ASSERT_EQ(protection.fgr1->Rows(), 2) << "the tank is still listed with its protection";
    EXPECT_EQ(protection.fgr1->TextMatrix(1, 0), QStringLiteral("4 - NOVO"));
    EXPECT_EQ(tankColumn(QStringLiteral("DPROTC"), kS, 4).toString(), QStringLiteral("ANODO"));
    EXPECT_EQ(tankColumn(QStringLiteral("AMANTNULTMA"), kS, 4).toString(),
              QStringLiteral("2005-01-02"));
}

TEST_F(TankFormsTest, RaisingTheNumberOfCompartmentsAsksForTheNewOnesLoweringIsRefused) {
    addTank(kS, 1, 2);
    addCompartment(kS, 1, 1);
    addCompartment(kS, 1, 2);
    auto& list = show<frmTanqu>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();

    m.txtQCOMPRT->setText(QStringLiteral("1"));
    touch(m);
    dialogs->expectMessage(QStringLiteral("Atualizar os Compartimentos do Tanque Antes de "
                                          "Atualizar o Número de Compartimentos."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_EQ(m.focusWidget(), m.txtQCOMPRT);
    EXPECT_EQ(tankColumn(QStringLiteral("QCOMPRT"), kS, 1).toInt(), 2);

    m.txtQCOMPRT->setText(QStringLiteral("3"));
    touch(m);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf(common::Subject::Compartment));
    EXPECT_EQ(common::state().QuantComprIncluir, 1);
    EXPECT_FALSE(m.compartmentsRaised);
    fillCompartment(m, QStringLiteral("3"));
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 1), 3);
    EXPECT_EQ(tankColumn(QStringLiteral("QCOMPRT"), kS, 1).toInt(), 3);
}

TEST_F(TankFormsTest, TankValidationStopsAtTheFirstFailingCheck) {
    addTank(kS, 5, 1);
    struct Case {
        std::function<void(frmTanquM&)> spoil;
        QString message;
    };
    const std::vector<Case> cases{
        {[](frmTanquM& m) { m.txtNTANQU->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Número do Tanque")},
        {[](frmTanquM& m) { m.txtNTANQU->setText(QStringLiteral("000")); },
         QStringLiteral("Número do Tanque Inválido")},
        {[](frmTanquM& m) { m.txtNTANQU->setText(QStringLiteral("5")); },
         QStringLiteral("Número de Tanque já está cadastrado, preencha com outro valor")},
        {[](frmTanquM& m) { m.txtNIDENT->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Identificação.")},
        {[](frmTanquM& m) { m.mskAINSTL->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Data da Instalação")},
        {[](frmTanquM& m) { m.cmbNMATRL->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório do Tipo de Material")},
        {[](frmTanquM& m) { m.txtQCOMPRT->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Compartimentos")},
        {
            [](frmTanquM& m) { m.cmbitesteestnq->setCurrentIndex(-1); },
            QStringLiteral("Preenchimento Obrigatório da condição do Último Laudo de Integridade"),
        },
        {
            [](frmTanquM& m) {
                ui::setComboText(m.cmbitesteestnq, QStringLiteral("Realizado"));
                m.mskATESTEESTNQ->setEnabled(true);
            },
            QStringLiteral("Preenchimento Obrigatório da Data do Último Laudo de Integridade"),
        },
        {[](frmTanquM& m) { m.cmbIPROPR->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório do Tipo do Proprietário")},
        {[](frmTanquM& m) { m.cmbISITCA->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório da Situação do Tanque")},
    };
    auto& m = openInclude();
    QWidget* const fields[] = {m.txtNTANQU,      m.txtNTANQU, m.txtNTANQU,  m.txtNIDENT,
                               m.mskAINSTL,      m.cmbNMATRL, m.txtQCOMPRT, m.cmbitesteestnq,
                               m.mskATESTEESTNQ, m.cmbIPROPR, m.cmbISITCA};
    for (size_t i = 0; i < cases.size(); ++i) {
        fillTank(m, QStringLiteral("6"), QStringLiteral("1"));
        // Every later check would fail too: the first failure alone is reported.
        for (size_t later = i + 1; later < cases.size(); ++later)
            if (later != 8)
                cases[later].spoil(m);
        cases[i].spoil(m);
        dialogs->expectMessage(cases[i].message, ui::Ok, ui::OkOnly + ui::Critical,
                               QStringLiteral("VEQ"));
        EXPECT_FALSE(m.Consistir_Tanque()) << cases[i].message.toStdString();
        EXPECT_EQ(m.focusWidget(), fields[i]) << cases[i].message.toStdString();
    }
    fillTank(m, QStringLiteral("6"), QStringLiteral("1"));
    EXPECT_TRUE(m.Consistir_Tanque());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 1);
}

TEST_F(TankFormsTest, OwnerValidationNamesTheFirstMissingOrWrongField) {
    struct Case {
        std::function<void(forms::AddressBlock&)> spoil;
        QString message;
        int style;
    };
    const std::vector<Case> cases{
        {[](forms::AddressBlock& p) { p.txtDRAZAOSOCIL->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Razão Social"), ui::Critical},
        {[](forms::AddressBlock& p) {
             p.txtNLOGRD->clear();
             p.txtDLOGRDCOMPM->clear();
         },
         QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"), ui::Critical},
        {[](forms::AddressBlock& p) { p.txtCCEP->setText(QStringLiteral("99999999")); },
         QStringLiteral("CEP Inválido para o Município"), ui::OkOnly},
        {[](forms::AddressBlock& p) { p.txtNTELFN->setText(QStringLiteral("123456")); },
         QStringLiteral("Preenchimento Incorreto do Telefone."), ui::Critical},
        {[](forms::AddressBlock& p) { p.txtNFAX->setText(QStringLiteral("12345")); },
         QStringLiteral("Preenchimento Incorreto do FAX."), ui::Critical},
    };
    auto& m = openInclude();
    fillTank(m, QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("Outros"));
    for (const Case& c : cases) {
        fillOwner(*m.prop);
        m.prop->txtNFAX->setText(QString());
        c.spoil(*m.prop);
        dialogs->expectMessage(c.message, ui::Ok, c.style, QStringLiteral("VEQ"));
        EXPECT_FALSE(m.Consistir_Proprietario()) << c.message.toStdString();
    }
    fillOwner(*m.prop);
    m.prop->txtNFAX->setText(QString());
    EXPECT_TRUE(m.Consistir_Proprietario());
}

TEST_F(TankFormsTest, DeletingATankRemovesItsCompartmentsOwnerAndPumpLinksOnly) {
    addTank(kS, 2, 2, QStringLiteral("O"));
    addOwner(kS, 2);
    addCompartment(kS, 2, 1);
    addCompartment(kS, 2, 2);
    addTank(kS, 3, 1);
    addCompartment(kS, 3, 1);
    addTank(kA, 2, 1, QStringLiteral("O"));
    addOwner(kA, 2);
    addCompartment(kA, 2, 1);
    addPumpLink(kS, 1, 2, 1);
    addPumpLink(kS, 1, 3, 1);
    addPumpLink(kA, 1, 2, 1);

    auto& list = show<frmTanqu>();
    ASSERT_EQ(list.fgrVurezTanqu->Rows(), 3);
    ASSERT_EQ(list.fgrVurezTanqu->TextMatrix(1, 0), QStringLiteral("2"));
    EXPECT_EQ(list.fgrVurezTanquCompar->Rows(), 3);

    // No keeps everything.
    dialogs->expectMessageContaining(QStringLiteral("Serão Excluídos Todos os Compartimentos"),
                                     ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQU"), kS, 2), 1);

    // A refused statement undoes the whole deletion.
    refuse(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("DELETE"));
    dialogs->expectMessageContaining(QStringLiteral("Serão Excluídos Todos os Compartimentos"),
                                     ui::Yes);
    dialogs->expectMessageContaining(kDeletionRefused);
    test::click(list.cmdExcluir);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 2), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 2), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUPROPR"), kS, 2), 1);
    allow(QStringLiteral("DELETE"));

    dialogs->expectMessageContaining(QStringLiteral("Serão Excluídos Todos os Compartimentos"),
                                     ui::Yes);
    dialogs->expectMessage(kExcluido, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    for (const char* table :
         {"TB_POSTOTANQU", "TB_POSTOTANQUCOMPR", "TB_POSTOTANQUPROPR", "TB_POSTOBOMBATANQU"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), kS, 2), 0) << table;
    // The pump, the other tank and the aboveground tank of the same number stay.
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBOMBA")), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 3), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 3), 1);
    for (const char* table :
         {"TB_POSTOTANQU", "TB_POSTOTANQUCOMPR", "TB_POSTOTANQUPROPR", "TB_POSTOBOMBATANQU"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), kA, 2), 1) << table;
    EXPECT_EQ(list.fgrVurezTanqu->Rows(), 2);
    EXPECT_TRUE(list.optOperacao[0]->isChecked());
}

TEST_F(TankFormsTest, DeletingACompartmentRecountsTheTank) {
    addTank(kS, 1, 3);
    for (int c = 1; c <= 3; ++c)
        addCompartment(kS, 1, c);
    addPumpLink(kS, 1, 1, 1);
    addPumpLink(kS, 1, 1, 2);
    auto& list = show<frmTanqu>();
    list.optOperacao[1]->setValue(true);
    EXPECT_FALSE(list.cmdIncluir->isEnabled());
    EXPECT_TRUE(list.cmdExcluir->isEnabled());
    list.fgrVurezTanquCompar->setRow(2);
    dialogs->expectMessageContaining(QStringLiteral("Para Este Compartimento"), ui::Yes);
    dialogs->expectMessage(kExcluido);
    test::click(list.cmdExcluir);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 1, 2), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 1), 2);
    EXPECT_EQ(tankColumn(QStringLiteral("QCOMPRT"), kS, 1).toInt(), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 1, 1), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 1, 2), 0);
    EXPECT_TRUE(list.optOperacao[0]->isChecked());

    // The tank has all it declares: a further compartment is refused.
    list.optOperacao[1]->setValue(true);
    dialogs->expectMessage(QStringLiteral("Número de compartimentos já atingido ao cadastrado no "
                                          "Tanque"),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    // Incluir is off while compartments are listed, so no click reaches it: its handler refuses.
    EXPECT_FALSE(list.cmdIncluir->isEnabled());
    list.cmdIncluir_Click();
    EXPECT_TRUE(list.isLoaded());
}

TEST_F(TankFormsTest, ARefusedCompartmentKeepsTheSavedTankAndTheEntries) {
    auto& m = openInclude();
    fillTank(m, QStringLiteral("7"), QStringLiteral("1"));
    touch(m);
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    ASSERT_EQ(m.mode(), common::includeOf(common::Subject::Compartment));

    refuse(QStringLiteral("TB_POSTOTANQUCOMPR"), QStringLiteral("INSERT"));
    fillCompartment(m, QStringLiteral("1"));
    dialogs->expectMessageContaining(kEngineFailure);
    test::click(m.cmdOk);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQU"), kS, 7), 1);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQUCOMPR")), 0);
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtNCOMPR->text(), QStringLiteral("1"));
    EXPECT_EQ(common::state().QuantComprIncluir, 1);

    allow(QStringLiteral("INSERT"));
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 7, 1), 1);
}

TEST_F(TankFormsTest, CompartmentEnteredFromTheListEndsWhenTheTankIsFull) {
    addTank(kS, 1, 1);
    auto& list = show<frmTanqu>();
    list.optOperacao[1]->setValue(true);
    // A click on the empty compartment grid turns Incluir on.
    test::clickGrid(list.fgrVurezTanquCompar, 0);
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    fillCompartment(m, QStringLiteral("1"));
    expectSaved(kIncluido);
    // The list refuses the next one: its box, and the entry form closes behind it.
    dialogs->expectMessage(QStringLiteral("Número de compartimentos já atingido ao cadastrado no "
                                          "Tanque"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(ui::instance<frmTanqu>().isLoaded());
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 1), 1);
}

TEST_F(TankFormsTest, AlteringACompartmentShowsItsVentAndKeepsItsKey) {
    addTank(kS, 1, 1);
    addCompartment(kS, 1, 1);
    auto& list = show<frmTanqu>();
    list.optOperacao[1]->setValue(true);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtQRESPRDISTCRECPT->text(), QStringLiteral("12"));
    EXPECT_TRUE(m.txtNCOMPR->isReadOnly());
    EXPECT_EQ(m.focusWidget(), m.cmbNBOCACARRG);
    m.txtQCAPCD->setText(QStringLiteral("30"));
    test::focus(m.txtQCAPCD);
    test::leaveTo(m.txtQRESPRALTRA);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT QCAPCD FROM TB_POSTOTANQUCOMPR")).toInt(), 30);
}

TEST_F(TankFormsTest, AbovegroundReservoirKeepsItsOwnKindAndWords) {
    addTank(kS, 1, 1);
    auto& list = show<frmTanquAereo>();
    EXPECT_EQ(list.fgrVurezTanquAereo->Rows(), 1);
    EXPECT_EQ(list.fgrVurezTanquAereo->TextMatrix(0, 0), QStringLiteral("Nº Reservatório"));
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmTanquAereoM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf());
    fillTank(m, QStringLiteral("1"), QStringLiteral("1"));
    ui::setComboText(m.cmbNMATRL, QStringLiteral("Outros"));
    EXPECT_TRUE(m.picDMATRLOUTRO->isEnabled());
    touch(m);
    dialogs->expectMessage(QStringLiteral("Preenchimento Obrigatório do Campo Material - Outros."));
    test::click(m.cmdOk);
    EXPECT_EQ(m.focusWidget(), m.txtDMATRLOUTRO);
    m.txtDMATRLOUTRO->setText(QStringLiteral("VIDRO"));
    // Steel shuts the free-text material and empties it: it is never stored for another material.
    ui::setComboText(m.cmbNMATRL, QStringLiteral("Aço"));
    EXPECT_FALSE(m.picDMATRLOUTRO->isEnabled());
    EXPECT_EQ(m.txtDMATRLOUTRO->text(), QString());
    ui::setComboText(m.cmbNMATRL, QStringLiteral("Outros"));
    EXPECT_TRUE(m.picDMATRLOUTRO->isEnabled());
    m.txtDMATRLOUTRO->setText(QStringLiteral("PLASTICO"));
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    ASSERT_TRUE(m.isLoaded());
    fillCompartment(m, QStringLiteral("1"));
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(tankColumn(QStringLiteral("NMATRL"), kA, 1).toInt(), 9);
    EXPECT_EQ(tankColumn(QStringLiteral("DMATRLOUTRO"), kA, 1).toString(),
              QStringLiteral("PLASTICO"));
    EXPECT_EQ(tankColumn(QStringLiteral("IPOSCA"), kA, 1).toString(), QStringLiteral("V"));
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kA, 1), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQU"), kS, 1), 1);
    auto& shown = ui::instance<frmTanquAereo>();
    EXPECT_EQ(shown.fgrVurezTanquAereo->TextMatrix(1, 3), QStringLiteral("Vertical"));
    EXPECT_EQ(shown.fgrVurezTanquAereo->TextMatrix(1, 4), QStringLiteral("Outros"));
}

TEST_F(TankFormsTest, ChainLeadsFromTheLandUseToThePumpsAndBack) {
    test::standInFor<ChainStep::UsoOcupcSolo, ChainStep::Bomba>();
    addTank(kS, 1, 1);
    addTank(kS, 2, 1);
    auto& list = show<frmTanqu>();
    test::clickGrid(list.fgrVurezTanqu, 2);
    test::click(list.cmdContinuar);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE((ui::isInstanceLoaded<test::StandIn<ChainStep::Bomba>>()));
    // Back from the pumps, the list shows the tank chosen again.
    test::click(ui::instance<test::StandIn<ChainStep::Bomba>>().cmdVoltar);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrVurezTanqu->Row(), 2);
    test::click(list.cmdVoltar);
    EXPECT_TRUE((ui::isInstanceLoaded<test::StandIn<ChainStep::UsoOcupcSolo>>()));
}

} // namespace

namespace {

// A compartment's save checks its fields again however Ok is pressed: a stored capacity beyond
// its field (1234 in three digits, which an import can bring) is shown marked and refused at Ok
// with words, the focus on it, even when the operator changed only another field; nothing is
// stored.
class HeldCompartmentValue : public TankFormsTest,
                             public ::testing::WithParamInterface<test::Press> {};

TEST_P(HeldCompartmentValue, IsRefusedAtOkWithTheFocusOnIt) {
    addTank(kS, 1, 1);
    addCompartment(kS, 1, 1);
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQUCOMPR SET QCAPCD = 1234"));
    auto& list = show<frmTanqu>();
    list.optOperacao[1]->setValue(true);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    ASSERT_EQ(m.txtQCAPCD->text(), QStringLiteral("1234"));

    test::focus(m.txtQRESPRALTRA);
    m.txtQRESPRALTRA->selectAll();
    test::type(m.txtQRESPRALTRA, QStringLiteral("5"));
    test::leaveTo(m.txtQRESPRDISTCRECPT);
    ASSERT_TRUE(m.cmdOk->isEnabled());

    dialogs->expectMessage(QStringLiteral("Campo \"Capacidade m³\": ") +
                               ui::tooManyDigitsMessage(3, false) +
                               QStringLiteral("\r\nO valor \"1234\" precisa de correção antes de "
                                              "gravar."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::press(m.cmdOk, m.txtQRESPRDISTCRECPT, GetParam());
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.focusWidget(), m.txtQCAPCD);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT QCAPCD FROM TB_POSTOTANQUCOMPR")).toInt(), 1234);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT QRESPRALTRA FROM TB_POSTOTANQUCOMPR")).toInt(), 4);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, HeldCompartmentValue, ::testing::ValuesIn(test::kEveryPress),
                         [](const auto& info) { return std::string(test::pressName(info.param)); });

} // namespace
