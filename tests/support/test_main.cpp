// Entry point of the widget tests: one QApplication (offscreen platform) for every test.
#include "Gui.h"
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A home of its own, so that nothing a test does (a folder chooser remembering its folder, a
    // settings or data folder) reaches the real home of whoever runs the tests.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary home folder\n");
        return 1;
    }
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(variable);
#ifdef VEQ_TEST_SCREEN_CONFIG
    // A test program that looks at whole screens gets a screen of the size it is about.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VEQ_TEST_SCREEN_CONFIG);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    veq::ui::setUpAppearance();
    // Pauses in typing are the tests' to make, never the machine's.
    veq::test::driveTypingClock();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
