#include "common/ui/StatementRows.h"

#include <QTableWidget>

namespace veq::common {

namespace {
constexpr int kNmuncpRole = Qt::UserRole;
constexpr int kNseqncRole = Qt::UserRole + 1;
} // namespace

void setRowKey(QTableWidget* grid, int row, const StatementKey& key) {
    QTableWidgetItem* item = grid->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, 0, item);
    }
    item->setData(kNmuncpRole, key.NMUNCP);
    item->setData(kNseqncRole, key.NSEQNC);
}

std::optional<StatementKey> rowKey(const QTableWidget* grid, int row) {
    if (row < 0 || row >= grid->rowCount())
        return std::nullopt;
    const QTableWidgetItem* item = grid->item(row, 0);
    if (!item || !item->data(kNmuncpRole).isValid() || !item->data(kNseqncRole).isValid())
        return std::nullopt;
    return StatementKey{item->data(kNmuncpRole).toInt(), item->data(kNseqncRole).toInt()};
}

} // namespace veq::common
