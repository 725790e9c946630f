#pragma once

// Twips, the screen in twips and the standard form placements.
//
// The forms' sizes and positions are given in twips; the screen counts 15 twips to a pixel.
// Placement works in twips (floating point, as the old arithmetic did) and converts to pixels
// only when a widget is moved:
//
//     const QPointF at = ui::centredAboveMiddle(ui::screenSizeTwips(), form->sizeTwips());
//     form->moveTwips(at);                       // or simply form->placeCentredAboveMiddle()
//
// See Form.h for the same placements as Form methods.

#include <QPointF>
#include <QSizeF>

class QWidget;

namespace veq::ui {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel.
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

// Size of the primary screen in twips (its pixels times 15).
QSizeF screenSizeTwips();

// Position of the register's and data-entry forms: centred horizontally and 650 twips above the
// vertical centre of the screen. A form so tall that this would put its top above the screen is
// placed at the top (Top 0), so its caption bar stays reachable.
QPointF centredAboveMiddle(const QSizeF& screenTwips, const QSizeF& formTwips);

// Position of the printing and import screens: 2160 twips from the left, 1680 from the top.
inline constexpr QPointF kPrintImportPosition{2160.0, 1680.0};

// Sets a child widget's geometry from twips (left, top, width, height), as a form's design
// gives it.
void setGeometryTwips(QWidget* widget, double left, double top, double width, double height);

} // namespace veq::ui
