// A start-up that stops midway through what it does to the operator's database (found through
// the environment the test passes on), a re-key or an upgrade: before the named step it says
// "MIDWAY" and waits to be killed.
//
//   start_until_killed <Backup|FreshCopy|CarryOver|Swap>
#include "platform/db/Database.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstring>

using namespace veq;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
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
