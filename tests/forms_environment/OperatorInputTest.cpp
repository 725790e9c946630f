// What the operator types stays where it was typed, and every edit is seen: the words of a
// refusal take no click meant for another field, the wheel turns only the list the operator is
// in, and an edit that moves a character from one field to the next counts as a change.

#include "EnvironmentFixture.h"
#include "OkRefusal.h"

#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

using namespace veq;
using namespace veq::forms::environment;

namespace {

const QString kWrongHour = QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.");

class OperatorInputTest : public test::EnvironmentFixture {
public:
    // A new noise source of a listed kind, its control measure "Nenhuma".
    frmVurezRuidoM& newNoise() {
        test::click(show<frmVurezRuido>().cmdIncluir);
        auto& f = ui::instance<frmVurezRuidoM>();
        test::choose(f.cmbTIPOFONTE, QStringLiteral("Aspirador"));
        test::choose(f.cmbDMEDDACONTR, QStringLiteral("Nenhuma"));
        return f;
    }

    QString stored(const char* sql) { return value(QString::fromLatin1(sql)).toString(); }

    // For the table's cases: a row of the test's statement stored as the register writes it,
    // and a list form shown.
    void storeRow(const char* sql) {
        db().execute(QString::fromLatin1(sql), {kMuncp, kSeqnc, kDate});
    }
    template <class F> F& shown() { return show<F>(); }
};

// Ruídos: "30", then a letter refused with words; a click on the start hour below and "0800"
// typed: the hour holds 08:00 and the quantity stays 30 (never 30800).
TEST_F(OperatorInputTest, DigitsTypedAfterAClickBelowARefusalGoToTheClickedField) {
    auto& f = newNoise();
    test::type(f.txtQFONTE, QStringLiteral("30a"));
    ASSERT_EQ(f.txtQFONTE->text(), QStringLiteral("30"));
    ASSERT_FALSE(test::refusalShown().isEmpty()) << "the letter was refused without a word";

    test::clickWhereShown(f.mskHINICIFUNCM);
    EXPECT_EQ(QApplication::focusWidget(), f.mskHINICIFUNCM);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0800"));
    test::settle();
    EXPECT_EQ(f.txtQFONTE->text(), QStringLiteral("30"));
    EXPECT_EQ(f.mskHINICIFUNCM->Text(), QStringLiteral("08:00"));
    // The words of the refused entry stay: the field kept 30, and they say what was not taken.
    EXPECT_FALSE(test::refusalShown().isEmpty()) << "the words went with the focus";

    test::type(f.mskHTERMNFUNCM, QStringLiteral("1800"));
    dialogs->expectMessageContaining(QStringLiteral("o campo ficou com \"30\""));
    test::click(f.cmdOk);
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(f.cmdOk);
    EXPECT_EQ(stored("SELECT QFONTE || '/' || HINICIFUNCM || '/' || HTERMNFUNCM FROM "
                     "TB_POSTORUIDO"),
              QStringLiteral("30/08:00/18:00"));
}

// The words go as soon as the field is corrected.
TEST_F(OperatorInputTest, TheWordsOfARefusalGoWhenTheFieldIsCorrected) {
    auto& f = newNoise();
    test::type(f.txtQFONTE, QStringLiteral("3x"));
    EXPECT_FALSE(test::refusalShown().isEmpty());
    // The digit typed right after the refusal is refused with it; the operator goes on where he
    // typed.
    test::type(f.txtQFONTE, QStringLiteral("0"));
    EXPECT_EQ(f.txtQFONTE->text(), QStringLiteral("3"));
    test::clickAtCaret(f.txtQFONTE);
    test::type(f.txtQFONTE, QStringLiteral("0"));
    EXPECT_EQ(f.txtQFONTE->text(), QStringLiteral("30"));
    EXPECT_TRUE(test::refusalShown().isEmpty());
}

// "Medida de Controle" keeps the measure chosen while the wheel passes over it: from a field
// being typed, after that field's leave was refused; only once the operator is in the list does
// the wheel turn it.
TEST_F(OperatorInputTest, TheWheelTurnsAListOnlyWhenTheOperatorIsInIt) {
    auto& f = newNoise();
    QComboBox* measure = f.cmbDMEDDACONTR;
    const QString chosen = measure->currentText();
    test::type(f.mskHINICIFUNCM, QStringLiteral("2599"));

    test::wheel(measure, -1);
    EXPECT_EQ(measure->currentText(), chosen) << "turned from another field";
    EXPECT_EQ(QApplication::focusWidget(), f.mskHINICIFUNCM);

    expectCritical(kWrongHour);
    test::leaveTo(measure);
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_EQ(QApplication::focusWidget(), f.mskHINICIFUNCM);
    test::wheel(measure, -1);
    test::wheel(measure, 1);
    EXPECT_EQ(measure->currentText(), chosen) << "turned after a refused leave";

    test::emptyField(f.mskHINICIFUNCM);
    test::type(f.mskHINICIFUNCM, QStringLiteral("0800"));
    test::leaveTo(measure);
    ASSERT_EQ(QApplication::focusWidget(), measure);
    test::wheel(measure, measure->currentIndex() + 1 < measure->count() ? -1 : 1);
    EXPECT_NE(measure->currentText(), chosen) << "the list the operator is in does not turn";
}

// A form with a stored row whose two adjacent tracked text fields get an edit that moves one
// character from the end of the first to the start of the second.
struct MovedCharacter {
    const char* name;
    // Opens the stored row for alteration: its Ok and the two fields.
    std::tuple<QAbstractButton*, QLineEdit*, QLineEdit*> (*open)(OperatorInputTest&);
    const char* first;  // SELECT of the first field's column
    const char* second; // and of the second's
};

void PrintTo(const MovedCharacter& c, std::ostream* os) {
    *os << c.name;
}

const MovedCharacter kMovedCharacters[] = {
    {"AirEmissionDeviceToDescription",
     [](OperatorInputTest& t) -> std::tuple<QAbstractButton*, QLineEdit*, QLineEdit*> {
         t.storeRow("INSERT INTO TB_POSTOPREVNEMISSAR (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                    "DFONTEOUTRO, DDISPSCONTR) VALUES (?, ?, ?, 'O', 'CHAMINE', 'FILTROS')");
         test::click(t.shown<frmVurezPrevnEmissAr>().cmdAlterar);
         auto& f = ui::instance<frmVurezPrevnEmissArM>();
         return {f.cmdOk, f.txtDDISPSCONTR, f.txtDFONTE};
     },
     "SELECT DDISPSCONTR FROM TB_POSTOPREVNEMISSAR",
     "SELECT DFONTEOUTRO FROM TB_POSTOPREVNEMISSAR"},
};

class MovedCharacterTest : public OperatorInputTest,
                           public ::testing::WithParamInterface<MovedCharacter> {};

TEST_P(MovedCharacterTest, TurnsOkOnAndIsStored) {
    const MovedCharacter& c = GetParam();
    auto [ok, first, second] = c.open(*this);
    const QString firstBefore = first->text();
    const QString secondBefore = second->text();
    ASSERT_GT(firstBefore.size(), 1);
    ASSERT_FALSE(ok->isEnabled());

    const QString firstAfter = firstBefore.chopped(1);
    const QString secondAfter = firstBefore.right(1) + secondBefore;
    test::emptyField(first);
    test::type(first, firstAfter);
    test::emptyField(second);
    test::type(second, secondAfter);
    test::leaveTo(first);
    ASSERT_EQ(first->text() + second->text(), firstBefore + secondBefore);
    EXPECT_TRUE(ok->isEnabled()) << "the edit is not seen";

    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(ok);
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_EQ(value(QString::fromLatin1(c.first)).toString(), firstAfter);
    EXPECT_EQ(value(QString::fromLatin1(c.second)).toString(), secondAfter);
}

INSTANTIATE_TEST_SUITE_P(Forms, MovedCharacterTest, ::testing::ValuesIn(kMovedCharacters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
