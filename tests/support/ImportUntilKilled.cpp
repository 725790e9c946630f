// A small import process for the test that ends an import midway: imports one listed file into
// the test program folder's database (found through the environment the test passes on) and,
// once a few sections are stored, says "MIDWAY" and waits to be killed.
//
//   import_until_killed <folder> <file name>
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using namespace veq;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    auto db = db::Database::open(win::databasePath(),
                                 win::databaseKey());
    const import::ListedFile file = import::examineListedFile(*db, QString::fromLocal8Bit(argv[1]),
                                                              QString::fromLocal8Bit(argv[2]));
    if (file.result != import::ListedFile::Result::Accepted)
        return 3;
    int sections = 0;
    const import::FileOutcome outcome = import::EMPRSimp(*db, file.state, [&sections] {
        if (++sections < 3)
            return;
        std::puts("MIDWAY");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    });
    return outcome.imported ? 0 : 4;
}
