#include "common/ui/StatementRows.h"

#include <QBrush>
#include <QTableWidget>

namespace veq::common {

namespace {
constexpr int kNmuncpRole = Qt::UserRole;
constexpr int kNseqncRole = Qt::UserRole + 1;
constexpr int kStatementRole = Qt::UserRole + 2;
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

void setRowStatement(QTableWidget* grid, int row, const ChosenStatement& statement) {
    setRowKey(grid, row, statement.key());
    grid->item(row, 0)->setData(kStatementRole, QVariant::fromValue(statement));
}

std::optional<ChosenStatement> rowStatement(const QTableWidget* grid, int row) {
    if (!rowKey(grid, row))
        return std::nullopt;
    const QVariant value = grid->item(row, 0)->data(kStatementRole);
    if (!value.canConvert<ChosenStatement>())
        return std::nullopt;
    return value.value<ChosenStatement>();
}

void markGoneRows(QTableWidget* grid, int nameColumn) {
    static const QString kExcluido = QStringLiteral(" (excluído)");
    static const QString kSubstituido = QStringLiteral(" (substituído pela importação)");
    for (int row = 0; row < grid->rowCount(); ++row) {
        const std::optional<ChosenStatement> statement = rowStatement(grid, row);
        QTableWidgetItem* name = grid->item(row, nameColumn);
        if (!statement || statement->naoMudou() || !name || name->text().endsWith(kExcluido) ||
            name->text().endsWith(kSubstituido))
            continue;
        name->setText(name->text() + (statement->substituida() ? kSubstituido : kExcluido));
        name->setForeground(QBrush(Qt::gray));
    }
}

} // namespace veq::common
