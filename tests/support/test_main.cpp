// Entry point of the widget tests: one QApplication (offscreen platform) for every test.
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef VEQ_TEST_SCREEN_CONFIG
    // A test program that looks at whole screens gets a screen of the size it is about.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VEQ_TEST_SCREEN_CONFIG);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    veq::ui::setUpAppearance();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
