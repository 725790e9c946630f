#pragma once

// Deleting an item of the statement (a tank, a compartment, a pump, a basin, a gas battery,
// compressor or dispenser) with every row that names it, as the table registry relates them:
// one question that says what goes with it, then one deletion inside the caller's transaction.
//
//     const forms::ItemRef tank{u"TB_POSTOTANQU"_s, {nmuncp, nseqnc, u"S"_s, 3}};
//     if (ui::MsgBox(forms::questionWithDependants(question, tank), ...) == ui::Yes)
//         save.step([&] { forms::deleteItem(db, tank); });

#include <QString>
#include <QVariantList>

namespace veq::db {
class Database;
}

namespace veq::forms {

// An item: its table and the values of its primary key, in key order.
struct ItemRef {
    QString table;
    QVariantList key;
};

// The form's question followed by the rows that go with the item ("Serão excluídos também:
// 2 compartimentos, 1 proprietário de tanque."); the question alone when nothing goes with it
// or no item is given.
QString questionWithDependants(const QString& question, const ItemRef& item);

// Deletes the item and every row naming it (in the caller's transaction); refused with words
// (common::SaveRefused) when the item's row is no longer there.
void deleteItem(db::Database& db, const ItemRef& item);

} // namespace veq::forms
