#pragma once

#include "platform/db/Database.h"

#include <initializer_list>
#include <utility>

namespace veq::test {

// The rows of one statement (its EMPRS and TB_VUREZ rows exist).
struct StatementRows {
    db::Database* db = nullptr;
    int NMUNCP = 0;
    int NSEQNC = 0;

    using Row = std::initializer_list<std::pair<const char*, db::Param>>;
    // Inserts one row; the statement key is added unless the row names it.
    void insert(const char* table, Row row) const;
};

// Fills the statement so that every one of the 35 printed sections has data: tanks and pumps of
// both systems, own and of others with their owners; every kind of item in each list; every
// code of the dictionaries the sections decode (fuels, materials, bases, loading mouths, valves,
// filters, monitoring types, units) and every code of the sections' own lists; texts stored as
// the word "Null" where a value is missing.
void fillEverySection(const StatementRows& f);

} // namespace veq::test
