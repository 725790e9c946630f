#include "shell/F1_TelaPrincipal.h"

#include "common/ChosenStatement.h"
#include "common/DatabaseIntegrity.h"
#include "common/DatabaseReplacement.h"
#include "common/OwnFiles.h"
#include "common/SharedState.h"
#include "common/Version.h"
#include "common/ui/ErrorRoutine.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "shell/MDIForm1.h"
#include "shell/ShellHooks.h"
#include "shell/UpgradeWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

namespace veq::shell {

namespace {

const QString kTituloSenha = QStringLiteral("VEQ - Rarevo e Sistemas Retalhistas de Combustíveis");

// The colour while the screen answers; disabled (behind the import screen) the label keeps the
// desktop's disabled text colour, so that it does not look as if it could be clicked.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

F1_TelaPrincipal::F1_TelaPrincipal() {
    setWindowTitle(ui::kApplicationTitle);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setFixedSize(px(11880), px(8445));
    // Its panels' boxes have the guards every form's fields have (a read-only box passes no
    // letter on to the screen's own keys; a box on top keeps the keys).
    ui::installFieldGuards();
    createControls();
    common::StatementStore& store = common::statementStore();
    connect(&store, &common::StatementStore::declaracaoRemovida, this,
            &F1_TelaPrincipal::declaracoesMudaram);
    connect(&store, &common::StatementStore::declaracoesSubstituidas, this,
            &F1_TelaPrincipal::declaracoesMudaram);
}

F1_TelaPrincipal::~F1_TelaPrincipal() {
    // However the program ends, the lock goes last.
    fecharConexoes();
    if (trava_)
        common::setOnDatabaseReplaced({});
    trava_.reset();
}

void F1_TelaPrincipal::fecharConexoes() {
    common::SharedState& shared = common::state();
    shared.dbDestino.reset();
    shared.dbVurez.reset();
    shared.dbform.reset();
}

void F1_TelaPrincipal::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (desenhada_)
        return;
    desenhada_ = true;
    QMetaObject::invokeMethod(this, &F1_TelaPrincipal::afterFirstDrawing, Qt::QueuedConnection);
}

// What the operator does not wait for is done once the screen is on: on a busy or single
// processor it would otherwise hold up the first drawing.
void F1_TelaPrincipal::afterFirstDrawing() {
    createPanels();
}

db::Database& F1_TelaPrincipal::dbform() {
    return common::opened(common::state().dbform);
}

void F1_TelaPrincipal::createControls() {
    QFont labelFont(QStringLiteral("Comic Sans MS"), 9);
    labelFont.setBold(true);

    lbl1 = new QLabel(
        QStringLiteral("Cadastramento de Rarevo e Sistemas Retalhistas de Combustíveis"), this);
    lbl1->setWordWrap(true);
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setFont(labelFont);
    placeTwips(lbl1, 10005, 60, 1695, 1110);

    struct Design {
        ClickLabel** label;
        const char* caption;
        double top;
        double height;
    };
    const Design design[] = {
        {&lblPrenc, "Preenchimento do Memorial", 1200, 510},
        {&lblManual, "Manual de Preenchimento", 1881, 510},
        {&lblGerco, "Geração do Disquete", 2562, 510},
        {&lblImprimir, "Impressão do Memorial", 3243, 510},
        {&lblAgenc, "Agências Ambientais", 3924, 510},
        {&lblSugestoes, "Sugestões", 4605, 270},
        {&lblImprt, "Importação do Memorial", 5046, 510},
        {&lblSair, "Sair", 5730, 510},
    };
    for (const Design& d : design) {
        auto* label = new ClickLabel(QString::fromUtf8(d.caption), this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(labelFont);
        label->setCursor(Qt::PointingHandCursor);
        setTextColour(label, kCorNormal);
        placeTwips(label, 10005, d.top, 1695, d.height);
        *d.label = label;
    }
    QFont imprtFont = labelFont;
    imprtFont.setBold(false);
    lblImprt->setFont(imprtFont);
    lblImprt->setCursor(Qt::ArrowCursor);
    QFont sairFont = labelFont;
    sairFont.setPointSize(12);
    lblSair->setFont(sairFont);

    Label18 = new QLabel(QStringLiteral("Versão ") + QLatin1String(kVersion), this);
    placeTwips(Label18, 10335, 6480, 1095, 255);
    Label12 = new QLabel(QStringLiteral("06/02/2002"), this);
    placeTwips(Label12, 10110, 6780, 1500, 255);
    Label11 = new QLabel(this);
    placeTwips(Label11, 9990, 7080, 1755, 495);

    connect(lblPrenc, &ClickLabel::Click, this, &F1_TelaPrincipal::lblPrenc_Click);
    connect(lblManual, &ClickLabel::Click, this, &F1_TelaPrincipal::lblManual_Click);
    connect(lblGerco, &ClickLabel::Click, this, &F1_TelaPrincipal::lblGerco_Click);
    connect(lblImprimir, &ClickLabel::Click, this, &F1_TelaPrincipal::lblImprimir_Click);
    connect(lblAgenc, &ClickLabel::Click, this, &F1_TelaPrincipal::lblAgenc_Click);
    connect(lblSugestoes, &ClickLabel::Click, this, &F1_TelaPrincipal::lblSugestoes_Click);
    connect(lblImprt, &ClickLabel::DblClick, this, &F1_TelaPrincipal::lblImprt_DblClick);
    connect(lblSair, &ClickLabel::Click, this, &F1_TelaPrincipal::lblSair_Click);
    for (ClickLabel* label :
         {lblPrenc, lblManual, lblGerco, lblImprimir, lblAgenc, lblSugestoes, lblImprt, lblSair}) {
        connect(label, &ClickLabel::MouseMove, this, [this, label] { highlight(label); });
        // The screen behind a panel gets no pointer movements, so a label cannot wait for one.
        connect(label, &ClickLabel::MouseLeave, this, &F1_TelaPrincipal::Form_MouseMove);
    }

}

void F1_TelaPrincipal::createPanels() {
    if (Frame1)
        return;
    createSelectionFrame();
    createExportPanel();
    createSuggestionsPanel();
    createAgenciesPanel();
}

bool F1_TelaPrincipal::Load() {
    if (loaded_)
        return true;
    loaded_ = true;
    refused_ = false;
    Form_Load();
    if (refused_)
        Unload();
    return !refused_;
}

void F1_TelaPrincipal::Unload() {
    if (!loaded_)
        return;
    loaded_ = false;
    hide();
    emit unloaded();
}

namespace {

// What the record of the program's work has to tell the operator; from another thread (a print
// job's pages kept), shown once the screen's thread takes it.
void showWorkNotice(const QString& words) {
    const auto show = [words] {
        ui::MsgBox(words, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    };
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), show, Qt::QueuedConnection);
}

} // namespace

bool F1_TelaPrincipal::tomarTrava() {
    const QString folder = win::dataDir();
    // Without a readable template the start is refused with the database, and nothing is made
    // before: neither the data folder nor the lock. With no database nothing needs the lock.
    try {
        requireProgramTemplate();
    } catch (const win::RunTimeError&) {
        return true;
    }
    try {
        prepareDataFolder();
    } catch (const win::RunTimeError& e) {
        // A data folder on a disk that is not there, or one that could not be made: the program
        // has nothing to work on (no lock can be taken in a folder that is not there) and ends
        // with a failure status. One that cannot be written is reported with the database.
        if (e.number() == win::kPathNotFound || !QFileInfo(folder).isDir()) {
            ui::MsgBox(e.description(), ui::OkOnly | ui::Critical, ui::kApplicationTitle);
            return false;
        }
    }
    // Beside the database's file, its links followed: two data folders whose databases link to
    // one file take one lock. A link that leads nowhere is named by the start, with the
    // database; until then the lock is the data folder's.
    QString lockFolder = folder;
    QString databaseFile;
    try {
        const QFileInfo file(common::databaseFile(win::databasePath()));
        if (file.dir().exists()) {
            lockFolder = file.absolutePath();
            databaseFile = file.filePath();
        }
    } catch (const win::RunTimeError&) {
    }
    trava_ = std::make_unique<InstanceLock>(QDir(lockFolder).filePath(kLockFileName));
    switch (trava_->take()) {
    case InstanceLock::Result::Taken:
        // The file itself too, whatever other name it has; and every file the program puts in
        // its place after it.
        if (!databaseFile.isEmpty() &&
            trava_->takeDatabase(databaseFile) == InstanceLock::Result::HeldByAnother)
            break;
        common::setOnDatabaseReplaced([this](const QString& file) {
            if (trava_ && trava_->takeDatabase(file) != InstanceLock::Result::Taken)
                qWarning("the database put in place is held by another instance");
        });
        return true;
    case InstanceLock::Result::FolderNotWritable:
        trava_.reset();
        return true; // a folder that cannot be written is reported with the database
    case InstanceLock::Result::Refused:
        // Without the lock, another instance could be at work on these files: nothing is
        // touched.
        ui::MsgBox(trava_->refusal(), ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        trava_.reset();
        return false;
    case InstanceLock::Result::HeldByAnother:
        break;
    }
    if (!trava_->databaseHeld().isEmpty()) {
        // Opened by another name: a data folder whose database is this very file.
        ui::MsgBox(QStringLiteral("O programa VEQ já está aberto e usa este banco de dados: o "
                                  "arquivo \"%1\" está aberto nele, com este nome ou com outro "
                                  "(de outra pasta de dados, cujo banco de dados é este mesmo "
                                  "arquivo).\r\nUse a janela que já está aberta; para abrir o "
                                  "programa de novo, feche-a antes.")
                       .arg(QDir::toNativeSeparators(trava_->databaseHeld())),
                   ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
        trava_.reset();
        return false;
    }
    const QString holder = trava_->holder();
    ui::MsgBox(QStringLiteral("O programa VEQ já está aberto%1 e usa este banco de dados: a trava "
                              "\"%2\" pertence a ele.\r\nUse a janela que já está aberta; para "
                              "abrir o programa de novo, feche-a antes.")
                   .arg(holder.isEmpty() ? QString() : QStringLiteral(" (processo %1)").arg(holder),
                        QDir::toNativeSeparators(trava_->path())),
               ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    trava_.reset();
    return false;
}

bool F1_TelaPrincipal::abrirBancoOperador() {
    std::unique_ptr<JanelaAtualizacao> janela;
    UpgradeObserver observer = observadorAtualizacao;
    observer.progress = [&](const QString& etapa, int feitos, int total) {
        if (!janela)
            janela = std::make_unique<JanelaAtualizacao>();
        janela->mostrar(etapa, feitos, total);
        if (observadorAtualizacao.progress)
            observadorAtualizacao.progress(etapa, feitos, total);
    };
    observer.restoreCopy = [](const QString& newest, const QString& mayNotServe) {
        return ui::MsgBox(QStringLiteral("O banco de dados \"%1\" não existe, mas há cópias dele "
                                         "na pasta \"%4\". A mais recente é \"%2\", de %3.\r\n"
                                         "%5Deseja restaurar essa cópia?\r\n(Não: o programa abre "
                                         "sem banco de dados e nenhum banco de dados novo é "
                                         "criado.)")
                              .arg(QDir::toNativeSeparators(win::databasePath()),
                                   QDir::toNativeSeparators(newest),
                                   QFileInfo(newest).lastModified().toString(
                                       QStringLiteral("dd/MM/yyyy HH:mm")),
                                   QDir::toNativeSeparators(QFileInfo(newest).absolutePath()),
                                   mayNotServe),
                          ui::YesNo | ui::Question, ui::kApplicationTitle) == ui::Yes;
    };
    observer.createAnew = [](const QString& path) {
        return ui::MsgBox(QStringLiteral("A pasta de dados \"%1\" não tem o banco de dados \"%2\", "
                                         "mas o arquivo da chave \"%3\" mostra que um banco de "
                                         "dados já foi criado antes neste computador: talvez a "
                                         "pasta fique num disco que não está conectado ou montado "
                                         "agora.\r\nDeseja criar um banco de dados novo, vazio, "
                                         "nessa pasta?\r\n(Não: o programa abre sem banco de "
                                         "dados e nada é criado; conecte o disco e abra o "
                                         "programa de novo.)")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
                                   QDir::toNativeSeparators(path),
                                   QDir::toNativeSeparators(win::keyFilePath())),
                          ui::YesNo | ui::Question | ui::DefaultButton2,
                          ui::kApplicationTitle) == ui::Yes;
    };
    OperatorDatabase opened;
    try {
        // Who may read the key is looked at before the key is used.
        const QString warning = win::secureKeyFile();
        if (!warning.isEmpty())
            ui::MsgBox(warning, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
        opened = openOperatorDatabase(observer);
    } catch (const win::RunTimeError& e) {
        janela.reset();
        ui::MsgBox(e.description(), ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        return false;
    } catch (const std::exception& e) {
        janela.reset();
        // The engine's and the library's own texts are English: the operator gets what they mean.
        const auto* engine = dynamic_cast<const db::EngineError*>(&e);
        ui::MsgBox(
            engine
                ? QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(win::databasePath()),
                           common::engineFailureText(*engine, win::FileAct::Open, win::dataDir()))
                : QStringLiteral("Não foi possível abrir o banco de dados \"%1\": houve um "
                                 "erro inesperado no programa.\r\nFeche o programa e abra-o "
                                 "de novo.")
                      .arg(QDir::toNativeSeparators(win::databasePath())),
            ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        return false;
    }
    janela.reset();
    inicioBanco = opened.how;
    if (opened.how == DatabaseStart::Upgraded)
        ui::MsgBox(QStringLiteral("O banco de dados foi atualizado para a nova versão do programa: "
                                  "%1 VEQ(s) transferido(s).\r\nUma cópia do banco de dados "
                                  "anterior foi guardada em \"%2\".")
                       .arg(opened.statements)
                       .arg(QDir::toNativeSeparators(opened.backupPath)),
                   ui::OkOnly | ui::Information, ui::kApplicationTitle);
    if (opened.how == DatabaseStart::UpgradeFailed)
        ui::MsgBox(QStringLiteral("Não foi possível atualizar o banco de dados para a nova versão "
                                  "do programa: %1\r\nO banco de dados não foi alterado e o programa "
                                  "continua com ele; a atualização será tentada de novo na próxima "
                                  "vez que o programa for aberto.")
                       .arg(opened.failure),
                   ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    if (!opened.notConfirmed.isEmpty())
        ui::MsgBox(opened.notConfirmed, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    if (!opened.ownership.isEmpty())
        ui::MsgBox(opened.ownership, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    if (!opened.leftover.isEmpty())
        ui::MsgBox(opened.leftover, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    common::state().dbform = std::move(opened.db);
    return true;
}

void F1_TelaPrincipal::Form_Load() {
    auto& st = common::state();
    common::setOperatorNotice(showWorkNotice);
    if (!tomarTrava()) {
        refused_ = true;
        return;
    }
    helpFile = joinFolder(win::programDir(), kManualFileName);
    st.OrdemRazao = true;
    // Without a database the screen still opens: each of its entries then says so.
    if (!abrirBancoOperador())
        return;

    if (!Verificar_FormatoData()) {
        ui::MsgBox(datePatternRefusal(), ui::OkOnly | ui::Information, kTituloImpossivel);
        refused_ = true;
    }
    if (telaInsuficiente(screenSizeTwips())) {
        ui::MsgBox(
            QStringLiteral("Altere no Windows, o tamanho da tela para 800x600 (Fontes Pequenas)!"),
            ui::OkOnly | ui::Information, kTituloImpossivel);
        refused_ = true;
    }
    st.OrigemLista = 0;
}

// Letter shortcuts.

void F1_TelaPrincipal::Form_KeyPress(int keyAscii) {
    common::runTrapped([&] {
        switch (QChar(keyAscii).toUpper().unicode()) {
        case 'P':
            lblPrenc_Click();
            break;
        case 'M':
            lblManual_Click();
            break;
        case 'G':
            lblGerco_Click();
            break;
        case 'I':
            lblImprimir_Click();
            break;
        case 'A':
            lblAgenc_Click();
            break;
        case 'S':
            lblSugestoes_Click();
            break;
        case 'T':
            lblImprt_DblClick();
            break;
        case 'R':
            lblSair_Click();
            break;
        default:
            break;
        }
    });
}

void F1_TelaPrincipal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openManual();
        return;
    }
    // The letters typed on after a box closed were meant for the box, not for a function.
    const QString text = event->text();
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !ui::keyOfAClosedBox())
        Form_KeyPress(text.at(0).unicode());
    QWidget::keyPressEvent(event);
}

// Moving the function column.

void F1_TelaPrincipal::Form_MouseDown(int button, int shift, double x, double y) {
    Q_UNUSED(shift);
    Q_UNUSED(y);
    if (button != 2)
        return;
    common::runTrapped([&] {
        const double edge = x < 6000 ? 195 : 10005;
        for (QWidget* w :
             std::initializer_list<QWidget*>{lbl1, lblPrenc, lblManual, lblGerco, lblImprimir,
                                             lblAgenc, lblSugestoes, lblImprt})
            setLeftTwips(w, edge);
        setLeftTwips(Label18, edge + 300);
        setLeftTwips(Label12, edge + 105);
        setLeftTwips(Label11, edge - 30);
        setLeftTwips(lblSair, edge);
    });
}

void F1_TelaPrincipal::mousePressEvent(QMouseEvent* event) {
    const int button = event->button() == Qt::LeftButton     ? 1
                       : event->button() == Qt::RightButton  ? 2
                       : event->button() == Qt::MiddleButton ? 4
                                                             : 0;
    const QPointF at = event->position();
    Form_MouseDown(button, 0, at.x() * 15.0, at.y() * 15.0);
    QWidget::mousePressEvent(event);
}

// Highlighting.

void F1_TelaPrincipal::highlight(ClickLabel* label) {
    for (ClickLabel* each :
         {lblPrenc, lblManual, lblGerco, lblImprt, lblImprimir, lblAgenc, lblSugestoes, lblSair}) {
        if (each == lblImprt && label == lblImprt)
            continue; // the import label never takes the highlight
        setTextColour(each, each == label ? kCorDestaque : kCorNormal);
    }
}

void F1_TelaPrincipal::Form_MouseMove() {
    for (ClickLabel* each :
         {lblPrenc, lblManual, lblGerco, lblImprimir, lblAgenc, lblSugestoes, lblSair})
        setTextColour(each, kCorNormal);
}

void F1_TelaPrincipal::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void F1_TelaPrincipal::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && lblSair)
        Form_MouseMove();
    QWidget::changeEvent(event);
}

void F1_TelaPrincipal::leaveEvent(QEvent* event) {
    if (lblSair)
        Form_MouseMove();
    QWidget::leaveEvent(event);
}

// Filling in, manual, exit.

void F1_TelaPrincipal::lblPrenc_Click() {
    common::runTrapped([&] {
        dbform(); // nothing opens without a database
        if (hooks().showPurposeDialog)
            hooks().showPurposeDialog();
        else
            reportUnavailable(QStringLiteral("Objetivo do Preenchimento"));
        ui::BusyCursor busy;
        if (hooks().showStatementList)
            hooks().showStatementList();
        else
            reportUnavailable(QStringLiteral("Preenchimento do Memorial"));
    });
}

void F1_TelaPrincipal::lblManual_Click() {
    helpFile = joinFolder(win::programDir(), kManualFileName);
    // The manual opens as F1 opens it: a keystroke queued, not waited for.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}

void F1_TelaPrincipal::openManual() {
    if (hooks().showHelp)
        hooks().showHelp(helpFile);
    else
        reportUnavailable(QStringLiteral("Manual de Preenchimento"));
}

void F1_TelaPrincipal::lblSair_Click() {
    encerrarPrograma();
}

bool F1_TelaPrincipal::encerrarPrograma() {
    if (!closeMdiFrame())
        return false;
    if (!deixarSugestao())
        return false;
    common::runTrapped([&] {
        fecharConexoes();
        emit programEnded();
    });
    return true;
}

void F1_TelaPrincipal::closeEvent(QCloseEvent* event) {
    // While a screen of its own holds this one (the import), that screen is closed first.
    if (!loaded_ || (isEnabled() && encerrarPrograma()))
        event->accept();
    else
        event->ignore();
}

// Access to the import.

void F1_TelaPrincipal::lblImprt_DblClick() {
    common::runTrapped([&] {
        const QString typed = ui::dialogs().inputBox(QStringLiteral("Digite a senha:"),
                                                     kTituloSenha, QString(), true);
        const QString code = win::Settings::value(win::SettingKey::ImportAccessCode);
        if (typed.isEmpty()) // the operator cancelled
            return;
        if (typed != code) {
            ui::MsgBox(QStringLiteral("Senha incorreta: a importação não foi aberta. "
                                      "Verifique a senha e tente de novo."),
                       ui::OkOnly | ui::Exclamation, kTituloSenha);
            return;
        }
        dbform();
        createPanels();
        if (!deixarSugestao())
            return;
        PnAviso[0]->hide();
        PnAviso[1]->hide();
        if (!hooks().showImportScreen) {
            reportUnavailable(QStringLiteral("Importação do Memorial"));
            return;
        }
        hooks().showImportScreen();
    });
}

} // namespace veq::shell
