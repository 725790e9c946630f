#pragma once

// The owner frame of the tank and pump maintenance forms: an address block whose rules are the
// tank register's, its validation before a save and its row.

#include "forms/AddressBlock.h"
#include "forms/ShownStatement.h"
#include "platform/db/Param.h"

#include <QString>

class QComboBox;
class QGroupBox;

namespace veq::db {
class Database;
class Field;
} // namespace veq::db
namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {

// Underground forms answer with plain boxes where the aboveground ones show critical boxes.
AddressRules ownerRules(bool aboveground);

// The owner kind chosen (cmbIPROPR): "Outros" shows the owner frame, enabled; "Proprietário" and
// "Distribuidora" hide it, keeping what was typed should "Outros" be chosen again (the save stores
// no owner row while it is hidden); no choice, or a stored kind the list does not know, changes
// nothing.
void ownerKindChanged(const QComboBox* cmbIPROPR, QGroupBox* fraProp);
// Whether a stored owner kind is one the list does not know (a file's).
bool unknownOwnerKind(const QString& code);
// Whether a load shows the item's owner row in the frame: for "Outros", and for a kind the list
// does not know when the item of the statement has one, so that a save keeps it rather than
// dropping it. `table` and `itemColumn` as insertOwner's; `itanqu` empty for the owner tables
// without a system kind (the gas items').
bool ownerRowShown(const ShownStatement& statement, const QString& kind, const QString& table,
                   const QString& itemColumn, int item, const QString& itanqu = {});

// Leaving the integrity report's condition: a report done goes on to its date; otherwise, as only
// a report done has a date, the date is cleared and disabled and the focus goes to `next`.
void reportConditionLeft(const QComboBox* condition, ui::MaskEdBox* date, QWidget* next);
// The condition's rule on its date, run on every change of the choice, whatever device made it
// (mouse, keys, the wheel over the closed list): a report done opens its date at once; any other
// choice empties and closes it, so no date is stored without its report, nor a report without
// its date being asked for. Leaving the date for the condition checks nothing, so an empty
// required date never keeps the operator from changing the choice that opened it.
void applyReportDateRule(QComboBox* condition, ui::MaskEdBox* date);
// Shows a stored report's condition and date, both held: a report with a date is done; one
// without a date, and a condition never stored, read "Não Disponível"; the date is open for a
// report done only.
void showReportCondition(QComboBox* condition, ui::MaskEdBox* date, const db::Field& stored,
                         const db::Field& storedDate);

// The owner's checks in order; the first failure shows its box, takes the focus and gives false.
bool checkOwner(const AddressBlock& prop);

// The owner's columns DRAZAOSOCIL, DCONTT, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP,
// NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX and DEMAIL, in that order, as a save
// writes them: what the operator left untouched as it was stored.
db::Params ownerColumns(const AddressBlock& prop);

// Inserts the owner row of one item (tank or pump) of the statement. `table` and `itemColumn`
// are the program's own names (TB_POSTOTANQUPROPR/NTANQU, TB_POSTOBOMBAPROPR/NBOMBA).
void insertOwner(db::Database& db, const ShownStatement& statement, const QString& table,
                 const QString& itemColumn, const QString& itanqu, int item,
                 const AddressBlock& prop);
// Deletes it; no row is no error.
void deleteOwner(db::Database& db, const ShownStatement& statement, const QString& table,
                 const QString& itemColumn, const QString& itanqu, int item);

} // namespace veq::forms
