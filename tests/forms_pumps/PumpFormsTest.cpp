#include "../forms_tanks/TankFixture.h"
#include "common/FieldHelpers.h"

#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextRules.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

using namespace veq;
using forms::ChainStep;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaAereo;
using forms::pumps::frmBombaAereoM;
using forms::pumps::frmBombaM;

namespace {

const QString kS = QStringLiteral("S");
const QString kA = QStringLiteral("A");

class PumpFormsTest : public test::TankFixture {
protected:
    void SetUp() override {
        TankFixture::SetUp();
        // Tank 1 with two petrol compartments, tank 2 with a diesel one.
        addTank(kS, 1, 2);
        addCompartment(kS, 1, 1);
        addCompartment(kS, 1, 2);
        addTank(kS, 2, 1);
        db().execute(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NTANQU, NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, "
                                    "QRESPRALTRA, QRESPRDISTCRECPT) VALUES (?, ?, ?, 'S', 2, 1, 1, "
                                    "15, 111, 4, 12)"),
                     {kMuncp, kSeqnc, kDate});
    }
    static void fillLine(frmBombaM& m) {
        m.cmbNMATRL->setCurrentIndex(0);
        if (m.cmbILINHA)
            ui::setComboText(m.cmbILINHA, QStringLiteral("Sucção"));
    }
    frmBombaM& openInclude() {
        auto& list = show<frmBomba>();
        test::click(list.cmdIncluir);
        return ui::instance<frmBombaM>();
    }
    int pumpRows(const QString& table, const QString& kind, int nbomba) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ITANQU = ? AND NBOMBA = ?")
                        .arg(table),
                    {kind, nbomba})
            .toInt();
    }
    static void leave(frmBombaM& m) {
        test::focus(m.txtNIDENT);
        test::leaveTo(m.txtNBOMBA);
    }
};

TEST_F(PumpFormsTest, NewPumpOfOthersIsSavedWithItsOwnerAndLinks) {
    auto& m = openInclude();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.lstCompr->count(), 3);
    fillPump(m, QStringLiteral("3"), QStringLiteral("Outros"));
    EXPECT_FALSE(m.fraProp->isHidden());
    fillOwner(*m.prop);
    ASSERT_TRUE(m.setLinked(1, 1, true));
    ASSERT_TRUE(m.setLinked(1, 2, true));
    fillLine(m);
    leave(m);
    EXPECT_TRUE(m.cmdOk->isEnabled());
    expectSaved(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());

    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBA"), kS, 3), 1);
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBAPROPR"), kS, 3), 1);
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 3), 2);
    const db::Recordset pump = db().query(QStringLiteral("SELECT * FROM TB_POSTOBOMBA"));
    EXPECT_EQ(pump.field(QStringLiteral("IPROPR")).toString(), QStringLiteral("O"));
    EXPECT_EQ(pump.field(QStringLiteral("ITESTEESTNQ")).toString(), QStringLiteral("ND"));
    EXPECT_EQ(pump.field(QStringLiteral("SSISTMPROTC")).toInt(), 0);
    EXPECT_TRUE(pump.field(QStringLiteral("IPROTC")).isNull());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT DISTINCT ILINHA FROM TB_POSTOBOMBATANQU")).toString(),
        QStringLiteral("S"));

    auto& list = ui::instance<frmBomba>();
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrVurezBomba->Row(), 1);
    EXPECT_EQ(list.fgrVurezBombaCompar->Rows(), 3);
    EXPECT_EQ(list.fgrVurezBomba->TextMatrix(1, 6), QStringLiteral("Outros"));
}

TEST_F(PumpFormsTest, ValidationStopsAtTheFirstFailureAndLinksHoldOneProduct) {
    struct Case {
        std::function<void(frmBombaM&)> spoil;
        QString message;
    };
    const std::vector<Case> cases{
        {[](frmBombaM& m) { m.txtNBOMBA->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Número da Bomba")},
        {[](frmBombaM& m) { m.txtNBOMBA->setText(QStringLiteral("00")); },
         QStringLiteral("Número da Bomba Inválido")},
        {[](frmBombaM& m) { m.txtNIDENT->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Identificação.")},
        {[](frmBombaM& m) { m.mskAINSTL->setText(QStringLiteral("31/02/2003")); },
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data da Instalação"))},
        {[](frmBombaM& m) { m.cmbNFILTRO->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório do Filtro")},
        {[](frmBombaM& m) {
             m.setLinked(1, 1, true);
             m.setLinked(2, 1, true);
         },
         QStringLiteral("As Ligações devem ser a Compartimentos de um mesmo Produto.")},
        {[](frmBombaM& m) {
             m.setLinked(1, 1, true);
             m.cmbNMATRL->setCurrentIndex(-1);
         },
         QStringLiteral("Preenchimento Obrigatório do Material da Linha")},
    };
    auto& m = openInclude();
    for (const Case& c : cases) {
        fillPump(m, QStringLiteral("4"));
        for (int i = 0; i < m.lstCompr->count(); ++i)
            m.lstCompr->item(i)->setCheckState(Qt::Unchecked);
        fillLine(m);
        c.spoil(m);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(m.validate()) << c.message.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBOMBA")), 0);
}

TEST_F(PumpFormsTest, AlteringReplacesTheLinksAndDropsTheOwnerOfAnotherKind) {
    addPumpLink(kS, 5, 1, 1);
    db().execute(QStringLiteral("UPDATE TB_POSTOBOMBA SET IPROPR = 'O', NIDENT = 'B5', AINSTL = "
                                "'2003-02-01', NVALVLRETNC = 1, NFILTRO = 1, ITESTEESTNQ = 'ND'"));
    db().execute(QStringLiteral("INSERT INTO TB_POSTOBOMBAPROPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                "NBOMBA, DRAZAOSOCIL, DCONTT, DLOGRD, NLOGRD, CCEP, "
                                "NMUNCPDISTRFORNC, NDDD, NTELFN) VALUES (?, ?, ?, 'S', 5, 'DONO', "
                                "'JOSE', 'RUA', 1, 1001000, 100, 11, 32221234)"),
                 {kMuncp, kSeqnc, kDate});
    auto& list = show<frmBomba>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmBombaM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_TRUE(m.txtNBOMBA->isReadOnly());
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_EQ(m.prop->txtDRAZAOSOCIL->text(), QStringLiteral("DONO"));
    EXPECT_EQ(m.lstCompr->item(0)->checkState(), Qt::Checked);

    ui::setComboText(m.cmbIPROPR, QStringLiteral("Distribuidora"));
    m.setLinked(1, 1, false);
    m.setLinked(1, 2, true);
    fillLine(m);
    leave(m);
    expectSaved(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBAPROPR"), kS, 5), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 1, 1), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 1, 2), 1);
}

TEST_F(PumpFormsTest, DeletingAPumpRemovesEveryRowNamingItAndNothingElse) {
    addPumpLink(kS, 1, 1, 1);
    addPumpLink(kS, 2, 1, 2);
    db().execute(QStringLiteral("INSERT INTO TB_POSTOBOMBAPROPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                "NBOMBA, DRAZAOSOCIL) VALUES (?, ?, ?, 'S', 1, 'DONO')"),
                 {kMuncp, kSeqnc, kDate});
    for (int pump : {1, 2}) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NMONTR, IEQUPM, NEQUPM) VALUES (?, ?, ?, 'S', 2, "
                                    "'B', ?)"),
                     {kMuncp, kSeqnc, kDate, pump});
        db().execute(QStringLiteral("INSERT INTO TB_POSTOVAZMN (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "AVAZMN, ILOCAL, NTANQU, NCOMPR, NBOMBA, NCOMBS) VALUES (?, ?, "
                                    "?, 'S', '2004-05-06', 'F', 0, 0, ?, 101)"),
                     {kMuncp, kSeqnc, kDate, pump});
    }
    auto& list = show<frmBomba>();
    ASSERT_EQ(list.fgrVurezBomba->Rows(), 3);
    dialogs->expectMessage(QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídas "
                                          "Todas as Ligações da Bomba Para os Compartimentos)"
                                          "\n\n1 - B - Proprietário"
                                          "\r\n\r\nSerão excluídos também: 1 evento de "
                                          "vazamento, 1 item de monitoramento ambiental, 1 "
                                          "ligação de bomba a compartimento, 1 proprietário de "
                                          "bomba."),
                           ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    for (const char* table : {"TB_POSTOBOMBA", "TB_POSTOBOMBAPROPR", "TB_POSTOBOMBATANQU"})
        EXPECT_EQ(pumpRows(QString::fromLatin1(table), kS, 1), 0) << table;
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 2), 1);
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOVAZMN"), kS, 1), 0);
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOVAZMN"), kS, 2), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(NEQUPM) FROM TB_POSTOMONTRAMBNT"))
                  .toString(),
              QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQUCOMPR")), 3);
    EXPECT_EQ(list.fgrVurezBomba->Rows(), 2);
}

TEST_F(PumpFormsTest, ChainRunsFromTheTanksThroughThePumpsToTheStockControlAndBack) {
    test::standInFor<ChainStep::ContrEstqSubtr, ChainStep::ContrEstqAereo, ChainStep::MontrAmbnt>();
    using Stock = test::StandIn<ChainStep::ContrEstqSubtr>;
    using StockAereo = test::StandIn<ChainStep::ContrEstqAereo>;

    auto& tanks = show<forms::tanks::frmTanqu>();
    test::click(tanks.cmdContinuar);
    auto& pumps = ui::instance<frmBomba>();
    ASSERT_TRUE(pumps.isLoaded());
    EXPECT_FALSE(tanks.isLoaded());
    test::click(pumps.cmdContinuar);
    ASSERT_TRUE(ui::isInstanceLoaded<Stock>());
    EXPECT_FALSE(pumps.isLoaded());
    test::click(ui::instance<Stock>().cmdVoltar);
    ASSERT_TRUE(pumps.isLoaded());
    test::click(pumps.cmdVoltar);
    EXPECT_TRUE(tanks.isLoaded());

    auto& tanksAereo = show<forms::tanks::frmTanquAereo>();
    tanks.Unload();
    test::click(tanksAereo.cmdContinuar);
    auto& pumpsAereo = ui::instance<frmBombaAereo>();
    ASSERT_TRUE(pumpsAereo.isLoaded());
    EXPECT_EQ(pumpsAereo.fraDescr->title(), QStringLiteral("Unidade de Abastecimento"));
    test::click(pumpsAereo.cmdContinuar);
    EXPECT_TRUE(ui::isInstanceLoaded<StockAereo>());
    test::click(ui::instance<StockAereo>().cmdVoltar);
    test::click(pumpsAereo.cmdVoltar);
    EXPECT_TRUE(tanksAereo.isLoaded());
}

TEST_F(PumpFormsTest, AbovegroundUnitLinksOnlyAbovegroundCompartmentsWithoutLineType) {
    addTank(kA, 1, 1);
    addCompartment(kA, 1, 1);
    auto& list = show<frmBombaAereo>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmBombaAereoM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbILINHA, nullptr);
    ASSERT_EQ(m.lstCompr->count(), 1);
    fillPump(m, QStringLiteral("1"));
    m.setLinked(1, 1, true);
    fillLine(m);
    leave(m);
    expectSaved(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBATANQU"), kA, 1), 1);
    EXPECT_TRUE(
        db().scalar(QStringLiteral("SELECT ILINHA IS NULL FROM TB_POSTOBOMBATANQU")).toBool());
    EXPECT_EQ(pumpRows(QStringLiteral("TB_POSTOBOMBA"), kS, 1), 0);
}

// With no pump yet, the links' list already shows what it will hold.
TEST_F(PumpFormsTest, LinksListIsHeadedBeforeAnyPump) {
    const QString underground = QStringLiteral("Nº Tanque|Nº do Compartimento|Produto Estocado|"
                                               "Material da Linha|Tipo de Linha");
    const auto headings = [](const ui::FlexGrid* grid) {
        QStringList texts;
        for (int c = 0; c < grid->Cols(); ++c) {
            texts << grid->TextMatrix(0, c);
            EXPECT_GT(grid->columnWidth(c), 0) << c;
        }
        return texts.join(u'|');
    };
    auto& list = show<frmBomba>();
    EXPECT_EQ(list.fgrVurezBombaCompar->Rows(), 1);
    EXPECT_EQ(headings(list.fgrVurezBombaCompar), underground);
    auto& aboveground = show<frmBombaAereo>();
    EXPECT_EQ(headings(aboveground.fgrVurezBombaCompar), underground.section(u'|', 0, 3));
}

} // namespace

namespace {

// A name pasted with a tab inside and a line break after it ("BOMBA\tUM\n" copied from a sheet)
// is stored without a blank at its end, and the box says what was done to it.
class PastedIdentification : public PumpFormsTest,
                             public ::testing::WithParamInterface<test::Entry> {};

TEST_P(PastedIdentification, IsStoredWithoutTheBlanksAtItsEnds) {
    auto& m = openInclude();
    ASSERT_TRUE(m.isLoaded());
    fillPump(m, QStringLiteral("3"));
    ASSERT_TRUE(m.setLinked(1, 1, true));
    fillLine(m);
    m.txtNIDENT->clear();
    dialogs->expectMessage(ui::kDroppedCharactersMessage + QStringLiteral("\r\n") +
                               ui::kTrimmedPasteMessage,
                           ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::enter(m.txtNIDENT, QStringLiteral("BOMBA\tUM\n"), GetParam());
    test::settle();
    EXPECT_EQ(m.txtNIDENT->text(), QStringLiteral("BOMBA UM"));
    test::leaveTo(m.txtNBOMBA);
    expectSaved(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NIDENT FROM TB_POSTOBOMBA")).toString(),
              QStringLiteral("BOMBA UM"));
}

INSTANTIATE_TEST_SUITE_P(EveryPaste, PastedIdentification,
                         ::testing::Values(test::Entry::Paste, test::Entry::ShiftInsert,
                                           test::Entry::MenuPaste, test::Entry::Drop),
                         [](const auto& info) { return std::string(test::entryName(info.param)); });

} // namespace
