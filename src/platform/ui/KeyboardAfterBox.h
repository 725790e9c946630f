#pragma once

// The keyboard after a box: where the keys go once a box of the program has closed, decided here
// and nowhere else.
//
// Every box of the program is shown through Dialogs.h (MsgBox and its kin), each a Box of this
// service for as long as it is up:
// - as it comes, the service knows where the keys are: the control with the keyboard in the form
//   the box speaks for (Dialogs.h BoxesFor), or that form's own last one when the keys are
//   elsewhere (another program, a drop); outside forms, the control with the keyboard;
// - a box that names a field (a check refusing it, a refused entry told, what a text lost:
//   Dialogs.h MsgBoxNaming, forms/Validation.h fieldError) gives that field the keyboard instead,
//   enabled;
// - once it closes, the keys go there, inside a form or out of it, whichever window the box
//   closed onto: the windows holding the control shown again where minimised (as they were: a
//   maximised frame stays maximised), the form's window the frame's active one, and its window
//   raised and activated over the program's others.
//
// A window system may activate another of the program's windows after that, late (the one the box
// closed onto): until the window given the keys has been active, such an activation is given back,
// once. Never one the operator made: once that window has been active, after his first key or
// click, once he minimises it, or a second after the box, any activation is his (a task bar, a
// window list, a pager, the frame's own minimise button, a click on another window).
//
// The first click after a box acts where it is pressed: a control that follows the pointer to
// know what is under it (a form's title bar and its buttons) is told where the pointer stands
// before the press reaches it, though the pointer did not move since the box went.
//
// A button the keyboard goes to as it is pressed keeps it only while it stays open: shut while it
// holds it (the field left finds nothing changed), it gives the keyboard back to the field it came
// from (KeyboardLent), never to the control Qt would pass it on to.

#include <QPointer>
#include <QWidget>

namespace veq::ui {

class KeyboardAfterBox {
public:
    // A box of `speaker`'s (a form, a field of it; null: the control with the keyboard), from its
    // showing to its closing. `named`: the field the box speaks of, which then has the keyboard;
    // null: the keys go back where they were as it came.
    explicit KeyboardAfterBox(QWidget* speaker, QWidget* named = nullptr);
    ~KeyboardAfterBox();
    KeyboardAfterBox(const KeyboardAfterBox&) = delete;
    KeyboardAfterBox& operator=(const KeyboardAfterBox&) = delete;

    // Gives `field` the keyboard as a box naming it does once it closed (enabled, its windows in
    // front): a save whose check named it, after whatever came after the box.
    static void name(QWidget* field);
    // Whether the keyboard is going to a field a box named: the field it leaves is left by the
    // box, not by the operator, and a check of that field's as it is left speaks without taking
    // the keyboard back.
    static bool naming();

    // The fields boxes name while a Watch lives (the innermost one, for a save inside a save).
    class Watch {
    public:
        Watch();
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // The field named last; null when none was.
        QWidget* named() const { return named_; }

    private:
        friend class KeyboardAfterBox;
        Watch* outer_;
        QPointer<QWidget> named_;
    };

    // Puts in place what follows the boxes (the activation given back, the first click after a
    // box): once, before the operator's first act, so that nothing is added to what every event
    // goes through while one is on its way. Every Form does it.
    static void install();

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> keyboard_;
    QPointer<QWidget> named_;
};

// Shows again the windows holding `widget` that are minimised (the form's window in the frame, the
// frame, a window of its own; each as it was before, a maximised frame maximised), makes the form's
// window the frame's active one, raised over the others (the statement list), and its window the
// active one, raised over the program's others (the main screen), so that the keys typed next go
// to it (KeyboardAfterBox: an activation the window system gives another of the program's windows
// late is given back).
void showWindowOf(QWidget* widget);

// A control `to` given the keyboard by a press from `from` (a button, as the field the operator was
// in is left for it): shut while it holds it (disabled or hidden by what the leave runs), it gives
// the keyboard back to `from`, as the operator left it, rather than to the control Qt would pass it
// on to.
class KeyboardLent : public QObject {
public:
    KeyboardLent(QWidget* from, QWidget* to);
    // Gives the keyboard back to `from` when `to` was shut while holding it, is shut still, and
    // the keyboard is where Qt passed it on to; true when it did. Shut and opened again, `to`
    // takes the keyboard again.
    bool giveBackIfShut();

private:
    QPointer<QWidget> from_;
    QPointer<QWidget> to_;
    bool passedOn_ = false;
    QPointer<QWidget> passedTo_;
};

} // namespace veq::ui
