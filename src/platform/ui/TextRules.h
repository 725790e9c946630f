#pragma once

// What the data-entry text fields hold: only what the files they end up in can carry, as the old
// ANSI text boxes did. Every QLineEdit, editable combo and QPlainTextEdit of a window marked with
// applyFileTextRule() (not masked boxes nor password fields), and any single field given to it,
// keeps, typed, pasted, dropped or set from code:
//   - characters of the Windows ANSI code page (Windows-1252) only, but the soft hyphen, which
//     shows nothing;
//   - no "¬": the submission file separates its fields with it;
//   - no line breaks in a one-line field (a line break or tab there becomes a blank); a text of
//     several lines keeps its line breaks (Tab there moves on to the next control, as in a
//     line);
//   - no other control characters.
// A text that would run a field past its maximum length is refused whole, with words
// (applyLengthRule), never cut.
// A text pasted or dropped into a one-line field leaves its blanks, tabs and line breaks at both
// ends behind (kTrimmedPasteMessage). A key, an input method's commit, or a text given at once of
// which the field can hold nothing is refused with words that name the character, the field and
// its selection as they were.
// When a typing or a paste loses or changes something, the operator is told once, after the
// edit (kDroppedCharactersMessage). Fields of other windows (folder names, settings) keep any
// character.

#include <QString>

#include <functional>
#include <optional>

class QAction;
class QInputMethodEvent;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

namespace veq::ui {

inline const QString kDroppedCharactersMessage = QStringLiteral(
    "O texto tinha caracteres que a declaração não pode levar (como \"¬\", quebras de linha ou "
    "símbolos fora do padrão do Windows) e eles foram retirados. Confira o texto.");

// A text pasted or dropped that held nothing but those blanks: nothing is put in.
inline const QString kOnlyBlanksPastedMessage =
    QStringLiteral("O texto colado só tinha espaços, tabulações ou quebras de linha, que este "
                   "campo não guarda no início nem no fim. Nada foi colado: cole um texto com "
                   "letras ou algarismos.");

inline const QString kTrimmedPasteMessage =
    QStringLiteral("Os espaços, tabulações e quebras de linha do início e do fim do texto colado "
                   "foram retirados. Confira o texto.");

// What giving `given` (Refusals.h composedText) to a box showing `shown`, in place of its
// characters from `start` to `end` (a selection, or none at a caret), puts in: the characters from
// `from` to `to` become `text`, the given text composed with what stands beside it that it composes
// with (an accent typed after its letter); `length` is the box's length after.
struct ComposedEdit {
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
    qsizetype length = 0;
};
ComposedEdit composedEdit(const QString& shown, qsizetype start, qsizetype end,
                          const QString& given);

// What the key handlers of a field (FieldEvents.h onKeyPress) make of a text given to it: the
// characters as they would be typed, or nothing when a handler refuses one (the operator told).
using KeyHandlerFilter = std::function<std::optional<QString>(const QString&)>;
// Whether the handlers refuse the character, asked without a word to the operator.
using KeyHandlerRefuses = std::function<bool(QChar)>;
// Every text given to the field's box (giveText) then passes the handlers, whichever guard of the
// box meets it first. A multi-line box of the statement takes them too: every key typed there, and
// every text given at once, passes them. A line break or a tab given to a line box, which becomes a
// blank there, is refused by its own name where `refuses` says the handlers refuse the blank.
void setKeyHandlerFilter(QWidget* field, KeyHandlerFilter filter, KeyHandlerRefuses refuses = {});

// How a text reaches a line box: a key typed, an input method's commit, or given at once (Ctrl+V,
// Shift+Insert, Colar, the middle button, a drop).
enum class Given { Typed, Committed, Pasted };

// Gives a text to a line box as one edit of the operator's, the way every text given at once
// (pasted, dropped, middle-clicked) and every key that composes with its neighbours goes into a
// line of the statement: in place of its selection, or at `at` (a drop, the middle button: where
// the pointer is) with nothing replaced.
// What the box would hold, the text given with its neighbours (the letter before the caret that an
// accent given first belongs to), is composed once and judged: a pasted text loses its blanks at
// both ends in a line of the statement (told); a text of which the field can hold nothing is
// refused naming the character as it would show (an accent with its letter, "ẽ"), one of which it
// can hold part loses the rest (told); the key handlers judge what is left; a text that would run
// the box past its maximum length is refused whole, counted as the box would hold it. Taken, it is
// undone by Ctrl+Z as one edit of its own (in a box just emptied too). What brings nothing
// (GivenText.h: an empty paste) changes nothing. True when the text went in.
bool giveText(QLineEdit* box, const QString& text, Given how, std::optional<int> at = {});
// Puts `text` into the box in place of its selection (at its caret when none) as one edit of its
// own, as Qt's paste does: Ctrl+Z undoes it alone, in a box just emptied too.
void insertAsOneEdit(QLineEdit* box, const QString& text);
// Shows `text` in the box in place of what it holds, as one edit of its own that Ctrl+Z undoes,
// the edits before it kept: how the program re-writes a value as the box is left ("00128" as
// "128", "12," as "12,00"), where setting the text anew would forget what the box undoes. The
// caret goes to the end, as it does when the text is set. Nothing changes when it shows `text`.
void showAnewAsOneEdit(QLineEdit* box, const QString& text);
// An input method's commit to a line box, judged as giveText judges a text: the event is made to
// commit what the box takes, in place of what it composes with, or (refused) nothing; Qt then
// applies it with its pre-edit.
void judgeCommit(QLineEdit* box, QInputMethodEvent* event);
// Whether a key typing `typed` into the box composes with what stands beside it there (an accent
// typed after its letter): giveText puts the composed character in, which Qt would put apart.
bool composesInBox(const QLineEdit* box, const QString& typed);

// Whether a field's text may hold the character (line breaks aside).
bool fieldCanHold(char32_t c);
// The text a field of the statement takes of what it is given (what the files can carry),
// composed; `changed` tells whether anything was dropped or replaced (composing changes no
// character the box shows).
QString textTheFieldTakes(const QString& text, bool multiLine, bool* changed = nullptr);

// Tells the operator, once after the running edit, that a text lost characters: a box of the
// field's form, after which the field has the keyboard, its form in front (the text may have come
// from another program, by a drop that activated none of the program's windows).
void tellDroppedCharacters(QWidget* field);
// Tells the operator, with the same box, that a pasted text lost its blanks at both ends.
void tellTrimmedPaste(QWidget* field);

// A text pasted or dropped into a one-line field of the statement, as the field takes it: its
// blanks, tabs and line breaks at both ends carry nothing and are taken off (`trimmed` tells
// whether there were any). Other fields take the text as it is.
QString pastedIntoLine(const QWidget* field, const QString& text, bool* trimmed);

// A plain text field of a limited length (its maximum length) takes a typed, pasted, dropped or
// committed text only whole: one that would run past the limit is refused with words, the field
// unchanged (Qt would cut it without a word). Context-menu Colar pastes as Ctrl+V does.
void applyLengthRule(QLineEdit* field);

// Makes the text `field` shows now the form's own (a blank the form puts in a box), not the
// operator's: while the field shows it, left untouched or given back (a record stored with it),
// the operator's first entry in the field takes its place, wherever the caret stands, so that it
// is never stored in front of what was typed and never counts toward the field's length. The
// field needs its length rule (applyLengthRule), which every entry meets.
void giveWayToFirstEntry(QLineEdit* field);

// Whether `offered`, put into the field where its selection is (`replacing`) or added to its
// text, would run a plain text field past its maximum length: then the operator is told why
// (Refusals.h tellRefused) and true is returned, for the caller to leave the field as it was.
bool refusedAsTooLong(QLineEdit* field, const QString& offered, bool replacing = true);

// A QLineEdit's maximum length when none is set (Qt's own): the field takes a text of any length.
inline constexpr int kNoLengthLimit = 32767;

// Shows the field's context menu with its Colar doing what Ctrl+V does in the field, so that
// every way of pasting meets the same rule and the same words; Desfazer and Refazer are Ctrl+Z
// and Ctrl+Y. With MenuEdits::AsKeys, Recortar and Excluir are Ctrl+X and Delete too (a masked
// box judges every edit as the key that makes it).
// A box that keeps its own undo (a masked box) says what Desfazer and Refazer have to do, which
// the menu shows them enabled by.
enum class MenuEdits { AsQtDoes, AsKeys };
struct OwnUndo {
    bool canUndo = false;
    bool canRedo = false;
};
void showContextMenuPastingAsKeys(QLineEdit* field, const QPoint& globalPos,
                                  MenuEdits edits = MenuEdits::AsQtDoes,
                                  std::optional<OwnUndo> ownUndo = std::nullopt);
// The Colar ("&Paste") entry of a text field's standard context menu, or null.
QAction* pasteActionOf(const QMenu* menu);
// Whether the field's context menu is pasting into it now (showContextMenuPastingAsKeys): the
// menu has the focus while it is open, but the paste is the operator's all the same.
bool pastingFromMenu(const QWidget* field);

// Puts the rules on a window's text fields (those it has and those it gets later) or on one
// text field.
void applyFileTextRule(QWidget* windowOrField);

} // namespace veq::ui
