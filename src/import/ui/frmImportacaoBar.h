#pragma once

#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace veq::import::ui {

// The progress form of one submission file: shown modally by the import screen, its activation
// imports the file and unloads it.
class frmImportacaoBar : public veq::ui::Form {
    Q_OBJECT
public:
    frmImportacaoBar();

    // Set by the batch before the form is shown: the file, and the batch that takes it in.
    ImportState state;
    ImportBatch* batch = nullptr;
    // How the file's import ended, read by the batch once the form has unloaded.
    FileOutcome outcome;
    // The operator asked to stop the batch: it ends once this file is read. Cleared by the batch
    // when it starts.
    bool stopAsked = false;

    QLabel* Label1 = nullptr;
    QProgressBar* pBar1 = nullptr;
    QPushButton* cmdParar = nullptr;

protected:
    void createControls() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    void sectionPassed();
    void askToStop();
    bool running_ = false;
};

} // namespace veq::import::ui
