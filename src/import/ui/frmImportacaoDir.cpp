#include "import/ui/frmImportacaoDir.h"

#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::import::ui {

using namespace veq::ui;

frmImportacaoDir::frmImportacaoDir() {
    setWindowTitle(QStringLiteral("Importação dos Dados"));
}

void frmImportacaoDir::createControls() {
    // The folder in use above the lists: the drive box alone shows only the volume ("/").
    lblPasta = new QLabel(this);
    setGeometryTwips(lblPasta, 120, 120, 7080, 255);
    Drive1 = new DriveListBox(this);
    setGeometryTwips(Drive1, 120, 480, 3015, 315);
    Dir1 = new DirListBox(this);
    setGeometryTwips(Dir1, 120, 900, 3015, 2790);
    File1 = new FileListBox(this);
    setGeometryTwips(File1, 3240, 480, 3960, 3210);
    cmdProcr = new QPushButton(QStringLiteral("&Abrir"), this);
    setGeometryTwips(cmdProcr, 2160, 3840, 1215, 375);
    cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    setGeometryTwips(cmdFechar, 3840, 3840, 1215, 375);

    // Enter takes the folder shown (the folder list's own Enter opens the folder under its
    // cursor); Esc closes, as Fechar does.
    cmdProcr->setDefault(true);
    setCancelButton(this, cmdFechar);
    keepOwnEnter(Dir1);

    connect(Drive1, &DriveListBox::Change, this, &frmImportacaoDir::Drive1_Change);
    connect(Dir1, &DirListBox::Change, this, &frmImportacaoDir::Dir1_Change);
    connect(File1, &FileListBox::DblClick, this, &frmImportacaoDir::File1_DblClick);
    connect(cmdProcr, &QPushButton::clicked, this, &frmImportacaoDir::cmdProcr_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmImportacaoDir::cmdFechar_Click);
    setClientSizeTwips(7320, 4335);
}

void frmImportacaoDir::Form_Load() {
    restorePointer();
    const QString start = QDir::currentPath();
    Drive1->setDriveOf(start);
    Dir1->setPath(start);
}

void frmImportacaoDir::Drive1_Change() {
    // A volume that cannot be read keeps the folder list where it was.
    if (!Dir1->setPath(Drive1->Drive())) {
        MsgBox(QStringLiteral("Disquete não está na unidade especificada."), Critical,
               QStringLiteral("VEQ"));
        restorePointer();
        Drive1->setDriveOf(Dir1->Path());
    }
}

void frmImportacaoDir::Dir1_Change() {
    const QString folder = QDir::toNativeSeparators(Dir1->Path());
    const QString caption = QStringLiteral("Pasta: ");
    lblPasta->setText(caption + lblPasta->fontMetrics().elidedText(
                                    folder, Qt::ElideMiddle,
                                    lblPasta->width() -
                                        lblPasta->fontMetrics().horizontalAdvance(caption) - 2));
    lblPasta->setToolTip(folder);
    File1->setPath(Dir1->Path());
}

void frmImportacaoDir::File1_DblClick() {
    Obterdados();
}

void frmImportacaoDir::cmdProcr_Click() {
    Obterdados();
}

void frmImportacaoDir::cmdFechar_Click() {
    Unload();
}

void frmImportacaoDir::Obterdados() {
    showHourglass();
    auto& screen = instance<frmImportacao>();
    screen.Load();
    screen.txtTotalExis->setText(QString::number(File1->ListCount()));
    screen.txtTotalLidos->setText(QStringLiteral("0"));
    if (File1->ListCount() == 0) {
        restorePointer();
        MsgBox(QStringLiteral("Selecione um diretório.\r\nA pasta %1 não tem arquivo de envio "
                              "(arquivo .txt). Escolha a pasta onde estão os arquivos de envio e "
                              "clique em Abrir.")
                   .arg(QDir::toNativeSeparators(File1->Path())),
               Information, QStringLiteral("VEQ"));
        return;
    }
    QString folder = File1->Path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    screen.DirImp = folder;
    screen.ArquivosImp = File1->names();
    Hide();
    screen.Show();
    screen.folderChosen();
    restorePointer();
}

} // namespace veq::import::ui
