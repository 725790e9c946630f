#include "platform/ui/Appearance.h"

#include <QApplication>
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

bool setUpAppearance() {
    QApplication::setFont(programFont());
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
