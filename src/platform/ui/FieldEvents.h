#pragma once

// Field events of the old run time that Qt does not have: KeyPress filters, the field-leave
// check (Validate with Cancel), LostFocus/GotFocus as the forms mean them, and CausesValidation.
//
// KeyPress
//     ui::onKeyPress(txtDRAZAOSOCIL, this, &frmX::txtDRAZAOSOCIL_KeyPress);
//     void frmX::txtDRAZAOSOCIL_KeyPress(int& keyAscii) { Trocar_Apostrofo(keyAscii); }
//   The handler gets the typed character's code (8 backspace, 13 Enter, else the character's
//   code) by reference; it may change it (the new character is typed instead) or set it to 0
//   (the key is discarded). Keys that type no character (Refusals.h textOfKey: arrows, F-keys,
//   Tab, Escape, Ctrl or Alt combinations) do not reach it; one that types a character beyond the
//   first 65,536 (two halves) goes through it as a text given at once. Text given at once (Ctrl+V,
//   Shift+Insert, the context menu, the middle button, a drop, an input method's commit) feeds each
//   character through the same handler: when the handler discards one, the whole text is refused
//   and the operator told why, so a field that takes only digits never keeps the digits of a pasted
//   text in silence. Works on QLineEdit (MaskEdBox included) and QComboBox; an editable combo's
//   text gets the pasted characters. On a field whose value has a rule (ValueRules.h: number
//   fields, masked boxes) the handlers see Backspace and Enter only: typing, paste and drop meet
//   the rule.
//
// Validate (field-leave check)
//     ui::onValidate(txtCCEP, this, &frmX::txtCCEP_Validate);
//     void frmX::txtCCEP_Validate(bool& cancel) { if (!ok) { MsgBox(...); cancel = true; } }
//   Runs when the focus is about to move from the field to another control of the same form
//   whose CausesValidation is true (the default; see setCausesValidation). Setting cancel keeps
//   the focus in the field: the other control never gets the focus, and a mouse click that tried
//   to move it there (on a button: its Click) is dropped. Focus moves made while a leave is being
//   checked (by the check's message box, by the check itself, or by the LostFocus handlers) are
//   not leaves: they run no check and no LostFocus, so two refusing fields never bounce the
//   focus between them. Switching to another window or form runs no check.
//
// LostFocus / GotFocus
//     ui::onLostFocus(txtDRAZAOSOCIL, this, &frmX::txtDRAZAOSOCIL_LostFocus);
//   LostFocus runs after a leave to another control of the same form was accepted (after
//   Validate); GotFocus when the field receives the focus from inside the program, not when its
//   window is re-activated (a message box closing). A LostFocus that gives its field the focus
//   back (the old forms' way of refusing a value after its message) stops the click that caused
//   the leave, as a Cancel does, when the control clicked causes validation.
//
// What the handlers do as a field is left follows the way it is left. Taken by the keyboard (Tab,
// Enter, an accelerator) or by the program, the operator is led on where the field's rules say
// (the next field they choose, the field a re-check finds wrong: mayLeadTo). A click on another
// control is where he goes: the handlers take him nowhere else, but back into the field they
// refuse.
//
// Several handlers of one kind may be added to one field; they run in the order added.

#include <QString>
#include <functional>

class QWidget;

namespace veq::ui {

using KeyPressHandler = std::function<void(int& keyAscii)>;
using ValidateHandler = std::function<void(bool& cancel)>;
using FocusHandler = std::function<void()>;

void onKeyPress(QWidget* field, KeyPressHandler handler);
void onValidate(QWidget* field, ValidateHandler handler);
void onLostFocus(QWidget* field, FocusHandler handler);
void onGotFocus(QWidget* field, FocusHandler handler);

// Member-function forms: ui::onKeyPress(txtX, this, &frmX::txtX_KeyPress).
template <class T> void onKeyPress(QWidget* field, T* object, void (T::*method)(int&)) {
    onKeyPress(field, [object, method](int& key) { (object->*method)(key); });
}
template <class T> void onValidate(QWidget* field, T* object, void (T::*method)(bool&)) {
    onValidate(field, [object, method](bool& cancel) { (object->*method)(cancel); });
}
template <class T> void onLostFocus(QWidget* field, T* object, void (T::*method)()) {
    onLostFocus(field, [object, method] { (object->*method)(); });
}
template <class T> void onGotFocus(QWidget* field, T* object, void (T::*method)()) {
    onGotFocus(field, [object, method] { (object->*method)(); });
}

// Whether a handler may put the focus on `next` now: always, but while the field is being left by a
// click on another control, when only the field itself (its refusal) may take it.
bool mayLeadTo(const QWidget* next);
// Whether the field is being left for a control that checks nothing (CausesValidation off:
// Cancelar, Fechar), pressed (a click, its accelerator, Esc) rather than reached by Tab: the
// operator gives the record up, and a LostFocus that checks what the field holds keeps quiet.
bool leftToGiveUp();
// Whether the field is being left for a button that saves the form (setSavesTheForm), pressed (a
// click on it, its accelerator, Enter): what its handlers refuse, naming a field, stops the save.
bool leftToSave();

// Whether moving the focus onto this control runs the Validate of the field being left
// (default true; a Cancel or Close button usually sets it false).
void setCausesValidation(QWidget* control, bool causes);
bool causesValidation(const QWidget* control);

// Leaves the focused field of `to`'s form for `to`, as a click on `to` would: the field's
// Validate (when `to` causes validation), then the focus moves to `to` and the field's
// LostFocus runs. False when the Validate cancelled (the focus stays in the field) or when `to`
// causes validation and the LostFocus refused the field by giving it the focus back; a mouse
// click on a button is then dropped too.
bool leaveFocusedFieldFor(QWidget* to);

// A button that saves its form (Ok): pressing it, however (a click, its accelerator, Enter), first
// tells a field's refused entry still pending in the form (tellPendingRefusals), before the field
// being left is checked or anything else of the save speaks; told, the press goes no further.
void setSavesTheForm(QWidget* button);
bool savesTheForm(const QWidget* control);

// At every save, before any other check of it speaks (the saves call it through checkFieldsFirst,
// HeldValues.h, and a press of a button that saves the form before it leaves the field): the first
// shown, enabled field of `form` (in tab order) whose refused entry is still pending (Refusals.h)
// stops the save once with a box saying what was not taken, what the field kept and what to do:
// save again to keep it, or delete it and type it anew. The entry is told, and ends; the field has
// the focus, its value selected (its own re-write as it gets the focus keeps it so), and the next
// save takes it. False when a field told.
bool tellPendingRefusals(QWidget* form);
// Whether a field of `form` that a save would tell (tellPendingRefusals) holds a refused entry
// still pending.
bool holdsPendingRefusal(const QWidget* form);

// At every save, once the refused entries pending are told and before anything of the save reads
// the form (the saves call it through checkFieldsFirst, HeldValues.h), whichever way the save was
// asked for: the field holding the form's keyboard (fieldHoldingTheKeyboard) is left as a press of
// Ok leaves it, its Validate, then the keyboard onto the form itself, then its LostFocus (its
// re-writes, upper case among them); then every field the operator edited and the keyboard left
// without a leave (a box or a drop from another program took it away) runs its Validate and
// LostFocus, in tab order (drop-down lists left out: their leave checks pick entries). So one
// typing is stored one way, and no re-write runs while the field keeps the keyboard. False at the
// first refusal: that field told why and has the keyboard.
bool leaveFieldsForTheSave(QWidget* form);
// The enabled field of `form`, with handlers of its own, that its keyboard is in (the form
// active or not: where the keys go once it is); null when none.
QWidget* fieldHoldingTheKeyboard(QWidget* form);

// At save time (the saves call it through recheckFields, HeldValues.h): runs the Validate of
// every enabled text box the form shows (masked boxes included; a form minimised is judged as it
// shows when restored, and restored when one cancels) that the operator edited
// since its last Validate that passed (left for a control that checks nothing, or not left at
// all), in tab order: false at the first Cancel (that field showed its message and keeps the
// focus). Values the program put in were checked when stored.
// Drop-down lists are left out: their leave checks pick entries rather than refuse them.
bool recheckEditedFields(QWidget* form);

// Installs, once per application, the guards every form's fields have: a drop-down list turns
// by the wheel only while it has the focus and no field's leave stands refused; keys typed
// while a modal box is up never reach a window behind it (the box's own pop-ups, a completion
// list or a menu, have them); a character typed into a read-only box goes nowhere (never to
// the window behind it); a click on a box of a form that takes no focus by a click (read-only,
// or shut) takes the focus out of the field the operator was in, into the box or onto the form,
// so that the keys typed next reach no field unseen; a plain text box (not a masked box) the
// operator is not in shows its text from the start, after the program sets the text and when the
// operator leaves the box (its leave accepted; a message box, another program, another form, the
// menu bar or the form's window minimised taking the keyboard is no leave). Entering the box again
// is Qt's: Tab selects the text, a click puts the caret where it was clicked; the keyboard coming
// back by no act in the box (the form's window restored, another form or the menu bar left) finds
// its caret and selection as they were, and so does a drag that passed over it without a drop. A
// paste, a drop or a middle-click that puts nothing in a form's box (nothing on the clipboard or to
// paste, a text its rule refuses) changes nothing there: its value, its caret and its selection
// stay, a number's as a text's. A menu of the menu bar opened with the mouse and closed with Esc
// gives the keys back to where they were, not to the menu bar. Every Form installs them.
void installFieldGuards();

// Whether the key being handled belongs to a box that has closed: keys were typed into the box,
// and this one comes in the run typed on after it closed (no pause of a second, no click). The
// operator typing on after a box closed (the rest of a password after an error box) meant the
// box: such keys run no function of the window behind it. Ask once per key; the guards
// (installFieldGuards) follow the boxes.
bool keyOfAClosedBox();

// The pause (in milliseconds of the typing clock) after which keys are no longer the run typed on
// after a box closed. (The pace decides nothing else: a refused key's entry ends by an act of the
// operator's, Refusals.h.)
inline constexpr qint64 kPauseEndingARun = 1000;
// The clock the operator's pauses are measured by, in milliseconds: a steady clock. A test
// drives it instead (setTypingClock), so that no test depends on the machine's pace; an empty
// function gives the steady clock back.
qint64 typingClock();
void setTypingClock(std::function<qint64()> clock);

} // namespace veq::ui
