#include "platform/ui/FlexGrid.h"

#include "platform/ui/Twips.h"

#include <QHelpEvent>
#include <QHeaderView>
#include <QStyle>
#include <QMouseEvent>
#include <QToolTip>

namespace veq::ui {

namespace {
// Row data lives with the first cell of the row.
constexpr int kRowDataRole = Qt::UserRole + 1;

// A value the operator looks up by (a code, a date, a number) has no letters; it is never cut.
bool isKeyValue(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter())
            return false;
    return !text.trimmed().isEmpty();
}
} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
    connect(this, &QTableWidget::currentCellChanged, this, [this] { emit RowColChange(); });
    connect(this, &QTableWidget::cellClicked, this, [this] { emit Click(); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit DblClick(); });
    // The old grid raised DblClick wherever it was double-clicked: on its title row and below
    // its last row too, which is how an empty list is asked for its first record.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this] { emit DblClick(); });
}

void FlexGrid::setRows(int rows) {
    const int data = std::max(rows, 1) - 1;
    const int before = rowCount();
    setRowCount(data);
    for (int r = before; r < data; ++r)
        for (int c = 0; c < columnCount(); ++c)
            dataItem(r + 1, c);
}

void FlexGrid::setCols(int cols) {
    const int before = columnCount();
    setColumnCount(std::max(cols, 0));
    colAlignment_.resize(static_cast<size_t>(columnCount()), General);
    designedWidth_.resize(static_cast<size_t>(columnCount()), -1);
    neededWidth_.resize(static_cast<size_t>(columnCount()), 0);
    for (int c = before; c < columnCount(); ++c) {
        headerItem(c);
        for (int r = 1; r < Rows(); ++r)
            dataItem(r, c);
    }
}

QTableWidgetItem* FlexGrid::dataItem(int row, int col) {
    QTableWidgetItem* it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setTextAlignment(toQt(ColAlignment(col)));
        setItem(row - 1, col, it);
    }
    return it;
}

QTableWidgetItem* FlexGrid::headerItem(int col) {
    QTableWidgetItem* it = horizontalHeaderItem(col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(toQt(LeftCenter));
        setHorizontalHeaderItem(col, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return {};
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return;
    (row == 0 ? headerItem(col) : dataItem(row, col))->setText(text);
    if (row == 0 || isKeyValue(text))
        widenToShow(col, textWidth(text, row == 0));
}

int FlexGrid::textWidth(const QString& text, bool header) const {
    if (header) {
        const int margin = horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin);
        return horizontalHeader()->fontMetrics().horizontalAdvance(text) + 2 * margin + 4;
    }
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

void FlexGrid::widenToShow(int col, int pixels) {
    int& needed = neededWidth_[static_cast<size_t>(col)];
    if (pixels <= needed)
        return;
    needed = pixels;
    applyWidth(col);
}

void FlexGrid::applyWidth(int col) {
    const int designed = designedWidth_[static_cast<size_t>(col)];
    if (designed == 0) { // narrower than a pixel: the column keeps its values out of sight
        setColumnWidth(col, 0);
        return;
    }
    const int needed = neededWidth_[static_cast<size_t>(col)];
    const int current = designed < 0 ? columnWidth(col) : designed;
    if (designed >= 0 || needed > current)
        setColumnWidth(col, std::max(current, needed));
    giveBackWidening();
}

// What the widened columns took beyond the grid's width comes out of the description columns
// (those wider than their header needs), so that the grid still fits where its design did.
void FlexGrid::giveBackWidening() {
    int shown = 0;
    int designedTotal = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const int designed = designedWidth_[static_cast<size_t>(c)];
        if (designed == 0)
            continue;
        shown += columnWidth(c);
        designedTotal += designed < 0 ? columnWidth(c) : designed;
    }
    // A design as wide as the grid was meant to fit inside it: its border is no room for columns.
    const int inside = width() - 2 * frameWidth();
    const int room = designedTotal <= width() ? inside : std::max(inside, designedTotal);
    int over = shown - room;
    while (over > 0) {
        int widest = -1;
        int widestSlack = 0;
        for (int c = 0; c < columnCount(); ++c) {
            if (designedWidth_[static_cast<size_t>(c)] <= 0)
                continue;
            const int slack = columnWidth(c) - neededWidth_[static_cast<size_t>(c)];
            if (slack > widestSlack) {
                widest = c;
                widestSlack = slack;
            }
        }
        if (widest < 0)
            return;
        const int taken = std::min(over, widestSlack);
        setColumnWidth(widest, columnWidth(widest) - taken);
        over -= taken;
    }
}

QString FlexGrid::cellToolTip(int row, int col) const {
    if (row < 1 || row >= Rows() || col < 0 || col >= columnCount())
        return {};
    const QString text = TextMatrix(row, col);
    return textWidth(text, false) > columnWidth(col) ? text : QString();
}

bool FlexGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip = index.isValid() ? cellToolTip(index.row() + 1, index.column())
                                            : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        return true;
    }
    // Cells raise Click and DblClick through the view; the blank area below the rows raises
    // them here, as the old grid did (an empty list is clicked there to be asked for a record).
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !indexAt(mouse->position().toPoint()).isValid()) {
            const bool handled = QTableWidget::viewportEvent(event);
            if (event->type() == QEvent::MouseButtonDblClick)
                emit DblClick();
            else
                emit Click();
            return handled;
        }
    }
    return QTableWidget::viewportEvent(event);
}

int FlexGrid::Row() const {
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

void FlexGrid::setRow(int row) {
    if (row <= 0 || row >= Rows()) {
        if (row == 0)
            setCurrentCell(-1, -1);
        return;
    }
    setCurrentCell(row - 1, std::max(Col(), 0));
}

int FlexGrid::Col() const {
    return currentColumn() < 0 ? 0 : currentColumn();
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= columnCount() || currentRow() < 0)
        return;
    setCurrentCell(currentRow(), col);
}

void FlexGrid::setColSel(int col) {
    Q_UNUSED(col);
    if (currentRow() >= 0)
        selectRow(currentRow());
}

int FlexGrid::TopRow() const {
    const int top = rowAt(0);
    return top < 0 ? (rowCount() > 0 ? 1 : 0) : top + 1;
}

void FlexGrid::setTopRow(int row) {
    if (row < 1 || row >= Rows())
        return;
    // The row goes to the top unless the end of the list is reached first.
    scrollTo(model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

int FlexGrid::ColWidth(int col) const {
    if (col >= 0 && col < columnCount() && designedWidth_[static_cast<size_t>(col)] >= 0)
        return static_cast<int>(pixelsToTwips(designedWidth_[static_cast<size_t>(col)]));
    return static_cast<int>(pixelsToTwips(columnWidth(col)));
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= columnCount())
        return;
    designedWidth_[static_cast<size_t>(col)] = twipsToPixels(twips);
    applyWidth(col);
}

int FlexGrid::ColAlignment(int col) const {
    return col >= 0 && col < static_cast<int>(colAlignment_.size()) ? colAlignment_[col] : General;
}

void FlexGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= columnCount())
        return;
    colAlignment_[col] = alignment;
    applyColumnAlignment(col);
}

void FlexGrid::applyColumnAlignment(int col) {
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col))
            it->setTextAlignment(toQt(ColAlignment(col)));
}

int FlexGrid::FixedAlignment(int col) const {
    const QTableWidgetItem* it = horizontalHeaderItem(col);
    if (!it)
        return LeftCenter;
    const auto a = Qt::Alignment(it->textAlignment());
    const int h = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    const int v = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
    return h * 3 + v;
}

void FlexGrid::setFixedAlignment(int col, int alignment) {
    if (col < 0 || col >= columnCount())
        return;
    headerItem(col)->setTextAlignment(toQt(alignment));
}

Qt::Alignment FlexGrid::toQt(int alignment) {
    if (alignment < 0 || alignment >= General)
        return Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                       Qt::AlignRight};
    static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                     Qt::AlignBottom};
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

QVariant FlexGrid::RowData(int row) const {
    const QTableWidgetItem* it = row >= 1 && row < Rows() ? item(row - 1, 0) : nullptr;
    return it ? it->data(kRowDataRole) : QVariant();
}

void FlexGrid::setRowData(int row, const QVariant& data) {
    if (row < 1 || row >= Rows() || columnCount() == 0)
        return;
    dataItem(row, 0)->setData(kRowDataRole, data);
}

void FlexGrid::AddItem(const QString& tabbedText) {
    const QStringList cells = tabbedText.split(QLatin1Char('\t'));
    const int row = Rows();
    setRows(row + 1);
    for (int c = 0; c < columnCount() && c < cells.size(); ++c)
        setTextMatrix(row, c, cells.at(c));
}

void FlexGrid::RemoveItem(int row) {
    if (row >= 1 && row < Rows())
        removeRow(row - 1);
}

void FlexGrid::Clear() {
    for (int c = 0; c < columnCount(); ++c) {
        neededWidth_[static_cast<size_t>(c)] = 0;
        applyWidth(c);
        headerItem(c)->setText(QString());
        for (int r = 1; r < Rows(); ++r) {
            QTableWidgetItem* it = dataItem(r, c);
            it->setText(QString());
            it->setData(kRowDataRole, QVariant());
        }
    }
}

} // namespace veq::ui
