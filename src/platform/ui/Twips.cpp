#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace veq::ui {

int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double pixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

QSizeF screenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    return {pixelsToTwips(size.width()), pixelsToTwips(size.height())};
}

QPointF centredAboveMiddle(const QSizeF& screenTwips, const QSizeF& formTwips) {
    const double left = (screenTwips.width() - formTwips.width()) / 2.0;
    const double top = (screenTwips.height() - formTwips.height()) / 2.0 - 650.0;
    return {left, top < 0.0 ? 0.0 : top};
}

void setGeometryTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                        twipsToPixels(height));
}

} // namespace veq::ui
