// Ok of every environmental form with a date or number field checks what it stores however it
// is pressed: a bad value typed last and never left is refused with the field's message,
// nothing is stored, the focus stays on the field.

#include "EnvironmentFixture.h"
#include "OkRefusal.h"
#include "common/FieldHelpers.h"

#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "forms/environment/frmVurezEntrg.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::environment;

namespace {

// The form as a case leaves it: filled with good values and changed, so that Ok is on, and the
// field the value is typed into.
using Scene = test::FieldScene;

class EnvironmentOkChecks : public test::EnvironmentFixture {
public:
    // Accident prevention, an outsourced team with its company: approval today, validity a year
    // later.
    frmVurezPrevnAcidn& accidentPrevention() {
        auto& f = show<frmVurezPrevnAcidn>();
        test::click(f.cmdIncluir);
        fillOwnTeam(f);
        fillCompany(f);
        return f;
    }

    frmVurezRuidoM& noise() {
        test::click(show<frmVurezRuido>().cmdIncluir);
        auto& f = ui::instance<frmVurezRuidoM>();
        test::choose(f.cmbTIPOFONTE, QStringLiteral("Aspirador"));
        f.mskHINICIFUNCM->setText(QStringLiteral("08:00"));
        f.mskHTERMNFUNCM->setText(QStringLiteral("18:00"));
        test::choose(f.cmbDMEDDACONTR, QStringLiteral("Nenhuma"));
        changed(f.txtQFONTE, QStringLiteral("2"), f.cmbDMEDDACONTR);
        return f;
    }

    frmVurezResduM& waste() {
        test::click(show<frmVurezResdu>().cmdIncluir);
        auto& f = ui::instance<frmVurezResduM>();
        test::choose(f.cmbTIPORESDU, QStringLiteral("Estopa"));
        test::choose(f.txtCUNIDD, QStringLiteral("kg/mês"));
        test::choose(f.cmbARMZN, QStringLiteral("Sacos Plásticos"));
        test::choose(f.cmbDISPSFINAL, QStringLiteral("Reciclagem"));
        changed(f.txtQRESDU, QStringLiteral("1,5"), f.txtCUNIDD);
        return f;
    }

    frmVurezEflntLiqdoM& effluent() {
        test::click(show<frmVurezEflntLiqdo>().cmdIncluir);
        auto& f = ui::instance<frmVurezEflntLiqdoM>();
        test::choose(f.cmbTIPOEFLNT, QStringLiteral("Esgoto Doméstico"));
        test::choose(f.cmbSISTMTRATM, QStringLiteral("Tanque Séptico"));
        test::choose(f.cmbDISPSFINAL, QStringLiteral("Sumidouro"));
        changed(f.txtQEFLNT, QStringLiteral("12,5"), f.cmbSISTMTRATM);
        return f;
    }

    // The delivery declaration, with attachments.
    frmVurezEntrg& delivery() {
        auto& f = show<frmVurezEntrg>();
        test::click(f.cmdIncluir);
        f.txtDNOME->setText(QStringLiteral("MARIA"));
        f.txtDCARGO->setText(QStringLiteral("GERENTE"));
        f.txtNRG->setText(QStringLiteral("12345"));
        test::click(f.optANEXO[0]);
        f.txtNQUANT->setText(QStringLiteral("2"));
        return f;
    }

private:
    // Types a good value and leaves the field, so that the form sees a change.
    static void changed(QLineEdit* field, const QString& text, QWidget* next) {
        test::type(field, text);
        test::leaveTo(next);
    }
};

struct BadValue {
    const char* name;
    Scene (*open)(EnvironmentOkChecks&);
    QString typed;
    QString message;
    const char* table;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

Scene accidentApproval(EnvironmentOkChecks& t) {
    auto& f = t.accidentPrevention();
    return {f.cmdOk, f.mskAAPRVC};
}
Scene accidentValidity(EnvironmentOkChecks& t) {
    auto& f = t.accidentPrevention();
    return {f.cmdOk, f.mskAAUTOVISTR};
}
Scene accidentDDD(EnvironmentOkChecks& t) {
    auto& f = t.accidentPrevention();
    return {f.cmdOk, f.txtNDDD};
}
Scene accidentCallOutDDD(EnvironmentOkChecks& t) {
    auto& f = t.accidentPrevention();
    return {f.cmdOk, f.txtNDDDACINM};
}
Scene accidentPhone(EnvironmentOkChecks& t) {
    auto& f = t.accidentPrevention();
    return {f.cmdOk, f.mskNTELFN};
}
Scene noiseQuantity(EnvironmentOkChecks& t) {
    auto& f = t.noise();
    return {f.cmdOk, f.txtQFONTE};
}
Scene noiseStart(EnvironmentOkChecks& t) {
    auto& f = t.noise();
    return {f.cmdOk, f.mskHINICIFUNCM};
}
Scene noiseEnd(EnvironmentOkChecks& t) {
    auto& f = t.noise();
    return {f.cmdOk, f.mskHTERMNFUNCM};
}
Scene wasteQuantity(EnvironmentOkChecks& t) {
    auto& f = t.waste();
    return {f.cmdOk, f.txtQRESDU};
}
Scene effluentQuantity(EnvironmentOkChecks& t) {
    auto& f = t.effluent();
    return {f.cmdOk, f.txtQEFLNT};
}
Scene deliveryAttachments(EnvironmentOkChecks& t) {
    auto& f = t.delivery();
    return {f.cmdOk, f.txtNQUANT};
}

const QString kWrongApproval = common::dateIncorrectMessage(
    QStringLiteral("Preenchimento Incorreto da Data da Aprovação pelo Corpo de Bombeiros"));
const QString kWrongHour = QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.");
const QString kZero = QStringLiteral("O valor da Quantidade deve ser Maior do que Zero");

const BadValue kBadValues[] = {
    {"AccidentImpossibleApprovalDate", accidentApproval, QStringLiteral("31022001"), kWrongApproval,
     "TB_POSTOPREVNACIDN"},
    {"AccidentIncompleteApprovalDate", accidentApproval, QStringLiteral("1005"), kWrongApproval,
     "TB_POSTOPREVNACIDN"},
    {"AccidentFutureApprovalDate", accidentApproval,
     QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy")),
     QStringLiteral("Data da Aprovação pelo Corpo de Bombeiros não deve ser maior que a Data "
                    "Atual."),
     "TB_POSTOPREVNACIDN"},
    {"AccidentImpossibleValidity", accidentValidity, QStringLiteral("30022030"),
     common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data de Validade.")),
     "TB_POSTOPREVNACIDN"},
    {"AccidentValidityBeforeApproval", accidentValidity, QStringLiteral("01012000"),
     QStringLiteral("Data de Validade Deve Ser Maior ou Igual a Data da Aprovação pelo Corpo de "
                    "Bombeiros."),
     "TB_POSTOPREVNACIDN"},
    {"AccidentOneDigitDDD", accidentDDD, QStringLiteral("5"),
     QStringLiteral("Preenchimento Incorreto do Número de DDD da Empresa de Emergência "
                    "Terceirizada"),
     "TB_POSTOPREVNACIDN"},
    {"AccidentOneDigitCallOutDDD", accidentCallOutDDD, QStringLiteral("5"),
     QStringLiteral("Preenchimento Incorreto do DDD de Acionamento da Empresa de Emergência "
                    "Terceirizada"),
     "TB_POSTOPREVNACIDN"},
    {"AccidentShortPhone", accidentPhone, QStringLiteral("123456"),
     QStringLiteral("Preenchimento Incorreto do Número do Telefone."), "TB_POSTOPREVNACIDN"},
    {"NoiseZeroQuantity", noiseQuantity, QStringLiteral("00"), kZero, "TB_POSTORUIDO"},
    {"NoiseImpossibleStartHour", noiseStart, QStringLiteral("2599"), kWrongHour, "TB_POSTORUIDO"},
    {"NoiseIncompleteEndHour", noiseEnd, QStringLiteral("12"), kWrongHour, "TB_POSTORUIDO"},
    {"WasteZeroQuantity", wasteQuantity, QStringLiteral("0,00"), kZero, "TB_POSTORESDU"},
    {"EffluentZeroQuantity", effluentQuantity, QStringLiteral("0"), kZero, "TB_POSTOEFLNTLIQDO"},
    {"DeliveryNoAttachmentsCounted", deliveryAttachments, QStringLiteral("0"),
     QStringLiteral("Preenchimento incorreto da quantidade de anexos: com documentos anexos, a "
                    "quantidade é de 1 ou mais."),
     "TB_POSTOENTRG"},
};

class EnvironmentOkChecksTest
    : public EnvironmentOkChecks,
      public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {};

TEST_P(EnvironmentOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    const Scene scene = bad.open(*this);
    ASSERT_TRUE(scene.ok->isEnabled());
    test::typeAndExpectRefusal(dialogs, scene.ok, scene.field, bad.typed, bad.message, how);
    EXPECT_EQ(count(QString::fromLatin1(bad.table)), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, EnvironmentOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

// What a number or date field stores is what its rule admits, however the characters reach it:
// typed, typed with Alt held, committed by an input method, pasted or dropped. A letter is
// refused with words and leaves the field as it was (never a 0 stored from it); the digits
// after it are taken, and Ok stores them.
Scene deliveryRg(EnvironmentOkChecks& t) {
    auto& f = t.delivery();
    return {f.cmdOk, f.txtNRG};
}
Scene accidentCertificate(EnvironmentOkChecks& t) {
    auto& f = t.accidentPrevention();
    return {f.cmdOk, f.txtNAUTOVISTR};
}

using FieldValue = test::FieldValue<EnvironmentOkChecks>;

const FieldValue kFieldValues[] = {
    {"NoiseSourceCount", noiseQuantity, QStringLiteral("1"), QStringLiteral("2"), "QFONTE",
     "TB_POSTORUIDO", 12},
    {"WasteQuantity", wasteQuantity, QStringLiteral("300"), QStringLiteral(",5"), "QRESDU",
     "TB_POSTORESDU", 300.5},
    {"EffluentQuantity", effluentQuantity, QStringLiteral("12"), QStringLiteral(",25"),
     "QEFLNTLIQDO", "TB_POSTOEFLNTLIQDO", 12.25},
    {"DeliveryRg", deliveryRg, QStringLiteral("123"), QStringLiteral("45"), "NRG", "TB_POSTOENTRG",
     12345},
    {"DeliveryAttachments", deliveryAttachments, QString(), QStringLiteral("3"), "NQUANT",
     "TB_POSTOENTRG", 3},
    {"AccidentCertificate", accidentCertificate, QStringLiteral("12"), QStringLiteral("3"),
     "NAUTOVISTR", "TB_POSTOPREVNACIDN", 123},
    {"AccidentApprovalDate", accidentApproval, QStringLiteral("1503202"), QStringLiteral("5"),
     "AAPRVC", "TB_POSTOPREVNACIDN", QDate(2025, 3, 15)},
};

class EnvironmentFieldValueTest
    : public EnvironmentOkChecks,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(EnvironmentFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    test::expectStoredAfterARefusedLetter(dialogs, db(), c.open(*this), c.before, c.completion, how,
                                          c.column, c.table, c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, EnvironmentFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
