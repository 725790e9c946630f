#include "platform/ui/ListChoice.h"

#include "platform/ui/FlexGrid.h"

#include <QEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace veq::ui {

namespace {

const char kFollowedBy[] = "veqListChoice";

// Two keys read apart (one from the grid, one from a saved form) name the same item: a number read
// as text and as an integer, a date kept as its storage text, are the same value.
bool sameKey(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size() || a.isEmpty())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && a[i].toString() != b[i].toString())
            return false;
    return true;
}

// The same as sameKey, and no item is no item.
bool sameItem(const QVariantList& a, const QVariantList& b) {
    return (a.isEmpty() && b.isEmpty()) || sameKey(a, b);
}

} // namespace

ListChoice::ListChoice(QObject* parent) : QObject(parent) {}

void ListChoice::follow(FlexGrid* grid) {
    if (grid_.get() == grid)
        return;
    if (FlexGrid* before = grid_.get()) {
        disconnect(before, nullptr, this, nullptr);
        before->removeEventFilter(this);
        before->setProperty(kFollowedBy, QVariant());
    }
    grid_ = grid;
    revealOnShow_ = false;
    if (!grid)
        return;
    grid->setProperty(kFollowedBy, QVariant::fromValue(QPointer<QObject>(this)));
    // The row the operator makes current, by a click or a key, is his choice; a row set by the
    // choice itself (a read, a reselection) is not. Followed before the form's own handlers of
    // the change (follow() comes first), which then find the choice made.
    connect(grid, &FlexGrid::RowColChange, this, [this] {
        if (!selecting_ && grid_)
            operatorChose(grid_->Row());
    });
    grid->installEventFilter(this);
}

ListChoice* ListChoice::of(const FlexGrid* grid) {
    if (!grid)
        return nullptr;
    return qobject_cast<ListChoice*>(grid->property(kFollowedBy).value<QPointer<QObject>>());
}

void ListChoice::setScope(const QVariantList& scope) {
    if (sameItem(scope, scope_))
        return;
    scope_ = scope;
    forget();
}

void ListChoice::setMasterItem(const QVariantList& item) {
    if (sameItem(item, masterItem_))
        return;
    if (!key_.isEmpty())
        keptForMaster_.emplace_back(masterItem_, key_);
    masterItem_ = item;
    key_.clear();
    const auto kept = std::find_if(keptForMaster_.begin(), keptForMaster_.end(),
                                   [&](const auto& k) { return sameItem(k.first, item); });
    if (kept != keptForMaster_.end()) {
        key_ = kept->second;
        keptForMaster_.erase(kept);
    }
}

void ListChoice::choose(const QVariantList& key) {
    key_ = keyLength_ >= 0 ? key.mid(0, keyLength_) : key;
}

void ListChoice::forget() {
    key_.clear();
    keptForMaster_.clear();
}

QVariantList ListChoice::keyOf(int row) const {
    if (!grid_ || row < 1 || row >= grid_->Rows())
        return {};
    const QVariantList data = keyOf_ ? keyOf_(row) : grid_->RowData(row).toList();
    return keyLength_ >= 0 ? data.mid(0, keyLength_) : data;
}

int ListChoice::rowOf(const QVariantList& key) const {
    if (!grid_ || key.isEmpty())
        return 0;
    for (int r = 1; r < grid_->Rows(); ++r)
        if (sameKey(keyOf(r), key))
            return r;
    return 0;
}

int ListChoice::row() const {
    return rowOf(key_);
}

QString ListChoice::shownText() const {
    const int r = row();
    if (r < 1)
        return {};
    QStringList cells;
    for (int c = 0; c < grid_->Cols(); ++c) {
        if (grid_->isColumnHidden(c) || grid_->columnWidth(c) <= 0)
            continue;
        const QString text = grid_->TextMatrix(r, c).trimmed();
        if (!text.isEmpty())
            cells << text;
    }
    return cells.join(QStringLiteral(" - "));
}

void ListChoice::operatorChose(int row) {
    // No row current (a grid emptied) is no choice.
    if (row < 1)
        return;
    const QVariantList key = keyOf(row);
    if (sameKey(key, key_))
        return;
    key_ = key;
    emit changed();
}

ListChoice::Scroll ListChoice::scroll() const {
    Scroll kept;
    if (!grid_)
        return kept;
    kept.vertical = grid_->verticalScrollBar()->value();
    kept.horizontal = grid_->horizontalScrollBar()->value();
    kept.topRow = grid_->rowAt(0) + 1;
    kept.topKey = keyOf(kept.topRow);
    kept.chosenAt = shownAt(row());
    return kept;
}

std::optional<int> ListChoice::shownAt(int row) const {
    if (row < 1)
        return std::nullopt;
    const QRect shown = grid_->visualRect(grid_->model()->index(row - 1, 0));
    if (!shown.isValid() || !grid_->viewport()->rect().contains(shown.center()))
        return std::nullopt;
    return shown.top();
}

void ListChoice::restore(const Scroll& kept) {
    grid_->horizontalScrollBar()->setValue(kept.horizontal);
    QScrollBar* bar = grid_->verticalScrollBar();
    // The row that showed first shows first again, wherever a read sorted it; in its old place
    // the view is put back as it was, to the pixel.
    const int top = rowOf(kept.topKey);
    if (top > 0 && top != kept.topRow)
        grid_->setTopRow(top);
    else
        bar->setValue(kept.vertical);
    // The chosen row that showed shows at the same height, wherever it now sorts: the row under
    // the pointer is still the one pressed.
    const int chosen = row();
    if (!kept.chosenAt || chosen < 1)
        return;
    const int moved =
        grid_->visualRect(grid_->model()->index(chosen - 1, 0)).top() - *kept.chosenAt;
    if (moved == 0)
        return;
    const bool perPixel = grid_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
    bar->setValue(bar->value() + (perPixel ? moved : moved / grid_->rowHeight(chosen - 1)));
}

void ListChoice::selectRow(int row) {
    const QScopedValueRollback guard(selecting_, true);
    grid_->setRow(row);
    if (row > 0)
        grid_->setColSel(grid_->Cols() - 1);
}

void ListChoice::refill(const std::function<void()>& fill, View view, Otherwise otherwise) {
    if (!grid_) {
        fill();
        return;
    }
    const Scroll kept = scroll();
    // Where the chosen item shows now (or the current row, once it went): the row that holds
    // the one after it once it is gone.
    const int listed = row();
    const int place = listed > 0 ? listed : grid_->Row();
    {
        const QScopedValueRollback guard(selecting_, true);
        fill();
    }
    if (!grid_)
        return;
    const int rows = grid_->Rows();
    int chosen = row();
    if (chosen == 0 && rows > 1 && otherwise != Otherwise::None)
        chosen = otherwise == Otherwise::SamePlace && place > 0 ? std::min(place, rows - 1) : 1;
    selectRow(chosen);
    // Setting the current row scrolls a shown grid to it: the view goes back as it was.
    restore(kept);
    const QVariantList key = keyOf(chosen);
    if (!sameKey(key, key_)) {
        key_ = key;
        emit changed();
    }
    if (view == View::ChosenInView)
        bringIntoView();
}

void ListChoice::select(View view, Otherwise otherwise) {
    refill([] {}, view, otherwise);
}

void ListChoice::bringIntoView() {
    const int r = row();
    if (!grid_ || r < 1)
        return;
    if (!grid_->isVisible()) {
        // Not laid out yet: the view is computed once the grid shows.
        revealOnShow_ = true;
        return;
    }
    revealOnShow_ = false;
    grid_->scrollTo(grid_->model()->index(r - 1, 0), QAbstractItemView::EnsureVisible);
}

bool ListChoice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && revealOnShow_ && grid_ && grid_.is(watched))
        bringIntoView();
    return QObject::eventFilter(watched, event);
}

} // namespace veq::ui
