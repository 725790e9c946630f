// A start-up that stops midway through re-keying the operator's database (found through the
// environment the test passes on): before the named step it says "MIDWAY" and waits to be
// killed.
//
//   rekey_until_killed <Backup|FreshCopy|Swap>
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
    const shell::UpgradeStep stop = std::strcmp(argv[1], "Backup") == 0 ? shell::UpgradeStep::Backup
                                    : std::strcmp(argv[1], "Swap") == 0
                                        ? shell::UpgradeStep::Swap
                                        : shell::UpgradeStep::FreshCopy;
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
    return 3; // the database needed no re-key
}
