#pragma once

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veq::import {
class ImportBatch;
}

namespace veq::import::ui {

// The import screen: opens the import's own connection, counts the chosen folder's files and
// runs the batch import over them.
//
// The main screen opens it after the access code with open(this): placed 2160 twips from the
// left and 1680 from the top, shown not modally, the main screen disabled until the import
// screen unloads.
class frmImportacao : public veq::ui::Form {
    Q_OBJECT
public:
    frmImportacao();

    // `closeOpenForms` closes the forms open on the statements (each asking over what was typed
    // and not saved) and answers whether none is left; Importar runs it first.
    static void open(QWidget* mainScreen, std::function<bool()> closeOpenForms = {});
    // A folder was chosen: Importar can run and is the next step (the focus, and Enter).
    void folderChosen();

    // The screen that opened the import; enabled again when the import screen unloads.
    QPointer<QWidget> TelaPrincipal;
    // Closes the forms open on the statements that the import replaces; false when one stays.
    std::function<bool()> closeOpenForms;
    // The chosen folder (ending in a separator) and the names its file list held when it was
    // taken: the batch's files. Set by the folder chooser.
    QString DirImp;
    QStringList ArquivosImp;

    QFrame* Picture1 = nullptr;
    QPushButton* cmdProcr = nullptr;
    QPushButton* cmdFechr = nullptr;
    QPushButton* cmdImprt = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* lblTotalExis = nullptr;
    QLineEdit* txtTotalExis = nullptr;
    QLabel* lblTotalLidos = nullptr;
    QLineEdit* txtTotalLidos = nullptr;

public slots:
    void cmdProcr_Click();
    void cmdFechr_Click();
    void cmdImprt_Click();

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    enum class FileResult { Imported, PassedOver, Refused, DiskFull };
    // One listed file: its checks, then its import in the progress form.
    FileResult importListedFile(ImportBatch& batch, const QString& name);
    // The batch's one closing box: the message, and under it what the batch could not take in.
    void showBatchEnd(const QString& message, int style, const QString& title);

    // Gathered for the closing box: the files refused and why, the files that are no
    // submission files, the rows left out for want of their master row.
    QStringList refused_;
    // The system's error of a batch stopped for want of room (0: none told).
    int roomError_ = 0;
    QStringList skipped_;
    QStringList leftOut_;
};

} // namespace veq::import::ui
