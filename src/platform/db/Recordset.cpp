#include "platform/db/Recordset.h"

#include "platform/db/EngineError.h"
#include "platform/db/Param.h"

namespace veq::db {

bool isMissingWord(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QString)
        return false;
    const QString text = stored.toString();
    return text.size() >= 4 &&
           text.trimmed().compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0;
}

QDate Field::toDate() const {
    if (isNull())
        return {};
    if (value_.typeId() == QMetaType::QDate)
        return value_.toDate();
    return dateFromStorage(value_.toString());
}

QTime Field::toTime() const {
    if (isNull())
        return {};
    if (value_.typeId() == QMetaType::QTime)
        return value_.toTime();
    return timeFromStorage(value_.toString());
}

Recordset::Recordset(QStringList columns, std::vector<std::vector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

int Recordset::indexOf(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Recordset::field(const QString& name) const { return at(position_, name); }

Field Recordset::field(int index) const { return at(position_, index); }

Field Recordset::at(int row, int column) const {
    if (row < 0 || row >= recordCount())
        throw EngineError(3021, QStringLiteral("No current record."));
    if (column < 0 || column >= fieldCount())
        throw EngineError(3265, QStringLiteral("Item not found in this collection."));
    return Field(rows_[static_cast<size_t>(row)][static_cast<size_t>(column)]);
}

Field Recordset::at(int row, const QString& name) const {
    const int column = indexOf(name);
    if (column < 0)
        throw EngineError(3265, QStringLiteral("Item not found in this collection: %1").arg(name));
    return at(row, column);
}

} // namespace veq::db
