// Saving a leak event: a new event is inserted whole; an alteration changes only what the form
// leaves open while altering (the action and its situation; the compartment and the product of
// a tank leak; the product and the free text of other equipment), and finds its row by the key
// the list handed over.

#include "common/SharedState.h"
#include "forms/CodedList.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/win/RunTimeError.h"

#include <QComboBox>
#include <QLineEdit>

namespace veq::forms::leaks {

int frmVurezHistrVazmnM::productCode() const {
    // A save that names no product has no product row to store: refused as the engine refuses
    // a missing current record.
    if (cmbNCOMBS->currentIndex() < 0)
        throw db::EngineError(3021, QStringLiteral("Nenhum registro atual."));
    return cmbNCOMBS->currentData().toInt();
}

QVariantList frmVurezHistrVazmnM::insertRecord(db::Database& db) {
    // The list finds the new event by its key.
    Incluir_Vazamento(db);
    return {db::dateToStorage(leakDate()), CodigoLocal, tank(), compartment(), pump()};
}

void frmVurezHistrVazmnM::Incluir_Vazamento(db::Database& db) {
    ui::BusyCursor busy;
    const ShownStatement& s = statement();
    db.execute(QStringLiteral("INSERT INTO TB_POSTOVAZMN (NMUNCP, NSEQNC, AINFRM, ITANQU, AVAZMN, "
                              "ILOCAL, NTANQU, NCOMPR, NBOMBA, DLOCAL, NCOMBS, DACAO, DACAOSITCA) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, kind_.itanqu, leakDate(), CodigoLocal, tank(),
                compartment(), pump(),
                db::Param::textOrNull(picDLOCAL->isEnabled() ? txtDLOCAL->text() : QString()),
                productCode(), codeParam(cmbDOBSRV), codeParam(cmbDACAOSITCA)});
}

// The form's checks do not cover every place (a compartment, an alteration): an event already
// stored on the same date at the same place is then refused by the key.
common::OwnMessages frmVurezHistrVazmnM::ownMessages() const {
    return {{db::kDuplicateKey, QStringLiteral("Já existe um vazamento cadastrado nesta data "
                                               "neste mesmo local.")}};
}

void frmVurezHistrVazmnM::updateRecord(db::Database& db) {
    Alterar_Vazamento(db);
}

void frmVurezHistrVazmnM::Alterar_Vazamento(db::Database& db) {
    ui::BusyCursor busy;
    // The event as the list handed it over: statement, kind and its whole key.
    const ShownStatement& s = statement();
    const QString condition = QStringLiteral(
        " WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND AVAZMN = ? AND ILOCAL = ? "
        "AND NTANQU = ? AND NCOMPR = ? AND NBOMBA = ?");
    const db::Params key = {s.NMUNCP,
                            s.NSEQNC,
                            kind_.itanqu,
                            db::Param::fromVariant(chave.value(0)),
                            db::Param::fromVariant(chave.value(1)),
                            db::Param::fromVariant(chave.value(2)),
                            db::Param::fromVariant(chave.value(3)),
                            db::Param::fromVariant(chave.value(4))};
    // Each column the alteration writes is written as stored while its field is untouched.
    const db::Param action = kept(cmbDOBSRV, codeParam(cmbDOBSRV));
    const db::Param situation = kept(cmbDACAOSITCA, codeParam(cmbDACAOSITCA));
    // A product is asked for only when another was chosen.
    const auto product = [this] {
        return ui::showsStored(cmbNCOMBS) ? kept(cmbNCOMBS, db::Param()) : db::Param(productCode());
    };
    const QString where = location();

    db::Params params;
    QString sql;
    if (where == QLatin1String("T")) {
        sql = QStringLiteral("UPDATE TB_POSTOVAZMN SET NCOMPR = ?, NCOMBS = ?, DACAO = ?, "
                             "DACAOSITCA = ?");
        const db::Param ncompr = kept(cmbNCOMPR, compartment());
        params = {ncompr, product(), action, situation};
        // The compartment is part of the event's key: the list finds the event under the new one.
        keyChangedTo(
            {chave.value(0), chave.value(1), chave.value(2), ncompr.integer(), chave.value(4)});
    } else if (where == QLatin1String("O")) {
        sql = QStringLiteral("UPDATE TB_POSTOVAZMN SET NCOMBS = ?, DACAO = ?, DACAOSITCA = ?, "
                             "DLOCAL = ?");
        params = {product(), action, situation,
                  kept(txtDLOCAL, db::Param::textOrNull(txtDLOCAL->text()))};
    } else {
        sql = QStringLiteral("UPDATE TB_POSTOVAZMN SET DACAO = ?, DACAOSITCA = ?");
        params = {action, situation};
    }
    params.insert(params.end(), key.begin(), key.end());
    updateOpenedRow(db, sql + condition, params);
}

} // namespace veq::forms::leaks
