#pragma once

#include <QString>

namespace veq::core {

// Creates a new encrypted station database at `path` (the key from the settings) holding every
// table of the schema and the lookup rows of `dataDir`/lookups. Throws on any failure.
void buildDatabase(const QString& path, const QString& dataDir);

} // namespace veq::core
