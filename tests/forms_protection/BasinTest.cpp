#include "OkRefusal.h"
#include "ProtectionFixture.h"

#include "forms/Quantities.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ValueRules.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veq;
using namespace veq::forms::protection;

namespace {

class BasinTest : public test::ProtectionFixture {
protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("A"), 2, QStringLiteral("R2"));
        addTank(QStringLiteral("A"), 4, QStringLiteral("R4"));
        addTank(QStringLiteral("S"), 1, QStringLiteral("T1"));
    }

    void addBasin(int nbacia, const QString& lining, bool drainage, const QString& destination,
                  int nseqnc = kSeqnc) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, "
                                    "QCONTN, IREVST, SDRENG, DDESTN) VALUES (?, ?, ?, ?, 15.5, ?, "
                                    "?, ?)"),
                     {kMuncp, nseqnc, kDate, nbacia, lining, db::Param::yesNo(drainage),
                      db::Param::textOrNull(destination)});
    }
    void addLink(int nbacia, int ntanqu) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBACIARESRV (NMUNCP, NSEQNC, AINFRM, "
                                    "NBACIA, ITANQU, NTANQU) VALUES (?, ?, ?, ?, 'A', ?)"),
                     {kMuncp, kSeqnc, kDate, nbacia, ntanqu});
    }
    // The basins as "NBACIA/QCONTN/IREVST/SDRENG/DDESTN" (NULL as "~").
    QStringList basins() {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT NBACIA, QCONTN, IREVST, SDRENG, DDESTN FROM TB_POSTOBACIA "
                           "WHERE NSEQNC = ? ORDER BY NBACIA"),
            {kSeqnc});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList parts;
            for (int c = 0; c < rs.fieldCount(); ++c)
                parts << (rs.at(r, c).isNull() ? QStringLiteral("~") : rs.at(r, c).toString());
            out << parts.join(u'/');
        }
        return out;
    }
    QStringList links() {
        const db::Recordset rs = db().query(QStringLiteral(
            "SELECT NBACIA, NTANQU FROM TB_POSTOBACIARESRV ORDER BY NBACIA, NTANQU"));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString() + u'/' + rs.at(r, 1).toString();
        return out;
    }
    frmBaciaContnM& incluirBacia() {
        auto& list = show<frmBaciaContn>();
        test::click(list.cmdIncluir);
        return ui::instance<frmBaciaContnM>();
    }
    struct Buttons {
        bool incluir, alterar, excluir;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttonsOf(frmBaciaContn& l) {
        return {l.cmdIncluir->isEnabled(), l.cmdAlterar->isEnabled(), l.cmdExcluir->isEnabled()};
    }
};

TEST_F(BasinTest, ANewBasinLeadsStraightToItsReservoirs) {
    auto& list = show<frmBaciaContn>();
    EXPECT_EQ(list.fgr1->Rows(), 1);
    EXPECT_EQ(buttonsOf(list), (Buttons{true, false, false}));
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmBaciaContnM>();
    EXPECT_EQ(m.mode(), common::includeOf());
    EXPECT_EQ(m.focusWidget(), m.txtNBACIA);
    EXPECT_FALSE(m.fra2->isVisible());
    test::type(m.txtNBACIA, QStringLiteral("7"));
    test::type(m.txtQCONTN, QStringLiteral("120,5"));
    EXPECT_EQ(m.txtQCONTN->text(), QStringLiteral("120,5"));
    test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
    EXPECT_FALSE(m.picIREVST->isEnabled());
    test::type(m.txtDDESTN, QStringLiteral("CAIXA SAO"));
    test::leaveTo(m.txtNBACIA);
    ASSERT_TRUE(m.cmdOk->isEnabled());
    dialogs->expectMessage(kIncluido, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);

    EXPECT_EQ(basins(), QStringList{QStringLiteral("7/120.5/Concreto/-1/CAIXA SAO")});
    ASSERT_TRUE(m.isLoaded()) << "the form opens again for the basin's first reservoir";
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf(common::Subject::Reservoir));
    EXPECT_TRUE(m.fra2->isVisible());
    EXPECT_FALSE(m.fra1->isEnabled());
    EXPECT_EQ(m.txtNBACIA->text(), QStringLiteral("7"));
    EXPECT_EQ(m.cmbNTANQU->count(), 2) << "the aboveground tanks only";
    EXPECT_EQ(m.focusWidget(), m.cmbNTANQU);

    test::choose(m.cmbNTANQU, QStringLiteral("2 - R2"));
    test::leaveTo(m.cmdFechar);
    ASSERT_TRUE(m.cmdOk->isEnabled());
    dialogs->expectMessage(kIncluido);
    test::click(m.cmdOk);
    EXPECT_EQ(links(), QStringList{QStringLiteral("7/2")});
    ASSERT_TRUE(m.isLoaded()) << "and again for the next one";
    EXPECT_EQ(m.cmbNTANQU->count(), 2) << "every tank is offered, also one the basin holds";

    test::choose(m.cmbNTANQU, QStringLiteral("2 - R2"));
    test::leaveTo(m.cmdFechar);
    dialogs->expectMessage(QStringLiteral("Reservatório já cadastrado, preencha com outro valor."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_EQ(links(), QStringList{QStringLiteral("7/2")});
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.focusWidget(), m.cmbNTANQU);

    test::click(m.cmdCancelar);
    EXPECT_FALSE(m.isLoaded());
    ASSERT_TRUE(list.isLoaded());
    const QStringList row = {QStringLiteral("7"), QStringLiteral("120,5"),
                             QStringLiteral("Concreto"), QStringLiteral("Sim"),
                             QStringLiteral("CAIXA SAO")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(list.fgr1->TextMatrix(1, c), row[c]) << c;
    ASSERT_EQ(list.fgr2->Rows(), 2);
    EXPECT_EQ(list.fgr2->TextMatrix(1, 0), QStringLiteral("2 - R2"));
}

// The capacity holds at most 3 digits before the comma: a number in thousands is refused as too
// many digits, in the words the same digits get typed without the point, at the key that makes it
// so; a point after a zero is a decimal typed with the wrong mark, refused saying where the
// decimals go, never read as 506.
TEST_F(BasinTest, TheCapacityRefusesANumberInThousandsAsTooManyDigits) {
    auto& list = show<frmBaciaContn>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmBaciaContnM>();
    const struct {
        const char* typed;
        const char* kept;
        QString words;
    } cases[] = {
        {"1234", "123", ui::tooManyDigitsMessage(3, true)},
        {"1.234", "1.23", ui::tooManyDigitsMessage(3, true)},
        {"999.999,99", "999.99", ui::tooManyDigitsMessage(3, true)},
        {"0.506", "0", ui::misplacedThousandsMessage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::emptyField(m.txtQCONTN);
        test::type(m.txtQCONTN, QString::fromLatin1(c.typed));
        EXPECT_EQ(m.txtQCONTN->text(), QString::fromLatin1(c.kept));
        EXPECT_TRUE(test::refusalShown().startsWith(test::refusedKeyWords(c.words)))
            << test::refusalShown().toStdString();
    }
    // A point typed for the decimal mark waits for its group: the field left, it is refused with
    // the words that say where the decimals go, and keeps the keyboard and what was typed.
    test::emptyField(m.txtQCONTN);
    test::type(m.txtQCONTN, QStringLiteral("12.50"));
    EXPECT_EQ(test::refusalShown(), QString());
    test::leaveTo(m.cmbIREVST);
    EXPECT_EQ(m.focusWidget(), m.txtQCONTN);
    EXPECT_EQ(m.txtQCONTN->text(), QStringLiteral("12.50"));
    EXPECT_TRUE(test::refusalShown().startsWith(ui::misplacedThousandsMessage()))
        << test::refusalShown().toStdString();
}

TEST_F(BasinTest, ValidationStopsAtTheFirstFailure) {
    addBasin(5, QStringLiteral("Manta"), false, QString());
    makeStatement(kMuncp, kSeqnc + 1);
    addBasin(6, QStringLiteral("Manta"), false, QString(), kSeqnc + 1);
    struct Case {
        const char* number;
        const char* capacity;
        const char* lining;
        const char* other;
        bool nao;
        const char* destination;
        const char* message; // nullptr: saved
        int focus;           // 0 number, 1 capacity, 2 lining, 3 other, 4 destination
    } cases[] = {
        {"", "10", "Manta", "", true, "", "Preenchimento Obrigatório do Número da Bacia", 0},
        {"5", "10", "Manta", "", true, "",
         "Número de Bacia já está cadastrado, preencha com outro valor.", 0},
        {"6", "", "Manta", "", true, "",
         "Preenchimento Obrigatório da Capacidade de Contenção da Bacia em metros cúbicos", 1},
        {"6", "10", "", "", true, "", "Preenchimento Obrigatório do Tipo de Revestimento.", 2},
        {"6", "10", "Outros", "", true, "", "Preenchimento Obrigatório do Revestimento - Outros.",
         3},
        {"6", "10", "Manta", "", false, "",
         "Preenchimento Obrigatório do Destino, quando há Sistema de Drenagem", 4},
        {"6", "10", "Outros", "Brita", true, "", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "saved");
        auto& m = incluirBacia();
        m.txtNBACIA->setText(QString::fromLatin1(c.number));
        m.txtQCONTN->setText(QString::fromLatin1(c.capacity));
        if (*c.lining)
            test::choose(m.cmbIREVST, QString::fromLatin1(c.lining));
        m.txtIREVST->setText(QString::fromLatin1(c.other));
        if (c.nao)
            m.optSDRENG[1]->setValue(true);
        m.txtDDESTN->setText(QString::fromLatin1(c.destination));
        test::leaveTo(m.cmdFechar); // the change is seen: Ok turns on
        ASSERT_TRUE(m.cmdOk->isEnabled());
        if (!c.message) {
            dialogs->expectMessage(kIncluido);
            test::click(m.cmdOk);
            test::click(m.cmdFechar);
            EXPECT_FALSE(m.isLoaded());
            break;
        }
        dialogs->expectMessage(QString::fromUtf8(c.message), ui::Ok, ui::OkOnly + ui::Critical,
                               QStringLiteral("VEQ"));
        test::click(m.cmdOk);
        QWidget* fields[] = {m.txtNBACIA, m.txtQCONTN, m.cmbIREVST, m.txtIREVST, m.txtDDESTN};
        EXPECT_EQ(m.focusWidget(), fields[c.focus]);
        test::click(m.cmdCancelar);
        EXPECT_FALSE(m.isLoaded());
    }
    EXPECT_EQ(basins(),
              (QStringList{QStringLiteral("5/15.5/Manta/0/~"), QStringLiteral("6/10/Brita/0/~")}));
}

TEST_F(BasinTest, AlterarKeepsTheNumberAndWritesTheNewAnswers) {
    addBasin(5, QStringLiteral("Manta"), true, QStringLiteral("SAO"));
    auto& list = show<frmBaciaContn>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmBaciaContnM>();
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_TRUE(m.txtNBACIA->isReadOnly());
    EXPECT_EQ(m.focusWidget(), m.txtQCONTN);
    EXPECT_EQ(m.txtQCONTN->text(), QStringLiteral("15,5"));
    EXPECT_EQ(m.cmbIREVST->currentText(), QStringLiteral("Manta"));
    EXPECT_TRUE(m.optSDRENG[0]->value());
    EXPECT_EQ(m.SDRENG, QStringLiteral("Sim"));
    EXPECT_EQ(m.txtDDESTN->text(), QStringLiteral("SAO"));

    test::choose(m.cmbIREVST, QStringLiteral("Outros"));
    EXPECT_EQ(m.focusWidget(), m.txtIREVST);
    test::type(m.txtIREVST, QStringLiteral("Brita"));
    m.optSDRENG[1]->SetFocus();
    test::settle();
    EXPECT_TRUE(m.txtDDESTN->text().isEmpty());
    test::leaveTo(m.txtQCONTN);
    ASSERT_TRUE(m.cmdOk->isEnabled());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(basins(), QStringList{QStringLiteral("5/15.5/Brita/0/~")});
    EXPECT_FALSE(m.isLoaded());
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgr1->TextMatrix(1, 2), QStringLiteral("Brita"));
    EXPECT_EQ(list.fgr1->TextMatrix(1, 3), QStringLiteral("Não"));

    test::click(list.cmdAlterar);
    EXPECT_EQ(m.cmbIREVST->currentText(), QStringLiteral("Outros"));
    EXPECT_EQ(m.txtIREVST->text(), QStringLiteral("Brita"));
    EXPECT_TRUE(m.optSDRENG[1]->value());
    EXPECT_FALSE(m.picDDESTN->isEnabled());
}

TEST_F(BasinTest, ExcluirDeletesALinkOrABasinWithItsLinks) {
    addBasin(5, QStringLiteral("Manta"), false, QString());
    addBasin(8, QStringLiteral("Concreto"), false, QString());
    addLink(5, 2);
    addLink(5, 4);
    addLink(8, 2);
    auto& list = show<frmBaciaContn>();
    ASSERT_EQ(list.fgr2->Rows(), 3) << "the reservoirs of the first basin";
    list.optOperacao[1]->setValue(true);
    list.fgr2->setRow(2);
    // The question names the reservoir it deletes.
    const QString reservoir = QStringLiteral("Deseja Excluir o Item Selecionado?\n\n4 - R4");
    dialogs->expectMessage(reservoir, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(links().size(), 3);

    dialogs->expectMessage(reservoir, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(links(), (QStringList{QStringLiteral("5/2"), QStringLiteral("8/2")}));
    EXPECT_TRUE(list.optOperacao[1]->value());

    list.optOperacao[0]->setValue(true);
    dialogs->expectMessage(
        QStringLiteral("Deseja Excluir o Item Selecionado?\n\n5 - 15,5 - Manta - "
                       "Não\r\n\r\nSerão excluídos também: 1 reservatório de "
                       "bacia."),
        ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(basins(), QStringList{QStringLiteral("8/15.5/Concreto/0/~")});
    EXPECT_EQ(links(), QStringList{QStringLiteral("8/2")});
    EXPECT_TRUE(list.optOperacao[1]->value()) << "a deletion ends with the reservoirs chosen";
    EXPECT_EQ(list.fgr1->Rows(), 2);
    EXPECT_EQ(list.fgr2->TextMatrix(1, 0), QStringLiteral("2 - R2"));

    // The last basin gone, no reservoir of it is shown.
    test::clickGrid(list.fgr1, 1);
    dialogs->expectMessageContaining(QStringLiteral("\n\n8 - 15,5 - Concreto"), ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_TRUE(basins().isEmpty());
    EXPECT_TRUE(links().isEmpty());
    EXPECT_EQ(list.fgr1->Rows(), 1);
    EXPECT_EQ(list.fgr2->Rows(), 1);
    EXPECT_EQ(list.fgr2->TextMatrix(0, 0), QStringLiteral("Nº Reservatório/Identificação"));
}

TEST_F(BasinTest, TheOptionDecidesWhichButtonsApply) {
    struct Case {
        bool basin, link, reservoir;
        Buttons expected;
    } cases[] = {
        {false, false, false, {true, false, false}}, {false, false, true, {false, false, false}},
        {true, false, false, {true, true, true}},    {true, false, true, {true, false, false}},
        {true, true, true, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.basin << c.link << c.reservoir);
        db().execute(QStringLiteral("DELETE FROM TB_POSTOBACIARESRV"));
        db().execute(QStringLiteral("DELETE FROM TB_POSTOBACIA"));
        if (c.basin)
            addBasin(5, QStringLiteral("Manta"), false, QString());
        if (c.link)
            addLink(5, 4);
        auto& list = show<frmBaciaContn>();
        EXPECT_TRUE(list.optOperacao[0]->value());
        list.optOperacao[c.reservoir ? 1 : 0]->setValue(true);
        EXPECT_EQ(buttonsOf(list), c.expected);
        list.Unload();
    }
}

// A basin stored with capacity 5, altered to 15 however the digits reach the field: the field's
// length is the column's, never the stored text's, so 15 is held and stored, and a letter on the
// way is refused with words.
class BasinCapacityTest : public BasinTest, public ::testing::WithParamInterface<test::Entry> {};

TEST_P(BasinCapacityTest, AlteringFiveToFifteenStoresFifteen) {
    addBasin(5, QStringLiteral("Manta"), false, QString());
    db().execute(QStringLiteral("UPDATE TB_POSTOBACIA SET QCONTN = 5"));
    auto& list = show<frmBaciaContn>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmBaciaContnM>();
    ASSERT_EQ(m.txtQCONTN->text(), QStringLiteral("5"));
    // Ok turns on once a changed field is left.
    test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
    test::leaveTo(m.txtQCONTN);
    test::expectStoredAfterARefusedLetter(
        dialogs, db(), {m.cmdOk, m.txtQCONTN}, QStringLiteral("1"), QStringLiteral("5"), GetParam(),
        "QCONTN", "TB_POSTOBACIA", 15.0, QStringLiteral("Alterado com Sucesso"));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, BasinCapacityTest, ::testing::ValuesIn(test::kEveryEntry),
                         [](const auto& info) { return std::string(test::entryName(info.param)); });

// A capacity stored beyond its field (an import can bring one) is shown whole; the field's rule
// still refuses letters, and Ok refuses the value with words until it is corrected: nothing is
// stored as 0, the stored value stays.
TEST_F(BasinTest, AStoredCapacityBeyondItsFieldIsShownWholeAndRefusedAtOk) {
    addBasin(5, QStringLiteral("Manta"), false, QString());
    db().execute(QStringLiteral("UPDATE TB_POSTOBACIA SET QCONTN = 1234"));
    auto& list = show<frmBaciaContn>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmBaciaContnM>();
    ASSERT_EQ(m.txtQCONTN->text(), QStringLiteral("1234"));
    test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
    test::type(m.txtQCONTN, QStringLiteral("ab"));
    EXPECT_EQ(m.txtQCONTN->text(), QStringLiteral("1234"));
    EXPECT_EQ(veq::test::refusalShown(),
              veq::test::refusedKeyWords(ui::kNumberOnlyMessage) + u' ' + ui::kHeldKeysWords);
    // The letters refused are told first, once; every press then refuses the value kept.
    dialogs->expectMessageContaining(
        QStringLiteral("o que foi digitado não foi aceito, e o campo ficou com \"1234\""));
    test::press(m.cmdOk, m.focusWidget(), test::Press::Mouse);
    dialogs->verifyDone();
    for (const test::Press how : test::kEveryPress) {
        SCOPED_TRACE(test::pressName(how));
        dialogs->expectMessage(QStringLiteral("Campo \"Capacidade (m³)\": ") +
                                   ui::tooManyDigitsMessage(3, true) +
                                   QStringLiteral("\r\nO valor \"1234\" precisa de correção "
                                                  "antes de gravar."),
                               ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        test::press(m.cmdOk, m.focusWidget(), how);
        dialogs->verifyDone();
        EXPECT_EQ(m.focusWidget(), m.txtQCONTN);
        EXPECT_EQ(basins(), QStringList{QStringLiteral("5/1234/Manta/0/~")});
    }

    // Corrected, it is saved.
    m.txtQCONTN->selectAll();
    QTest::keyClicks(m.txtQCONTN, QStringLiteral("123"));
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(basins(), QStringList{QStringLiteral("5/123/Concreto/0/~")});
}

TEST_F(BasinTest, KeyFiltersKeepTheNumberAndTheCapacityInShape) {
    struct Case {
        const char* typed;
        const char* capacity;
        const char* number;
    } cases[] = {
        // The digits after a mark the field refuses are refused with it, never run into it: a
        // point separates no thousands after a zero. So are the keys typed right after any
        // refused one.
        {"0.5", "0", "0"},       {"1,2,3", "1,2", "1"},
        {"12345", "123", "123"}, {"120,555", "120,55", "120"},
        {"1a2-", "1", "1"},
    };
    auto& m = incluirBacia();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::emptyField(m.txtQCONTN);
        test::type(m.txtQCONTN, QString::fromLatin1(c.typed));
        EXPECT_EQ(m.txtQCONTN->text(), QString::fromLatin1(c.capacity));
        // A third decimal is refused aloud.
        if (QString::fromLatin1(c.typed).endsWith(QStringLiteral("555"))) {
            EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::tooManyDecimalsMessage(2)));
        }
        test::emptyField(m.txtNBACIA);
        test::type(m.txtNBACIA, QString::fromLatin1(c.typed));
        EXPECT_EQ(m.txtNBACIA->text(), QString::fromLatin1(c.number));
    }
    // Backspace at the limit removes the comma alone.
    test::emptyField(m.txtQCONTN);
    test::type(m.txtQCONTN, QStringLiteral("120,"));
    QTest::keyClick(m.txtQCONTN, Qt::Key_Backspace);
    EXPECT_EQ(m.txtQCONTN->text(), QStringLiteral("120"));
}

} // namespace

TEST_F(BasinTest, TabbingThroughTheFormChangesNoAnswer) {
    addBasin(5, QStringLiteral("Manta"), false, QString());
    auto& list = show<frmBaciaContn>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmBaciaContnM>();
    ASSERT_TRUE(m.optSDRENG[1]->value());
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::settle();
    }
    EXPECT_TRUE(m.optSDRENG[1]->value());
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        test::settle();
    }
    EXPECT_TRUE(m.optSDRENG[1]->value());
}
