#include "export/ui/ExportPanel.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"

#include <QProgressBar>
#include <algorithm>

namespace veq::exporting::ui {

void ProgressBarFollower::advance() {
    // A bar never set (value below its minimum) counts from its minimum.
    if (bar_)
        bar_->setValue(std::max(bar_->value(), bar_->minimum()) + 1);
}

void ProgressBarFollower::complete() {
    if (bar_)
        bar_->setValue(bar_->maximum());
}

void ProgressBarFollower::reset() {
    if (bar_)
        bar_->setValue(0);
}

std::optional<ExportRun> Exportar_Dados(const StatementKey& key, const ExportPanel& panel) {
    veq::ui::showHourglass();
    ProgressBarFollower progress(panel.pBar1);
    ExportOptions options;
    options.fileSystem = panel.fileSystem;
    options.progress = &progress;
    options.databasePath = panel.databasePath;
    ExportOutcome outcome = exportStatement(key, panel.folder, options);
    if (!outcome.ok()) {
        veq::ui::restorePointer();
        veq::ui::MsgBox(outcome.message, veq::ui::OkOnly | veq::ui::Critical,
                        veq::ui::kApplicationTitle);
        return std::nullopt;
    }
    return std::move(outcome.run);
}

bool exportAndDispatch(const StatementKey& key, const ExportPanel& panel) {
    const std::optional<ExportRun> run = Exportar_Dados(key, panel);
    if (!run)
        return true;
    ReunirArquivos(*run, panel);
    return false;
}

} // namespace veq::exporting::ui
