// A field that a choice hides or locks is emptied with it and never stored: the "Outros"
// descriptions of the source and waste forms, the emergency team and its company on the
// accident prevention form, the count of attachments of the delivery declaration.

#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezEntrg.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::environment;

namespace {

// The form once the choice is made: its Ok and the field the choice took away.
struct Scene {
    QAbstractButton* ok;
    QLineEdit* field;
};

class DependentFields : public test::EnvironmentFixture {
public:
    // Air emission: "Outros" with its description, then "Respiro".
    Scene airOtherThenRespiro() {
        test::click(show<frmVurezPrevnEmissAr>().cmdIncluir);
        auto& f = ui::instance<frmVurezPrevnEmissArM>();
        test::focus(f.cmbTIPOFONTE);
        test::choose(f.cmbTIPOFONTE, QStringLiteral("Outros"));
        test::type(f.txtDFONTE, QStringLiteral("CHAMINE"));
        test::type(f.txtDDISPSCONTR, QStringLiteral("FILTRO"));
        test::focus(f.cmbTIPOFONTE);
        test::choose(f.cmbTIPOFONTE, QStringLiteral("Respiro"));
        return {f.cmdOk, f.txtDFONTE};
    }

    // Noise: "Outros" with its description, then "Aspirador".
    Scene noiseOtherThenAspirador() {
        test::click(show<frmVurezRuido>().cmdIncluir);
        auto& f = ui::instance<frmVurezRuidoM>();
        test::focus(f.cmbTIPOFONTE);
        test::choose(f.cmbTIPOFONTE, QStringLiteral("Outros"));
        test::type(f.txtDFONTE, QStringLiteral("BETONEIRA"));
        test::type(f.txtQFONTE, QStringLiteral("2"));
        test::type(f.mskHINICIFUNCM, QStringLiteral("0800"));
        test::type(f.mskHTERMNFUNCM, QStringLiteral("1800"));
        test::focus(f.cmbDMEDDACONTR);
        test::choose(f.cmbDMEDDACONTR, QStringLiteral("Nenhuma"));
        test::focus(f.cmbTIPOFONTE);
        test::choose(f.cmbTIPOFONTE, QStringLiteral("Aspirador"));
        return {f.cmdOk, f.txtDFONTE};
    }

    // Waste: "Outros" with its description, then "Estopa".
    Scene wasteOtherThenEstopa() {
        test::click(show<frmVurezResdu>().cmdIncluir);
        auto& f = ui::instance<frmVurezResduM>();
        test::focus(f.cmbTIPORESDU);
        test::choose(f.cmbTIPORESDU, QStringLiteral("Outros"));
        test::type(f.txtDRESDU, QStringLiteral("ENTULHO"));
        test::type(f.txtQRESDU, QStringLiteral("1,5"));
        test::focus(f.txtCUNIDD);
        test::choose(f.txtCUNIDD, QStringLiteral("kg/mês"));
        test::choose(f.cmbARMZN, QStringLiteral("Sacos Plásticos"));
        test::choose(f.cmbDISPSFINAL, QStringLiteral("Reciclagem"));
        test::focus(f.cmbTIPORESDU);
        test::choose(f.cmbTIPORESDU, QStringLiteral("Estopa"));
        return {f.cmdOk, f.txtDRESDU};
    }

    // Accident prevention: the outsourced team with its company, then "Não".
    Scene accidentCompanyThenNoTeam() {
        auto& f = accidentCompany();
        test::click(f.optSEQUPEEMERG[1]);
        return {f.cmdOk, f.txtDRAZAOSOCIL};
    }
    // The same, then the own team.
    Scene accidentCompanyThenOwnTeam() {
        auto& f = accidentCompany();
        test::click(f.chkSEQUPEEMERGPROPR);
        return {f.cmdOk, f.txtDRAZAOSOCIL};
    }

    // Delivery: attachments "Sim" and counted, then "Não".
    Scene deliveryCountThenNao() {
        auto& f = show<frmVurezEntrg>();
        test::click(f.cmdIncluir);
        test::type(f.txtDNOME, QStringLiteral("MARIA"));
        test::type(f.txtDCARGO, QStringLiteral("GERENTE"));
        test::type(f.txtNRG, QStringLiteral("12345"));
        test::click(f.optANEXO[0]);
        test::type(f.txtNQUANT, QStringLiteral("3"));
        test::click(f.optANEXO[1]);
        return {f.cmdOk, f.txtNQUANT};
    }

private:
    // Accident prevention, the outsourced team with its company typed.
    frmVurezPrevnAcidn& accidentCompany() {
        auto& f = show<frmVurezPrevnAcidn>();
        test::click(f.cmdIncluir);
        f.mskAAPRVC->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        f.txtNAUTOVISTR->setText(QStringLiteral("123"));
        f.mskAAUTOVISTR->setText(
            QDate::currentDate().addYears(1).toString(QStringLiteral("dd/MM/yyyy")));
        test::click(f.optSEQUPEEMERG[0]);
        test::click(f.chkSEQUPEEMERGTERCR);
        test::type(f.txtDRAZAOSOCIL, QStringLiteral("BOMBEIROS SA"));
        test::type(f.txtDCONTT, QStringLiteral("ANA"));
        test::type(f.txtDCARGO, QStringLiteral("CHEFE"));
        test::type(f.txtNDDD, QStringLiteral("11"));
        test::type(f.mskNTELFN, QStringLiteral("12345678"));
        test::type(f.mskNCELLR, QStringLiteral("98765432"));
        return f;
    }
};

struct Dependent {
    const char* name;
    Scene (*choose)(DependentFields&);
    QString saved; // the success box
    QString query; // what the row holds of the field and its choice
    QString stored;
};

void PrintTo(const Dependent& c, std::ostream* os) {
    *os << c.name;
}

const QString kTeamAndCompany = QStringLiteral(
    "SELECT SEQUPEEMERG || '/' || SEQUPEEMERGPROPR || '/' || SEQUPEEMERGTERCR || '/' || "
    "SEQUPEEMERGDISTR || '/' || ifnull(DRAZAOSOCIL, 'N') || '/' || ifnull(DCONTT, 'N') || '/' || "
    "ifnull(DCARGO, 'N') || '/' || ifnull(NDDD, 'N') || '/' || ifnull(NTELFN, 'N') || '/' || "
    "ifnull(NCELLR, 'N') FROM TB_POSTOPREVNACIDN");

const Dependent kDependents[] = {
    {"AirOtherDescriptionThenRespiro", [](DependentFields& t) { return t.airOtherThenRespiro(); },
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT IFONTE || '/' || ifnull(DFONTEOUTRO, '') FROM TB_POSTOPREVNEMISSAR"),
     QStringLiteral("R/")},
    {"NoiseOtherDescriptionThenAspirador",
     [](DependentFields& t) { return t.noiseOtherThenAspirador(); },
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT IFONTE || '/' || ifnull(DFONTEOUTRO, '') FROM TB_POSTORUIDO"),
     QStringLiteral("A/")},
    {"WasteOtherDescriptionThenEstopa", [](DependentFields& t) { return t.wasteOtherThenEstopa(); },
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT IRESDU || '/' || ifnull(DRESDU, '') FROM TB_POSTORESDU"),
     QStringLiteral("S/")},
    {"AccidentCompanyThenNoTeam", [](DependentFields& t) { return t.accidentCompanyThenNoTeam(); },
     QStringLiteral("Incluído com Sucesso."), kTeamAndCompany,
     QStringLiteral("0/0/0/0/N/N/N/N/N/N")},
    {"AccidentCompanyThenOwnTeam",
     [](DependentFields& t) { return t.accidentCompanyThenOwnTeam(); },
     QStringLiteral("Incluído com Sucesso."), kTeamAndCompany,
     QStringLiteral("-1/-1/0/0/N/N/N/N/N/N")},
    {"DeliveryCountThenNoAttachments", [](DependentFields& t) { return t.deliveryCountThenNao(); },
     QStringLiteral("Incluído com Sucesso."),
     QStringLiteral("SELECT IANEXO || '/' || NQUANT FROM TB_POSTOENTRG"), QStringLiteral("0/0")},
};

class DependentFieldsTest : public DependentFields,
                            public ::testing::WithParamInterface<Dependent> {};

TEST_P(DependentFieldsTest, TheChoiceEmptiesTheFieldAndNothingOfItIsStored) {
    const Dependent& c = GetParam();
    const Scene scene = c.choose(*this);
    EXPECT_TRUE(scene.field->text().isEmpty());
    EXPECT_FALSE(scene.field->isVisible() && scene.field->isEnabled());

    expectInformation(c.saved);
    test::click(static_cast<QPushButton*>(scene.ok));
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(value(c.query).toString(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Choices, DependentFieldsTest, ::testing::ValuesIn(kDependents),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
