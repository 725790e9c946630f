#include "common/ui/FieldWidgets.h"

#include "common/FieldHelpers.h"
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace veq::common {

ui::MaskEdBox* telephoneBox(QWidget* parent) {
    auto* box = new ui::MaskEdBox(kTelefoneMask, parent);
    box->refuseLeadingZero(kTelefoneLeadingZeroMessage, kTelefoneLeadingZeroAtSaveMessage);
    // A telephone of fewer than 7 digits is no telephone (the forms' own checks say so).
    box->takeWholeNumbersFrom(7);
    box->readWrittenValues({}, QStringLiteral("um telefone de 7 a 9 algarismos, por exemplo "
                                              "3456-7890"));
    return box;
}

ui::MaskEdBox* maskedBox(const QString& mask, QWidget* parent) {
    if (mask == kTelefoneMask)
        return telephoneBox(parent);
    auto* box = new ui::MaskEdBox(mask, parent);
    if (mask == kDateMask)
        box->readWrittenValues({1, 1, 4}, QStringLiteral("uma data no formato dia/mês/ano, por "
                                                         "exemplo 07/08/2005"));
    else if (mask == kTimeMask)
        box->readWrittenValues({1, 2}, QStringLiteral("uma hora no formato hh:mm, por exemplo "
                                                      "08:45"));
    return box;
}

namespace {

QString maskOf(const QLineEdit* field) {
    return field->property("Tag").toString();
}

void setTextIfChanged(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

} // namespace

void Converter_Maiusculas(QLineEdit* field) {
    setTextIfChanged(field, Converter_Maiusculas(field->text()));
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
