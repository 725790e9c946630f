#pragma once

// The owner frame of the tank and pump maintenance forms: an address block whose rules are the
// tank register's, its validation before a save and its row.

#include "forms/AddressBlock.h"

#include <QString>

namespace veq::db {
class Database;
}

namespace veq::forms::tanks {

// Underground forms answer with plain boxes where the aboveground ones show critical boxes.
AddressRules ownerRules(bool aboveground);

// The owner's checks in order; the first failure shows its box, takes the focus and gives false.
bool checkOwner(const AddressBlock& prop);

// Inserts the owner row of one item (tank or pump) of the current statement. `table` and
// `itemColumn` are the program's own names (TB_POSTOTANQUPROPR/NTANQU, TB_POSTOBOMBAPROPR/NBOMBA).
void insertOwner(db::Database& db, const QString& table, const QString& itemColumn,
                 const QString& itanqu, int item, const AddressBlock& prop);
// Deletes it; no row is no error.
void deleteOwner(db::Database& db, const QString& table, const QString& itemColumn,
                 const QString& itanqu, int item);

} // namespace veq::forms::tanks
