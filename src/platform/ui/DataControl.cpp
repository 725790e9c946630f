#include "platform/ui/DataControl.h"

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/win/Settings.h"

namespace veq::ui {

DataControl::DataControl(QObject* parent) : QObject(parent) {}

void DataControl::setRecordSource(const QString& sql, const db::Params& params) {
    sql_ = sql;
    params_ = params;
}

void DataControl::Refresh() {
    if (!grid_)
        return;
    if (!database_)
        throw db::EngineError(db::kUnexpectedEngineError,
                              QStringLiteral("The data control has no open database."));
    // Formatters read settings (the short date) per value: read once for the whole fill.
    const win::SettingsSnapshot settings;
    db::Recordset rows = database_->query(sql_, params_);

    std::vector<int> shown;
    std::vector<int> keys;
    for (const QString& name : keyColumns_) {
        const int index = rows.indexOf(name);
        if (index < 0)
            throw db::EngineError(db::kUnexpectedEngineError,
                                  QStringLiteral("Key column %1 is not in the query.").arg(name));
        keys.push_back(index);
    }
    for (int c = 0; c < rows.fieldCount(); ++c)
        if (std::find(keys.begin(), keys.end(), c) == keys.end())
            shown.push_back(c);

    FlexGrid& grid = *grid_;
    QSignalBlocker quiet(grid);
    grid.setRowCount(0);
    grid.setCols(static_cast<int>(shown.size()));
    grid.setRows(rows.recordCount() + 1);
    for (int c = 0; c < static_cast<int>(shown.size()); ++c) {
        const QString name = rows.columnNames().at(shown[c]);
        grid.setTextMatrix(0, c, c < captions_.size() ? captions_.at(c) : name);
        for (int r = 0; r < rows.recordCount(); ++r) {
            const db::Field value = rows.at(r, shown[c]);
            grid.setTextMatrix(r + 1, c, formatter_ ? formatter_(name, value) : value.toString());
        }
    }
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVariantList key;
        for (int k : keys)
            key.append(rows.at(r, k).value());
        grid.setRowData(r + 1, key);
    }
    rows_ = std::move(rows);
    quiet.unblock();
    grid.setRow(grid.Rows() > 1 ? 1 : 0);
}

QVariantList DataControl::keyOf(int row) const {
    return grid_ ? grid_->RowData(row).toList() : QVariantList();
}

} // namespace veq::ui
