#include "LeakFormFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace veq;
using namespace veq::forms::leaks;

namespace {

const QString kEngineFailure = QStringLiteral("Ocorreu um erro não previsto no banco de dados.");

class LeakSaveTest : public test::LeakFormFixture {
protected:
    void SetUp() override {
        LeakFormFixture::SetUp();
        // Events of 10/02/2025 that later ones may duplicate.
        const QDate day(2025, 2, 10);
        addLeak({.date = day, .code = "T", .tank = 1, .compartment = 1});
        addLeak({.date = day, .code = "F", .pump = 2});
        addLeak({.date = day, .code = "L", .tank = 1, .compartment = 1, .pump = 1});
        addLeak({.date = day, .code = "O", .dlocal = "Caixa"});
        addLeak({.kind = "A", .date = day, .code = "R", .tank = 5, .compartment = 2});
    }
    int leaks() { return count(QStringLiteral("TB_POSTOVAZMN")); }
};

using test::kAlcool;
using test::kDiesel;
using test::kGasolina;
using test::M;

struct Field {
    QComboBox* M::*combo;
    QString text;
};

struct ValidationCase {
    QString kind, date, location;
    std::vector<Field> picks;
    QString message;
};

// The checks in their order: each case passes the checks before its own.
const ValidationCase kValidation[] = {
    {"S", "", "", {}, "Preenchimento Obrigatório da Data"},
    {"S", "10/02/2025", "Tanque", {}, "Preenchimento Obrigatório do Nº do Tanque."},
    {"S",
     "10/02/2025",
     "Tanque",
     {{&M::cmbNTANQU, "2"}},
     "Preenchimento Obrigatório do Combustível Vazado."},
    {"S",
     "10/02/2025",
     "Tanque",
     {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}},
     "Já existe Nº do Tanque ou Nº do Compartimento cadastrado."},
    {"S",
     "31/12/2019",
     "Tanque",
     {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}},
     "A Data do Vazamento deve ser Maior ou Igual a Data de Instalação do Tanque."},
    // With the first tank of the list an empty product is only refused at the end.
    {"S",
     "10/02/2025",
     "Tanque",
     {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}},
     "Preenchimento Obrigatório do Produto Vazado."},
    {"S", "10/02/2025", "Bomba", {}, "Preenchimento Obrigatório do Nº da Bomba."},
    // A filter event of the pump on that date counts.
    {"S", "10/02/2025", "Bomba", {{&M::cmbNBOMBA, "2"}}, "Já existe Nº de Bomba cadastrado."},
    {"S",
     "31/05/2024",
     "Bomba",
     {{&M::cmbNBOMBA, "1"}},
     "A Data do Vazamento deve ser Maior ou Igual a Data de Instalação da Bomba."},
    {"S", "10/02/2025", "Linha", {}, "Preenchimento Obrigatório do Nº do Tanque."},
    {"S",
     "10/02/2025",
     "Linha",
     {{&M::cmbNBOMBA, "1"}, {&M::cmbNTANQU, "1"}},
     "Preenchimento Obrigatório do Nº do Compartimento."},
    {"S",
     "10/02/2025",
     "Linha",
     {{&M::cmbNBOMBA, "1"}, {&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}},
     "Já existe Nº de Tanque, Nº de Compartimento ou Nº de Bomba cadastrado."},
    {"S",
     "10/02/2025",
     "Respiro",
     {{&M::cmbNTANQU, "1"}},
     "Preenchimento Obrigatório do Nº do Compartimento."},
    {"S",
     "10/02/2025",
     "Filtro",
     {{&M::cmbNBOMBA, "2"}},
     "Já existe Nº de Unidade de Abastecimento cadastrado."},
    {"S", "10/02/2025", "Boca de carregamento", {}, "Preenchimento Obrigatório do Nº do Tanque."},
    {"S",
     "10/02/2025",
     "Outros Equipamentos",
     {},
     "Já existe Outros Equipamentos cadastrados para esta data."},
    {"S",
     "11/02/2025",
     "Outros Equipamentos",
     {},
     "Preenchimento Obrigatório do campo Outros Equipamentos."},
    {"S",
     "11/02/2025",
     "Filtro",
     {{&M::cmbNBOMBA, "1"}, {&M::cmbNCOMBS, "Gasolina Comum"}},
     "Preenchimento Obrigatório da Ação Decorrente."},
    {"S",
     "11/02/2025",
     "Filtro",
     {{&M::cmbNBOMBA, "1"}, {&M::cmbNCOMBS, "Gasolina Comum"}, {&M::cmbDOBSRV, "Reparo"}},
     "Preenchimento Obrigatório do Situação da Ação."},
    // Above ground.
    {"A", "10/02/2025", "Reservatório", {}, "Preenchimento Obrigatório do Nº do Reservatório."},
    // A vent event of the reservoir and compartment counts.
    {"A",
     "10/02/2025",
     "Reservatório",
     {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "2"}},
     "Já existe Nº de Reservatório ou Nº do Compartimento cadastrado."},
    {"A",
     "04/05/2021",
     "Reservatório",
     {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "2"}},
     "A Data do Vazamento deve ser Maior ou Igual a Data de Instalação do Reservatório."},
    {"A",
     "10/02/2025",
     "Unidade de Abastecimento",
     {},
     "Preenchimento Obrigatório do Nº da Unidade de Abastecimento."},
    {"A",
     "11/02/2025",
     "Filtro",
     {{&M::cmbNBOMBA, "7"}, {&M::cmbNCOMBS, "Óleo Diesel Comum"}, {&M::cmbDOBSRV, "Reparo"}},
     "Preenchimento Obrigatório do Situação da Ação."},
    {"A",
     "11/02/2025",
     "Filtro",
     {{&M::cmbNBOMBA, "7"}, {&M::cmbNCOMBS, "Óleo Diesel Comum"}, {&M::cmbDACAOSITCA, "Suspensa"}},
     "Preenchimento Obrigatório da Ação Decorrente."},
};

// Where each refusal puts the focus, by message.
QWidget* expectedFocus(M& m, const ValidationCase& c, QWidget* before) {
    const QString& msg = c.message;
    if (msg.contains(QStringLiteral("da Data")) && !msg.contains(QStringLiteral("Instalação")))
        return m.mskAVAZMN;
    if (msg.contains(QStringLiteral("Instalação")))
        return m.mskAVAZMN;
    if (msg.contains(QStringLiteral("Outros Equipamentos cadastrados")))
        return before;
    if (msg.contains(QStringLiteral("campo Outros")))
        return m.txtDLOCAL;
    if (msg.contains(QStringLiteral("Compartimento.")))
        return m.cmbNCOMPR;
    if (msg.contains(QStringLiteral("Combustível")) || msg.contains(QStringLiteral("Produto")))
        return m.cmbNCOMBS;
    if (msg.contains(QStringLiteral("Ação Decorrente")))
        return m.cmbDOBSRV;
    if (msg.contains(QStringLiteral("Situação")))
        return m.cmbDACAOSITCA;
    if (msg.contains(QStringLiteral("Bomba")) || msg.contains(QStringLiteral("Unidade")))
        return m.cmbNBOMBA;
    return m.cmbNTANQU;
}

TEST_F(LeakSaveTest, ValidationRefusesTheFirstFailingCheck) {
    for (const ValidationCase& c : kValidation) {
        auto& m = include(c.kind);
        if (!c.date.isEmpty())
            setDate(m, c.date);
        if (!c.location.isEmpty())
            test::choose(m.cmbILOCAL, c.location);
        for (const Field& f : c.picks)
            test::choose(m.*f.combo, f.text);
        QWidget* before = m.focusWidget();
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(m.Consistir_Vazamento()) << c.message.toStdString();
        EXPECT_EQ(m.focusWidget(), expectedFocus(m, c, before)) << c.message.toStdString();
        ui::destroyFormInstances();
    }
}

TEST_F(LeakSaveTest, OkRefusedByValidationStoresNothingAndKeepsTheForm) {
    auto& m = include();
    fill(m, QStringLiteral("Tanque"), {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}});
    dialogs->expectMessage(
        QStringLiteral("Já existe Nº do Tanque ou Nº do Compartimento cadastrado."));
    test::click(m.cmdOk);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbNCOMPR->currentText(), QStringLiteral("1"));
    EXPECT_EQ(leaks(), 5);
}

TEST_F(LeakSaveTest, AboveGroundAlterationAndEventsWithoutActionPass) {
    auto& m = include(QStringLiteral("A"));
    fill(m, QStringLiteral("Filtro"), {{&M::cmbNBOMBA, "7"}, {&M::cmbNCOMBS, kDiesel}});
    setDate(m, QStringLiteral("11/02/2025"));
    EXPECT_TRUE(m.Consistir_Vazamento());
    ui::destroyFormInstances();
    auto& a = alter(QStringLiteral("A"), 1);
    a.setField(a.cmbNCOMBS, QString());
    EXPECT_TRUE(a.Consistir_Vazamento());
}

TEST_F(LeakSaveTest, IncluirStoresTheEventAndTheListSelectsIt) {
    struct Case {
        QString kind, location;
        std::vector<Field> picks;
        QString text;
        // Stored: code, tank, compartment, pump, product, action.
        QString code;
        int tank, compartment, pump, product;
        QString action;
        QStringList shown; // grid cells 1 to 4 of the selected row
    } cases[] = {
        {"S",
         "Tanque",
         {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}, {&M::cmbNCOMBS, kDiesel}},
         "",
         "T",
         1,
         2,
         0,
         110,
         "Reparo",
         {"Tanque", "1", "2", ""}},
        {"S",
         "Tanque",
         {{&M::cmbNTANQU, "Não Identificado"}, {&M::cmbNCOMBS, "Outros"}},
         "",
         "T",
         0,
         0,
         0,
         199,
         "Reparo",
         {"Tanque", "Não Identificado", "", ""}},
        // The compartment picked for tank 1 goes when the tank becomes unidentified.
        {"S",
         "Tanque",
         {{&M::cmbNTANQU, "1"},
          {&M::cmbNCOMPR, "2"},
          {&M::cmbNTANQU, "Não Identificado"},
          {&M::cmbNCOMBS, kDiesel}},
         "",
         "T",
         0,
         0,
         0,
         110,
         "Reparo",
         {"Tanque", "Não Identificado", "", ""}},
        {"S",
         "Bomba",
         {{&M::cmbNBOMBA, "Não Identificado"}, {&M::cmbNCOMBS, kGasolina}},
         "",
         "B",
         0,
         0,
         0,
         101,
         "Reparo",
         {"Bomba", "", "", "Não Identificado"}},
        {"S",
         "Linha",
         {{&M::cmbNBOMBA, "1"},
          {&M::cmbNTANQU, "2"},
          {&M::cmbNCOMPR, "1"},
          {&M::cmbNCOMBS, kAlcool}},
         "",
         "L",
         2,
         1,
         1,
         120,
         "Reparo",
         {"Linha", "2", "1", "1"}},
        {"S",
         "Outros Equipamentos",
         {{&M::cmbNCOMBS, kGasolina}},
         "Caixa separadora",
         "O",
         0,
         0,
         0,
         101,
         "Reparo",
         {"Outros Equipamentos", "", "", ""}},
        {"A",
         "Filtro",
         {{&M::cmbNBOMBA, "7"}, {&M::cmbNCOMBS, kDiesel}},
         "",
         "F",
         0,
         0,
         7,
         110,
         "",
         {"Filtro", "", "", "7"}},
    };
    const QDate date(2025, 2, 11);
    addLeak({.date = QDate(2025, 2, 12), .code = "R", .tank = 1, .compartment = 1});
    addLeak({.kind = "A", .date = QDate(2025, 2, 12), .code = "R", .tank = 5, .compartment = 1});
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN WHERE AVAZMN = ?"), {date});
        auto& m = include(c.kind);
        setDate(m, date.toString(QStringLiteral("dd/MM/yyyy")));
        test::choose(m.cmbILOCAL, c.location);
        for (const Field& f : c.picks)
            test::choose(m.*f.combo, f.text);
        if (!c.text.isEmpty())
            m.txtDLOCAL->setText(c.text);
        if (!c.action.isEmpty()) {
            test::choose(m.cmbDOBSRV, c.action);
            test::choose(m.cmbDACAOSITCA, QStringLiteral("Em Andamento"));
        }
        const std::string what = (c.kind + " " + c.location).toStdString();
        dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                               ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        EXPECT_FALSE(m.isLoaded()) << what;

        const db::Recordset rs = db().query(
            QStringLiteral("SELECT * FROM TB_POSTOVAZMN WHERE AVAZMN = ? AND ITANQU = ?"),
            {date, c.kind});
        ASSERT_EQ(rs.recordCount(), 1) << what;
        EXPECT_EQ(rs[QStringLiteral("ILOCAL")].toString(), c.code) << what;
        EXPECT_EQ(rs[QStringLiteral("NTANQU")].toInt(), c.tank) << what;
        EXPECT_EQ(rs[QStringLiteral("NCOMPR")].toInt(), c.compartment) << what;
        EXPECT_EQ(rs[QStringLiteral("NBOMBA")].toInt(), c.pump) << what;
        EXPECT_EQ(rs[QStringLiteral("NCOMBS")].toInt(), c.product) << what;
        EXPECT_EQ(rs[QStringLiteral("DLOCAL")].toString(), c.text) << what;
        EXPECT_EQ(rs[QStringLiteral("DLOCAL")].isNull(), c.text.isEmpty()) << what;
        EXPECT_EQ(rs[QStringLiteral("DACAO")].toString(), c.action) << what;
        EXPECT_EQ(rs[QStringLiteral("AINFRM")].toDate(), kDate) << what;

        // The list is back and its current row is the new event.
        auto& list = c.kind == QLatin1String("S")
                         ? static_cast<frmVurezHistrVazmn&>(ui::instance<frmVurezHistrVazmnSubtr>())
                         : ui::instance<frmVurezHistrVazmnAereo>();
        ASSERT_TRUE(list.isLoaded()) << what;
        const int row = list.fgr1->Row();
        EXPECT_EQ(list.fgr1->TextMatrix(row, 0), QStringLiteral("11/02/2025")) << what;
        QStringList cells;
        for (int col = 1; col <= 4; ++col)
            cells << list.fgr1->TextMatrix(row, col);
        EXPECT_EQ(cells, c.shown) << what;
        ui::destroyFormInstances();
    }
}

// What a field held before the location closed it is never stored: the "Outros Equipamentos"
// text and its product are gone once the leak is in a tank, and a filter leak needs the product
// of its own pump, not the one chosen under "Outros".
TEST_F(LeakSaveTest, WhatAClosedFieldHeldIsNotStored) {
    struct Case {
        QString location;
        std::vector<Field> picks;
        QString code;
        int tank, compartment, pump;
    } cases[] = {
        {"Tanque", {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}}, "T", 1, 1, 0},
        {"Filtro", {{&M::cmbNBOMBA, "1"}}, "F", 0, 0, 1},
    };
    const QDate date(2025, 2, 11);
    for (const Case& c : cases) {
        const std::string what = c.location.toStdString();
        auto& m = include();
        setDate(m, date.toString(QStringLiteral("dd/MM/yyyy")));
        test::choose(m.cmbILOCAL, QStringLiteral("Outros Equipamentos"));
        test::type(m.txtDLOCAL, QStringLiteral("CAIXA SEPARADORA"));
        test::choose(m.cmbNCOMBS, kDiesel);
        test::choose(m.cmbILOCAL, c.location);
        for (const Field& f : c.picks)
            test::choose(m.*f.combo, f.text);
        test::choose(m.cmbDOBSRV, QStringLiteral("Reparo"));
        test::choose(m.cmbDACAOSITCA, QStringLiteral("Em Andamento"));
        dialogs->expectMessage(QStringLiteral("Preenchimento Obrigatório do Produto Vazado."));
        test::click(m.cmdOk);
        ASSERT_TRUE(dialogs->allShown()) << what;
        EXPECT_EQ(leaks(), 5) << what;

        test::choose(m.cmbNCOMBS, kGasolina);
        dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
        test::click(m.cmdOk);
        const db::Recordset rs =
            db().query(QStringLiteral("SELECT * FROM TB_POSTOVAZMN WHERE AVAZMN = ?"), {date});
        ASSERT_EQ(rs.recordCount(), 1) << what;
        EXPECT_EQ(rs[QStringLiteral("ILOCAL")].toString(), c.code) << what;
        EXPECT_EQ(rs[QStringLiteral("NTANQU")].toInt(), c.tank) << what;
        EXPECT_EQ(rs[QStringLiteral("NCOMPR")].toInt(), c.compartment) << what;
        EXPECT_EQ(rs[QStringLiteral("NBOMBA")].toInt(), c.pump) << what;
        EXPECT_EQ(rs[QStringLiteral("NCOMBS")].toInt(), 101) << what;
        EXPECT_TRUE(rs[QStringLiteral("DLOCAL")].isNull()) << what;
        db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN WHERE AVAZMN = ?"), {date});
        ui::destroyFormInstances();
    }
}

// The event included is the one chosen; another chosen after it stays chosen through an inclusion
// given up.
TEST_F(LeakSaveTest, ClosingAnInclusionUnsavedComesBackToTheEventChosen) {
    auto& first = include();
    fill(first, QStringLiteral("Bomba"), {{&M::cmbNBOMBA, "1"}, {&M::cmbNCOMBS, kGasolina}});
    test::choose(first.cmbDOBSRV, QStringLiteral("Reparo"));
    test::choose(first.cmbDACAOSITCA, QStringLiteral("Suspensa"));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(first.cmdOk);
    auto& list = ui::instance<frmVurezHistrVazmnSubtr>();
    const int included = list.fgr1->Row();
    EXPECT_EQ(list.fgr1->TextMatrix(included, 1), QStringLiteral("Bomba"));
    // Another event is chosen when Incluir is pressed; Fechar comes back to it.
    const int other = included == 1 ? 2 : 1;
    const QString otherPlace = list.fgr1->TextMatrix(other, 1);
    test::clickGrid(list.fgr1, other);
    test::click(list.cmdIncluir);
    test::click(form(QStringLiteral("S")).cmdFechar);
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgr1->Row(), other);
    EXPECT_EQ(list.fgr1->TextMatrix(list.fgr1->Row(), 1), otherPlace);
}

TEST_F(LeakSaveTest, AlterarChangesOnlyWhatTheLocationLeavesOpen) {
    addPump(QStringLiteral("A"), 1); // the aboveground filter leak's pump
    struct Case {
        QString kind;
        Leak leak;
        QComboBox* M::*focus;
        std::vector<QWidget * M::*> open;
        std::vector<Field> picks;
        QString text;
        int compartment, product;
        QString dlocal;
    } cases[] = {
        // A tank leak: compartment and product may change.
        {"S",
         {.date = QDate(2025, 3, 1), .code = "T", .tank = 1, .compartment = 1},
         &M::cmbNCOMPR,
         {&M::picNCOMPR, &M::picNCOMBS},
         {{&M::cmbNCOMPR, "2"}, {&M::cmbNCOMBS, kDiesel}},
         "",
         2,
         110,
         ""},
        // An unknown tank: the focus goes to the product.
        {"S",
         {.date = QDate(2025, 3, 1), .code = "T"},
         &M::cmbNCOMBS,
         {&M::picNCOMPR, &M::picNCOMBS},
         {{&M::cmbNCOMBS, kAlcool}},
         "",
         0,
         120,
         ""},
        // Other equipment: the stored text is shown; product and text may change.
        {"S",
         {.date = QDate(2025, 3, 1), .code = "O", .dlocal = "Caixa"},
         &M::cmbNCOMBS,
         {&M::picDLOCAL, &M::picNCOMBS},
         {{&M::cmbNCOMBS, kDiesel}},
         "Tubo",
         0,
         110,
         "Tubo"},
        // A filter leak: only the action and the situation.
        {"S",
         {.date = QDate(2025, 3, 1), .code = "F", .pump = 1},
         &M::cmbDOBSRV,
         {},
         {},
         "",
         0,
         101,
         ""},
        {"A",
         {.kind = "A", .date = QDate(2025, 3, 1), .code = "F", .pump = 1},
         &M::cmbDOBSRV,
         {},
         {},
         "",
         0,
         101,
         ""},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN"));
        addLeak(c.leak);
        // The same event in the other kind stays as it is.
        Leak twin = c.leak;
        twin.kind = c.kind == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("S");
        addLeak(twin);
        auto& m = alter(c.kind, 1);
        const std::string what = (c.kind + " " + c.leak.code).toStdString();
        EXPECT_EQ(m.focusWidget(), m.*c.focus) << what;
        for (QWidget* M::*box : {&M::picAVAZMN, &M::picILOCAL, &M::picNTANQU, &M::picNCOMPR,
                                 &M::picNBOMBA, &M::picNCOMBS, &M::picDLOCAL}) {
            const bool open = std::find(c.open.begin(), c.open.end(), box) != c.open.end();
            EXPECT_EQ((m.*box)->isEnabled(), open) << what;
        }
        EXPECT_TRUE(m.Picture1->isEnabled());
        EXPECT_TRUE(m.Picture2->isEnabled());
        EXPECT_EQ(m.txtDLOCAL->text(), c.leak.dlocal) << what;
        // Unchanged until a field differs.
        EXPECT_EQ(okCancelFechar(m), std::make_tuple(true, false, true));

        for (const Field& f : c.picks)
            test::choose(m.*f.combo, f.text);
        if (!c.text.isEmpty())
            m.txtDLOCAL->setText(c.text);
        test::choose(m.cmbDOBSRV, QStringLiteral("Substituição"));
        test::choose(m.cmbDACAOSITCA, QStringLiteral("Abandonada"));
        dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
        test::click(m.cmdOk);
        EXPECT_FALSE(m.isLoaded()) << what;

        const db::Recordset rs =
            db().query(QStringLiteral("SELECT * FROM TB_POSTOVAZMN WHERE ITANQU = ?"), {c.kind});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs[QStringLiteral("NCOMPR")].toInt(), c.compartment) << what;
        EXPECT_EQ(rs[QStringLiteral("NCOMBS")].toInt(), c.product) << what;
        EXPECT_EQ(rs[QStringLiteral("DLOCAL")].toString(), c.dlocal) << what;
        EXPECT_EQ(rs[QStringLiteral("DACAO")].toString(), QStringLiteral("Substituição")) << what;
        EXPECT_EQ(rs[QStringLiteral("DACAOSITCA")].toString(), QStringLiteral("Abandonada"));
        EXPECT_EQ(rs[QStringLiteral("NTANQU")].toInt(), c.leak.tank);
        EXPECT_EQ(rs[QStringLiteral("NBOMBA")].toInt(), c.leak.pump);
        const db::Recordset other =
            db().query(QStringLiteral("SELECT * FROM TB_POSTOVAZMN WHERE ITANQU = ?"), {twin.kind});
        EXPECT_EQ(other[QStringLiteral("DACAO")].toString(), QStringLiteral("Reparo")) << what;
        ui::destroyFormInstances();
    }
}

// An event may name a tank and compartment its registers no longer hold (an import brings them):
// the alteration shows them and keeps them as stored, whatever the lists offer.
TEST_F(LeakSaveTest, AnAlterationKeepsEquipmentTheRegistersNoLongerHold) {
    orphansExpected = true;
    db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN"));
    addLeak({.date = QDate(2025, 3, 1), .code = "T", .tank = 9, .compartment = 4});
    auto& m = alter(QStringLiteral("S"), 1);
    EXPECT_EQ(m.cmbNTANQU->currentText(), QStringLiteral("9"));
    EXPECT_EQ(m.cmbNCOMPR->currentText(), QStringLiteral("4"));
    EXPECT_EQ(m.cmbNCOMBS->currentText(), kGasolina);
    test::choose(m.cmbDOBSRV, QStringLiteral("Substituição"));
    test::leaveTo(m.cmbDACAOSITCA);
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    const db::Recordset rs = db().query(QStringLiteral("SELECT * FROM TB_POSTOVAZMN"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("NTANQU")].toInt(), 9);
    EXPECT_EQ(rs[QStringLiteral("NCOMPR")].toInt(), 4);
    EXPECT_EQ(rs[QStringLiteral("NCOMBS")].toInt(), 101);
    EXPECT_EQ(rs[QStringLiteral("DACAO")].toString(), QStringLiteral("Substituição"));
}

TEST_F(LeakSaveTest, AnEventOfAnUnknownProductIsListedAlteredAndDeleted) {
    db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN"));
    addLeak({.date = QDate(2025, 3, 1), .code = "O", .product = 555, .dlocal = "Caixa"});
    auto& list = openList(QStringLiteral("S"));
    ASSERT_EQ(list.fgr1->Rows(), 2);
    EXPECT_EQ(list.fgr1->TextMatrix(1, 5), QStringLiteral("555"));

    auto& m = alter(QStringLiteral("S"), 1);
    test::choose(m.cmbNCOMBS, kDiesel);
    test::choose(m.cmbDOBSRV, QStringLiteral("Substituição"));
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NCOMBS FROM TB_POSTOVAZMN")).toInt(), 110);

    db().execute(QStringLiteral("UPDATE TB_POSTOVAZMN SET NCOMBS = 555"));
    list.Unload();
    auto& again = openList(QStringLiteral("S"));
    ASSERT_EQ(again.fgr1->Rows(), 2);
    dialogs->expectMessage(QStringLiteral("Deseja excluir o item selecionado?\n\n01/03/2025 - "
                                          "Outros Equipamentos - 555 - Substituição - Finalizada"),
                           ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(again.cmdExcluir);
    EXPECT_EQ(leaks(), 0);
}

TEST_F(LeakSaveTest, RefusedInsertReportsTheErrorAndKeepsWhatWasTyped) {
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOVAZMN "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto& m = include();
    fill(m, QStringLiteral("Filtro"), {{&M::cmbNBOMBA, "1"}, {&M::cmbNCOMBS, kGasolina}});
    setDate(m, QStringLiteral("11/02/2025"));
    test::choose(m.cmbDOBSRV, QStringLiteral("Reparo"));
    test::choose(m.cmbDACAOSITCA, QStringLiteral("Suspensa"));
    dialogs->expectMessageContaining(kEngineFailure);
    test::click(m.cmdOk);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbNBOMBA->currentText(), QStringLiteral("1"));
    EXPECT_EQ(leaks(), 5);
    EXPECT_FALSE(common::state().ErroGravacao);
}

// The date, tank and compartment of an event already stored at a loading mouth, which the form's
// own checks do not look at: the key refuses it in the form's words under the program's title,
// with no name of the database's own; Enter closes the box, nothing is stored and the form keeps
// what was typed.
TEST_F(LeakSaveTest, TheKeyOfAnotherEventIsRefusedInWordsAndEnterClosesTheBox) {
    struct Case {
        const char* what;
        QString kind;
        std::vector<Field> picks;
        int tank, compartment;
    } const cases[] = {
        {"underground",
         "S",
         {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "1"}, {&M::cmbNCOMBS, kGasolina}},
         1,
         1},
        {"aboveground",
         "A",
         {{&M::cmbNTANQU, "5"}, {&M::cmbNCOMPR, "2"}, {&M::cmbNCOMBS, kDiesel}},
         5,
         2},
    };
    const auto stored = [this] {
        const db::Recordset all = leakRows();
        QStringList values;
        for (int r = 0; r < all.recordCount(); ++r)
            for (int col = 0; col < static_cast<int>(all.columnNames().size()); ++col)
                values << all.at(r, col).toString();
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addLeak({.kind = c.kind, .code = "C", .tank = c.tank, .compartment = c.compartment});
        const QStringList before = stored();
        auto& m = include(c.kind);
        setDate(m, QStringLiteral("10/02/2025"));
        test::choose(m.cmbILOCAL, QStringLiteral("Boca de carregamento"));
        for (const Field& f : c.picks)
            test::choose(m.*f.combo, f.text);
        test::choose(m.cmbDOBSRV, QStringLiteral("Reparo"));
        test::choose(m.cmbDACAOSITCA, QStringLiteral("Suspensa"));
        const auto shown = [&m] {
            return QStringList{m.mskAVAZMN->Text(),           m.cmbILOCAL->currentText(),
                               m.cmbNTANQU->currentText(),    m.cmbNCOMPR->currentText(),
                               m.cmbNCOMBS->currentText(),    m.cmbDOBSRV->currentText(),
                               m.cmbDACAOSITCA->currentText()};
        };
        const QStringList typed = shown();

        dialogs->expectRealMessageClosedByEnter(
            QStringLiteral("Já existe um vazamento cadastrado nesta data neste mesmo local."),
            ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        dialogs->verifyDone();
        ASSERT_FALSE(dialogs->shown().empty());
        const auto& box = dialogs->shown().back();
        EXPECT_TRUE(box.closedByEnter) << "Enter left the box open";
        EXPECT_TRUE(box.details.isEmpty());
        EXPECT_FALSE(box.prompt.contains(QRegularExpression(
            QStringLiteral("\\b(TB_\\w+|AVAZMN|ILOCAL|NTANQU|NCOMPR|NBOMBA|ITANQU|NCOMBS)\\b"))))
            << box.prompt.toStdString();

        ASSERT_TRUE(m.isLoaded()) << "the form stays";
        EXPECT_EQ(shown(), typed);
        EXPECT_TRUE(m.cmdOk->isEnabled());
        EXPECT_EQ(stored(), before) << "nothing stored";
        ui::destroyFormInstances();
    }
}

} // namespace
