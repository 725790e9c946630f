#include "forms/Quantities.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/NumberReader.h"

#include <QLineEdit>

namespace veq::forms {

bool quantityValue(const QString& text, double& value) {
    const std::optional<double> typed = common::typedValue(text);
    value = typed.value_or(0);
    return typed.has_value();
}

bool quantityMalformed(const QString& text) {
    double value = 0;
    return !text.isEmpty() && !quantityValue(text, value);
}

db::Param quantityParam(const QString& text) {
    if (text.isEmpty())
        return db::Param();
    double value = 0;
    if (!quantityValue(text, value))
        throw db::EngineError(db::kUnexpectedEngineError,
                              QStringLiteral("Número inválido: \"%1\"").arg(text));
    return db::Param(value);
}

QString quantityText(double value) {
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), win::NumberMarks::regional().decimal);
}

QString quantityText(const db::Field& value) {
    return value.isNull() ? QString() : quantityText(value.toDouble());
}

} // namespace veq::forms
