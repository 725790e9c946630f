// Ok of the establishment record checks what it stores however it is pressed: a bad value typed
// last and never left is refused with the field's message, nothing is stored, the focus is on
// the field. And what a number, code or date field stores is what its rule admits, however the
// characters reach it.

#include "OkRefusal.h"
#include "RegisterFixture.h"
#include "common/FieldHelpers.h"
#include "platform/ui/MaskEdBox.h"
#include "register/frmVEQ.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veq;
using veq::reg::frmVEQ;
using veq::reg::frmVEQCadast;

namespace {

constexpr int kCritical = ui::OkOnly + ui::Critical;

struct BadValue {
    const char* name;
    std::function<QLineEdit*(frmVEQCadast&)> field;
    QString typed;
    QString message;
    int style = kCritical;
};

// The field of the form this member names.
template <class T> auto member(T* frmVEQCadast::*field) {
    return [field](frmVEQCadast& f) -> QLineEdit* { return f.*field; };
}

const BadValue kBadValues[] = {
    {"IncompleteCep", member(&frmVEQCadast::txtCCEP), QStringLiteral("0131010"),
     common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP"))},
    {"OneDigitDdd", member(&frmVEQCadast::txtndddemprs), QStringLiteral("1"),
     QStringLiteral("Preenchimento Incorreto do DDD.")},
    {"ShortTelephone", member(&frmVEQCadast::txtntelfnemprs), QStringLiteral("123456"),
     QStringLiteral("Preenchimento Incorreto do Telefone")},
    {"ShortFax", member(&frmVEQCadast::txtNFAX), QStringLiteral("12345"),
     QStringLiteral("Preenchimento Incorreto do FAX")},
    {"LatitudeOutOfTheState", member(&frmVEQCadast::txtqLattd), QStringLiteral("991234"),
     QStringLiteral("Preenchimento da Latitude Incorreto")},
    {"WrongCnpjCheckDigits", member(&frmVEQCadast::txtcCnpj), QStringLiteral("11222333000180"),
     QStringLiteral("Preenchimento Incorreto do código de CNPJ")},
    {"StateRegistrationOfZeros", member(&frmVEQCadast::txtNINSCRESTDL), QStringLiteral("000"),
     QStringLiteral("Preenchimento Incorreto da Inscrição Estadual"), ui::OkOnly + ui::Information},
    {"ImpossibleStartDate", member(&frmVEQCadast::mskACADST), QStringLiteral("31022001"),
     common::dateIncorrectMessage(
         QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local"))},
    {"IncompleteStartDate", member(&frmVEQCadast::mskACADST), QStringLiteral("0503"),
     common::dateIncorrectMessage(
         QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local"))},
    {"ImpossibleSurveyDate", member(&frmVEQCadast::mskALEVNT), QStringLiteral("31022020"),
     common::dateIncorrectMessage(
         QStringLiteral("Preenchimento Incorreto da Data de Levantamento"))},
    {"FutureSurveyDate", member(&frmVEQCadast::mskALEVNT), QStringLiteral("01012099"),
     QStringLiteral("Data de Levantamento não deve ser maior que a Data Atual.")},
};

class NewEstablishment : public test::RegisterFixture {
protected:
    // A new establishment typed whole, field after field, as the operator does.
    frmVEQCadast& typeNewEstablishment() {
        auto& list = ui::instance<frmVEQ>();
        list.Show();
        test::settle();
        test::click(list.cmdIncluir);
        auto& f = ui::instance<frmVEQCadast>();
        EXPECT_TRUE(f.isLoaded());
        typeEstablishment(f);
        return f;
    }
};

class EstablishmentOkChecksTest
    : public NewEstablishment,
      public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {};

TEST_P(EstablishmentOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    auto& f = typeNewEstablishment();
    ASSERT_TRUE(f.cmkOk->isEnabled());
    QLineEdit* field = bad.field(f);
    test::focus(field);
    test::typeAndExpectRefusal(dialogs, f.cmkOk, field, bad.typed, bad.message, how, bad.style);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TB_VUREZ")), 0);
}

// Esc with the municipality list open closes the list only; then it gives up the record as
// Cancelar does, without checking the half-typed field it leaves.
TEST_F(EstablishmentOkChecksTest, EscClosesAnOpenListAloneThenGivesUpTheRecord) {
    auto& f = typeNewEstablishment();
    test::focus(f.cmbDMUNCP);
    f.cmbDMUNCP->showPopup();
    test::settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(f.isLoaded());
    EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO D`OURO"));
    test::type(f.txtndddemprs, QStringLiteral("1"));
    QTest::keyClick(f.txtndddemprs, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(ui::instance<frmVEQ>().isLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, EstablishmentOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

// What a number, code or date field of the record stores is what its rule admits, however the
// characters reach it: typed, typed with Alt held, committed by an input method, pasted or
// dropped. A letter is refused with words and changes nothing (never a 0 stored from it); twelve
// digits in a field of fewer are refused, never cut to what fits nor stored as a largest value.
struct FieldValue {
    const char* name;
    std::function<QLineEdit*(frmVEQCadast&)> field;
    QString before;     // typed key by key into the emptied field
    QString completion; // then given the way under test, after a refused letter
    const char* stored; // SELECT of the stored value
    QVariant value;
};

void PrintTo(const FieldValue& c, std::ostream* os) {
    *os << c.name;
}

const FieldValue kFieldValues[] = {
    {"StreetNumber", member(&frmVEQCadast::txtNLOGRD), QStringLiteral("1"), QStringLiteral("05"),
     "SELECT NLOGRD FROM EMPRS", 105},
    {"Cep", member(&frmVEQCadast::txtCCEP), QStringLiteral("0131"), QStringLiteral("0100"),
     "SELECT CCEP FROM EMPRS", 1310100},
    {"Ddd", member(&frmVEQCadast::txtndddemprs), QStringLiteral("1"), QStringLiteral("1"),
     "SELECT NDDD FROM EMPRS", 11},
    {"Telephone", member(&frmVEQCadast::txtntelfnemprs), QStringLiteral("1234"),
     QStringLiteral("5678"), "SELECT NTELFN FROM EMPRS", 12345678},
    {"Latitude", member(&frmVEQCadast::txtqLattd), QStringLiteral("2312"), QStringLiteral("34"),
     "SELECT QLATTD FROM EMPRS", 231234},
    {"Cnpj", member(&frmVEQCadast::txtcCnpj), QStringLiteral("1122233"), QStringLiteral("3000181"),
     "SELECT CCGC FROM EMPRS", 11222333000181LL},
    {"StateRegistration", member(&frmVEQCadast::txtNINSCRESTDL), QStringLiteral("12"),
     QStringLiteral("3"), "SELECT NINSCRESTDL FROM EMPRS", 123},
    {"PreviousAnpRegistration", member(&frmVEQCadast::txtNANPANTRR), QStringLiteral("0123"),
     QStringLiteral("4567"), "SELECT NANPANTRR FROM TB_VUREZ", QStringLiteral("01234567")},
    {"StartDate", member(&frmVEQCadast::mskACADST), QStringLiteral("0503200"), QStringLiteral("2"),
     "SELECT ACADST FROM EMPRS", QDate(2002, 3, 5)},
};

// The fields of fewer than twelve digits that are no masked box (a mask holds its own length).
const FieldValue kTwelveDigits[] = {
    {"StreetNumber",
     member(&frmVEQCadast::txtNLOGRD),
     QStringLiteral("1"),
     {},
     "SELECT NLOGRD FROM EMPRS",
     {}},
    {"PreviousAnpRegistration",
     member(&frmVEQCadast::txtNANPANTRR),
     QStringLiteral("0"),
     {},
     "SELECT NANPANTRR FROM TB_VUREZ",
     {}},
};

class EstablishmentFieldValueTest
    : public NewEstablishment,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {
protected:
    // A new establishment typed whole, then the field under test.
    QLineEdit* fieldOfANewEstablishment() {
        return std::get<0>(GetParam()).field(typeNewEstablishment());
    }
    void pressOkAndExpectStored(const char* select, const QVariant& expected) {
        auto& f = ui::instance<frmVEQCadast>();
        ASSERT_TRUE(f.cmkOk->isEnabled());
        test::click(f.cmkOk);
        ASSERT_TRUE(dialogs->allShown());
        EXPECT_FALSE(f.isLoaded()) << "the record was not saved";
        test::expectStored(db().scalar(QString::fromLatin1(select)), expected);
    }
};

TEST_P(EstablishmentFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    QLineEdit* field = fieldOfANewEstablishment();
    test::enterRefusingALetter(field, c.before, c.completion, how);
    pressOkAndExpectStored(c.stored, c.value);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, EstablishmentFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

class EstablishmentTwelveDigitsTest : public EstablishmentFieldValueTest {};

TEST_P(EstablishmentTwelveDigitsTest, RefusesTwelveDigitsAndStoresWhatItShows) {
    const auto& [c, how] = GetParam();
    QLineEdit* field = fieldOfANewEstablishment();
    test::enterTwelveDigits(field, c.before, how);
    test::expectPendingToldAtOk(dialogs, ui::instance<frmVEQCadast>().cmkOk, field, how);
    const double shown = test::shownNumber(field);
    pressOkAndExpectStored(c.stored, shown);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, EstablishmentTwelveDigitsTest,
                         ::testing::Combine(::testing::ValuesIn(kTwelveDigits),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
