#pragma once

// Pressing a button from the keyboard as the old run time did.
//
// A click with the mouse moves the focus onto the button first, so the field being left runs
// its Validate and a Cancel there drops the click (FieldEvents.h). Every other way of pressing
// a push button goes through pressButton(), which does the same:
//   - its accelerator ("&Ok": Alt+O), also when the frame's menu has the same letter: a button
//     of the form being worked on wins over the frame's menu ("&Alterar" over "&Arquivo");
//   - Enter, when the form has a default button (QPushButton::setDefault) and the focus is in
//     one of its fields; Enter on a focused push button presses that button, as on Windows;
//   - Esc, on a form that named its cancel button with setCancelButton() (or buttons, with
//     setCancelButtons()): it presses that button while it is enabled and shown. With a
//     drop-down list open, Esc only closes the list;
//   - any shortcut a form adds itself: connect it to pressButton().
// Alt with a letter that no open button uses does nothing: it types no letter into the field that
// has the focus. A button shut only because the form has not yet seen the change just typed (Ok
// before the field is left) is pressed, by its accelerator, by Enter as the default button or by
// a click, once the form's change test (Form::checkForChanges) has seen it, as it would be after
// leaving the field; a Cancel of the field's Validate drops that click too. Enter in a box that
// only shows a text presses nothing.
// The routing is installed for the whole program by the first Form made.

#include <initializer_list>

class QAbstractButton;
class QWidget;

namespace veq::ui {

// Runs the focused field's Validate as a move onto the button would (unless the button's
// CausesValidation is off), moves the focus onto it and clicks it. Nothing happens when the
// button is disabled or hidden, or when the Validate cancelled or the field's LostFocus took the
// focus back. True when the button was clicked.
bool pressButton(QAbstractButton* button);

// The button Esc presses on this form (the old Cancel property); null takes it away.
void setCancelButton(QWidget* form, QAbstractButton* button);
// Several buttons that give up the form's work: Esc presses the first of them that is enabled
// and shown (Cancelar, else Fechar).
void setCancelButtons(QWidget* form, std::initializer_list<QAbstractButton*> buttons);

// A field whose Enter is its own (a folder list opens the folder under its cursor): Enter
// there presses no button.
void keepOwnEnter(QWidget* field);

// Installs the keyboard routing for the whole program (done once; later calls do nothing).
void installButtonPressRouting();

} // namespace veq::ui
