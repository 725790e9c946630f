// A start-up that stops midway through what it does to the operator's database (found through
// the environment the test passes on), a re-key or an upgrade: before the named step it says
// "MIDWAY" and waits to be killed. With "Whole" it runs the start to its end (a test may break
// into it from outside) and writes what the operator would be told.
//
//   start_until_killed <Backup|FreshCopy|CarryOver|Swap|Whole>
#include "platform/db/Database.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <exception>

using namespace veq;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "Whole") == 0) {
        try {
            const shell::OperatorDatabase opened = shell::openOperatorDatabase();
            std::printf(
                "HOW %d\n%s\n%s\n%s\n", int(opened.how), opened.failure.toUtf8().constData(),
                opened.notConfirmed.toUtf8().constData(), opened.ownership.toUtf8().constData());
            return 0;
        } catch (const std::exception& e) {
            std::printf("REFUSED %s\n", e.what());
            return 4;
        }
    }
    const char* const names[] = {"Backup", "FreshCopy", "CarryOver", "Swap"};
    const shell::UpgradeStep steps[] = {shell::UpgradeStep::Backup, shell::UpgradeStep::FreshCopy,
                                        shell::UpgradeStep::CarryOver, shell::UpgradeStep::Swap};
    int named = -1;
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(argv[1], names[i]) == 0)
            named = i;
    if (named < 0)
        return 2;
    const shell::UpgradeStep stop = steps[named];
    shell::UpgradeObserver observer;
    observer.beforeStep = [stop](shell::UpgradeStep step) {
        if (step != stop)
            return;
        std::puts("MIDWAY");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    shell::openOperatorDatabase(observer);
    return 3; // the database needed neither a re-key nor an upgrade
}
