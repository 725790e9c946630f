#include "forms/operations/Quantities.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/WinIni.h"

#include <QLineEdit>

namespace veq::forms::operations {

void quantityKeyPress(QLineEdit* field, int plainLength, int& keyAscii) {
    using namespace common;
    const QString text = field->text();
    if (keyAscii == '.')
        keyAscii = kKeyComma;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (keyAscii == kKeyComma && Contar_VirgulaPonto(text) == 1) {
        keyAscii = 0;
    } else if (keyAscii >= kKeyZero && keyAscii <= kKeyNine) {
        // A third decimal is refused aloud: typed as a thousands separator ("12.500,75"), the
        // point would otherwise leave a number a thousand times smaller without a word.
        if (comma >= 0 && !field->hasSelectedText() && field->cursorPosition() > comma &&
            text.size() - comma - 1 >= 2) {
            keyAscii = 0;
            ui::MsgBox(kThousandsSeparatorMessage, ui::OkOnly + ui::Critical,
                       QStringLiteral("VEQ"));
        }
    } else if (keyAscii == kKeyBackspace) {
        if (text.contains(QLatin1Char(','))) {
            // The character goes first and the plain limit after: lowering the limit first
            // would cut the last digit as well.
            keyAscii = 0;
            field->backspace();
            const QString left = field->text();
            if (!left.contains(QLatin1Char(',')))
                field->setMaxLength(std::max(plainLength, static_cast<int>(left.size())));
        }
    } else if (keyAscii == kKeyComma) {
        field->setMaxLength(static_cast<int>(text.size()) + 3);
    } else {
        keyAscii = 0;
    }
}

void putQuantity(QLineEdit* field, const QString& text, int plainLength) {
    field->setMaxLength(std::max(plainLength, static_cast<int>(text.size())));
    field->setText(text);
}

bool quantityValue(const QString& text, double& value) {
    bool ok = false;
    value = common::Formatar_Numero(text).toDouble(&ok);
    return ok;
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
    const QString decimal = win::intlDecimal();
    return text.replace(QLatin1Char('.'),
                        decimal.isEmpty() ? QStringLiteral(".") : decimal.left(1));
}

QString quantityText(const db::Field& value) {
    return value.isNull() ? QString() : quantityText(value.toDouble());
}

} // namespace veq::forms::operations
