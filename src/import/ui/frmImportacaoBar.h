#pragma once

#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;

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

    QLabel* Label1 = nullptr;
    QProgressBar* pBar1 = nullptr;

protected:
    void createControls() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    void sectionPassed();
    bool running_ = false;
};

} // namespace veq::import::ui
