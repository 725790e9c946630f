#pragma once

// Stored values shown in the forms' fields and written back (the held values of
// platform/ui/HeldValues.h), one way per kind of field. A load shows each column with the show*
// of its kind, which also holds the value; a save writes each column through kept(), which gives
// the held value, unchanged, while the field still shows it:
//
//     showNumber(txtQAREACONST, row.field(u"QAREACONST"_s));
//     ...
//     db.execute(u"UPDATE TB_VUREZ SET QAREACONST = ? ..."_s,
//                {kept(txtQAREACONST, decimalValue(txtQAREACONST->text())), ...});
//
// What each kind shows, and when it cannot show a value whole:
//   numbers   every decimal and the sign, with the regional decimal mark; a value beyond the
//             field's number rule is marked by the rule and refused at the save;
//   texts     whole: a text longer than the box takes is shown whole, marked, and refused at
//             the save until it is shortened (the box takes no more than its limit again);
//   masked    the digits in the mask's places; a negative number, or more digits than places,
//             is shown whole in the box unmasked, marked, and refused at the save; once the
//             operator's edit leaves digits the mask takes, the box has its mask again;
//   times     hours and minutes; seconds a stored time carries are kept while it is untouched;
//   dates     the day, month and year;
//   lists     showCode (CodedList.h): the entry whose item data is the code; a code no entry
//             has is shown as itself and kept while the list shows it;
//   Null      shown empty, and still Null after a save that left the field untouched.
// A yes/no column or a choice among option buttons is shown by the form's own option handling
// (Controls.h) and held with holdShown on each button; kept() of the buttons writes the value as
// stored (1 where -1 is yes, a mark no option stands for) while they all show what they showed.

#include "platform/db/Param.h"

#include <QList>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace veq::db {
class Field;
}
namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {

// How a number field shows a stored 0: as "0", or empty as some forms show it.
enum class Zero { Shown, Empty };

// A stored number as a field shows it whole: every decimal, the sign, the regional decimal
// mark, no thousands separator; empty for Null (and for 0 with Zero::Empty).
QString storedNumberText(const db::Field& stored, Zero zero = Zero::Shown);

void showNumber(QLineEdit* box, const db::Field& stored, Zero zero = Zero::Shown);
void showText(QLineEdit* box, const db::Field& stored);
// The digits of a whole number in a masked box, from its first place or from its last (a
// telephone); `width` pads a shorter number with zeros before it (a CEP of 8 digits).
enum class DigitsFrom { First, Last };
void showDigits(ui::MaskEdBox* box, const db::Field& stored, DigitsFrom from = DigitsFrom::First,
                int width = 0);
void showTime(ui::MaskEdBox* box, const db::Field& stored);
void showDate(ui::MaskEdBox* box, const db::Field& stored);

// Any other field: the stored value is held on it as the field shows it now.
void holdShown(QWidget* field, const db::Field& stored);

// Forgets what the field held, for a new row: a masked box shown without its mask has it
// again, a text box its own limit (the field is emptied first).
void forgetShown(QWidget* field);

// What a save writes for the column shown in `field`: the held value while the field shows it,
// else `typed`.
db::Param kept(const QWidget* field, const db::Param& typed);
// The same for a value shown by several fields (option buttons): held while all show it.
db::Param kept(const QList<QAbstractButton*>& fields, const db::Param& typed);

} // namespace veq::forms
