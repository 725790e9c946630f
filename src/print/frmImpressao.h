#pragma once

#include "print/PrintOutput.h"
#include "print/PrintSections.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace veq::common {
class ChosenStatement;
}
namespace veq::ui {
class FlexGrid;
class ListChoice;
}

namespace veq::db {
class Database;
}
namespace veq::report {
class ReportControl;
}

namespace veq::print {

// The print screen: the operator picks a statement in the grid and OK prints it.
//
// The printing itself (ImprimePrimeira) runs over the sections of the statement twice: a
// counting pass that lays each section out and learns its pages, then the printing pass that
// draws the pages laid out with page labels numbered across the whole printout ("Página 5 de
// 12"). The statement list prints its selected statement with ImprimePrimeira(chosen), without
// showing this screen.
//
//   frmImpressao& f = frmImpressao::instance();
//   ui::FlexGrid* grid = f.Show();        // the main screen fills fgrVEQi
//   f.ImprimePrimeira(common::ChosenStatement({101, 23}, u"POSTO"_s), oQueFazer);
class frmImpressao : public QWidget {
    Q_OBJECT
public:
    frmImpressao();
    ~frmImpressao() override;

    // The one print screen of the program.
    static frmImpressao& instance();

    // Load and show: the screen comes back in its designed state (label shown, OK disabled,
    // grid empty) at its place; returns the grid for the caller to fill. Each grid row carries
    // the statement it shows (common::setRowStatement).
    ui::FlexGrid* Show();

    // Prints the statement of the grid's current row.
    void ImprimePrimeira();
    // Prints the statement chosen, once the operator confirmed it and it is found, after the
    // question, to be still the one chosen: otherwise the words say what happened to it, that
    // nothing was printed, and `oQueFazer` (the window's way to choose again).
    void ImprimePrimeira(const common::ChosenStatement& escolhida, const QString& oQueFazer);
    // The printing pass; run by ImprimePrimeira after the counting pass.
    void ImprimeSegunda();

    QLabel* Label12 = nullptr;
    ui::FlexGrid* fgrVEQi = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command5 = nullptr;

    // State of the last print run.
    int NMUNCPImpr = 0;
    int NSEQNCImpr = 0;
    QString tiporel;   // "CADASTRO" or "LICENCIAMENTO"
    QString datalevnt; // the survey date as dd/mm/yyyy, or empty
    int TotaldePaginas = 0;
    // First page within the printout of each section that has data, by its start-page name
    // ("rpt03_distrfornc"); only the sections of the last run are present.
    std::map<QString, int> PaginaInicial;
    // The PDF file that holds the printout when it did not go to a printer, or when the print
    // service refused or failed its job (empty otherwise).
    QString ArquivoPdf;
    // Where the printout went, as the closing message tells it.
    QString Destino;

public slots:
    void fgrVEQi_Click();
    void Command6_Click();
    void Command5_Click();

protected:
    // Enter presses OK (a focused button presses itself); Esc goes back as Tela Principal does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    // The statement chosen in the list, by its key, across the main screen's re-reads of it.
    void escolhaMudou();
    ui::ListChoice* escolha_ = nullptr;
    db::Database& conexao();
    // Whether the statement chosen is still the one shown (common::ChosenStatement::recusa);
    // otherwise the operator is told why nothing is printed.
    bool conferida(const common::ChosenStatement& escolhida, const QString& oQueFazer);
    bool lerTipoRelatorio(db::Database& db);
    bool lerDataLevantamento(db::Database& db, bool& continuar);
    bool contar(db::Database& db);
    void concluir();
    void mostrarConclusao();
    // After a run: the print screen closes and the window printed from is in front again.
    void voltarAOrigem();

    // Sections counted in this run, in print order, each with its pages as the count laid them
    // out.
    struct Contada {
        const Section* secao = nullptr;
        std::unique_ptr<report::ReportControl> relatorio;
    };
    std::vector<Contada> contadas_;
    // Titles of the sections that were not printed, in print order.
    QStringList naoImpressas_;
    // The run stopped on a failure the operator chose not to go on from.
    bool interrompida_ = false;
    // The print service refused or failed the job.
    bool falhou_ = false;
    // The disk refused the output's file (its words): the run stopped there, and nothing of it
    // was kept.
    QString falhaDaSaida_;
    // Whether `error` is the disk's refusal of the output; then its words are kept, the run
    // stops, and every section counted is one not printed.
    bool saidaRecusada(std::exception_ptr error);
    // The window the print screen was opened from, and the one a run was started from.
    QPointer<QWidget> chamador_;
    QPointer<QWidget> origem_;
};

// What the shell and the statement list call.
//   Shows the print screen and gives its grid to fill (the main screen's printing selection).
ui::FlexGrid* mostrarTelaImpressao();
//   Prints one statement without showing the print screen (the statement list's Imprimir), as
//   ImprimePrimeira(escolhida, oQueFazer) does.
void imprimirMemorial(const common::ChosenStatement& escolhida, const QString& oQueFazer);

} // namespace veq::print
