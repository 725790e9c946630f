#include "OperationsFixture.h"

#include "forms/Quantities.h"
#include "forms/operations/frmVurezAreaServc.h"
#include "forms/operations/frmVurezMovmn.h"
#include "forms/operations/frmVurezMovmnM.h"

#include "platform/ui/TextRules.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::operations::frmVurezAreaServc;
using forms::operations::frmVurezMovmn;
using forms::operations::frmVurezMovmnM;

namespace {

class MovementTest : public test::OperationsFixture {
protected:
    // A row written directly (a subtotal too, when the test builds one itself).
    void addRow(int nmuncp, int nseqnc, int ncombs, int number, double quantity, int unit = 1203,
                const QString& description = {}) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                                    "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, "
                                    "?, ?, ?, ?, ?)"),
                     {nmuncp, nseqnc, kDate, ncombs, number, db::Param::textOrNull(description),
                      quantity, unit});
    }
    void addRow(int ncombs, double quantity) { addRow(kMuncp, kSeqnc, ncombs, 1, quantity); }

    // The statement's quantity of a product (its first row); NULL when there is no row.
    QVariant quantity(int ncombs, int nmuncp = kMuncp, int nseqnc = kSeqnc) {
        return value(QStringLiteral("SELECT QCOMBS FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND "
                                    "NSEQNC = ? AND NCOMBS = ?"),
                     {nmuncp, nseqnc, ncombs});
    }
    int rowsOf(int ncombs) {
        return value(QStringLiteral("SELECT count(*) FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND "
                                    "NSEQNC = ? AND NCOMBS = ?"),
                     {kMuncp, kSeqnc, ncombs})
            .toInt();
    }

    frmVurezMovmnM& openInclude() {
        auto& list = show<frmVurezMovmn>();
        test::click(list.cmdIncluir);
        auto& form = ui::instance<frmVurezMovmnM>();
        EXPECT_TRUE(form.isLoaded());
        return form;
    }

    // Chooses the product and leaves the field, as the operator does.
    void chooseProduct(frmVurezMovmnM& m, const QString& product) {
        test::choose(m.cmbNCOMBS, product);
        test::leaveTo(m.txtQCOMBS);
    }

    void fill(frmVurezMovmnM& m, const QString& product, const QString& qty, const QString& unit,
              const QString& description = {}) {
        chooseProduct(m, product);
        if (!description.isEmpty())
            test::type(m.txtDCOMBS, description);
        test::type(m.txtQCOMBS, qty);
        test::choose(m.cmbCUNIDDMEDDA, unit);
    }

    void include(const QString& product, const QString& qty, const QString& unit,
                 const QString& description = {}) {
        auto& m = openInclude();
        fill(m, product, qty, unit, description);
        dialogs->expectMessage(kIncluido, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        ASSERT_FALSE(m.isLoaded());
        ASSERT_TRUE(ui::isInstanceLoaded<frmVurezMovmn>());
    }

    static int rowOf(const frmVurezMovmn& list, int ncombs, int number = 1) {
        for (int r = 1; r < list.fgr1->Rows(); ++r)
            if (list.keyOf(r) == QVariantList{ncombs, number})
                return r;
        return -1;
    }
};

TEST_F(MovementTest, IncluirWritesTheRowAndTheGroupSubtotal) {
    addRow(101, 2000);
    addRow(109, 2000);
    // Another statement's gasolines never count.
    makeStatement(200, 1);
    addRow(200, 1, 103, 1, 999);

    include(QStringLiteral("Gasolina Aditivada"), QStringLiteral("1500"), QStringLiteral("L"));

    EXPECT_EQ(quantity(102).toDouble(), 1500);
    EXPECT_EQ(quantity(109).toDouble(), 3500);
    EXPECT_EQ(rowsOf(109), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NSEQNCCOMBS || '/' || ifnull(DCOMBS, 'NULL') || '/' || "
                                   "CUNIDDMEDDA || '/' || AINFRM FROM TB_POSTOMOVMN WHERE NCOMBS "
                                   "= 109")),
              QStringLiteral("1/NULL/1203/2026-03-15"));
    EXPECT_FALSE(quantity(109, 200, 1).isValid());

    // The list opens on the new row.
    auto& list = ui::instance<frmVurezMovmn>();
    EXPECT_EQ(list.currentKey(), (QVariantList{102, 1}));
    EXPECT_EQ(rows(list.fgr1), (std::vector<QStringList>{
                                   {QStringLiteral("Gasolina Comum"), "1", "", "2000", "L"},
                                   {QStringLiteral("Gasolina Aditivada"), "1", "", "1500", "L"},
                                   {QStringLiteral("Subtotal Gasolinas"), "1", "", "3500", "L"}}));
}

TEST_F(MovementTest, OnlyTheSavedProductsGroupIsRewritten) {
    struct Case {
        QString product;
        int ncombs;
        int rewritten; // 0: none
    } cases[] = {
        {QStringLiteral("Óleo Diesel Metropolitano"), 112, 119},
        {QStringLiteral("Etanol Premium"), 123, 129},
        {QStringLiteral("Querosene Iluminante"), 130, 0},
        {QStringLiteral("Gás Natural Veicular"), 131, 0},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN"));
        // Stale subtotals: only the saved product's group is set right.
        for (int subtotal : {109, 119, 129})
            addRow(subtotal, 7);
        const QString unit = c.ncombs == 131 ? QStringLiteral("m³") : QStringLiteral("L");
        include(c.product, QStringLiteral("40"), unit);
        for (int subtotal : {109, 119, 129})
            EXPECT_EQ(quantity(subtotal).toDouble(), subtotal == c.rewritten ? 40 : 7)
                << c.ncombs << " " << subtotal;
        ui::instance<frmVurezMovmn>().Unload();
    }
}

TEST_F(MovementTest, LeavingTheProductOffersItsUnitsUnchosen) {
    struct Case {
        QString product;
        QStringList units;
        bool description; // the description is opened and takes the focus
    } cases[] = {
        {QStringLiteral("Gás Natural Veicular"), {QStringLiteral("m³")}, false},
        {QStringLiteral("Gás Liquefeito de Petróleo"), {QStringLiteral("kg")}, false},
        {QStringLiteral("Óleo Lubrificante Usado"), {QStringLiteral("kg")}, false},
        {QStringLiteral("Solvente"), {QStringLiteral("L")}, false},
        {QStringLiteral("Outros"),
         {QStringLiteral("m³"), QStringLiteral("mil L"), QStringLiteral("L"), QStringLiteral("gal"),
          QStringLiteral("bbl"), QStringLiteral("kg"), QStringLiteral("t"), QStringLiteral("g")},
         true},
    };
    auto& m = openInclude();
    for (const Case& c : cases) {
        chooseProduct(m, c.product);
        QStringList offered;
        for (int i = 0; i < m.cmbCUNIDDMEDDA->count(); ++i)
            offered << m.cmbCUNIDDMEDDA->itemText(i);
        EXPECT_EQ(offered, c.units) << c.product.toStdString();
        EXPECT_EQ(m.cmbCUNIDDMEDDA->currentIndex(), -1);
        EXPECT_EQ(m.picDCOMBS->isEnabled(), c.description);
        EXPECT_EQ(m.focusWidget(), c.description ? static_cast<QWidget*>(m.txtDCOMBS)
                                                 : static_cast<QWidget*>(m.txtQCOMBS));
        // A unit chosen before is lost when the product is left again.
        test::choose(m.cmbCUNIDDMEDDA, c.units.first());
    }
    test::leaveTo(m.cmbNCOMBS);
    test::leaveTo(m.txtQCOMBS);
    EXPECT_EQ(m.cmbCUNIDDMEDDA->currentIndex(), -1);
}

TEST_F(MovementTest, TheProductListLeavesOutHeadingsSubtotalsAndTheGrandTotal) {
    auto& m = openInclude();
    QStringList offered;
    for (int i = 0; i < m.cmbNCOMBS->count(); ++i)
        offered << m.cmbNCOMBS->itemText(i);
    EXPECT_EQ(offered.first(), QStringLiteral("Gasolina Comum"));
    EXPECT_EQ(offered.last(), QStringLiteral("Outros"));
    for (const char* never : {"Gasolinas", "Não Identificado", "Subtotal Gasolinas",
                              "Subtotal Óleos Diesel", "Subtotal Álcoois", "Total Geral"})
        EXPECT_FALSE(offered.contains(QString::fromUtf8(never))) << never;
    // Typed letters choose nothing.
    test::type(m.cmbNCOMBS, QStringLiteral("GS"));
    EXPECT_EQ(m.cmbNCOMBS->currentIndex(), -1);
}

TEST_F(MovementTest, OutrosRowsAreNumberedAcrossStatements) {
    struct Case {
        int highestElsewhere; // 0: no row of Outros anywhere
        int expected;
    } cases[] = {{0, 1}, {7, 8}};
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN"));
        if (c.highestElsewhere) {
            makeStatement(200 + c.highestElsewhere, 1);
            addRow(200 + c.highestElsewhere, 1, 199, c.highestElsewhere, 5, 1203,
                   QStringLiteral("ARLA"));
        }
        include(QStringLiteral("Outros"), QStringLiteral("12"), QStringLiteral("gal"),
                QStringLiteral("ADITIVO"));
        // A second one in the same statement is accepted with the next number.
        include(QStringLiteral("Outros"), QStringLiteral("3"), QStringLiteral("kg"),
                QStringLiteral("GRAXA"));
        EXPECT_EQ(
            value(QStringLiteral("SELECT group_concat(NSEQNCCOMBS || ':' || DCOMBS || ':' "
                                 "|| CUNIDDMEDDA, ' ') FROM TB_POSTOMOVMN WHERE NMUNCP = ? "
                                 "AND NSEQNC = ?"),
                  {kMuncp, kSeqnc})
                .toString(),
            QStringLiteral("%1:ADITIVO:1204 %2:GRAXA:2101").arg(c.expected).arg(c.expected + 1));
        auto& list = ui::instance<frmVurezMovmn>();
        EXPECT_EQ(list.currentKey(), (QVariantList{199, c.expected + 1}));
        list.Unload();
    }
}

TEST_F(MovementTest, ValidationReportsTheFirstFailingCheck) {
    addRow(105, 10);
    struct Case {
        QString product;
        QString description;
        QString qty;
        bool unit;
        QString message;
        std::function<QWidget*(frmVurezMovmnM&)> field;
    } cases[] = {
        // Everything empty: only the product is reported.
        {{},
         {},
         {},
         false,
         QStringLiteral("Preenchimento Obrigatório do Produto."),
         [](frmVurezMovmnM& m) -> QWidget* { return m.cmbNCOMBS; }},
        {QStringLiteral("Gasolina Formulada"),
         {},
         QStringLiteral("5"),
         true,
         QStringLiteral("Este Produto já está cadastrado."),
         [](frmVurezMovmnM& m) -> QWidget* { return m.cmbNCOMBS; }},
        {QStringLiteral("Outros"),
         {},
         QStringLiteral("5"),
         true,
         QStringLiteral("Preenchimento Obrigatório da Descrição do Produto (Produto-Outros)."),
         [](frmVurezMovmnM& m) -> QWidget* { return m.txtDCOMBS; }},
        {QStringLiteral("Gasolina Comum"),
         {},
         {},
         true,
         QStringLiteral("Preenchimento Obrigatório da Quantidade."),
         [](frmVurezMovmnM& m) -> QWidget* { return m.txtQCOMBS; }},
        {QStringLiteral("Gasolina Comum"),
         {},
         QStringLiteral("5"),
         false,
         QStringLiteral("Preenchimento Obrigatório da Unidade de Medida."),
         [](frmVurezMovmnM& m) -> QWidget* { return m.cmbCUNIDDMEDDA; }},
    };
    for (const Case& c : cases) {
        auto& m = openInclude();
        if (!c.product.isEmpty())
            fill(m, c.product, c.qty, QStringLiteral("L"), c.description);
        if (!c.unit)
            m.cmbCUNIDDMEDDA->setCurrentIndex(-1);
        if (c.qty.isEmpty())
            m.txtQCOMBS->clear();
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(m.Consistir_Movimentacao()) << c.message.toStdString();
        EXPECT_EQ(m.focusWidget(), c.field(m)) << c.message.toStdString();
        m.Unload();
    }
    EXPECT_EQ(count(QStringLiteral("TB_POSTOMOVMN")), 1);
}

TEST_F(MovementTest, QuantityTakesDigitsAndOneCommaWithTwoDecimals) {
    struct Case {
        QString typed;
        QString shown;
        int refusedDecimals; // each one said aloud
    } cases[] = {
        // A point separates thousands, never decimals: "1.5" is held on its way to "1.500" (and
        // refused if the field is left so); after the comma it is refused with its digits. The
        // keys typed right after a refused one are refused with it.
        {QStringLiteral("1.5"), QStringLiteral("1.5"), 0},
        {QStringLiteral("12,,3.4"), QStringLiteral("12,"), 0},
        {QStringLiteral("12,3.4"), QStringLiteral("12,3"), 0},
        {QStringLiteral("123,456"), QStringLiteral("123,45"), 1},
        {QStringLiteral("1a2 -3'"), QStringLiteral("1"), 0},
        {QStringLiteral("123456789"), QStringLiteral("12345678"), 0},
        {QStringLiteral("12345678,999"), QStringLiteral("12345678,99"), 1},
        // A thousands separator between groups of three is one.
        {QStringLiteral("12.500,75"), QStringLiteral("12.500,75"), 0},
    };
    auto& m = openInclude();
    for (const Case& c : cases) {
        test::emptyField(m.txtQCOMBS);
        test::type(m.txtQCOMBS, c.typed);
        EXPECT_EQ(m.txtQCOMBS->text(), c.shown) << c.typed.toStdString();
        if (c.refusedDecimals > 0) {
            EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::tooManyDecimalsMessage(2)))
                << c.typed.toStdString();
        }
    }
}

TEST_F(MovementTest, BackspaceRemovesOneCharacterAtTheLimit) {
    struct Case {
        QString typed;
        QString left;
    } cases[] = {
        {QStringLiteral("12345678,"), QStringLiteral("12345678")},
        {QStringLiteral("12345678,9"), QStringLiteral("12345678,")},
        {QStringLiteral("123,"), QStringLiteral("123")},
        {QStringLiteral("12345678"), QStringLiteral("1234567")},
    };
    auto& m = openInclude();
    for (const Case& c : cases) {
        m.txtQCOMBS->clear();
        test::type(m.txtQCOMBS, c.typed);
        QTest::keyClick(m.txtQCOMBS, Qt::Key_Backspace);
        EXPECT_EQ(m.txtQCOMBS->text(), c.left) << c.typed.toStdString();
    }
    // Deleting the comma gives the field back its eight characters.
    m.txtQCOMBS->clear();
    test::type(m.txtQCOMBS, QStringLiteral("123,"));
    QTest::keyClick(m.txtQCOMBS, Qt::Key_Backspace);
    test::type(m.txtQCOMBS, QStringLiteral("456789"));
    EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("12345678"));
}

TEST_F(MovementTest, OkFollowsTheChangesAgainstTheSnapshot) {
    auto& m = openInclude();
    EXPECT_FALSE(m.cmdOk->isEnabled());
    EXPECT_TRUE(m.cmdFechar->isEnabled());
    chooseProduct(m, QStringLiteral("Gasolina Comum"));
    EXPECT_TRUE(m.cmdOk->isEnabled());
    EXPECT_TRUE(m.cmdCancelar->isEnabled());
    EXPECT_FALSE(m.cmdFechar->isEnabled());
    test::focus(m.cmbNCOMBS);
    m.cmbNCOMBS->setCurrentIndex(-1);
    test::leaveTo(m.txtQCOMBS);
    EXPECT_FALSE(m.cmdOk->isEnabled());
    EXPECT_TRUE(m.cmdFechar->isEnabled());
    // Fechar gives up without writing.
    test::click(m.cmdFechar);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezMovmn>());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOMOVMN")), 0);
}

TEST_F(MovementTest, AlterarChangesQuantityAndDescriptionOnlyAndRewritesTheSubtotal) {
    addRow(101, 2000);
    addRow(109, 2000);
    addRow(112, 100);
    addRow(119, 100);
    addRow(kMuncp, kSeqnc, 199, 4, 7, 1204, QStringLiteral("ARLA"));
    auto& list = show<frmVurezMovmn>();

    clickRow(list.fgr1, rowOf(list, 112));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezMovmnM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbNCOMBS->currentText(), QStringLiteral("Óleo Diesel Metropolitano"));
    EXPECT_FALSE(m.picNCOMBS->isEnabled());
    EXPECT_FALSE(m.txtDCOMBS->isEnabled());
    EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("100"));
    EXPECT_EQ(m.cmbCUNIDDMEDDA->currentText(), QStringLiteral("L"));
    EXPECT_EQ(m.focusWidget(), m.txtQCOMBS);
    m.txtQCOMBS->clear();
    test::type(m.txtQCOMBS, QStringLiteral("250,5"));
    test::leaveTo(m.cmbCUNIDDMEDDA);
    dialogs->expectMessage(kAlterado, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_EQ(quantity(112).toDouble(), 250.5);
    EXPECT_EQ(quantity(119).toDouble(), 250.5);
    EXPECT_EQ(quantity(109).toDouble(), 2000);
    // Back on the row it was opened from.
    auto& again = ui::instance<frmVurezMovmn>();
    ASSERT_TRUE(again.isLoaded());
    EXPECT_EQ(again.currentKey(), (QVariantList{112, 1}));
    EXPECT_EQ(again.fgr1->TextMatrix(again.fgr1->Row(), 3), QStringLiteral("250,5"));

    // An Outros row: its description opens first and may be emptied (stored as NULL).
    clickRow(again.fgr1, rowOf(again, 199, 4));
    test::click(again.cmdAlterar);
    auto& outros = ui::instance<frmVurezMovmnM>();
    EXPECT_TRUE(outros.txtDCOMBS->isEnabled());
    EXPECT_EQ(outros.focusWidget(), outros.txtDCOMBS);
    EXPECT_EQ(outros.NSEQNCCOMBS, 4);
    EXPECT_EQ(outros.cmbCUNIDDMEDDA->currentText(), QStringLiteral("gal"));
    outros.txtDCOMBS->clear();
    test::leaveTo(outros.txtQCOMBS);
    dialogs->expectMessage(kAlterado, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(outros.cmdOk);
    EXPECT_TRUE(value(QStringLiteral("SELECT DCOMBS IS NULL AND QCOMBS = 7 AND CUNIDDMEDDA = 1204 "
                                     "FROM TB_POSTOMOVMN WHERE NCOMBS = 199 AND NSEQNCCOMBS = 4"))
                    .toBool());
}

TEST_F(MovementTest, ExcluirRewritesOrRemovesTheSubtotal) {
    addRow(101, 2000);
    addRow(102, 1500);
    addRow(109, 3500);
    addRow(131, 80);
    makeStatement(200, 1);
    addRow(200, 1, 101, 1, 999);
    auto& list = show<frmVurezMovmn>();

    struct Step {
        int ncombs;
        QVariant subtotal; // invalid: no row
        const char* shown; // the row, as the question names it
    } steps[] = {{131, 3500.0, "Gás Natural Veicular - 80 - L"},
                 {102, 2000.0, "Gasolina Aditivada - 1500 - L"},
                 {101, QVariant(), "Gasolina Comum - 2000 - L"}};
    for (const Step& s : steps) {
        clickRow(list.fgr1, rowOf(list, s.ncombs));
        dialogs->expectMessage(kPergunta + QStringLiteral("\n\n") + QString::fromUtf8(s.shown),
                               ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        dialogs->expectMessage(kExcluido, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(list.cmdExcluir);
        EXPECT_EQ(rowsOf(s.ncombs), 0);
        EXPECT_EQ(quantity(109), s.subtotal) << s.ncombs;
    }
    EXPECT_EQ(list.fgr1->Rows(), 1);
    EXPECT_EQ(quantity(101, 200, 1).toDouble(), 999);
}

TEST_F(MovementTest, AnsweringNoDeletesNothingAndKeepsTheItemChosen) {
    addRow(101, 2000);
    addRow(102, 1500);
    addRow(109, 3500);
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, 2);
    dialogs->expectMessage(kPergunta + QStringLiteral("\n\nGasolina Aditivada - 1500 - L"), ui::No,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOMOVMN")), 3);
    list.Unload();
    show<frmVurezMovmn>();
    EXPECT_EQ(list.fgr1->TextMatrix(list.fgr1->Row(), 0), QStringLiteral("Gasolina Aditivada"));
}

TEST_F(MovementTest, RefusedDeletionLeavesRowAndSubtotal) {
    addRow(101, 2000);
    addRow(102, 500);
    addRow(109, 2500);
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOMOVMN "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, 2);
    dialogs->expectMessage(kPergunta + QStringLiteral("\n\nGasolina Aditivada - 500 - L"), ui::Yes,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    // A refused deletion is called a deletion, whichever of its statements the engine refused.
    dialogs->expectMessageContaining(QStringLiteral("Não foi possível excluir o registro."));
    test::click(list.cmdExcluir);
    EXPECT_EQ(quantity(102).toDouble(), 500);
    EXPECT_EQ(quantity(109).toDouble(), 2500);
    EXPECT_EQ(list.fgr1->Rows(), 4);
}

TEST_F(MovementTest, RefusedInsertKeepsTheFormAndWritesNothing) {
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOMOVMN WHEN "
                                "NEW.NCOMBS = 109 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto& m = openInclude();
    fill(m, QStringLiteral("Gasolina Comum"), QStringLiteral("10"), QStringLiteral("L"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(m.cmdOk);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("10"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOMOVMN")), 0);
}

TEST_F(MovementTest, SubtotalRowsAreNeverOfferedForAlterarOrExcluir) {
    addRow(101, 2000);
    addRow(109, 2000);
    addRow(131, 80);
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, 2); // the subtotal row
    ASSERT_EQ(list.fgr1->Row(), 2);
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    EXPECT_TRUE(list.cmdIncluir->isEnabled());

    emit list.fgr1->DblClick();
    test::settle();
    EXPECT_TRUE(list.isLoaded());
    EXPECT_FALSE(ui::isInstanceLoaded<frmVurezMovmnM>());

    // Moving onto a product row offers them again, with the keyboard as with the mouse.
    test::focus(list.fgr1);
    QTest::keyClick(list.fgr1, Qt::Key_Down);
    test::settle();
    EXPECT_EQ(list.fgr1->Row(), 3);
    EXPECT_TRUE(list.cmdAlterar->isEnabled());
    EXPECT_TRUE(list.cmdExcluir->isEnabled());
    clickRow(list.fgr1, 2);
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    clickRow(list.fgr1, 1);
    EXPECT_TRUE(list.cmdAlterar->isEnabled());
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
}

TEST_F(MovementTest, AnEmptyListOffersOnlyIncluir) {
    auto& list = show<frmVurezMovmn>();
    EXPECT_EQ(list.fgr1->Rows(), 1);
    EXPECT_EQ(list.fraDescr->title(), QStringLiteral("Produtos"));
    EXPECT_EQ(list.fgr1->TextMatrix(0, 0), QStringLiteral("Produto"));
    EXPECT_EQ(list.fgr1->TextMatrix(0, 1), QString());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    clickRow(list.fgr1, 0);
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
    emit list.fgr1->DblClick();
    test::settle();
    ASSERT_TRUE(ui::isInstanceLoaded<frmVurezMovmnM>());
    EXPECT_EQ(ui::instance<frmVurezMovmnM>().mode(), common::includeOf());
}

TEST_F(MovementTest, CancelledInclusionReturnsToTheRememberedRow) {
    addRow(101, 2000);
    addRow(102, 1500);
    addRow(109, 3500);
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, 2);
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezMovmnM>();
    chooseProduct(m, QStringLiteral("Solvente"));
    test::click(m.cmdCancelar);
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgr1->Row(), 2);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOMOVMN")), 3);
}

TEST_F(MovementTest, TheChainLeadsInFromTheDispensersAndOnToTheServiceAreas) {
    addRow(101, 2000);
    addRow(102, 1500);
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, 2);
    test::click(list.cmdVoltar);
    EXPECT_FALSE(list.isLoaded());
    ASSERT_TRUE(neighbourShown<forms::ChainStep::GasBomba>());

    auto& gas = ui::instance<test::StandIn<forms::ChainStep::GasBomba>>();
    test::click(gas.cmdContinuar);
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgr1->Row(), 2);

    test::click(list.cmdContinuar);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezAreaServc>());
}

} // namespace

namespace {

TEST_F(MovementTest, AStoredQuantityReachesTheEntryFormWhole) {
    addRow(101, 12345678.99);
    addRow(102, 123456789);
    auto& list = show<frmVurezMovmn>();
    const QString expected[] = {QStringLiteral("12345678,99"), QStringLiteral("123456789")};
    for (int r = 1; r <= 2; ++r) {
        clickRow(list.fgr1, r);
        test::click(list.cmdAlterar);
        auto& m = ui::instance<frmVurezMovmnM>();
        ASSERT_TRUE(m.isLoaded());
        EXPECT_EQ(m.txtQCOMBS->text(), expected[r - 1]);
        test::click(m.cmdFechar);
    }
}

TEST_F(MovementTest, TheOutrosDescriptionGoesWithTheChoiceThatClosesIt) {
    auto& m = openInclude();
    chooseProduct(m, QStringLiteral("Outros"));
    test::type(m.txtDCOMBS, QStringLiteral("XYZ"));
    // Another product: the description is emptied and closed.
    test::choose(m.cmbNCOMBS, QStringLiteral("Gasolina Comum"));
    test::leaveTo(m.txtQCOMBS);
    EXPECT_FALSE(m.picDCOMBS->isEnabled());
    EXPECT_EQ(m.txtDCOMBS->text(), QString());
    test::type(m.txtQCOMBS, QStringLiteral("100"));
    test::choose(m.cmbCUNIDDMEDDA, QStringLiteral("L"));
    dialogs->expectMessage(kIncluido, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    ASSERT_FALSE(m.isLoaded());
    EXPECT_EQ(value(QStringLiteral("SELECT ifnull(DCOMBS, 'NULL') FROM TB_POSTOMOVMN WHERE "
                                   "NCOMBS = 101")),
              QStringLiteral("NULL"));
}

// A subtotal is the decimal sum of its group at the column's decimals, and one the column cannot
// hold (eight digits before the comma) refuses the save that would make it, with words; nothing
// is stored, on Incluir as on Alterar.
TEST_F(MovementTest, SubtotalsAreExactAndRefusedBeyondTheirColumn) {
    include(QStringLiteral("Gasolina Comum"), QStringLiteral("1500,55"), QStringLiteral("L"));
    include(QStringLiteral("Gasolina Aditivada"), QStringLiteral("2300,15"), QStringLiteral("L"));
    include(QStringLiteral("Gasolina Premium"), QStringLiteral("100,1"), QStringLiteral("L"));
    EXPECT_EQ(quantity(109).toDouble(), 3900.8);

    include(QStringLiteral("Óleo Diesel Comum"), QStringLiteral("99999999"), QStringLiteral("L"));
    const QString refused = QStringLiteral(
        "Subtotal Óleos Diesel (código 119), a soma das quantidades dos produtos 110 a 118 desta "
        "declaração, seria 100000000,5: mais de 8 algarismos antes da vírgula");
    auto& m = openInclude();
    fill(m, QStringLiteral("Óleo Diesel Aditivado"), QStringLiteral("1,5"), QStringLiteral("L"));
    dialogs->expectMessageContaining(refused);
    test::click(m.cmdOk);
    dialogs->verifyDone();
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("1,5"));
    EXPECT_EQ(rowsOf(111), 0);
    EXPECT_EQ(quantity(119).toDouble(), 99999999);
    test::click(m.cmdCancelar);

    // Altering the row it sums to a quantity that would pass is refused the same way.
    include(QStringLiteral("Óleo Diesel Aditivado"), QStringLiteral("0,5"), QStringLiteral("L"));
    auto& list = ui::instance<frmVurezMovmn>();
    clickRow(list.fgr1, rowOf(list, 111));
    test::click(list.cmdAlterar);
    auto& a = ui::instance<frmVurezMovmnM>();
    ASSERT_TRUE(a.isLoaded());
    test::focus(a.txtQCOMBS);
    QTest::keyClick(a.txtQCOMBS, Qt::Key_A, Qt::ControlModifier);
    test::type(a.txtQCOMBS, QStringLiteral("1,5"));
    test::leaveTo(a.cmbCUNIDDMEDDA);
    dialogs->expectMessageContaining(refused);
    test::click(a.cmdOk);
    dialogs->verifyDone();
    EXPECT_TRUE(a.isLoaded());
    EXPECT_EQ(quantity(111).toDouble(), 0.5);
    EXPECT_EQ(quantity(119).toDouble(), 100000000 - 0.5);
}

// A subtotal already beyond its column (as the previous version stored it, or a file brought it)
// never traps the operator: a change or a deletion that leaves it no higher is taken, and the
// words say it is still beyond and which rows make it; only raising it is refused.
TEST_F(MovementTest, ASubtotalAlreadyBeyondItsColumnIsCorrectedRowByRow) {
    for (int ncombs : {110, 111, 112, 113})
        addRow(ncombs, 50000000);
    addRow(119, 200000000);
    auto& list = show<frmVurezMovmn>();
    const auto alter = [&](int ncombs, const QString& typed) -> frmVurezMovmnM& {
        clickRow(list.fgr1, rowOf(list, ncombs));
        test::click(list.cmdAlterar);
        auto& m = ui::instance<frmVurezMovmnM>();
        EXPECT_TRUE(m.isLoaded());
        test::focus(m.txtQCOMBS);
        QTest::keyClick(m.txtQCOMBS, Qt::Key_A, Qt::ControlModifier);
        test::type(m.txtQCOMBS, typed);
        test::leaveTo(m.cmbCUNIDDMEDDA);
        return m;
    };
    const QString subtotal =
        QStringLiteral("Subtotal Óleos Diesel (código 119), a soma das quantidades dos produtos "
                       "110 a 118 desta declaração, ");
    // Told once, by its caption, with no engine names and no field that is not at fault.
    const auto toldOnce = [&] {
        const QString words = dialogs->shown().back().prompt;
        EXPECT_EQ(words.count(QStringLiteral("Subtotal Óleos Diesel")), 1) << words.toStdString();
        for (const char* never : {"QCOMBS", "TB_POSTOMOVMN", "não é aceito", "inserir"})
            EXPECT_FALSE(words.contains(QString::fromUtf8(never))) << words.toStdString();
    };

    // Raising it is refused and the form keeps what was typed.
    auto& raised = alter(112, QStringLiteral("60000000"));
    dialogs->expectMessageContaining(
        subtotal + QStringLiteral("já é 200000000, mais de 8 algarismos antes da vírgula, que o "
                                  "subtotal não pode guardar, e passaria a 210000000. Nada foi "
                                  "gravado. Só é aceita uma mudança que não aumente a soma"));
    test::click(raised.cmdOk);
    dialogs->verifyDone();
    toldOnce();
    EXPECT_EQ(dialogs->shown().back().style, ui::OkOnly + ui::Exclamation);
    EXPECT_TRUE(raised.isLoaded());
    EXPECT_EQ(raised.txtQCOMBS->text(), QStringLiteral("60000000"));
    EXPECT_EQ(quantity(112).toDouble(), 50000000);
    EXPECT_EQ(quantity(119).toDouble(), 200000000);
    test::click(raised.cmdCancelar);

    // A deletion is taken, and the words say what is left to correct, row by row.
    clickRow(list.fgr1, rowOf(list, 110));
    dialogs->expectMessage(kPergunta + QStringLiteral("\n\nÓleo Diesel Comum - 50000000 - L"),
                           ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessageContaining(
        QStringLiteral("Excluído com Sucesso.\r\n\r\nAtenção. ") + subtotal +
        QStringLiteral("ainda é 150000000, mais de 8 algarismos antes da vírgula, que o subtotal "
                       "não pode guardar. Diminua ou exclua as quantidades dos produtos desse "
                       "grupo (Óleo Diesel Aditivado: 50000000; Óleo Diesel Metropolitano: "
                       "50000000; "));
    test::click(list.cmdExcluir);
    dialogs->verifyDone();
    toldOnce();
    EXPECT_EQ(rowsOf(110), 0);
    EXPECT_EQ(quantity(119).toDouble(), 150000000);

    // Lowering a row is taken; still beyond, the words say so.
    auto& lowered = alter(111, QStringLiteral("40000000"));
    dialogs->expectMessageContaining(QStringLiteral("Alterado com Sucesso.\r\n\r\nAtenção. ") +
                                     subtotal + QStringLiteral("ainda é 140000000"));
    test::click(lowered.cmdOk);
    dialogs->verifyDone();
    toldOnce();
    EXPECT_FALSE(lowered.isLoaded());
    EXPECT_EQ(quantity(111).toDouble(), 40000000);
    EXPECT_EQ(quantity(119).toDouble(), 140000000);

    // Once it fits, a save is a plain success.
    auto& fitting = alter(112, QStringLiteral("9999999,5"));
    dialogs->expectMessage(kAlterado, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(fitting.cmdOk);
    dialogs->verifyDone();
    EXPECT_EQ(quantity(119).toDouble(), 99999999.5);
}

// The Alterar of a product's second sequence (a submission file brings such rows and the import
// keeps them) writes that row and the subtotal of the group, whether or not the first is there.
TEST_F(MovementTest, AlterarWritesTheSequenceOpened) {
    for (const bool firstThere : {true, false}) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN"));
        addRow(101, 1);
        if (firstThere)
            addRow(kMuncp, kSeqnc, 104, 1, 5);
        addRow(kMuncp, kSeqnc, 104, 2, 9);
        addRow(109, firstThere ? 15 : 10);
        auto& list = show<frmVurezMovmn>();
        clickRow(list.fgr1, rowOf(list, 104, 2));
        test::click(list.cmdAlterar);
        auto& m = ui::instance<frmVurezMovmnM>();
        ASSERT_TRUE(m.isLoaded());
        EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("9"));
        test::focus(m.txtQCOMBS);
        QTest::keyClick(m.txtQCOMBS, Qt::Key_A, Qt::ControlModifier);
        test::type(m.txtQCOMBS, QStringLiteral("7"));
        test::leaveTo(m.cmbCUNIDDMEDDA);
        dialogs->expectMessage(kAlterado, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        dialogs->verifyDone();
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat(NSEQNCCOMBS || '=' || QCOMBS, ' ') "
                                       "FROM TB_POSTOMOVMN WHERE NCOMBS = 104"))
                      .toString(),
                  firstThere ? QStringLiteral("1=5.0 2=7.0") : QStringLiteral("2=7.0"));
        EXPECT_EQ(quantity(109).toDouble(), firstThere ? 13 : 8) << firstThere;
        ui::instance<frmVurezMovmn>().Unload();
    }
}

// An Alterar whose row was deleted meanwhile (another program, a second window) stores nothing
// and says so; it is never told a success.
TEST_F(MovementTest, AlterarOfARowGoneMeanwhileSaysSoAndKeepsTheForm) {
    addRow(101, 1);
    addRow(109, 1);
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, rowOf(list, 101));
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmVurezMovmnM>();
    ASSERT_TRUE(m.isLoaded());
    db().execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN WHERE NCOMBS = 101"));
    test::focus(m.txtQCOMBS);
    QTest::keyClick(m.txtQCOMBS, Qt::Key_A, Qt::ControlModifier);
    test::type(m.txtQCOMBS, QStringLiteral("4"));
    test::leaveTo(m.cmbCUNIDDMEDDA);
    dialogs->expectMessage(QStringLiteral("O registro aberto não está mais gravado nesta "
                                          "declaração: nada foi alterado. Anote o que digitou, "
                                          "clique em Cancelar para voltar à lista e inclua o "
                                          "registro de novo."),
                           ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    dialogs->verifyDone();
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("4"));
    EXPECT_EQ(rowsOf(101), 0);
    EXPECT_EQ(quantity(109).toDouble(), 1);
}

// Excluir of a row deleted meanwhile deletes nothing and says so; it is never told a success.
TEST_F(MovementTest, ExcluirOfARowGoneMeanwhileSaysSo) {
    addRow(101, 1);
    addRow(102, 2);
    addRow(109, 3);
    auto& list = show<frmVurezMovmn>();
    clickRow(list.fgr1, rowOf(list, 102));
    db().execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN WHERE NCOMBS = 102"));
    dialogs->expectMessage(kPergunta + QStringLiteral("\n\nGasolina Aditivada - 2 - L"), ui::Yes,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("O registro selecionado não está mais gravado nesta "
                                          "declaração: nada foi excluído. Saia desta tela e volte "
                                          "a ela para ver os registros gravados."),
                           ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    dialogs->verifyDone();
    EXPECT_EQ(quantity(101).toDouble(), 1);
    EXPECT_EQ(quantity(109).toDouble(), 3);
}

// A pasted description keeps only what the submission file carries, and the operator is told.
TEST_F(MovementTest, APastedDescriptionKeepsWhatTheFileCarries) {
    auto& m = openInclude();
    chooseProduct(m, QStringLiteral("Outros"));
    QGuiApplication::clipboard()->setText(QStringLiteral("ÓLEO¬A\nB ✓ 2€"));
    test::focus(m.txtDCOMBS);
    dialogs->expectMessage(ui::kDroppedCharactersMessage);
    QTest::keyClick(m.txtDCOMBS, Qt::Key_V, Qt::ControlModifier);
    test::settle();
    EXPECT_EQ(m.txtDCOMBS->text(), QStringLiteral("ÓLEOA B  2€"));
    EXPECT_TRUE(dialogs->allShown());
}

} // namespace

// Each product chosen and the list left by Tab: the keys go to the quantity, or to the
// description for "Outros". The product chosen again and the list left by a click at the end of
// the quantity: the keys go there, whatever the product, and Ok stores the quantity typed there.
TEST_F(MovementTest, TabLeadsOnAndAClickOnTheQuantityTakesTheKeysThere) {
    QStringList products;
    for (QComboBox* list = openInclude().cmbNCOMBS; products.size() < list->count();)
        products << list->itemText(static_cast<int>(products.size()));
    test::click(ui::instance<frmVurezMovmnM>().cmdFechar);
    for (const QString& product : products) {
        SCOPED_TRACE(product.toStdString());
        db().execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN"));
        auto& m = openInclude();
        const bool outros = product == QLatin1String("Outros");
        test::choose(m.cmbNCOMBS, product);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::settle();
        EXPECT_EQ(QApplication::focusWidget(),
                  outros ? static_cast<QWidget*>(m.txtDCOMBS) : static_cast<QWidget*>(m.txtQCOMBS));

        test::choose(m.cmbNCOMBS, product);
        test::clickAt(m.txtQCOMBS, 0);
        test::typeWhereTheKeysGo(QStringLiteral("1500"));
        EXPECT_EQ(QApplication::focusWidget(), m.txtQCOMBS);
        EXPECT_EQ(m.txtQCOMBS->text(), QStringLiteral("1500"));
        EXPECT_EQ(m.txtDCOMBS->text(), QString());
        if (outros) {
            test::clickAt(m.txtDCOMBS, 0);
            test::typeWhereTheKeysGo(QStringLiteral("ARLA"));
        }
        test::choose(m.cmbCUNIDDMEDDA, m.cmbCUNIDDMEDDA->itemText(0));
        dialogs->expectMessage(kIncluido, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        ASSERT_TRUE(dialogs->allShown());
        const QString stored = QStringLiteral("SELECT %1 FROM TB_POSTOMOVMN m JOIN DICNRCOMBS c "
                                              "ON c.NCOMBS = m.NCOMBS WHERE c.DCOMBS = ?");
        EXPECT_EQ(value(stored.arg(QStringLiteral("m.QCOMBS")), {product}).toDouble(), 1500);
        EXPECT_EQ(value(stored.arg(QStringLiteral("m.DCOMBS")), {product}),
                  outros ? QVariant(QStringLiteral("ARLA")) : QVariant());
    }
}
