// The lists whose second grid shows the rows of the item chosen in the first (a tank's
// compartments, a pump's links to compartments, a compressor's batteries, a basin's reservoirs)
// keep the row the operator chose there, by its key, through whatever comes between: the item's
// form opened by Alterar and left by Fechar, Cancelar or Ok, the chain's step away and back,
// another item or another item's row deleted. Back at the list that row is the one shown chosen,
// Excluir names it, and Sim deletes it and nothing else.

#include "FormsFixture.h"
#include "StandIn.h"

#include "forms/ListForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using forms::ChainStep;

namespace {

enum class Path {
    Fechar,
    Cancelar,
    Ok,
    Voltar,
    Continuar,
    AnotherItemDeleted,
    AnotherItemsRowDeleted
};

const char* pathName(Path path) {
    switch (path) {
    case Path::Fechar:
        return "Fechar";
    case Path::Cancelar:
        return "Cancelar";
    case Path::Ok:
        return "Ok";
    case Path::Voltar:
        return "VoltarAndBack";
    case Path::Continuar:
        return "ContinuarAndBack";
    case Path::AnotherItemDeleted:
        return "AnotherItemDeleted";
    case Path::AnotherItemsRowDeleted:
        return "AnotherItemsRowDeleted";
    }
    return "";
}

class MasterDetailTest;

// One list as the operator sees it. Each holds items 1 (the first row) and 2 (the second); item 2
// holds three rows in the second grid, the middle one chosen; item 1 holds rows of its own.
struct MasterDetail {
    const char* name;
    void (*seed)(db::Database&);
    forms::ListForm& (*open)(MasterDetailTest&);
    ui::FlexGrid* (*rows)(forms::ListForm&); // the second grid
    // The options that set Alterar and Excluir on the item or on its row; none: on the item.
    QAbstractButton* (*itemOption)(forms::ListForm&);
    QAbstractButton* (*rowOption)(forms::ListForm&);
    forms::MaintenanceForm& (*maintenance)();
    // A change the operator makes in the item's form, the field left.
    void (*change)(forms::MaintenanceForm&);
    void (*standIns)();
    // Excluir's question for a row of the second grid; empty: the list deletes no such row.
    QString rowQuestion;
    // How item 1 shows at the start of its row.
    QString firstItem;
    // The rows of the second grid's table, as "item/row", and the chosen one among them.
    QStringList (*stored)(db::Database&);
    QString chosen;
};

// A failed case names its list.
void PrintTo(const MasterDetail& md, std::ostream* os) {
    *os << md.name;
}
void PrintTo(Path path, std::ostream* os) {
    *os << pathName(path);
}

QStringList column(db::Database& db, const QString& sql) {
    const db::Recordset rs = db.query(sql);
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.at(r, 0).toString();
    return out;
}

void addTank(db::Database& db, const QString& kind, int ntanqu, int compartments,
             const QString& ident) {
    db.execute(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                              "NIDENT, AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA, "
                              "IPOSCA, NBASE) VALUES (105, 12, '2026-03-15', ?, ?, ?, "
                              "'2001-02-03', ?, ?, 'P', 'ND', 'A', ?, ?)"),
               {kind, ntanqu, ident, kind == QLatin1String("A") ? 10 : 1, compartments,
                kind == QLatin1String("A") ? db::Param("H") : db::Param(),
                kind == QLatin1String("A") ? db::Param(1) : db::Param()});
    for (int c = 1; c <= compartments; ++c)
        db.execute(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                  "NTANQU, NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, "
                                  "QRESPRDISTCRECPT) VALUES (105, 12, '2026-03-15', ?, ?, ?, 1, "
                                  "15, 101, 4, 12)"),
                   {kind, ntanqu, c});
}

void typeIdentification(QLineEdit* ident, QWidget* next) {
    test::typeAtEnd(ident, QStringLiteral("-N"));
    test::leaveTo(next);
}

class MasterDetailTest : public test::FormsFixture,
                         public ::testing::WithParamInterface<std::tuple<MasterDetail, Path>> {
public:
    template <class F> forms::ListForm& open() { return show<F>(); }

protected:
    const MasterDetail& list() const { return std::get<0>(GetParam()); }

    // The texts of a row of the second grid, as a question names it.
    static QString rowText(const ui::FlexGrid* grid, int row) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            if (!grid->TextMatrix(row, c).trimmed().isEmpty())
                cells << grid->TextMatrix(row, c).trimmed();
        return cells.join(QStringLiteral(" - "));
    }

    // Back at the list from wherever the chain's step led.
    void stepAwayAndBack(QPushButton* forms::ChainForm::*away, QPushButton* forms::ChainForm::*back,
                         forms::ListForm& l) {
        test::click(l.*away);
        auto* neighbour = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
        ASSERT_NE(neighbour, nullptr);
        ASSERT_NE(neighbour, &l);
        test::click(neighbour->*back);
    }
};

// Alterar on the chosen item, and its form shown.
forms::MaintenanceForm& alterItem(const MasterDetail& md, forms::ListForm& l) {
    if (QAbstractButton* option = md.itemOption(l))
        test::click(option);
    test::click(l.cmdAlterar);
    return md.maintenance();
}

TEST_P(MasterDetailTest, TheRowChosenUnderAnItemStaysChosenAndIsTheOneDeleted) {
    const MasterDetail& md = list();
    const Path path = std::get<1>(GetParam());
    md.standIns();
    md.seed(db());
    const QStringList before = md.stored(db());
    ASSERT_TRUE(before.contains(md.chosen));

    forms::ListForm& l = md.open(*this);
    ui::FlexGrid* rows = md.rows(l);
    test::clickGrid(l.fgrList, 2);
    ASSERT_EQ(rows->Rows(), 4) << "item 2 holds three rows";
    test::clickGrid(rows, 2);
    const QString chosen = rowText(rows, 2);
    ASSERT_EQ(rowText(rows, rows->Row()), chosen);

    switch (path) {
    case Path::Fechar:
        test::click(alterItem(md, l).cmdFechar);
        break;
    case Path::Cancelar: {
        forms::MaintenanceForm& m = alterItem(md, l);
        md.change(m);
        ASSERT_TRUE(m.cmdCancelar->isEnabled());
        test::click(m.cmdCancelar);
        break;
    }
    case Path::Ok: {
        forms::MaintenanceForm& m = alterItem(md, l);
        md.change(m);
        ASSERT_TRUE(m.cmdOk->isEnabled());
        dialogs->expectMessage(kAlterado);
        test::click(m.cmdOk);
        break;
    }
    case Path::Voltar:
        stepAwayAndBack(&forms::ChainForm::cmdVoltar, &forms::ChainForm::cmdContinuar, l);
        break;
    case Path::Continuar:
        stepAwayAndBack(&forms::ChainForm::cmdContinuar, &forms::ChainForm::cmdVoltar, l);
        break;
    case Path::AnotherItemDeleted:
        test::clickGrid(l.fgrList, 1);
        dialogs->expectMessageContaining(QStringLiteral("\n\n") + md.firstItem, ui::Yes);
        dialogs->expectMessage(kExcluido);
        test::click(l.cmdExcluir);
        break;
    case Path::AnotherItemsRowDeleted:
        test::clickGrid(l.fgrList, 1);
        test::clickGrid(rows, 1);
        dialogs->expectMessage(md.rowQuestion + QStringLiteral("\n\n") + rowText(rows, 1), ui::Yes);
        dialogs->expectMessage(kExcluido);
        test::click(l.cmdExcluir);
        test::clickGrid(l.fgrList, 2);
        break;
    }
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(l.isLoaded());
    const QStringList left = md.stored(db());
    ASSERT_TRUE(left.contains(md.chosen));

    // The same row shows chosen.
    rows = md.rows(l);
    EXPECT_EQ(rowText(rows, rows->Row()), chosen);
    if (md.rowQuestion.isEmpty())
        return;

    // Excluir names it, and Sim deletes it alone.
    test::click(md.rowOption(l));
    dialogs->expectMessage(md.rowQuestion + QStringLiteral("\n\n") + chosen, ui::Yes,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(kExcluido);
    test::click(l.cmdExcluir);
    ASSERT_TRUE(dialogs->allShown());
    QStringList expected = left;
    expected.removeOne(md.chosen);
    EXPECT_EQ(md.stored(db()), expected);
}

const MasterDetail kLists[] = {
    {.name = "Tanks",
     .seed =
         [](db::Database& db) {
             addTank(db, QStringLiteral("S"), 1, 1, QStringLiteral("TQ1"));
             addTank(db, QStringLiteral("S"), 2, 3, QStringLiteral("TQ2"));
         },
     .open = [](MasterDetailTest& t) -> forms::ListForm& {
         return t.open<forms::tanks::frmTanqu>();
     },
     .rows =
         [](forms::ListForm& l) {
             return static_cast<forms::tanks::frmTanqu&>(l).fgrVurezTanquCompar;
         },
     .itemOption = [](forms::ListForm& l) -> QAbstractButton* {
         return static_cast<forms::tanks::frmTanqu&>(l).optOperacao[0];
     },
     .rowOption = [](forms::ListForm& l) -> QAbstractButton* {
         return static_cast<forms::tanks::frmTanqu&>(l).optOperacao[1];
     },
     .maintenance = []() -> forms::MaintenanceForm& {
         return ui::instance<forms::tanks::frmTanquM>();
     },
     .change =
         [](forms::MaintenanceForm& m) {
             auto& t = static_cast<forms::tanks::frmTanquM&>(m);
             typeIdentification(t.txtNIDENT, t.mskAINSTL);
         },
     .standIns = &test::standInFor<ChainStep::UsoOcupcSolo, ChainStep::Bomba>,
     .rowQuestion = forms::tanks::TankKind::underground().deleteCompartmentQuestion,
     .firstItem = QStringLiteral("1 - TQ1 - "),
     .stored =
         [](db::Database& db) {
             return column(db, QStringLiteral("SELECT NTANQU || '/' || NCOMPR FROM "
                                              "TB_POSTOTANQUCOMPR ORDER BY NTANQU, NCOMPR"));
         },
     .chosen = QStringLiteral("2/2")},
    {.name = "Pumps",
     .seed =
         [](db::Database& db) {
             addTank(db, QStringLiteral("S"), 1, 3, QStringLiteral("TQ1"));
             for (int pump : {1, 2})
                 db.execute(QStringLiteral(
                                "INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                "NBOMBA, NIDENT, AINSTL, NVALVLRETNC, NFILTRO, ITESTEESTNQ, "
                                "IPROPR) VALUES (105, 12, '2026-03-15', 'S', ?, ?, '2003-02-01', "
                                "1, 1, 'ND', 'P')"),
                            {pump, QStringLiteral("B%1").arg(pump)});
             for (auto [pump, compartment] : {std::pair{1, 1}, {2, 1}, {2, 2}, {2, 3}})
                 db.execute(QStringLiteral("INSERT INTO TB_POSTOBOMBATANQU (NMUNCP, NSEQNC, "
                                           "AINFRM, ITANQU, NBOMBA, NTANQU, NCOMPR, NMATRL, "
                                           "ILINHA) VALUES (105, 12, '2026-03-15', 'S', ?, 1, ?, "
                                           "11, 'S')"),
                            {pump, compartment});
         },
     .open = [](MasterDetailTest& t) -> forms::ListForm& {
         return t.open<forms::pumps::frmBomba>();
     },
     .rows =
         [](forms::ListForm& l) {
             return static_cast<forms::pumps::frmBomba&>(l).fgrVurezBombaCompar;
         },
     .itemOption = [](forms::ListForm&) -> QAbstractButton* { return nullptr; },
     .rowOption = [](forms::ListForm&) -> QAbstractButton* { return nullptr; },
     .maintenance = []() -> forms::MaintenanceForm& {
         return ui::instance<forms::pumps::frmBombaM>();
     },
     .change =
         [](forms::MaintenanceForm& m) {
             auto& p = static_cast<forms::pumps::frmBombaM&>(m);
             typeIdentification(p.txtNIDENT, p.mskAINSTL);
         },
     .standIns = &test::standInFor<ChainStep::Tanqu, ChainStep::ContrEstqSubtr>,
     .rowQuestion = {},
     .firstItem = QStringLiteral("1 - B1 - "),
     .stored =
         [](db::Database& db) {
             return column(db, QStringLiteral("SELECT NBOMBA || '/' || NTANQU || '/' || NCOMPR "
                                              "FROM TB_POSTOBOMBATANQU ORDER BY NBOMBA, NTANQU, "
                                              "NCOMPR"));
         },
     .chosen = QStringLiteral("2/1/2")},
    {.name = "Compressors",
     .seed =
         [](db::Database& db) {
             for (int battery : {1, 2, 3})
                 db.execute(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, "
                                           "NBATRI, AINSTL, QCILND, IPROPR, ISITCA) VALUES (105, "
                                           "12, '2026-03-15', ?, '2020-01-10', 4, 'P', 'A')"),
                            {battery});
             for (int compressor : {1, 2})
                 db.execute(QStringLiteral("INSERT INTO TB_POSTOGASCOMPR (NMUNCP, NSEQNC, AINFRM, "
                                           "NCOMPR, NIDENT, AINSTL, IPROPR, ISITCA) VALUES (105, "
                                           "12, '2026-03-15', ?, ?, '2020-01-10', 'P', 'A')"),
                            {compressor, QStringLiteral("C%1").arg(compressor)});
             for (auto [compressor, battery] : {std::pair{1, 1}, {2, 1}, {2, 2}, {2, 3}})
                 db.execute(QStringLiteral("INSERT INTO TB_POSTOGASCOMPRBATRI (NMUNCP, NSEQNC, "
                                           "AINFRM, NCOMPR, NBATRI, NMATRL) VALUES (105, 12, "
                                           "'2026-03-15', ?, ?, 11)"),
                            {compressor, battery});
         },
     .open = [](MasterDetailTest& t) -> forms::ListForm& {
         return t.open<forms::gas::frmVurezGasCompr>();
     },
     .rows =
         [](forms::ListForm& l) {
             return static_cast<forms::gas::GasEquipList&>(l).fgrVurezGasBatri;
         },
     .itemOption = [](forms::ListForm& l) -> QAbstractButton* {
         return static_cast<forms::gas::GasEquipList&>(l).optOperacao[0];
     },
     .rowOption = [](forms::ListForm& l) -> QAbstractButton* {
         return static_cast<forms::gas::GasEquipList&>(l).optOperacao[1];
     },
     .maintenance = []() -> forms::MaintenanceForm& {
         return ui::instance<forms::gas::frmVurezGasComprM>();
     },
     .change =
         [](forms::MaintenanceForm& m) {
             auto& g = static_cast<forms::gas::frmVurezGasComprM&>(m);
             typeIdentification(g.txtNIDENT, g.mskAINSTL);
         },
     .standIns = &test::standInFor<ChainStep::GasBatri, ChainStep::GasBomba>,
     .rowQuestion = QStringLiteral("Deseja Excluir o Item Selecionado? (Será Excluída A Ligação "
                                   "Com Esta Bateria.)"),
     .firstItem = QStringLiteral("1 - C1 - "),
     .stored =
         [](db::Database& db) {
             return column(db, QStringLiteral("SELECT NCOMPR || '/' || NBATRI FROM "
                                              "TB_POSTOGASCOMPRBATRI ORDER BY NCOMPR, NBATRI"));
         },
     .chosen = QStringLiteral("2/2")},
    {.name = "Basins",
     .seed =
         [](db::Database& db) {
             for (int tank : {2, 4, 6})
                 addTank(db, QStringLiteral("A"), tank, 0, QStringLiteral("R%1").arg(tank));
             for (int basin : {5, 8})
                 db.execute(QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, "
                                           "NBACIA, QCONTN, IREVST, SDRENG) VALUES (105, 12, "
                                           "'2026-03-15', ?, 15.5, 'Manta', 0)"),
                            {basin});
             for (auto [basin, tank] : {std::pair{5, 2}, {8, 2}, {8, 4}, {8, 6}})
                 db.execute(QStringLiteral("INSERT INTO TB_POSTOBACIARESRV (NMUNCP, NSEQNC, "
                                           "AINFRM, NBACIA, ITANQU, NTANQU) VALUES (105, 12, "
                                           "'2026-03-15', ?, 'A', ?)"),
                            {basin, tank});
         },
     .open = [](MasterDetailTest& t) -> forms::ListForm& {
         return t.open<forms::protection::frmBaciaContn>();
     },
     .rows =
         [](forms::ListForm& l) { return static_cast<forms::protection::frmBaciaContn&>(l).fgr2; },
     .itemOption = [](forms::ListForm& l) -> QAbstractButton* {
         return static_cast<forms::protection::frmBaciaContn&>(l).optOperacao[0];
     },
     .rowOption = [](forms::ListForm& l) -> QAbstractButton* {
         return static_cast<forms::protection::frmBaciaContn&>(l).optOperacao[1];
     },
     .maintenance = []() -> forms::MaintenanceForm& {
         return ui::instance<forms::protection::frmBaciaContnM>();
     },
     .change =
         [](forms::MaintenanceForm& m) {
             auto& b = static_cast<forms::protection::frmBaciaContnM&>(m);
             test::choose(b.cmbIREVST, QStringLiteral("Concreto"));
             test::leaveTo(b.txtQCONTN);
         },
     .standIns = &test::standInFor<ChainStep::MontrAmbntAereo, ChainStep::GasBatri>,
     .rowQuestion = QStringLiteral("Deseja Excluir o Item Selecionado?"),
     .firstItem = QStringLiteral("5 - 15,5 - Manta - "),
     .stored =
         [](db::Database& db) {
             return column(db, QStringLiteral("SELECT NBACIA || '/' || NTANQU FROM "
                                              "TB_POSTOBACIARESRV ORDER BY NBACIA, NTANQU"));
         },
     .chosen = QStringLiteral("8/4")},
};

const Path kPaths[] = {Path::Fechar,
                       Path::Cancelar,
                       Path::Ok,
                       Path::Voltar,
                       Path::Continuar,
                       Path::AnotherItemDeleted,
                       Path::AnotherItemsRowDeleted};

// Every list with every path, but the deletion of a row of the second grid where the list deletes
// none (the pump list: a pump's links are its form's).
std::vector<std::tuple<MasterDetail, Path>> everyCase() {
    std::vector<std::tuple<MasterDetail, Path>> cases;
    for (const MasterDetail& md : kLists)
        for (Path path : kPaths)
            if (path != Path::AnotherItemsRowDeleted || !md.rowQuestion.isEmpty())
                cases.emplace_back(md, path);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryList, MasterDetailTest, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    pathName(std::get<1>(info.param));
                         });

} // namespace

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
