#pragma once

#include "common/ChosenStatement.h"
#include "export/Exporter.h"

#include <QString>
#include <functional>
#include <optional>

class QProgressBar;

namespace veq::db {
class Database;
}

namespace veq::exporting::ui {

class ReceiptPrinter;

// What the export and the dispatch use of the screen that started them (the main screen's
// export panel, or the statement list through it).
struct ExportPanel {
    QString folder;                    // the export folder (the path of Dir1)
    QProgressBar* pBar1 = nullptr;     // advanced once per table step, full after the merge
    std::function<void()> hidePanel;   // hides Picture6 after an e-mail attempt
    db::Database* dbform = nullptr;    // the main screen's connection: status and purpose
    ReceiptPrinter* receipt = nullptr; // null: the receipt report
    FileSystem* fileSystem = nullptr;  // null: the real file system (tests inject failures)
    QString databasePath;              // empty: the program folder's station database
    // The statement as the screen that exports it chose it and showed it, and its words for
    // choosing again: the e-mail, its mark and its receipt, asked for after the export, go only
    // while it is still that statement (common::ChosenStatement::recusa).
    common::ChosenStatement escolhida;
    QString oQueFazer;
};

// Follows the export on a progress bar.
class ProgressBarFollower : public ExportProgress {
public:
    explicit ProgressBarFollower(QProgressBar* bar) : bar_(bar) {}
    void advance() override;
    void reset() override;
    // The export done: the bar full, whatever the count of steps it was advanced by.
    void complete();

private:
    QProgressBar* bar_;
};

// Writes the per-table files of the statement `key` into the panel's folder and raises its
// status to 2. Shows the hourglass and leaves it for the dispatch. When the export fails, shows
// why (a critical box titled "VEQ"), restores the pointer and returns nothing: the caller then
// neither merges nor e-mails.
std::optional<ExportRun> Exportar_Dados(const StatementKey& key, const ExportPanel& panel);

// Merges the files of `run` into the submission file, asks whether to e-mail it, checks that the
// panel's statement is still the one chosen (refused with words, nothing sent nor marked, when
// another program changed or deleted it while the question was open), sends it to
// the agency's mailbox, raises the status to 3 or 4 and, for a registration or when no purpose is
// recorded, prints the receipt (and keeps it to be printed again from the statement list). When
// the settings name a mail user, the password is asked in a masked box and kept only in memory
// for that sending; cancelling the box ends the dispatch quietly. The sending runs off the
// interface thread behind a window whose Cancelar breaks it off; the status changes only once
// the server has taken the message.
void ReunirArquivos(const ExportRun& run, const ExportPanel& panel);

// The export button's work after the notice and the bar are shown: the export, then the
// dispatch unless the export failed. Returns true when the export failed.
bool exportAndDispatch(const StatementKey& key, const ExportPanel& panel);

} // namespace veq::exporting::ui
