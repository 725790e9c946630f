#pragma once

#include "export/RecordFormat.h"
#include "import/FieldConversion.h"

#include <QString>
#include <vector>

namespace veq::core {
struct Table;
}

namespace veq::carryover {

// One table of the carry-over: its registry entry and its record in the per-table files, which
// is the export's record (every column, the export's field rules and record ends).
struct CarriedTable {
    const core::Table* table = nullptr;
    exporting::RecordFormat format;
    // The purpose table belongs to no statement: it is carried once, whole, whatever the number
    // of statements (none included).
    bool wholeTable = false;
};

// The 42 tables in the order their files are written: the export's order, then the purpose
// table.
const std::vector<CarriedTable>& tablesInWriteOrder();
// The 42 tables in the order their files are loaded: the section order of the submission file
// (the delivery declaration after the noise sources, the suggestion last), then the purpose
// table. Masters come before the rows that depend on them.
const std::vector<const CarriedTable*>& tablesInLoadOrder();

// How the carry-over takes a field: as the import does, except that it carries what the old
// database holds as it is: a missing value stays missing (even where the forms require one) and
// texts are not held to the columns' widths.
import::ColumnRule columnRule(const QString& table, const QString& column);

// Texts travel through the carry-over's files escaped, so that any text comes over as it was
// (the files are read by this program alone): "\\" for the escape character, "\\uXXXX" for a
// character the file format cannot carry (the separator, a line break, a control character, a
// character outside the code page), a blank at either end and the first letter of the text
// "Null".
QString escapeText(const QString& text);
QString unescapeText(const QString& text);

// Dates in the carry-over's files always carry four-digit years, whatever the regional short
// date, so that no year moves by a century between the writing and the reading.
inline const QString kFileDatePattern = QStringLiteral("dd/MM/yyyy");

// Name of a table's file for an establishment: the table, "_", the CNPJ in 14 digits, ".TXT".
QString fileNameOf(const QString& table, const QString& ccgcExtr);

} // namespace veq::carryover
