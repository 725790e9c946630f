#pragma once

// FormScope: what the units beneath Form need of the form a control belongs to. Every form puts
// them in place (the keys that press its buttons, the guards of its fields, its change tracking),
// so Form includes them; they reach the form through this, and Form.h stays above them.

#include <functional>

class QFocusEvent;
class QRect;
class QWidget;

namespace veq::ui {

// A form as the units beneath it see it; Form is one.
class FormScope {
public:
    // The form's change test, as leaving a field runs it (Form::checkForChanges).
    virtual void checkForChanges() = 0;
    // A line at the foot of the form for words that find no free place beside their field
    // (Form::reserveStatusLine).
    virtual QRect reserveStatusLine(int height) = 0;

protected:
    ~FormScope() = default;
};

// The form the widget belongs to (the widget itself when it is a form), or null outside forms: a
// widget of another window shown over the form (a box, even one parented to the form) is outside.
QWidget* formOf(const QWidget* widget);
// The form, as the units beneath it reach it; null for a widget that is no form.
FormScope* asFormScope(QWidget* form);
// The form the widget belongs to, or, outside forms, its window.
QWidget* scopeOf(QWidget* widget);

// Whether the form shows in its window, minimised or not: a form the program is closing (hidden,
// taken out of its frame's window) has nothing to come back to.
bool inSight(const QWidget* form);

// Whether `part` is `whole` or belongs to it, across windows: a list's drop-down is a window of its
// own.
bool isPartOf(const QWidget* part, const QWidget* whole);

// Whether the focus going out of `field` (`event`, its focus-out) leaves it for another control of
// its form: a Tab, a click on another field or button, an accelerator. The keyboard going to
// another window or program or to a box opened over the form, a menu opening, the field's own
// parts (a list's drop-down) or what holds no field of the form (the window's frame) is no leave:
// the operator comes back to the field as he left it.
bool leavesTheField(QWidget* field, const QFocusEvent* event);

// The form's fields the operator can reach (enabled, shown once the form is: a form minimised
// counts them as they show once restored), in the order Tab reads them: `visit` is given each until
// it returns false (it told the operator of that field); false then.
bool eachReachableField(QWidget* form, const std::function<bool(QWidget*)>& visit);

} // namespace veq::ui
