#pragma once

// ListChoice: the item of a list grid the operator chose, the one the list's acts go to, held by
// the item's key (the row data its DataControl gives each row), never by a row number.
//
// The row the operator makes current (a click, the arrow keys) is the chosen item. When the grid
// is read again (a return from a form, a save that sorted the item elsewhere, another item
// included or deleted) the row of that key is made current again, wherever it now sorts; when it
// is no longer listed, another row takes its place as the choice says (Otherwise). A read never
// moves the rows under the pointer unless asked to (View): a list that comes to the front keeps
// the operator's view, and the chosen row is brought into view when an act needs it.
//
//     choice = new ui::ListChoice(this);        // in the form's constructor: kept across Unload
//     choice->follow(fgrList);                  // in createControls: the grid of this load
//     choice->setScope({nmuncp, nseqnc});       // its items are this statement's
//     rows->setMasterItem(choice->key());       // a second grid's: the rows of the item chosen
//     choice->refill([&] { dtaList->Refresh(); }, ui::ListChoice::View::ChosenInView);
//     const QVariantList key = choice->key();   // what Alterar and Excluir act on
//     choice->bringIntoView();                  // before a question names it
//     QString named = choice->shownText();      // "10/02/2025 - Tanque - 2"
//
// A grid's row data may carry more than the key (a date shown beside a statement's code):
// setKeyLength() says how many of its first values make the key; a grid filled without a data
// control says where a row's key is with setKeyOf().

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Watched.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace veq::ui {

class ListChoice : public QObject {
    Q_OBJECT
public:
    // How the view is left once the grid is read again.
    enum class View {
        // The rows shown stay where they were: the chosen row, when it showed, shows at the same
        // height (a second click lands on it), otherwise the row that showed first still shows
        // first; a chosen row out of view is not scrolled to (a list coming to the front).
        Kept,
        // As Kept, then scrolled as little as it takes to show the chosen row (a list loaded anew,
        // an act done).
        ChosenInView,
    };
    // What becomes the choice when the chosen item is no longer listed (or none was chosen).
    enum class Otherwise {
        FirstRow,
        // No row: the operator chooses one (a selection grid that asks for a click).
        None,
        // The item that now shows in the row where the chosen one was (the next one after a
        // deletion, the last one when it was last).
        SamePlace,
    };

    explicit ListChoice(QObject* parent = nullptr);

    // The grid the choice is made in (a form's grid is made anew by each of its loads): called
    // before the form connects its own handlers of the grid's RowColChange.
    void follow(FlexGrid* grid);
    FlexGrid* grid() const { return grid_.get(); }
    // The choice that follows `grid`, for a window that fills a grid another window owns (the
    // main screen fills the print list); none when no choice follows it.
    static ListChoice* of(const FlexGrid* grid);
    // How many of the first values of a row's data make its key (all by default).
    void setKeyLength(int values) { keyLength_ = values; }
    // The key of a data row (1 and above), read otherwise than from its row data.
    void setKeyOf(std::function<QVariantList(int row)> keyOf) { keyOf_ = std::move(keyOf); }
    // The items chosen among belong to `scope` (a statement): set to another scope, every choice
    // made in the one before is forgotten.
    void setScope(const QVariantList& scope);
    // The items listed are the rows of `item`, the item chosen in another list (a tank's
    // compartments): set to another item, the choice made among the rows of the one before is
    // kept for it, and the one made among `item`'s rows before comes back (none when none was).
    void setMasterItem(const QVariantList& item);

    // The chosen item's key; empty when none is chosen.
    const QVariantList& key() const { return key_; }
    bool isEmpty() const { return key_.isEmpty(); }
    // Makes the item of `key` the chosen one (an item just included, or whose key an alteration
    // changed); its row is made current when the grid is next read.
    void choose(const QVariantList& key);
    // Forgets the choice, and the one kept for each master item.
    void forget();

    // The grid row (1 and above) that shows the chosen item; 0 when it is not listed.
    int row() const;
    // The key of a grid row; empty for the header row.
    QVariantList keyOf(int row) const;
    // The chosen item as its row shows it: the texts of its shown cells, the blank ones left out,
    // joined by " - "; empty when it is not listed.
    QString shownText() const;

    // Reads the grid again through `fill` and makes the chosen item's row current.
    void refill(const std::function<void()>& fill, View view,
                Otherwise otherwise = Otherwise::FirstRow);
    // Makes the chosen item's row current in the grid as it was just filled (the view as it is).
    void select(View view, Otherwise otherwise = Otherwise::FirstRow);
    // Scrolls the grid as little as it takes to show the chosen row: before an act names it.
    void bringIntoView();

signals:
    // Another item became the chosen one: the operator chose it, or the one chosen is no longer
    // listed and another took its place.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Scroll {
        int vertical = 0;
        int horizontal = 0;
        int topRow = 0;
        QVariantList topKey;
        // Where the chosen row showed in the viewport; none when it did not show.
        std::optional<int> chosenAt;
    };
    std::optional<int> shownAt(int row) const;
    Scroll scroll() const;
    void restore(const Scroll& kept);
    void selectRow(int row);
    int rowOf(const QVariantList& key) const;
    void operatorChose(int row);

    // Asked whole: its destruction still sends events through the choice's filter.
    Watched<FlexGrid> grid_;
    QVariantList key_;
    QVariantList scope_;
    QVariantList masterItem_;
    // The choice made among the rows of each master item other than masterItem_.
    std::vector<std::pair<QVariantList, QVariantList>> keptForMaster_;
    int keyLength_ = -1;
    std::function<QVariantList(int row)> keyOf_;
    // The grid's current row is being set by the choice itself, not by the operator.
    bool selecting_ = false;
    // The chosen row is to be shown once the grid is (a load selects before its form shows).
    bool revealOnShow_ = false;
};

} // namespace veq::ui
