#include "Gui.h"
#include "TestProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = veq::ui;
namespace test = veq::test;

namespace {

QStringList rowTexts(const ui::FlexGrid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells;
}

TEST(FlexGrid, RowsCountTheFixedHeaderRow) {
    ui::FlexGrid grid;
    grid.setCols(2);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Row(), 0);
    grid.setTextMatrix(0, 0, QStringLiteral("Nº Tanque"));
    grid.AddItem(QStringLiteral("1\tGasolina"));
    grid.AddItem(QStringLiteral("2\tDiesel"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Nº Tanque"));
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{QStringLiteral("2"), QStringLiteral("Diesel")}));
    grid.setTextMatrix(1, 1, QStringLiteral("Álcool"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("Álcool"));
    EXPECT_EQ(grid.TextMatrix(5, 0), QString()); // outside the grid: nothing
    grid.RemoveItem(1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("2"));
}

TEST(FlexGrid, RowDataStaysWithItsRow) {
    ui::FlexGrid grid;
    grid.setCols(1);
    grid.setRows(4);
    for (int r = 1; r < 4; ++r) {
        grid.setTextMatrix(r, 0, QStringLiteral("Tanque %1").arg(r));
        grid.setRowData(r, r * 10);
    }
    grid.RemoveItem(1);
    EXPECT_EQ(grid.RowData(1).toInt(), 20);
    EXPECT_EQ(grid.RowData(2).toInt(), 30);
    EXPECT_FALSE(grid.RowData(0).isValid());
    grid.setTextMatrix(1, 0, QStringLiteral("outro texto"));
    EXPECT_EQ(grid.RowData(1).toInt(), 20);
}

TEST(FlexGrid, ChangingTheCurrentRowFromCodeRaisesRowColChange) {
    ui::FlexGrid grid;
    grid.setCols(3);
    grid.setRows(6);
    QSignalSpy changes(&grid, &ui::FlexGrid::RowColChange);
    grid.setRow(3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(changes.count(), 1);
    grid.setCol(2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(changes.count(), 2);
    grid.setColSel(grid.Cols() - 1);
    const auto selected = grid.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row() + 1, 3);
    grid.setRow(0);
    EXPECT_EQ(grid.Row(), 0);
}

TEST(FlexGrid, ClicksOnRowsRaiseRowColChangeClickAndDblClick) {
    QWidget window;
    auto* grid = new ui::FlexGrid(&window);
    grid->setGeometry(0, 0, 300, 200);
    grid->setCols(2);
    grid->setRows(4);
    window.show();
    QStringList events;
    QObject::connect(grid, &ui::FlexGrid::RowColChange,
                     [&] { events << QStringLiteral("RowColChange"); });
    QObject::connect(grid, &ui::FlexGrid::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(grid, &ui::FlexGrid::DblClick, [&] { events << QStringLiteral("DblClick"); });
    const QRect cell = grid->visualItemRect(grid->item(1, 0)); // row 2
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->Row(), 2);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(events.first(), QStringLiteral("RowColChange"));
    EXPECT_TRUE(events.contains(QStringLiteral("Click")));
    EXPECT_EQ(events.last(), QStringLiteral("DblClick"));
}

// A click anywhere on the grid raises Click, a double click DblClick, as the old grid did: an
// empty list is asked for its first record on its titles or its blank area.
struct DoubleClickPlace {
    const char* name;
    int dataRows;
    int row; // as test::doubleClickGrid takes it
};

class FlexGridDoubleClick : public ::testing::TestWithParam<DoubleClickPlace> {};

TEST_P(FlexGridDoubleClick, AClickRaisesClickAndADoubleClickDblClickOnce) {
    const DoubleClickPlace place = GetParam();
    QWidget window;
    auto* grid = new ui::FlexGrid(&window);
    grid->setGeometry(0, 0, 300, 200);
    grid->setCols(2);
    grid->setRows(place.dataRows + 1);
    window.show();
    QSignalSpy clicks(grid, &ui::FlexGrid::Click);
    test::clickGrid(grid, place.row);
    EXPECT_EQ(clicks.count(), 1);
    QSignalSpy doubleClicks(grid, &ui::FlexGrid::DblClick);
    test::doubleClickGrid(grid, place.row);
    EXPECT_EQ(doubleClicks.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, FlexGridDoubleClick,
    ::testing::Values(DoubleClickPlace{"EmptyGridTitles", 0, 0},
                      DoubleClickPlace{"EmptyGridBlankArea", 0, -1},
                      DoubleClickPlace{"FilledGridTitles", 2, 0},
                      DoubleClickPlace{"FilledGridDataRow", 2, 2},
                      DoubleClickPlace{"FilledGridBelowTheLastRow", 2, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlexGrid, ColumnWidthsAreInTwipsAndAlignmentsUseTheOldNumbers) {
    ui::FlexGrid grid;
    grid.setCols(2);
    grid.setRows(2);
    grid.setColWidth(0, 1500);
    EXPECT_EQ(grid.columnWidth(0), 100);
    EXPECT_EQ(grid.ColWidth(0), 1500);
    grid.setFixedAlignment(1, ui::FlexGrid::CenterCenter);
    EXPECT_EQ(grid.FixedAlignment(1), ui::FlexGrid::CenterCenter);
    EXPECT_EQ(Qt::Alignment(grid.horizontalHeaderItem(1)->textAlignment()), Qt::AlignCenter);
    grid.setColAlignment(0, ui::FlexGrid::RightCenter);
    EXPECT_EQ(Qt::Alignment(grid.item(0, 0)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
}

// Whatever the form designed, the columns fit inside the grid (no sideways scrolling) with
// every heading and key value whole: a description gives back its room first (its text whole
// in its tooltip), then headings take two lines.
struct ColumnDesign {
    const char* name;
    int gridWidth;        // pixels
    int firstTwips;       // the first column, a date; its heading is wide
    int descriptionTwips; // the second column, a description
    const char* firstHeading;
    const char* secondHeading;
    int shownFirst;       // the first column's width, or -1 where the fit decides it
    int shownSecond;      // the second column's width, or -1 where the fit decides it
    int leastSecond = 0;  // the second column's least width
};

class FlexGridColumnDesign : public ::testing::TestWithParam<ColumnDesign> {};

TEST_P(FlexGridColumnDesign, ColumnsFitInsideTheGridWithHeadingsAndKeysWhole) {
    const ColumnDesign design = GetParam();
    QWidget window;
    auto* grid = new ui::FlexGrid(&window);
    grid->setGeometry(0, 0, design.gridWidth, 120);
    grid->setCols(2);
    grid->setRows(1);
    window.show();
    grid->setColWidth(0, design.firstTwips);
    grid->setColWidth(1, design.descriptionTwips);
    const QString first = QString::fromUtf8(design.firstHeading);
    const QString second = QString::fromUtf8(design.secondHeading);
    grid->setTextMatrix(0, 0, first);
    grid->setTextMatrix(0, 1, second);
    const QString date = QStringLiteral("01/01/2001");
    const QString description = QStringLiteral("Álcool Etílico Hidratado Combustível");
    grid->AddItem(date + u'\t' + description);
    test::settle();

    EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
    if (design.shownFirst >= 0) {
        EXPECT_EQ(grid->columnWidth(0), design.shownFirst);
    }
    if (design.shownSecond >= 0) {
        EXPECT_EQ(grid->columnWidth(1), design.shownSecond);
    }
    EXPECT_GE(grid->columnWidth(1), design.leastSecond);
    // The form reads back its headings and widths as it set them.
    EXPECT_EQ(grid->TextMatrix(0, 0), first);
    EXPECT_EQ(grid->TextMatrix(0, 1), second);
    EXPECT_EQ(grid->ColWidth(1), design.descriptionTwips);
    // Every heading line shows whole, and the header row is as tall as its lines.
    const QFontMetrics heading = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < 2; ++c) {
        const QStringList lines = grid->horizontalHeaderItem(c)->text().split(u'\n');
        EXPECT_LE(lines.size(), 2);
        EXPECT_EQ(lines.join(u' '), grid->TextMatrix(0, c));
        for (const QString& line : lines)
            EXPECT_LE(heading.horizontalAdvance(line), grid->columnWidth(c)) << line.toStdString();
        EXPECT_GE(grid->horizontalHeader()->height(), lines.size() * heading.height());
    }
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(date));
    const bool cut = grid->fontMetrics().horizontalAdvance(description) > grid->columnWidth(1);
    EXPECT_EQ(grid->cellToolTip(1, 1), cut ? description : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Designs, FlexGridColumnDesign,
    ::testing::Values(
        // The design is kept where it fits, the first column widened to its heading.
        ColumnDesign{"NarrowerThanTheGrid", 300, 600, 1995, "Um título bem mais largo", "Descrição",
                     -1, 133},
        ColumnDesign{"ExactlyTheGridsWidth", 300, 600, 3900, "Um título bem mais largo",
                     "Descrição", -1, -1},
        ColumnDesign{"ADescriptionWiderThanTheGrid", 300, 600, 6000, "Um título bem mais largo",
                     "Descrição", -1, -1},
        ColumnDesign{"HeadingsWiderThanTheGrid", 250, 1500, 1500,
                     "Data do Último Laudo de Integridade", "Nº de Compartimentos", -1, -1},
        // A long heading takes two lines before a description is cut to its short heading.
        ColumnDesign{"ALongHeadingBreaksBeforeADescriptionIsCutToItsHeading", 240, 1800, 1500,
                     "Data do Último Laudo de Integridade", "Filtro", -1, -1, 80}),
    [](const auto& info) { return std::string(info.param.name); });

// A column of names takes the width the grid has left to show its names whole; where the grid
// has none, the other columns give theirs first, and a name cut at last is whole in its tooltip.
struct NamesRoom {
    const char* name;
    int descriptionRoom; // pixels the grid leaves the description beside a whole name and date
    bool nameWhole;
    bool descriptionWhole;
};

class FlexGridNames : public ::testing::TestWithParam<NamesRoom> {};

TEST_P(FlexGridNames, AreShownWholeWhereTheGridHasRoomAndCutLast) {
    const NamesRoom room = GetParam();
    const QString name = QStringLiteral("AUTO POSTO COMÉRCIO DE COMBUSTÍVEIS DE SÃO JOSÉ LTDA");
    const QString description = QStringLiteral("Álcool Etílico Hidratado Combustível");
    const QString date = QStringLiteral("01/01/2001");
    QWidget window;
    auto* grid = new ui::FlexGrid(&window);
    grid->setCols(3);
    grid->setRows(1);
    window.show();
    // As the forms design it: the name's column narrower than its names.
    grid->setColWidth(0, 1500);
    grid->setColWidth(1, 3000);
    grid->setColWidth(2, 900);
    grid->setTextMatrix(0, 0, QStringLiteral("Razão Social"));
    grid->setTextMatrix(0, 1, QStringLiteral("Produto"));
    grid->setTextMatrix(0, 2, QStringLiteral("Data"));
    grid->setNames(0);
    grid->AddItem(name + u'\t' + description + u'\t' + date);
    test::settle();
    // A cell's text with its margins.
    const auto needs = [&](const QString& text) {
        return grid->fontMetrics().horizontalAdvance(text) + 8;
    };
    const int frame = grid->width() - grid->viewport()->width();
    grid->resize(needs(name) + needs(date) + room.descriptionRoom + frame, 120);
    test::settle();

    EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2),
              grid->viewport()->width());
    EXPECT_GE(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(date));
    EXPECT_EQ(grid->cellToolTip(1, 0).isEmpty(), room.nameWhole);
    EXPECT_EQ(grid->cellToolTip(1, 1).isEmpty(), room.descriptionWhole);
    if (!room.nameWhole) {
        EXPECT_EQ(grid->cellToolTip(1, 0), name);
    }
    // The form reads back the width it designed.
    EXPECT_EQ(grid->ColWidth(0), 1500);
}

INSTANTIATE_TEST_SUITE_P(Rooms, FlexGridNames,
                         ::testing::Values(NamesRoom{"WidthToSpare", 260, true, true},
                                           NamesRoom{"TheDescriptionGivesWidthFirst", 120, true,
                                                     false},
                                           NamesRoom{"TheNameIsCutLast", -150, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlexGrid, TopRowScrollsARowToTheTop) {
    QWidget window;
    auto* grid = new ui::FlexGrid(&window);
    grid->setGeometry(0, 0, 300, 120);
    grid->setCols(1);
    grid->setRows(51);
    window.show();
    EXPECT_EQ(grid->TopRow(), 1);
    grid->setTopRow(20);
    veq::test::settle();
    EXPECT_EQ(grid->TopRow(), 20);
}

// A data control over a small table of the test's own database.
class DataControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = folder.open();
        db->execute(QStringLiteral("CREATE TABLE TMP_GRADE (NTANQU INTEGER, DPRODT TEXT, "
                                   "QCAPCD REAL, NSEQNC INTEGER)"));
        const std::vector<std::tuple<int, QString, std::optional<double>, int>> rows = {
            {2, QStringLiteral("Diesel"), 15.5, 7},
            {1, QStringLiteral("Gasolina"), std::nullopt, 7},
            {3, QStringLiteral("O'Brien"), 30.0, 8},
        };
        for (const auto& [n, d, q, s] : rows)
            db->execute(QStringLiteral("INSERT INTO TMP_GRADE VALUES (?, ?, ?, ?)"), {n, d, q, s});
        grid = new ui::FlexGrid(&window);
        data = new ui::DataControl(&window);
        data->bind(grid);
        data->setDatabase(db.get());
    }
    veq::test::TestProgramFolder folder;
    std::unique_ptr<veq::db::Database> db;
    QWidget window;
    ui::FlexGrid* grid = nullptr;
    ui::DataControl* data = nullptr;
};

TEST_F(DataControlTest, RefreshFillsTheGridWithCaptionsAndRowKeys) {
    data->setRecordSource(QStringLiteral("SELECT NTANQU, DPRODT, QCAPCD, NSEQNC FROM TMP_GRADE "
                                         "WHERE NSEQNC = ? ORDER BY NTANQU"),
                          {7});
    data->setCaptions({QStringLiteral("Nº Tanque"), QStringLiteral("Produto")});
    data->setKeyColumns({QStringLiteral("nseqnc"), QStringLiteral("NTANQU")});
    QSignalSpy changes(grid, &ui::FlexGrid::RowColChange);
    data->Refresh();
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(rowTexts(*grid, 0),
              (QStringList{QStringLiteral("Nº Tanque"), QStringLiteral("Produto")}));
    EXPECT_EQ(rowTexts(*grid, 1), (QStringList{QStringLiteral("Gasolina"), QString()}));
    EXPECT_EQ(rowTexts(*grid, 2), (QStringList{QStringLiteral("Diesel"), QStringLiteral("15.5")}));
    EXPECT_EQ(data->keyOf(2), (QVariantList{7, 2}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(DataControlTest, ColumnsWithoutCaptionShowTheirNamesAndAnEmptyResultLeavesTheHeader) {
    data->setRecordSource(QStringLiteral("SELECT DPRODT, NTANQU FROM TMP_GRADE WHERE NSEQNC = ?"),
                          {99});
    data->Refresh();
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(rowTexts(*grid, 0),
              (QStringList{QStringLiteral("DPRODT"), QStringLiteral("NTANQU")}));
}

TEST_F(DataControlTest, TextFromTheUserReachesTheQueryOnlyAsAParameter) {
    data->setRecordSource(QStringLiteral("SELECT DPRODT FROM TMP_GRADE WHERE DPRODT = ?"),
                          {QStringLiteral("O'Brien")});
    data->Refresh();
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("O'Brien"));
}

TEST_F(DataControlTest, AFailingQueryRaisesAndLeavesTheGridAsItWas) {
    data->setRecordSource(QStringLiteral("SELECT DPRODT FROM TMP_GRADE ORDER BY DPRODT"));
    data->Refresh();
    data->setRecordSource(QStringLiteral("SELECT NADA FROM TMP_GRADE"));
    EXPECT_THROW(data->Refresh(), veq::db::EngineError);
    data->setRecordSource(QStringLiteral("SELECT DPRODT FROM TMP_GRADE"));
    data->setKeyColumns({QStringLiteral("NTANQU")});
    EXPECT_THROW(data->Refresh(), veq::db::EngineError);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Diesel"));
}

TEST_F(DataControlTest, AFormatterDecidesTheShownText) {
    data->setRecordSource(QStringLiteral("SELECT NTANQU, QCAPCD FROM TMP_GRADE ORDER BY NTANQU"));
    data->setFormatter([](const QString& column, const veq::db::Field& value) {
        if (column == QStringLiteral("QCAPCD"))
            return value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble(), 'f', 2);
        return value.toString();
    });
    data->Refresh();
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("-"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("15.50"));
}

} // namespace
