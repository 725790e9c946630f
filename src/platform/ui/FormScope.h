#pragma once

// FormScope: what the units beneath Form need of the form a control belongs to. Every form puts
// them in place (the keys that press its buttons, the guards of its fields, its change tracking),
// so Form includes them; they reach the form through this, and Form.h stays above them.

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

// The form the widget belongs to (the widget itself when it is a form), or null outside forms.
QWidget* formOf(const QWidget* widget);
// The form, as the units beneath it reach it; null for a widget that is no form.
FormScope* asFormScope(QWidget* form);
// The form the widget belongs to, or, outside forms, its window.
QWidget* scopeOf(QWidget* widget);

} // namespace veq::ui
