#include "platform/ui/FormScope.h"

#include <QWidget>

namespace veq::ui {

FormScope* asFormScope(QWidget* form) {
    return dynamic_cast<FormScope*>(form);
}

QWidget* formOf(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (asFormScope(w))
            return w;
    return nullptr;
}

QWidget* scopeOf(QWidget* widget) {
    QWidget* form = formOf(widget);
    return form ? form : widget->window();
}

} // namespace veq::ui
