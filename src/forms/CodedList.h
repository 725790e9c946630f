#pragma once

// Coded lists: a drop-down list whose entries stand for the codes a column stores. Each entry
// shows its word and carries its code as item data; a load chooses the entry by the stored code,
// a save stores the code of the entry chosen, and a form decides by that code, never by a
// caption. A stored code no entry has (a file's, a dictionary row no longer offered) is shown as
// itself, or as the word the form knows for it, on an entry of its own that the list shows but
// does not offer; as every held value (StoredValues.h) it is written back as stored while the list
// still shows it.
//
//     cmbIFREQNMANTN = codedList(picIFREQNMANTN, frequencies());
//     showCode(cmbIFREQNMANTN, rs.field(u"IFREQNMANTN"_s));              // load
//     if (chosenCode(cmbIPROTC) == u"O"_s) ...                            // a decision
//     db.execute(u"UPDATE TB_POSTOTANQU SET ... IFREQNMANTN = ? ..."_s,
//                {..., kept(cmbIFREQNMANTN, codeParam(cmbIFREQNMANTN)), ...}); // save
//     return wordOf(frequencies(), text);                                 // a list's cell

#include "platform/db/Param.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace veq::db {
class Field;
class Recordset;
} // namespace veq::db

namespace veq::forms {

// A code as a column stores it (text, or a number for a numbered column) and the word a list
// shows for it.
struct CodedEntry {
    QVariant code;
    QString word;
};
using CodedEntries = QList<CodedEntry>;

// The entry of that code (a number matches the same number however it is stored, a text the
// same text); -1 for Null and for a code no entry has.
int entryOf(const CodedEntries& entries, const QVariant& code);
// The word of a code; the code's own text when no entry has it, empty for Null.
QString wordOf(const CodedEntries& entries, const QVariant& code);
// The same as an SQL CASE expression over `column`, for a list's query: `otherwise` for any other
// code (the column's own value when `otherwise` is null). The words are the program's own
// constants; numbered codes are written bare.
QString caseExpression(const QString& column, const CodedEntries& entries,
                       const QString& otherwise);

// A list whose entries are chosen, never typed; nothing chosen at first.
QComboBox* choiceList(QWidget* parent, const QStringList& entries = {});
// A chosen-only list of these entries.
QComboBox* codedList(QWidget* parent, const CodedEntries& entries);
// Adds the entries at the end of the list, each carrying its code; nothing chosen.
void addEntries(QComboBox* list, const CodedEntries& entries);
// The same from a query's rows: the first column the code, as read, and the second its word.
void addEntries(QComboBox* list, const db::Recordset& rows);

// The same in a list (an entry added to show a stored code aside).
int entryOf(const QComboBox* list, const QVariant& code);
// Chooses the entry of that code, as the program does (the list's change handling runs). A code
// no entry has is shown as `word`, or as itself when `word` is empty, on an entry of its own that
// is not offered; Null chooses nothing.
void chooseCode(QComboBox* list, const QVariant& code, const QString& word = {});
// A load: chooses the entry of the stored code as chooseCode does and holds the stored value.
void showCode(QComboBox* list, const db::Field& stored, const QString& word = {});

// A list whose entry the operator may also name by typing it (a municipality): how a form stores
// the name it shows.
struct TypedNames {
    // The box holding the code the save stores beside the name; none given: the code of the
    // entry chosen is stored.
    const QLineEdit* codeBox = nullptr;
    // Whether the form stores whatever name is typed now (a municipality of another state,
    // its state chosen in the list); none given: never.
    std::function<bool()> anyName;
    // Reads the list's entries where they are read at its first focus; none given: they are
    // there.
    std::function<void()> fill;
};
// Makes the list one whose entry may be named by typing (editable, a typed name never added as
// an entry). The name typed becomes its entry by the list's own leave check (ui::onValidate),
// run as the list is left for a control that checks: Qt's own taking of a typed entry as the
// list loses the focus (for Cancelar or Fechar too, or by Enter) is left out, so that giving the
// record up takes nothing and speaks no check. Every save refuses the list with words while the
// name it shows is not the name of the entry whose code is stored beside it (a name no entry
// has, or an entry's name typed and never taken, the list left for a control that checks
// nothing). A name and a code both as stored (the save keeps them), and no name at all (the
// form's own check asks for one) pass.
void typedNameList(QComboBox* list, TypedNames names = {});

// The code of the entry chosen, as text, for the form's decisions; empty when none is.
QString chosenCode(const QComboBox* list);
// The code of the entry chosen as a save writes it (the entry's own value); Null when none is.
db::Param codeParam(const QComboBox* list);

} // namespace veq::forms
