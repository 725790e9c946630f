// The words beside a box speak of the entry refused there: once the operator's next edit of the box
// is taken, the value they spoke of is gone, and so are they. The box stores what it shows.

#include "ProtectionFixture.h"

#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "platform/ui/Refusals.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

using namespace veq;
using namespace veq::forms::protection;

namespace {

class RefusalWordsTest : public test::ProtectionFixture {
protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("A"), 2, QStringLiteral("R2"));
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, "
                                    "QCONTN, IREVST, SDRENG, DDESTN) VALUES (?, ?, ?, 5, 15.5, "
                                    "'Manta', 'S', 'SAO')"),
                     {kMuncp, kSeqnc, kDate});
    }
    // The basin opened for alteration.
    frmBaciaContnM& alterBasin() {
        test::click(show<frmBaciaContn>().cmdAlterar);
        return ui::instance<frmBaciaContnM>();
    }
    QString stored(const char* column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM TB_POSTOBACIA WHERE NBACIA = 5")
                        .arg(QLatin1String(column)))
            .toString();
    }
};

// How the operator goes on after the refused key: typing on, or (a number, whose keys after the
// refused one are held) the act its words name first, then the digits.
enum class Then { TypedOn, Pasted, SelectedAndTyped, DeletedAndTyped };

struct WordsCase {
    const char* name;
    QLineEdit* frmBaciaContnM::*field;
    const char* column;
    QString before;  // typed over the value first
    QString refused; // the key refused
    Then then;
    QString next;     // then typed or pasted, taken
    QString shown;    // what the box shows then
    QString storedAs; // and what the save stores
};

void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << c.name;
}

const WordsCase kCases[] = {
    {"TextTypedOn", &frmBaciaContnM::txtDDESTN, "DDESTN", QStringLiteral("LOJA "),
     QString(QChar(0x3B1)), Then::TypedOn, QStringLiteral("3X"), QStringLiteral("LOJA 3X"),
     QStringLiteral("LOJA 3X")},
    {"TextPastedOn", &frmBaciaContnM::txtDDESTN, "DDESTN", QStringLiteral("LOJA "),
     QString(QChar(0x3B1)), Then::Pasted, QStringLiteral("3X"), QStringLiteral("LOJA 3X"),
     QStringLiteral("LOJA 3X")},
    {"TextSeparatorTypedOn", &frmBaciaContnM::txtDDESTN, "DDESTN", QStringLiteral("RIO"),
     QString(QChar(0xAC)), Then::TypedOn, QStringLiteral(" TIETE"), QStringLiteral("RIO TIETE"),
     QStringLiteral("RIO TIETE")},
    {"NumberLetterThenSelected", &frmBaciaContnM::txtQCONTN, "QCONTN", QStringLiteral("12"),
     QStringLiteral("x"), Then::SelectedAndTyped, QStringLiteral("34"), QStringLiteral("34"),
     QStringLiteral("34")},
    {"NumberSignThenDeleted", &frmBaciaContnM::txtQCONTN, "QCONTN", QStringLiteral("12"),
     QStringLiteral("-"), Then::DeletedAndTyped, QStringLiteral("7"), QStringLiteral("7"),
     QStringLiteral("7")},
    // A point after a leading zero marks no thousands: refused at the key.
    {"NumberPointThenSelected", &frmBaciaContnM::txtQCONTN, "QCONTN", QStringLiteral("0"),
     QStringLiteral("."), Then::SelectedAndTyped, QStringLiteral("8,5"), QStringLiteral("8,5"),
     QStringLiteral("8.5")},
};

class RefusedThenTaken : public RefusalWordsTest,
                         public ::testing::WithParamInterface<WordsCase> {};

TEST_P(RefusedThenTaken, TheWordsGoAndTheBoxStoresWhatItShows) {
    const WordsCase& c = GetParam();
    frmBaciaContnM& m = alterBasin();
    QLineEdit* field = m.*c.field;
    test::focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    test::type(field, c.before);
    test::typeKey(field, c.refused);
    test::settle();
    ASSERT_FALSE(test::refusalShown().isEmpty()) << "the key was not refused";
    EXPECT_NE(test::refusalWordsBeside(field), nullptr);

    switch (c.then) {
    case Then::TypedOn:
        test::type(field, c.next);
        break;
    case Then::Pasted:
        test::enter(field, c.next, test::Entry::Paste);
        break;
    case Then::SelectedAndTyped:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        test::type(field, c.next);
        break;
    case Then::DeletedAndTyped:
        QTest::keyClick(field, Qt::Key_Backspace);
        test::type(field, c.next);
        break;
    }
    EXPECT_EQ(field->text(), c.shown);
    // The value the words spoke of is gone: an accepted value does not look refused.
    EXPECT_EQ(test::refusalShown(), QString());
    EXPECT_EQ(test::refusalWordsBeside(field), nullptr);

    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(stored(c.column), c.storedAs);
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, RefusedThenTaken, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused key in the destination the save's check names: the check gives the keyboard to the
// destination, and the correction typed there takes the words about the refused key away.
class SavePressed : public RefusalWordsTest, public ::testing::WithParamInterface<test::Press> {};

TEST_P(SavePressed, TheCorrectionTypedWhereTheCheckNamesTakesTheWordsAway) {
    const test::Press how = GetParam();
    frmBaciaContnM& m = alterBasin();
    test::focus(m.txtDDESTN);
    QTest::keyClick(m.txtDDESTN, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m.txtDDESTN, Qt::Key_Delete);
    test::typeKey(m.txtDDESTN, QString(QChar(0x3B1)));
    test::settle();
    ASSERT_FALSE(test::refusalShown().isEmpty());
    dialogs->expectRealMessageClosedByEnter(QStringLiteral("Preenchimento Obrigatório do Destino"));
    test::press(m.cmdOk, m.txtDDESTN, how);
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_EQ(QApplication::focusWidget(), m.txtDDESTN);
    QTest::keyClicks(m.txtDDESTN, QStringLiteral("CANAL"));
    test::settle();
    EXPECT_EQ(test::refusalShown(), QString());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(stored("DDESTN"), QStringLiteral("CANAL"));
}

// A refused entry of the capacity told by the save: the box names the field, which gets the
// keyboard with its value selected; the number typed there takes the words away and is stored.
TEST_P(SavePressed, TheNumberTypedAfterAToldEntryTakesItsWordsAway) {
    const test::Press how = GetParam();
    frmBaciaContnM& m = alterBasin();
    test::focus(m.txtQCONTN);
    QTest::keyClick(m.txtQCONTN, Qt::Key_A, Qt::ControlModifier);
    test::type(m.txtQCONTN, QStringLiteral("12x3"));
    ASSERT_FALSE(ui::shownRefusal(m.txtQCONTN).isEmpty());
    dialogs->expectRealMessageClosedByEnter(
        QStringLiteral("o que foi digitado não foi aceito, e o campo ficou com \"12\""));
    test::press(m.cmdOk, m.txtQCONTN, how);
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_EQ(QApplication::focusWidget(), m.txtQCONTN);
    QTest::keyClicks(m.txtQCONTN, QStringLiteral("40"));
    test::settle();
    EXPECT_EQ(m.txtQCONTN->text(), QStringLiteral("40"));
    EXPECT_EQ(test::refusalShown(), QString());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(stored("QCONTN"), QStringLiteral("40"));
}

INSTANTIATE_TEST_SUITE_P(EveryPress, SavePressed, ::testing::ValuesIn(test::kEveryPress),
                         [](const auto& info) { return std::string(test::pressName(info.param)); });

} // namespace
