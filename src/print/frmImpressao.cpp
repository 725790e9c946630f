#include "print/frmImpressao.h"

#include "common/ChosenStatement.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/StatementRows.h"
#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/Placement.h"
#include "platform/win/Settings.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace veq::print {

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kTitulo = QStringLiteral("VEQ");
const QString kCrLf = QStringLiteral("\r\n");

int px(int twips) {
    return twips / kTwipsPerPixel;
}

// The formulas of a section's run: the report type, the survey date and the page label of every
// page ("Página k de T", k counted from `primeira`).
void formulasDaSecao(report::ReportControl& rc, const frmImpressao& f, int primeira) {
    rc.setFormula(QStringLiteral("tiporel"), f.tiporel);
    rc.setFormula(QStringLiteral("alevnt"), f.datalevnt);
    rc.setFormula(QStringLiteral("pagina"),
                  QStringLiteral("Página {#page} de %1").arg(f.TotaldePaginas));
    rc.setFirstPage(primeira);
}

// Sets up one section's run: its template, the statement and its formulas.
void prepararSecao(report::ReportControl& rc, const Section& s, const frmImpressao& f,
                   int primeira) {
    rc.load(report::templatePath(s.templateFile));
    rc.setParameter(QStringLiteral("NMUNCP"), f.NMUNCPImpr);
    rc.setParameter(QStringLiteral("NSEQNC"), f.NSEQNCImpr);
    formulasDaSecao(rc, f, primeira);
}

QString pdfName(const StatementKey& key) {
    return QStringLiteral("Memorial_VEQ_%1.pdf").arg(codigoVEQ(key));
}

} // namespace

frmImpressao::frmImpressao() {
    setWindowTitle(QStringLiteral("Impressão do Memorial"));
    Label12 = new QLabel(QStringLiteral("Selecione o VEQ a ser impresso"), this);
    Label12->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label12->setGeometry(px(240), px(120), px(6240), px(300));

    fgrVEQi = new ui::FlexGrid(this);
    fgrVEQi->setObjectName(QStringLiteral("fgrVEQi"));
    fgrVEQi->setCols(3);
    fgrVEQi->setGeometry(px(240), px(480), px(6600), px(3600));
    connect(fgrVEQi, &QTableWidget::cellClicked, this, &frmImpressao::fgrVEQi_Click);
    connect(fgrVEQi->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmImpressao::fgrVEQi_Click);

    Command6 = new QPushButton(QStringLiteral("&OK"), this);
    Command6->setGeometry(px(1800), px(4320), px(1335), px(405));
    connect(Command6, &QPushButton::clicked, this, &frmImpressao::Command6_Click);
    Command5 = new QPushButton(QStringLiteral("Tela Principal"), this);
    Command5->setGeometry(px(3840), px(4320), px(1335), px(405));
    connect(Command5, &QPushButton::clicked, this, &frmImpressao::Command5_Click);

    Command6->setDefault(true);
    for (QPushButton* button : {Command6, Command5})
        button->setAutoDefault(true);

    // A row carries its statement's key; the main screen reads the list again while it shows.
    escolha_ = new ui::ListChoice(this);
    escolha_->follow(fgrVEQi);
    escolha_->setKeyOf([this](int row) {
        const auto key = common::rowKey(fgrVEQi, row - 1);
        return key ? QVariantList{key->NMUNCP, key->NSEQNC} : QVariantList();
    });
    connect(escolha_, &ui::ListChoice::changed, this, &frmImpressao::escolhaMudou);

    resize(px(7080), px(5040));
    ui::fitTitle(this);
    Form_Load();

    // Rows of statements deleted or replaced since the list was read are marked where they are.
    const auto marcar = [this] { common::markGoneRows(fgrVEQi, 0); };
    common::StatementStore& store = common::statementStore();
    connect(&store, &common::StatementStore::declaracaoRemovida, this, marcar);
    connect(&store, &common::StatementStore::declaracoesSubstituidas, this, marcar);
}

frmImpressao::~frmImpressao() = default;

frmImpressao& frmImpressao::instance() {
    static QPointer<frmImpressao> form;
    if (!form) {
        form = new frmImpressao;
        // Gone when the program's event loop ends, before the application object is.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete form.data(); });
    }
    return *form;
}

void frmImpressao::Form_Load() {
    // A window of its own: on the window that called it, inside the screen.
    ui::centreOnCaller(this, ui::callerOf(this));
    Label12->show();
    Command6->setEnabled(false);
    escolha_->forget();
    fgrVEQi->clearContents();
    fgrVEQi->setRowCount(0);
}

void frmImpressao::escolhaMudou() {
    if (escolha_->row() > 0) {
        fgrVEQi_Click();
        return;
    }
    // The statement chosen is no longer listed: the operator chooses again.
    Command6->setEnabled(false);
    Label12->show();
}

ui::FlexGrid* frmImpressao::Show() {
    if (!isVisible()) {
        chamador_ = ui::callerOf(this);
        // Laid out at one size, it cannot be maximised or resized.
        ui::makeOneSizeWindow(this);
        Form_Load();
        ui::fixSize(this);
    }
    show();
    raise();
    return fgrVEQi;
}

void frmImpressao::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        ui::pressButton(Command6);
    else if (plain && event->key() == Qt::Key_Escape)
        ui::pressButton(Command5);
    else
        QWidget::keyPressEvent(event);
}

void frmImpressao::fgrVEQi_Click() {
    Command6->setEnabled(true);
    Label12->hide();
}

void frmImpressao::Command6_Click() {
    ImprimePrimeira();
}

void frmImpressao::Command5_Click() {
    hide();
}

void frmImpressao::ImprimePrimeira() {
    // Each row carries the statement the main screen read into it.
    const auto escolhida = common::rowStatement(fgrVEQi, fgrVEQi->currentRow());
    if (!escolhida) {
        ui::MsgBox(QStringLiteral("Selecione o VEQ a ser impresso"), ui::OkOnly + ui::Exclamation,
                   kTitulo);
        return;
    }
    // The row was read before: its statement may have gone since, its code taken by another.
    const QString oQueFazer =
        QStringLiteral("Clique em \"Impressão do Memorial\" na tela principal e escolha de novo "
                       "o VEQ a ser impresso.");
    if (conferida(*escolhida, oQueFazer))
        ImprimePrimeira(*escolhida, oQueFazer);
}

bool frmImpressao::conferida(const common::ChosenStatement& escolhida, const QString& oQueFazer) {
    // Printed only once it is found to be the one chosen (a failed look-up was told).
    bool conferida = false;
    common::runTrapped([&] {
        const QString recusa =
            escolhida.recusa(conexao(), QStringLiteral("nada foi impresso"), oQueFazer);
        if (!recusa.isEmpty())
            ui::MsgBox(recusa, ui::OkOnly + ui::Exclamation, kTitulo);
        conferida = recusa.isEmpty();
    });
    return conferida;
}

db::Database& frmImpressao::conexao() {
    auto& dbform = common::state().dbform;
    if (!dbform)
        dbform = db::Database::open(win::databasePath(),
                                    win::databaseKey());
    return *dbform;
}

// The report type from the purpose of the filling: a registration, or no purpose recorded,
// prints "CADASTRO"; any licence "LICENCIAMENTO".
bool frmImpressao::lerTipoRelatorio(db::Database& db) {
    tiporel = QStringLiteral("CADASTRO");
    try {
        const db::Recordset rs = db.query(QStringLiteral("SELECT IMOVMN FROM TB_VEQpMOVMN"));
        if (!rs.isEmpty()) {
            const db::Field code = rs.at(0, 0);
            if (!code.isNull() && code.toString() != QLatin1String("C"))
                tiporel = QStringLiteral("LICENCIAMENTO");
        }
    } catch (...) {
        return common::errorTail();
    }
    return true;
}

// The survey date. Without one the operator chooses between printing without it and going
// back to enter it; `continuar` is false when the run is to end there.
bool frmImpressao::lerDataLevantamento(db::Database& db, bool& continuar) {
    continuar = true;
    datalevnt.clear();
    QDate alevnt;
    try {
        const db::Recordset rs =
            db.query(QStringLiteral("SELECT ALEVNT FROM TB_VUREZ WHERE NMUNCP = ? AND NSEQNC = ?"),
                     {db::Param(NMUNCPImpr), db::Param(NSEQNCImpr)});
        if (!rs.isEmpty())
            alevnt = rs.at(0, 0).toDate();
    } catch (...) {
        if (!common::errorTail())
            return false;
    }
    if (alevnt.isValid()) {
        datalevnt = alevnt.toString(QStringLiteral("dd/MM/yyyy"));
        return true;
    }
    const QString texto =
        QStringLiteral("Data do Levantamento não está cadastrada!") + kCrLf +
        QStringLiteral("Existem 2 alternativas:") + kCrLf +
        QStringLiteral("1) Imprimir o Relatório sem constar a Data de Levantamento.") + kCrLf +
        QStringLiteral("2) Inserir a data de levantamento, no Preenchimento do Memorial.") + kCrLf +
        kCrLf + QStringLiteral("Continuar a impressão?") + kCrLf;
    continuar = ui::MsgBox(texto, ui::YesNo + ui::Information,
                           QStringLiteral("Confirmação de Impressão")) == ui::Yes;
    return true;
}

// The counting pass: every section with data is laid out without output; its pages, its first
// page and the running total are kept. False when a failure ended the run.
bool frmImpressao::contar(db::Database& db) {
    TotaldePaginas = 0;
    PaginaInicial.clear();
    contadas_.clear();
    for (const Section& s : sections()) {
        try {
            if (!temDados(db, s, {NMUNCPImpr, NSEQNCImpr}))
                continue;
            auto rc = std::make_unique<report::ReportControl>();
            prepararSecao(*rc, s, *this, TotaldePaginas + 1);
            const int paginas = rc->count(db);
            if (paginas <= 0)
                continue;
            PaginaInicial[s.variable] = TotaldePaginas + 1;
            TotaldePaginas += paginas;
            contadas_.push_back({&s, std::move(rc)});
        } catch (...) {
            if (!common::errorTail())
                return false;
            naoImpressas_ << s.title;
        }
    }
    return true;
}

bool frmImpressao::saidaRecusada(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const report::ReportError& e) {
        if (!e.systemFailure())
            return false;
        falhaDaSaida_ = e.description();
    } catch (...) {
        return false;
    }
    interrompida_ = true;
    naoImpressas_.clear();
    for (const Contada& c : contadas_)
        naoImpressas_ << c.secao->title;
    return true;
}

void frmImpressao::ImprimeSegunda() {
    const StatementKey key{NMUNCPImpr, NSEQNCImpr};
    db::Database& db = conexao();
    Output out;
    try {
        out = openOutput(QStringLiteral("Memorial VEQ %1").arg(codigoVEQ(key)), pdfName(key));
    } catch (...) {
        if (saidaRecusada(std::current_exception()))
            return;
        common::errorTail();
        interrompida_ = true;
        for (const Contada& c : contadas_)
            naoImpressas_ << c.secao->title;
        return;
    }
    QStringList impressas;
    for (size_t i = 0; i < contadas_.size(); ++i) {
        const Section& s = *contadas_[i].secao;
        try {
            // The pages the count laid out, now with the total in their labels.
            report::ReportControl& rc = *contadas_[i].relatorio;
            formulasDaSecao(rc, *this, PaginaInicial.at(s.variable));
            rc.print(db, *out.job);
            contadas_[i].relatorio.reset(); // its pages are drawn: their spool goes
            impressas << s.title;
        } catch (...) {
            // A disk that refuses the output refuses every section after it: told once, at the
            // end, with what was not printed.
            if (saidaRecusada(std::current_exception()))
                return;
            naoImpressas_ << s.title;
            if (!common::errorTail()) {
                interrompida_ = true;
                for (size_t j = i + 1; j < contadas_.size(); ++j)
                    naoImpressas_ << contadas_[j].secao->title;
                break;
            }
        }
    }
    try {
        const report::PrintResult& result = finishOutput(out, QStringLiteral("o memorial"));
        Destino = outcomeText(out, result, QStringLiteral("o memorial"));
        if (result.status != report::PrintResult::Status::Printed)
            ArquivoPdf = result.pdfPath;
        if (!delivered(result)) {
            falhou_ = true;
            naoImpressas_ << impressas;
        }
    } catch (...) {
        if (saidaRecusada(std::current_exception()))
            return;
        common::errorTail();
        naoImpressas_ << impressas;
    }
}

void frmImpressao::ImprimePrimeira(const common::ChosenStatement& escolhida,
                                   const QString& oQueFazer) {
    origem_ = QApplication::activeWindow() == this ? chamador_.data() : QApplication::activeWindow();
    if (ui::MsgBox(QStringLiteral("Confirma a Impressão do Memorial?"), ui::YesNo + ui::Question,
                   kTitulo) != ui::Yes)
        return;
    // The answer is about the statement chosen: another program may have changed it while the
    // question was open.
    if (!conferida(escolhida, oQueFazer))
        return;
    const StatementKey key = escolhida.key();
    const win::SettingsSnapshot settings; // read once for the whole run
    ui::showHourglass();
    NMUNCPImpr = key.NMUNCP;
    NSEQNCImpr = key.NSEQNC;
    TotaldePaginas = 0;
    PaginaInicial.clear();
    ArquivoPdf.clear();
    Destino.clear();
    falhou_ = false;
    falhaDaSaida_.clear();
    contadas_.clear();
    naoImpressas_.clear();
    interrompida_ = false;

    db::Database* db = nullptr;
    try {
        db = &conexao();
    } catch (...) {
        common::errorTail();
        interrompida_ = true;
        concluir();
        return;
    }
    bool continuar = true;
    if (!lerTipoRelatorio(*db) || !lerDataLevantamento(*db, continuar)) {
        interrompida_ = true;
        concluir();
        return;
    }
    if (!continuar) {
        ui::restorePointer();
        return;
    }
    if (!contar(*db)) {
        interrompida_ = true;
        contadas_.clear();
        concluir();
        return;
    }
    ImprimeSegunda();
    concluir();
}

// The window the run was started from comes back to the front first, so that the closing box
// opens over it and not over whichever window of the program the desktop raised meanwhile.
void frmImpressao::concluir() {
    voltarAOrigem();
    mostrarConclusao();
}

void frmImpressao::voltarAOrigem() {
    if (common::state().OrigemLista == 0)
        hide();
    if (origem_ && origem_ != this && origem_->isVisible()) {
        origem_->raise();
        origem_->activateWindow();
    }
}

// The closing message: what was printed and where it went (the printer's job, or the PDF file
// and why), or what was not printed.
void frmImpressao::mostrarConclusao() {
    ui::restorePointer();
    const QString onde = Destino.isEmpty() ? QString() : kCrLf + kCrLf + Destino;
    if (!interrompida_ && !falhou_ && naoImpressas_.isEmpty()) {
        // Pages kept in a PDF file in place of a printer are not a printout: the heading says so.
        const QString heading = ArquivoPdf.isEmpty() ? QStringLiteral("Impressão Concluída")
                                                     : QStringLiteral("Memorial gravado em PDF");
        ui::MsgBox(heading + onde, ui::OkOnly + ui::Information, kTitulo);
        return;
    }
    QString texto = QStringLiteral("Impressão não concluída.");
    if (!falhaDaSaida_.isEmpty())
        texto += kCrLf + falhaDaSaida_;
    if (falhou_) {
        ui::MsgBox(texto + onde, ui::OkOnly + ui::Exclamation, kTitulo);
        return;
    }
    if (naoImpressas_.isEmpty() && ArquivoPdf.isEmpty())
        texto += kCrLf + QStringLiteral("Nenhuma página do memorial foi impressa.");
    if (!naoImpressas_.isEmpty()) {
        texto += kCrLf + QStringLiteral("Não foram impressas as seções:");
        for (const QString& t : naoImpressas_)
            texto += kCrLf + QStringLiteral("- ") + t;
    }
    ui::MsgBox(texto + onde, ui::OkOnly + ui::Exclamation, kTitulo);
}

ui::FlexGrid* mostrarTelaImpressao() {
    common::state().OrigemLista = 0;
    return frmImpressao::instance().Show();
}

void imprimirMemorial(const common::ChosenStatement& escolhida, const QString& oQueFazer) {
    common::state().OrigemLista = 1;
    frmImpressao::instance().ImprimePrimeira(escolhida, oQueFazer);
}

} // namespace veq::print
