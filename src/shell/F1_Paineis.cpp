// The main screen's panels: statement selection, export, suggestions, agencies and the
// printing selection.
#include "shell/F1_TelaPrincipal.h"

#include "common/SharedState.h"
#include "common/StatementKey.h"
#include "common/SuggestionText.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/StatementRows.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "shell/ShellHooks.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace veq::shell {

namespace {

const QString kModoDisquete = QStringLiteral("Disquete");
const QString kModoSugestoes = QStringLiteral("Sugestões");
// The agencies' panel starts at the screen's left edge: its grid needs the room.
constexpr double kAgenciasLeft = 120;
const QString kCadastrarVEQ = QStringLiteral("É necessário cadastrar o VEQ");
const QString kStatementsByName = QStringLiteral(
    "Select DRAZAOSOCIL, NMUNCP, NSEQNC From EMPRS Order By DRAZAOSOCIL, NMUNCP, NSEQNC");

ui::FlexGrid* newGrid(QWidget* parent) {
    return new ui::FlexGrid(parent);
}

QPushButton* newButton(const QString& caption, QWidget* parent, double left, double top,
                       double width, double height) {
    auto* button = new QPushButton(caption, parent);
    placeTwips(button, left, top, width, height);
    return button;
}

// `row` counts from 0, the first statement.
void setCell(ui::FlexGrid* grid, int row, int column, const QString& text,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    grid->setTextMatrix(row + 1, column, text);
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setTextAlignment(alignment);
}

void setHeader(ui::FlexGrid* grid, int column, const QString& caption, double widthTwips,
               int alignment = ui::FlexGrid::CenterCenter) {
    grid->setTextMatrix(0, column, caption);
    grid->setFixedAlignment(column, alignment);
    grid->setColWidth(column, static_cast<int>(widthTwips));
}

QString situacao(const db::Field& field) {
    static const char* const labels[] = { // in the order of common::Situacao
        "EM MANUTENÇÃO", "A EXPORTAR", "EXPORTADO", "ENVIADO", "REENVIADO"};
    const QString text = field.toString();
    const std::optional<common::Situacao> value = common::situacaoOf(text);
    return value ? QString::fromUtf8(labels[int(*value)]) : text;
}

// "00000-000", "000" and "###0-0000" of the agencies' list; an empty value stays empty.
QString padded(const db::Field& field, int digits) {
    if (field.isNull())
        return {};
    return QStringLiteral("%1").arg(field.toLongLong(), digits, 10, QLatin1Char('0'));
}

QString cep(const db::Field& field) {
    if (field.isNull())
        return {};
    const QString digits = padded(field, 8);
    return digits.left(digits.size() - 3) + QLatin1Char('-') + digits.right(3);
}

QString telefone(const db::Field& field) {
    if (field.isNull())
        return {};
    const long long number = field.toLongLong();
    return QString::number(number / 10000) + QLatin1Char('-') +
           QStringLiteral("%1").arg(number % 10000, 4, 10, QLatin1Char('0'));
}

// The statements for a selection grid, read by `select` (NMUNCP and NSEQNC its second and third
// columns): the grid is emptied and given a row per establishment, then a row per statement read,
// each carrying its key. Nothing when there is no statement: the box asking for one was shown.
std::optional<db::Recordset> readStatements(db::Database& db, ui::FlexGrid* grid,
                                            const QString& select) {
    const int count =
        db.scalar(QStringLiteral("Select Count(NMUNCP) As CountNMUNCP From EMPRS")).toInt();
    grid->clearContents();
    grid->setRowCount(count);
    db::Recordset rs = db.query(select);
    if (rs.isEmpty()) {
        ui::MsgBox(kCadastrarVEQ, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
        return std::nullopt;
    }
    grid->setRowCount(rs.recordCount());
    // Each row holds the statement as read now, by its key and company name.
    for (int i = 0; i < rs.recordCount(); ++i)
        common::setRowStatement(grid, i,
                                {{rs.at(i, 1).toInt(), rs.at(i, 2).toInt()},
                                 rs.at(i, 0).isNull() ? QString() : rs.at(i, 0).toString()});
    return rs;
}

const QString kEscolherDeNovoExportacao =
    QStringLiteral("Clique em \"Geração do Disquete\" e escolha de novo o VEQ a exportar.");
const QString kEscolherDeNovoSugestao =
    QStringLiteral("Clique em \"Sugestões\" e escolha de novo o VEQ da sugestão.");

// A suggestion cannot be saved blank, nor longer than the program keeps one.
bool refuseBlank(const QString& text) {
    if (text.size() > common::kSuggestionMaxLength) {
        ui::MsgBox(QStringLiteral("A sugestão tem %1 caracteres, mais do que os %2 que o VEQ "
                                  "guarda. Encurte o texto e grave de novo.")
                       .arg(text.size())
                       .arg(common::kSuggestionMaxLength),
                   ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        return true;
    }
    if (!text.isEmpty())
        return false;
    ui::MsgBox(QStringLiteral("O campo não pode estar em branco."), ui::OkOnly | ui::Critical,
               ui::kApplicationTitle);
    return true;
}

} // namespace

void F1_TelaPrincipal::createSelectionFrame() {
    Frame1 = new Panel(this);
    placeTwips(Frame1, 1650, 1935, 7212, 2490);
    Frame1->hide();
    fgrVEQ = newGrid(Frame1);
    fgrVEQ->setCols(4);
    fgrVEQ->setRowCount(1);
    placeTwips(fgrVEQ, 120, 465, 6960, 1485);
    lblSelecioneVEQ = new QLabel(QStringLiteral("Selecione o VEQ a ser exportado"), Frame1);
    lblSelecioneVEQ->setStyleSheet(QStringLiteral("color: red"));
    moveTwips(lblSelecioneVEQ, 135, 240);
    lblSelecioneVEQ->hide();
    Command4 = newButton(QStringLiteral("Tela Principal"), Frame1, 3930, 2040, 1845, 360);
    Command2 = newButton(QStringLiteral("OK"), Frame1, 5820, 2040, 1215, 360);
    Command2->setEnabled(false);

    // A row carries its statement's key in its first cell.
    escolhaVEQ_ = new ui::ListChoice(this);
    escolhaVEQ_->follow(fgrVEQ);
    escolhaVEQ_->setKeyOf([this](int row) {
        const auto key = common::rowKey(fgrVEQ, row - 1);
        return key ? QVariantList{key->NMUNCP, key->NSEQNC} : QVariantList();
    });
    connect(fgrVEQ, &QTableWidget::cellClicked, this, &F1_TelaPrincipal::fgrVEQ_Click);
    connect(fgrVEQ, &QTableWidget::cellDoubleClicked, this, &F1_TelaPrincipal::Command2_Click);
    connect(Command2, &QPushButton::clicked, this, &F1_TelaPrincipal::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &F1_TelaPrincipal::Command4_Click);
}

void F1_TelaPrincipal::createExportPanel() {
    Picture6 = new Panel(this);
    placeTwips(Picture6, 2160, 1680, 6915, 3810);
    Picture6->hide();
    Label10 = new QLabel(QStringLiteral("Exportação de Dados"), Picture6);
    moveTwips(Label10, 1950, 180);
    Dir1 = new QLineEdit(Picture6);
    Dir1->setReadOnly(true);
    placeTwips(Dir1, 840, 735, 2400, 315);
    cmdPasta = newButton(QStringLiteral("Pasta..."), Picture6, 840, 1125, 2400, 360);
    File1 = new QListWidget(Picture6);
    placeTwips(File1, 3255, 735, 2895, 1845);
    cmdExportar = newButton(QStringLiteral("Exportar"), Picture6, 1785, 2670, 1545, 360);
    cmdExportar->setEnabled(false);
    Command3 = newButton(QStringLiteral("Tela Principal"), Picture6, 3375, 2670, 1545, 360);
    Command3->setEnabled(false);
    pBar1 = new QProgressBar(Picture6);
    pBar1->setRange(0, 41);
    placeTwips(pBar1, 1545, 3105, 3600, 360);
    pBar1->hide();
    lblAvisoExportacao =
        new QLabel(QStringLiteral("Aguarde enquanto os dados são exportados..."), Picture6);
    moveTwips(lblAvisoExportacao, 1695, 3525);
    lblAvisoExportacao->hide();
    // The lists start at the process's current folder.
    setExportFolder(QDir::currentPath());

    connect(cmdPasta, &QPushButton::clicked, this, &F1_TelaPrincipal::cmdPasta_Click);
    connect(cmdExportar, &QPushButton::clicked, this, &F1_TelaPrincipal::cmdExportar_Click);
    connect(Command3, &QPushButton::clicked, this, &F1_TelaPrincipal::Command3_Click);
}

void F1_TelaPrincipal::createSuggestionsPanel() {
    auto* panel = new Panel(this);
    PnAviso[0] = panel;
    placeTwips(panel, 2160, 1680, 7212, 5070);
    panel->hide();
    Label1 = new QLabel(QStringLiteral("Este espaço é reservado para seu(s) comentário(s) sobre a "
                                       "aplicabilidade e eficiência deste sistema. Contamos com "
                                       "sua colaboração!"),
                        panel);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: blue; background: white; font-weight: bold"));
    placeTwips(Label1, 240, 150, 6735, 1485);
    Text1 = new QPlainTextEdit(panel);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(Text1, 210, 1800, 6852, 2385);
    ui::applyFileTextRule(Text1);
    // The key filter is a rule of the box: typed, pasted or dropped, a text meets it.
    ui::setKeyHandlerFilter(Text1, [this](const QString& given) { return Text1_KeyPress(given); });
    cmdInsere = newButton(QStringLiteral("OK"), panel, 735, 4605, 1545, 360);
    cmdExcluir = newButton(QStringLiteral("Excluir/Limpar"), panel, 2715, 4605, 1545, 360);
    cmdTelaPrincipal = newButton(QStringLiteral("Tela Principal"), panel, 4695, 4605, 1545, 360);

    connect(cmdInsere, &QPushButton::clicked, this, &F1_TelaPrincipal::cmdInsere_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &F1_TelaPrincipal::cmdExcluir_Click);
    connect(cmdTelaPrincipal, &QPushButton::clicked, this,
            &F1_TelaPrincipal::cmdTelaPrincipal_Click);
}

void F1_TelaPrincipal::createAgenciesPanel() {
    auto* panel = new Panel(this);
    PnAviso[1] = panel;
    // Wide enough for every column of an agency's row, and tall enough for a good part of the
    // list, within the smallest screen the program supports.
    placeTwips(panel, kAgenciasLeft, 1680, 11640, 6600);
    panel->hide();
    Label4 = new QLabel(QStringLiteral("Agências Ambientais da Tarvix :"), panel);
    moveTwips(Label4, 120, 120);
    fgr1 = newGrid(panel);
    placeTwips(fgr1, 120, 480, 11400, 5220);
    Command1 = newButton(QStringLiteral("Tela Principal"), panel, 4897, 5850, 1845, 360);

    connect(fgr1, &QTableWidget::currentCellChanged, this, &F1_TelaPrincipal::fgr1_RowColChange);
    connect(Command1, &QPushButton::clicked, this, &F1_TelaPrincipal::Command1_Click);
}

// The "Tela Principal" buttons.

void F1_TelaPrincipal::Command4_Click() {
    Frame1->hide();
}

void F1_TelaPrincipal::Command3_Click() {
    Picture6->hide();
    Frame1->hide();
}

void F1_TelaPrincipal::cmdTelaPrincipal_Click() {
    if (deixarSugestao())
        PnAviso[0]->hide();
}

void F1_TelaPrincipal::Command1_Click() {
    PnAviso[1]->hide();
}

// Statement selection.

void F1_TelaPrincipal::fgrVEQ_Click() {
    Command2->setEnabled(true);
    lblSelecioneVEQ->hide();
}

void F1_TelaPrincipal::lerSelecao(const std::function<void()>& fill) {
    escolhaVEQ_->refill(fill, ui::ListChoice::View::ChosenInView, ui::ListChoice::Otherwise::None);
    if (escolhaVEQ_->row() > 0)
        fgrVEQ_Click();
    else
        Command2->setEnabled(false);
}

void F1_TelaPrincipal::Command2_Click() {
    Exibir_Painel();
}

void F1_TelaPrincipal::lblGerco_Click() {
    common::runTrapped([&] {
        dbform(); // nothing opens without a database
        createPanels();
        if (!deixarSugestao())
            return;
        auto& st = common::state();
        st.OrigemLista = 0;
        PnAviso[0]->hide();
        PnAviso[1]->hide();
        moveTwips(Frame1, 2160, 1680);
        Frame1->show();
        Frame1->raise();
        lblSelecioneVEQ->show();
        frameTag = kModoDisquete;
        moveTwips(Picture6, 2160, 1680);

        fgrVEQ->setCols(4);
        std::optional<db::Recordset> rs;
        lerSelecao([&] {
            rs = readStatements(dbform(), fgrVEQ,
                                QStringLiteral("Select DRAZAOSOCIL, NMUNCP, NSEQNC, CSITU From "
                                               "EMPRS Order By DRAZAOSOCIL, NMUNCP, NSEQNC"));
            for (int i = 0; rs && i < rs->recordCount(); ++i) {
                setCell(fgrVEQ, i, 0, rs->at(i, 0).toString(), Qt::AlignLeft | Qt::AlignTop);
                setCell(fgrVEQ, i, 1, rs->at(i, 1).toString(), Qt::AlignCenter);
                setCell(fgrVEQ, i, 2, rs->at(i, 2).toString());
                setCell(fgrVEQ, i, 3, situacao(rs->at(i, 3)));
            }
        });
        if (!rs)
            return;
        setHeader(fgrVEQ, 0, QStringLiteral("Razão Social"), 2500);
        setHeader(fgrVEQ, 1, QStringLiteral("Código"), 835);
        setHeader(fgrVEQ, 2, QStringLiteral("Sequência"), 900);
        setHeader(fgrVEQ, 3, QStringLiteral("Situação"), 1500);
        fgrVEQ->setWholeValues(3);
        fgrVEQ->setNames(0);
    });
}

void F1_TelaPrincipal::Exibir_Painel() {
    common::runTrapped([&] {
        const auto escolhida = common::rowStatement(fgrVEQ, fgrVEQ->currentRow());
        if (!escolhida)
            return;
        const bool exportacao = frameTag == kModoDisquete;
        // A row read before its statement was deleted or replaced names what is no longer there.
        const QString recusa =
            escolhida->recusa(dbform(),
                              exportacao ? QStringLiteral("o painel de exportação não foi aberto")
                                         : QStringLiteral("o painel de sugestões não foi aberto"),
                              exportacao ? kEscolherDeNovoExportacao : kEscolherDeNovoSugestao);
        if (!recusa.isEmpty()) {
            ui::MsgBox(recusa, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
            return;
        }
        if (exportacao) {
            exportacao_ = *escolhida;
            cmdExportar->setEnabled(true);
            Command3->setEnabled(true);
            lblSelecioneVEQ->hide();
            Frame1->hide();
            Picture6->show();
            Picture6->raise();
            pBar1->setValue(0);
            return;
        }
        sugestao_ = *escolhida;
        mostrarSugestao();
    });
}

void F1_TelaPrincipal::mostrarSugestao() {
    common::runTrapped([&] {
        const db::Recordset rs = dbform().query(
            QStringLiteral("Select SUGESTAO From SUGESTOES Where NMUNCP = ? And NSEQNC = ?"),
            {sugestao_.NMUNCP, sugestao_.NSEQNC});
        Frame1->hide();
        PnAviso[0]->show();
        PnAviso[0]->raise();
        Text1->setEnabled(true);
        cmdInsere->setEnabled(true);
        cmdTelaPrincipal->setEnabled(true);
        if (rs.isEmpty()) {
            Text1->clear();
            sugestaoMostrada_.clear();
            cmdExcluir->setEnabled(false);
            setTabOrder(cmdInsere, Text1);
            Text1->setFocus();
            return;
        }
        setTabOrder(Text1, cmdInsere);
        setTabOrder(cmdInsere, cmdTelaPrincipal);
        setTabOrder(cmdTelaPrincipal, cmdExcluir);
        Text1->setPlainText(rs.at(0, 0).toString());
        sugestaoMostrada_ = Text1->toPlainText();
        cmdExcluir->setEnabled(true);
        if (SugestaoGravada == 1)
            cmdTelaPrincipal->setFocus();
        else
            Text1->setFocus();
    });
}

// Told by the statement store that statements went: the rows of the selection grid that name one
// are marked; the panels keep what they show (the typed suggestion too) and refuse to act on it.
void F1_TelaPrincipal::declaracoesMudaram() {
    if (!fgrVEQ)
        return;
    common::markGoneRows(fgrVEQ, frameTag == kModoDisquete ? 0 : 1);
}

// Export.

QString F1_TelaPrincipal::exportFolder() {
    createPanels();
    return Dir1->text();
}

void F1_TelaPrincipal::setExportFolder(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) {
        ui::MsgBox(QStringLiteral("Insira o Disquete"), ui::OkOnly | ui::Critical,
                   ui::kApplicationTitle);
        Dir1->setText(QDir::currentPath());
    } else {
        Dir1->setText(dir.absolutePath());
    }
    refreshFileList();
}

void F1_TelaPrincipal::refreshFileList() {
    File1->clear();
    File1->addItems(QDir(Dir1->text()).entryList(QDir::Files, QDir::Name));
}

bool F1_TelaPrincipal::frmSelDir() {
    createPanels();
    const QString chosen = ui::dialogs().chooseFolder(
        QStringLiteral("Selecione o local para onde será exportado"), Dir1->text());
    if (chosen.isEmpty())
        return false;
    setExportFolder(chosen);
    return true;
}

void F1_TelaPrincipal::cmdPasta_Click() {
    frmSelDir();
}

void F1_TelaPrincipal::cmdExportar_Click() {
    // Exported only once the statement is found to be the one chosen (a failed look-up was told).
    bool conferida = false;
    common::runTrapped([&] {
        const QString recusa = exportacao_.recusa(
            dbform(), QStringLiteral("nada foi exportado nem marcado como enviado"),
            kEscolherDeNovoExportacao);
        if (!recusa.isEmpty())
            ui::MsgBox(recusa, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
        conferida = recusa.isEmpty();
    });
    if (conferida)
        exportar(exportacao_, kEscolherDeNovoExportacao);
}

void F1_TelaPrincipal::exportar(const common::ChosenStatement& escolhida,
                                const QString& oQueFazer) {
    common::runTrapped([&] {
        createPanels();
        lblAvisoExportacao->show();
        pBar1->show();
        pBar1->setValue(0);
        lblAvisoExportacao->repaint();
        if (!hooks().exportStatement) {
            lblAvisoExportacao->hide();
            pBar1->hide();
            reportUnavailable(QStringLiteral("Geração do Disquete"));
            return;
        }
        ExportRequest request;
        request.escolhida = escolhida;
        request.oQueFazer = oQueFazer;
        request.folder = Dir1->text();
        request.pBar1 = pBar1;
        request.hidePanel = [this] { Picture6->hide(); };
        hooks().exportStatement(request);
        // The export has ended, however it ended: the notice and its bar go with it.
        lblAvisoExportacao->hide();
        pBar1->hide();
        refreshFileList();
    });
}

// Printing selection.

void F1_TelaPrincipal::lblImprimir_Click() {
    common::runTrapped([&] {
        dbform(); // nothing opens without a database
        ui::BusyCursor busy;
        common::state().OrigemLista = 0;
        if (!hooks().showPrintingScreen) {
            ui::restorePointer();
            reportUnavailable(QStringLiteral("Impressão do Memorial"));
            return;
        }
        ui::FlexGrid* grid = hooks().showPrintingScreen();
        grid->setCols(3);
        std::optional<db::Recordset> rs;
        const auto fill = [&] {
            rs = readStatements(dbform(), grid, kStatementsByName);
            for (int i = 0; rs && i < rs->recordCount(); ++i) {
                setCell(grid, i, 0, rs->at(i, 0).toString());
                setCell(grid, i, 1, rs->at(i, 1).toString(), Qt::AlignCenter);
                setCell(grid, i, 2, rs->at(i, 2).toString(), Qt::AlignCenter);
            }
        };
        // Read again while it shows, the list keeps the statement chosen in it wherever it
        // now sorts.
        if (ui::ListChoice* choice = ui::ListChoice::of(grid))
            choice->refill(fill, ui::ListChoice::View::ChosenInView,
                           ui::ListChoice::Otherwise::None);
        else
            fill();
        if (!rs) {
            // Nothing to choose: an empty print screen left open would sit behind this one,
            // where the box opened, unseen.
            grid->window()->hide();
            return;
        }
        setHeader(grid, 0, QStringLiteral("Razão Social"), 4500, ui::FlexGrid::LeftCenter);
        setHeader(grid, 1, QStringLiteral("Código"), 835);
        setHeader(grid, 2, QStringLiteral("Sequência"), 900);
    });
}

// Agencies.

void F1_TelaPrincipal::lblAgenc_Click() {
    common::runTrapped([&] {
        db::Database& db = dbform();
        createPanels();
        if (!deixarSugestao())
            return;
        const int count = db.scalar(QStringLiteral("SELECT count(NREGNL) From REGNL")).toInt();
        moveTwips(PnAviso[1], kAgenciasLeft, 1680);
        PnAviso[1]->show();
        PnAviso[1]->raise();
        PnAviso[0]->hide();
        Frame1->hide();
        Picture6->hide();
        fgr1->clearContents();
        fgr1->setRowCount(0);

        const QString columns = QStringLiteral(
            "Select DRESMDREGNL, DLOGRD, NLOGRD, DBAIRR, CCEP, NDDD, NTELFN, NDDDFAX, NFAX");
        const db::Recordset sede =
            db.query(columns + QStringLiteral(" From REGNL Where NREGNL = 1"));
        if (sede.isEmpty())
            throw db::EngineError(3021, QStringLiteral("Nenhum registro atual."));
        const db::Recordset rs =
            db.query(columns + QStringLiteral(" From REGNL Where NREGNL < ? And NREGNL <> 2 And "
                                              "NREGNL <> 8 And NREGNL <> 20 And NREGNL <> 0 And "
                                              "NREGNL <> 1 Order By DRESMDREGNL"),
                     {count + 1});
        fgr1->setCols(9);
        fgr1->setRowCount(rs.recordCount() + 1);
        const auto fill = [&](int row, const db::Recordset& from, int at) {
            setCell(fgr1, row, 0, from.at(at, 0).toString());
            setCell(fgr1, row, 1, from.at(at, 1).toString());
            setCell(fgr1, row, 2, from.at(at, 2).toString());
            setCell(fgr1, row, 3, from.at(at, 3).toString());
            setCell(fgr1, row, 4, cep(from.at(at, 4)));
            setCell(fgr1, row, 5, padded(from.at(at, 5), 3));
            setCell(fgr1, row, 6, telefone(from.at(at, 6)));
            setCell(fgr1, row, 7, padded(from.at(at, 7), 3));
            setCell(fgr1, row, 8, telefone(from.at(at, 8)));
        };
        fill(0, sede, 0);
        for (int i = 0; i < rs.recordCount(); ++i)
            fill(i + 1, rs, i);
        fgr1_RowColChange();
    });
}

void F1_TelaPrincipal::fgr1_RowColChange() {
    static const std::pair<const char*, double> layout[] = {
        {"Agência", 1305},  {"Endereço", 2400},   {"Número", 780},
        {"Bairro", 1440},   {"CEP", 1065},        {"DDD", 1005},
        {"Telefone", 1005}, {"DDD do Fax", 1005}, {"Fax", 1005},
    };
    if (fgr1->columnCount() < 9)
        return;
    for (int column = 0; column < 9; ++column)
        setHeader(fgr1, column, QString::fromUtf8(layout[column].first), layout[column].second);
}

// Suggestions.

void F1_TelaPrincipal::lblSugestoes_Click() {
    common::runTrapped([&] {
        dbform(); // nothing opens without a database
        createPanels();
        // The grid covers the panel and choosing in it fills the panel again.
        if (!deixarSugestao())
            return;
        frameTag = kModoSugestoes;
        moveTwips(PnAviso[0], 2160, 1680);
        moveTwips(Frame1, 2160, 1680);
        Picture6->hide();
        lblSelecioneVEQ->hide();
        for (QWidget* w :
             std::initializer_list<QWidget*>{Text1, cmdExcluir, cmdInsere, cmdTelaPrincipal})
            w->setEnabled(false);
        std::optional<db::Recordset> rs;
        lerSelecao([&] {
            rs = readStatements(dbform(), fgrVEQ, kStatementsByName);
            for (int i = 0; rs && i < rs->recordCount(); ++i) {
                setCell(fgrVEQ, i, 0, rs->at(i, 1).toString(), Qt::AlignCenter);
                setCell(fgrVEQ, i, 1, rs->at(i, 0).toString());
                setCell(fgrVEQ, i, 2, rs->at(i, 2).toString());
            }
        });
        if (!rs)
            return;
        Frame1->show();
        Frame1->raise();
        setHeader(fgrVEQ, 0, QStringLiteral("Código"), 835);
        setHeader(fgrVEQ, 1, QStringLiteral("Razão Social"), 6500);
        setHeader(fgrVEQ, 2, QStringLiteral("Sequência"), 835);
        SugestaoGravada = 0;
        PnAviso[1]->hide();
    });
}

// The statement the panel was opened for, still the one stored; otherwise the operator is told
// why nothing was done (`nadaFeito`), and what was typed stays in the panel.
bool F1_TelaPrincipal::sugestaoConferida(const QString& nadaFeito) {
    const QString recusa = sugestao_.recusa(dbform(), nadaFeito, kEscolherDeNovoSugestao);
    if (recusa.isEmpty())
        return true;
    ui::MsgBox(recusa, ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
    return false;
}

bool F1_TelaPrincipal::sugestaoPorGravar() const {
    return PnAviso[0] && !PnAviso[0]->isHidden() && cmdInsere->isEnabled() &&
           Text1->toPlainText() != sugestaoMostrada_;
}

bool F1_TelaPrincipal::deixarSugestao() {
    if (!sugestaoPorGravar())
        return true;
    if (!ui::mayLeaveUnsaved([this] { return gravarSugestao(); }))
        return false;
    // Não: what was typed is given up; the panel, still seen under the selection grid, shows what
    // is stored.
    Text1->setPlainText(sugestaoMostrada_);
    return true;
}

void F1_TelaPrincipal::cmdInsere_Click() {
    gravarSugestao();
}

bool F1_TelaPrincipal::gravarSugestao() {
    bool gravada = false;
    common::runTrapped([&] {
        if (!sugestaoConferida(
                QStringLiteral("a sugestão não foi gravada (o texto digitado continua na tela)")))
            return;
        const QVariant found = dbform().scalar(
            QStringLiteral("Select Count(*) From SUGESTOES Where NMUNCP = ? And NSEQNC = ?"),
            {sugestao_.NMUNCP, sugestao_.NSEQNC});
        gravada = found.toInt() == 0 ? Incluir_Sugestao() : Alterar_Sugestao();
    });
    return gravada;
}

// The submission file holds a suggestion on one line: the box's filter turns a line break given to
// it into the blank it shows; a text that reaches it otherwise is stored on one line all the same.
QString F1_TelaPrincipal::suggestionText() const {
    return common::suggestionAsStored(Text1->toPlainText());
}

bool F1_TelaPrincipal::Incluir_Sugestao() {
    const QString text = suggestionText();
    if (refuseBlank(text))
        return false;
    db::Database& db = dbform();
    const db::Recordset empresa = db.query(
        QStringLiteral("Select NMUNCP, NSEQNC, DRAZAOSOCIL From EMPRS Where NMUNCP = ? And "
                       "NSEQNC = ?"),
        {sugestao_.NMUNCP, sugestao_.NSEQNC});
    if (empresa.isEmpty()) {
        ui::MsgBox(QStringLiteral("O VEQ selecionado não foi encontrado: a sugestão não foi "
                                  "cadastrada."),
                   ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        return false;
    }
    const int written = db.execute(
        QStringLiteral("Insert Into SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) "
                       "Values (?, ?, ?, ?, 0)"),
        {empresa.at(0, 0).toInt(), empresa.at(0, 1).toInt(),
         db::Param::fromVariant(empresa.at(0, 2).value()), text});
    if (written != 1) {
        ui::MsgBox(QStringLiteral("A sugestão não foi cadastrada."), ui::OkOnly | ui::Critical,
                   ui::kApplicationTitle);
        return false;
    }
    Sugestao_Gravada(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    return true;
}

bool F1_TelaPrincipal::Alterar_Sugestao() {
    const QString text = suggestionText();
    if (refuseBlank(text))
        return false;
    const int written = dbform().execute(
        QStringLiteral("Update SUGESTOES Set SUGESTAO = ? Where NMUNCP = ? And NSEQNC = ?"),
        {text, sugestao_.NMUNCP, sugestao_.NSEQNC});
    if (written != 1) {
        // The row went away since the panel showed it: nothing was changed.
        ui::MsgBox(QStringLiteral("A sugestão deste VEQ não foi encontrada: nada foi alterado."),
                   ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        mostrarSugestao();
        return false;
    }
    Sugestao_Gravada(QStringLiteral("Sua sugestão foi alterada com Sucesso."));
    return true;
}

void F1_TelaPrincipal::Sugestao_Gravada(const QString& message) {
    ui::MsgBox(message, ui::OkOnly | ui::Information, ui::kApplicationTitle);
    Text1->clear();
    SugestaoGravada = 1;
    mostrarSugestao();
}

void F1_TelaPrincipal::cmdExcluir_Click() {
    common::runTrapped([&] {
        if (!sugestaoConferida(QStringLiteral("nenhuma sugestão foi excluída")))
            return;
        // The operator's text goes for good: asked first, as every other Excluir is.
        if (ui::MsgBox(QStringLiteral("Deseja Excluir a Sugestão deste VEQ?"),
                       ui::YesNo | ui::Question, ui::kApplicationTitle) != ui::Yes)
            return;
        const int deleted = dbform().execute(
            QStringLiteral("Delete From SUGESTOES Where NMUNCP = ? And NSEQNC = ?"),
            {sugestao_.NMUNCP, sugestao_.NSEQNC});
        if (deleted != 1) {
            ui::MsgBox(QStringLiteral("Não há sugestão deste VEQ a excluir."),
                       ui::OkOnly | ui::Critical, ui::kApplicationTitle);
            mostrarSugestao();
            return;
        }
        ui::MsgBox(QStringLiteral("Sua sugestão foi excluída com Sucesso."),
                   ui::OkOnly | ui::Information, ui::kApplicationTitle);
        Text1->clear();
        mostrarSugestao();
    });
}

std::optional<QString> F1_TelaPrincipal::Text1_KeyPress(const QString& given) {
    const common::SuggestionTaken taken = common::suggestionTaken(given);
    if (const QString words = common::suggestionChangeWords(taken); !words.isEmpty())
        ui::tellRefused(Text1, words);
    return taken.text;
}

} // namespace veq::shell
