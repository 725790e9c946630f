#include "platform/ui/FlexGrid.h"

#include "platform/ui/Twips.h"

#include <QHelpEvent>
#include <QHeaderView>
#include <QStyle>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolTip>

namespace veq::ui {

namespace {
// Row data lives with the first cell of the row.
constexpr int kRowDataRole = Qt::UserRole + 1;
// How many average characters of a description stay shown before long headings take two lines.
constexpr int kDescriptionRoomChars = 14;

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
    // The grid sizes its columns (fitColumns), as the old grid did: a heading it gives two
    // lines is shown whole, never cut short with "...".
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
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
    valueWidth_.resize(static_cast<size_t>(columnCount()), 0);
    wholeValues_.resize(static_cast<size_t>(columnCount()), false);
    names_.resize(static_cast<size_t>(columnCount()), false);
    wordsWidth_.resize(static_cast<size_t>(columnCount()), 0);
    caption_.resize(static_cast<size_t>(columnCount()));
    for (int c = before; c < columnCount(); ++c) {
        headerItem(c);
        for (int r = 1; r < Rows(); ++r)
            dataItem(r, c);
    }
    fitColumns();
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
    if (row == 0)
        return caption_[static_cast<size_t>(col)];
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return;
    if (row == 0) {
        caption_[static_cast<size_t>(col)] = text;
        fitColumns();
        return;
    }
    dataItem(row, col)->setText(text);
    if (text.trimmed().isEmpty())
        return;
    const auto c = static_cast<size_t>(col);
    const bool kept = wholeValues_[c] || isKeyValue(text);
    int& wanted = kept ? valueWidth_[c] : wordsWidth_[c];
    const int needs = textWidth(text, false);
    if (needs > wanted) {
        // A description's first words, a key value or a name changes how the columns fit.
        const bool refit = kept || names_[c] || wanted == 0;
        wanted = needs;
        if (refit)
            fitColumns();
    }
}

int FlexGrid::textWidth(const QString& text, bool header) const {
    if (header) {
        const int margin = horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin);
        return horizontalHeader()->fontMetrics().horizontalAdvance(text) + 2 * margin + 4;
    }
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

// The width a heading needs, on as many lines as it has.
int FlexGrid::headingWidth(const QString& shown) const {
    int widest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, textWidth(line, true));
    return widest;
}

// A heading broken at one of its blanks into the two lines that need the least width; the
// caption itself when it has no blank or fits `width` on one line.
QString FlexGrid::twoLineCaption(const QString& caption, int width) const {
    if (textWidth(caption, true) <= width)
        return caption;
    QString best = caption;
    int bestWidth = textWidth(caption, true);
    for (qsizetype at = caption.indexOf(QLatin1Char(' ')); at > 0;
         at = caption.indexOf(QLatin1Char(' '), at + 1)) {
        const int needs = std::max(textWidth(caption.left(at), true),
                                   textWidth(caption.mid(at + 1), true));
        if (needs < bestWidth) {
            bestWidth = needs;
            best = caption.left(at) + QLatin1Char('\n') + caption.mid(at + 1);
        }
    }
    return best;
}

// Every column starts as wide as the form designed it, and at least as wide as its heading and
// its key values need; a column of names as wide as its widest name. What that takes beyond the
// grid's visible width (a vertical scroll bar left out) comes first out of the descriptions
// (columns wider than their heading and values need) down to a few words, then out of headings
// that two lines show in less width, then out of the descriptions again; at each step out of the
// other columns before the names, so that a list is read across without scrolling sideways and
// its names are cut last.
void FlexGrid::fitColumns() {
    const auto cols = static_cast<size_t>(columnCount());
    if (fitting_ || designedWidth_.size() != cols) // columns being added or removed (setCols)
        return;
    const QScopedValueRollback guard(fitting_, true);
    std::vector<int> width(cols), oneLine(cols), twoLines(cols);
    int over = -viewport()->width();
    for (size_t c = 0; c < cols; ++c) {
        const int designed = designedWidth_[c];
        if (designed == 0) // narrower than a pixel: the column keeps its values out of sight
            continue;
        const QString& caption = caption_[c];
        oneLine[c] = std::max(valueWidth_[c], textWidth(caption, true));
        twoLines[c] = std::max(valueWidth_[c], headingWidth(twoLineCaption(caption, 0)));
        const int base = designed < 0 ? horizontalHeader()->defaultSectionSize() : designed;
        width[c] = std::max({base, oneLine[c], names_[c] ? wordsWidth_[c] : 0});
        over += width[c];
    }
    // A description keeps room for a few words before a heading takes two lines: cut down to its
    // heading's width ("Fil…") it says nothing without its tooltip. A column of codes or fixed
    // words has nothing to cut: it needs no more than its heading and values.
    const int descriptionRoom = fontMetrics().averageCharWidth() * kDescriptionRoomChars;
    std::vector<int> roomyOneLine(cols), roomyTwoLines(cols);
    for (size_t c = 0; c < cols; ++c) {
        const bool description = !wholeValues_[c] && wordsWidth_[c] > 0;
        const int roomy = description ? std::min(width[c], descriptionRoom) : 0;
        roomyOneLine[c] = std::max(oneLine[c], roomy);
        roomyTwoLines[c] = std::max(twoLines[c], roomy);
    }
    for (const std::vector<int>* floor : {&roomyOneLine, &roomyTwoLines, &twoLines}) {
        for (const bool namesToo : {false, true}) {
            while (over > 0) {
                size_t roomiest = cols;
                int most = 0;
                for (size_t c = 0; c < cols; ++c)
                    if ((namesToo || !names_[c]) && width[c] - (*floor)[c] > most) {
                        roomiest = c;
                        most = width[c] - (*floor)[c];
                    }
                if (roomiest == cols)
                    break;
                const int taken = std::min(over, most);
                width[roomiest] -= taken;
                over -= taken;
            }
        }
    }
    for (size_t c = 0; c < cols; ++c) {
        const int col = static_cast<int>(c);
        setColumnWidth(col, width[c]);
        headerItem(col)->setText(twoLineCaption(caption_[c], width[c]));
    }
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitColumns();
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
    fitColumns();
}

void FlexGrid::setNames(int col) {
    if (col < 0 || col >= columnCount())
        return;
    names_[static_cast<size_t>(col)] = true;
    int& names = wordsWidth_[static_cast<size_t>(col)];
    for (int row = 1; row < Rows(); ++row)
        if (!isKeyValue(TextMatrix(row, col)))
            names = std::max(names, textWidth(TextMatrix(row, col), false));
    fitColumns();
}

void FlexGrid::setWholeValues(int col) {
    if (col < 0 || col >= columnCount())
        return;
    wholeValues_[static_cast<size_t>(col)] = true;
    int& values = valueWidth_[static_cast<size_t>(col)];
    for (int row = 1; row < Rows(); ++row)
        values = std::max(values, textWidth(TextMatrix(row, col), false));
    fitColumns();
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
        valueWidth_[static_cast<size_t>(c)] = 0;
        wordsWidth_[static_cast<size_t>(c)] = 0;
        caption_[static_cast<size_t>(c)].clear();
        for (int r = 1; r < Rows(); ++r) {
            QTableWidgetItem* it = dataItem(r, c);
            it->setText(QString());
            it->setData(kRowDataRole, QVariant());
        }
    }
    fitColumns();
}

} // namespace veq::ui
