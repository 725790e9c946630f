#include "platform/ui/Twips.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace ui = veq::ui;

namespace {

struct PlacementCase {
    QSizeF screen;
    QSizeF form;
    QPointF expected;
};

TEST(Twips, FormsAreCentredAndRaised650TwipsAboveTheMiddle) {
    const PlacementCase cases[] = {
        {{12000, 9000}, {10215, 7620}, {892.5, 40}},
        {{12000, 9000}, {10215, 7170}, {892.5, 265}},
        {{15000, 11250}, {4000, 3000}, {5500, 3475}},
        // Taller than the screen less 1300 twips: at the top, never above it.
        {{12000, 9000}, {10215, 7800}, {892.5, 0}},
        {{12000, 9000}, {10215, 12000}, {892.5, 0}},
    };
    for (const auto& c : cases) {
        const QPointF at = ui::centredAboveMiddle(c.screen, c.form);
        EXPECT_DOUBLE_EQ(at.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(at.y(), c.expected.y());
    }
}

TEST(Twips, FifteenTwipsMakeAPixel) {
    EXPECT_EQ(ui::twipsToPixels(0), 0);
    EXPECT_EQ(ui::twipsToPixels(15), 1);
    EXPECT_EQ(ui::twipsToPixels(10215), 681);
    EXPECT_EQ(ui::twipsToPixels(2160), 144);
    EXPECT_EQ(ui::twipsToPixels(892.5), 60);
    EXPECT_DOUBLE_EQ(ui::pixelsToTwips(800), 12000);
}

TEST(Twips, GeometryFromTwips) {
    QWidget parent;
    QWidget child(&parent);
    ui::setGeometryTwips(&child, 90, 120, 900, 240);
    EXPECT_EQ(child.geometry(), QRect(6, 8, 60, 16));
}

} // namespace
