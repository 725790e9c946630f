#include "LeakFixture.h"

#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace veq;
using forms::leaks::frmVurezContrEstq;

namespace {

class StockControlTest : public test::LeakFixture {
protected:
    frmVurezContrEstq& open(const QString& tipo) {
        ui::instance<frmVurezContrEstq>().Tipo = tipo;
        return show<frmVurezContrEstq>();
    }
    // The stored row of a kind, or an empty record set.
    db::Recordset row(const QString& kind) {
        return db().query(QStringLiteral("SELECT * FROM TB_POSTOCONTRESTQU WHERE NMUNCP = ? AND "
                                         "NSEQNC = ? AND ITANQU = ?"),
                          {kMuncp, kSeqnc, kind});
    }
    void storeRow(const QString& kind, const char* methods, const QString& description, int slmc,
                  int satulz) {
        auto code = [&](char c) {
            return QByteArray(methods).contains(c) ? db::Param(QString(QLatin1Char(c)))
                                                   : db::Param();
        };
        db().execute(QStringLiteral("INSERT INTO TB_POSTOCONTRESTQU (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, ICONTRESTQUREGUA, ICONTRESTQUHIDRL, "
                                    "ICONTRESTQUELETR, ICONTRESTQUPNEMT, ICONTRESTQUMAGNT, "
                                    "ICONTRESTQUOUTRO, DCONTRESTQU, SLMC, SATULZ) VALUES (?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, kind, code('R'), code('H'), code('E'), code('P'),
                      code('M'), code('O'), db::Param::textOrNull(description),
                      db::Param::yesNo(slmc != 0), db::Param::yesNo(satulz != 0)});
    }

    struct Buttons {
        bool incluir, alterar, ok, cancelar, frame;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttons(frmVurezContrEstq& f) {
        return {f.cmdIncluir->isEnabled(), f.cmdAlterar->isEnabled(), f.cmdOk->isEnabled(),
                f.cmdCancelar->isEnabled(), f.fra1->isEnabled()};
    }
    static constexpr Buttons kNoRow{true, false, false, false, false};
    static constexpr Buttons kHasRow{false, true, false, false, false};
    static constexpr Buttons kChanging{false, false, true, true, true};

    static QString ticked(frmVurezContrEstq& f) {
        QString s;
        for (int i = 0; i < 7; ++i)
            s += f.Check[static_cast<size_t>(i)]->value() ? QChar(u'0' + i) : QChar(u'.');
        return s;
    }
};

TEST_F(StockControlTest, FirstOpeningWithoutRowShowsEverythingEmpty) {
    auto& form = open(QStringLiteral("S"));
    EXPECT_EQ(ticked(form), QStringLiteral("......."));
    EXPECT_FALSE(form.txtDCONTRESTQU->isEnabled());
    EXPECT_FALSE(form.optSATULZ[0]->isEnabled());
    EXPECT_FALSE(form.optSATULZ[1]->isEnabled());
    EXPECT_FALSE(form.optSATULZ[0]->value() || form.optSATULZ[1]->value());
    EXPECT_EQ(buttons(form), kNoRow);
    EXPECT_EQ(form.focusWidget(), form.cmdContinuar);
    EXPECT_EQ(form.txtVEQ->text(), QStringLiteral("1050012"));
    EXPECT_EQ(form.Check[4]->text(), frmVurezContrEstq::kLivroLMC);
}

TEST_F(StockControlTest, IncludeStoresOneRowPerKindAndTheKindsStayIndependent) {
    struct Case {
        const char* kind;
        std::vector<int> boxes;
        QString description;
        bool sim;
        const char* methods; // R H E P M O as stored, '-' for Null
        int slmc, satulz;
    } cases[] = {
        {"S", {0, 2, 3, 4}, QStringLiteral("Boia"), true, "R-E--O", 1, 1},
        {"A", {5}, QString(), false, "---P--", 0, 0},
        {"A", {1, 6, 4}, QString(), false, "-H--M-", 1, 0}, // book ticked, neither option
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        const QStringList before = {kind == QLatin1String("S") ? QStringLiteral("A")
                                                               : QStringLiteral("S")};
        const int otherRows = row(before[0]).recordCount();
        auto& form = open(kind);
        const bool had = !row(kind).isEmpty();
        test::click(had ? form.cmdAlterar : form.cmdIncluir);
        EXPECT_EQ(buttons(form), kChanging);
        EXPECT_EQ(form.focusWidget(), form.Check[0]);
        for (int i = 0; i < 7; ++i)
            form.Check[static_cast<size_t>(i)]->setValue(0);
        for (int box : c.boxes)
            test::click(form.Check[static_cast<size_t>(box)]);
        if (!c.description.isEmpty())
            test::type(form.txtDCONTRESTQU, c.description);
        if (c.sim)
            test::click(form.optSATULZ[0]);
        dialogs->expectMessage(had ? QStringLiteral("Dados alterados com Sucesso.")
                                   : QStringLiteral("Dados incluídos com Sucesso."),
                               ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        test::click(form.cmdOk);
        EXPECT_EQ(buttons(form), kHasRow) << c.kind;
        EXPECT_EQ(form.focusWidget(), form.cmdContinuar);

        const db::Recordset rs = row(kind);
        ASSERT_EQ(rs.recordCount(), 1);
        QString methods;
        for (const char* column : {"ICONTRESTQUREGUA", "ICONTRESTQUHIDRL", "ICONTRESTQUELETR",
                                   "ICONTRESTQUPNEMT", "ICONTRESTQUMAGNT", "ICONTRESTQUOUTRO"}) {
            const db::Field f = rs[QString::fromLatin1(column)];
            methods += f.isNull() ? QStringLiteral("-") : f.toString();
        }
        EXPECT_EQ(methods, QString::fromLatin1(c.methods));
        EXPECT_EQ(rs[QStringLiteral("DCONTRESTQU")].toString(), c.description);
        EXPECT_EQ(rs[QStringLiteral("DCONTRESTQU")].isNull(), c.description.isEmpty());
        EXPECT_EQ(rs[QStringLiteral("SLMC")].toYesNo(), c.slmc != 0);
        EXPECT_EQ(rs[QStringLiteral("SATULZ")].toYesNo(), c.satulz != 0);
        EXPECT_EQ(rs[QStringLiteral("AINFRM")].toDate(), kDate);
        // The other kind's row is untouched.
        EXPECT_EQ(row(before[0]).recordCount(), otherRows);
        form.Unload();
    }
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCONTRESTQU")), 2);
}

TEST_F(StockControlTest, StoredRowIsShownAsStored) {
    storeRow(QStringLiteral("S"), "P", QString(), 0, 0);
    storeRow(QStringLiteral("A"), "RO", QStringLiteral("Boia"), 1, 1);
    auto& s = open(QStringLiteral("S"));
    EXPECT_EQ(ticked(s), QStringLiteral(".....5."));
    EXPECT_EQ(buttons(s), kHasRow);
    s.Unload();
    // Book unticked: "Não" reads chosen, disabled (no later box clears it).
    db().execute(QStringLiteral("DELETE FROM TB_POSTOCONTRESTQU WHERE ITANQU = 'S'"));
    storeRow(QStringLiteral("S"), "R", QString(), 0, 0);
    open(QStringLiteral("S"));
    EXPECT_TRUE(s.optSATULZ[1]->value());
    EXPECT_FALSE(s.optSATULZ[1]->isEnabled());
    s.Unload();

    auto& a = open(QStringLiteral("A"));
    EXPECT_EQ(ticked(a), QStringLiteral("0..34.."));
    EXPECT_EQ(a.txtDCONTRESTQU->text(), QStringLiteral("Boia"));
    EXPECT_TRUE(a.optSATULZ[0]->value());
    // Loaded before it was shown: the description stays disabled through Alterar.
    EXPECT_FALSE(a.txtDCONTRESTQU->isEnabled());
    test::click(a.cmdAlterar);
    EXPECT_FALSE(a.txtDCONTRESTQU->isEnabled());
    // Unticking and ticking "Outros" again empties and opens it, with the focus.
    test::click(a.Check[3]);
    EXPECT_TRUE(a.txtDCONTRESTQU->text().isEmpty());
    EXPECT_FALSE(a.txtDCONTRESTQU->isEnabled());
    test::click(a.Check[3]);
    EXPECT_TRUE(a.txtDCONTRESTQU->isEnabled());
    EXPECT_EQ(a.focusWidget(), a.txtDCONTRESTQU);
    // Another box clicked keeps the focus where it was clicked; the description stays open.
    test::click(a.Check[1]);
    EXPECT_EQ(a.focusWidget(), a.Check[1]);
    EXPECT_TRUE(a.txtDCONTRESTQU->isEnabled());
}

// Nothing ticked removes the stored row, and the box says so; with no row to remove the save
// would store nothing: it is refused with words, the form stays in its edit, nothing is written.
TEST_F(StockControlTest, SavingWithNothingTickedRemovesTheRowOrIsRefused) {
    const QString removed = QStringLiteral("Nenhum item está marcado: os dados do Sistema de "
                                           "Controle de Estoque foram excluídos com Sucesso.");
    const QString refused = QStringLiteral(
        "Nenhum item do Sistema de Controle de Estoque está marcado e não há dados gravados para "
        "excluir: nada foi gravado. Marque os itens que o posto usa e clique em OK, ou clique em "
        "Cancelar.");
    struct Case {
        const char* what;
        bool shownRow;  // the form opens on a stored row (Alterar) or on none (Incluir)
        bool storedRow; // the row is stored when OK is pressed (deleted or added meanwhile)
        QString box;
    } cases[] = {
        {"alteration unticking every box", true, true, removed},
        {"alteration of a row deleted meanwhile", true, false, refused},
        {"inclusion with nothing ticked", false, false, refused},
        {"inclusion over a row stored meanwhile", false, true, removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shownRow)
            storeRow(QStringLiteral("S"), "RH", QString(), 1, 1);
        auto& form = open(QStringLiteral("S"));
        test::click(c.shownRow ? form.cmdAlterar : form.cmdIncluir);
        for (int box : {0, 1, 4})
            if (form.Check[static_cast<size_t>(box)]->value())
                test::click(form.Check[static_cast<size_t>(box)]);
        ASSERT_EQ(ticked(form), QStringLiteral("......."));
        db().execute(QStringLiteral("DELETE FROM TB_POSTOCONTRESTQU"));
        if (c.storedRow)
            storeRow(QStringLiteral("S"), "E", QString(), 0, 0);
        dialogs->expectMessage(c.box);
        test::click(form.cmdOk);
        dialogs->verifyDone();
        EXPECT_TRUE(row(QStringLiteral("S")).isEmpty());
        EXPECT_EQ(buttons(form), c.storedRow ? kNoRow : kChanging);
        form.Unload();
    }
}

TEST_F(StockControlTest, OutrosWithoutDescriptionIsRefusedAndCancelarBringsTheRowBack) {
    storeRow(QStringLiteral("S"), "E", QString(), 0, 0);
    auto& form = open(QStringLiteral("S"));
    test::click(form.cmdAlterar);
    test::click(form.Check[0]);
    test::click(form.Check[3]);
    dialogs->expectMessage(
        QStringLiteral("Ao selecionar Outros é necessário preencher o campo de descrição."), ui::Ok,
        ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(form.cmdOk);
    EXPECT_EQ(buttons(form), kChanging);
    EXPECT_EQ(form.focusWidget(), form.txtDCONTRESTQU);
    EXPECT_EQ(row(QStringLiteral("S"))[QStringLiteral("ICONTRESTQUREGUA")].isNull(), true);

    test::click(form.cmdCancelar);
    EXPECT_EQ(ticked(form), QStringLiteral("..2...."));
    // The buttons return to viewing; the frame stays open.
    EXPECT_EQ(buttons(form), (Buttons{false, true, false, false, true}));

    // A description of blanks is a description.
    test::click(form.cmdAlterar);
    test::click(form.Check[3]);
    test::type(form.txtDCONTRESTQU, QStringLiteral("  "));
    dialogs->expectMessage(QStringLiteral("Dados alterados com Sucesso."));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("S"))[QStringLiteral("DCONTRESTQU")].toString(),
              QStringLiteral("  "));
}

TEST_F(StockControlTest, RefusedInsertLeavesTheStoredRowAndTheChangesTyped) {
    storeRow(QStringLiteral("S"), "H", QString(), 1, 1);
    // The delete of the save passes, its insert is refused: the delete must be undone too.
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOCONTRESTQU "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto& form = open(QStringLiteral("S"));
    test::click(form.cmdAlterar);
    test::click(form.Check[6]);
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(form.cmdOk);
    const db::Recordset rs = row(QStringLiteral("S"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("ICONTRESTQUHIDRL")].toString(), QStringLiteral("H"));
    EXPECT_TRUE(rs[QStringLiteral("ICONTRESTQUMAGNT")].isNull());
    EXPECT_EQ(ticked(form), QStringLiteral(".1..4.6"));
    EXPECT_EQ(buttons(form), kChanging);
    EXPECT_FALSE(common::state().ErroGravacao);
}

TEST_F(StockControlTest, BookBoxOpensAndClearsItsOptions) {
    auto& form = open(QStringLiteral("S"));
    test::click(form.cmdIncluir);
    test::click(form.Check[4]);
    EXPECT_TRUE(form.optSATULZ[0]->isEnabled());
    EXPECT_FALSE(form.optSATULZ[0]->value() || form.optSATULZ[1]->value());
    test::click(form.optSATULZ[0]);
    test::click(form.Check[4]);
    EXPECT_FALSE(form.optSATULZ[0]->isEnabled());
    EXPECT_FALSE(form.optSATULZ[0]->value());
    // An apostrophe in the description becomes a backquote.
    test::click(form.Check[3]);
    test::type(form.txtDCONTRESTQU, QStringLiteral("d'agua"));
    EXPECT_EQ(form.txtDCONTRESTQU->text(), QStringLiteral("d`agua"));
}

// Over an inclusion not saved, Continuar and Voltar ask first; "Não" leaves it unsaved.
TEST_F(StockControlTest, ContinuarAndVoltarFollowTheKindAndStoreNothing) {
    struct Case {
        const char* tipo;
        bool forward;
        std::function<bool()> arrived;
    } cases[] = {
        {"S", true, [] { return ui::isInstanceLoaded<forms::leaks::frmVurezHistrVazmnSubtr>(); }},
        {"A", true, [] { return ui::isInstanceLoaded<forms::leaks::frmVurezHistrVazmnAereo>(); }},
        {"S", false, [] { return ui::isInstanceLoaded<test::StandIn<ChainStep::Bomba>>(); }},
        {"A", false, [] { return ui::isInstanceLoaded<test::StandIn<ChainStep::BombaAereo>>(); }},
    };
    for (const Case& c : cases) {
        auto& form = open(QString::fromLatin1(c.tipo));
        test::click(form.cmdIncluir);
        test::click(form.Check[0]);
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
        test::click(c.forward ? form.cmdContinuar : form.cmdVoltar);
        EXPECT_FALSE(form.isLoaded());
        EXPECT_TRUE(c.arrived()) << c.tipo << c.forward;
        ui::destroyFormInstances();
    }
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCONTRESTQU")), 0);
}

TEST_F(StockControlTest, PumpListsOpenItWithTheirKindCaptionAndBookLabel) {
    struct Case {
        ChainStep pumps;
        QString tipo, caption, book;
    } cases[] = {
        {ChainStep::Bomba, QStringLiteral("S"),
         QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
         frmVurezContrEstq::kLivroLMC},
        {ChainStep::BombaAereo, QStringLiteral("A"),
         QStringLiteral("Sistema de Armazenamento de Combustível - Aéreo"),
         frmVurezContrEstq::kLivroLMP},
    };
    storeRow(QStringLiteral("A"), "M", QString(), 1, 0);
    for (const Case& c : cases) {
        forms::ChainForm* pumps = dynamic_cast<forms::ChainForm*>(
            c.pumps == ChainStep::Bomba
                ? static_cast<ui::Form*>(&show<test::StandIn<ChainStep::Bomba>>())
                : static_cast<ui::Form*>(&show<test::StandIn<ChainStep::BombaAereo>>()));
        test::click(pumps->cmdContinuar);
        auto& form = ui::instance<frmVurezContrEstq>();
        ASSERT_TRUE(form.isLoaded());
        EXPECT_EQ(form.Tipo, c.tipo);
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(form.Check[4]->text(), c.book);
        // The load saw the kind: only the aboveground row is shown.
        EXPECT_EQ(form.Check[6]->value(), c.tipo == QLatin1String("A") ? 1 : 0);
        form.Unload();
    }
}

} // namespace
