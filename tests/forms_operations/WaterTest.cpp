#include "OperationsFixture.h"

#include "export/Exporter.h"
#include "forms/Quantities.h"
#include "forms/operations/frmVurezAreaServc.h"
#include "forms/operations/frmVurezConsmAgua.h"
#include "forms/operations/frmVurezConsmAguaM.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <string>

using namespace veq;
using forms::operations::frmVurezAreaServc;
using forms::operations::frmVurezConsmAgua;
using forms::operations::frmVurezConsmAguaM;

namespace {

class WaterTest : public test::OperationsFixture {
protected:
    // A source row written directly; an empty quantity is NULL.
    void addSource(int nmuncp, int nseqnc, const QString& code, int number, const QString& name,
                   std::optional<double> sanitario, std::optional<double> comercial) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBALNCHIDRC (NMUNCP, NSEQNC, AINFRM, "
                                    "IFONTEABAST, NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, "
                                    "QCONSMCOMRC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {nmuncp, nseqnc, kDate, code, number, name, sanitario, comercial});
    }
    void addSource(const QString& code, int number, std::optional<double> sanitario,
                   std::optional<double> comercial) {
        addSource(kMuncp, kSeqnc, code, number, QStringLiteral("FONTE %1").arg(number), sanitario,
                  comercial);
    }
    // The statement's total row as "number|description|sanitary|commercial|date", empty when
    // there is none.
    QString total() {
        return value(QStringLiteral("SELECT NFONTEABASTIDENT || '|' || DFONTEABAST || '|' || "
                                    "ifnull(QCONSMSANTR, 'NULL') || '|' || ifnull(QCONSMCOMRC, "
                                    "'NULL') || '|' || AINFRM FROM TB_POSTOBALNCHIDRC WHERE "
                                    "NMUNCP = ? AND NSEQNC = ? AND IFONTEABAST = '5T'"),
                     {kMuncp, kSeqnc})
            .toString();
    }
    int totalRows() {
        return value(QStringLiteral("SELECT count(*) FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = "
                                    "'5T' AND NMUNCP = ? AND NSEQNC = ?"),
                     {kMuncp, kSeqnc})
            .toInt();
    }

    frmVurezConsmAguaM& openInclude() {
        auto& list = show<frmVurezConsmAgua>();
        test::click(list.cmdIncluir);
        auto& form = ui::instance<frmVurezConsmAguaM>();
        EXPECT_TRUE(form.isLoaded());
        return form;
    }

    void fill(frmVurezConsmAguaM& m, const QString& source, const QString& description,
              const QString& sanitario, const QString& comercial) {
        test::choose(m.cmbIFONTEABAST, source);
        test::type(m.txtDFONTEABAST, description);
        test::type(m.txtQCONSMSANTR, sanitario);
        test::type(m.txtQCONSMCOMRC, comercial);
        test::leaveTo(m.txtDFONTEABAST);
    }

    void include(const QString& source, const QString& description, const QString& sanitario,
                 const QString& comercial) {
        auto& m = openInclude();
        fill(m, source, description, sanitario, comercial);
        dialogs->expectMessage(kIncluido, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        ASSERT_FALSE(m.isLoaded());
    }

    static int rowOf(const frmVurezConsmAgua& list, const QString& code, int number) {
        for (int r = 1; r < list.fgr1->Rows(); ++r)
            if (list.keyOf(r) == QVariantList{code, number})
                return r;
        return -1;
    }
};

TEST_F(WaterTest, IncluirWritesTheSourceAndTheTotalRow) {
    // Wells 1 to 3 of another statement: this statement's first well is number 4.
    makeStatement(200, 1);
    for (int n = 1; n <= 3; ++n)
        addSource(200, 1, QStringLiteral("1P"), n, QStringLiteral("OUTRO"), 1, 1);

    include(QStringLiteral("Poços"), QStringLiteral("POÇO ARTESIANO"), QStringLiteral("10,5"),
            QStringLiteral("2,5"));
    include(QStringLiteral("Rede"), QStringLiteral("SABESP"), QStringLiteral(""),
            QStringLiteral("7"));

    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(IFONTEABAST || NFONTEABASTIDENT || ':' || "
                                   "DFONTEABAST || ':' || ifnull(QCONSMSANTR, 'NULL') || ':' || "
                                   "QCONSMCOMRC, ' ') FROM (SELECT * FROM TB_POSTOBALNCHIDRC "
                                   "WHERE NMUNCP = ? AND NSEQNC = ? AND IFONTEABAST <> '5T' "
                                   "ORDER BY IFONTEABAST)"),
                    {kMuncp, kSeqnc})
                  .toString(),
              QStringLiteral("1P4:POÇO ARTESIANO:10.5:2.5 3R1:SABESP:NULL:7.0"));
    EXPECT_EQ(total(), QStringLiteral("1| |10.5|9.5|2026-03-15"));
    EXPECT_EQ(totalRows(), 1);

    auto& list = ui::instance<frmVurezConsmAgua>();
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.currentKey(), (QVariantList{QStringLiteral("3R"), 1}));
    EXPECT_EQ(
        rows(list.fgr1),
        (std::vector<QStringList>{
            {QStringLiteral("Poços"), "4", QStringLiteral("POÇO ARTESIANO"), "10,5", "2,5", "13"},
            {QStringLiteral("Rede"), "1", QStringLiteral("SABESP"), "", "7", ""},
            {QStringLiteral("Total (m³/mês)"), "1", " ", "10,5", "9,5", "20"}}));
}

// The total row is the decimal sum of the sources at the column's two decimals, as stored and as
// the submission file carries it: never the float noise of a sum of doubles.
TEST_F(WaterTest, TheTotalRowIsTheExactDecimalSumStoredAndExported) {
    include(QStringLiteral("Poços"), QStringLiteral("POÇO"), QStringLiteral("1500,55"),
            QStringLiteral("0,1"));
    include(QStringLiteral("Rede"), QStringLiteral("REDE"), QStringLiteral("2300,15"),
            QStringLiteral("0,2"));
    include(QStringLiteral("Outros"), QStringLiteral("CAMINHÃO"), QStringLiteral("100,1"),
            QString());
    const db::Recordset row = db().query(
        QStringLiteral("SELECT QCONSMSANTR, QCONSMCOMRC FROM TB_POSTOBALNCHIDRC WHERE NMUNCP = ? "
                       "AND NSEQNC = ? AND IFONTEABAST = '5T'"),
        {kMuncp, kSeqnc});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.at(0, 0).toDouble(), 3900.8);
    EXPECT_EQ(row.at(0, 1).toDouble(), 0.3);

    QTemporaryDir destination;
    const exporting::ExportOutcome outcome =
        exporting::exportStatement({kMuncp, kSeqnc}, destination.path());
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    QString lines;
    for (const exporting::WrittenFile& file : outcome.run.files) {
        if (file.table != QStringLiteral("TB_POSTOBALNCHIDRC"))
            continue;
        QFile in(file.path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        lines = QStringDecoder(QStringDecoder::Latin1).decode(in.readAll());
    }
    QString totalLine;
    for (const QString& line : lines.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (line.split(QChar(0xAC)).value(3) == QStringLiteral("5T"))
            totalLine = line;
    const QStringList fields = totalLine.split(QChar(0xAC));
    ASSERT_GE(fields.size(), 8) << lines.toStdString();
    EXPECT_EQ(fields.at(6), QStringLiteral("3900,8"));
    EXPECT_EQ(fields.at(7), QStringLiteral("0,3"));
}

// A total the column cannot hold (five digits before the comma) refuses the save that would
// make it, with words naming the total and what to do; nothing is stored.
TEST_F(WaterTest, ATotalBeyondItsColumnRefusesTheSave) {
    include(QStringLiteral("Poços"), QStringLiteral("POÇO"), QStringLiteral("99999"),
            QStringLiteral("1"));
    const QString before = total();
    auto& m = openInclude();
    fill(m, QStringLiteral("Rede"), QStringLiteral("REDE"), QStringLiteral("1"),
         QStringLiteral("2"));
    // The commercial total fits; the sanitary one would have six digits.
    dialogs->expectMessageContaining(
        QStringLiteral("O Total (m³/mês) do consumo sanitário, a soma dos consumos das fontes "
                       "desta declaração, seria 100000: mais de 5 algarismos antes da vírgula"));
    test::click(m.cmdOk);
    dialogs->verifyDone();
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtQCONSMSANTR->text(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBALNCHIDRC")), 2);
    EXPECT_EQ(total(), before);
}

// A total already beyond its column (five wells of 30000 m³, as the previous version stored
// them) never traps the operator: lowering a source and deleting one are taken with words that
// say the total is still beyond and which sources make it; raising one is refused.
TEST_F(WaterTest, ATotalAlreadyBeyondItsColumnIsCorrectedSourceBySource) {
    for (int n = 1; n <= 5; ++n)
        addSource(QStringLiteral("1P"), n, 30000, 1);
    addSource(kMuncp, kSeqnc, QStringLiteral("5T"), 1, QStringLiteral(" "), 150000, 5);
    auto& list = show<frmVurezConsmAgua>();
    const auto alter = [&](int number, const QString& typed) -> frmVurezConsmAguaM& {
        clickRow(list.fgr1, rowOf(list, QStringLiteral("1P"), number));
        test::click(list.cmdAlterar);
        auto& m = ui::instance<frmVurezConsmAguaM>();
        EXPECT_TRUE(m.isLoaded());
        test::focus(m.txtQCONSMSANTR);
        QTest::keyClick(m.txtQCONSMSANTR, Qt::Key_A, Qt::ControlModifier);
        test::type(m.txtQCONSMSANTR, typed);
        test::leaveTo(m.txtDFONTEABAST);
        return m;
    };
    const QString sanitary = QStringLiteral("O Total (m³/mês) do consumo sanitário, a soma dos "
                                            "consumos das fontes desta declaração, ");
    const auto toldOnce = [&] {
        const QString words = dialogs->shown().back().prompt;
        EXPECT_EQ(words.count(QStringLiteral("Total (m³/mês)")), 1) << words.toStdString();
        for (const char* never :
             {"QCONSMSANTR", "TB_POSTOBALNCHIDRC", "Consumo Sanitário", "não é aceito", "inserir"})
            EXPECT_FALSE(words.contains(QString::fromUtf8(never))) << words.toStdString();
    };

    auto& raised = alter(1, QStringLiteral("30000,5"));
    dialogs->expectMessageContaining(
        sanitary + QStringLiteral("já é 150000, mais de 5 algarismos antes da vírgula, que o "
                                  "total não pode guardar, e passaria a 150000,5. Nada foi "
                                  "gravado."));
    test::click(raised.cmdOk);
    dialogs->verifyDone();
    toldOnce();
    EXPECT_TRUE(raised.isLoaded());
    EXPECT_EQ(raised.txtQCONSMSANTR->text(), QStringLiteral("30000,5"));
    EXPECT_EQ(total(), QStringLiteral("1| |150000.0|5.0|2026-03-15"));
    test::click(raised.cmdCancelar);

    clickRow(list.fgr1, rowOf(list, QStringLiteral("1P"), 5));
    dialogs->expectMessage(kPergunta + QStringLiteral("\n\nPoços - FONTE 5 - 30000 - 1 - 30001"),
                           ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(
        QStringLiteral("Excluído com Sucesso.\r\n\r\nAtenção. ") + sanitary +
            QStringLiteral("ainda é 120000, mais de 5 algarismos antes da vírgula, que o total "
                           "não pode guardar. Diminua ou exclua o consumo sanitário das fontes "
                           "(FONTE 1: 30000; FONTE 2: 30000; FONTE 3: 30000; FONTE 4: 30000) até "
                           "que a soma tenha no máximo 5 algarismos antes da vírgula."),
        ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    dialogs->verifyDone();
    EXPECT_EQ(total(), QStringLiteral("1| |120000.0|4.0|2026-03-15"));

    auto& lowered = alter(4, QStringLiteral("10000"));
    dialogs->expectMessageContaining(QStringLiteral("Alterado com Sucesso.\r\n\r\nAtenção. ") +
                                     sanitary + QStringLiteral("ainda é 100000"));
    test::click(lowered.cmdOk);
    dialogs->verifyDone();
    toldOnce();
    EXPECT_FALSE(lowered.isLoaded());
    EXPECT_EQ(total(), QStringLiteral("1| |100000.0|4.0|2026-03-15"));

    auto& fitting = alter(3, QStringLiteral("29999,99"));
    dialogs->expectMessage(kAlterado, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(fitting.cmdOk);
    dialogs->verifyDone();
    EXPECT_EQ(total(), QStringLiteral("1| |99999.99|4.0|2026-03-15"));
}

TEST_F(WaterTest, ChoosingASourceProposesItsNextNumber) {
    makeStatement(200, 1);
    addSource(200, 1, QStringLiteral("3R"), 7, QStringLiteral("REDE"), 1, 1);
    addSource(200, 1, QStringLiteral("1P"), 2, QStringLiteral("POÇO"), 1, 1);
    auto& m = openInclude();
    struct Case {
        QString source;
        QString code;
        QString number;
    } cases[] = {
        {QStringLiteral("Rede"), QStringLiteral("3R"), QStringLiteral("8")},
        {QStringLiteral("Poços"), QStringLiteral("1P"), QStringLiteral("3")},
        {QStringLiteral("Superficial"), QStringLiteral("2S"), QStringLiteral("1")},
        {QStringLiteral("Outros"), QStringLiteral("4O"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        test::choose(m.cmbIFONTEABAST, c.source);
        EXPECT_EQ(m.IFONTEABAST, c.code);
        EXPECT_EQ(m.txtNFONTEABASTIDENT->text(), c.number) << c.source.toStdString();
    }
    EXPECT_TRUE(m.picNFONTEABASTIDENT->isHidden());
    // Typed keys choose nothing.
    const int chosen = m.cmbIFONTEABAST->currentIndex();
    test::type(m.cmbIFONTEABAST, QStringLiteral("PR"));
    EXPECT_EQ(m.cmbIFONTEABAST->currentIndex(), chosen);
}

TEST_F(WaterTest, QuantitiesTakeFiveDigitsAndTwoDecimals) {
    struct Case {
        QString typed;
        QString shown;
        int refusedDecimals; // each one said aloud
    } cases[] = {
        // A point separates thousands, never decimals: "1.5" is held on its way to "1.500".
        {QStringLiteral("1.5"), QStringLiteral("1.5"), 0},
        // The keys typed right after a refused one are refused with it.
        {QStringLiteral("12,,3"), QStringLiteral("12,"), 0},
        {QStringLiteral("123,456"), QStringLiteral("123,45"), 1},
        {QStringLiteral("1a b-2"), QStringLiteral("1"), 0},
        {QStringLiteral("1234567"), QStringLiteral("12345"), 0},
        {QStringLiteral("12345,678"), QStringLiteral("12345,67"), 1},
        {QStringLiteral("1.500"), QStringLiteral("1.500"), 0},
    };
    auto& m = openInclude();
    for (QLineEdit* field : {m.txtQCONSMSANTR, m.txtQCONSMCOMRC}) {
        for (const Case& c : cases) {
            test::emptyField(field);
            test::type(field, c.typed);
            EXPECT_EQ(field->text(), c.shown) << c.typed.toStdString();
            if (c.refusedDecimals > 0) {
                EXPECT_EQ(test::refusalShown(),
                          test::refusedKeyWords(ui::tooManyDecimalsMessage(2)))
                    << c.typed.toStdString();
            }
        }
        // Backspace at the limit removes the comma alone.
        test::emptyField(field);
        test::type(field, QStringLiteral("12345,"));
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), QStringLiteral("12345"));
    }
    // Deleting a final comma gives the field back its five characters.
    test::emptyField(m.txtQCONSMSANTR);
    test::type(m.txtQCONSMSANTR, QStringLiteral("123,"));
    QTest::keyClick(m.txtQCONSMSANTR, Qt::Key_Backspace);
    test::type(m.txtQCONSMSANTR, QStringLiteral("4567"));
    EXPECT_EQ(m.txtQCONSMSANTR->text(), QStringLiteral("12345"));
    // An apostrophe never reaches the description: it alone is refused, and what is typed after
    // it is taken.
    test::type(m.txtDFONTEABAST, QStringLiteral("D'AGUA"));
    EXPECT_EQ(m.txtDFONTEABAST->text(), QStringLiteral("DAGUA"));
    EXPECT_FALSE(test::refusalShown().isEmpty());
}

// The total follows the quantities however their fields are left: Tab, Shift+Tab or a click
// elsewhere; emptying a quantity takes it out of the total.
enum class Leave { Tab, ShiftTab, Click };

class WaterTotalTest : public WaterTest, public ::testing::WithParamInterface<Leave> {
protected:
    void leave(QLineEdit* field, QLineEdit* clickTarget) {
        switch (GetParam()) {
        case Leave::Tab:
            QTest::keyClick(field, Qt::Key_Tab);
            break;
        case Leave::ShiftTab:
            QTest::keyClick(field, Qt::Key_Backtab);
            break;
        case Leave::Click:
            QTest::mouseClick(clickTarget, Qt::LeftButton);
            break;
        }
        test::settle();
        EXPECT_FALSE(field->hasFocus());
    }
};

TEST_P(WaterTotalTest, LeavingAQuantityShowsTheTotal) {
    auto& m = openInclude();
    test::type(m.txtQCONSMSANTR, QStringLiteral("10,5"));
    leave(m.txtQCONSMSANTR, m.txtDFONTEABAST);
    EXPECT_EQ(m.txtTotal->text(), QStringLiteral("10,5"));
    test::type(m.txtQCONSMCOMRC, QStringLiteral("2,5"));
    leave(m.txtQCONSMCOMRC, m.txtDFONTEABAST);
    EXPECT_EQ(m.txtTotal->text(), QStringLiteral("13"));
    test::focus(m.txtQCONSMCOMRC);
    QTest::keyClick(m.txtQCONSMCOMRC, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m.txtQCONSMCOMRC, Qt::Key_Delete);
    leave(m.txtQCONSMCOMRC, m.txtDFONTEABAST);
    EXPECT_EQ(m.txtTotal->text(), QStringLiteral("10,5"));
}

std::string leaveName(const ::testing::TestParamInfo<Leave>& info) {
    const char* const names[] = {"Tab", "ShiftTab", "Click"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WaterTotalTest,
                         ::testing::Values(Leave::Tab, Leave::ShiftTab, Leave::Click), leaveName);

TEST_F(WaterTest, ValidationReportsTheFirstFailingCheck) {
    struct Case {
        QString source;
        QString description;
        QString sanitario;
        QString message;
        std::function<QWidget*(frmVurezConsmAguaM&)> field;
    } cases[] = {
        {{},
         {},
         {},
         QStringLiteral("Preenchimento Obrigatório da Fonte de Abastecimento."),
         [](auto& m) -> QWidget* { return m.cmbIFONTEABAST; }},
        {QStringLiteral("Rede"),
         {},
         QStringLiteral("1"),
         QStringLiteral("Preenchimento Obrigatório da Identificação."),
         [](auto& m) -> QWidget* { return m.txtDFONTEABAST; }},
        {QStringLiteral("Rede"),
         QStringLiteral("SABESP"),
         {},
         QStringLiteral("Preenchimento Obrigatório de um dos Campos: Consumo Sanitário em m³/mes "
                        "ou Consumo Comercial em m³/mes."),
         [](auto& m) -> QWidget* { return m.txtQCONSMSANTR; }},
    };
    for (const Case& c : cases) {
        auto& m = openInclude();
        if (!c.source.isEmpty())
            test::choose(m.cmbIFONTEABAST, c.source);
        if (!c.description.isEmpty())
            test::type(m.txtDFONTEABAST, c.description);
        if (!c.sanitario.isEmpty())
            test::type(m.txtQCONSMSANTR, c.sanitario);
        test::leaveTo(m.txtQCONSMCOMRC);
        test::leaveTo(m.txtDFONTEABAST);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        if (m.cmdOk->isEnabled())
            test::click(m.cmdOk);
        else
            EXPECT_FALSE(m.Consistir_Agua());
        EXPECT_TRUE(m.isLoaded());
        EXPECT_EQ(m.focusWidget(), c.field(m)) << c.message.toStdString();
        m.Unload();
    }
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBALNCHIDRC")), 0);
    // Blanks are a description, and one quantity is enough.
    auto& m = openInclude();
    test::choose(m.cmbIFONTEABAST, QStringLiteral("Outros"));
    test::type(m.txtDFONTEABAST, QStringLiteral("  "));
    test::type(m.txtQCONSMCOMRC, QStringLiteral("0"));
    EXPECT_TRUE(m.Consistir_Agua());
}

TEST_F(WaterTest, AlterarChangesDescriptionAndQuantitiesOnly) {
    addSource(QStringLiteral("1P"), 5, 1234.5, 2);
    addSource(QStringLiteral("3R"), 1, 1, std::nullopt);
    db().execute(QStringLiteral("UPDATE TB_POSTOBALNCHIDRC SET AINFRM = '2020-01-01'"));
    auto& list = show<frmVurezConsmAgua>();
    clickRow(list.fgr1, rowOf(list, QStringLiteral("1P"), 5));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezConsmAguaM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbIFONTEABAST->currentText(), QStringLiteral("Poços"));
    EXPECT_EQ(m.txtNFONTEABASTIDENT->text(), QStringLiteral("5"));
    EXPECT_EQ(m.txtQCONSMSANTR->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(m.txtTotal->text(), QStringLiteral("1236,5"));
    EXPECT_FALSE(m.picIFONTEABAST->isEnabled());
    EXPECT_EQ(m.focusWidget(), m.txtDFONTEABAST);
    EXPECT_FALSE(m.cmdOk->isEnabled());

    m.txtDFONTEABAST->setText(QStringLiteral("POÇO NOVO"));
    m.txtQCONSMCOMRC->clear();
    test::type(m.txtQCONSMCOMRC, QStringLiteral("12345,67"));
    test::leaveTo(m.txtDFONTEABAST);
    EXPECT_TRUE(m.cmdOk->isEnabled());
    dialogs->expectMessage(kAlterado, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT DFONTEABAST || '|' || QCONSMCOMRC || '|' || AINFRM "
                                   "FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '1P'"))
                  .toString(),
              QStringLiteral("POÇO NOVO|12345.67|2020-01-01"));
    // The total row is written anew, with today's statement date.
    EXPECT_EQ(total(), QStringLiteral("1| |1235.5|12345.67|2026-03-15"));
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.currentKey(), (QVariantList{QStringLiteral("1P"), 5}));
}

TEST_F(WaterTest, ExcluirRewritesTheTotalAndRemovesItWithTheLastSource) {
    addSource(QStringLiteral("1P"), 1, 4, 6);
    addSource(QStringLiteral("2S"), 1, std::nullopt, 3);
    addSource(QStringLiteral("3R"), 2, std::nullopt, std::nullopt);
    db().execute(QStringLiteral("UPDATE TB_POSTOBALNCHIDRC SET QCONSMSANTR = 9 WHERE "
                                "IFONTEABAST = '3R'"));
    addSource(QStringLiteral("5T"), 1, 13, 9);
    auto& list = show<frmVurezConsmAgua>();
    struct Step {
        QString code;
        int number;
        QString total;
        const char* shown; // the row, as the question names it
    } steps[] = {
        {QStringLiteral("1P"), 1, QStringLiteral("1| |9.0|3.0|2026-03-15"),
         "Poços - FONTE 1 - 4 - 6 - 10"},
        // None of the rows left has a sanitary quantity.
        {QStringLiteral("3R"), 2, QStringLiteral("1| |NULL|3.0|2026-03-15"), "Rede - FONTE 2 - 9"},
        {QStringLiteral("2S"), 1, QString(), "Superficial - FONTE 1 - 3"},
    };
    for (const Step& s : steps) {
        clickRow(list.fgr1, rowOf(list, s.code, s.number));
        dialogs->expectMessage(kPergunta + QStringLiteral("\n\n") + QString::fromUtf8(s.shown),
                               ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        dialogs->expectMessage(kExcluido, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(list.cmdExcluir);
        EXPECT_EQ(total(), s.total) << s.code.toStdString();
    }
    EXPECT_EQ(list.fgr1->Rows(), 1);
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
}

TEST_F(WaterTest, TheTotalRowIsNeverOfferedForAlterarOrExcluir) {
    addSource(QStringLiteral("1P"), 1, 4, 6);
    addSource(QStringLiteral("5T"), 1, 4, 6);
    auto& list = show<frmVurezConsmAgua>();
    clickRow(list.fgr1, 2);
    ASSERT_EQ(list.fgr1->Row(), 2);
    EXPECT_EQ(list.fgr1->TextMatrix(2, 0), QStringLiteral("Total (m³/mês)"));
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    emit list.fgr1->DblClick();
    test::settle();
    EXPECT_FALSE(ui::isInstanceLoaded<frmVurezConsmAguaM>());
    clickRow(list.fgr1, 1);
    EXPECT_TRUE(list.cmdAlterar->isEnabled());
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
    clickRow(list.fgr1, 2);
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
}

TEST_F(WaterTest, AnEmptyListOffersOnlyIncluir) {
    auto& list = show<frmVurezConsmAgua>();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Informacões Sobre Utilização de Água"));
    EXPECT_EQ(list.fra1->title(), QStringLiteral("Consumo Mensal de Água"));
    EXPECT_EQ(list.fgr1->Row(), 0);
    EXPECT_EQ(list.fgr1->TextMatrix(0, 5), QStringLiteral("Total (m³/mês)"));
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    clickRow(list.fgr1, 0);
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
    emit list.fgr1->DblClick();
    test::settle();
    ASSERT_TRUE(ui::isInstanceLoaded<frmVurezConsmAguaM>());
    EXPECT_EQ(ui::instance<frmVurezConsmAguaM>().mode(), common::includeOf());
}

TEST_F(WaterTest, RefusedTotalRowUndoesTheInsert) {
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOBALNCHIDRC "
                                "WHEN NEW.IFONTEABAST = '5T' BEGIN SELECT RAISE(ABORT, "
                                "'refused'); END"));
    auto& m = openInclude();
    fill(m, QStringLiteral("Rede"), QStringLiteral("SABESP"), QStringLiteral("1"),
         QStringLiteral("2"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(m.cmdOk);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtDFONTEABAST->text(), QStringLiteral("SABESP"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBALNCHIDRC")), 0);
}

TEST_F(WaterTest, TheChainLeadsInFromTheServiceAreasAndOnToTheEffluents) {
    addSource(QStringLiteral("1P"), 1, 4, 6);
    addSource(QStringLiteral("2S"), 1, 4, 6);
    auto& list = show<frmVurezConsmAgua>();
    clickRow(list.fgr1, 2);
    test::click(list.cmdVoltar);
    EXPECT_FALSE(list.isLoaded());
    auto& areas = ui::instance<frmVurezAreaServc>();
    ASSERT_TRUE(areas.isLoaded());

    test::click(areas.cmdContinuar);
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgr1->Row(), 2);
    test::click(list.cmdContinuar);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(neighbourShown<forms::ChainStep::EflntLiqdo>());
}

} // namespace

namespace {

TEST_F(WaterTest, AStoredQuantityReachesTheEntryFormWhole) {
    addSource(QStringLiteral("2S"), 1, 12345.67, 1234.5);
    auto& list = show<frmVurezConsmAgua>();
    clickRow(list.fgr1, 1);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezConsmAguaM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtQCONSMSANTR->text(), QStringLiteral("12345,67"));
    EXPECT_EQ(m.txtQCONSMCOMRC->text(), QStringLiteral("1234,5"));
}

} // namespace
