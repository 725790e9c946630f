#pragma once

// What a way in gives a text box, and whether it brings anything: the one answer that every way
// a text reaches a box asks (a typed key, an input method's commit, a paste by Ctrl+V, Shift+Insert
// or Colar, a drop, the middle button), and every rule of a box (TextRules.h, ValueRules.h,
// MaskEdBox.h) asks before it changes the box. What brings nothing changes nothing: not the text,
// not the selection, not what Ctrl+Z undoes, not a refused entry pending (Refusals.h).

#include <QString>

#include <optional>

class QEvent;
class QWidget;

namespace veq::ui {

// The text an event gives the box it reaches: a key's (Refusals.h textOfKey), the clipboard's for
// a paste key, an input method's commit, the text dropped from elsewhere (one moved within the
// box is the box's own), the window system's selection for the middle button's release. Nothing
// for an event that gives no text (a key that types none, a drop holding no text, another event).
std::optional<QString> textGivenBy(const QWidget* box, const QEvent* event);

// Whether a text given to the box brings nothing into it: an empty text, or one made only of the
// characters its rule takes out without a word (a document number's punctuation and blanks).
bool bringsNothing(const QWidget* box, const QString& given);

// Whether the event gives the box a text that brings nothing (textGivenBy, bringsNothing): it is
// then to change nothing.
bool givesNothing(const QWidget* box, const QEvent* event);

// The characters the box's rule takes out of whatever it is given, without a word (a document
// number's punctuation), for bringsNothing.
void setTakenOutQuietly(QWidget* box, const QString& characters);

} // namespace veq::ui
