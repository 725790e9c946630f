#pragma once

#include "common/ui/StatementRows.h"
#include "shell/Controls.h"
#include "shell/InstanceLock.h"
#include "shell/Startup.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace veq::ui {
class FlexGrid;
class ListChoice;
}

namespace veq::db {
class Database;
}

namespace veq::shell {

// The main screen: the start form, with its column of function labels and the panels it opens
// on itself (statement selection, export, suggestions, agencies). Positions are in twips.
class F1_TelaPrincipal : public QWidget {
    Q_OBJECT
public:
    F1_TelaPrincipal();
    ~F1_TelaPrincipal() override;

    // The start-up. False when a start-up test refused to run (the screen is then unloaded and
    // the program ends).
    bool Load();
    bool isLoaded() const { return loaded_; }
    void Unload();

    // The help file set by the start-up and by the manual label.
    QString helpFile;
    // How the start-up found the operator's database.
    DatabaseStart inicioBanco = DatabaseStart::Opened;
    // Told of the upgrade's steps and progress (tests fail a step here).
    UpgradeObserver observadorAtualizacao;

    inline static const QColor kCorNormal{144, 48, 0};
    inline static const QColor kCorDestaque{0, 0, 128};

    // The export driver: exports the statement chosen into the folder of Dir1, then merges and
    // offers the dispatch, whose e-mail goes only while it is still that statement (else the
    // words end with `oQueFazer`). The statement list calls it with the statement of its own row.
    void exportar(const common::ChosenStatement& escolhida, const QString& oQueFazer);
    // The export panel's Exportar: exports the statement confirmed in the selection frame.
    void cmdExportar_Click();
    // The export folder chooser (frmSelDir): true when a folder was chosen, which then becomes
    // the folder of Dir1; false when the choice was cancelled.
    bool frmSelDir();
    QString exportFolder();

    // Every way out of the program (Sair, its letter R, the window's close button) ends it here:
    // the frame closes first as its own Sair closes it, each form asking over what was typed in
    // it, then a suggestion typed and not saved is asked over the same way. False, and the program
    // goes on with what was kept as it was, when the operator keeps a form or the suggestion
    // (Cancelar) or a save is refused; true once the program ends.
    bool encerrarPrograma();

    // The screen's own events, with the pointer in twips.
    void Form_KeyPress(int keyAscii);
    void Form_MouseDown(int button, int shift, double x, double y);
    void Form_MouseMove();

    // The function column.
    QLabel* lbl1 = nullptr;
    ClickLabel* lblPrenc = nullptr;
    ClickLabel* lblManual = nullptr;
    ClickLabel* lblGerco = nullptr;
    ClickLabel* lblImprimir = nullptr;
    ClickLabel* lblAgenc = nullptr;
    ClickLabel* lblSugestoes = nullptr;
    ClickLabel* lblImprt = nullptr;
    ClickLabel* lblSair = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label11 = nullptr;

    // Statement selection (export and suggestions).
    Panel* Frame1 = nullptr;
    ui::FlexGrid* fgrVEQ = nullptr;
    QLabel* lblSelecioneVEQ = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command2 = nullptr;

    // Export panel. Dir1 shows the export folder, chosen with cmdPasta.
    Panel* Picture6 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Dir1 = nullptr;
    QPushButton* cmdPasta = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* cmdExportar = nullptr;
    QPushButton* Command3 = nullptr;
    QProgressBar* pBar1 = nullptr;
    QLabel* lblAvisoExportacao = nullptr;

    // PnAviso[0]: suggestions; PnAviso[1]: agencies.
    std::array<Panel*, 2> PnAviso{};
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdInsere = nullptr;
    QPushButton* cmdTelaPrincipal = nullptr;
    QPushButton* cmdExcluir = nullptr;
    QLabel* Label4 = nullptr;
    ui::FlexGrid* fgr1 = nullptr;
    QPushButton* Command1 = nullptr;

    // Mode of the selection frame: "Disquete" or "Sugestões".
    QString frameTag;

signals:
    // The program ends (encerrarPrograma).
    void programEnded();
    void unloaded();

public slots:
    void lblPrenc_Click();
    void lblManual_Click();
    void lblGerco_Click();
    void lblImprimir_Click();
    void lblAgenc_Click();
    void lblSugestoes_Click();
    void lblImprt_DblClick();
    void lblSair_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Coming back to the screen (or the pointer leaving it) clears the highlighted label.
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void fgrVEQ_Click();
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void cmdPasta_Click();
    void cmdInsere_Click();
    void cmdExcluir_Click();
    void cmdTelaPrincipal_Click();
    void Command1_Click();
    void fgr1_RowColChange();

private:
    void createControls();
    // The panels, hidden until a label opens one, are built once the screen is first drawn (or
    // by the first entry that needs them, if that comes sooner).
    void createPanels();
    void createSelectionFrame();
    void createExportPanel();
    void createSuggestionsPanel();
    void createAgenciesPanel();
    void Form_Load();
    // The one-instance lock; false when another instance holds it (the operator is told).
    bool tomarTrava();
    // Opens the operator's database into dbform, telling the operator what was done or why
    // there is none; false when there is none.
    bool abrirBancoOperador();

    void highlight(ClickLabel* label);
    void openManual();
    void Exibir_Painel();
    // Fills the selection grid through `fill`, the statement chosen in it before selected again
    // wherever it now sorts and in view, and confirmable at once (none chosen: the operator
    // clicks one).
    void lerSelecao(const std::function<void()>& fill);
    // The suggestions panel, for the statement it was opened for.
    void mostrarSugestao();
    bool sugestaoConferida(const QString& nadaFeito);
    // The suggestion panel open on a statement, its text not the one it showed.
    bool sugestaoPorGravar() const;
    // The panel's OK: true when the suggestion was stored.
    bool gravarSugestao();
    // Every way the suggestion panel is left (its Tela Principal, another panel or the selection
    // grid opened over it, the import, the end of the program) asks here first over a suggestion
    // typed and not saved: true when the panel may go (nothing to ask, Sim and the suggestion
    // stored, or Não and the typing given up); false, the panel kept with the text, on Cancelar or
    // a save refused.
    bool deixarSugestao();
    // Told by the statement store that statements were deleted or replaced.
    void declaracoesMudaram();
    QString suggestionText() const;
    bool Incluir_Sugestao();
    bool Alterar_Sugestao();
    // After a saved suggestion: the box, an empty text, and the panel shown again.
    void Sugestao_Gravada(const QString& message);
    void setExportFolder(const QString& folder);
    void refreshFileList();
    // The suggestion box's key filter, met by every text typed, pasted or dropped into it: what
    // the box takes of it, the change told.
    std::optional<QString> Text1_KeyPress(const QString& given);

    db::Database& dbform();
    void afterFirstDrawing();

    // Closes the program's connections to the operator's database.
    void fecharConexoes();

    // Held until the screen goes, after every connection to the database is closed: another start
    // never meets the end of this one's work on the file.
    std::unique_ptr<InstanceLock> trava_;
    bool desenhada_ = false;
    bool loaded_ = false;
    bool refused_ = false;
    int SugestaoGravada = 0;
    // The text the suggestion panel showed for its statement (stored, or none).
    QString sugestaoMostrada_;
    // The statements confirmed in the selection frame for the export panel and for the
    // suggestions panel: what each panel acts on, checked again when it acts.
    common::ChosenStatement exportacao_;
    common::ChosenStatement sugestao_;
    // The statement chosen in the selection grid, by its key, across its re-reads.
    ui::ListChoice* escolhaVEQ_ = nullptr;
};

} // namespace veq::shell
