#include "common/ui/FieldWidgets.h"

#include "common/FieldHelpers.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace veq::common {

namespace {

QString maskOf(const QLineEdit* field) {
    return field->property("Tag").toString();
}

void setTextIfChanged(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

// Queues one backspace to the focused widget, not waited for.
void queueBackspace(QLineEdit* field) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = field;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace,
                                                      Qt::NoModifier, QStringLiteral("\b")));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Backspace,
                                                      Qt::NoModifier, QStringLiteral("\b")));
}

} // namespace

void Converter_Maiusculas(QLineEdit* field) {
    setTextIfChanged(field, Converter_Maiusculas(field->text()));
}

void Consistir_Decimais(QLineEdit* field, int decimals) {
    if (Consistir_Decimais(field->text(), decimals))
        return;
    ui::MsgBox(decimaisMessage(decimals), ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    queueBackspace(field);
}

void Digitar_Decimal(QLineEdit* field, int length, int& KeyAscii) {
    int maxLength = field->maxLength();
    Digitar_Decimal(field->text(), length, KeyAscii, maxLength);
    // Qt would cut a longer text at the new maximum; what is there already is kept.
    maxLength = std::max(maxLength, static_cast<int>(field->text().size()));
    if (maxLength != field->maxLength())
        field->setMaxLength(maxLength);
}

void Retirar_Mascara(QLineEdit* field) {
    setTextIfChanged(field, Retirar_Mascara(field->text(), maskOf(field)));
}

void Aplicar_Mascara(QLineEdit* field) {
    const QString mask = maskOf(field);
    const QString text = Aplicar_Mascara(field->text(), mask);
    // A text longer than the mask keeps all its characters (Qt would cut it at the maximum);
    // a field without a mask keeps no limit.
    const auto length = std::max(mask.size(), text.size());
    field->setMaxLength(mask.isEmpty() ? 32767 : static_cast<int>(length));
    setTextIfChanged(field, text);
}

} // namespace veq::common
