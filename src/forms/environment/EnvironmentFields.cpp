#include "forms/environment/EnvironmentFields.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "common/SharedState.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Keystrokes.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/ValueRules.h"
#include "platform/win/NumberReader.h"

#include <QLineEdit>

namespace veq::forms::environment {

QString formatQuantity(double value) {
    QString text = QString::number(value, 'f', 2);
    return text.replace(QLatin1Char('.'), win::NumberMarks::regional().decimal);
}

double quantityValue(const QString& typed) {
    return common::typedValue(typed).value_or(0);
}

bool quantityIsZero(const QString& typed) {
    return !typed.isEmpty() && quantityValue(typed) == 0.0;
}

void showQuantity(QLineEdit* box, const db::Field& stored, bool bareWhole) {
    QString shown = stored.isNull() ? QString() : formatQuantity(stored.toDouble());
    if (bareWhole && shown.endsWith(win::NumberMarks::regional().decimal + QStringLiteral("00")))
        shown.chop(3);
    // What two decimals cannot show is shown whole.
    if (!stored.isNull() && quantityValue(shown) != stored.toDouble())
        shown = storedNumberText(stored);
    box->setText(shown);
    holdShown(box, stored);
}

QString reformatQuantity(const QString& typed) {
    if (typed.isEmpty())
        return typed;
    return formatQuantity(quantityValue(typed));
}

void wireQuantity(QLineEdit* box) {
    ui::onValidate(box, [box](bool& cancel) {
        // A stored value beyond the rule is shown whole, never rounded by a reformat.
        if (!ui::ruleRefusal(box).isEmpty())
            return;
        const QString text = reformatQuantity(box->text());
        ui::showAnewAsOneEdit(box, text);
        if (quantityIsZero(text)) {
            cancel = true;
            fieldError(kQuantityAboveZero, box);
        }
    });
}

} // namespace veq::forms::environment
