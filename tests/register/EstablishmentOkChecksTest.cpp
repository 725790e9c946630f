// Ok of the establishment record checks what it stores however it is pressed: a bad value typed
// last and never left is refused with the field's message, nothing is stored, the focus is on
// the field.

#include "RegisterFixture.h"
#include "OkRefusal.h"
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
     QStringLiteral("Preenchimento Incorreto do CEP")},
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
     QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local")},
    {"IncompleteStartDate", member(&frmVEQCadast::mskACADST), QStringLiteral("0503"),
     QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local")},
    {"ImpossibleSurveyDate", member(&frmVEQCadast::mskALEVNT), QStringLiteral("31022020"),
     QStringLiteral("Preenchimento Incorreto da Data de Levantamento")},
    {"FutureSurveyDate", member(&frmVEQCadast::mskALEVNT), QStringLiteral("01012099"),
     QStringLiteral("Preenchimento Incorreto da Data de Levantamento.")},
};

class EstablishmentOkChecksTest
    : public test::RegisterFixture,
      public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {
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

} // namespace
