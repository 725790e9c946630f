#pragma once

#include <QString>

namespace veq::common {

// The longest suggestion the program keeps, in characters: what the Sugestões panel saves and
// what the import takes from a submission file.
inline constexpr int kSuggestionMaxLength = 65535;

// A suggestion as it is stored: the submission file holds it on one line, so every line break
// (CR LF, CR or LF) becomes one blank.
QString suggestionAsStored(QString text);

// What the suggestion box takes of a text typed, pasted or dropped into it: an apostrophe becomes
// a backquote, a vertical bar is left out and a line break (Enter, or CR LF, CR or LF given)
// becomes one blank, however the text comes: the box shows the suggestion as it is stored.
struct SuggestionTaken {
    QString text;
    bool apostrophes = false; // an apostrophe was turned into a backquote
    bool bars = false;        // a vertical bar was left out
    bool lineBreaks = false;  // a line break was turned into a blank
};
SuggestionTaken suggestionTaken(const QString& given);

// The words telling the operator what the box changed of a text given to it ("" when nothing).
QString suggestionChangeWords(const SuggestionTaken& taken);

} // namespace veq::common
