#pragma once

// The station's records with an address (the distributor's, the responsible person's) stored
// and opened for an alteration, for the held-value cases of more than one program.

#include "HeldFixture.h"

#include "forms/AddressBlock.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Controls.h"

#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

inline forms::station::frmVurezDistr& distributor() {
    return ui::instance<forms::station::frmVurezDistr>();
}

inline void storeDistributor(HeldFixture& f) {
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, DRAZAOSOCIL, "
        "IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, NMUNCPDISTRFORNC, "
        "DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX, DEMAIL) VALUES (?, ?, '2026-03-15', 1, "
        "'DISTRIBUIDORA A', 'D', 'JOSE', 'RUA UM', 10, 'SALA 2', 'CENTRO', 13465000, 101, "
        "'AMERICANA', 19, 34567890, 34567891, 'dist@teste.com.br')"));
}

inline HeldScene openDistributor(HeldFixture& f) {
    auto& list = f.show<forms::station::frmVurezDistrConsl>();
    click(list.cmdAlterar);
    auto& form = distributor();
    return {form.cmdOk, form.block->txtDRAZAOSOCIL, QStringLiteral("DISTRIBUIDORA B"),
            QStringLiteral("Alterado com Sucesso.")};
}

inline const char* const kDistributorRows = "SELECT * FROM TB_POSTODISTRFORNC";

inline forms::station::frmVurezRespnContt& people() {
    return ui::instance<forms::station::frmVurezRespnContt>();
}

inline void storeResponsible(HeldFixture& f) {
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, NRG, DRGORGAO, IUF, CCPF, "
        "DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN, "
        "NFAX, DEMAIL) VALUES (?, ?, '2026-03-15', 'ANA', 123456789, 'SSP', 'SP', NULL, "
        "'RUA DOIS', 12, 'LOJA 1', 'CENTRO', 13465000, 101, 'AMERICANA', 19, 34567890, NULL, "
        "'ana@teste.com.br')"));
}

// The form on its section (0 the responsible person, 1 the contacts), Alterar pressed.
inline forms::station::frmVurezRespnContt& openSection(HeldFixture& f, int section) {
    auto& form = f.show<forms::station::frmVurezRespnContt>();
    click(form.optOperacao[section]);
    click(form.cmdAlterar);
    return form;
}

inline HeldScene openResponsible(HeldFixture& f) {
    auto& form = openSection(f, 0);
    return {form.cmdOk, form.txtDRESPN, QStringLiteral("ANA MARIA"),
            QStringLiteral("Responsável Alterado com Sucesso")};
}

inline const char* const kResponsibleRows = "SELECT * FROM TB_POSTORESPN";

} // namespace veq::test
