// The lists of the tank and pump forms that lead the operator on as they are left ("Data do Último
// Laudo de Integridade" to its date or to the owner, the aboveground tank's "Material" to the
// description of "Outros") lead him so on Tab. A click on another field takes him where he
// clicked: what he types then goes there and is stored there, and nothing else changes.

#include "TankFixture.h"

#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaAereo;
using forms::pumps::frmBombaAereoM;
using forms::pumps::frmBombaM;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquAereo;
using forms::tanks::frmTanquAereoM;
using forms::tanks::frmTanquM;

namespace {

enum class Item { Tank, AbovegroundTank, Pump, AbovegroundPump };
enum class List { Report, Material };
// Where Tab from the list leads.
enum class Lead { ReportDate, Owner, Description, Compartments };

struct Case {
    const char* name;
    Item item;
    List list;
    QString entry;
    QVariant code; // stored for the entry
    Lead lead;
};

// The fields of an open tank or pump form that the cases use.
struct Opened {
    QLineEdit* ident = nullptr;
    QComboBox* list = nullptr;
    ui::MaskEdBox* reportDate = nullptr;
    QWidget* owner = nullptr;
    QLineEdit* description = nullptr; // the aboveground tank's "Material - Outros"
    QWidget* compartments = nullptr;
    QPushButton* ok = nullptr;
};

class LeavingAListTest : public test::TankFixture {
protected:
    void SetUp() override {
        TankFixture::SetUp();
        for (const QString& kind : {QStringLiteral("S"), QStringLiteral("A")}) {
            addTank(kind, 1, 1);
            addCompartment(kind, 1, 1);
            addPumpLink(kind, 1, 1, 1);
        }
        db().execute(QStringLiteral("UPDATE TB_POSTOBOMBA SET NIDENT = 'B1', AINSTL = "
                                    "'2003-02-01', NVALVLRETNC = 1, NFILTRO = 1, ITESTEESTNQ = "
                                    "'ND'"));
        db().execute(QStringLiteral("UPDATE TB_POSTOBOMBATANQU SET ILINHA = 'S'"));
    }

    static bool isTank(Item item) { return item == Item::Tank || item == Item::AbovegroundTank; }
    static QString kindOf(Item item) {
        return item == Item::Tank || item == Item::Pump ? QStringLiteral("S") : QStringLiteral("A");
    }

    // The stored item opened for Alterar from its list.
    Opened alter(const Case& c) {
        Opened o;
        const auto fill = [&](auto& m) {
            o.ident = m.txtNIDENT;
            o.list = m.cmbitesteestnq;
            o.reportDate = m.mskATESTEESTNQ;
            o.owner = m.cmbIPROPR;
            o.ok = m.cmdOk;
        };
        switch (c.item) {
        case Item::Tank:
            test::click(show<frmTanqu>().cmdAlterar);
            fill(ui::instance<frmTanquM>());
            break;
        case Item::AbovegroundTank: {
            test::click(show<frmTanquAereo>().cmdAlterar);
            auto& m = ui::instance<frmTanquAereoM>();
            fill(m);
            o.description = m.txtDMATRLOUTRO;
            o.compartments = m.txtQCOMPRT;
            if (c.list == List::Material)
                o.list = m.cmbNMATRL;
            break;
        }
        case Item::Pump:
            test::click(show<frmBomba>().cmdAlterar);
            fill(ui::instance<frmBombaM>());
            break;
        case Item::AbovegroundPump:
            test::click(show<frmBombaAereo>().cmdAlterar);
            fill(ui::instance<frmBombaAereoM>());
            break;
        }
        return o;
    }

    QVariant column(const Case& c, const QString& name) {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ITANQU = ?")
                               .arg(name, isTank(c.item) ? QStringLiteral("TB_POSTOTANQU")
                                                         : QStringLiteral("TB_POSTOBOMBA")),
                           {kindOf(c.item)});
    }
};

const Case kCases[] = {
    {"TankReportDone", Item::Tank, List::Report, QStringLiteral("Realizado"), "R",
     Lead::ReportDate},
    {"TankReportNotDone", Item::Tank, List::Report, QStringLiteral("Não Realizado"), "NR",
     Lead::Owner},
    {"TankReportNotAvailable", Item::Tank, List::Report, QStringLiteral("Não Disponível"), "ND",
     Lead::Owner},
    {"AbovegroundTankReportDone", Item::AbovegroundTank, List::Report, QStringLiteral("Realizado"),
     "R", Lead::ReportDate},
    {"AbovegroundTankReportNotDone", Item::AbovegroundTank, List::Report,
     QStringLiteral("Não Realizado"), "NR", Lead::Owner},
    {"AbovegroundTankReportNotAvailable", Item::AbovegroundTank, List::Report,
     QStringLiteral("Não Disponível"), "ND", Lead::Owner},
    {"AbovegroundTankSteel", Item::AbovegroundTank, List::Material, QStringLiteral("Aço"), 10,
     Lead::Compartments},
    {"AbovegroundTankOthers", Item::AbovegroundTank, List::Material, QStringLiteral("Outros"), 9,
     Lead::Description},
    {"PumpReportDone", Item::Pump, List::Report, QStringLiteral("Realizado"), "R",
     Lead::ReportDate},
    {"PumpReportNotDone", Item::Pump, List::Report, QStringLiteral("Não Realizado"), "NR",
     Lead::Owner},
    {"PumpReportNotAvailable", Item::Pump, List::Report, QStringLiteral("Não Disponível"), "ND",
     Lead::Owner},
    {"AbovegroundPumpReportDone", Item::AbovegroundPump, List::Report, QStringLiteral("Realizado"),
     "R", Lead::ReportDate},
    {"AbovegroundPumpReportNotDone", Item::AbovegroundPump, List::Report,
     QStringLiteral("Não Realizado"), "NR", Lead::Owner},
    {"AbovegroundPumpReportNotAvailable", Item::AbovegroundPump, List::Report,
     QStringLiteral("Não Disponível"), "ND", Lead::Owner},
};

// Each entry chosen (the one already chosen too) and the list left by Tab: the field the form's
// rules lead to has the keys (the report's date for "Realizado", the owner for the other entries,
// the description for "Outros"). The entry chosen again and the list left by a click at the end
// of Identificação, "-NORTE" typed: the keys are in Identificação. The report's date and the
// description are typed where they are required, with clicks; Ok stores what was typed where it
// was typed, and nothing else.
TEST_F(LeavingAListTest, TabLeadsOnAndAClickTakesTheKeysWhereItWasMade) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString ident = column(c, QStringLiteral("NIDENT")).toString();
        const Opened o = alter(c);
        ASSERT_NE(o.list, nullptr);
        test::choose(o.list, c.entry);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::settle();
        QWidget* const lead = c.lead == Lead::ReportDate    ? o.reportDate
                              : c.lead == Lead::Owner       ? o.owner
                              : c.lead == Lead::Description ? o.description
                                                            : o.compartments;
        EXPECT_EQ(QApplication::focusWidget(), lead);

        test::choose(o.list, c.entry);
        test::clickAt(o.ident, static_cast<int>(o.ident->text().size()));
        test::typeWhereTheKeysGo(QStringLiteral("-NORTE"));
        EXPECT_EQ(QApplication::focusWidget(), o.ident);
        EXPECT_EQ(o.ident->text(), ident + QStringLiteral("-NORTE"));
        EXPECT_EQ(o.reportDate->ClipText(), QString());
        if (o.description) {
            EXPECT_EQ(o.description->text(), QString());
        }

        const bool done = c.code.toString() == QLatin1String("R");
        if (done) {
            test::clickAt(o.reportDate, 0);
            test::typeWhereTheKeysGo(QStringLiteral("10022003"));
        }
        const bool others = c.list == List::Material && c.code.toInt() == 9;
        if (others) {
            test::clickAt(o.description, 0);
            test::typeWhereTheKeysGo(QStringLiteral("FIBRA"));
        }
        expectSaved(kAlterado);
        test::click(o.ok);
        ASSERT_TRUE(dialogs->allShown());
        EXPECT_EQ(column(c, QStringLiteral("NIDENT")).toString(), ident + QStringLiteral("-NORTE"));
        EXPECT_EQ(column(c, c.list == List::Report ? QStringLiteral("ITESTEESTNQ")
                                                   : QStringLiteral("NMATRL"))
                      .toString(),
                  c.code.toString());
        EXPECT_EQ(column(c, QStringLiteral("ATESTEESTNQ")).toString(),
                  done ? QStringLiteral("2003-02-10") : QString());
        EXPECT_EQ(column(c, QStringLiteral("IPROPR")).toString(), QStringLiteral("P"));
        if (isTank(c.item)) {
            EXPECT_EQ(column(c, QStringLiteral("DMATRLOUTRO")),
                      others ? QVariant(QStringLiteral("FIBRA")) : QVariant());
        }
        // The next case starts from the stored item as it was.
        db().execute(QStringLiteral("UPDATE %1 SET NIDENT = ?, ITESTEESTNQ = 'ND', ATESTEESTNQ = "
                                    "NULL WHERE ITANQU = ?")
                         .arg(isTank(c.item) ? QStringLiteral("TB_POSTOTANQU")
                                             : QStringLiteral("TB_POSTOBOMBA")),
                     {ident, kindOf(c.item)});
        if (isTank(c.item))
            db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET NMATRL = ?, DMATRLOUTRO = NULL "
                                        "WHERE ITANQU = ?"),
                         {kindOf(c.item) == QLatin1String("A") ? 10 : 1, kindOf(c.item)});
    }
}

} // namespace
