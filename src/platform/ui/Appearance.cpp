#include "platform/ui/Appearance.h"

#include "platform/ui/Placement.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace veq::ui {

QFont programFont() {
    // Liberation Sans has Arial's widths, the widths the forms' captions were measured in.
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QIcon programIcon() {
    // The desktop entry's picture (packaging/veq.svg), drawn here so that the program needs no
    // image plug-in: a fuel pump with its hose and the program's name.
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / 64.0, side / 64.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x90, 0x30, 0x00));
        p.drawRoundedRect(QRectF(6, 10, 34, 48), 4, 4);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12, 16, 22, 14), 2, 2);
        QPainterPath hose(QPointF(40, 22));
        hose.lineTo(48, 22);
        hose.arcTo(QRectF(42, 22, 12, 12), 90, -90);
        hose.lineTo(54, 48);
        hose.arcTo(QRectF(46, 44, 8, 8), 0, -180);
        hose.lineTo(46, 34);
        hose.lineTo(40, 34);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x00, 0x00, 0x80), 4));
        p.drawPath(hose);
        if (side >= 32) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(12);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(6, 38, 34, 16), Qt::AlignCenter, QStringLiteral("VEQ"));
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool setUpAppearance() {
    QApplication::setFont(programFont());
    QApplication::setWindowIcon(programIcon());
    nameTheProgramInTitles();
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(qApp);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    if (!loaded->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

} // namespace veq::ui
