#include "GasFixture.h"
#include "StandIn.h"

#include "forms/Chain.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QPushButton>

using namespace veq;
using forms::ChainStep;
using forms::gas::frmVurezGasBomba;
using forms::gas::frmVurezGasBombaM;
using forms::gas::frmVurezGasCompr;
using forms::gas::frmVurezGasComprM;
using forms::gas::GasEquipForm;

namespace {

const QString kCompr = QStringLiteral("TB_POSTOGASCOMPR");
const QString kComprLinks = QStringLiteral("TB_POSTOGASCOMPRBATRI");
const QString kBomba = QStringLiteral("TB_POSTOGASBOMBA");
const QString kBombaLinks = QStringLiteral("TB_POSTOGASBOMBABATRI");
const QString kBombaOwner = QStringLiteral("TB_POSTOGASBOMBAPROPR");

class EquipTest : public test::GasFixture {
protected:
    void SetUp() override {
        GasFixture::SetUp();
        addBattery(1);
        addBattery(2);
    }
    static void fillItem(GasEquipForm& m, const QString& number) {
        m.txtNumero->setText(number);
        m.txtNIDENT->setText(QStringLiteral("ID-") + number);
        if (m.txtNBICOS)
            m.txtNBICOS->setText(QStringLiteral("4"));
        m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
        test::choose(m.cmbISITCA, QStringLiteral("Em Uso"));
    }
    struct Buttons {
        bool ok, cancelar, fechar;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttons(const GasEquipForm& m) {
        return {m.cmdOk->isEnabled(), m.cmdCancelar->isEnabled(), m.cmdFechar->isEnabled()};
    }
    void ownerRow(const QString& table, const QString& key, int n) {
        db().execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, DRAZAOSOCIL, "
                                    "DCONTT, DLOGRD, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, "
                                    "NDDD, NTELFN, NFAX) VALUES (?, ?, ?, ?, 'DONO', 'ANA', "
                                    "'RUA', 1234567, 19, 'RIO CLARO', 21, 3456789, NULL)")
                         .arg(table, key),
                     {kMuncp, kSeqnc, kDate, n});
    }
};

TEST_F(EquipTest, NewCompressorTakesTwoOksAndReopensForItsNextLink) {
    auto& list = show<frmVurezGasCompr>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezGasComprM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_TRUE(m.fraBateria->isHidden());
    fillItem(m, QStringLiteral("3"));
    test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
    fillOwner(m);
    m.VerificaAlteracao();
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);

    // The compressor and its owner are stored; its first link is pending.
    EXPECT_EQ(count(kCompr), 1);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASCOMPRPROPR")), 1);
    EXPECT_EQ(count(kComprLinks), 0);
    EXPECT_EQ(m.cadstparcl, GasEquipForm::Pending);
    EXPECT_FALSE(m.fraCompressor->isEnabled());
    EXPECT_FALSE(m.fraBateria->isHidden());
    EXPECT_EQ(buttons(m), (Buttons{true, false, false}));
    m.VerificaAlteracao();
    EXPECT_EQ(buttons(m), (Buttons{true, false, false})) << "only Ok leads on";

    dialogs->expectMessage(QStringLiteral("Preenchimento Obrigatório de pelo menos uma Bateria"));
    test::click(m.cmdOk);
    EXPECT_EQ(m.focusWidget(), m.cmbNBATRI);
    test::choose(m.cmbNBATRI, QStringLiteral("2"));
    dialogs->expectMessage(QStringLiteral("Preenchimento Obrigatório do Material da Linha"));
    test::click(m.cmdOk);
    test::choose(m.cmbDMATRILINHA, QStringLiteral("Cobre"));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);

    EXPECT_EQ(count(kCompr), 1) << "not inserted twice";
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASCOMPRPROPR")), 1) << "written anew, still one";
    EXPECT_EQ(value(QStringLiteral("SELECT NBATRI || '-' || NMATRL FROM TB_POSTOGASCOMPRBATRI "
                                   "WHERE NCOMPR = 3"))
                  .toString(),
              QStringLiteral("2-14"));
    // Back for the compressor's next link.
    ASSERT_TRUE(m.isLoaded());
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf(common::Subject::Link));
    EXPECT_EQ(m.txtNCOMPR->text(), QStringLiteral("3"));
    EXPECT_EQ(m.cadstparcl, GasEquipForm::Done);
    EXPECT_EQ(m.cmbNBATRI->currentText(), QString());
    EXPECT_EQ(m.cmbDMATRILINHA->currentText(), QString());
    EXPECT_EQ(m.cmbDMATRILINHA->count(), 9) << "each line material once";
    EXPECT_EQ(buttons(m), (Buttons{false, false, true}));
    EXPECT_EQ(list.currentKey().value(0).toInt(), 3) << "the new compressor is chosen";

    test::choose(m.cmbNBATRI, QStringLiteral("2"));
    test::choose(m.cmbDMATRILINHA, QStringLiteral("Cobre"));
    m.VerificaAlteracao();
    EXPECT_EQ(buttons(m), (Buttons{true, true, false}));
    dialogs->expectMessage(QStringLiteral("Número de Bateria já está cadastrado, preencha com "
                                          "outro valor"));
    test::click(m.cmdOk);
    test::choose(m.cmbNBATRI, QStringLiteral("1"));
    test::choose(m.cmbDMATRILINHA, QStringLiteral("Aço Carbono"));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(count(kComprLinks), 2);
    const ui::FlexGrid* links = list.fgrVurezGasBatri;
    ASSERT_EQ(links->Rows(), 3);
    EXPECT_EQ(links->TextMatrix(links->Row(), 0), QStringLiteral("1")) << "the new link";
    EXPECT_EQ(links->TextMatrix(links->Row(), 1), QStringLiteral("Aço Carbono"));
}

TEST_F(EquipTest, DispenserIsAlteredAndItsLinksAndOwnerGoWithIt) {
    addItem(kBomba, QStringLiteral("NBOMBA"), 4, "O");
    ownerRow(kBombaOwner, QStringLiteral("NBOMBA"), 4);
    addLink(kBombaLinks, QStringLiteral("NBOMBA"), 4, 1, 11);
    addLink(kBombaLinks, QStringLiteral("NBOMBA"), 4, 2, 12);
    addBattery(3);
    addLink(kBombaLinks, QStringLiteral("NBOMBA"), 4, 3, 99);
    auto& list = show<frmVurezGasBomba>();
    ASSERT_EQ(list.fgrVurezGasBomba->Rows(), 2);
    EXPECT_EQ(list.fgrVurezGasBomba->TextMatrix(1, 5), QStringLiteral("Outros"));
    ASSERT_EQ(list.fgrVurezGasBatri->Rows(), 4) << "every link is listed";
    EXPECT_EQ(list.fgrVurezGasBatri->TextMatrix(2, 1), QStringLiteral("Aço Carbono"));
    EXPECT_EQ(list.fgrVurezGasBatri->TextMatrix(3, 1), QStringLiteral("99"))
        << "a material without a dictionary row shows its code";

    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezGasBombaM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_TRUE(m.txtNBOMBA->isReadOnly());
    EXPECT_TRUE(m.fraBateria->isHidden());
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_EQ(m.owner->txtUFMUNCP->text(), QStringLiteral("RJ"));
    EXPECT_EQ(m.owner->cmbNMUNCP->currentText(), QStringLiteral("RIO CLARO"));
    EXPECT_EQ(m.owner->txtNTELFN->Text(), QStringLiteral("__345-6789"));
    EXPECT_EQ(m.owner->txtCCEP->Text(), QStringLiteral("01234-567"));
    EXPECT_EQ(m.owner->txtNDDD->text(), QStringLiteral("021"));
    test::choose(m.cmbIPROPR, QStringLiteral("Proprietário"));
    EXPECT_TRUE(m.fraProp->isHidden());
    m.txtNBICOS->setText(QStringLiteral("6"));
    m.VerificaAlteracao();
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(value(QStringLiteral("SELECT NBICO FROM TB_POSTOGASBOMBA")).toInt(), 6);
    EXPECT_EQ(value(QStringLiteral("SELECT IPROPR FROM TB_POSTOGASBOMBA")).toString(),
              QStringLiteral("P"));
    EXPECT_EQ(count(kBombaOwner), 0);

    // The link's material is altered; its battery is its key.
    ASSERT_TRUE(list.isLoaded());
    list.chooseOperation(1);
    EXPECT_TRUE(list.cmdAlterar->isEnabled());
    list.fgrVurezGasBatri->setRow(2);
    test::click(list.cmdAlterar);
    EXPECT_EQ(ui::instance<frmVurezGasBombaM>().mode(), common::alterOf(common::Subject::Link));
    EXPECT_EQ(m.cmbNBATRI->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(m.cmbNBATRI->isEnabled());
    EXPECT_EQ(m.cmbDMATRILINHA->currentText(), QStringLiteral("Aço Carbono"));
    test::choose(m.cmbDMATRILINHA, QStringLiteral("Aço Inoxidável"));
    m.VerificaAlteracao();
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT NMATRL FROM TB_POSTOGASBOMBABATRI WHERE NBATRI = 2 "
                                   "AND NMATRL <> 99"))
                  .toInt(),
              13);

    // One link, then the dispenser with everything that hangs on it.
    list.chooseOperation(1);
    list.fgrVurezGasBatri->setRow(1);
    dialogs->expectMessage(
        QStringLiteral("Deseja Excluir o Item Selecionado? (Será Excluída A Ligação Com Esta "
                       "Bateria.)\n\n1 - Aço Galvanizado"),
        ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(kBombaLinks), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TB_POSTOGASBOMBABATRI WHERE NBATRI = 1"))
                  .toInt(),
              0);
    EXPECT_FALSE(list.linkOperation()) << "the item operation after a deletion";
    EXPECT_EQ(list.fgrVurezGasBatri->Rows(), 3);

    ownerRow(kBombaOwner, QStringLiteral("NBOMBA"), 4);
    dialogs->expectMessage(QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídos As "
                                          "Ligações das Baterias para Esta Unidade de "
                                          "Abastecimento.)\n\n4 - ID - 6 - 10/01/2020 - "
                                          "Proprietário - Em Uso\r\n\r\nSerão excluídos também: 2 "
                                          "ligações de bateria a unidade de abastecimento, 1 "
                                          "proprietário de unidade de abastecimento."),
                           ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(kBomba), 0);
    EXPECT_EQ(count(kBombaLinks), 0);
    EXPECT_EQ(count(kBombaOwner), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 3) << "the batteries stay";
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_EQ(list.fgrVurezGasBatri->Rows(), 1);
}

TEST_F(EquipTest, DispenserValidationStopsAtTheFirstRefusedFieldInOrder) {
    addItem(kBomba, QStringLiteral("NBOMBA"), 1);
    auto& list = show<frmVurezGasBomba>();
    list.chooseOperation(0);
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezGasBombaM>();
    struct Step {
        QString message;
        QWidget* field;
        std::function<void()> fix;
    };
    const std::vector<Step> steps = {
        {QStringLiteral("Preenchimento Obrigatório do Número da Bomba"), m.txtNBOMBA,
         [&] { m.txtNBOMBA->setText(QStringLiteral("1")); }},
        {QStringLiteral("Número de Unidade de Armazenamento já está cadastrado, preencha com "
                        "outro valor"),
         m.txtNBOMBA, [&] { m.txtNBOMBA->setText(QStringLiteral("2")); }},
        {QStringLiteral("Preenchimento Obrigatório da Identificação."), m.txtNIDENT,
         [&] { m.txtNIDENT->setText(QStringLiteral("B2")); }},
        {QStringLiteral("Preenchimento Obrigatório da Data da Instalação"), m.mskAINSTL,
         [&] { m.mskAINSTL->setText(QStringLiteral("01/02/2020")); }},
        {QStringLiteral("Preenchimento Obrigatório do Número de Bicos."), m.txtNBICOS,
         [&] {
             m.txtNBICOS->setText(QStringLiteral("2"));
             m.mskAMANTN->setText(QStringLiteral("1203"));
         }},
        {QStringLiteral("Preenchimento Incompleto da Data da Última Manutenção"), m.mskAMANTN,
         [&] { m.mskAMANTN->setText(QString()); }},
        {QStringLiteral("Preenchimento Obrigatório do Tipo do Proprietário"), m.cmbIPROPR,
         [&] { test::choose(m.cmbIPROPR, QStringLiteral("Distribuidora")); }},
        {QStringLiteral("Preenchimento Obrigatório da Situação do Compressor"), m.cmbISITCA,
         [&] { test::choose(m.cmbISITCA, QStringLiteral("Desativado")); }},
    };
    for (const Step& step : steps) {
        dialogs->expectMessage(step.message, ui::Ok, ui::OkOnly + ui::Critical,
                               QStringLiteral("VEQ"));
        if (&step == &steps.front()) {
            // An untouched form keeps Ok off, so no click reaches it: its handler refuses too.
            EXPECT_FALSE(m.cmdOk->isEnabled());
            m.cmdOk_Click();
        } else {
            test::click(m.cmdOk);
        }
        EXPECT_EQ(m.focusWidget(), step.field) << step.message.toStdString();
        step.fix();
        // The operator leaves the field: the change is seen and Ok turns on.
        test::leaveTo(m.cmdFechar);
    }
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(m.cadstparcl, GasEquipForm::Pending);
    const db::Recordset row =
        db().query(QStringLiteral("SELECT * FROM TB_POSTOGASBOMBA WHERE NBOMBA = 2"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(QStringLiteral("NBICO")).toInt(), 2);
    EXPECT_TRUE(row.field(QStringLiteral("AMANTNULTMA")).isNull());
    EXPECT_EQ(row.field(QStringLiteral("ISITCA")).toString(), QStringLiteral("D"));
    EXPECT_EQ(row.field(QStringLiteral("IPROPR")).toString(), QStringLiteral("D"));
}

TEST_F(EquipTest, LinkOperationNeedsAnItemAndAMaterial) {
    auto& list = show<frmVurezGasBomba>();
    list.chooseOperation(1);
    EXPECT_FALSE(list.cmdIncluir->isEnabled());
    test::clickGrid(list.fgrVurezGasBatri, 0);
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    dialogs->expectMessage(
        QStringLiteral("É necessário incluir uma unidade de abastecimento primeiramente"), ui::Ok,
        ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(list.cmdIncluir);
    EXPECT_TRUE(list.isLoaded());

    addItem(kBomba, QStringLiteral("NBOMBA"), 5);
    list.Unload();
    show<frmVurezGasBomba>();
    list.chooseOperation(1);
    test::clickGrid(list.fgrVurezGasBatri, 0);
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezGasBombaM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf(common::Subject::Link));
    EXPECT_EQ(m.txtNBOMBA->text(), QStringLiteral("5"));
    EXPECT_FALSE(m.fraBomba->isEnabled());
    dialogs->expectMessage(QStringLiteral("Preenchimento Obrigatório do Número da Bateria"));
    // A fresh link keeps Ok off, so no click reaches it: its handler refuses as well.
    EXPECT_FALSE(m.cmdOk->isEnabled());
    m.cmdOk_Click();
    test::focus(m.cmbNBATRI);
    test::choose(m.cmbNBATRI, QStringLiteral("1"));
    test::leaveTo(m.cmdFechar);
    dialogs->expectMessage(QStringLiteral("É necessário a seleção de um material de linha"), ui::Ok,
                           ui::OkOnly + ui::Information);
    // A battery alone is no change: Ok stays off and no click reaches it; its handler refuses.
    EXPECT_FALSE(m.cmdOk->isEnabled());
    m.cmdOk_Click();
    EXPECT_EQ(m.focusWidget(), m.cmbDMATRILINHA);
    EXPECT_EQ(count(kBombaLinks), 0);
    test::click(m.cmdFechar);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(count(kBombaLinks), 0);
}

TEST_F(EquipTest, ChainLeadsThroughTheThreeListsBothWays) {
    test::standInFor<ChainStep::BaciaContn, ChainStep::Movmn>();
    addItem(kCompr, QStringLiteral("NCOMPR"), 1);
    addItem(kCompr, QStringLiteral("NCOMPR"), 2);

    auto& basins = show<test::StandIn<ChainStep::BaciaContn>>();
    test::click(basins.cmdContinuar);
    auto& batteries = ui::instance<forms::gas::frmVurezGasBatri>();
    ASSERT_TRUE(batteries.isLoaded());
    EXPECT_FALSE(basins.isLoaded());
    test::clickGrid(batteries.fgrVurezGasBatri, 2);
    test::click(batteries.cmdContinuar);
    auto& compressors = ui::instance<frmVurezGasCompr>();
    ASSERT_TRUE(compressors.isLoaded());
    test::clickGrid(compressors.fgrVurezGasCompr, 2);
    test::click(compressors.cmdContinuar);
    auto& dispensers = ui::instance<frmVurezGasBomba>();
    ASSERT_TRUE(dispensers.isLoaded());
    test::click(dispensers.cmdContinuar);
    auto& movement = ui::instance<test::StandIn<ChainStep::Movmn>>();
    EXPECT_TRUE(movement.isLoaded());
    EXPECT_FALSE(dispensers.isLoaded());

    test::click(movement.cmdVoltar);
    ASSERT_TRUE(dispensers.isLoaded());
    test::click(dispensers.cmdVoltar);
    ASSERT_TRUE(compressors.isLoaded());
    EXPECT_EQ(compressors.fgrVurezGasCompr->Row(), 2) << "the item chosen";
    test::click(compressors.cmdVoltar);
    ASSERT_TRUE(batteries.isLoaded());
    EXPECT_EQ(batteries.fgrVurezGasBatri->Row(), 2);
    test::click(batteries.cmdVoltar);
    EXPECT_TRUE(ui::isInstanceLoaded<test::StandIn<ChainStep::BaciaContn>>());

    // Without the neighbours the lists lead to the next form that exists.
    forms::unregisterChainStep(ChainStep::Movmn);
    EXPECT_NE(forms::nextStep(ChainStep::GasBomba), std::optional<ChainStep>(ChainStep::Movmn));
    EXPECT_EQ(forms::nextStep(ChainStep::GasBatri), ChainStep::GasCompr);
    EXPECT_EQ(forms::previousStep(ChainStep::GasBatri), ChainStep::BaciaContn);
}

} // namespace
