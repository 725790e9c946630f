#include "HeldFixture.h"

#include "forms/AddressBlock.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

// Longer than any of the address boxes.
const QString kLongText =
    QStringLiteral("RUA DOUTOR JOAQUIM DE ALMEIDA PRADO E SILVA SOBRINHO DA COSTA NOVA DO SUL");

using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

frmTanquM& tank() {
    return ui::instance<frmTanquM>();
}

// An underground tank of another owner, with its owner's row, which every save of the tank
// deletes and inserts again.
void storeOwnedTank(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                          "NIDENT, AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES "
                          "(?, ?, '2026-03-15', 'S', 4, 'TQ4', '2001-02-03', 1, 1, 'O', 'ND', "
                          "'A')"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                          "NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, QRESPRDISTCRECPT) "
                          "VALUES (?, ?, '2026-03-15', 'S', 4, 1, 1, 15, 101, 4, 12)"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQUPROPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                          "NTANQU, DRAZAOSOCIL, DCONTT, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, "
                          "CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX, DEMAIL) "
                          "VALUES (?, ?, '2026-03-15', 'S', 4, 'DONO LTDA', 'JOSE', 'RUA A', 10, "
                          "'SALA 3', 'SE', 1001000, 100, 'SÃO PAULO', 11, 32221234, NULL, "
                          "'dono@teste.com.br')"));
}

HeldScene openOwnedTank(HeldFixture& f) {
    auto& list = f.show<frmTanqu>();
    click(list.cmdAlterar);
    auto& form = tank();
    return {form.cmdOk, form.txtNIDENT, QStringLiteral("TQ-4"),
            QStringLiteral("Alterado com Sucesso")};
}

const char* const kOwnerRows = "SELECT * FROM TB_POSTOTANQUPROPR";

#define OWNER_FIELD(name) []() -> QWidget* { return tank().prop->name; }

const HeldCase kOwnerCases[] = {
    {"TelephoneOfTenDigits",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NTELFN", 1133334444LL},
     openOwnedTank,
     OWNER_FIELD(txtNTELFN),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"FaxWithASign",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NFAX", -12345678LL},
     openOwnedTank,
     OWNER_FIELD(txtNFAX),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"DistrictLongerThanItsBox",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DBAIRR", QStringLiteral("JARDIM DAS PALMEIRAS DO NORTE")},
     openOwnedTank,
     OWNER_FIELD(txtDBAIRR),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"MunicipalityNameNull",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DMUNCPDISTRFORNC", QVariant()},
     openOwnedTank,
     OWNER_FIELD(cmbNMUNCP),
     kOwnerRows,
     "",
     HeldOutcome::Kept},
    {"ContactWithBlanksAround",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DCONTT", QStringLiteral(" JOSE ")},
     openOwnedTank,
     OWNER_FIELD(txtDCONTT),
     kOwnerRows,
     "",
     HeldOutcome::Kept},
    {"DddOfFourDigits",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NDDD", 1234},
     openOwnedTank,
     OWNER_FIELD(txtNDDD),
     kOwnerRows,
     "",
     HeldOutcome::Kept},
    {"StreetNumberAsADecimal",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NLOGRD", 10.0},
     openOwnedTank,
     OWNER_FIELD(txtNLOGRD),
     kOwnerRows,
     "",
     HeldOutcome::Kept},

    {"StreetNumberWithAFraction",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NLOGRD", 10.5},
     openOwnedTank,
     OWNER_FIELD(txtNLOGRD),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"NameLongerThanItsBox",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DRAZAOSOCIL", kLongText},
     openOwnedTank,
     OWNER_FIELD(txtDRAZAOSOCIL),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"StreetLongerThanItsBox",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DLOGRD", kLongText},
     openOwnedTank,
     OWNER_FIELD(txtDLOGRD),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"ComplementLongerThanItsBox",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DLOGRDCOMPM", kLongText},
     openOwnedTank,
     OWNER_FIELD(txtDLOGRDCOMPM),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"PostalCodeBeyondItsMask",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "CCEP", 134650009LL},
     openOwnedTank,
     OWNER_FIELD(txtCCEP),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "no máximo 8 algarismos"},
    {"EmailLongerThanItsBox",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "DEMAIL", kLongText},
     openOwnedTank,
     OWNER_FIELD(txtDEMAIL),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"MunicipalityNumberNull",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NMUNCPDISTRFORNC", QVariant()},
     openOwnedTank,
     OWNER_FIELD(txtnMuncp),
     kOwnerRows,
     "",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(TankOwner, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kOwnerCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The owner's municipality typed over once the tank's name was changed: Cancelar is on.
HeldScene openOwnedTankChanged(HeldFixture& f) {
    const HeldScene scene = openOwnedTank(f);
    f.changeOther(scene);
    return scene;
}

const TypedListCase kOwnerLists[] = {
    {"TankOwnersMunicipality", storeOwnedTank, openOwnedTankChanged,
     [] { return tank().prop->cmbNMUNCP; }, []() -> QAbstractButton* { return tank().cmdCancelar; },
     kOwnerRows},
};

INSTANTIATE_TEST_SUITE_P(TankOwner, TypedListSave,
                         ::testing::Combine(::testing::ValuesIn(kOwnerLists),
                                            ::testing::ValuesIn(kEveryListLeft),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         TypedListName());

// The owner's telephone dialled with a 0 first, and given a digit beyond its nine places: each
// refused with the digits typed after it, whatever comes between.
const TypedSequenceCase kOwnerSequences[] = {
    {"TelephoneDialledWithAZero",
     storeOwnedTank,
     {},
     openOwnedTank,
     OWNER_FIELD(txtNTELFN),
     kOwnerRows,
     "NTELFN",
     TypedSequenceCase::AtStart,
     QStringLiteral("033334444"),
     true,
     true,
     QStringLiteral("32221234"),
     TypedSequenceCase::Delete,
     QStringLiteral("33334444"),
     QStringLiteral("33334444")},
    {"TelephoneADigitBeyondItsPlaces",
     storeOwnedTank,
     {"TB_POSTOTANQUPROPR", "NTELFN", 345678901LL},
     openOwnedTank,
     OWNER_FIELD(txtNTELFN),
     kOwnerRows,
     "NTELFN",
     TypedSequenceCase::OverAll,
     QStringLiteral("23456789012"),
     true,
     true,
     QStringLiteral("234567890"),
     TypedSequenceCase::Delete,
     QStringLiteral("1"),
     QStringLiteral("234567891")},
};

INSTANTIATE_TEST_SUITE_P(TankOwner, RefusedEntryBetween,
                         ::testing::Combine(::testing::ValuesIn(kOwnerSequences),
                                            ::testing::ValuesIn(everyBetween()),
                                            ::testing::ValuesIn(kBetweenPaces)),
                         RefusedEntryBetweenName());

// The owner's postal code typed as one of another municipality: the form's check names it, and it
// has the keyboard after the box with its form in front, however the save came; the code typed at
// once over it is stored.
const std::vector<FormCheckCase> kOwnerChecks = {
    {"OwnerPostalCodeOfAnotherMunicipality", storeOwnedTank, openOwnedTank, OWNER_FIELD(txtCCEP),
     QStringLiteral("99999999"), "CEP", QStringLiteral("\b\b\b\b\b\b\b\b01002000"), kOwnerRows,
     "CCEP", QStringLiteral("1002000")},
};

INSTANTIATE_TEST_SUITE_P(TankOwner, FormCheckSave, ::testing::ValuesIn(everySaveOf(kOwnerChecks)),
                         FormCheckName());

} // namespace

} // namespace veq::test
