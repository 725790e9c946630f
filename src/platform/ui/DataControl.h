#pragma once

// DataControl: fills a FlexGrid from a query on an open database connection, as the hidden data
// controls of the list forms did.
//
//     dtaTanqu = new ui::DataControl(this);
//     dtaTanqu->bind(fgrTanqu);
//     dtaTanqu->setDatabase(&state.dbVurez());          // an open veq::db::Database
//     dtaTanqu->setRecordSource(
//         u"SELECT NTANQU, DPRODT, NMUNCP, NSEQNC FROM TB_POSTOTANQU "
//         u"WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY NTANQU"_s,
//         {statement().NMUNCP, statement().NSEQNC});
//     dtaTanqu->setCaptions({u"Nº Tanque"_s, u"Produto"_s});
//     dtaTanqu->setKeyColumns({u"NTANQU"_s});           // carried as row data, not shown
//     dtaTanqu->Refresh();                               // runs the query, fills the grid
//
// Refresh(): Rows = 1 + the number of rows, Cols = the shown columns (the query's columns in
// order, less the key columns); the header row holds the captions given (by position; a column
// without a caption shows its column name); cells hold the values as text, NULL as "". Each data
// row carries, as its RowData, a QVariantList of its key columns' values in the order given
// (empty list without key columns), so a list reads its record key from the row, never back out
// of the shown text. Column widths and alignments set on the grid are kept. After a refresh the
// first data row is current (the header row when there is none).
// A query that fails raises db::EngineError and leaves the grid as it was.
// setFormatter() replaces the default text of a value (e.g. to show a date or decode a code).

#include "platform/db/Param.h"
#include "platform/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace veq::db {
class Database;
}

namespace veq::ui {

class FlexGrid;

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);

    void bind(FlexGrid* grid) { grid_ = grid; }
    void setDatabase(db::Database* database) { database_ = database; }
    void setRecordSource(const QString& sql, const db::Params& params = {});
    void setCaptions(const QStringList& captions) { captions_ = captions; }
    void setKeyColumns(const QStringList& names) { keyColumns_ = names; }
    // Text shown for a value of the named column.
    using Formatter = std::function<QString(const QString& column, const db::Field& value)>;
    void setFormatter(Formatter formatter) { formatter_ = std::move(formatter); }

    void Refresh();

    // The rows of the last refresh.
    const db::Recordset& Recordset() const { return rows_; }
    // Key values of a grid row (RowData as a list).
    QVariantList keyOf(int row) const;

private:
    QPointer<FlexGrid> grid_;
    db::Database* database_ = nullptr;
    QString sql_;
    db::Params params_;
    QStringList captions_;
    QStringList keyColumns_;
    Formatter formatter_;
    db::Recordset rows_;
};

} // namespace veq::ui
