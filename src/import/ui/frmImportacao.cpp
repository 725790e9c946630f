#include "import/ui/frmImportacao.h"

#include "common/DatabaseBackup.h"
#include "common/RunTimeError.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "import/BatchImport.h"
#include "import/RowImport.h"
#include "import/ui/frmImportacaoBar.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::import::ui {

using namespace veq::ui;

namespace {
const QString kTitle = QStringLiteral("VEQ");
const QString kClosingTitle = QStringLiteral("VEQ-VUREZ-TARVIX");
} // namespace

frmImportacao::frmImportacao() {
    setWindowTitle(QStringLiteral("Cadastro das Empresas Selecionadas"));
}

void frmImportacao::open(QWidget* mainScreen) {
    auto& screen = instance<frmImportacao>();
    screen.TelaPrincipal = mainScreen;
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

    connect(cmdProcr, &QPushButton::clicked, this, &frmImportacao::cmdProcr_Click);
    connect(cmdFechr, &QPushButton::clicked, this, &frmImportacao::cmdFechr_Click);
    connect(cmdImprt, &QPushButton::clicked, this, &frmImportacao::cmdImprt_Click);
    setClientSizeTwips(5775, 1935);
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

void frmImportacao::cmdImprt_Click() {
    if (DirImp.isEmpty()) {
        MsgBox(QStringLiteral("Necessita localizar o diretório."), Critical, kTitle);
        return;
    }
    if (MsgBox(QStringLiteral("Continuar Importação?"), YesNo + Question,
               QStringLiteral("Importação")) != Yes)
        return;
    auto& db = common::state().dbDestino;
    if (!db) {
        MsgBox(QStringLiteral("O banco de dados não está aberto: nada foi importado."), Critical,
               kTitle);
        return;
    }

    BusyCursor busy;
    const win::SettingsSnapshot settings; // read once for the whole batch
    const int total = std::min(txtTotalExis->text().toInt(), static_cast<int>(ArquivosImp.size()));
    // Nothing is emptied unless at least one listed file can be imported.
    bool anyImportable = false;
    for (int i = 0; i < total && !anyImportable; ++i)
        anyImportable =
            readListedFile(DirImp, ArquivosImp.at(i)).result == ListedFile::Result::Accepted;
    if (!anyImportable) {
        restorePointer();
        for (int i = 0; i < total; ++i) {
            const ListedFile file = readListedFile(DirImp, ArquivosImp.at(i));
            if (file.result == ListedFile::Result::Refused)
                MsgBox(file.message, Critical, kTitle);
        }
        MsgBox(QStringLiteral("Nenhum arquivo do diretório pode ser importado: o banco de dados "
                              "não foi alterado. Escolha o diretório dos arquivos a importar."),
               Exclamation, kClosingTitle);
        return;
    }

    // A copy of the statements as they were, before anything is emptied.
    QString copy;
    try {
        copy =
            common::backupDatabase(db->path(), win::databaseKey());
    } catch (const std::runtime_error& e) {
        restorePointer();
        const auto* runTime = dynamic_cast<const common::RunTimeError*>(&e);
        const auto* engine = dynamic_cast<const db::EngineError*>(&e);
        MsgBox(QStringLiteral("Não foi possível fazer a cópia de segurança do banco de dados: "
                              "nada foi apagado nem importado.\n%1")
                   .arg(runTime  ? runTime->description()
                        : engine ? engine->description()
                                 : QString::fromLocal8Bit(e.what())),
               Critical, kTitle);
        return;
    }

    txtTotalLidos->setText(QStringLiteral("0"));
    try {
        LimpaTabelas(*db);
    } catch (const db::EngineError& e) {
        restorePointer();
        MsgBox(QStringLiteral("Não foi possível esvaziar o banco de dados: nada foi apagado nem "
                              "importado.\n%1")
                   .arg(e.description()),
               Critical, kTitle);
        return;
    }

    leftOut_.clear();
    int imported = 0;
    for (int i = 0; i < total; ++i) {
        if (importListedFile(ArquivosImp.at(i)))
            txtTotalLidos->setText(QString::number(++imported));
    }
    restorePointer();
    QString closing = imported == total
                          ? QStringLiteral("Importação Concluída")
                          : QStringLiteral("Importação Concluída com falhas: %1 de %2 arquivo(s) "
                                           "não foi(ram) importado(s).")
                                .arg(total - imported)
                                .arg(total);
    if (!leftOut_.isEmpty())
        closing += QStringLiteral("\n\nRegistros deixados de fora por não haver no arquivo o "
                                  "registro a que se referem:\n") +
                   leftOut_.join(QLatin1Char('\n'));
    closing += QStringLiteral("\n\nOs dados anteriores à importação estão guardados em \"%1\".")
                   .arg(QDir::toNativeSeparators(copy));
    MsgBox(closing, imported == total && leftOut_.isEmpty() ? Information : Exclamation,
           kClosingTitle);
}

bool frmImportacao::importListedFile(const QString& name) {
    auto& db = *common::state().dbDestino;
    ListedFile file;
    try {
        file = examineListedFile(db, DirImp, name);
    } catch (const db::EngineError& e) {
        MsgBox(QStringLiteral("O Arquivo %1 não foi importado: %2").arg(name, e.description()),
               Critical, kTitle);
        return false;
    }
    switch (file.result) {
    case ListedFile::Result::PassedOver:
        return false;
    case ListedFile::Result::Refused:
        MsgBox(file.message, Critical, kTitle);
        return false;
    case ListedFile::Result::Accepted:
        break;
    }
    auto& bar = instance<frmImportacaoBar>();
    bar.state = file.state;
    bar.outcome = FileOutcome{};
    setEnabled(false);
    bar.ShowModal();
    setEnabled(true);
    if (!bar.outcome.imported) {
        MsgBox(bar.outcome.message, Critical, kTitle);
        return false;
    }
    for (const LeftOutRow& row : bar.outcome.leftOut)
        leftOut_ << QStringLiteral("%1: %2, linha %3 (sem o registro de %4)")
                        .arg(name, row.table)
                        .arg(row.line)
                        .arg(row.master);
    return true;
}

} // namespace veq::import::ui
