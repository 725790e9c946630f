#pragma once

// FlexGrid: the read-only list grid of the forms, with the flex-grid notions they use.
//
// Rows are numbered as the old grid numbered them: row 0 is the fixed header row (shown as the
// table's header), data rows are 1 to Rows() - 1; a grid without data has Rows() == 1. Columns
// are 0 to Cols() - 1. There is no fixed column.
//
//     fgrTanqu = new ui::FlexGrid(fraDescr);
//     fgrTanqu->setCols(3);
//     fgrTanqu->setTextMatrix(0, 0, u"Nº Tanque"_s);         // header caption
//     fgrTanqu->setColWidth(0, 1200);                           // twips
//     fgrTanqu->setFixedAlignment(0, ui::FlexGrid::CenterCenter);
//     connect(fgrTanqu, &ui::FlexGrid::RowColChange, this, &frmTanqu::fgrTanqu_RowColChange);
//     connect(fgrTanqu, &ui::FlexGrid::DblClick, this, &frmTanqu::fgrTanqu_DblClick);
//     fgrTanqu->setRow(3); fgrTanqu->setTopRow(3); fgrTanqu->setColSel(fgrTanqu->Cols() - 1);
//     const QVariant key = fgrTanqu->RowData(fgrTanqu->Row());   // the row's record key
//
//   Row()/setRow(r), Col()/setCol(c): the current cell. Setting Row to 0 makes the header row
//     current (no data cell current). RowColChange is raised whenever the current cell changes,
//     by the user or by code. Click on a click and DblClick on a double click anywhere on
//     the grid, its titles and the blank area below its rows included.
//   Selection is always whole rows; setColSel() is accepted for the forms' "extend the
//     selection to the last column" and selects the current row.
//   RowData(r)/setRowData(r, v): a value kept with data row r and never shown (its record key).
//     Rows filled by a DataControl carry the values of its key columns (DataControl.h).
//   ColWidth in twips; ColAlignment (data cells) and FixedAlignment (header cell) take the old
//     alignment numbers (enum Alignment).
//   TopRow()/setTopRow(r): the first data row visible at the top.
//   AddItem(text with tabs between cells), RemoveItem(r), Clear() (texts and row data).
//   A column is shown at least as wide as its header and as its values without letters (codes,
//     dates, numbers), and as every value of a column of words from a fixed set (the statement
//     lists' status, "EXPORTADO", marked with setWholeValues), whatever width the form gave it
//     (ColWidth still answers the form's width; a column of width 0 stays hidden). A column of the
//     names the operator looks for (a company's name, an address; setNames) is widened to show
//     its names whole. The columns fit the grid's visible width (a vertical scroll bar left out):
//     what they take beyond it comes out of the description columns down to a few words, then out
//     of headings shown on two lines, then out of the descriptions again, at each step out of the
//     other columns before the names, so a list is not scrolled sideways. A description or name
//     that is cut shows whole in its cell's tooltip (cellToolTip). The operator does not resize
//     the columns.

#include <QTableWidget>

namespace veq::ui {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Alignment {
        LeftTop = 0,
        LeftCenter = 1,
        LeftBottom = 2,
        CenterTop = 3,
        CenterCenter = 4,
        CenterBottom = 5,
        RightTop = 6,
        RightCenter = 7,
        RightBottom = 8,
        General = 9,
    };

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return 1; }

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    void setColSel(int col);

    int TopRow() const;
    void setTopRow(int row);

    int ColWidth(int col) const; // twips
    // The column holds words from a fixed set (a status, a kind): its values are never cut.
    void setWholeValues(int col);
    // The column holds the names the operator looks for: shown whole where the grid has width to
    // spare, and the last to give width up.
    void setNames(int col);
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);

    QVariant RowData(int row) const;
    void setRowData(int row, const QVariant& data);

    void AddItem(const QString& tabbedText);
    void RemoveItem(int row);
    // Empties every cell (header captions included) and the row data; keeps Rows and Cols.
    void Clear();

    static Qt::Alignment toQt(int alignment);

    // The whole text of a data cell that its column cuts; empty when the cell shows it whole.
    QString cellToolTip(int row, int col) const;

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

signals:
    void Click();
    void DblClick();
    void RowColChange();

private:
    QTableWidgetItem* dataItem(int row, int col);
    QTableWidgetItem* headerItem(int col);
    void applyColumnAlignment(int col);
    int textWidth(const QString& text, bool header) const;
    int headingWidth(const QString& shown) const;
    QString twoLineCaption(const QString& caption, int width) const;
    void fitColumns();

    std::vector<int> colAlignment_;
    std::vector<int> designedWidth_; // pixels, as the form set it; -1 until it sets one
    std::vector<int> valueWidth_;    // pixels the key values need
    std::vector<bool> wholeValues_;  // every value counts as a key value (setWholeValues)
    std::vector<bool> names_;        // a column of names (setNames)
    std::vector<int> wordsWidth_;    // pixels the widest value with letters (a name, a description)
    std::vector<QString> caption_;   // headings as the form set them (shown on two lines if need be)
    bool fitting_ = false;
};

} // namespace veq::ui
