#include "TankFixture.h"

#include "platform/ui/FlexGrid.h"

#include <QPushButton>

using namespace veq;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

namespace {

const QString kS = QStringLiteral("S");

// A tank's neighbours in other tables: what names it, and what names the tank beside it.
class TankRelationsTest : public test::TankFixture {
protected:
    void addLeak(int ntanqu, int ncompr, int nbomba, int day) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOVAZMN (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "AVAZMN, ILOCAL, NTANQU, NCOMPR, NBOMBA, NCOMBS) VALUES (?, ?, "
                                    "?, 'S', ?, 'L', ?, ?, ?, 101)"),
                     {kMuncp, kSeqnc, kDate, QDate(2003, 4, day), ntanqu, ncompr, nbomba});
    }
    void addMonitoring(const QString& kind, int number) {
        db().execute(
            QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, "
                           "ITANQU, NMONTR, IEQUPM, NEQUPM) VALUES (?, ?, ?, 'S', 1, ?, ?)"),
            {kMuncp, kSeqnc, kDate, kind, number});
    }
    int rows(const QString& table) { return count(table); }
};

TEST_F(TankRelationsTest, DeletingATankTakesEveryRowNamingItAfterOneQuestionSayingWhat) {
    for (int tank : {2, 3}) {
        addTank(kS, tank, 2, tank == 2 ? QStringLiteral("O") : QStringLiteral("P"));
        addCompartment(kS, tank, 1);
        addCompartment(kS, tank, 2);
        addPumpLink(kS, 1, tank, 1);
        addLeak(tank, 1, 1, tank);
        addMonitoring(QStringLiteral("T"), tank);
    }
    addOwner(kS, 2);
    addMonitoring(QStringLiteral("B"), 1);

    auto& list = show<frmTanqu>();
    ASSERT_EQ(list.fgrVurezTanqu->TextMatrix(1, 0), QStringLiteral("2"));
    dialogs->expectMessage(list.kind().deleteTankQuestion +
                               QStringLiteral("\n\n2 - TQ2 - 03/02/2001 - Aço Carbono - Parede "
                                              "Simples - 2 - Em Uso - Outros") +
                               QStringLiteral("\r\n\r\nSerão excluídos também: 1 evento de "
                                              "vazamento, 1 item de monitoramento ambiental, 2 "
                                              "compartimentos, 1 proprietário de tanque, 1 "
                                              "ligação de bomba a compartimento."),
                           ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);

    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQU"), kS, 2), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOVAZMN"), kS, 2), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUPROPR"), kS, 2), 0);
    // Tank 3, the pump and the pump's monitoring item stay whole.
    EXPECT_EQ(rows(QStringLiteral("TB_POSTOTANQU")), 1);
    EXPECT_EQ(rows(QStringLiteral("TB_POSTOTANQUCOMPR")), 2);
    EXPECT_EQ(rows(QStringLiteral("TB_POSTOBOMBATANQU")), 1);
    EXPECT_EQ(rows(QStringLiteral("TB_POSTOVAZMN")), 1);
    EXPECT_EQ(rows(QStringLiteral("TB_POSTOBOMBA")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(item) FROM (SELECT IEQUPM || "
                                         "NEQUPM AS item FROM TB_POSTOMONTRAMBNT ORDER BY 1)"))
                  .toString(),
              QStringLiteral("B1,T3"));

    // A new tank of the same number brings nothing of the old one back.
    addTank(kS, 2, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TB_POSTOMONTRAMBNT WHERE "
                                         "IEQUPM = 'T' AND NEQUPM = 2"))
                  .toInt(),
              0);
}

TEST_F(TankRelationsTest, DeletingACompartmentTakesItsLinksAndLeaksAndLeavesTheTanksOther) {
    addTank(kS, 1, 2);
    addCompartment(kS, 1, 1);
    addCompartment(kS, 1, 2);
    addPumpLink(kS, 1, 1, 1);
    addPumpLink(kS, 1, 1, 2);
    addLeak(1, 2, 1, 1);
    addLeak(1, 1, 1, 2);
    auto& list = show<frmTanqu>();
    list.optOperacao[1]->setValue(true);
    list.fgrVurezTanquCompar->setRow(2);
    dialogs->expectMessage(list.kind().deleteCompartmentQuestion +
                               QStringLiteral("\n\n2 - Descarga Selada à Distância - 15 - "
                                              "Gasolina Comum") +
                               QStringLiteral("\r\n\r\nSerão excluídos também: 1 evento de "
                                              "vazamento, 1 ligação de bomba a compartimento."),
                           ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 1), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOBOMBATANQU"), kS, 1, 1), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOVAZMN"), kS, 1, 1), 1);
    EXPECT_EQ(rows(QStringLiteral("TB_POSTOVAZMN")), 1);
}

TEST_F(TankRelationsTest, ATankAndACompartmentOfUnknownCodesAreListedAlteredAndDeleted) {
    addTank(kS, 4, 1);
    addCompartment(kS, 4, 1);
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET NMATRL = 77"));
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQUCOMPR SET NCOMBS = 988, NBOCACARRG = 66"));
    auto& list = show<frmTanqu>();
    ASSERT_EQ(list.fgrVurezTanqu->Rows(), 2);
    EXPECT_EQ(list.fgrVurezTanqu->TextMatrix(1, 0), QStringLiteral("4"));
    EXPECT_EQ(list.fgrVurezTanqu->TextMatrix(1, 3), QStringLiteral("77")) << "the code itself";
    ASSERT_EQ(list.fgrVurezTanquCompar->Rows(), 2);
    EXPECT_EQ(list.fgrVurezTanquCompar->TextMatrix(1, 1), QStringLiteral("66"));
    EXPECT_EQ(list.fgrVurezTanquCompar->TextMatrix(1, 3), QStringLiteral("988"));

    // Alterar shows the tank; the operator names a known material and saves.
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtNTANQU->text(), QStringLiteral("4"));
    ui::setComboText(m.cmbNMATRL, QStringLiteral("Aço Carbono - Parede Simples"));
    touch(m);
    expectSaved(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_NE(tankColumn(QStringLiteral("NMATRL"), kS, 4).toInt(), 77);

    auto& again = ui::instance<frmTanqu>();
    ASSERT_TRUE(again.isLoaded());
    dialogs->expectMessageContaining(QStringLiteral("Deseja Excluir"), ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(again.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQUCOMPR")), 0);
}

TEST_F(TankRelationsTest, ARefusedSaveNamesTheTableInPortugueseAndKeepsTheForm) {
    addTank(kS, 4, 1);
    auto& list = show<frmTanqu>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    test::emptyField(m.txtNIDENT);
    test::type(m.txtNIDENT, QStringLiteral("NOVO"));
    test::leaveTo(m.txtQCOMPRT);
    refuse(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("UPDATE"));
    dialogs->expectMessage(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados.\r\nO banco "
                       "de dados recusou a gravação dos dados de tanques (erro "
                       "3146). Feche a tela, abra-a de novo e tente outra vez; "
                       "se a recusa continuar, anote o número do erro e "
                       "comunique-o ao suporte."),
        ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->shown().back().details.isEmpty());
    ASSERT_TRUE(m.isLoaded()) << "the form stays with what was typed";
    EXPECT_EQ(m.txtNIDENT->text(), QStringLiteral("NOVO"));
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_TRUE(m.cmdOk->isEnabled());
    EXPECT_EQ(tankColumn(QStringLiteral("NIDENT"), kS, 4).toString(), QStringLiteral("TQ4"));
}

TEST_F(TankRelationsTest, ARefusedDeletionNamesTheTableInPortugueseAndKeepsTheList) {
    addTank(kS, 4, 1);
    addCompartment(kS, 4, 1);
    auto& list = show<frmTanqu>();
    const common::Mode modeBefore = list.mode();
    refuse(QStringLiteral("TB_POSTOTANQUCOMPR"), QStringLiteral("DELETE"));
    dialogs->expectMessageContaining(QStringLiteral("Deseja Excluir"), ui::Yes);
    dialogs->expectMessageContaining(
        QStringLiteral("recusou a exclusão do registro de compartimentos (erro 3146)."));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 1);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQUCOMPR")), 1);
    EXPECT_EQ(list.fgrVurezTanqu->Rows(), 2);
    EXPECT_EQ(list.fgrVurezTanquCompar->Rows(), 2);
    EXPECT_TRUE(list.cmdExcluir->isEnabled());
    EXPECT_EQ(list.mode(), modeBefore);
}

} // namespace
