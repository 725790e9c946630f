// The program's event filters and the widgets they watch going: a widget's destruction still
// sends events through its filters (it loses the focus, hides, its viewport goes) after its own
// class's destructor ran. Under the sanitizers (scripts/test-sanitizers.sh), a filter that calls
// the widget's class then, or casts it back to it, stops the program.

#include "Gui.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/ValueRules.h"
#include "platform/ui/Watched.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace veq::test {
namespace {

// Records, for every event the watched box gets, whether the box is still known (by address) and
// still whole.
class Probe : public QObject {
public:
    explicit Probe(QPlainTextEdit* box) : watched_(box) { box->installEventFilter(this); }

    struct Seen {
        bool known;
        bool whole;
    };
    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        seen.push_back({watched_.is(watched), watched_.get() != nullptr});
        return false;
    }

private:
    ui::Watched<QPlainTextEdit> watched_;
};

// The box loses the focus as it goes: the event reaches its filters when it is a QWidget no more
// than that, and the filter knows it by its address but has it whole no more.
TEST(WatchedTest, ABoxBeingDestroyedIsKnownByItsAddressButNoLongerWhole) {
    QWidget window;
    auto* box = new QPlainTextEdit(&window);
    window.show();
    focus(box);
    ASSERT_TRUE(box->hasFocus());
    Probe probe(box);
    ui::Watched<QPlainTextEdit> held(box);
    ASSERT_EQ(held.get(), box);

    delete box;

    const bool goneWhileKnown =
        std::any_of(probe.seen.begin(), probe.seen.end(),
                    [](const Probe::Seen& s) { return s.known && !s.whole; });
    EXPECT_TRUE(goneWhileKnown) << "no event reached the filter during the destruction";
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_FALSE(held.is(nullptr));
}

// A window of the program's controls, each with its filters, one of them focused and going.
class ControlsGoing : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        grid = new ui::FlexGrid(window.get());
        grid->setGeometry(0, 0, 200, 120);
        grid->setCols(2);
        grid->setRows(4);
        for (int row = 1; row < 4; ++row) {
            grid->setTextMatrix(row, 0, QString::number(row));
            grid->setRowData(row, QVariantList{row});
        }
        choice = new ui::ListChoice(window.get());
        choice->follow(grid);
        lines = new QPlainTextEdit(window.get());
        lines->setGeometry(0, 130, 200, 60);
        line = new QLineEdit(window.get());
        line->setGeometry(0, 200, 200, 24);
        line->setMaxLength(10);
        number = new QLineEdit(window.get());
        number->setGeometry(0, 230, 200, 24);
        ui::applyQuantityRule(number, 4, 2);
        ui::onValidate(number, [](bool&) {});
        ui::onLostFocus(number, [] {});
        ui::applyFileTextRule(window.get());
        window->show();
        settle();
    }

    QWidget* control(const std::string& name) const {
        if (name == "Grid")
            return grid;
        if (name == "LinesBox")
            return lines;
        if (name == "LineBox")
            return line;
        return number;
    }

    std::unique_ptr<QWidget> window;
    QPointer<ui::FlexGrid> grid;
    ui::ListChoice* choice = nullptr;
    QPointer<QPlainTextEdit> lines;
    QPointer<QLineEdit> line;
    QPointer<QLineEdit> number;
};

// The control goes while it has the focus (its refusal's words shown beside it, where it takes
// them), and the window with the others goes after it: nothing of a control is called once it is
// going, and the ones left still take what is typed.
TEST_P(ControlsGoing, GoWithTheirFiltersInstalled) {
    QPointer<QWidget> going = control(GetParam());
    type(going, QStringLiteral("1a"));
    if (going == number)
        ASSERT_FALSE(ui::shownRefusal(number).isEmpty());
    ASSERT_TRUE(going->hasFocus());

    delete going.data();
    settle();

    EXPECT_TRUE(going.isNull());
    if (lines) {
        type(lines, QStringLiteral("ok"));
        EXPECT_EQ(lines->toPlainText(), QStringLiteral("ok"));
    }
    QLineEdit* left = line ? line.data() : number.data();
    type(left, QStringLiteral("12"));
    EXPECT_EQ(left->text(), QStringLiteral("12"));
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(EachControl, ControlsGoing,
                         ::testing::Values("Grid", "LinesBox", "LineBox", "NumberBox"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace veq::test
