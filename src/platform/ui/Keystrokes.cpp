#include "platform/ui/Keystrokes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace veq::ui {

void removeLastTyped(QWidget* field) {
    QPointer<QWidget> target = field ? field : QApplication::focusWidget();
    if (!target)
        return;
    QTimer::singleShot(0, target, [target] {
        QLineEdit* edit = qobject_cast<QLineEdit*>(target.data());
        if (!edit)
            if (auto* combo = qobject_cast<QComboBox*>(target.data()))
                edit = combo->lineEdit();
        if (edit && !edit->isReadOnly())
            edit->backspace();
    });
}

void comboNextEntry(QComboBox* combo) {
    if (!combo || combo->count() == 0)
        return;
    const int next = combo->currentIndex() + 1;
    if (next < combo->count())
        combo->setCurrentIndex(next);
}

} // namespace veq::ui
