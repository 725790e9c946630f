// A print service that takes its time, as a busy CUPS does: while it holds the job the screen
// keeps answering (a timer on the interface thread goes on firing), and Cancelar takes the job
// out of the queue with the pages kept in a PDF file.
#include "PrintFixture.h"

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "common/ui/StatementRows.h"
#include "platform/report/PrintJob.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WorkWindow.h"
#include "print/PrintOutput.h"
#include "print/frmImpressao.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace veq::test {
namespace {

using print::frmImpressao;

const QString kConfirma = QStringLiteral("Confirma a Impressão do Memorial?");
const QString kFila = QStringLiteral("fila-lenta");
constexpr int kJob = 7;

// IPP job states.
constexpr int kProcessing = 5;
constexpr int kCanceled = 7;
constexpr int kCompleted = 9;

// Stands in for the print service while it lives. It holds every job, at its submission or
// while printing, until release(); a hold that nobody releases ends after a long while and is
// remembered, so that a frozen interface thread fails the test instead of hanging it.
class SlowPrintService {
public:
    enum class Hold { Submission, Printing };

    explicit SlowPrintService(Hold hold) : hold_(hold) {
        report::setPrintServiceConnector([this] { return std::make_unique<Connection>(*this); });
    }
    ~SlowPrintService() {
        release();
        report::setPrintServiceConnector({});
    }

    void release() { released_ = true; }
    bool heldUntilTimeout() const { return heldUntilTimeout_; }
    bool jobCancelled() const { return cancelled_; }
    QString submittedFile() const { return submitted_; }

private:
    class Connection : public report::PrintServiceConnection {
    public:
        explicit Connection(SlowPrintService& service) : s_(service) {}
        QString chosenPrinter() override { return kFila; }
        int printFile(const QString&, const QString& file, const QString&, QString&) override {
            s_.submitted_ = file;
            if (s_.hold_ == Hold::Submission)
                s_.waitForRelease();
            return kJob;
        }
        int jobState(const QString&, int) override {
            if (s_.cancelled_)
                return kCanceled;
            if (s_.hold_ == Hold::Printing && !s_.released_)
                return kProcessing;
            return kCompleted;
        }
        bool printerStopped(const QString&) override { return false; }
        void cancelJob(const QString&, int id) override { s_.cancelled_ = id == kJob; }

    private:
        SlowPrintService& s_;
    };

    void waitForRelease() {
        const QDeadlineTimer limit(20000);
        while (!released_ && !limit.hasExpired())
            QThread::msleep(5);
        heldUntilTimeout_ = !released_;
    }

    const Hold hold_;
    std::atomic<bool> released_{false};
    std::atomic<bool> heldUntilTimeout_{false};
    std::atomic<bool> cancelled_{false};
    QString submitted_; // written before the hold, read after the job
};

class SlowPrintServiceTest : public PrintFixture {
public:
    void SetUp() override {
        PrintFixture::SetUp();
        print::setPrinterProbe({}); // the print service below decides
        addTanks("S", "P", 1, 12);
    }
    QString keptPdf() const {
        return QDir(pdfDir.path()).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));
    }
    // The print screen with the fixture's statement in its grid, picked with a click.
    void pick(frmImpressao& f) {
        ui::FlexGrid* grid = f.Show();
        grid->setRowCount(1);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("AUTO POSTO TESTE LTDA")));
        common::setRowStatement(grid, 0, {kKey, QStringLiteral("AUTO POSTO TESTE LTDA")});
        grid->setItem(0, 1, new QTableWidgetItem(QString::number(kKey.NMUNCP)));
        grid->setItem(0, 2, new QTableWidgetItem(QString::number(kKey.NSEQNC)));
        clickGrid(grid, 1);
        ASSERT_TRUE(f.Command6->isEnabled());
    }
};

// The window shown while the job is followed, once it is up.
QWidget* workWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == ui::kWorkWindowName && w->isVisible())
            return w;
    return nullptr;
}

TEST_F(SlowPrintServiceTest, TheScreenKeepsAnsweringWhileThePrintServiceHoldsTheJob) {
    SlowPrintService cups(SlowPrintService::Hold::Submission);
    frmImpressao f;
    pick(f);

    // A timer of the interface thread: the service lets the job go only once it has fired a
    // number of times while the job was held, which a frozen interface thread never does.
    constexpr int kTicks = 10;
    int ticks = 0;
    QString shown;
    bool hourglassOverWindow = true;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* window = workWindow();
        if (!window)
            return;
        if (shown.isEmpty()) {
            for (const QLabel* label : window->findChildren<QLabel*>())
                shown += label->text();
            hourglassOverWindow = ui::hourglassShown();
        }
        // Counted while the job is held only: a slow machine may still tick while the
        // released job ends.
        if (ticks < kTicks && ++ticks == kTicks)
            cups.release();
    });
    timer.start();

    DialogScript script;
    script->expectMessage(kConfirma, ui::Yes);
    script->expectMessage(QStringLiteral("Impressão Concluída\r\n\r\nImpressora fila-lenta: "
                                         "trabalho nº 7 (concluído)."),
                          ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    click(f.Command6);
    script->verifyDone();
    timer.stop();

    EXPECT_FALSE(cups.heldUntilTimeout()) << "the timer stopped firing while the job was held";
    EXPECT_EQ(ticks, kTicks);
    EXPECT_EQ(shown.toStdString(), "Enviando o memorial para a impressora fila-lenta.\n"
                                   "Aguarde ou clique em Cancelar.");
    EXPECT_FALSE(hourglassOverWindow) << "Cancelar is offered under the normal pointer";
    EXPECT_EQ(workWindow(), nullptr);
    EXPECT_FALSE(ui::hourglassShown());
    EXPECT_TRUE(f.ArquivoPdf.isEmpty());
    EXPECT_FALSE(QFile::exists(keptPdf()));
    EXPECT_FALSE(cups.submittedFile().isEmpty());
    EXPECT_FALSE(QFile::exists(cups.submittedFile())) << "the spooled pages are not left behind";
}

// Cancelar, however the operator gives it, takes the job out of the queue; the closing message
// says so and where the pages are kept.
TEST_F(SlowPrintServiceTest, CancelarTakesTheHeldJobOutOfTheQueueAndKeepsThePages) {
    struct Case {
        const char* name;
        bool byEsc;
    };
    const Case cases[] = {{"clicking Cancelar", false}, {"pressing Esc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(keptPdf());
        SlowPrintService cups(SlowPrintService::Hold::Printing);
        frmImpressao f;
        pick(f);

        QTimer timer;
        timer.setInterval(20);
        bool pressed = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* window = workWindow();
            if (!window || pressed)
                return;
            pressed = true;
            if (c.byEsc) {
                QTest::keyClick(window, Qt::Key_Escape);
                return;
            }
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Cancelar"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        timer.start();

        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessage(
            QStringLiteral("Impressão não concluída.\r\n\r\nImpressão cancelada: o trabalho nº 7 "
                           "foi retirado da fila da impressora fila-lenta.\r\nO memorial foi "
                           "gravado em PDF no arquivo\r\n") +
                QDir::toNativeSeparators(keptPdf()),
            ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
        click(f.Command6);
        script->verifyDone();
        timer.stop();

        EXPECT_TRUE(pressed);
        EXPECT_TRUE(cups.jobCancelled());
        EXPECT_EQ(f.ArquivoPdf, keptPdf());
        EXPECT_EQ(pdfPages(keptPdf()), f.TotaldePaginas);
    }
}

} // namespace
} // namespace veq::test
