#pragma once

// What the data-entry text fields hold: only what the files they end up in can carry, as the old
// ANSI text boxes did. Every QLineEdit, editable combo and QPlainTextEdit of a window marked with
// holdFileTexts() (not masked boxes nor password fields), and any single field given to it,
// keeps, typed, pasted, dropped or set from code:
//   - characters of the Windows ANSI code page (Windows-1252) only;
//   - no "¬": the submission file separates its fields with it;
//   - no line breaks in a one-line field (a line break or tab there becomes a blank); a text of
//     several lines keeps its line breaks;
//   - no other control characters.
// A text that would run a field past its maximum length is refused whole, with words
// (ValueRules.h holdLength), never cut.
// A text pasted or dropped into a one-line field leaves its blanks, tabs and line breaks at both
// ends behind (kTrimmedPasteMessage).
// When a typing or a paste loses or changes something, the operator is told once, after the
// edit (kDroppedCharactersMessage). Fields of other windows (folder names, settings) keep any
// character.

#include <QString>

class QWidget;

namespace veq::ui {

inline const QString kDroppedCharactersMessage = QStringLiteral(
    "O texto tinha caracteres que a declaração não pode levar (como \"¬\", quebras de linha ou "
    "símbolos fora do padrão do Windows) e eles foram retirados. Confira o texto.");

inline const QString kTrimmedPasteMessage =
    QStringLiteral("Os espaços, tabulações e quebras de linha do início e do fim do texto colado "
                   "foram retirados. Confira o texto.");

// Whether a field's text may hold the character (line breaks aside).
bool fieldCanHold(char32_t c);
// The text as a field keeps it; `changed` tells whether anything was dropped or replaced.
QString heldText(const QString& text, bool multiLine, bool* changed = nullptr);

// Tells the operator, once after the running edit, that a text lost characters.
void tellDroppedCharacters();
// Tells the operator, with the same box, that a pasted text lost its blanks at both ends.
void tellTrimmedPaste();

// A text pasted or dropped into a one-line field of the statement, as the field takes it: its
// blanks, tabs and line breaks at both ends carry nothing and are taken off (`trimmed` tells
// whether there were any). Other fields take the text as it is.
QString pastedIntoLine(const QWidget* field, const QString& text, bool* trimmed);

// Puts the rules on a window's text fields (those it has and those it gets later) or on one
// text field.
void holdFileTexts(QWidget* windowOrField);

} // namespace veq::ui
