#pragma once

#include "export/RecordFormat.h"

#include <QStringList>
#include <vector>

namespace veq::core {
struct Table;
}

namespace veq::exporting {

// The records of the 41 tables of a statement in the order of the export run, built from the
// column registry with the few departures some tables make.
const std::vector<RecordFormat>& exportFormats();

// The record of one table of the registry as the export writes it (the carry-over writes the
// purpose table, which the export leaves out, in the same form).
RecordFormat recordFormatOf(const core::Table& table);

// The 41 table names in the section order of the submission file.
const QStringList& mergeOrder();

} // namespace veq::exporting
