#include "platform/ui/WorkWindow.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <thread>

namespace veq::ui {

namespace {

// A dialog that only the end of the work closes: a request to close asks for the cancel instead.
class WorkDialog : public QDialog {
public:
    WorkDialog(const QString& title, const QString& text, std::function<void()> cancel)
        : cancel_(std::move(cancel)) {
        setObjectName(kWorkWindowName);
        setWindowTitle(title);
        setModal(true);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(text, this);
        label_->setWordWrap(true);
        layout->addWidget(label_);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0); // busy: the length of a dialogue with a server is not known
        bar->setTextVisible(false);
        layout->addWidget(bar);
        button_ = new QPushButton(QStringLiteral("Cancelar"), this);
        button_->setDefault(true);
        layout->addWidget(button_, 0, Qt::AlignHCenter);
        connect(button_, &QPushButton::clicked, this, &WorkDialog::reject);
        setMinimumWidth(360);
    }

    void finish() {
        finished_ = true;
        accept();
    }

    void reject() override {
        if (finished_) {
            QDialog::reject();
            return;
        }
        if (!button_->isEnabled())
            return;
        button_->setEnabled(false);
        label_->setText(QStringLiteral("Cancelando..."));
        cancel_();
    }

private:
    std::function<void()> cancel_;
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
    bool finished_ = false;
};

} // namespace

void runCancellable(const QString& title, const QString& text, const std::function<void()>& work,
                    const std::function<void()>& cancel) {
    WorkDialog dialog(title, text, cancel);
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.finish(); }, Qt::QueuedConnection);
    });
    dialog.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace veq::ui
