#include "ProtectionFixture.h"

#include "forms/protection/frmVurezMontrAmbnt.h"
#include "forms/protection/frmVurezMontrAmbntM.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

using namespace veq;
using namespace veq::forms::protection;

namespace {

const QString kSensor = QStringLiteral("Sensor Intersticial");            // T, underground
const QString kMedicao = QStringLiteral("Medição Eletrônica de Estoque"); // T, both
const QString kCamaraBomba = QStringLiteral("Sensor na Câmara de Contenção da Bomba"); // B
const QString kPoco = QStringLiteral("Poço de Monitoramento");          // P, underground
const QString kAnalise = QStringLiteral("Análise de Água Subterrânea"); // P, both
const QString kOutros = QStringLiteral("Outros");                       // O, both

class MonitoringTest : public test::ProtectionFixture {
protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        for (int n : {1, 3, 5, 12, 123})
            addTank(QStringLiteral("S"), n, QStringLiteral("T%1").arg(n));
        addTank(QStringLiteral("A"), 3, QStringLiteral("R3"));
        addPump(QStringLiteral("S"), 2, QStringLiteral("B2"));
    }

    frmVurezMontrAmbntM& incluir() {
        auto& list = show<frmVurezMontrAmbnt>();
        test::click(list.cmdIncluir);
        return ui::instance<frmVurezMontrAmbntM>();
    }
    static bool okOnly(frmMontrAmbntM& m) {
        return m.cmdOk->isEnabled() && m.cmdCancelar->isEnabled() && !m.cmdFechar->isEnabled();
    }
    static bool fecharOnly(frmMontrAmbntM& m) {
        return !m.cmdOk->isEnabled() && !m.cmdCancelar->isEnabled() && m.cmdFechar->isEnabled();
    }
};

TEST_F(MonitoringTest, TankItemIsIncludedAndListed) {
    auto& list = show<frmVurezMontrAmbnt>();
    EXPECT_EQ(list.fgrVurezMontrAmbnt->Rows(), 1);
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezMontrAmbntM>();
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_TRUE(fecharOnly(m));
    EXPECT_EQ(m.cmbTANQU->itemText(1), QStringLiteral("03-T3"));
    EXPECT_EQ(m.cmbTANQU->itemText(4), QStringLiteral("123-T123"));
    test::choose(m.cmbTIPOMONTR, kSensor);
    EXPECT_TRUE(m.cmbTANQU->isEnabled());
    EXPECT_FALSE(m.cmbBOMBA->isEnabled());
    EXPECT_FALSE(m.txtTIPOMONTR->isEnabled());
    test::choose(m.cmbTANQU, QStringLiteral("03-T3"));
    EXPECT_EQ(m.dverif->text(), QStringLiteral("@"));
    test::leaveTo(m.cmbTIPOMONTR);
    ASSERT_TRUE(okOnly(m));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);

    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("1/T/3/")});
    EXPECT_FALSE(m.isLoaded());
    ASSERT_TRUE(list.isLoaded());
    const QStringList row = {kSensor, QStringLiteral("3 - T3"), QString(), QString()};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list.fgrVurezMontrAmbnt->TextMatrix(1, c), row[c]) << c;
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
}

TEST_F(MonitoringTest, LeavingTheTankWarnsOfTheSameTypeOnTheSameTank) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 123);
    addItem(QStringLiteral("A"), 3, QStringLiteral("T"), 3);
    struct Case {
        QString type;
        const char* tank;
        bool warns;
    } cases[] = {
        {kSensor, "03-T3", true},  {kSensor, "123-T123", true}, {kSensor, "12-T12", false},
        {kSensor, "01-T1", false}, {kMedicao, "03-T3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tank);
        auto& m = incluir();
        test::choose(m.cmbTIPOMONTR, c.type);
        test::choose(m.cmbTANQU, QString::fromLatin1(c.tank));
        EXPECT_EQ(m.dverif->text(), QStringLiteral("3#123#@"));
        if (c.warns)
            dialogs->expectMessage(
                QStringLiteral("Este tanque já está cadastrado com este Monitoramento"), ui::Ok,
                ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        test::leaveTo(m.cmbTIPOMONTR);
        EXPECT_EQ(fecharOnly(m), c.warns);
        if (c.warns)
            EXPECT_EQ(QApplication::focusWidget(), m.cmbTANQU)
                << "the tank list keeps the keyboard";
        EXPECT_EQ(m.cmbTANQU->currentText(), QString::fromLatin1(c.tank)) << "the choice stays";
        if (c.warns) {
            // The warning turned Ok off, so no click reaches it: its handler refuses as well,
            // leaving the tank first as every way of saving does, which warns again and keeps
            // the keyboard.
            dialogs->expectMessage(
                QStringLiteral("Este tanque já está cadastrado com este Monitoramento"));
            m.cmdOk_Click();
            EXPECT_EQ(m.focusWidget(), m.cmbTANQU);
        }
        // Esc leaves by Cancelar or Fechar, whichever the change left on.
        QTest::keyClick(m.focusWidget(), Qt::Key_Escape);
        test::settle();
        EXPECT_FALSE(m.isLoaded());
    }
    EXPECT_EQ(items(QStringLiteral("S")).size(), 2);
}

TEST_F(MonitoringTest, PumpItemWarnsOnLeavingThePump) {
    addItem(QStringLiteral("S"), 4, QStringLiteral("B"), 2);
    auto& m = incluir();
    test::choose(m.cmbTIPOMONTR, kCamaraBomba);
    EXPECT_FALSE(m.cmbTANQU->isEnabled());
    test::choose(m.cmbBOMBA, QStringLiteral("02-B2"));
    dialogs->expectMessage(QStringLiteral("Esta bomba já está cadastrada com este Monitoramento"));
    test::leaveTo(m.cmbTIPOMONTR);
    EXPECT_TRUE(fecharOnly(m));
}

TEST_F(MonitoringTest, ValidationStopsAtTheFirstFailure) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    struct Case {
        QString type;
        const char* tank;
        const char* description;
        const char* message;
        int focus; // 0 type, 1 tank, 2 pump, 3 description
        // false: no click reaches Ok, which nothing chosen leaves off; its handler refuses as
        // well.
        bool clickable;
    } cases[] = {
        {QString(), "", "", "Preenchimento Obrigatório do Tipo de Monitoramento Ambiental", 0,
         false},
        // (Left for Cancelar, the tank gives up its own warning; Ok decides.)
        {kSensor, "03-T3", "",
         "Tipo de Monitoramento Ambiental já está cadastrado, preencha com outro tipo", 0, true},
        {kSensor, "", "", "Preenchimento Obrigatório do Tanque", 1, true},
        {kCamaraBomba, "", "", "Preenchimento Obrigatório da Bomba", 2, true},
        {kOutros, "", "   ", "Preenchimento Necessário do tipo de monitoramento", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto& m = incluir();
        if (!c.type.isEmpty())
            test::choose(m.cmbTIPOMONTR, c.type);
        if (*c.tank)
            test::choose(m.cmbTANQU, QString::fromLatin1(c.tank));
        if (*c.description)
            m.txtTIPOMONTR->setText(QString::fromLatin1(c.description));
        if (c.clickable) {
            // The choices are seen, left for the button that gives up (which checks nothing and
            // is on): Ok turns on.
            test::leaveTo(m.cmdFechar->isEnabled() ? m.cmdFechar : m.cmdCancelar);
            ASSERT_TRUE(m.cmdOk->isEnabled());
        }
        dialogs->expectMessage(QString::fromUtf8(c.message), ui::Ok, ui::OkOnly + ui::Critical,
                               QStringLiteral("VEQ"));
        if (c.clickable)
            test::click(m.cmdOk);
        else
            m.cmdOk_Click(); // Ok unreachable: see `clickable`
        EXPECT_TRUE(m.isLoaded());
        QWidget* fields[] = {m.cmbTIPOMONTR, m.cmbTANQU, m.cmbBOMBA, m.txtTIPOMONTR};
        EXPECT_EQ(m.focusWidget(), fields[c.focus]);
        QTest::keyClick(m.focusWidget(), Qt::Key_Escape);
        test::settle();
        EXPECT_FALSE(m.isLoaded());
    }
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("1/T/3/")});
}

TEST_F(MonitoringTest, ATypeWithoutEquipmentIsRecordedOnce) {
    addItem(QStringLiteral("S"), 6, QStringLiteral("P"), 0);
    auto& m = incluir();
    test::choose(m.cmbTIPOMONTR, kPoco);
    EXPECT_EQ(m.dverif->text(), QStringLiteral("nao"));
    for (QWidget* w : {static_cast<QWidget*>(m.cmbTANQU), static_cast<QWidget*>(m.cmbBOMBA),
                       static_cast<QWidget*>(m.txtTIPOMONTR)})
        EXPECT_FALSE(w->isEnabled());
    test::leaveTo(m.cmdFechar);
    EXPECT_TRUE(fecharOnly(m)) << "the change tracking stands still";
    dialogs->expectMessage(QStringLiteral("Este Monitoramento já foi cadastrado"), ui::Ok,
                           ui::OkOnly, QStringLiteral("VEQ"));
    // Ok stays off, so no click reaches it: its handler refuses as well.
    m.cmdOk_Click();
    EXPECT_TRUE(m.isLoaded());

    test::choose(m.cmbTIPOMONTR, kAnalise);
    EXPECT_TRUE(m.dverif->text().isEmpty());
    test::leaveTo(m.cmdFechar);
    ASSERT_TRUE(okOnly(m));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(items(QStringLiteral("S")),
              (QStringList{QStringLiteral("6/P/0/"), QStringLiteral("8/P/0/")}));
}

TEST_F(MonitoringTest, OneOutrosItemPerSystem) {
    auto& m = incluir();
    test::choose(m.cmbTIPOMONTR, kOutros);
    EXPECT_TRUE(m.txtTIPOMONTR->isEnabled());
    EXPECT_TRUE(m.Label19->isEnabled());
    test::type(m.txtTIPOMONTR, QStringLiteral(" Sonda's "));
    EXPECT_EQ(m.dverif->text(), QStringLiteral("sim"));
    test::leaveTo(m.cmbTIPOMONTR);
    ASSERT_TRUE(okOnly(m));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("99/O/0/ Sonda`s ")});

    auto& again = incluir();
    test::choose(again.cmbTIPOMONTR, kOutros);
    test::focus(again.txtTIPOMONTR);
    dialogs->expectMessage(QStringLiteral("Já existe um Monitoramento cadastrado como Outros"),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::leaveTo(again.cmbTIPOMONTR);
    EXPECT_TRUE(fecharOnly(again));
}

TEST_F(MonitoringTest, ASecondOutrosItemIsRefusedAtOkWithTheFormsWarning) {
    addItem(QStringLiteral("S"), 99, QStringLiteral("O"), 0, QStringLiteral("Sonda"));
    auto& m = incluir();
    test::choose(m.cmbTIPOMONTR, kOutros);
    test::leaveTo(m.txtTIPOMONTR);
    test::type(m.txtTIPOMONTR, QStringLiteral("Poco"));
    ASSERT_TRUE(m.cmdOk->isEnabled());
    // Ok pressed as its accelerator presses it, the focus still in the description (so its
    // leaving warning does not come first): the save checks it too.
    dialogs->expectMessage(QStringLiteral("Já existe um Monitoramento cadastrado como Outros"),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    m.cmdOk->click();
    test::settle();
    dialogs->verifyDone();
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("99/O/0/Sonda")});
}

TEST_F(MonitoringTest, ItemsOfAnUnknownTypeOrAnAbsentPumpAreListedAndDeleted) {
    orphansExpected = true; // imported data: an item on a pump the statement does not hold
    addItem(QStringLiteral("S"), 4242, QStringLiteral("P"), 0);
    addItem(QStringLiteral("S"), 1, QStringLiteral("B"), 7);
    auto& list = show<frmVurezMontrAmbnt>();
    ASSERT_EQ(list.fgrList->Rows(), 3);
    // By the type's text: the unknown type shows its code, which sorts first.
    EXPECT_EQ(list.fgrList->TextMatrix(1, 0), QStringLiteral("4242"));
    EXPECT_FALSE(list.fgrList->TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(list.fgrList->TextMatrix(2, 2), QStringLiteral("7")) << "the absent pump's number";
    // The first row is chosen once the chosen one went.
    for (const QString& item : {QStringLiteral("4242"), kSensor + QStringLiteral(" - 7")}) {
        dialogs->expectMessage(QStringLiteral("Deseja Excluir o Item Selecionado?\n\n") + item,
                               ui::Yes);
        dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
        test::click(list.cmdExcluir);
    }
    EXPECT_TRUE(items(QStringLiteral("S")).isEmpty());
}

TEST_F(MonitoringTest, AlterarMovesTheItemToAnotherTank) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 12);
    auto& list = show<frmVurezMontrAmbnt>();
    ASSERT_EQ(list.fgrVurezMontrAmbnt->Rows(), 3);
    list.fgrVurezMontrAmbnt->setRow(1);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezMontrAmbntM>();
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_EQ(m.cmbTIPOMONTR->currentText(), kSensor);
    EXPECT_FALSE(m.cmbTIPOMONTR->isEnabled()) << "the type cannot change";
    EXPECT_EQ(m.focusWidget(), m.cmbTANQU);
    EXPECT_EQ(m.cmbTANQU->currentText(), QStringLiteral("03-T3"));
    EXPECT_EQ(m.neq->text(), QStringLiteral("3"));
    EXPECT_EQ(m.dverif->text(), QStringLiteral("3#12#@"));

    test::leaveTo(m.cmdFechar);
    EXPECT_TRUE(fecharOnly(m)) << "its own tank: nothing changed, nothing looked up";
    // The choice turns Ok on and Fechar off at once, so the list is left for Ok.
    test::choose(m.cmbTANQU, QStringLiteral("12-T12"));
    dialogs->expectMessage(QStringLiteral("Este tanque já está cadastrado com este Monitoramento"));
    test::leaveTo(m.cmdOk);
    EXPECT_TRUE(fecharOnly(m)) << "the tank already monitored is refused";
    test::choose(m.cmbTANQU, QStringLiteral("05-T5"));
    test::leaveTo(m.cmdOk);
    ASSERT_TRUE(okOnly(m));
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(items(QStringLiteral("S")),
              (QStringList{QStringLiteral("1/T/5/"), QStringLiteral("1/T/12/")}));
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
}

TEST_F(MonitoringTest, AlterarOfAnOutrosItemRewritesItsDescription) {
    addItem(QStringLiteral("S"), 99, QStringLiteral("O"), 0, QStringLiteral("SONDA"));
    auto& list = show<frmVurezMontrAmbnt>();
    EXPECT_EQ(list.fgrVurezMontrAmbnt->TextMatrix(1, 3), QStringLiteral("SONDA"));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezMontrAmbntM>();
    EXPECT_EQ(m.txtTIPOMONTR->text(), QStringLiteral("SONDA"));
    EXPECT_EQ(m.dverif->text(), QStringLiteral("sim"));
    EXPECT_EQ(m.focusWidget(), m.txtTIPOMONTR);
    test::typeAtEnd(m.txtTIPOMONTR, QStringLiteral(" 2"));
    test::leaveTo(m.cmdFechar);
    ASSERT_TRUE(okOnly(m)) << "no warning for its own item";
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("99/O/0/SONDA 2")});
}

TEST_F(MonitoringTest, ExcluirDeletesOnlyTheSelectedItem) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 12);
    addItem(QStringLiteral("S"), 6, QStringLiteral("P"), 0);
    auto& list = show<frmVurezMontrAmbnt>();
    ASSERT_EQ(list.fgrVurezMontrAmbnt->Rows(), 4);
    EXPECT_EQ(list.fgrVurezMontrAmbnt->TextMatrix(3, 1), QStringLiteral("12 - T12"));
    test::clickGrid(list.fgrVurezMontrAmbnt, 3);
    const QString question = QStringLiteral("Deseja Excluir o Item Selecionado?\n\n") + kSensor +
                             QStringLiteral(" - 12 - T12");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    // A declined deletion keeps the item chosen.
    list.Unload();
    show<frmVurezMontrAmbnt>();
    EXPECT_EQ(list.fgrVurezMontrAmbnt->Row(), 3);

    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(items(QStringLiteral("S")),
              (QStringList{QStringLiteral("1/T/3/"), QStringLiteral("6/P/0/")}));
    EXPECT_EQ(list.fgrVurezMontrAmbnt->Rows(), 3);
    EXPECT_EQ(list.fgrVurezMontrAmbnt->Row(), 1) << "the first row once the chosen one went";
}

// Two items of one type, listed by their tanks. The operator moves the first to a tank that sorts
// after the second's: back at the list it is still the one chosen, and Alterar and Excluir act on
// it, Excluir's question naming it as the list shows it. Both systems alike.
TEST_F(MonitoringTest, AnItemMovedToSortLaterStaysTheOneTheListActsOn) {
    struct Case {
        QString kind, ident;
        frmMontrAmbnt& (*list)();
        frmMontrAmbntM& (*form)();
    } cases[] = {
        {QStringLiteral("S"), QStringLiteral("T"),
         []() -> frmMontrAmbnt& { return ui::instance<frmVurezMontrAmbnt>(); },
         []() -> frmMontrAmbntM& { return ui::instance<frmVurezMontrAmbntM>(); }},
        {QStringLiteral("A"), QStringLiteral("R"),
         []() -> frmMontrAmbnt& { return ui::instance<frmVurezMontrAmbntAereo>(); },
         []() -> frmMontrAmbntM& { return ui::instance<frmVurezMontrAmbntAereoM>(); }},
    };
    addTank(QStringLiteral("A"), 12, QStringLiteral("R12"));
    addTank(QStringLiteral("A"), 123, QStringLiteral("R123"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        addItem(c.kind, 3, QStringLiteral("T"), 3);
        addItem(c.kind, 3, QStringLiteral("T"), 12);
        auto& list = c.list();
        showHanded(list);
        // The list's grid, made anew by each of its loads.
        const auto rows = [&list] { return list.fgrVurezMontrAmbnt; };
        ASSERT_EQ(rows()->Rows(), 3);
        test::clickGrid(rows(), 1);
        test::click(list.cmdAlterar);
        auto& m = c.form();
        ASSERT_TRUE(m.isLoaded());
        test::choose(m.cmbTANQU, QStringLiteral("123-") + c.ident + QStringLiteral("123"));
        test::leaveTo(m.cmdOk);
        ASSERT_TRUE(okOnly(m));
        dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
        test::click(m.cmdOk);
        dialogs->verifyDone();
        ASSERT_TRUE(list.isLoaded());

        // It sorts second now, and is still the one chosen.
        EXPECT_EQ(rows()->TextMatrix(1, 1),
                  QStringLiteral("12 - ") + c.ident + QStringLiteral("12"));
        EXPECT_EQ(rows()->Row(), 2);
        const QString question = QStringLiteral("Deseja Excluir o Item Selecionado?\n\n") +
                                 kMedicao + QStringLiteral(" - 123 - ") + c.ident +
                                 QStringLiteral("123");
        dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        test::click(list.cmdExcluir);
        dialogs->verifyDone();

        test::click(list.cmdAlterar);
        ASSERT_TRUE(m.isLoaded());
        EXPECT_EQ(m.cmbTANQU->currentText(),
                  QStringLiteral("123-") + c.ident + QStringLiteral("123"));
        test::click(m.cmdFechar);
        ASSERT_TRUE(list.isLoaded());

        dialogs->expectMessage(question, ui::Yes);
        dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
        test::click(list.cmdExcluir);
        EXPECT_EQ(items(c.kind), QStringList{QStringLiteral("3/T/12/")})
            << "the item moved is deleted, the other stays";
        list.Unload();
    }
}

TEST_F(MonitoringTest, TheAbovegroundTwinKeepsToItsOwnSystem) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    addItem(QStringLiteral("A"), 9, QStringLiteral("T"), 3);
    auto& list = show<frmVurezMontrAmbntAereo>();
    ASSERT_EQ(list.fgrVurezMontrAmbnt->Rows(), 2);
    EXPECT_EQ(list.fgrVurezMontrAmbnt->TextMatrix(1, 1), QStringLiteral("3 - R3"));
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezMontrAmbntAereoM>();
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_EQ(m.lblIdentForm->text(), QStringLiteral("Monitoramento Ambiental (Aéreo)"));
    EXPECT_GE(m.cmbTIPOMONTR->findText(QStringLiteral("Inspeção Visual do Reservatório")), 0);
    EXPECT_GE(m.cmbTIPOMONTR->findText(kOutros), 0);
    EXPECT_EQ(m.cmbTIPOMONTR->findText(kSensor), -1);
    EXPECT_EQ(m.cmbTANQU->count(), 1);
    test::choose(m.cmbTIPOMONTR, kMedicao);
    test::choose(m.cmbTANQU, QStringLiteral("03-R3"));
    test::leaveTo(m.cmbTIPOMONTR);
    ASSERT_TRUE(okOnly(m)) << "the underground item on tank 3 does not count";
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(items(QStringLiteral("A")),
              (QStringList{QStringLiteral("3/T/3/"), QStringLiteral("9/T/3/")}));
}

} // namespace

namespace {

TEST_F(MonitoringTest, LeavingWithoutSavingWritesNothingAndFocusesTheOperation) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    auto& m = incluir();
    test::choose(m.cmbTIPOMONTR, kSensor);
    test::choose(m.cmbTANQU, QStringLiteral("05-T5"));
    test::leaveTo(m.cmbTIPOMONTR);
    ASSERT_TRUE(m.cmdCancelar->isEnabled());
    test::click(m.cmdCancelar);
    auto& list = ui::instance<frmVurezMontrAmbnt>();
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);

    test::click(list.cmdAlterar);
    test::click(m.cmdFechar);
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("1/T/3/")});
}

// The tank list is the form's last control: a Tab out of it goes round to the first and runs the
// list's rule on the way, however the list was left.
TEST_F(MonitoringTest, ATabOutOfTheTankListRunsItsRule) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3);
    auto& m = incluir();
    test::choose(m.cmbTIPOMONTR, kSensor);
    test::choose(m.cmbTANQU, QStringLiteral("03-T3"));
    ASSERT_EQ(QApplication::focusWidget(), m.cmbTANQU);
    dialogs->expectMessage(QStringLiteral("Este tanque já está cadastrado com este Monitoramento"),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    QTest::keyClick(m.cmbTANQU, Qt::Key_Tab);
    test::settle();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(fecharOnly(m)) << "the tank already monitored is refused";
    // The keyboard stays in the list the warning names, not on the button left on.
    EXPECT_EQ(QApplication::focusWidget(), m.cmbTANQU);
}

// However the type is chosen and its list left, the choice counts at once: "Poço de
// Monitoramento" closes every other field, and Ok is on to save it.
enum class Leave { Tab, ShiftTab, ClickOnOk, WheelThenClickOnOk };

class MonitoringLeaveTest : public MonitoringTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(MonitoringLeaveTest, AChoiceThatClosesEveryOtherFieldLeavesOkOn) {
    auto& m = incluir();
    QComboBox* type = m.cmbTIPOMONTR;
    const int index = type->findText(kPoco);
    ASSERT_GE(index, 0);
    if (GetParam() == Leave::WheelThenClickOnOk) {
        test::focus(type);
        test::wheel(type, -(index + 1));
    } else {
        test::focus(type);
        for (int i = 0; i <= index; ++i)
            QTest::keyClick(type, Qt::Key_Down);
    }
    ASSERT_EQ(type->currentText(), kPoco);
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    switch (GetParam()) {
    case Leave::Tab:
        QTest::keyClick(type, Qt::Key_Tab);
        test::settle();
        EXPECT_TRUE(okOnly(m));
        ASSERT_EQ(QApplication::focusWidget(), m.cmdOk);
        QTest::keyClick(m.cmdOk, Qt::Key_Return);
        break;
    case Leave::ShiftTab:
        QTest::keyClick(type, Qt::Key_Backtab);
        test::settle();
        EXPECT_TRUE(okOnly(m));
        test::click(m.cmdOk);
        break;
    case Leave::ClickOnOk:
    case Leave::WheelThenClickOnOk:
        EXPECT_TRUE(okOnly(m));
        test::click(m.cmdOk);
        break;
    }
    test::settle();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("6/P/0/")});
}

std::string leaveName(const ::testing::TestParamInfo<Leave>& info) {
    const char* const names[] = {"Tab", "ShiftTab", "ClickOnOk", "WheelThenClickOnOk"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MonitoringLeaveTest,
                         ::testing::Values(Leave::Tab, Leave::ShiftTab, Leave::ClickOnOk,
                                           Leave::WheelThenClickOnOk),
                         leaveName);

} // namespace

namespace {

// A tank item whose description an import kept, on a tank the item then moves from: the tank
// changes, the description stays as stored.
TEST_F(MonitoringTest, MovingATankItemKeepsTheDescriptionItHeld) {
    addItem(QStringLiteral("S"), 1, QStringLiteral("T"), 3, QStringLiteral("SONDA ANTIGA"));
    auto& list = show<frmVurezMontrAmbnt>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezMontrAmbntM>();
    ASSERT_TRUE(m.isLoaded());
    test::choose(m.cmbTANQU, QStringLiteral("05-T5"));
    test::leaveTo(m.cmdOk);
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(items(QStringLiteral("S")), QStringList{QStringLiteral("1/T/5/SONDA ANTIGA")});
}

} // namespace
