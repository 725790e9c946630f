#include "HeldFixture.h"

#include "forms/AddressBlock.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using namespace forms::gas;

// ---- a battery of others: its cylinders the field to change ----

frmVurezGasBatriM& battery() {
    return ui::instance<frmVurezGasBatriM>();
}

void storeBattery(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, "
                          "QCILND, AMANTNULTMA, IPROPR, ISITCA) VALUES (?, ?, '2026-03-15', 1, "
                          "'2010-05-01', 4, NULL, 'O', 'A')"));
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOGASBATRIPROPR (NMUNCP, NSEQNC, AINFRM, NBATRI, DRAZAOSOCIL, DCONTT, "
        "DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX) VALUES "
        "(?, ?, '2026-03-15', 1, 'GAS LTDA', 'JOSE', 'RUA A', 10, 13465000, 101, 'AMERICANA', "
        "19, 34567890, NULL)"));
}

HeldScene openBattery(HeldFixture& f) {
    click(f.show<frmVurezGasBatri>().cmdAlterar);
    return {battery().cmdOk, battery().txtQCILND, QStringLiteral("6"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kBatteryCases[] = {
    {"OwnerTelephoneOfTenDigits",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "NTELFN", 1934567890LL},
     openBattery,
     []() -> QWidget* { return battery().owner->txtNTELFN; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"OwnerFaxNull",
     storeBattery,
     {},
     openBattery,
     []() -> QWidget* { return battery().owner->txtNFAX; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Kept},
    {"SituationWithoutAnEntry",
     storeBattery,
     {"TB_POSTOGASBATRI", "ISITCA", QStringLiteral("Z")},
     openBattery,
     []() -> QWidget* { return battery().cmbISITCA; },
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     HeldOutcome::Kept},
    {"MaintenanceDateNull",
     storeBattery,
     {},
     openBattery,
     []() -> QWidget* { return battery().mskAMANTN; },
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(GasBatteries, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kBatteryCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- a compressor: its identification the field to change ----

frmVurezGasComprM& compressor() {
    return ui::instance<frmVurezGasComprM>();
}

void storeCompressor(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOGASCOMPR (NMUNCP, NSEQNC, AINFRM, NCOMPR, NIDENT, "
                          "AINSTL, AMANTNULTMA, IPROPR, ISITCA) VALUES (?, ?, '2026-03-15', 2, "
                          "'COMP', '2010-05-01', '2020-01-02', 'P', 'A')"));
}

HeldScene openCompressor(HeldFixture& f) {
    click(f.show<frmVurezGasCompr>().cmdAlterar);
    return {compressor().cmdOk, compressor().txtNIDENT, QStringLiteral("COMP 2"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kCompressorCases[] = {
    {"SituationWithoutAnEntry",
     [](HeldFixture& f) {
         storeCompressor(f);
         f.set(QStringLiteral("TB_POSTOGASCOMPR"), QStringLiteral("ISITCA"), QStringLiteral("X"));
     },
     {},
     openCompressor,
     []() -> QWidget* { return compressor().cmbISITCA; },
     "SELECT * FROM TB_POSTOGASCOMPR",
     "NIDENT",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(GasCompressors, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kCompressorCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

} // namespace

} // namespace veq::test
