// A small import process for the tests that end an import midway: runs a batch over the listed
// files of a folder into the test program folder's database (found through the environment the
// test passes on) and, once a few sections of the last file are read, says "MIDWAY" and waits to
// be killed. With VEQ_IMPORT_WHOLE set it runs the batch to its end instead, the count of a
// preloaded library's failures (FailFileCalls.cpp, VEQ_FAIL_KILL: killed at the call) started
// before it begins, puts the new database in place as the import screen does, and says "IMPORTED".
//
//   import_until_killed <folder> <file name>...
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

using namespace veq;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const bool whole = std::getenv("VEQ_IMPORT_WHOLE") != nullptr;
    using Arm = void (*)();
    if (const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "veq_fail_arm")); whole && arm)
        arm();
    auto current = db::Database::open(win::databasePath(), win::databaseKey());
    import::ImportBatch batch(*current, win::databasePath(), win::databaseKey());
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const import::ListedFile file = batch.examine(folder, QString::fromLocal8Bit(argv[i]));
        if (file.result != import::ListedFile::Result::Accepted)
            return 3;
        const bool last = i == argc - 1;
        int sections = 0;
        const import::FileOutcome outcome = batch.import(file.state, [&sections, last, whole] {
            if (whole || !last || ++sections < 3)
                return;
            std::puts("MIDWAY");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        });
        if (!outcome.imported)
            return 4;
    }
    if (whole) {
        current.reset();
        batch.replace();
        std::puts("IMPORTED");
    }
    return 0;
}
