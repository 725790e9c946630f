#include "ScreensFixture.h"

#include "core/TableRegistry.h"
#include "forms/ColumnLimits.h"

#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ValueRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <set>

namespace veq::test {
namespace {

class ColumnLimits : public ScreensFixture {};

// Whether the field's rule accepts the text as a value to store (a text beyond the rule that the
// program puts in is held, marked, but not accepted).
bool takes(QLineEdit* field, QString text) {
    int position = static_cast<int>(text.size());
    return field->validator()->validate(text, position) == QValidator::Acceptable;
}

// Every field a form limits by its column holds what the column holds, no more and no less: a
// text its length; a number its digits, and a decimal number its decimals too.
TEST_F(ColumnLimits, EveryFieldHoldsWhatItsColumnHolds) {
    std::set<QString> columns;
    const auto look = [&](const QString& name, QWidget& screen) {
        for (QLineEdit* field : screen.findChildren<QLineEdit*>()) {
            const core::Column* column = forms::columnOf(field);
            if (!column)
                continue;
            const QString where =
                name + QLatin1Char(' ') + field->property(forms::kColumnProperty).toString();
            SCOPED_TRACE(where.toStdString());
            columns.insert(field->property(forms::kColumnProperty).toString());
            if (column->isText()) {
                EXPECT_EQ(field->maxLength(), column->length);
                continue;
            }
            ASSERT_TRUE(field->validator());
            ASSERT_GT(column->digits, 0);
            const QString most(column->digits, QLatin1Char('9'));
            EXPECT_TRUE(takes(field, most));
            EXPECT_FALSE(takes(field, most + QLatin1Char('9')));
            if (column->kind == core::ColumnKind::Decimal) {
                const QString decimals(column->decimals, QLatin1Char('9'));
                EXPECT_TRUE(takes(field, most + QLatin1Char(',') + decimals));
                EXPECT_FALSE(takes(field, most + QLatin1Char(',') + decimals + QLatin1Char('9')));
            }
        }
    };
    forEachChainScreen(look, /*newEntries=*/true);
    forEachRegisterScreen(look);
    // The establishment record and the forms of the station, tanks, pumps, basins, gas items,
    // movements, water, leaks, protection and the environment sources all take their limits from
    // their columns, the typed name of a municipality of another state too.
    for (const char* expected : {"EMPRS.DRAZAOSOCIL",
                                 "EMPRS.NDDD",
                                 "EMPRS.CCGC",
                                 "EMPRS.NINSCRMUNCP",
                                 "TB_VUREZ.NANP",
                                 "TB_POSTORESPN.DRESPN",
                                 "TB_POSTORESPN.NLOGRD",
                                 "TB_POSTODISTRFORNC.NDDD",
                                 "TB_POSTOTANQUPROPR.DRAZAOSOCIL",
                                 "TB_POSTOBOMBAPROPR.NLOGRD",
                                 "TB_POSTOGASCOMPRPROPR.DEMAIL",
                                 "TB_POSTORESPN.NRG",
                                 "TB_VUREZ.QAREATERRN",
                                 "TB_VUREZ.NDIASJORNDANO",
                                 "TB_POSTOCOMRCSERVC.DCOMRCSERVC",
                                 "TB_POSTOPREVNACIDN.NAUTOVISTR",
                                 "TB_POSTOPREVNACIDN.NDDDACINM",
                                 "TB_POSTOENTRG.NRG",
                                 "TB_POSTOENTRG.NQUANT",
                                 "TB_POSTORESPN.CCPF",
                                 "TB_POSTOCONTT.DEMAILEMERG",
                                 "TB_POSTOCONTT.NDDDACINM",
                                 "TB_POSTOTANQU.NTANQU",
                                 "TB_POSTOTANQUCOMPR.QRESPRDISTCRECPT",
                                 "TB_POSTOBOMBA.NBOMBA",
                                 "TB_POSTOBACIA.QCONTN",
                                 "TB_POSTOGASBOMBA.NBICO",
                                 "TB_POSTOMOVMN.QCOMBS",
                                 "TB_POSTOBALNCHIDRC.QCONSMSANTR",
                                 "TB_POSTOVAZMN.DLOCAL",
                                 "TB_POSTOMONTRAMBNT.DMONTR",
                                 "TB_POSTORESDU.QRESDU",
                                 "TB_POSTORUIDO.QFONTE",
                                 "TB_POSTODISTRFORNC.DMUNCPDISTRFORNC",
                                 "TB_POSTORESPN.DMUNCPRESPN",
                                 "TB_POSTOGASBATRIPROPR.DMUNCPDISTRFORNC"})
        EXPECT_TRUE(columns.contains(QString::fromLatin1(expected))) << expected;
}

// Every box the operator types a text into names the column it fills, so that it holds no more
// than the column (and the files written from it) can take: a box without a column could take a
// text the program's own import then refuses. A number or masked box is judged by its rule; a
// list stores its entry's code, not its text (the municipality, whose name of another state is
// typed and stored, names its column too); a box that only shows (read-only) stores nothing
// typed.
TEST_F(ColumnLimits, EveryTypedTextBoxIsLimitedByItsColumn) {
    const auto look = [&](const QString& name, QWidget& screen) {
        for (QLineEdit* field : screen.findChildren<QLineEdit*>()) {
            if (field->isReadOnly() || ui::hasValueRule(field) ||
                qobject_cast<ui::MaskEdBox*>(field) ||
                (qobject_cast<QComboBox*>(field->parentWidget()) &&
                 field->parentWidget()->objectName() != QLatin1String("cmbNMUNCP")) ||
                field->echoMode() != QLineEdit::Normal)
                continue;
            EXPECT_TRUE(forms::columnOf(field))
                << name.toStdString() << ": a box showing \"" << field->text().toStdString()
                << "\" names no column";
        }
    };
    forEachChainScreen(look, /*newEntries=*/true);
    forEachRegisterScreen(look);
}

// A number column a form types carries its digits; a form naming a column the registry does
// not have, or a number column without digits, fails when it is built, not when typed into.
TEST_F(ColumnLimits, AColumnWithoutItsLimitIsRefusedWhenTheFieldIsMade) {
    QLineEdit field;
    EXPECT_THROW(forms::applyColumnRule(&field, u"TB_POSTOTANQU", u"NOPE"), std::out_of_range);
    EXPECT_THROW(forms::applyColumnRule(&field, u"TB_POSTOTANQU", u"NMATRL"), std::logic_error);
    forms::applyColumnRule(&field, u"TB_POSTOTANQU", u"NIDENT");
    EXPECT_EQ(field.maxLength(), 30);
    EXPECT_EQ(forms::columnOf(&field), core::table(u"TB_POSTOTANQU").column(u"NIDENT"));
}

} // namespace
} // namespace veq::test
