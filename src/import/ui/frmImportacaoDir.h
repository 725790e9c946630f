#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace veq::import::ui {

class DriveListBox;
class DirListBox;
class FileListBox;

// The folder chooser of the import: a drive, a folder and the folder's "*.txt" files; Abrir
// hands the folder and its file list to the import screen.
class frmImportacaoDir : public veq::ui::Form {
    Q_OBJECT
public:
    frmImportacaoDir();

    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    // The folder the lists show, whole in its tooltip.
    QLabel* lblPasta = nullptr;
    QPushButton* cmdProcr = nullptr;
    QPushButton* cmdFechar = nullptr;

    // Takes the folder shown in the file list.
    void Obterdados();

public slots:
    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void cmdProcr_Click();
    void cmdFechar_Click();

protected:
    void createControls() override;
    void Form_Load() override;
};

} // namespace veq::import::ui
