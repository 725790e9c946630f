// The print run through the print screen: confirmation, survey-date question, the two passes,
// page labels across the whole printout, the PDF written without a printer, and failures.
#include "PrintFixture.h"

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "common/SharedState.h"
#include "common/ui/StatementRows.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FlexGrid.h"
#include "print/frmImpressao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace veq::test {
namespace {

using print::frmImpressao;

const QString kConfirma = QStringLiteral("Confirma a Impressão do Memorial?");
const QString kSemData = QStringLiteral("Data do Levantamento não está cadastrada!");

class PrintRunTest : public PrintFixture {
public:
    QString pdfPath() const {
        return QDir(pdfDir.path()).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));
    }
    // Runs the printing of the fixture's statement, answering Yes to the confirmation.
    void printAnswering(DialogScript& script, frmImpressao& f) {
        script->expectMessage(kConfirma, ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        f.ImprimePrimeira(chosen(kKey), {});
    }
    // Prints the fixture's statement through to its closing message (no printer: a PDF file).
    void printToTheEnd(frmImpressao& f) {
        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
        f.ImprimePrimeira(chosen(kKey), {});
        script->verifyDone();
    }
};

TEST_F(PrintRunTest, NoToTheConfirmationLeavesEverythingAsItWas) {
    frmImpressao f;
    DialogScript script;
    script->expectMessage(kConfirma, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    f.ImprimePrimeira(chosen(kKey), {});
    script->verifyDone();
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_FALSE(ui::hourglassShown());
    EXPECT_EQ(f.TotaldePaginas, 0);
}

TEST_F(PrintRunTest, SurveyDateQuestion) {
    struct Case {
        const char* name;
        ui::MsgResult answer;
        bool printed;
    };
    const Case cases[] = {{"Yes prints without the date", ui::Yes, true},
                          {"No prints nothing", ui::No, false}};
    db->execute(QStringLiteral("UPDATE TB_VUREZ SET ALEVNT = NULL"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath());
        frmImpressao f;
        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessageContaining(kSemData, c.answer, ui::YesNo + ui::Information,
                                        QStringLiteral("Confirmação de Impressão"));
        if (c.printed)
            script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"), ui::Ok,
                                            ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        f.ImprimePrimeira(chosen(kKey), {});
        script->verifyDone();
        EXPECT_FALSE(ui::hourglassShown());
        ASSERT_EQ(QFile::exists(pdfPath()), c.printed);
        if (c.printed) {
            EXPECT_EQ(f.datalevnt, QString());
            const QString text = pdfText(pdfPath());
            EXPECT_TRUE(text.contains(QStringLiteral("Data do Levantamento:")));
            EXPECT_FALSE(text.contains(QStringLiteral("25/12/2001")));
        }
    }
    // The question's text, line by line.
    frmImpressao f;
    DialogScript script;
    script->expectMessage(kConfirma, ui::Yes);
    script->expectMessage(
        QStringLiteral("Data do Levantamento não está cadastrada!\r\nExistem 2 alternativas:\r\n"
                       "1) Imprimir o Relatório sem constar a Data de Levantamento.\r\n"
                       "2) Inserir a data de levantamento, no Preenchimento do Memorial.\r\n"
                       "\r\nContinuar a impressão?\r\n"),
        ui::No);
    f.ImprimePrimeira(chosen(kKey), {});
    script->verifyDone();
}

TEST_F(PrintRunTest, ReportTypeFollowsThePurposeOfTheFilling) {
    struct Case {
        db::Param code;
        bool row;
        const char* tiporel;
    };
    const Case cases[] = {{"C", true, "CADASTRO"},          {db::Param(), true, "CADASTRO"},
                          {db::Param(), false, "CADASTRO"}, {"LF", true, "LICENCIAMENTO"},
                          {"LP", true, "LICENCIAMENTO"},    {"LI", true, "LICENCIAMENTO"},
                          {"LP/LI", true, "LICENCIAMENTO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiporel);
        db->execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN"));
        if (c.row)
            db->execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN) VALUES (?)"), {c.code});
        frmImpressao f;
        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
        f.ImprimePrimeira(chosen(kKey), {});
        script->verifyDone();
        EXPECT_EQ(f.tiporel, QLatin1String(c.tiporel));
        EXPECT_TRUE(pdfText(pdfPath(), 1).contains(QLatin1String(c.tiporel)));
    }
}

// A statement whose sections take several pages: every page carries its number in the whole
// printout and the total, across the 9/10 boundary, the first section included.
TEST_F(PrintRunTest, FullStatementToPdfWithContinuousPageLabels) {
    insert("TB_POSTODISTRFORNC", {{"NIDENT", 7},
                                  {"IDISTRFORNC", "D"},
                                  {"DRAZAOSOCIL", QStringLiteral("DISTRIBUIDORA ALFA")}});
    insert("TB_POSTOCOMRCSERVC", {{"NCOMRCSERVC", 11}});
    insert("TB_POSTOUSOOCUPCSOLO", {{"NUSOOCUPCSOLO", 5}});
    addTanks("S", "P", 1, 30);
    addTanks("S", "O", 31, 2);
    addTanks("A", "D", 1, 1);
    insert("TB_POSTOAREALAVAGEM", {{"SCONCR", -1}, {"SSAO", -1}});
    insert("TB_POSTORESDU", {{"IRESDU", "Q"}, {"QRESDU", 12.5}, {"CUNIDDMEDDA", 2310}});
    insert("TB_POSTOENTRG",
           {{"DNOME", QStringLiteral("JOSE DA SILVA")}, {"IANEXO", -1}, {"NQUANT", 2}});

    frmImpressao f;
    DialogScript script;
    script->expectMessage(kConfirma, ui::Yes);
    script->expectMessage(QStringLiteral("Memorial gravado em PDF\r\n\r\nNão há impressora "
                                         "instalada neste computador, por isso o memorial foi "
                                         "gravado em PDF no arquivo\r\n") +
                              pdfPath() +
                              QStringLiteral("\r\n\r\nAbra o arquivo para conferi-lo; para "
                                             "imprimir no papel, instale uma impressora e imprima "
                                             "de novo."),
                          ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    f.ImprimePrimeira(chosen(kKey), {});
    script->verifyDone();
    EXPECT_EQ(f.ArquivoPdf, pdfPath());

    const QStringList expected = {"rpt01_ident",      "rpt03_distrfornc",      "rpt02_carct",
                                  "rpt04_tanqusubtr", "rpt06_tanqusubtrpropr", "rpt05_tanquaereo",
                                  "rpt26_areasserv",  "rpt29_residuos",        "rpt34_entrega"};
    QStringList started;
    for (const auto& [name, page] : f.PaginaInicial)
        started << name;
    started.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    ASSERT_EQ(started, sortedExpected);

    const int total = f.TotaldePaginas;
    ASSERT_EQ(pdfPages(pdfPath()), total);
    ASSERT_GE(total, 11) << "the fixture must cross page 10";
    // The tank section starts before page 10 and ends after it.
    const int tanksFrom = f.PaginaInicial.at(QStringLiteral("rpt04_tanqusubtr"));
    const int tanksTo = f.PaginaInicial.at(QStringLiteral("rpt06_tanqusubtrpropr")) - 1;
    EXPECT_LE(tanksFrom, 9);
    EXPECT_GE(tanksTo, 10);

    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        const QString page = pdfText(pdfPath(), k);
        EXPECT_TRUE(page.contains(QStringLiteral("Página %1 de %2").arg(k).arg(total)));
        EXPECT_TRUE(page.contains(QStringLiteral("1010023")));
        EXPECT_TRUE(page.contains(QStringLiteral("AUTO POSTO TESTE LTDA")));
        EXPECT_TRUE(page.contains(QStringLiteral("12.345.678/0001-95")));
        EXPECT_TRUE(page.contains(QStringLiteral("25/12/2001")));
    }
    for (const QString& name : expected) {
        const print::Section* s = print::findSection(name);
        const QString page = pdfText(pdfPath(), f.PaginaInicial.at(name));
        EXPECT_TRUE(page.simplified().contains(s->title)) << name.toStdString() << "\n"
                                                          << page.toStdString();
    }
    // Coded values are printed as words.
    const QString text = pdfText(pdfPath());
    for (const char* word :
         {"Vurez Revendedor", "Classe 2", "Zona Urbana", "Loja de Conveniências", "ESCOLA",
          "Distribuidora nº 7", "Gasolina Comum", "Aço", "Em Uso", "Realizado",
          "LOCADORA DE TANQUES SA", "Óleo Queimado", "L/mês", "Sim"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
}

// Labels keep every digit past page 99: nothing is cut or rounded at page 100.
TEST_F(PrintRunTest, LabelsPastPageOneHundredKeepEveryDigit) {
    addTanks("S", "P", 1, 360);
    addTanks("A", "P", 1, 2);
    frmImpressao f;
    printToTheEnd(f);
    const int total = f.TotaldePaginas;
    ASSERT_GT(total, 101);
    ASSERT_EQ(pdfPages(pdfPath()), total);
    // The aboveground section starts past page 100.
    const int aereo = f.PaginaInicial.at(QStringLiteral("rpt05_tanquaereo"));
    EXPECT_GT(aereo, 100);
    for (int k : {1, 9, 10, 11, 99, 100, 101, aereo, total}) {
        SCOPED_TRACE(k);
        const QString page = pdfText(pdfPath(), k);
        EXPECT_TRUE(page.contains(QStringLiteral("Página %1 de %2").arg(k).arg(total)));
    }
}

// A statement of several hundred pages: every page carries one label, its own number in the
// whole printout and the total, from the first section to the last.
TEST_F(PrintRunTest, EveryPageOfAStatementOfSeveralHundredPagesIsNumbered) {
    db->begin();
    addTanks("S", "P", 1, 1200);
    addTanks("A", "P", 1, 60);
    insert("TB_POSTOENTRG", {{"DNOME", QStringLiteral("JOSE DA SILVA")}});
    db->commit();
    frmImpressao f;
    printToTheEnd(f);

    const int total = f.TotaldePaginas;
    ASSERT_GE(total, 300);
    const QStringList pages = pdfText(pdfPath()).split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size() - 1, total) << "pdftotext ends every page with a form feed";
    static const QRegularExpression label(QStringLiteral("Página (\\d+) de (\\d+)"));
    for (int k = 1; k <= total; ++k) {
        QStringList labels;
        for (const QRegularExpressionMatch& m : label.globalMatch(pages[k - 1]))
            labels << m.captured(0);
        EXPECT_EQ(labels, QStringList{QStringLiteral("Página %1 de %2").arg(k).arg(total)})
            << "page " << k;
    }
    for (const char* name : {"rpt04_tanqusubtr", "rpt05_tanquaereo", "rpt34_entrega"}) {
        const print::Section* s = print::findSection(QLatin1String(name));
        EXPECT_TRUE(
            pages[f.PaginaInicial.at(QLatin1String(name)) - 1].simplified().contains(s->title))
            << name;
    }
}

// Every section of a statement that has data for all of them: each title is printed on the
// section's first page, and coded values are printed as their words.
TEST_F(PrintRunTest, EverySectionPrintsItsTitleAndWords) {
    insert("TB_POSTODISTRFORNC", {{"NIDENT", 1}, {"IDISTRFORNC", "F"}});
    for (const char* kind : {"S", "A"}) {
        insert("TB_POSTOTANQU", {{"ITANQU", kind},
                                 {"NTANQU", 1},
                                 {"IPROPR", "P"},
                                 {"SSISTMPROTC", "S"},
                                 {"IPROTC", kind == QLatin1String("S") ? "C" : "R"},
                                 {"IFREQNMANTN", "M"},
                                 {"NBASE", 2},
                                 {"IPOSCA", "V"}});
        insert("TB_POSTOTANQU", {{"ITANQU", kind}, {"NTANQU", 2}, {"IPROPR", "O"}});
        insert(
            "TB_POSTOTANQUPROPR",
            {{"ITANQU", kind}, {"NTANQU", 2}, {"DRAZAOSOCIL", QStringLiteral("DONO DO TANQUE")}});
        insert(
            "TB_POSTOTANQUCOMPR",
            {{"ITANQU", kind}, {"NTANQU", 1}, {"NCOMPR", 1}, {"NBOCACARRG", 2}, {"NCOMBS", 101}});
        insert(
            "TB_POSTOBOMBA",
            {{"ITANQU", kind}, {"NBOMBA", 1}, {"IPROPR", "D"}, {"NVALVLRETNC", 2}, {"NFILTRO", 3}});
        insert("TB_POSTOBOMBA", {{"ITANQU", kind}, {"NBOMBA", 2}, {"IPROPR", "O"}});
        insert("TB_POSTOBOMBAPROPR",
               {{"ITANQU", kind}, {"NBOMBA", 2}, {"DRAZAOSOCIL", QStringLiteral("DONO DA BOMBA")}});
        insert("TB_POSTOBOMBATANQU", {{"ITANQU", kind},
                                      {"NBOMBA", 1},
                                      {"NTANQU", 1},
                                      {"NCOMPR", 1},
                                      {"NMATRL", 12},
                                      {"ILINHA", "P"}});
        insert("TB_POSTOCONTRESTQU", {{"ITANQU", kind}, {"ICONTRESTQUELETR", "E"}, {"SLMC", -1}});
        insert("TB_POSTOVAZMN", {{"ITANQU", kind},
                                 {"AVAZMN", QDate(1999, 5, 4)},
                                 {"ILOCAL", "T"},
                                 {"NTANQU", 0},
                                 {"NCOMPR", 0},
                                 {"NBOMBA", 0},
                                 {"DACAO", "Reparo"},
                                 {"DACAOSITCA", "Finalizada"}});
        insert("TB_POSTOMONTRAMBNT",
               {{"ITANQU", kind}, {"NMONTR", 1}, {"IEQUPM", "T"}, {"NEQUPM", 1}});
    }
    insert("TB_POSTOBACIA", {{"NBACIA", 1}, {"IREVST", "Manta"}, {"SDRENG", -1}});
    insert("TB_POSTOBACIARESRV", {{"NBACIA", 1}, {"ITANQU", "A"}, {"NTANQU", 1}});
    for (const char* table : {"TB_POSTOGASBATRI", "TB_POSTOGASCOMPR", "TB_POSTOGASBOMBA"}) {
        const char* item = QLatin1String(table) == QLatin1String("TB_POSTOGASBATRI")   ? "NBATRI"
                           : QLatin1String(table) == QLatin1String("TB_POSTOGASCOMPR") ? "NCOMPR"
                                                                                       : "NBOMBA";
        db->execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, %2, IPROPR, ISITCA) VALUES "
                                   "(101, 23, 1, 'P', 'D'), (101, 23, 2, 'O', 'A')")
                        .arg(QLatin1String(table), QLatin1String(item)));
        db->execute(QStringLiteral("INSERT INTO %1PROPR (NMUNCP, NSEQNC, %2, DRAZAOSOCIL) "
                                   "VALUES (101, 23, 2, 'DONO DO GNV')")
                        .arg(QLatin1String(table), QLatin1String(item)));
    }
    insert("TB_POSTOMOVMN", {{"NCOMBS", 101},
                             {"NSEQNCCOMBS", 1},
                             {"DCOMBS", QStringLiteral("Gasolina Comum")},
                             {"QCOMBS", 30.0},
                             {"CUNIDDMEDDA", 1201}});
    insert("TB_POSTOAREAABAST", {{"SASFLT", -1}});
    insert("TB_POSTOBALNCHIDRC", {{"IFONTEABAST", "1P"}, {"NFONTEABASTIDENT", 1}});
    insert("TB_POSTOEFLNTLIQDO", {{"IEFLNTLIQDO", "S"}, {"NTRATM", 112}, {"NDISPSFINAL", 801}});
    insert("TB_POSTORESDU", {{"IRESDU", "E"}});
    insert("TB_POSTOPREVNEMISSAR", {{"IFONTE", "C"}});
    insert("TB_POSTORUIDO", {{"IFONTE", "N"}, {"DMEDDACONTR", "12"}});
    insert("TB_POSTOPREVNACIDN", {{"SEQUPEEMERG", -1}});
    insert("TB_POSTOENTRG", {{"DNOME", QStringLiteral("MARIA")}});

    frmImpressao f;
    printToTheEnd(f);
    ASSERT_EQ(f.PaginaInicial.size(), print::sections().size());
    ASSERT_EQ(pdfPages(pdfPath()), f.TotaldePaginas);
    int previous = 0;
    for (const print::Section& s : print::sections()) {
        const int first = f.PaginaInicial.at(s.variable);
        EXPECT_GT(first, previous) << "sections print in their order";
        previous = first;
        EXPECT_TRUE(pdfText(pdfPath(), first).simplified().contains(s.title))
            << s.variable.toStdString();
    }
    const QString text = pdfText(pdfPath()).simplified();
    for (const char* word : {"Fornecedor nº 1",
                             "Corrente Impressa",
                             "Primer e Resina Epoxi",
                             "Mensal",
                             "Berço de Concreto",
                             "Vertical",
                             "Descarga Selada Direta",
                             "Junto ao Tanque",
                             "Filtro Separador de Água",
                             "Aço Carbono",
                             "Pressurizada",
                             "Distribuidora",
                             "DONO DO TANQUE",
                             "DONO DA BOMBA",
                             "DONO DO GNV",
                             "Não Identificado",
                             "Reservatório",
                             "Sensor Intersticial",
                             "Manta",
                             "Desativado",
                             "m³",
                             "Poços",
                             "Efluentes de Serviço",
                             "Caixa Separadora de Água e Óleo",
                             "Rede Pública de Esgoto",
                             "Embalagens",
                             "Braço de Carregamento",
                             "Compressor para GNV",
                             "Adequação de Lay-out e Isolamento Acústico",
                             "MARIA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
}

TEST_F(PrintRunTest, AFailedSectionIsNamedInsteadOfReportingCompletion) {
    addTanks("S", "P", 1, 2);
    insert("TB_POSTORESDU", {{"IRESDU", "D"}});
    QFile::remove(QDir(folder.programDir()).filePath(QStringLiteral("rpt04_tanqusubtr.rpt")));
    struct Case {
        const char* name;
        ui::MsgResult answer; // to the error routine's question: Ok goes on, Cancel stops
        QString closing;
    };
    const Case cases[] = {
        {"going on after the failure", ui::Ok,
         QStringLiteral("Impressão não concluída.\r\nNão foram impressas as seções:\r\n"
                        "- Tanques Subterrâneos")},
        {"stopping at the failure", ui::Cancel,
         QStringLiteral("Impressão não concluída.\r\nNenhuma página do memorial foi impressa.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath());
        frmImpressao f;
        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessageContaining(QStringLiteral("rpt04_tanqusubtr.rpt"), c.answer);
        script->expectMessageContaining(c.closing, ui::Ok, ui::OkOnly + ui::Exclamation,
                                        QStringLiteral("VEQ"));
        f.ImprimePrimeira(chosen(kKey), {});
        script->verifyDone();
        for (const ScriptedDialogs::Shown& shown : script->shown())
            EXPECT_FALSE(shown.prompt.startsWith(QStringLiteral("Memorial gravado em PDF")));
        if (c.answer == ui::Ok) {
            // The other sections are printed, numbered as counted.
            EXPECT_EQ(pdfPages(pdfPath()), f.TotaldePaginas);
            EXPECT_TRUE(pdfText(pdfPath()).contains(QStringLiteral("Resíduos Sólidos")));
        } else {
            EXPECT_FALSE(QFile::exists(pdfPath()));
        }
    }
}

TEST_F(PrintRunTest, EachRunDecidesItsSectionsAfresh) {
    addTanks("S", "P", 1, 1);
    addStatement({5, 12}, QStringLiteral("BETA"), QDate(2001, 1, 1), QString());
    frmImpressao f;
    for (const print::StatementKey key : {kKey, print::StatementKey{5, 12}}) {
        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
        f.ImprimePrimeira(chosen(key), {});
        script->verifyDone();
    }
    EXPECT_EQ(f.PaginaInicial.size(), 1u) << "only the identification of the second statement";
    EXPECT_EQ(f.PaginaInicial.count(QStringLiteral("rpt04_tanqusubtr")), 0u);
    EXPECT_EQ(f.TotaldePaginas, 1);
}

TEST_F(PrintRunTest, ScreenStartsDisabledAndOkPrintsTheKeyOfTheCurrentRow) {
    addStatement({5, 12}, QStringLiteral("BETA"), QDate(2001, 1, 1));
    frmImpressao f;
    ui::FlexGrid* grid = f.Show();
    EXPECT_FALSE(f.Command6->isEnabled());
    EXPECT_TRUE(f.Label12->isVisible());
    EXPECT_EQ(f.Label12->text(), QStringLiteral("Selecione o VEQ a ser impresso"));

    // Filled as the main screen fills it: each row carries its statement, shown as plain numbers.
    grid->setRowCount(2);
    const int keys[2][2] = {{101, 23}, {5, 12}};
    for (int r = 0; r < 2; ++r) {
        const QString name = r == 0 ? QStringLiteral("AUTO POSTO") : QStringLiteral("BETA");
        grid->setItem(r, 0, new QTableWidgetItem(name));
        common::setRowStatement(grid, r, {{keys[r][0], keys[r][1]}, name});
        grid->setItem(r, 1, new QTableWidgetItem(QString::number(keys[r][0])));
        grid->setItem(r, 2, new QTableWidgetItem(QString::number(keys[r][1])));
    }
    grid->setCurrentCell(1, 0);
    // The first click, on the header row too, enables OK and hides the instruction.
    emit grid->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(f.Command6->isEnabled());
    EXPECT_FALSE(f.Label12->isVisible());

    // OK has its Alt letter: Alt+O from the grid prints.
    EXPECT_EQ(f.Command6->text(), QStringLiteral("&OK"));
    focus(grid);
    DialogScript script;
    script->expectMessage(kConfirma, ui::Yes);
    script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
    press(f.Command6, grid, Press::Accelerator);
    // The accelerator clicks the button as Qt animates a click, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script->allShown(); }, 5000));
    script->verifyDone();
    EXPECT_EQ(f.NMUNCPImpr, 5);
    EXPECT_EQ(f.NSEQNCImpr, 12);
    EXPECT_TRUE(QFile::exists(QDir(pdfDir.path()).filePath("Memorial_VEQ_0050012.pdf")));
    // The run over, the print screen closes: the main screen it came from is in front again.
    EXPECT_FALSE(f.isVisible());
    f.Show();
    EXPECT_FALSE(f.Command6->isEnabled());
    EXPECT_TRUE(f.Label12->isVisible());
    EXPECT_EQ(f.fgrVEQi->rowCount(), 0);
}

} // namespace
} // namespace veq::test
