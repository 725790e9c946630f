#pragma once

#include "PrintFixture.h"

namespace veq::test {

// Fills the fixture's statement 101/23 so that every one of the 35 sections has data: tanks and
// pumps of both systems, own and of others with their owners; every kind of item in each list;
// every code of the dictionaries the sections decode (fuels, materials, bases, loading mouths,
// valves, filters, monitoring types, units) and every code of the sections' own lists; texts
// stored as the word "Null" where a value is missing.
void fillEverySection(PrintFixture& f);

} // namespace veq::test
