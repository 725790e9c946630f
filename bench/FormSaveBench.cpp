// A form's save as the operator makes it, from the click on Ok to the box that says "Sucesso",
// beside its floor: the same row written by a bare SQLCipher connection to the same file in one
// transaction. The program is started as the tests start it (its main screen loaded and shown on
// the offscreen platform, the frame opened from it), the Responsável form opened on a statement;
// each save clicks Alterar, types a name over the stored one and clicks Ok on the real widgets.
// Many saves, program and floor in turn; prints the medians, program ÷ floor. The goal is against
// the version before (within 3 ms of its median): build this benchmark there too and run the two
// in turn on one core.
//
//   cmake --build build --target benchmarks && taskset -c 2 build/bench/FormSaveBench [saves]
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "ResponsibleSave.h"
#include "TestProgramFolder.h"
#include "common/SharedState.h"
#include "platform/ui/Appearance.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace veq;

namespace {

constexpr int kWarmUps = 5;

// The disk's own pace, beside the saves: one page written into a file of the data folder and
// flushed to the medium, as each commit's journal and file are. A commit in the rollback journal
// flushes four times (the journal twice, its folder, the file), one in the log once: on a disk
// whose flush is slow, that is the save's time.
class DiskFlush {
public:
    explicit DiskFlush(const QString& folder)
        : fd_(::open(
              QFile::encodeName(QDir(folder).filePath(QStringLiteral("flush.bench"))).constData(),
              O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0)
            throw std::runtime_error("cannot make the flush's file");
    }
    ~DiskFlush() { ::close(fd_); }
    DiskFlush(const DiskFlush&) = delete;
    DiskFlush& operator=(const DiskFlush&) = delete;
    void operator()() {
        ++page_[0];
        if (::pwrite(fd_, page_, sizeof page_, 0) != sizeof page_ || ::fdatasync(fd_) != 0)
            throw std::runtime_error("the flush's file cannot be written");
    }

private:
    int fd_;
    char page_[4096] = {};
};

int measure(int saves) {
    test::TestProgramFolder folder; // the operator's database, settings and WIN.INI
    {
        const auto db = folder.open();
        bench::storeStatementWithResponsible(*db);
    }
    bench::AnsweredBoxes& boxes = bench::answerEveryBox();
    shell::F1_TelaPrincipal screen;
    app::installHooks(screen);
    if (!screen.Load()) {
        std::fprintf(stderr, "benchmark failed: the start was refused: %s\n",
                     qPrintable(boxes.prompts().join(QStringLiteral(" | "))));
        return 1;
    }
    screen.show();
    test::settle();
    auto& form = bench::openResponsibleForm();
    db::Database& program = *common::state().dbVurez;

    const bench::BareDatabase bare;
    const QString journal =
        program.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toUpper();
    DiskFlush flush(folder.dataDir());
    std::vector<double> programMs;
    std::vector<double> floorMs;
    std::vector<double> flushMs;
    for (int n = 0; n < kWarmUps + saves; ++n) {
        const QString name = bench::nameOfSave(n);
        const double ms = bench::saveResponsible(form, boxes, name);
        if (bench::storedName(program) != name)
            throw std::runtime_error("the save said done is not in the database");
        const QString floorName = bench::nameOfSave(n + 1);
        const double floor =
            bench::millisecondsOf([&] { bench::bareSave(bare.handle(), floorName); });
        const double flushed = bench::millisecondsOf(flush);
        if (n >= kWarmUps) {
            programMs.push_back(ms);
            floorMs.push_back(floor);
            flushMs.push_back(flushed);
        }
    }

    const QByteArray floorText =
        QStringLiteral("the same row written by a bare connection in one transaction (the file's "
                       "journal: %1)")
            .arg(journal)
            .toUtf8();
    bench::printHeading("A form's save, the click on Ok to the box \"Sucesso\"",
                        floorText.constData());
    const bench::Comparison times{bench::timingOf(programMs), bench::timingOf(floorMs)};
    bench::printTimes("click to \"Sucesso\"", saves, times);
    std::printf("fastest save: %.2f ms (floor %.2f ms); the disk's flush of one page: median %.2f "
                "ms\ngoal: a median within 3 ms of the version before's, run in turn on the same "
                "core\n",
                times.program.minMs, times.floor.minMs, bench::timingOf(flushMs).medianMs);

    app::removeHooks();
    ui::destroyFormInstances();
    shell::destroyMdiFrame();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own, as the tests have: nothing reaches the real one.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ui::setUpAppearance();
    test::driveTypingClock();
    const int saves = argc > 1 ? std::atoi(argv[1]) : 101;
    int result = 1;
    try {
        result = measure(saves > 0 ? saves : 101);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    }
    common::resetState();
    return result;
}
