#pragma once

#include "common/ChosenStatement.h"

#include <QString>
#include <functional>

class QProgressBar;

namespace veq::ui {
class FlexGrid;
}

namespace veq::shell {

// What the main screen starts in other parts of the program. Each part fills in its hook when
// the program starts (Application.cpp); while a hook is empty, the function it stands for is
// reported as not available and nothing is done.
struct ExportRequest {
    // The statement to export, as the window that exports it chose it and showed it, and that
    // window's words for choosing again: what comes after a question of the export's (its
    // e-mail) is done only while it is still that statement.
    common::ChosenStatement escolhida;
    QString oQueFazer;
    QString folder;                  // the export folder (Dir1)
    QProgressBar* pBar1 = nullptr;   // the panel's progress bar
    std::function<void()> hidePanel; // hides the export panel after an e-mail attempt
};

struct ShellHooks {
    // The purpose dialog frmVEQp, shown modally.
    std::function<void()> showPurposeDialog;
    // The statement list frmVEQ, shown not modally inside the MDI frame.
    std::function<void()> showStatementList;
    // Shows the printing screen frmImpressao (not modally, at its own place) and returns its
    // statement grid fgrVEQi, which the main screen fills; each row carries its statement key
    // as row data (StatementRows.h).
    std::function<ui::FlexGrid*()> showPrintingScreen;
    // Shows the import screen frmImportacao, not modally, centred on the main screen. The import
    // screen keeps the main screen disabled while it is open and enables it again when it is
    // unloaded.
    std::function<void()> showImportScreen;
    // Exports the statement, merges the submission file and offers the e-mail dispatch.
    // Returns true when the export stopped on one of its reported failures.
    std::function<bool(const ExportRequest&)> exportStatement;
    // Shows the manual (the help file) in the program's help window.
    std::function<void(const QString& helpFile)> showHelp;
};

ShellHooks& hooks();

// The box shown when a function's hook is empty.
void reportUnavailable(const QString& function);

} // namespace veq::shell
