#include "ProtectionFixture.h"
#include "common/FieldHelpers.h"

#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>

using namespace veq;
using namespace veq::forms::protection;

namespace {

class ProtectionTest : public test::ProtectionFixture {
protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("S"), 1, QStringLiteral("T1"));
        addTank(QStringLiteral("S"), 12, QStringLiteral("T12"));
        addTank(QStringLiteral("A"), 3, QStringLiteral("R3"));
    }

    frmVurezProtcCatdcSubtrM& openIncluir(frmVurezProtcCatdc& list) {
        test::click(list.cmdIncluir);
        return ui::instance<frmVurezProtcCatdcSubtrM>();
    }
};

TEST_F(ProtectionTest, ProtectionOfATankIsSavedAndShownInItsList) {
    auto& list = show<frmVurezProtcCatdcSubtr>();
    EXPECT_EQ(list.fgr1->Rows(), 1) << "no tank has its protection recorded";
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_EQ(list.windowTitle(),
              QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"));

    auto& m = openIncluir(list);
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_EQ(m.focusWidget(), m.cmbNTANQU);
    EXPECT_TRUE(m.cmdOk->isEnabled());
    EXPECT_FALSE(m.cmdCancelar->isEnabled());
    EXPECT_EQ(m.cmbNTANQU->count(), 2) << "only the underground tanks";
    test::choose(m.cmbNTANQU, QStringLiteral("12 - T12"));
    test::choose(m.cmbIPROTC, QStringLiteral("Outros"));
    EXPECT_TRUE(m.picDPROTC->isEnabled());
    EXPECT_EQ(m.focusWidget(), m.txtDPROTC);
    test::type(m.txtDPROTC, QStringLiteral("Fita d'agua"));
    test::choose(m.cmbIFREQNMANTN, QStringLiteral("Mensal"));
    test::type(m.mskAMANTNULTMA, QStringLiteral("29022004"));
    dialogs->expectMessage(kIncluido, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);

    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("S|O|Fita d`agua|M|2004-02-29"));
    EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("~|~|~|~|~"));
    ASSERT_TRUE(list.isLoaded());
    ASSERT_EQ(list.fgr1->Rows(), 2);
    const QStringList shown = {QStringLiteral("12 - T12"), QStringLiteral("Sim"),
                               QStringLiteral("Outros"), QStringLiteral("Mensal"),
                               QStringLiteral("29/02/2004")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(list.fgr1->TextMatrix(1, c), shown[c]) << c;
    EXPECT_EQ(list.currentKey(), QVariantList{12});
}

TEST_F(ProtectionTest, ValidationStopsAtTheFirstMissingField) {
    struct Case {
        const char* tank;
        bool nao;
        const char* type;
        const char* description;
        const char* frequency;
        const char* message; // nullptr: passes and writes
        int focus;           // 0 tank, 1 type, 2 description, 3 frequency
    } cases[] = {
        {"", false, "Outros", "", "Mensal", "Preenchimento Obrigatório do Nº do Tanque.", 0},
        {"1 - T1", false, "", "", "Mensal", "Preenchimento Obrigatório do Tipo de Proteção.", 1},
        {"1 - T1", false, "Outros", "", "", "Preenchimento Obrigatório da Descrição da Proteção.",
         2},
        {"1 - T1", false, "Corrente Impressa", "", "", "Preenchimento Obrigatório da Frequência.",
         3},
        {"1 - T1", true, "", "", "", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "passes");
        auto& list = show<frmVurezProtcCatdcSubtr>();
        auto& m = openIncluir(list);
        if (*c.tank)
            test::choose(m.cmbNTANQU, QString::fromUtf8(c.tank));
        if (*c.type)
            test::choose(m.cmbIPROTC, QString::fromUtf8(c.type));
        if (*c.description)
            test::type(m.txtDPROTC, QString::fromUtf8(c.description));
        if (*c.frequency)
            test::choose(m.cmbIFREQNMANTN, QString::fromUtf8(c.frequency));
        if (c.nao)
            m.optSSISTMPROTC[1]->setValue(true);
        if (!c.message) {
            dialogs->expectMessage(kIncluido);
            test::click(m.cmdOk);
            EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("N|~|~|~|~"));
            continue;
        }
        dialogs->expectMessage(QString::fromUtf8(c.message), ui::Ok, ui::OkOnly + ui::Critical,
                               QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        EXPECT_TRUE(m.isLoaded());
        QWidget* fields[] = {m.cmbNTANQU, m.cmbIPROTC, m.txtDPROTC, m.cmbIFREQNMANTN};
        EXPECT_EQ(m.focusWidget(), fields[c.focus]);
        test::click(m.cmdFechar);
        EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("~|~|~|~|~"));
    }
}

TEST_F(ProtectionTest, NaoEmptiesTheFieldsAndSimOpensThemEmpty) {
    auto& list = show<frmVurezProtcCatdcSubtr>();
    auto& m = openIncluir(list);
    test::choose(m.cmbIPROTC, QStringLiteral("Outros"));
    test::type(m.txtDPROTC, QStringLiteral("X"));
    test::choose(m.cmbIFREQNMANTN, QStringLiteral("Anual"));
    m.mskAMANTNULTMA->setText(QStringLiteral("01/01/2020"));
    m.optSSISTMPROTC[1]->setValue(true);
    EXPECT_EQ(m.tSSISTMPROTC, QStringLiteral("N"));
    for (QWidget* pic : {m.picIPROTC, m.picDPROTC, m.picIFREQNMANTN, m.picAMANTNULTMA})
        EXPECT_FALSE(pic->isEnabled());
    EXPECT_TRUE(m.cmbIPROTC->currentText().isEmpty());
    EXPECT_TRUE(m.txtDPROTC->text().isEmpty());
    EXPECT_TRUE(m.cmbIFREQNMANTN->currentText().isEmpty());
    EXPECT_TRUE(m.mskAMANTNULTMA->isBlank());
    m.optSSISTMPROTC[0]->setValue(true);
    EXPECT_EQ(m.tSSISTMPROTC, QStringLiteral("S"));
    EXPECT_TRUE(m.picIPROTC->isEnabled());
    EXPECT_TRUE(m.cmbIPROTC->currentText().isEmpty());
}

TEST_F(ProtectionTest, IncluirOnARecordedTankIsRefusedAndTheListShowsThatTank) {
    setProtection(QStringLiteral("S"), 1, QStringLiteral("A"), QStringLiteral("A"),
                  QStringLiteral("M"));
    setProtection(QStringLiteral("S"), 12, QStringLiteral("N"));
    auto& list = show<frmVurezProtcCatdcSubtr>();
    ASSERT_EQ(list.fgr1->Rows(), 3);
    auto& m = openIncluir(list);
    test::choose(m.cmbNTANQU, QStringLiteral("12 - T12"));
    test::choose(m.cmbIPROTC, QStringLiteral("Anodo de Sacrifício"));
    test::choose(m.cmbIFREQNMANTN, QStringLiteral("Anual"));
    dialogs->expectMessage(QStringLiteral("Proteção Catódica do tanque já cadastrada."), ui::Ok,
                           ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_TRUE(m.snJagravado);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("N|~|~|~|~"));
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.currentKey(), QVariantList{12});
}

TEST_F(ProtectionTest, AlterarShowsTheRowAndWritesItBack) {
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET SSISTMPROTC = 'S', IPROTC = 'O', "
                                "DPROTC = 'MANTA', IFREQNMANTN = 'E', AMANTNULTMA = '2019-07-04' "
                                "WHERE ITANQU = 'S' AND NTANQU = 12"));
    auto& list = show<frmVurezProtcCatdcSubtr>();
    EXPECT_EQ(list.fgr1->TextMatrix(1, 3), QStringLiteral("Semestral"));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezProtcCatdcSubtrM>();
    EXPECT_EQ(m.cmbNTANQU->currentText(), QStringLiteral("12 - T12"));
    EXPECT_FALSE(m.picNTANQU->isEnabled()) << "the tank cannot change";
    EXPECT_TRUE(m.optSSISTMPROTC[0]->value());
    EXPECT_EQ(m.cmbIPROTC->currentText(), QStringLiteral("Outros"));
    EXPECT_EQ(m.txtDPROTC->text(), QStringLiteral("MANTA"));
    EXPECT_EQ(m.cmbIFREQNMANTN->currentText(), QStringLiteral("Semestral"));
    EXPECT_EQ(m.mskAMANTNULTMA->Text(), QStringLiteral("04/07/2019"));
    EXPECT_EQ(m.focusWidget(), m.optSSISTMPROTC[0]);

    test::choose(m.cmbIPROTC, QStringLiteral("Corrente Impressa"));
    EXPECT_TRUE(m.txtDPROTC->text().isEmpty());
    m.mskAMANTNULTMA->setText(QString());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("S|C|~|E|~"));

    // Unchanged, a row recorded "N" is written "N" again.
    setProtection(QStringLiteral("S"), 12, QStringLiteral("N"));
    list.Unload();
    show<frmVurezProtcCatdcSubtr>();
    test::click(list.cmdAlterar);
    EXPECT_TRUE(m.optSSISTMPROTC[1]->value());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("N|~|~|~|~"));
}

TEST_F(ProtectionTest, AboveGroundRowWithoutProtectionKeepsItsCodeWhenAltered) {
    setProtection(QStringLiteral("A"), 3, QStringLiteral("S"), QStringLiteral("S"),
                  QStringLiteral("A"));
    auto& list = show<frmVurezProtcCatdcAereo>();
    EXPECT_EQ(list.fgr1->TextMatrix(0, 0), QStringLiteral("Nº do Reservatório/Identificação"));
    EXPECT_EQ(list.fgr1->TextMatrix(1, 2), QStringLiteral("Sem proteção"));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezProtcCatdcAereoM>();
    EXPECT_EQ(m.cmbIPROTC->currentText(), QStringLiteral("Sem proteção"));
    const QModelIndex shown = m.cmbIPROTC->model()->index(m.cmbIPROTC->currentIndex(), 0);
    EXPECT_FALSE(m.cmbIPROTC->model()->flags(shown) & Qt::ItemIsEnabled)
        << "the combo shows it and never offers it";
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(protection(QStringLiteral("A"), 3), QStringLiteral("S|S|~|A|~"));
    EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("~|~|~|~|~"));
}

TEST_F(ProtectionTest, LeavingTheDateBoxRefusesAnImpossibleDate) {
    struct Case {
        const char* typed;
        bool refused;
    } cases[] = {{"29022004", false},
                 {"31022004", true},
                 {"05132004", true},
                 {"1203", true},
                 {"01012099", false}};
    auto& list = show<frmVurezProtcCatdcSubtr>();
    auto& m = openIncluir(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m.mskAMANTNULTMA->setText(QString());
        test::type(m.mskAMANTNULTMA, QString::fromLatin1(c.typed));
        if (c.refused)
            dialogs->expectMessage(common::dateIncorrectMessage(
                                       QStringLiteral("Preenchimento Incorreto da Última Data.")),
                                   ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        test::leaveTo(m.cmbIFREQNMANTN);
        EXPECT_EQ(m.focusWidget() == m.mskAMANTNULTMA, c.refused);
    }
}

TEST_F(ProtectionTest, ExcluirClearsTheProtectionAndKeepsTheTank) {
    setProtection(QStringLiteral("S"), 1, QStringLiteral("S"), QStringLiteral("A"),
                  QStringLiteral("D"));
    setProtection(QStringLiteral("S"), 12, QStringLiteral("N"));
    auto& list = show<frmVurezProtcCatdcSubtr>();
    list.fgr1->setRow(2);
    const QString question = QStringLiteral("Deseja excluir o item selecionado?\n\n12 - T12 - Não");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("N|~|~|~|~"));

    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("~|~|~|~|~"));
    EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("S|A|~|D|~"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 3);
    EXPECT_EQ(list.fgr1->Rows(), 2);
}

TEST_F(ProtectionTest, DoubleClickOnAnEmptyListOpensAnInclusion) {
    auto& list = show<frmVurezProtcCatdcSubtr>();
    emit list.fgr1->DblClick();
    test::settle();
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezProtcCatdcSubtrM>());
    EXPECT_EQ(ui::instance<frmVurezProtcCatdcSubtrM>().mode(), common::includeOf());
}

} // namespace

namespace {

class ProtectionRefusedTest : public ProtectionTest {};

// A save the engine refuses keeps the form open with everything chosen, and writes nothing.
TEST_F(ProtectionRefusedTest, ARefusedSaveKeepsTheFormOpen) {
    auto& list = show<frmVurezProtcCatdcSubtr>();
    auto& m = openIncluir(list);
    test::choose(m.cmbNTANQU, QStringLiteral("1 - T1"));
    test::choose(m.cmbIPROTC, QStringLiteral("Corrente Impressa"));
    test::choose(m.cmbIFREQNMANTN, QStringLiteral("Diária"));
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_tank BEFORE UPDATE ON TB_POSTOTANQU "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(m.cmdOk);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbIPROTC->currentText(), QStringLiteral("Corrente Impressa"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("~|~|~|~|~"));

    db().execute(QStringLiteral("DROP TRIGGER temp.refuse_tank"));
    dialogs->expectMessage(kIncluido);
    test::click(m.cmdOk);
    EXPECT_EQ(protection(QStringLiteral("S"), 1), QStringLiteral("S|C|~|D|~"));
}

} // namespace
