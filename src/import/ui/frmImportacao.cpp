#include "import/ui/frmImportacao.h"

#include "common/ChosenStatement.h"
#include "common/DatabaseBackup.h"
#include "common/OwnFiles.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "core/TableRegistry.h"
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "import/ui/frmImportacaoBar.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace veq::import::ui {

using namespace veq::ui;

namespace {
const QString kTitle = QStringLiteral("VEQ");
const QString kClosingTitle = QStringLiteral("VEQ-VUREZ-TARVIX");
} // namespace

frmImportacao::frmImportacao() {
    setWindowTitle(QStringLiteral("Cadastro das Empresas Selecionadas"));
}

void frmImportacao::open(QWidget* mainScreen, std::function<bool()> closeOpenForms) {
    auto& screen = instance<frmImportacao>();
    screen.TelaPrincipal = mainScreen;
    screen.closeOpenForms = std::move(closeOpenForms);
    screen.Load();
    screen.Show(); // centred on the main screen, as every window of its own
    if (mainScreen)
        mainScreen->setEnabled(false);
}

void frmImportacao::createControls() {
    Picture1 = new QFrame(this);
    Picture1->setFrameShape(QFrame::StyledPanel);
    setGeometryTwips(Picture1, 120, 120, 5535, 615);
    cmdProcr = new QPushButton(QStringLiteral("&Procurar TXTs"), Picture1);
    setGeometryTwips(cmdProcr, 120, 120, 1695, 375);
    cmdImprt = new QPushButton(QStringLiteral("Importar"), Picture1);
    setGeometryTwips(cmdImprt, 1920, 120, 1695, 375);
    cmdImprt->setEnabled(false);
    cmdFechr = new QPushButton(QStringLiteral("&Fechar"), Picture1);
    setGeometryTwips(cmdFechr, 3720, 120, 1695, 375);

    Picture2 = new QFrame(this);
    Picture2->setFrameShape(QFrame::StyledPanel);
    setGeometryTwips(Picture2, 120, 840, 5535, 975);
    lblTotalExis =
        new QLabel(QStringLiteral("Total de Arquivos Existentes no Diretório :"), Picture2);
    setGeometryTwips(lblTotalExis, 120, 165, 4095, 255);
    txtTotalExis = new QLineEdit(QStringLiteral("0"), Picture2);
    txtTotalExis->setReadOnly(true);
    setGeometryTwips(txtTotalExis, 4320, 120, 1095, 315);
    lblTotalLidos = new QLabel(QStringLiteral("Total de Arquivos Importados :"), Picture2);
    setGeometryTwips(lblTotalLidos, 120, 585, 4095, 255);
    txtTotalLidos = new QLineEdit(QStringLiteral("0"), Picture2);
    txtTotalLidos->setReadOnly(true);
    setGeometryTwips(txtTotalLidos, 4320, 540, 1095, 315);

    // Enter looks for the files until a folder is chosen, then imports; Esc closes.
    cmdProcr->setDefault(true);
    setCancelButton(this, cmdFechr);

    connect(cmdProcr, &QPushButton::clicked, this, &frmImportacao::cmdProcr_Click);
    connect(cmdFechr, &QPushButton::clicked, this, &frmImportacao::cmdFechr_Click);
    connect(cmdImprt, &QPushButton::clicked, this, &frmImportacao::cmdImprt_Click);
    setClientSizeTwips(5775, 1935);
}

void frmImportacao::folderChosen() {
    cmdImprt->setEnabled(true);
    cmdProcr->setDefault(false);
    cmdImprt->setDefault(true);
    cmdImprt->setFocus();
}

void frmImportacao::Form_Load() {
    // The import's own connection; a failure is reported and the screen stays without one.
    common::runTrapped([] {
        auto& state = common::state();
        state.dbDestino.reset();
        state.dbDestino = db::Database::open(win::databasePath(),
                                             win::databaseKey());
    });
}

void frmImportacao::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    if (isInstanceLoaded<frmImportacaoDir>())
        instance<frmImportacaoDir>().Unload();
    if (TelaPrincipal)
        TelaPrincipal->setEnabled(true);
}

void frmImportacao::cmdProcr_Click() {
    instance<frmImportacaoDir>().ShowModal();
}

void frmImportacao::cmdFechr_Click() {
    Unload();
}

namespace {

// The program's connections to the operator's database, closed while the file is replaced (a
// connection left open would go on with the old file) and opened again afterwards.
class ConnectionsClosed {
public:
    ConnectionsClosed() {
        common::SharedState& shared = common::state();
        formWasOpen_ = shared.dbform != nullptr;
        framesWasOpen_ = shared.dbVurez != nullptr;
        shared.dbDestino.reset();
        shared.dbform.reset();
        shared.dbVurez.reset();
    }
    ~ConnectionsClosed() {
        common::runTrapped([this] {
            common::SharedState& shared = common::state();
            const QString path = win::databasePath();
            const QString key = win::databaseKey();
            shared.dbDestino = db::Database::open(path, key);
            if (formWasOpen_)
                shared.dbform = db::Database::open(path, key);
            if (framesWasOpen_)
                shared.dbVurez = db::Database::open(path, key);
        });
    }
    ConnectionsClosed(const ConnectionsClosed&) = delete;
    ConnectionsClosed& operator=(const ConnectionsClosed&) = delete;

private:
    bool formWasOpen_ = false;
    bool framesWasOpen_ = false;
};

const QString kUnchanged = QStringLiteral("O banco de dados não foi alterado.");

} // namespace

void frmImportacao::cmdImprt_Click() {
    if (DirImp.isEmpty()) {
        MsgBox(QStringLiteral("Necessita localizar o diretório."), Critical, kTitle);
        return;
    }
    if (MsgBox(QStringLiteral("Continuar Importação?"), YesNo + Question,
               QStringLiteral("Importação")) != Yes)
        return;
    auto& current = common::state().dbDestino;
    if (!current) {
        MsgBox(QStringLiteral("O banco de dados não está aberto: nada foi importado. Feche esta "
                              "tela, abra a importação de novo e, se o aviso voltar, reinicie o "
                              "programa."),
               Critical, kTitle);
        return;
    }
    // Every statement is replaced: no form may go on with one it read, nor write into a statement
    // the import gives its code to.
    if (closeOpenForms && !closeOpenForms()) {
        MsgBox(QStringLiteral("A importação não foi feita e o banco de dados não foi alterado: "
                              "uma tela com dados digitados e não gravados ficou aberta. Grave ou "
                              "abandone esses dados e clique em Importar de novo."),
               Exclamation, kTitle);
        return;
    }

    BusyCursor busy;
    const win::SettingsSnapshot settings; // read once for the whole batch
    const int total = std::min(txtTotalExis->text().toInt(), static_cast<int>(ArquivosImp.size()));
    txtTotalLidos->setText(QStringLiteral("0"));
    // Where the new database is built: beside the database's file (a link followed).
    const QString folder = QFileInfo(common::databaseFile(current->path())).absolutePath();
    refused_.clear();
    skipped_.clear();
    leftOut_.clear();

    // The new statements are gathered beside the operator's database, which stays as it is
    // until the batch ends.
    std::unique_ptr<ImportBatch> batch;
    try {
        batch = std::make_unique<ImportBatch>(*current, current->path(), win::databaseKey());
    } catch (const std::exception& e) {
        restorePointer();
        MsgBox(QStringLiteral("Não foi possível preparar a importação: %1\n\n%2")
                   .arg(databaseWriteFailure(e, folder), kUnchanged),
               Critical, kTitle);
        return;
    }
    // The progress form repaints and takes the operator's request to stop while a file is read.
    batch->session().stillWorking = [] { QCoreApplication::processEvents(); };

    auto& bar = instance<frmImportacaoBar>();
    bar.stopAsked = false;
    int submissions = 0;
    for (int i = 0; i < total; ++i) {
        const FileResult result = importListedFile(*batch, ArquivosImp.at(i));
        if (result == FileResult::Imported)
            txtTotalLidos->setText(QString::number(batch->imported()));
        if (result == FileResult::Imported || result == FileResult::Refused)
            ++submissions;
        if (result == FileResult::DiskFull) {
            txtTotalLidos->setText(QStringLiteral("0"));
            showBatchEnd(QStringLiteral("A importação foi interrompida: %1\n\n%2")
                             .arg(diskFullMessage(folder, roomError_), kUnchanged),
                         Critical, kTitle);
            return;
        }
        if (bar.stopAsked) {
            txtTotalLidos->setText(QStringLiteral("0"));
            showBatchEnd(QStringLiteral("A importação foi parada antes do fim, como pedido: o "
                                        "banco de dados não foi alterado. Para importar os "
                                        "arquivos do diretório, clique em Importar de novo."),
                         Information, kClosingTitle);
            return;
        }
        // A long run of refused files shows no progress form: the screen repaints meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    const int imported = batch->imported();
    if (imported == 0) {
        showBatchEnd(QStringLiteral("Nenhum arquivo do diretório pode ser importado: o banco de "
                                    "dados não foi alterado. Escolha o diretório dos arquivos a "
                                    "importar."),
                     Exclamation, kClosingTitle);
        return;
    }

    // The new set of statements takes the place of the old one, kept as a dated copy.
    QString copy;
    try {
        ConnectionsClosed closed;
        copy = batch->replace();
    } catch (const std::exception& e) {
        txtTotalLidos->setText(QStringLiteral("0"));
        showBatchEnd(QStringLiteral("Os arquivos foram lidos, mas o banco de dados não pôde ser "
                                    "substituído: %1\n\n%2")
                         .arg(databaseWriteFailure(e, folder), kUnchanged),
                     Critical, kTitle);
        return;
    }
    // Every window that holds a statement is told: the statements it chose are gone.
    common::statementStore().substituidos();
    if (!batch->folderFlushed()) {
        showBatchEnd(
            QStringLiteral("Os arquivos foram importados e o novo banco de dados já está "
                           "no lugar de \"%1\", mas %2: se o computador for desligado "
                           "agora, o banco de dados pode voltar a ser o anterior. Os dados "
                           "anteriores à importação estão guardados em \"%3\".\n\n%4, com o "
                           "programa fechado pelo botão Sair; se ao abri-lo de novo os VEQs "
                           "importados não estiverem na lista, importe de novo.")
                .arg(QDir::toNativeSeparators(win::databasePath()),
                     win::folderNotConfirmed(folder, batch->folderError()),
                     QDir::toNativeSeparators(copy), win::notConfirmedRemedy(batch->folderError())),
            Critical, kTitle);
        return;
    }
    const int failed = static_cast<int>(refused_.size());
    QString closing =
        failed == 0 ? QStringLiteral("Importação Concluída")
                    : QStringLiteral("Importação Concluída com falhas: %1 de %2 arquivo(s) não "
                                     "foi(ram) importado(s).")
                          .arg(failed)
                          .arg(submissions);
    closing += QStringLiteral("\n\nVEQ(s) importado(s): %1.").arg(imported);
    if (failed > 0)
        closing += QStringLiteral("\n\nA lista abaixo dá o motivo de cada arquivo não importado. "
                                  "Corrija esses arquivos (ou peça ao posto que exporte o VEQ de "
                                  "novo), deixe-os no diretório com os outros e importe o "
                                  "diretório de novo.");
    if (!leftOut_.isEmpty())
        closing += QStringLiteral("\n\nAlguns registros foram deixados de fora (veja a lista "
                                  "abaixo): se fizerem falta, peça ao posto que complete o VEQ e "
                                  "o exporte de novo.");
    closing += QStringLiteral("\n\nOs dados anteriores à importação estão guardados em \"%1\".")
                   .arg(QDir::toNativeSeparators(copy));
    if (!batch->ownership().isEmpty())
        closing += QStringLiteral("\n\n") + batch->ownership();
    showBatchEnd(closing,
                 failed == 0 && leftOut_.isEmpty() && batch->ownership().isEmpty() ? Information
                                                                                   : Exclamation,
                 kClosingTitle);
}

void frmImportacao::showBatchEnd(const QString& message, int style, const QString& title) {
    QStringList parts;
    const auto add = [&parts](const QString& heading, const QStringList& lines) {
        if (!lines.isEmpty())
            parts << heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    };
    add(QStringLiteral("Arquivos não importados:"), refused_);
    add(QStringLiteral("Arquivos deixados de lado:"), skipped_);
    add(QStringLiteral("Registros deixados de fora por não haver no arquivo o registro a que se "
                       "referem:"),
        leftOut_);
    restorePointer();
    MsgBoxWithList(message, style, title, parts.join(QStringLiteral("\n\n")));
}

frmImportacao::FileResult frmImportacao::importListedFile(ImportBatch& batch,
                                                          const QString& name) {
    ListedFile file;
    try {
        file = batch.examine(DirImp, name);
    } catch (const std::exception& e) {
        if (isDiskFull(e, batch.folder())) {
            roomError_ = common::systemErrorOf(e);
            return FileResult::DiskFull;
        }
        refused_ << QStringLiteral("O Arquivo %1 não foi importado: %2")
                        .arg(name, databaseWriteFailure(e, batch.folder()));
        return FileResult::Refused;
    }
    switch (file.result) {
    case ListedFile::Result::PassedOver:
        return FileResult::PassedOver;
    case ListedFile::Result::Skipped:
        skipped_ << file.message;
        return FileResult::PassedOver;
    case ListedFile::Result::Refused:
        refused_ << file.message;
        return FileResult::Refused;
    case ListedFile::Result::Accepted:
        break;
    }
    auto& bar = instance<frmImportacaoBar>();
    bar.state = file.state;
    bar.batch = &batch;
    bar.outcome = FileOutcome{};
    setEnabled(false);
    bar.ShowModal();
    setEnabled(true);
    bar.batch = nullptr;
    if (bar.outcome.diskFull) {
        roomError_ = bar.outcome.roomError;
        return FileResult::DiskFull;
    }
    if (!bar.outcome.imported) {
        refused_ << bar.outcome.message;
        return FileResult::Refused;
    }
    for (const LeftOutRow& row : bar.outcome.leftOut)
        leftOut_ << QStringLiteral("%1, linha %2: %3 sem o registro de %4")
                        .arg(name, QString::number(row.line), core::tableLabel(row.table).singular,
                             core::tableLabel(row.master).singular);
    return FileResult::Imported;
}

} // namespace veq::import::ui
