// A small import process for the tests that end an import midway: runs a batch over the listed
// files of a folder into the test program folder's database (found through the environment the
// test passes on) and, once a few sections of the last file are read, says "MIDWAY" and waits to
// be killed.
//
//   import_until_killed <folder> <file name>...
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
    if (argc < 3)
        return 2;
    auto current = db::Database::open(win::databasePath(), win::databaseKey());
    import::ImportBatch batch(*current, win::databasePath(), win::databaseKey());
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const import::ListedFile file = batch.examine(folder, QString::fromLocal8Bit(argv[i]));
        if (file.result != import::ListedFile::Result::Accepted)
            return 3;
        const bool last = i == argc - 1;
        int sections = 0;
        const import::FileOutcome outcome = batch.import(file.state, [&sections, last] {
            if (!last || ++sections < 3)
                return;
            std::puts("MIDWAY");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        });
        if (!outcome.imported)
            return 4;
    }
    return 0;
}
