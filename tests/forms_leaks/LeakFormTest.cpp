#include "LeakFixture.h"

#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veq;
using namespace veq::forms::leaks;

namespace {

// The products offered where nothing narrower applies, in code order.
const QStringList& fallbackProducts() {
    static const QStringList list = [] {
        QStringList l;
        for (const char* p :
             {"Não Identificado", "Gasolina Comum", "Gasolina Aditivada", "Gasolina Premium",
              "Gasolina Alta Octanagem", "Gasolina Formulada", "Gasolina Tipo A",
              "Gasolina de Aviação", "Gasolina Especial", "Óleo Diesel Comum",
              "Óleo Diesel Aditivado", "Óleo Diesel Metropolitano", "Óleo Diesel Interior",
              "Óleo Diesel S-10", "Óleo Diesel S-50", "Óleo Diesel S-500",
              "Óleo Diesel Marítimo", "Biodiesel B100", "Álcool Etílico Hidratado Comum",
              "Álcool Etílico Hidratado Aditivado", "Álcool Etílico Anidro", "Etanol Premium",
              "Querosene Iluminante", "Gás Natural Veicular", "Gás Liquefeito de Petróleo",
              "Óleo Lubrificante", "Óleo Lubrificante Usado",
              "Agente Redutor Líquido Automotivo", "Solvente", "Outros"})
            l << QString::fromUtf8(p);
        return l;
    }();
    return list;
}

const QString kGasolina = QStringLiteral("Gasolina Comum");      // 101
const QString kDiesel = QStringLiteral("Óleo Diesel Comum");     // 110
const QString kAlcool = QStringLiteral("Álcool Etílico Hidratado Comum"); // 120

class LeakFormTest : public test::LeakFixture {
protected:
    void SetUp() override {
        LeakFixture::SetUp();
        // Underground: tank 1 (installed 2020-01-01) with compartments 1 (gasoline) and
        // 2 (diesel); tank 2 with compartment 1 (alcohol); tank 3 without compartments.
        // Pump 1 (installed 2024-06-01) linked to 1/1 and 2/1, pump 2 linked to 1/2, pump 3
        // without links.
        addTank(QStringLiteral("S"), 1, QDate(2020, 1, 1));
        addTank(QStringLiteral("S"), 2);
        addTank(QStringLiteral("S"), 3);
        addCompartment(QStringLiteral("S"), 1, 1, 101);
        addCompartment(QStringLiteral("S"), 1, 2, 110);
        addCompartment(QStringLiteral("S"), 2, 1, 120);
        addPump(QStringLiteral("S"), 1, QDate(2024, 6, 1));
        addPump(QStringLiteral("S"), 2);
        addPump(QStringLiteral("S"), 3);
        addLink(QStringLiteral("S"), 1, 1, 1);
        addLink(QStringLiteral("S"), 1, 2, 1);
        addLink(QStringLiteral("S"), 2, 1, 2);
        // Aboveground: reservoir 5 whose compartment 1 holds a subtotal code, compartment 2
        // diesel; unit 7 linked to 5/2.
        addTank(QStringLiteral("A"), 5, QDate(2021, 5, 5));
        addCompartment(QStringLiteral("A"), 5, 1, 119);
        addCompartment(QStringLiteral("A"), 5, 2, 110);
        addPump(QStringLiteral("A"), 7);
        addLink(QStringLiteral("A"), 7, 5, 2);
    }

    frmVurezHistrVazmn& openList(const QString& kind) {
        if (kind == QLatin1String("S"))
            return show<frmVurezHistrVazmnSubtr>();
        return show<frmVurezHistrVazmnAereo>();
    }
    frmVurezHistrVazmnM& form(const QString& kind) {
        if (kind == QLatin1String("S"))
            return ui::instance<frmVurezHistrVazmnSubtrM>();
        return ui::instance<frmVurezHistrVazmnAereoM>();
    }
    // The maintenance form opened by the list's Incluir.
    frmVurezHistrVazmnM& include(const QString& kind = QStringLiteral("S")) {
        auto& list = openList(kind);
        test::click(list.cmdIncluir);
        auto& m = form(kind);
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
    // The maintenance form opened by the list's Alterar on a row.
    frmVurezHistrVazmnM& alter(const QString& kind, int row) {
        auto& list = openList(kind);
        list.fgr1->setRow(row);
        test::click(list.cmdAlterar);
        auto& m = form(kind);
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
    static void setDate(frmVurezHistrVazmnM& m, const QString& ddmmyyyy) {
        m.mskAVAZMN->setText(ddmmyyyy);
    }
    // Fills a complete event of a location (date 10/02/2025, action and situation given).
    static void fill(frmVurezHistrVazmnM& m, const QString& location,
                     std::initializer_list<std::pair<QComboBox* frmVurezHistrVazmnM::*, QString>>
                         picks) {
        setDate(m, QStringLiteral("10/02/2025"));
        pick(m.cmbILOCAL, location);
        for (const auto& [combo, text] : picks)
            pick(m.*combo, text);
    }
    static std::tuple<bool, bool, bool> okCancelFechar(frmVurezHistrVazmnM& m) {
        return {m.cmdOk->isEnabled(), m.cmdCancelar->isEnabled(), m.cmdFechar->isEnabled()};
    }
    db::Recordset leakRows() {
        return db().query(QStringLiteral("SELECT * FROM TB_POSTOVAZMN ORDER BY ITANQU, AVAZMN, "
                                         "ILOCAL, NTANQU, NCOMPR, NBOMBA"));
    }
};

using M = frmVurezHistrVazmnM;

TEST_F(LeakFormTest, OpeningForIncluir) {
    struct Case {
        QString kind, caption;
        QStringList tanks, pumps;
        int locations;
    } cases[] = {
        {QStringLiteral("S"), QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
         {"1", "2", "3"}, {"1", "2"}, 8},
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
    test::type(m.mskAVAZMN, QStringLiteral("a/1x\r"));
    EXPECT_EQ(m.mskAVAZMN->ClipText(), QStringLiteral("1"));
    QTest::keyClick(m.mskAVAZMN, Qt::Key_Backspace);
    EXPECT_EQ(m.mskAVAZMN->ClipText(), QString());

    const QDate today = QDate::currentDate();
    struct Case {
        QString typed, message;
        bool accepted;
    } cases[] = {
        {QString(), QString(), true}, // nothing typed: no box, buttons untouched
        {QStringLiteral("1205"), QStringLiteral("Preenchimento Incorreto da Data do Vazamento"),
         false},
        {QStringLiteral("05132002"), QStringLiteral("Preenchimento Incorreto da Data do Vazamento"),
         false},
        {today.addDays(1).toString(QStringLiteral("ddMMyyyy")),
         QStringLiteral("Data do Vazamento não deve ser maior que a Data Atual."), false},
        {QStringLiteral("13052002"), QString(), true},
        {today.toString(QStringLiteral("ddMMyyyy")), QString(), true},
    };
    for (const Case& c : cases) {
        m.mskAVAZMN->setText(QString());
        if (!c.typed.isEmpty())
            test::type(m.mskAVAZMN, c.typed);
        else
            test::focus(m.mskAVAZMN);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        test::leaveTo(m.cmbDOBSRV);
        EXPECT_EQ(m.focusWidget() == m.mskAVAZMN, !c.accepted) << c.typed.toStdString();
        if (c.typed.isEmpty())
            EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, false, true));
        else if (c.accepted)
            EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, true, false));
    }
}

TEST_F(LeakFormTest, ChangeTrackingAndEscape) {
    auto& m = include();
    pick(m.cmbDOBSRV, QStringLiteral("Reparo"));
    test::focus(m.cmbDOBSRV);
    test::leaveTo(m.cmbDACAOSITCA);
    EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, true, false));
    m.setField(m.cmbDOBSRV, QString());
    test::leaveTo(m.cmbDOBSRV);
    test::leaveTo(m.cmbDACAOSITCA);
    EXPECT_EQ(okCancelFechar(m), std::make_tuple(false, false, true));
    // Esc does nothing while Cancelar is disabled.
    QTest::keyClick(m.cmbDACAOSITCA, Qt::Key_Escape);
    EXPECT_TRUE(m.isLoaded());
    // Typed keys do not reach the lists; an apostrophe in the free text becomes a backquote.
    test::type(m.cmbDACAOSITCA, QStringLiteral("Fin"));
    EXPECT_EQ(m.cmbDACAOSITCA->currentText(), QString());
    pick(m.cmbILOCAL, QStringLiteral("Outros Equipamentos"));
    test::type(m.txtDLOCAL, QStringLiteral("Caixa d'Água"));
    EXPECT_EQ(m.txtDLOCAL->text(), QStringLiteral("Caixa d`Água"));
    test::leaveTo(m.cmbNCOMBS);
    EXPECT_TRUE(m.cmdCancelar->isEnabled());
    QTest::keyClick(m.cmbNCOMBS, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezHistrVazmnSubtr>());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOVAZMN")), 0);
}

TEST_F(LeakFormTest, LocationOpensTheFieldsItNeeds) {
    enum : unsigned { Tank = 1, Compartment = 2, Pump = 4, Product = 8, Text = 16 };
    struct Case {
        QString kind, location, code;
        unsigned open;
        QStringList tanks, pumps;
        bool fallback; // the product list holds the general list
    } cases[] = {
        {"S", "Tanque", "T", Tank | Compartment, {"1", "2", "3", "Não Identificado"}, {"1", "2"}, false},
        {"S", "Bomba", "B", Pump, {"1", "2", "3"}, {"1", "2", "Não Identificado"}, false},
        {"S", "Linha", "L", Pump, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Respiro", "R", Tank | Compartment, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Válvula Extratora", "V", Tank | Compartment, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Filtro", "F", Pump, {"1", "2", "3"}, {"1", "2"}, false},
        {"S", "Boca de carregamento", "C", Tank | Compartment | Product, {"1", "2", "3"},
         {"1", "2"}, true},
        {"S", "Outros Equipamentos", "O", Product | Text, {"1", "2", "3"}, {"1", "2"}, true},
        {"A", "Reservatório", "T", Tank | Compartment, {"5", "Não Identificado"}, {"7"}, false},
        {"A", "Unidade de Abastecimento", "B", Pump, {"5"}, {"7", "Não Identificado"}, false},
        {"A", "Boca de carregamento", "C", Tank | Compartment, {"5"}, {"7"}, false},
    };
    for (const Case& c : cases) {
        auto& m = include(c.kind);
        pick(m.cmbILOCAL, c.location);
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

TEST_F(LeakFormTest, AnotherLocationEmptiesTheEquipmentButKeepsProductAndText) {
    auto& m = include();
    pick(m.cmbILOCAL, QStringLiteral("Outros Equipamentos"));
    m.txtDLOCAL->setText(QStringLiteral("Caixa"));
    pick(m.cmbNCOMBS, kDiesel);
    pick(m.cmbILOCAL, QStringLiteral("Tanque"));
    pick(m.cmbNTANQU, QStringLiteral("1"));
    pick(m.cmbNCOMPR, QStringLiteral("2"));
    pick(m.cmbILOCAL, QStringLiteral("Respiro"));
    EXPECT_EQ(m.cmbNTANQU->currentText(), QString());
    EXPECT_EQ(m.cmbNCOMPR->currentText(), QString());
    EXPECT_EQ(items(m.cmbNTANQU), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(items(m.cmbNCOMPR), (QStringList{"1", "2"}));
    EXPECT_EQ(m.txtDLOCAL->text(), QStringLiteral("Caixa"));
    EXPECT_FALSE(m.picDLOCAL->isEnabled());
    EXPECT_FALSE(m.picNCOMBS->isEnabled());
    EXPECT_EQ(m.CodigoLocal, QStringLiteral("R"));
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
        {"S", "Tanque", {{&M::cmbNTANQU, "1"}}, {"1", "2", "3", "Não Identificado"}, {"1", "2"},
         {kGasolina, kDiesel}},
        {"S", "Tanque", {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}},
         {"1", "2", "3", "Não Identificado"}, {"1", "2"}, {kDiesel}},
        // An unknown tank: no compartment, any product.
        {"S", "Tanque", {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}, {&M::cmbNTANQU, "Não Identificado"}},
         {"1", "2", "3", "Não Identificado"}, {"1", "2"}, fallbackProducts(), 0},
        // A tank without compartments.
        {"S", "Respiro", {{&M::cmbNTANQU, "3"}}, {"1", "2", "3"}, {}, fallbackProducts()},
        {"S", "Válvula Extratora", {{&M::cmbNTANQU, "2"}, {&M::cmbNCOMPR, "1"}}, {"1", "2", "3"},
         {"1"}, {kAlcool}},
        // Line: the pump's tanks, the link's compartments, the link's fuel.
        {"S", "Linha", {{&M::cmbNBOMBA, "1"}}, {"1", "2"}, {}, {}},
        {"S", "Linha", {{&M::cmbNBOMBA, "1"}, {&M::cmbNTANQU, "2"}, {&M::cmbNCOMPR, "1"}},
         {"1", "2"}, {"1"}, {kAlcool}},
        // Pump and filter: the fuels of the pump's links; an unknown pump: any product.
        {"S", "Bomba", {{&M::cmbNBOMBA, "1"}}, {"1", "2", "3"}, {}, {kGasolina, kAlcool}},
        {"S", "Bomba", {{&M::cmbNBOMBA, "Não Identificado"}}, {"1", "2", "3"}, {},
         fallbackProducts()},
        {"S", "Filtro", {{&M::cmbNBOMBA, "2"}}, {"1", "2", "3"}, {}, {kDiesel}},
        // Filling point: the tank's fuels; the compartment changes nothing.
        {"S", "Boca de carregamento", {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}},
         {"1", "2", "3"}, {"1", "2"}, {kGasolina, kDiesel}},
        // Above ground a compartment holding a subtotal code offers any product.
        {"A", "Reservatório", {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "1"}},
         {"5", "Não Identificado"}, {"1", "2"}, fallbackProducts()},
        {"A", "Reservatório", {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "2"}},
         {"5", "Não Identificado"}, {"1", "2"}, {kDiesel}},
        {"A", "Boca de carregamento", {{&M::cmbNTANQU, "5"}}, {"5"}, {"1", "2"},
         {QStringLiteral("Óleo Diesel Comum"), QStringLiteral("Subtotal Óleos Diesel")}},
    };
    for (const Case& c : cases) {
        auto& m = include(c.kind);
        pick(m.cmbILOCAL, c.location);
        std::string what = c.location.toStdString();
        for (const Pick& p : c.picks) {
            pick(m.*p.combo, p.text);
            what += " " + p.text.toStdString();
        }
        EXPECT_EQ(items(m.cmbNTANQU), c.tanks) << what;
        EXPECT_EQ(items(m.cmbNCOMPR), c.compartments) << what;
        if (!c.products.isEmpty() || c.location == QLatin1String("Linha"))
            EXPECT_EQ(items(m.cmbNCOMBS), c.products) << what;
        if (c.compartmentEnabled >= 0)
            EXPECT_EQ(m.cmbNCOMPR->isEnabledTo(m.picNCOMPR), c.compartmentEnabled == 1) << what;
        // Refilling selects nothing.
        EXPECT_EQ(m.cmbNCOMBS->currentText(), QString()) << what;
        if (!c.products.isEmpty())
            EXPECT_TRUE(m.picNCOMBS->isEnabled()) << what;
        ui::destroyFormInstances();
    }
}

} // namespace
