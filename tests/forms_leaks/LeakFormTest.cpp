#include "LeakFormFixture.h"
#include "common/FieldHelpers.h"

#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veq;
using namespace veq::forms::leaks;

namespace {

class LeakFormTest : public test::LeakFormFixture {};
using test::fallbackProducts;
using test::kAlcool;
using test::kDiesel;
using test::kGasolina;
using test::M;

TEST_F(LeakFormTest, OpeningForIncluir) {
    struct Case {
        QString kind, caption;
        QStringList tanks, pumps;
        int locations;
    } cases[] = {
        {QStringLiteral("S"),
         QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
         {"1", "2", "3"},
         {"1", "2"},
         8},
        {QStringLiteral("A"), QStringLiteral("Histórico de Vazamento - Aéreo"), {"5"}, {"7"}, 7},
    };
    for (const Case& c : cases) {
        auto& m = include(c.kind);
        EXPECT_EQ(m.windowTitle(), c.caption);
        EXPECT_EQ(m.txtVEQ->text(), QStringLiteral("1050012"));
        EXPECT_EQ(m.lblIdentForm->text(), QStringLiteral("Histórico de Vazamento"));
        for (QWidget* off : {m.picNTANQU, m.picNCOMPR, m.picNBOMBA, m.picDLOCAL})
            EXPECT_FALSE(off->isEnabled());
        for (QWidget* on : {m.picAVAZMN, m.picILOCAL, m.picNCOMBS, m.Picture1, m.Picture2})
            EXPECT_TRUE(on->isEnabled());
        EXPECT_EQ(m.focusWidget(), m.mskAVAZMN);
        EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, false, true));
        EXPECT_EQ(items(m.cmbNTANQU), c.tanks);
        // Only pumps linked to a compartment are offered.
        EXPECT_EQ(items(m.cmbNBOMBA), c.pumps);
        EXPECT_EQ(m.cmbILOCAL->count(), c.locations);
        EXPECT_EQ(m.cmbILOCAL->currentText(), QString());
        ui::destroyFormInstances();
    }
}

TEST_F(LeakFormTest, DateFieldTakesDigitsAndRefusesBadOrFutureDates) {
    auto& m = include();
    test::type(m.mskAVAZMN, QStringLiteral("a"));
    test::clickAtCaret(m.mskAVAZMN);
    test::type(m.mskAVAZMN, QStringLiteral("/1x"));
    EXPECT_EQ(m.mskAVAZMN->ClipText(), QStringLiteral("1"));
    // Enter types nothing: it presses Ok, whose press tells first what the date refused, and,
    // pressed again, checks the date.
    dialogs->expectMessageContaining(
        QStringLiteral("o que foi digitado não foi aceito, e o campo ficou com \"1\""));
    QTest::keyClick(m.mskAVAZMN, Qt::Key_Return);
    test::settle();
    EXPECT_TRUE(dialogs->allShown());
    dialogs->expectMessage(common::dateIncorrectMessage(
        QStringLiteral("Preenchimento Incorreto da Data do Vazamento")));
    QTest::keyClick(m.mskAVAZMN, Qt::Key_Return);
    test::settle();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(m.mskAVAZMN->ClipText(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOVAZMN")), 0);
    QTest::keyClick(m.mskAVAZMN, Qt::Key_Backspace);
    EXPECT_EQ(m.mskAVAZMN->ClipText(), QString());

    const QDate today = QDate::currentDate();
    struct Case {
        QString typed, message;
        bool accepted;
    } cases[] = {
        {QString(), QString(), true}, // nothing typed: no box, buttons untouched
        {QStringLiteral("1205"),
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data do Vazamento")),
         false},
        {QStringLiteral("05132002"),
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data do Vazamento")),
         false},
        {today.addDays(1).toString(QStringLiteral("ddMMyyyy")),
         QStringLiteral("Data do Vazamento não deve ser maior que a Data Atual."), false},
        {QStringLiteral("13052002"), QString(), true},
        {today.toString(QStringLiteral("ddMMyyyy")), QString(), true},
    };
    for (const Case& c : cases) {
        test::emptyField(m.mskAVAZMN);
        if (!c.typed.isEmpty())
            test::type(m.mskAVAZMN, c.typed);
        else
            test::focus(m.mskAVAZMN);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        test::leaveTo(m.cmbDOBSRV);
        EXPECT_EQ(m.focusWidget() == m.mskAVAZMN, !c.accepted) << c.typed.toStdString();
        if (c.typed.isEmpty()) {
            EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, false, true));
        } else if (c.accepted) {
            EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, true, false));
        }
    }
}

TEST_F(LeakFormTest, ChangeTrackingAndEscape) {
    auto& m = include();
    test::choose(m.cmbDOBSRV, QStringLiteral("Reparo"));
    test::focus(m.cmbDOBSRV);
    test::leaveTo(m.cmbDACAOSITCA);
    EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, true, false));
    m.setField(m.cmbDOBSRV, QString());
    test::leaveTo(m.cmbDOBSRV);
    test::leaveTo(m.cmbDACAOSITCA);
    EXPECT_EQ(okCancelFechar(m), std::make_tuple(false, false, true));
    // Typed keys do not reach the lists; an apostrophe in the free text becomes a backquote.
    test::type(m.cmbDACAOSITCA, QStringLiteral("Fin"));
    EXPECT_EQ(m.cmbDACAOSITCA->currentText(), QString());
    test::choose(m.cmbILOCAL, QStringLiteral("Outros Equipamentos"));
    test::type(m.txtDLOCAL, QStringLiteral("Caixa d'Água"));
    EXPECT_EQ(m.txtDLOCAL->text(), QStringLiteral("Caixa d`Água"));
    test::leaveTo(m.cmbNCOMBS);
    EXPECT_TRUE(m.cmdCancelar->isEnabled());
    QTest::keyClick(m.cmbNCOMBS, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezHistrVazmnSubtr>());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOVAZMN")), 0);
    // With nothing changed (Cancelar off) Esc leaves as Fechar does.
    auto& again = include();
    ASSERT_TRUE(again.cmdFechar->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(again.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezHistrVazmnSubtr>());
}

TEST_F(LeakFormTest, LocationOpensTheFieldsItNeeds) {
    enum : unsigned { Tank = 1, Compartment = 2, Pump = 4, Product = 8, Text = 16 };
    struct Case {
        QString kind, location, code;
        unsigned open;
        QStringList tanks, pumps;
        bool fallback; // the product list holds the general list
    } cases[] = {
        {"S",
         "Tanque",
         "T",
         Tank | Compartment,
         {"1", "2", "3", "Não Identificado"},
         {"1", "2"},
         false},
        {"S", "Bomba", "B", Pump, {"1", "2", "3"}, {"1", "2", "Não Identificado"}, false},
        {"S", "Linha", "L", Pump, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Respiro", "R", Tank | Compartment, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Válvula Extratora", "V", Tank | Compartment, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Filtro", "F", Pump, {"1", "2", "3"}, {"1", "2"}, false},
        {"S",
         "Boca de carregamento",
         "C",
         Tank | Compartment | Product,
         {"1", "2", "3"},
         {"1", "2"},
         true},
        {"S", "Outros Equipamentos", "O", Product | Text, {"1", "2", "3"}, {"1", "2"}, true},
        {"A", "Reservatório", "T", Tank | Compartment, {"5", "Não Identificado"}, {"7"}, false},
        {"A", "Unidade de Abastecimento", "B", Pump, {"5"}, {"7", "Não Identificado"}, false},
        {"A", "Boca de carregamento", "C", Tank | Compartment, {"5"}, {"7"}, false},
    };
    for (const Case& c : cases) {
        auto& m = include(c.kind);
        test::choose(m.cmbILOCAL, c.location);
        const std::string what = c.location.toStdString();
        EXPECT_EQ(m.CodigoLocal, c.code) << what;
        const std::pair<QWidget*, unsigned> boxes[] = {{m.picNTANQU, Tank},
                                                       {m.picNCOMPR, Compartment},
                                                       {m.picNBOMBA, Pump},
                                                       {m.picNCOMBS, Product},
                                                       {m.picDLOCAL, Text}};
        for (const auto& [box, bit] : boxes)
            EXPECT_EQ(box->isEnabled(), (c.open & bit) != 0) << what << " " << bit;
        EXPECT_EQ(items(m.cmbNTANQU), c.tanks) << what;
        EXPECT_EQ(items(m.cmbNBOMBA), c.pumps) << what;
        EXPECT_EQ(items(m.cmbNCOMBS), c.fallback ? fallbackProducts() : QStringList()) << what;
        ui::destroyFormInstances();
    }
}

TEST_F(LeakFormTest, AnotherLocationEmptiesTheEquipmentTheProductAndTheText) {
    auto& m = include();
    test::choose(m.cmbILOCAL, QStringLiteral("Outros Equipamentos"));
    m.txtDLOCAL->setText(QStringLiteral("Caixa"));
    test::choose(m.cmbNCOMBS, kDiesel);
    test::choose(m.cmbILOCAL, QStringLiteral("Tanque"));
    test::choose(m.cmbNTANQU, QStringLiteral("1"));
    test::choose(m.cmbNCOMPR, QStringLiteral("2"));
    test::choose(m.cmbILOCAL, QStringLiteral("Respiro"));
    EXPECT_EQ(m.cmbNTANQU->currentText(), QString());
    EXPECT_EQ(m.cmbNCOMPR->currentText(), QString());
    EXPECT_EQ(items(m.cmbNTANQU), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(items(m.cmbNCOMPR), (QStringList{"1", "2"}));
    // A closed field keeps nothing that the save could store.
    EXPECT_EQ(m.txtDLOCAL->text(), QString());
    EXPECT_EQ(m.cmbNCOMBS->currentText(), QString());
    EXPECT_FALSE(m.picDLOCAL->isEnabled());
    EXPECT_FALSE(m.picNCOMBS->isEnabled());
    EXPECT_EQ(m.CodigoLocal, QStringLiteral("R"));
}

TEST_F(LeakFormTest, LineLeakTakesThePumpFirstInTheTabOrder) {
    auto& m = include();
    // The fields in the order the focus chain meets them.
    auto order = [&m] {
        const QList<QWidget*> fields = {m.mskAVAZMN, m.cmbILOCAL, m.cmbNTANQU, m.cmbNCOMPR,
                                        m.cmbNBOMBA, m.cmbNCOMBS, m.txtDLOCAL, m.cmbDOBSRV};
        QList<QWidget*> met;
        QWidget* w = m.mskAVAZMN;
        for (int i = 0; i < 200 && met.size() < fields.size(); ++i, w = w->nextInFocusChain())
            if (fields.contains(w) && !met.contains(w))
                met << w;
        return met;
    };
    test::choose(m.cmbILOCAL, QStringLiteral("Linha"));
    EXPECT_EQ(order(), (QList<QWidget*>{m.mskAVAZMN, m.cmbILOCAL, m.cmbNBOMBA, m.cmbNTANQU,
                                        m.cmbNCOMPR, m.cmbNCOMBS, m.cmbDOBSRV, m.txtDLOCAL}));
    test::choose(m.cmbILOCAL, QStringLiteral("Filtro"));
    EXPECT_EQ(order(), (QList<QWidget*>{m.mskAVAZMN, m.cmbILOCAL, m.cmbNTANQU, m.cmbNCOMPR,
                                        m.cmbNBOMBA, m.cmbNCOMBS, m.txtDLOCAL, m.cmbDOBSRV}));
}

TEST_F(LeakFormTest, EquipmentNarrowsTheListsThatFollow) {
    struct Pick {
        QComboBox* M::*combo;
        QString text;
    };
    struct Case {
        QString kind, location;
        std::vector<Pick> picks;
        QStringList tanks, compartments, products;
        int compartmentEnabled = -1; // the compartment list's own flag; -1: not looked at
    } cases[] = {
        // Tank: its compartments and fuels; then the compartment's fuel.
        {"S",
         "Tanque",
         {{&M::cmbNTANQU, "1"}},
         {"1", "2", "3", "Não Identificado"},
         {"1", "2"},
         {kGasolina, kDiesel}},
        {"S",
         "Tanque",
         {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}},
         {"1", "2", "3", "Não Identificado"},
         {"1", "2"},
         {kDiesel}},
        // An unknown tank: no compartment (the one picked before goes), any product.
        {"S",
         "Tanque",
         {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}, {&M::cmbNTANQU, "Não Identificado"}},
         {"1", "2", "3", "Não Identificado"},
         {},
         fallbackProducts(),
         0},
        // A tank without compartments.
        {"S", "Respiro", {{&M::cmbNTANQU, "3"}}, {"1", "2", "3"}, {}, fallbackProducts()},
        {"S",
         "Válvula Extratora",
         {{&M::cmbNTANQU, "2"}, {&M::cmbNCOMPR, "1"}},
         {"1", "2", "3"},
         {"1"},
         {kAlcool}},
        // Line: the pump's tanks, the link's compartments, the link's fuel.
        {"S", "Linha", {{&M::cmbNBOMBA, "1"}}, {"1", "2"}, {}, {}},
        {"S",
         "Linha",
         {{&M::cmbNBOMBA, "1"}, {&M::cmbNTANQU, "2"}, {&M::cmbNCOMPR, "1"}},
         {"1", "2"},
         {"1"},
         {kAlcool}},
        // Pump and filter: the fuels of the pump's links; an unknown pump: any product.
        {"S", "Bomba", {{&M::cmbNBOMBA, "1"}}, {"1", "2", "3"}, {}, {kGasolina, kAlcool}},
        {"S",
         "Bomba",
         {{&M::cmbNBOMBA, "Não Identificado"}},
         {"1", "2", "3"},
         {},
         fallbackProducts()},
        {"S", "Filtro", {{&M::cmbNBOMBA, "2"}}, {"1", "2", "3"}, {}, {kDiesel}},
        // Filling point: the tank's fuels; the compartment changes nothing.
        {"S",
         "Boca de carregamento",
         {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}},
         {"1", "2", "3"},
         {"1", "2"},
         {kGasolina, kDiesel}},
        // Above ground a compartment holding a subtotal code offers any product.
        {"A",
         "Reservatório",
         {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "1"}},
         {"5", "Não Identificado"},
         {"1", "2"},
         fallbackProducts()},
        {"A",
         "Reservatório",
         {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "2"}},
         {"5", "Não Identificado"},
         {"1", "2"},
         {kDiesel}},
        {"A",
         "Boca de carregamento",
         {{&M::cmbNTANQU, "5"}},
         {"5"},
         {"1", "2"},
         {QStringLiteral("Óleo Diesel Comum"), QStringLiteral("Subtotal Óleos Diesel")}},
    };
    for (const Case& c : cases) {
        auto& m = include(c.kind);
        test::choose(m.cmbILOCAL, c.location);
        std::string what = c.location.toStdString();
        for (const Pick& p : c.picks) {
            test::choose(m.*p.combo, p.text);
            what += " " + p.text.toStdString();
        }
        EXPECT_EQ(items(m.cmbNTANQU), c.tanks) << what;
        EXPECT_EQ(items(m.cmbNCOMPR), c.compartments) << what;
        if (!c.products.isEmpty() || c.location == QLatin1String("Linha")) {
            EXPECT_EQ(items(m.cmbNCOMBS), c.products) << what;
        }
        if (c.compartmentEnabled >= 0) {
            EXPECT_EQ(m.cmbNCOMPR->isEnabledTo(m.picNCOMPR), c.compartmentEnabled == 1) << what;
        }
        // Refilling selects nothing.
        EXPECT_EQ(m.cmbNCOMBS->currentText(), QString()) << what;
        if (!c.products.isEmpty()) {
            EXPECT_TRUE(m.picNCOMBS->isEnabled()) << what;
        }
        ui::destroyFormInstances();
    }
}

} // namespace

namespace {

// Every location of each kind is chosen again, at Alterar, by the code the event stores: the
// entry shows its word and carries the code.
TEST_F(LeakFormTest, AlterarChoosesTheStoredLocationByItsCode) {
    struct Location {
        const char* kind;
        const char* code;
        const char* word;
    };
    const Location locations[] = {
        {"S", "T", "Tanque"},
        {"S", "B", "Bomba"},
        {"S", "L", "Linha"},
        {"S", "R", "Respiro"},
        {"S", "V", "Válvula Extratora"},
        {"S", "F", "Filtro"},
        {"S", "C", "Boca de carregamento"},
        {"S", "O", "Outros Equipamentos"},
        {"A", "T", "Reservatório"},
        {"A", "B", "Unidade de Abastecimento"},
        {"A", "L", "Linha"},
        {"A", "R", "Respiro"},
        {"A", "F", "Filtro"},
        {"A", "C", "Boca de carregamento"},
        {"A", "O", "Outros Equipamentos"},
    };
    for (const Location& l : locations) {
        SCOPED_TRACE(std::string(l.kind) + " " + l.code);
        db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN"));
        addLeak({.kind = QString::fromLatin1(l.kind), .code = QString::fromLatin1(l.code)});
        auto& m = alter(QString::fromLatin1(l.kind), 1);
        EXPECT_EQ(m.cmbILOCAL->currentText(), QString::fromUtf8(l.word));
        EXPECT_EQ(m.cmbILOCAL->currentData().toString(), QString::fromLatin1(l.code));
        EXPECT_EQ(m.CodigoLocal, QString::fromLatin1(l.code));
        ui::destroyFormInstances();
    }
}

} // namespace
