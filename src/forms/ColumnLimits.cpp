#include "forms/ColumnLimits.h"

#include "core/TableRegistry.h"
#include "forms/AddressBlock.h"
#include "platform/ui/ValueRules.h"

#include <QLineEdit>
#include <QVariant>
#include <stdexcept>

namespace veq::forms {

void applyColumnRule(QLineEdit* field, QStringView table, QStringView column, NumberKeys keys) {
    const core::Table& t = core::table(table);
    const core::Column* c = t.column(column);
    if (!c)
        throw std::out_of_range("no column " + column.toString().toStdString() + " in " +
                                t.name.toStdString());
    if (c->isNumber() && c->digits <= 0)
        throw std::logic_error("no digits for " + t.name.toStdString() + "." +
                               c->name.toStdString());
    field->setProperty(kColumnProperty, t.name + QLatin1Char('.') + c->name);
    if (c->isWholeNumber()) {
        field->setMaxLength(c->digits);
        if (keys == NumberKeys::Filtered)
            numberField(field);
        else
            ui::applyDigitsRule(field, c->digits);
    } else if (c->kind == core::ColumnKind::Decimal) {
        ui::applyQuantityRule(field, c->digits, c->decimals);
    } else if (c->length > 0) {
        field->setMaxLength(c->length);
    }
}

void applyDocumentColumnRule(QLineEdit* field, QStringView table, QStringView column,
                             NumberKeys keys) {
    applyColumnRule(field, table, column, keys);
    const core::Column* c = columnOf(field);
    if (!c->isWholeNumber())
        throw std::logic_error("not a whole number: " + table.toString().toStdString() + "." +
                               c->name.toStdString());
    ui::applyDocumentNumberRule(field, c->digits);
}

const core::Column* columnOf(const QWidget* field) {
    const QString name = field->property(kColumnProperty).toString();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return nullptr;
    const core::Table* t = core::findTable(QStringView(name).left(dot));
    return t ? t->column(QStringView(name).mid(dot + 1)) : nullptr;
}

} // namespace veq::forms
