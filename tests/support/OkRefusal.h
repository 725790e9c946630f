#pragma once

// The checks every bad-value and stored-value table makes of a form's fields and its Ok.

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QVariant>
#include <ostream>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace veq::db {
class Database;
}

namespace veq::test {

// Types a bad value into its emptied field, presses Ok from that field as `how` says, and checks
// the refusal the operator sees: the one message (titled "VEQ", with `style`), then the focus on
// `refusedAt`, the field itself unless given. A key of the value refused as it was typed is told
// first, by a press of its own. What was stored is the caller's to check.
void typeAndExpectRefusal(DialogScript& dialogs, QAbstractButton* ok, QLineEdit* field,
                          const QString& typed, const QString& message, Press how,
                          int style = ui::OkOnly + ui::Critical, QWidget* refusedAt = nullptr);

// Types `before` key by key into the emptied field, then gives it a letter the way `how` says:
// the letter must be refused with words (shown beside the field) and leave the field as it was.
// Then gives it `completion` the same way, which the field must take.
void enterRefusingALetter(QLineEdit* field, const QString& before, const QString& completion,
                          Entry how);

// Types `before` key by key into the emptied field, then gives it twelve digits the way `how`
// says, more than the field holds: the field must refuse with words, hold fewer than all of them
// and nothing but what was typed (a prefix of them, never a value of its own).
void enterTwelveDigits(QLineEdit* field, const QString& before, Entry how);

// A number whose digits were refused key by key (enterTwelveDigits typed) keeps its entry
// pending: Ok tells what was not taken, stores nothing and gives the field the focus; the next Ok
// saves. Presses Ok once and checks that, when `how` typed the digits into a number (a number
// kept as text refuses its one key, and leaves nothing pending).
void expectPendingToldAtOk(DialogScript& dialogs, QAbstractButton* ok, QLineEdit* field, Entry how);

// The number a digits or quantity field shows, with its decimal comma.
double shownNumber(const QLineEdit* field);

// A stored value against the expected one: dates as dates, decimals as decimals, texts as
// texts, anything else as a whole number.
void expectStored(const QVariant& stored, const QVariant& expected);
// A form of a stored-value table as a case leaves it: typed whole and changed, so that Ok is on,
// and the field under test.
struct FieldScene {
    QAbstractButton* ok;
    QLineEdit* field;
};

// One row of a form's stored-value table: how to open the form, what to type into the field
// before and after a refused letter, and the value the column then holds.
template <class Fixture> struct FieldValue {
    const char* name;
    FieldScene (*open)(Fixture&);
    QString before;     // typed key by key into the emptied field
    QString completion; // then given the way under test, after a refused letter
    const char* column; // SELECT <column> FROM <table>
    const char* table;  // a table, with a WHERE when it holds other rows
    QVariant stored;    // a date, a number with decimals or a whole number
};
template <class Fixture> void PrintTo(const FieldValue<Fixture>& c, std::ostream* os) {
    *os << c.name;
}

// Types `before` key by key into the emptied field, then gives it a letter the way `how` says,
// which must be refused with words and leave the field as it was (never a 0 held from it), then
// `completion` the same way, which the field takes. Ok then says `saved` (some forms end it with a
// full stop) and the column holds `stored`.
void expectStoredAfterARefusedLetter(DialogScript& dialogs, db::Database& db,
                                     const FieldScene& scene, const QString& before,
                                     const QString& completion, Entry how, const char* column,
                                     const char* table, const QVariant& stored,
                                     const QString& saved = QStringLiteral("Incluído com Sucesso"));

} // namespace veq::test
