#include "GasFixture.h"
#include "common/FieldHelpers.h"

#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QPushButton>

using namespace veq;
using forms::gas::frmVurezGasBatri;
using forms::gas::frmVurezGasBatriM;

namespace {

class BatteryTest : public test::GasFixture {
protected:
    frmVurezGasBatriM& openInclude(frmVurezGasBatri& list) {
        test::click(list.cmdIncluir);
        auto& m = ui::instance<frmVurezGasBatriM>();
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
    static void fillBattery(frmVurezGasBatriM& m, const QString& number) {
        m.txtNBATRI->setText(number);
        m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
        m.txtQCILND->setText(QStringLiteral("8"));
        test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
        test::choose(m.cmbISITCA, QStringLiteral("Em Uso"));
    }
};

TEST_F(BatteryTest, ListShowsDecodedRowsOfTheStatementOnly) {
    addBattery(3, "D");
    addBattery(5, "X");
    db().execute(QStringLiteral("UPDATE TB_POSTOGASBATRI SET ISITCA = 'D', AMANTNULTMA = ? "
                                "WHERE NBATRI = 5"),
                 {QDate(2021, 6, 30)});
    makeStatement(kMuncp, kSeqnc + 1);
    db().execute(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, "
                                "AINSTL, QCILND, IPROPR, ISITCA) VALUES (?, ?, ?, 9, ?, 1, 'P', "
                                "'A')"),
                 {kMuncp, kSeqnc + 1, kDate, QDate(2020, 1, 1)});
    auto& list = show<frmVurezGasBatri>();
    const ui::FlexGrid* g = list.fgrVurezGasBatri;
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("Nº Bateria"));
    EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral("Data da Última Manutenção"));
    EXPECT_EQ(g->ColWidth(2), 1650);
    const QStringList first{
        QStringLiteral("3"), QStringLiteral("10/01/2020"),    QStringLiteral("4"),
        QString(),           QStringLiteral("Distribuidora"), QStringLiteral("Em Uso")};
    const QStringList second{QStringLiteral("5"),      QStringLiteral("10/01/2020"),
                             QStringLiteral("4"),      QStringLiteral("30/06/2021"),
                             QStringLiteral("Outros"), QStringLiteral("Desativado")};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g->TextMatrix(1, c), first[c]) << c;
        EXPECT_EQ(g->TextMatrix(2, c), second[c]) << c;
    }
    EXPECT_TRUE(list.cmdAlterar->isEnabled());
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(BatteryTest, EmptyListOffersOnlyIncluir) {
    auto& list = show<frmVurezGasBatri>();
    EXPECT_EQ(list.fgrVurezGasBatri->Rows(), 1);
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    test::clickGrid(list.fgrVurezGasBatri, 0);
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
}

TEST_F(BatteryTest, BatteryWithOtherOwnerIsIncludedAlteredAndDeleted) {
    auto& list = show<frmVurezGasBatri>();
    auto& m = openInclude(list);
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_TRUE(m.fraProp->isHidden());
    fillBattery(m, QStringLiteral("007"));
    EXPECT_FALSE(m.fraProp->isHidden()) << "Outros shows the owner frame";
    fillOwner(m);
    m.VerificaAlteracao();
    ASSERT_TRUE(m.cmdOk->isEnabled());
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    ASSERT_TRUE(list.isLoaded());

    const db::Recordset row =
        db().query(QStringLiteral("SELECT * FROM TB_POSTOGASBATRI WHERE NMUNCP = ? AND NSEQNC = ?"),
                   {kMuncp, kSeqnc});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(QStringLiteral("NBATRI")).toInt(), 7);
    EXPECT_EQ(row.field(QStringLiteral("AINSTL")).toDate(), QDate(2020, 2, 1));
    EXPECT_EQ(row.field(QStringLiteral("AINFRM")).toDate(), kDate);
    EXPECT_EQ(row.field(QStringLiteral("QCILND")).toInt(), 8);
    EXPECT_TRUE(row.field(QStringLiteral("AMANTNULTMA")).isNull());
    EXPECT_EQ(row.field(QStringLiteral("IPROPR")).toString(), QStringLiteral("O"));
    EXPECT_EQ(row.field(QStringLiteral("ISITCA")).toString(), QStringLiteral("A"));

    const db::Recordset prop = db().query(QStringLiteral("SELECT * FROM TB_POSTOGASBATRIPROPR"));
    ASSERT_EQ(prop.recordCount(), 1);
    EXPECT_EQ(prop.field(QStringLiteral("NBATRI")).toInt(), 7);
    EXPECT_EQ(prop.field(QStringLiteral("DRAZAOSOCIL")).toString(), QStringLiteral("DONO SA"));
    EXPECT_EQ(prop.field(QStringLiteral("NLOGRD")).toInt(), 10);
    EXPECT_TRUE(prop.field(QStringLiteral("DLOGRDCOMPM")).isNull());
    EXPECT_TRUE(prop.field(QStringLiteral("DBAIRR")).isNull());
    EXPECT_EQ(prop.field(QStringLiteral("CCEP")).toInt(), 1000000);
    EXPECT_EQ(prop.field(QStringLiteral("NMUNCPDISTRFORNC")).toInt(), 100);
    EXPECT_EQ(prop.field(QStringLiteral("DMUNCPDISTRFORNC")).toString(),
              QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(prop.field(QStringLiteral("NDDD")).toInt(), 11);
    EXPECT_EQ(prop.field(QStringLiteral("NTELFN")).toInt(), 34567890);
    EXPECT_TRUE(prop.field(QStringLiteral("NFAX")).isNull());
    EXPECT_TRUE(prop.field(QStringLiteral("DEMAIL")).isNull());

    EXPECT_EQ(list.fgrVurezGasBatri->TextMatrix(list.fgrVurezGasBatri->Row(), 0),
              QStringLiteral("7"));
    EXPECT_EQ(list.fgrVurezGasBatri->TextMatrix(1, 3), QString());

    // Alterar: the owner row comes back into the frame; another owner type drops it.
    test::click(list.cmdAlterar);
    EXPECT_EQ(ui::instance<frmVurezGasBatriM>().mode(), common::alterOf());
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_TRUE(m.txtNBATRI->isReadOnly());
    EXPECT_EQ(m.owner->txtDRAZAOSOCIL->text(), QStringLiteral("DONO SA"));
    EXPECT_EQ(m.owner->txtNDDD->text(), QStringLiteral("011"));
    EXPECT_EQ(m.owner->txtNTELFN->Text(), QStringLiteral("_3456-7890"));
    EXPECT_EQ(m.owner->txtNFAX->Text(), QStringLiteral("_____-____"));
    EXPECT_EQ(m.owner->txtCCEP->Text(), QStringLiteral("01000-000"));
    EXPECT_EQ(m.owner->txtUFMUNCP->text(), QStringLiteral("SP"));
    EXPECT_EQ(m.mskAMANTN->Text(), QStringLiteral("__/__/____"));
    EXPECT_FALSE(m.cmdOk->isEnabled());
    test::choose(m.cmbIPROPR, QStringLiteral("Distribuidora"));
    EXPECT_TRUE(m.fraProp->isHidden());
    m.txtQCILND->setText(QStringLiteral("9"));
    m.mskAMANTN->setText(QStringLiteral("05/05/2022"));
    m.VerificaAlteracao();
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT IPROPR FROM TB_POSTOGASBATRI")).toString(),
              QStringLiteral("D"));
    EXPECT_EQ(value(QStringLiteral("SELECT QCILND FROM TB_POSTOGASBATRI")).toInt(), 9);
    EXPECT_EQ(value(QStringLiteral("SELECT AMANTNULTMA FROM TB_POSTOGASBATRI")).toString(),
              QStringLiteral("2022-05-05"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRIPROPR")), 0);
}

TEST_F(BatteryTest, DeletingABatteryRemovesItsLinksAndOwnerButKeepsTheItems) {
    addBattery(1, "O");
    addBattery(2);
    db().execute(QStringLiteral("INSERT INTO TB_POSTOGASBATRIPROPR (NMUNCP, NSEQNC, AINFRM, "
                                "NBATRI, DRAZAOSOCIL, DCONTT, DLOGRD, CCEP, NMUNCPDISTRFORNC, "
                                "NDDD, NTELFN) VALUES (?, ?, ?, 1, 'D', 'C', 'R', 1000000, 100, "
                                "11, 34567890)"),
                 {kMuncp, kSeqnc, kDate});
    const QString compr = QStringLiteral("TB_POSTOGASCOMPR");
    const QString bomba = QStringLiteral("TB_POSTOGASBOMBA");
    addItem(compr, QStringLiteral("NCOMPR"), 1);
    addItem(compr, QStringLiteral("NCOMPR"), 2);
    addItem(bomba, QStringLiteral("NBOMBA"), 1);
    addLink(QStringLiteral("TB_POSTOGASCOMPRBATRI"), QStringLiteral("NCOMPR"), 1, 1, 11);
    addLink(QStringLiteral("TB_POSTOGASCOMPRBATRI"), QStringLiteral("NCOMPR"), 2, 1, 12);
    addLink(QStringLiteral("TB_POSTOGASCOMPRBATRI"), QStringLiteral("NCOMPR"), 2, 2, 12);
    addLink(QStringLiteral("TB_POSTOGASBOMBABATRI"), QStringLiteral("NBOMBA"), 1, 1, 13);

    auto& list = show<frmVurezGasBatri>();
    // A gas leak of the battery goes with it too.
    db().execute(QStringLiteral("INSERT INTO TB_POSTOGASVAZMN (NMUNCP, NSEQNC, AINFRM, AVAZMN, "
                                "ILOCAL, NBOMBA, NCOMPR, NBATRI) VALUES (?, ?, ?, '2003-01-02', "
                                "'B', 0, 0, 1)"),
                 {kMuncp, kSeqnc, kDate});
    const QString question = QStringLiteral(
        "Deseja Excluir o Item Selecionado? (Serão Excluídas As Ligações das Bombas e "
        "Compressores para Esta Bateria de Armazenagem.)\n\n1 - 10/01/2020 - 4 - Outros - Em Uso"
        "\r\n\r\nSerão excluídos também: 1 "
        "vazamento de gás, 2 ligações de bateria a compressor, 1 ligação de bateria a unidade "
        "de abastecimento, 1 proprietário de bateria.");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 2);

    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 1);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRIPROPR")), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASCOMPRBATRI")), 1) << "only battery 2's link";
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBOMBABATRI")), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASVAZMN")), 0);
    EXPECT_EQ(count(compr), 2);
    EXPECT_EQ(count(bomba), 1);
    EXPECT_EQ(list.fgrVurezGasBatri->Rows(), 2);
}

TEST_F(BatteryTest, ValidationStopsAtTheFirstRefusedFieldInOrder) {
    addBattery(1);
    auto& list = show<frmVurezGasBatri>();
    auto& m = openInclude(list);
    forms::AddressBlock& o = *m.owner;
    const QString americana = QStringLiteral("AMERICANA");
    struct Step {
        QString message;
        QWidget* field;
        std::function<void()> fix;
        int style = ui::OkOnly + ui::Critical;
    };
    const std::vector<Step> steps = {
        {QStringLiteral("Preenchimento Obrigatório do Número da Bateria"), m.txtNBATRI,
         [&] { m.txtNBATRI->setText(QStringLiteral("1")); }},
        {QStringLiteral("Número de Bateria já está cadastrado, preencha com outro valor"),
         m.txtNBATRI, [&] { m.txtNBATRI->setText(QStringLiteral("2")); }},
        {QStringLiteral("Preenchimento Obrigatório da Data da Instalação"), m.mskAINSTL,
         [&] { m.mskAINSTL->setText(QStringLiteral("01/02/2020")); }},
        {QStringLiteral("Preenchimento Obrigatório da Quantidade de Cilindros"), m.txtQCILND,
         [&] {
             m.txtQCILND->setText(QStringLiteral("5"));
             m.mskAMANTN->setText(QStringLiteral("123"));
         }},
        {QStringLiteral("Preenchimento Incompleto da Data da Última Manutenção"), m.mskAMANTN,
         [&] { m.mskAMANTN->setText(QString()); }},
        {QStringLiteral("Preenchimento Obrigatório do Tipo do Proprietário"), m.cmbIPROPR,
         [&] { test::choose(m.cmbIPROPR, QStringLiteral("Outros")); }},
        {QStringLiteral("Preenchimento Obrigatório da Situação do Tanque"), m.cmbISITCA,
         [&] { test::choose(m.cmbISITCA, QStringLiteral("Desativado")); }},
        {QStringLiteral("Preenchimento Obrigatório da Razão Social"), o.txtDRAZAOSOCIL,
         [&] { o.txtDRAZAOSOCIL->setText(QStringLiteral("DONO")); }},
        {QStringLiteral("Preenchimento Obrigatório do Nome para Contato"), o.txtDCONTT,
         [&] { o.txtDCONTT->setText(QStringLiteral("ANA")); }},
        {QStringLiteral("Preenchimento Obrigatório do Endereço"), o.txtDLOGRD,
         [&] { o.txtDLOGRD->setText(QStringLiteral("RUA B")); }},
        {QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"), o.txtNLOGRD,
         [&] { o.txtDLOGRDCOMPM->setText(QStringLiteral("SALA 1")); }},
        {QStringLiteral("Preenchimento Obrigatório do CEP"), o.txtCCEP,
         [&] { o.txtCCEP->setText(QStringLiteral("01000000")); }},
        {QStringLiteral("Preenchimento Obrigatório do Município"), o.cmbNMUNCP,
         [&] {
             // A municipality whose prefixes do not cover the postal code: the choice says so.
             dialogs->expectMessage(QStringLiteral("CEP Inválido para o Município"), ui::Ok,
                                    ui::OkOnly);
             chooseMunicipality(o, americana);
         }},
        {QStringLiteral("CEP Inválido para o Município"), o.txtCCEP,
         [&] { chooseMunicipality(o, QStringLiteral("SÃO PAULO")); }, ui::OkOnly},
        {QStringLiteral("Preenchimento Obrigatório do DDD"), o.txtNDDD,
         [&] { o.txtNDDD->setText(QStringLiteral("011")); }},
        {QStringLiteral("Preenchimento Obrigatório do Telefone"), o.txtNTELFN,
         [&] { o.txtNTELFN->setText(QStringLiteral("345678")); }},
        {QStringLiteral("Preenchimento Incorreto do Telefone."), o.txtNTELFN,
         [&] {
             o.txtNTELFN->setText(QStringLiteral("3456789"));
             o.txtNFAX->setText(QStringLiteral("12345"));
         }},
        {QStringLiteral("Preenchimento Incorreto do FAX."), o.txtNFAX,
         [&] { o.txtNFAX->setText(QString()); }},
    };
    for (const Step& step : steps) {
        dialogs->expectMessage(step.message, ui::Ok, step.style);
        if (&step == &steps.front()) {
            // An untouched form keeps Ok off, so no click reaches it: its handler refuses too.
            EXPECT_FALSE(m.cmdOk->isEnabled());
            m.cmdOk_Click();
        } else {
            test::click(m.cmdOk);
        }
        EXPECT_EQ(m.focusWidget(), step.field) << step.message.toStdString();
        EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 1);
        step.fix();
        // The operator leaves the field: the change is seen and Ok turns on.
        test::leaveTo(m.cmdFechar);
    }
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(
        value(QStringLiteral("SELECT ISITCA FROM TB_POSTOGASBATRI WHERE NBATRI = 2")).toString(),
        QStringLiteral("D"));
    const db::Recordset prop = db().query(QStringLiteral("SELECT * FROM TB_POSTOGASBATRIPROPR"));
    ASSERT_EQ(prop.recordCount(), 1);
    EXPECT_TRUE(prop.field(QStringLiteral("NLOGRD")).isNull());
    EXPECT_EQ(prop.field(QStringLiteral("DLOGRDCOMPM")).toString(), QStringLiteral("SALA 1"));
    EXPECT_EQ(prop.field(QStringLiteral("NTELFN")).toInt(), 3456789);
}

TEST_F(BatteryTest, DatesAreCheckedAsSoonAsTheyAreComplete) {
    auto& list = show<frmVurezGasBatri>();
    auto& m = openInclude(list);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    struct Case {
        QString installed, maintained, message;
        bool onMaintenance;
    } cases[] = {
        {QStringLiteral("31/02/2020"),
         {},
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data da Instalação")),
         false},
        {QStringLiteral("10/13/2020"),
         {},
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data da Instalação")),
         false},
        {tomorrow,
         {},
         QStringLiteral("Data de Instalação não deve ser maior que a Data Atual."),
         false},
        {{},
         QStringLiteral("32/01/2021"),
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data da Última Manutenção")),
         true},
        {QStringLiteral("10/05/2021"), QStringLiteral("09/05/2021"),
         QStringLiteral("Data da Última Manutenção Deve Ser Maior ou Igual a Data de Instalação."),
         true},
        {QStringLiteral("10/05/2021"), tomorrow,
         QStringLiteral("Data da Última Manutenção não deve ser maior que a Data Atual."), true},
        {QStringLiteral("10/05/2021"), QStringLiteral("10/05/2021"), {}, true},
        {{}, QStringLiteral("09/05/2021"), {}, true},
    };
    for (const Case& c : cases) {
        m.mskAINSTL->setText(QString());
        m.mskAMANTN->setText(QString());
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        m.mskAINSTL->setText(c.installed);
        m.mskAMANTN->setText(c.maintained);
        test::settle();
        EXPECT_TRUE(dialogs->allShown()) << c.message.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m.focusWidget(), c.onMaintenance ? m.mskAMANTN : m.mskAINSTL);
        }
    }
    // The installation typed after the maintenance is told in its own words.
    m.mskAINSTL->setText(QString());
    m.mskAMANTN->setText(QStringLiteral("09/05/2021"));
    dialogs->expectMessage(QStringLiteral("Data da Última Instalação Deve Ser Menor ou Igual a "
                                          "Data da Última Manutenção."));
    m.mskAINSTL->setText(QStringLiteral("10/05/2021"));
}

TEST_F(BatteryTest, TypingFiltersAndCancelarWritesNothing) {
    auto& list = show<frmVurezGasBatri>();
    auto& m = openInclude(list);
    // The operator goes on where he typed after each refused key.
    test::type(m.txtNBATRI, QStringLiteral("1a"));
    test::clickAtCaret(m.txtNBATRI);
    test::type(m.txtNBATRI, QStringLiteral("2'"));
    test::clickAtCaret(m.txtNBATRI);
    test::type(m.txtNBATRI, QStringLiteral("34"));
    EXPECT_EQ(m.txtNBATRI->text(), QStringLiteral("123"));
    test::type(m.txtQCILND, QStringLiteral("x"));
    test::clickAtCaret(m.txtQCILND);
    test::type(m.txtQCILND, QStringLiteral("9-"));
    test::clickAtCaret(m.txtQCILND);
    test::type(m.txtQCILND, QStringLiteral("87"));
    EXPECT_EQ(m.txtQCILND->text(), QStringLiteral("98"));
    test::leaveTo(m.mskAINSTL);
    EXPECT_TRUE(m.cmdCancelar->isEnabled());
    EXPECT_FALSE(m.cmdFechar->isEnabled());
    test::click(m.cmdCancelar);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 0);
}

} // namespace
