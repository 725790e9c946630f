#include "register/frmVEQ.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/AddressBlock.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "forms/ListForm.h"
#include "forms/StoredValues.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"
#include "platform/win/WinIni.h"
#include "register/EstablishmentRules.h"
#include "register/RegisterHooks.h"
#include "register/StatementDeletion.h"
#include "register/frmVEQCadast.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace veq::reg {

using common::state;

QString situacaoLabel(const QString& cell) {
    static const QString labels[] = {
        // in the order of common::Situacao
        QStringLiteral("EM MANUTENÇÃO"), QStringLiteral("OK"),        QStringLiteral("EXPORTADO"),
        QStringLiteral("ENVIADO"),       QStringLiteral("REENVIADO"),
    };
    const std::optional<common::Situacao> situacao = common::situacaoOf(cell);
    return situacao ? labels[int(*situacao)] : cell;
}

namespace {

// Key columns carried with each row: the statement key and its information date.
const QString kColMuncp = QStringLiteral("CHAVENMUNCP");
const QString kColSeqnc = QStringLiteral("CHAVENSEQNC");
const QString kColData = QStringLiteral("CHAVEACADST");

// What the list's refusals tell the operator to do.
const QString kEscolherDeNovo = QStringLiteral("Escolha de novo na lista o VEQ desejado.");

QString consultaLista(bool porRazao) {
    return QStringLiteral("SELECT NMUNCP AS CHAVENMUNCP, NSEQNC AS CHAVENSEQNC, "
                          "ACADST AS CHAVEACADST, "
                          "printf('%03d', NMUNCP) || printf('%04d', NSEQNC) AS EMILI, "
                          "DRAZAOSOCIL, CCGC, ACADST, CSITU FROM EMPRS "
                          "WHERE CSITU IS NOT NULL ORDER BY ") +
           (porRazao ? QStringLiteral("DRAZAOSOCIL") : QStringLiteral("CCGC"));
}

// How long a re-read waits again for a mouse button still held down, in milliseconds.
constexpr int kEsperaDoClique = 20;
// How long after the list comes back a press that brought it may still arrive, in milliseconds:
// the window manager gives the frame the focus first and passes the press on after it (up to a
// tenth of a second later, on a busy machine).
constexpr int kEsperaDaPressao = 400;

void naoDisponivel(const QString& funcao) {
    ui::MsgBox(funcao + QStringLiteral(" não está disponível nesta instalação."),
               ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
}

} // namespace

frmVEQ::frmVEQ() {
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Quadrivel de Empreendimento - [VEQ]"));
    // Made here, the choice outlives the list's unloads. A row carries the statement's key, then
    // its date.
    escolha_ = new ui::ListChoice(this);
    escolha_->setKeyLength(2);
    connect(escolha_, &ui::ListChoice::changed, this, &frmVEQ::linhaEscolhida);
    common::StatementStore& store = common::statementStore();
    connect(&store, &common::StatementStore::declaracaoRemovida, this, &frmVEQ::declaracaoRemovida);
    // The import closes the list with every form; what it had chosen is gone.
    connect(&store, &common::StatementStore::declaracoesSubstituidas, this,
            &frmVEQ::esquecerEscolhida);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &frmVEQ::janelaEmFoco);
}

void frmVEQ::createControls() {
    Frame1 = new QGroupBox(QStringLiteral("Situação do Quadrivel do Empreendimento"), this);
    ui::setGeometryTwips(Frame1, 120, 60, 9135, 4335);
    fgrVEQ = new ui::FlexGrid(Frame1);
    ui::setGeometryTwips(fgrVEQ, 120, 300, 8895, 3435);
    fgrVEQ->setCols(5);
    fgrVEQ->installEventFilter(this);
    linhas_ = fgrVEQ->viewport();
    fgrVEQ->viewport()->installEventFilter(this);
    dtaVEQ = new ui::DataControl(this);
    dtaVEQ->bind(fgrVEQ);
    escolha_->follow(fgrVEQ);
    dtaVEQ->setKeyColumns({kColMuncp, kColSeqnc, kColData});
    dtaVEQ->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(QStringLiteral("ACADST"), Qt::CaseInsensitive) == 0)
            return value.isNull() ? QString() : value.toDate().toString(win::intlShortDate());
        return value.toString();
    });
    Option1 = new ui::OptionButton(QStringLiteral("por Razão Social"), Frame1);
    ui::setGeometryTwips(Option1, 1200, 3855, 2055, 315);
    Option2 = new ui::OptionButton(QStringLiteral("por CNPJ"), Frame1);
    ui::setGeometryTwips(Option2, 4200, 3855, 1575, 315);

    Frame17 = new QGroupBox(QStringLiteral("VEQ"), this);
    ui::setGeometryTwips(Frame17, 120, 4455, 6255, 735);
    const auto button = [](const QString& caption, QWidget* parent, double left) {
        auto* b = new QPushButton(caption, parent);
        ui::setGeometryTwips(b, left, 240, 1155, 375);
        return b;
    };
    cmdIncluir = button(QStringLiteral("&Incluir"), Frame17, 90);
    cmdAlterar = button(QStringLiteral("&Alterar"), Frame17, 1320);
    cmdExcluir = button(QStringLiteral("&Excluir"), Frame17, 2550);
    cmdImprm = button(QStringLiteral("Im&primir"), Frame17, 3780);
    cmdExprt = button(QStringLiteral("E&xportar"), Frame17, 5010);
    Frame4 = new QGroupBox(QStringLiteral("Operação"), this);
    ui::setGeometryTwips(Frame4, 6495, 4455, 2760, 735);
    cmdVoltar = button(QStringLiteral("&Voltar"), Frame4, 90);
    cmdContinuar = button(QStringLiteral("Co&ntinuar"), Frame4, 1320);

    connect(fgrVEQ, &ui::FlexGrid::RowColChange, this, &frmVEQ::fgrVEQ_RowColChange);
    connect(fgrVEQ, &ui::FlexGrid::Click, this, &frmVEQ::fgrVEQ_Click);
    connect(fgrVEQ, &ui::FlexGrid::DblClick, this, &frmVEQ::fgrVEQ_DblClick);
    connect(cmdIncluir, &QPushButton::clicked, this, &frmVEQ::cmdIncluir_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmVEQ::cmdAlterar_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmVEQ::cmdExcluir_Click);
    connect(cmdImprm, &QPushButton::clicked, this, &frmVEQ::cmdImprm_Click);
    connect(cmdExprt, &QPushButton::clicked, this, &frmVEQ::cmdExprt_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &frmVEQ::cmdVoltar_Click);
    connect(cmdContinuar, &QPushButton::clicked, this, &frmVEQ::cmdContinuar_Click);
    connect(Option1, &ui::OptionButton::Click, this, &frmVEQ::Option1_Click);
    connect(Option2, &ui::OptionButton::Click, this, &frmVEQ::Option2_Click);
    setClientSizeTwips(9375, 5310);
}

// Load: places the form, fills the list in the remembered order, labels the statuses, sets the
// buttons, and makes the data-entry lists forget the items they had chosen.
void frmVEQ::Form_Load() {
    ui::BusyCursor busy;
    // A click before the list was unloaded ended there.
    ultimoClique_.invalidate();
    voltou_.invalidate();
    common::runSteps({
        [&] { placeCentredAboveMiddle(); },
        [&] {
            const int widths[] = {720, 4775, 1605, 990, 805};
            for (int col = 0; col < 5; ++col)
                fgrVEQ->setColWidth(col, widths[col]);
            fgrVEQ->setColAlignment(0, ui::FlexGrid::CenterCenter);
            fgrVEQ->setColAlignment(4, ui::FlexGrid::LeftCenter);
            fgrVEQ->setWholeValues(4);
            fgrVEQ->setNames(1);
        },
        [&] {
            // Selecting an option from code would re-read the list: not wanted here.
            const QSignalBlocker b1(Option1);
            const QSignalBlocker b2(Option2);
            Option1->setValue(state().OrdemRazao);
            Option2->setValue(!state().OrdemRazao);
        },
        [&] { lerLista(state().OrdemRazao, ui::ListChoice::View::ChosenInView); },
        [&] { Zerar_Estados(); },
    });
}

void frmVEQ::lerLista(bool porRazao, ui::ListChoice::View view,
                      ui::ListChoice::Otherwise otherwise) {
    // A statement deleted or replaced since it was chosen is never the one now under its key.
    if (!escolhida_.naoMudou())
        esquecerEscolhida();
    leituraFalhou_ = true;
    db::Database& db = forms::dbVurez();
    dtaVEQ->setDatabase(&db);
    dtaVEQ->setRecordSource(consultaLista(porRazao));
    escolha_->refill(
        [&] {
            dtaVEQ->Refresh();
            Rotular_Situacao();
        },
        view, otherwise);
    lida_ = db.changeMark();
    leituraFalhou_ = false;
    // As the row shows it now (a name or a date saved meanwhile).
    escolhida_ = declaracaoDaLinha(escolha_->row());
    fgrVEQ_RowColChange();
}

void frmVEQ::Rotular_Situacao() {
    for (int row = 1; row < fgrVEQ->Rows(); ++row)
        fgrVEQ->setTextMatrix(row, 4, situacaoLabel(fgrVEQ->TextMatrix(row, 4)));
}

bool frmVEQ::temDeclaracoes() const {
    return fgrVEQ->Rows() > 1;
}

std::optional<common::StatementKey> frmVEQ::chaveDaLinha(int row) const {
    if (row < 1 || row >= fgrVEQ->Rows())
        return std::nullopt;
    const QVariantList key = fgrVEQ->RowData(row).toList();
    if (key.size() < 2)
        return std::nullopt;
    return common::StatementKey{key.at(0).toInt(), key.at(1).toInt()};
}

QDate frmVEQ::dataDaLinha(int row) const {
    if (row < 1 || row >= fgrVEQ->Rows())
        return {};
    const QVariantList key = fgrVEQ->RowData(row).toList();
    return key.size() < 3 || key.at(2).isNull() ? QDate() : db::Field(key.at(2)).toDate();
}

std::optional<common::StatementKey> frmVEQ::chaveSelecionada() const {
    return chaveDaLinha(fgrVEQ->Row());
}

common::ChosenStatement frmVEQ::declaracaoDaLinha(int row) const {
    const auto key = chaveDaLinha(row);
    if (!key)
        return {};
    return {*key, fgrVEQ->TextMatrix(row, 1), fgrVEQ->TextMatrix(row, 2), dataDaLinha(row)};
}

void frmVEQ::linhaEscolhida() {
    escolhida_ = declaracaoDaLinha(escolha_->row());
}

void frmVEQ::declaracaoRemovida(const common::StatementKey& key) {
    if (escolhida_.key() == key)
        esquecerEscolhida();
}

void frmVEQ::esquecerEscolhida() {
    escolhida_ = {};
    escolha_->forget();
}

void frmVEQ::lerMantendoEscolha() {
    lerLista(Option1->value(), ui::ListChoice::View::Kept);
}

std::optional<common::ChosenStatement> frmVEQ::escolhidaConferida(const QString& nadaFeito) {
    escolha_->bringIntoView();
    const common::ChosenStatement escolhida = escolhida_;
    QString recusa;
    bool lida = false;
    // A failed look-up is told by the error routine, and nothing is done.
    common::runTrapped([&] {
        recusa = escolhida.recusa(forms::dbVurez(), nadaFeito, kEscolherDeNovo);
        lida = true;
    });
    if (!lida)
        return std::nullopt;
    if (recusa.isEmpty() && chaveSelecionada() == escolhida.key())
        return escolhida;
    if (!recusa.isEmpty())
        ui::MsgBox(recusa, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    common::runTrapped([&] { lerMantendoEscolha(); });
    return std::nullopt;
}

// Header texts and the buttons that need a statement row: with none, only Incluir is left.
void frmVEQ::fgrVEQ_RowColChange() {
    const QString headers[] = {QStringLiteral("Código"), QStringLiteral("Razão Social"),
                               QStringLiteral("CNPJ"), QStringLiteral("Data"),
                               QStringLiteral("Situação")};
    for (int col = 0; col < 5 && col < fgrVEQ->Cols(); ++col)
        fgrVEQ->setTextMatrix(0, col, headers[col]);
    const bool rows = temDeclaracoes();
    cmdIncluir->setEnabled(true);
    for (QPushButton* b : {cmdAlterar, cmdExcluir, cmdContinuar, cmdImprm, cmdExprt})
        b->setEnabled(rows);
}

void frmVEQ::Form_Activate() {
    common::runTrapped([&] {
        // Back in front, the list shows what was stored meanwhile (a record saved, a date
        // changed, an export), with the statement the operator chose still selected. It is read
        // again only when something stored changed since it was read, and only once whatever
        // brought it to the front is done: a press on a row that activates the list acts on the
        // statement that showed there, and the rows shown stay where they were.
        lerSeMudou();
        if (!temDeclaracoes()) {
            for (QPushButton* b : {cmdContinuar, cmdAlterar, cmdExcluir, cmdImprm, cmdExprt})
                b->setEnabled(false);
            if (cmdIncluir->isEnabled())
                cmdIncluir->setFocus();
        }
    });
}

void frmVEQ::janelaEmFoco(QWindow* janela) {
    // Left as the frame's active form, the list runs no Form_Activate as the operator comes back
    // to the frame from the main screen (its export, its panels) or another program.
    if (!janela || !isLoaded() || !isActiveForm() || window()->windowHandle() != janela)
        return;
    common::runTrapped([&] { lerSeMudou(); });
}

bool frmVEQ::mudouDesdeALeitura() {
    // A list that could not be read, told once, is not read again as it comes back: the box of
    // its failure, once closed, brings it back, and it would tell it again and again. An act of
    // the operator's (an option, a button) reads it.
    if (leituraFalhou_ || !state().dbVurez)
        return false;
    leituraFalhou_ = true;
    const bool mudou = !(lida_ == state().dbVurez->changeMark());
    leituraFalhou_ = false;
    return mudou;
}

void frmVEQ::lerSeMudou() {
    if (mudouDesdeALeitura())
        lerDepoisDoClique();
}

void frmVEQ::lerDepoisDoClique() {
    voltou_.start();
    if (std::exchange(leituraMarcada_, true))
        return;
    QTimer::singleShot(0, this, &frmVEQ::lerQuandoOPonteiroParar);
}

void frmVEQ::lerQuandoOPonteiroParar() {
    if (!isLoaded()) {
        leituraMarcada_ = false;
        return;
    }
    if (const int espera = esperaDoPonteiro(); espera > 0) {
        QTimer::singleShot(espera, this, &frmVEQ::lerQuandoOPonteiroParar);
        return;
    }
    leituraMarcada_ = false;
    voltou_.invalidate();
    // An act of the list may have read it meanwhile.
    common::runTrapped([&] {
        if (mudouDesdeALeitura())
            lerMantendoEscolha();
    });
}

int frmVEQ::esperaDoPonteiro() const {
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return kEsperaDoClique;
    // Back with the pointer on the rows, the list leaves the press that may have brought it back
    // the time to arrive; once it came, its button and its release say how long to wait.
    if (voltou_.isValid() && linhas_ && linhas_->underMouse())
        if (const qint64 falta = kEsperaDaPressao - voltou_.elapsed(); falta > 0)
            return int(falta);
    if (!ultimoClique_.isValid())
        return 0;
    // A re-read between the two clicks of a double click would take from the second the row the
    // first one pressed.
    const qint64 falta =
        QGuiApplication::styleHints()->mouseDoubleClickInterval() - ultimoClique_.elapsed();
    return falta > 0 ? int(falta) : 0;
}

void frmVEQ::fgrVEQ_Click() {
    QPushButton* target = temDeclaracoes() ? cmdAlterar : cmdIncluir;
    target->setEnabled(true);
    target->setFocus();
}

void frmVEQ::fgrVEQ_DblClick() {
    if (temDeclaracoes()) {
        cmdAlterar->setEnabled(true);
        cmdAlterar_Click();
    } else {
        cmdIncluir->setEnabled(true);
        cmdIncluir_Click();
    }
}

bool frmVEQ::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fgrVEQ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyPress) {
                enterNaGrade_ = true;
                return false;
            }
            if (std::exchange(enterNaGrade_, false))
                fgrVEQ_DblClick();
            return true;
        }
    }
    if (watched == fgrVEQ && event->type() == QEvent::FocusOut)
        enterNaGrade_ = false;
    if (linhas_.is(watched) && event->type() == QEvent::MouseButtonPress)
        voltou_.invalidate();
    if (linhas_.is(watched) && (event->type() == QEvent::MouseButtonRelease ||
                                event->type() == QEvent::MouseButtonDblClick))
        ultimoClique_.start();
    return ui::Form::eventFilter(watched, event);
}

// As its window's close button does: asked over a change, "Sim" saves it (and the record goes back
// to this list), "Não" leaves it, "Cancelar" keeps it.
bool frmVEQ::fecharCadastroAberto() {
    auto& cadastro = ui::instance<frmVEQCadast>();
    return !cadastro.isLoaded() || cadastro.Unload(ui::UnloadMode::FormControlMenu);
}

void frmVEQ::cmdIncluir_Click() {
    if (!fecharCadastroAberto())
        return;
    ui::BusyCursor busy;
    common::runTrapped([&] {
        ui::instance<frmVEQCadast>().operation = common::Operation::Include;
        abrirCadastro();
    });
}

void frmVEQ::cmdAlterar_Click() {
    if (escolhida_.isEmpty() || !fecharCadastroAberto())
        return;
    const QString nadaFeito = QStringLiteral("nenhum cadastro foi aberto");
    // The statement the operator pointed at is checked against what is stored before the list is
    // read again: a read that no longer finds it chooses another row, never to be opened here.
    const auto conferida = escolhidaConferida(nadaFeito);
    if (!conferida)
        return;
    // A record saved on the way may have changed the list: it shows what is stored now.
    common::runTrapped([&] { lerMantendoEscolha(); });
    if (escolhida_.key() != conferida->key()) {
        QString recusa;
        bool lida = false;
        // A failed look-up is told by the error routine.
        common::runTrapped([&] {
            recusa = conferida->recusa(forms::dbVurez(), nadaFeito, {});
            lida = true;
        });
        if (!lida)
            return;
        if (recusa.isEmpty())
            recusa = QStringLiteral("A lista não mostra mais o VEQ %1. Por isso %2.")
                         .arg(conferida->identificacao(), nadaFeito);
        ui::MsgBox(recusa.trimmed() + QLatin1Char(' ') + kEscolherDeNovo,
                   ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
        return;
    }
    ui::BusyCursor busy;
    common::runTrapped([&] {
        // Before the selection: it loads the record form, whose load reads the operation.
        ui::instance<frmVEQCadast>().operation = common::Operation::Alter;
        Selecao_VEQ();
        state().OrdemRazao = Option1->value();
        abrirCadastro();
    });
}

void frmVEQ::abrirCadastro() {
    Unload();
    auto& cadastro = ui::instance<frmVEQCadast>();
    cadastro.Load();
    // The display mask is applied before the form becomes active, so that its snapshot holds
    // the punctuated CNPJ.
    cadastro.mostrarCnpj();
    cadastro.setWindowTitle(QStringLiteral("Quadrivel de Empreendimento") +
                            (cadastro.operation == common::Operation::Alter
                                 ? QStringLiteral(" - Alteração")
                                 : QStringLiteral(" - Inclusão")));
    cadastro.Show();
}

void frmVEQ::cmdContinuar_Click() {
    if (escolhida_.isEmpty())
        return;
    if (!forms::nextStep(forms::ChainStep::StatementList)) {
        naoDisponivel(QStringLiteral("O preenchimento dos dados do posto"));
        return;
    }
    const auto escolhida = escolhidaConferida(QStringLiteral("nenhuma tela foi aberta"));
    if (!escolhida)
        return;
    if (!escolhida->AINFRM.isValid()) {
        // Opening the chain would carry another statement's date into every row written.
        ui::MsgBox(QStringLiteral("Este VEQ não possui a Data de Início das Atividades no Local. "
                                  "Informe-a em Alterar antes de continuar."),
                   ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        return;
    }
    // The chain starts afresh: its forms still open (this statement's or another's) close
    // first, asking over what was typed.
    if (!forms::closeEntryForms())
        return;
    ui::BusyCursor busy;
    // The first form is handed the statement as chosen here; it hands it on along the chain.
    common::runTrapped([&] { forms::enterChain(*this, *escolhida); });
}

void frmVEQ::cmdExcluir_Click() {
    if (escolhida_.isEmpty())
        return;
    Excluir_Dados();
    if (ExclusaoConfirmada) {
        ui::BusyCursor busy;
        common::runTrapped([&] {
            // The row that held the statement now holds the next one (or the new last one),
            // which becomes the chosen one.
            lerLista(Option1->value(), ui::ListChoice::View::ChosenInView,
                     ui::ListChoice::Otherwise::SamePlace);
            if (!temDeclaracoes() && cmdIncluir->isEnabled())
                cmdIncluir->setFocus();
        });
    }
    ui::restorePointer();
}

void frmVEQ::Excluir_Dados() {
    ExclusaoConfirmada = false;
    const auto escolhida = escolhidaConferida(QStringLiteral("nada foi excluído"));
    if (!escolhida)
        return;
    // The question names the statement it deletes.
    if (ui::MsgBox(QStringLiteral("Confirma a Exclusão ?\n\nVEQ ") + escolhida->identificacao(),
                   ui::YesNo + ui::Question + ui::DefaultButton2, QStringLiteral("VEQ")) != ui::Yes)
        return;
    // No form outlives its statement: one left open would write into the statement that takes
    // its code next.
    if (!fecharTelasDaDeclaracao(escolhida->key())) {
        ui::MsgBox(QStringLiteral("O VEQ não foi excluído: uma tela dele com dados digitados e não "
                                  "gravados ficou aberta. Grave ou abandone esses dados e clique "
                                  "em Excluir de novo."),
                   ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
        return;
    }
    // A form's save on the way (its question answered Sim) went into this very statement.
    if (!escolhidaConferida(QStringLiteral("nada foi excluído")))
        return;
    ExclusaoConfirmada = excluirDeclaracao(forms::dbVurez(), escolhida->key());
    ui::restorePointer();
}

bool frmVEQ::fecharTelasDaDeclaracao(const common::StatementKey& key) {
    auto& cadastro = ui::instance<frmVEQCadast>();
    if (cadastro.isLoaded() && cadastro.declaracao().key() == key &&
        !cadastro.Unload(ui::UnloadMode::FormControlMenu))
        return false;
    return forms::closeEntryFormsOf(key);
}

void frmVEQ::cmdExprt_Click() {
    if (escolhida_.isEmpty())
        return;
    // Its question is about the statement chosen: its row shows.
    escolha_->bringIntoView();
    const auto& hooks = registerHooks();
    if (!hooks.escolherPastaExportacao || !hooks.exportarDeclaracao) {
        naoDisponivel(QStringLiteral("A exportação"));
        return;
    }
    ui::BusyCursor busy;
    common::runTrapped([&] {
        const QString pasta = hooks.escolherPastaExportacao();
        if (ui::MsgBox(QStringLiteral("Continuar a Exportação dos dados do posto selecionado "
                                      "para ") +
                           pasta + QStringLiteral("?"),
                       ui::YesNo, QStringLiteral("Confirmação")) != ui::Yes)
            return;
        const auto escolhida = escolhidaConferida(QStringLiteral("nada foi exportado"));
        if (!escolhida)
            return;
        common::SharedState& s = state();
        s.OrigemLista = 1;
        hooks.exportarDeclaracao(*escolhida, kEscolherDeNovo);
        // The export and its dispatch change the statement's status: show it at once. The
        // export has told what it did; a list that cannot be read again says it is the list.
        try {
            if (isLoaded())
                lerMantendoEscolha();
        } catch (db::EngineError& e) {
            if (e.explanation().isEmpty())
                e.explained(QStringLiteral("A exportação terminou (as mensagens anteriores dizem o "
                                           "que foi feito), mas a lista de VEQs não pôde ser lida "
                                           "de novo para mostrar a situação de cada um."));
            throw;
        }
    });
}

void frmVEQ::escolherDeclaracao(const common::StatementKey& key) {
    escolhida_ = common::ChosenStatement(key, {});
    escolha_->choose({key.NMUNCP, key.NSEQNC});
}

void frmVEQ::cmdImprm_Click() {
    if (escolhida_.isEmpty())
        return;
    const auto& imprimir = registerHooks().imprimirDeclaracao;
    const auto& protocolo = registerHooks().imprimirProtocolo;
    if (!imprimir) {
        naoDisponivel(QStringLiteral("A impressão"));
        return;
    }
    ui::BusyCursor busy;
    common::runTrapped([&] {
        const auto escolhida = escolhidaConferida(QStringLiteral("nada foi impresso"));
        if (!escolhida)
            return;
        if (protocolo && protocolo(*escolhida, kEscolherDeNovo))
            return;
        state().OrigemLista = 1;
        imprimir(*escolhida, kEscolherDeNovo);
    });
}

void frmVEQ::cmdVoltar_Click() {
    common::runTrapped([&] {
        if (registerHooks().fecharMoldura)
            registerHooks().fecharMoldura();
        else
            Unload();
    });
    ui::restorePointer();
}

// A new order keeps the statement chosen, wherever it now sorts, and shows it.
void frmVEQ::Option1_Click() {
    ui::BusyCursor busy;
    common::runTrapped([&] { lerLista(true, ui::ListChoice::View::ChosenInView); });
}

void frmVEQ::Option2_Click() {
    ui::BusyCursor busy;
    common::runTrapped([&] { lerLista(false, ui::ListChoice::View::ChosenInView); });
}

void frmVEQ::Zerar_Estados() {
    state().resetChainState();
    forms::ListForm::forgetEveryChoice();
}

} // namespace veq::reg

namespace veq::reg {

// The chosen statement's stored establishment fills a freshly loaded record form, which is handed
// the statement as chosen and writes it, whatever the list chooses meanwhile.
void frmVEQ::Selecao_VEQ() {
    if (escolhida_.isEmpty())
        return;
    const common::ChosenStatement escolhida = escolhida_;
    const common::StatementKey key = escolhida.key();
    common::runTrapped([&] {
        const db::Recordset rs = forms::dbVurez().query(
            QStringLiteral(
                "SELECT EMPRS.NMUNCP, EMPRS.NSEQNC, EMPRS.DFANTS, EMPRS.DRAZAOSOCIL, "
                "EMPRS.DLOGRD, EMPRS.NLOGRD, EMPRS.DLOGRDCOMPM, EMPRS.DBAIRR, EMPRS.CCEP, "
                "EMPRS.NDDD, EMPRS.NTELFN, EMPRS.NTELEX, EMPRS.CCGC, EMPRS.ACADST, EMPRS.NRCQA, "
                "EMPRS.CIBGE, EMPRS.DATIVD, EMPRS.QLATTD, EMPRS.QLONGT, EMPRS.QALTTD, "
                "EMPRS.DEMAIL, EMPRS.NINSCRESTDL, EMPRS.NINSCRMUNCP, TB_VUREZ.IESTBL, "
                "TB_VUREZ.DBANDR, TB_VUREZ.NANP, TB_VUREZ.NANPANTRR, TB_VUREZ.ALEVNT "
                "FROM EMPRS LEFT JOIN TB_VUREZ ON (EMPRS.NSEQNC = TB_VUREZ.NSEQNC) "
                "AND (EMPRS.NMUNCP = TB_VUREZ.NMUNCP) "
                "WHERE EMPRS.NMUNCP = ? AND EMPRS.NSEQNC = ?"),
            {key.NMUNCP, key.NSEQNC});
        if (rs.isEmpty())
            throw db::EngineError(3021, QStringLiteral("Não há registro corrente."));

        auto& f = ui::instance<frmVEQCadast>();
        f.Load();
        f.abrirDeclaracao(escolhida);
        const auto text = [&](const char* column) { return rs[QLatin1String(column)].toString(); };
        const auto field = [&](const char* column) { return rs[QLatin1String(column)]; };
        f.txtnMuncp->setText(text("NMUNCP"));
        f.txtnSeqnc->setText(text("NSEQNC"));
        // Every column as stored, held so that Ok writes back what the operator left alone.
        forms::showText(f.txtDFANTS, field("DFANTS"));
        forms::showText(f.txtDRAZAOSOCIL, field("DRAZAOSOCIL"));
        forms::showText(f.txtDLOGRD, field("DLOGRD"));
        forms::showNumber(f.txtNLOGRD, field("NLOGRD"));
        forms::showText(f.txtDLOGRDCOMPM, field("DLOGRDCOMPM"));
        forms::showText(f.txtDBAIRR, field("DBAIRR"));
        forms::showDigits(f.txtCCEP, field("CCEP"), forms::DigitsFrom::First, 8);
        forms::showDDD(f.txtndddemprs, field("NDDD"));
        forms::showDigits(f.txtntelfnemprs, field("NTELFN"), forms::DigitsFrom::Last);
        forms::showDigits(f.txtNFAX, field("NTELEX"), forms::DigitsFrom::Last);
        f.mostrarCnpjGuardado(field("CCGC"));
        f.mostrarCoordenada(f.txtqLattd, field("QLATTD"));
        f.mostrarCoordenada(f.txtqLongt, field("QLONGT"));
        forms::showText(f.txtDEMAIL, field("DEMAIL"));
        forms::showNumber(f.txtNINSCRESTDL, field("NINSCRESTDL"));
        forms::showNumber(f.txtNINSCRMUNCP, field("NINSCRMUNCP"));
        forms::showDate(f.mskACADST, field("ACADST"));
        forms::showDate(f.mskALEVNT, field("ALEVNT"));
        const QString tipo = text("IESTBL");
        const QString tipos[4] = {QStringLiteral("R"), QStringLiteral("I"), QStringLiteral("A"),
                                  QStringLiteral("F")};
        for (size_t i = 0; i < 4; ++i)
            if (tipo == tipos[i]) {
                f.Option1[i]->setValue(true);
                break;
            }
        for (ui::OptionButton* option : f.Option1)
            forms::holdShown(option, field("IESTBL"));
        forms::showText(f.txtDBANDR, field("DBANDR"));
        forms::showText(f.txtNANP, field("NANP"));
        forms::showText(f.txtNANPANTRR, field("NANPANTRR"));

        const QVariant municipio =
            forms::dbVurez().scalar(QStringLiteral("SELECT DMUNCP FROM MUNCP WHERE NMUNCP = ?"),
                                    {rs[QStringLiteral("NMUNCP")].toInt()});
        if (!municipio.isNull())
            f.cmbDMUNCP->setEditText(municipio.toString());
    });
}

} // namespace veq::reg
