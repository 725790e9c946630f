#pragma once

// The steps of the data-entry chain, the statement list first. The chain itself (its order, the
// forms of its steps, the navigation between them) is the forms' (forms/Chain.h); the step is
// here because the shared state keeps each list's remembered row by it.

namespace veq::common {

enum class ChainStep {
    StatementList,   // frmVEQ
    RespnContt,      // frmVurezRespnContt
    DistrConsl,      // frmVurezDistrConsl
    Vurez,           // frmVurez
    UsoOcupcSolo,    // frmVurezUSOOCUPCSOLO; the branch on Objetivo follows it
    Tanqu,           // frmTanqu                       (from here to PrevnAcidn: Objetivo < 2)
    Bomba,           // frmBomba
    ContrEstqSubtr,  // frmVurezContrEstq, Tipo "S"
    HistrVazmnSubtr, // frmVurezHistrVazmnSubtr
    ProtcCatdcSubtr, // frmVurezProtcCatdcSubtr
    MontrAmbnt,      // frmVurezMontrAmbnt
    TanquAereo,      // frmTanquAereo
    BombaAereo,      // frmBombaAereo
    ContrEstqAereo,  // frmVurezContrEstq, Tipo "A"
    HistrVazmnAereo, // frmVurezHistrVazmnAereo
    ProtcCatdcAereo, // frmVurezProtcCatdcAereo
    MontrAmbntAereo, // frmVurezMontrAmbntAereo
    BaciaContn,      // frmBaciaContn
    GasBatri,        // frmVurezGasBatri
    GasCompr,        // frmVurezGasCompr
    GasBomba,        // frmVurezGasBomba
    Movmn,           // frmVurezMovmn
    AreaServc,       // frmVurezAreaServc
    ConsmAgua,       // frmVurezConsmAgua
    EflntLiqdo,      // frmVurezEflntLiqdo
    Resdu,           // frmVurezResdu
    PrevnEmissAr,    // frmVurezPrevnEmissAr
    Ruido,           // frmVurezRuido
    PrevnAcidn,      // frmVurezPrevnAcidn
    Entrg,           // frmVurezEntrg, the last form
};

} // namespace veq::common
