#include "EstablishmentEntry.h"

#include "Gui.h"
#include "platform/ui/MaskEdBox.h"
#include "register/frmVEQCadast.h"

#include <QComboBox>
#include <QLineEdit>

namespace veq::test {

void typeNewEstablishment(reg::frmVEQCadast& f, const QString& name) {
    type(f.txtDRAZAOSOCIL, name);
    type(f.txtDBANDR, QStringLiteral("br"));
    type(f.txtDLOGRD, QStringLiteral("rua a"));
    type(f.txtNLOGRD, QStringLiteral("0"));
    type(f.txtCCEP, QStringLiteral("01310100"));
    type(f.txtDBAIRR, QStringLiteral("centro"));
    focus(f.cmbDMUNCP); // its first focus fills its list
    choose(f.cmbDMUNCP, QStringLiteral("SÃO PAULO"));
    type(f.txtndddemprs, QStringLiteral("11"));
    type(f.txtntelfnemprs, QStringLiteral("1234567"));
    type(f.txtNFAX, QString());
    type(f.txtDEMAIL, QStringLiteral("posto@mail.com"));
    type(f.txtqLattd, QStringLiteral("231234"));
    type(f.txtqLongt, QStringLiteral("463015"));
    type(f.txtcCnpj, QStringLiteral("11222333000181"));
    type(f.txtNANP, QStringLiteral("sp1234567"));
    type(f.txtNANPANTRR, QStringLiteral("01234567"));
    type(f.txtNINSCRESTDL, QStringLiteral("123"));
    type(f.mskACADST, QStringLiteral("05032002"));
    type(f.mskALEVNT, QStringLiteral("01012020"));
    leaveTo(f.txtDFANTS);
}

} // namespace veq::test
