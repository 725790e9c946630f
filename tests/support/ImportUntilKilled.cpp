// A small import process for the tests that end an import midway: runs a batch over the listed
// files of a folder into the test program folder's database (found through the environment the
// test passes on) and, once a few sections of the last file are read, says "MIDWAY" and waits to
// be killed. With --whole it imports every file, puts the new database in place as the import
// screen ends a batch and says "IMPORTED", for the tests that watch the whole import from outside;
// VEQ_IMPORT_WHOLE set does the same, the count of a preloaded library's failures
// (FailFileCalls.cpp, VEQ_FAIL_KILL: killed at the call) started before it begins.
//
//   import_until_killed [--whole] <folder> <file name>...
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

using namespace veq;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool armed = std::getenv("VEQ_IMPORT_WHOLE") != nullptr;
    const bool asked = argc > 1 && std::strcmp(argv[1], "--whole") == 0;
    const bool whole = armed || asked;
    const int first = asked ? 2 : 1;
    if (argc < first + 2)
        return 2;
    using Arm = void (*)();
    if (const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "veq_fail_arm")); armed && arm)
        arm();
    auto current = db::Database::open(win::databasePath(), win::databaseKey());
    import::ImportBatch batch(*current, win::databasePath(), win::databaseKey());
    const QString folder = QString::fromLocal8Bit(argv[first]);
    for (int i = first + 1; i < argc; ++i) {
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
