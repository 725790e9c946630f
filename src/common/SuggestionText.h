#pragma once

#include <QString>

namespace veq::common {

// The longest suggestion the program keeps, in characters: what the Sugestões panel saves and
// what the import takes from a submission file.
inline constexpr int kSuggestionMaxLength = 65535;

// A suggestion as it is stored: the submission file holds it on one line, so every line break
// (CR LF, CR or LF) becomes one blank.
QString suggestionAsStored(QString text);

} // namespace veq::common
