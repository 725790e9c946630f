#include "forms/operations/frmVurezMovmnM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/operations/Records.h"
#include "forms/operations/frmVurezMovmn.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::operations {

namespace {

const QString kProductTaken = QStringLiteral("Este Produto já está cadastrado.");

QLabel* label(const QString& text, QWidget* parent, double left, double top, double width) {
    auto* l = new QLabel(text, parent);
    ui::setGeometryTwips(l, left, top, width, 240);
    return l;
}

void discardKey(int& keyAscii) {
    keyAscii = 0;
}

} // namespace

frmVurezMovmnM::frmVurezMovmnM() : MaintenanceForm(QStringLiteral("Movimentação Mensal Média")) {}

EntryForm& frmVurezMovmnM::listForm() {
    return ui::instance<frmVurezMovmn>();
}

void frmVurezMovmnM::createBody() {
    fra1 = new QGroupBox(this);
    ui::setGeometryTwips(fra1, 172, 480, 9870, 2400);

    label(QStringLiteral("Produto"), fra1, 240, 300, 3000);
    picNCOMBS = new QWidget(fra1);
    ui::setGeometryTwips(picNCOMBS, 240, 540, 4200, 330);
    cmbNCOMBS = new QComboBox(picNCOMBS);
    ui::setGeometryTwips(cmbNCOMBS, 0, 0, 4200, 315);

    label(QStringLiteral("Produto - Outros"), fra1, 4680, 300, 3000);
    picDCOMBS = new QWidget(fra1);
    ui::setGeometryTwips(picDCOMBS, 4680, 540, 4950, 330);
    txtDCOMBS = new QLineEdit(picDCOMBS);
    ui::setGeometryTwips(txtDCOMBS, 0, 0, 4950, 315);
    applyColumnRule(txtDCOMBS, u"TB_POSTOMOVMN", u"DCOMBS");

    label(QStringLiteral("Quantidade"), fra1, 240, 1140, 1800);
    txtQCOMBS = new QLineEdit(fra1);
    ui::setGeometryTwips(txtQCOMBS, 240, 1380, 1800, 315);
    applyColumnRule(txtQCOMBS, u"TB_POSTOMOVMN", u"QCOMBS");

    label(QStringLiteral("Unidade de Medida"), fra1, 2280, 1140, 2000);
    cmbCUNIDDMEDDA = new QComboBox(fra1);
    ui::setGeometryTwips(cmbCUNIDDMEDDA, 2280, 1380, 1800, 315);

    // Nothing but the form's activation opens the fields.
    fra1->setEnabled(false);

    ui::onKeyPress(cmbNCOMBS, [](int& key) { discardKey(key); });
    ui::onKeyPress(cmbCUNIDDMEDDA, [](int& key) { discardKey(key); });
    ui::onKeyPress(txtDCOMBS, [](int& key) { common::Trocar_Apostrofo(key); });
    ui::onLostFocus(cmbNCOMBS, this, &frmVurezMovmnM::cmbNCOMBS_LostFocus);
}

void frmVurezMovmnM::trackFields(ui::ChangeTracker& t) {
    t.addFields({cmbNCOMBS, txtDCOMBS, txtQCOMBS, cmbCUNIDDMEDDA});
}

void frmVurezMovmnM::loadForm() {
    ui::BusyCursor busy;
    const db::Recordset products =
        dbVurez().query(QStringLiteral("SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE NCOMBS > 100 "
                                       "AND NCOMBS NOT IN (109, 119, 129, 132) ORDER BY NCOMBS"));
    for (int r = 0; r < products.recordCount(); ++r)
        cmbNCOMBS->addItem(products.at(r, 1).toString(), products.at(r, 0).toInt());
    cmbNCOMBS->setCurrentIndex(-1);
}

void frmVurezMovmnM::prepare(bool including) {
    ui::BusyCursor busy;
    if (including) {
        fra1->setEnabled(true);
        cmbNCOMBS->setEnabled(true);
        cmbNCOMBS->setFocus(Qt::OtherFocusReason);
    } else if (mode().alters()) {
        fra1->setEnabled(true);
        picNCOMBS->setEnabled(false);
        QWidget* first = txtDCOMBS->text().isEmpty() ? static_cast<QWidget*>(txtQCOMBS) : txtDCOMBS;
        focusField(first);
    }
}

void frmVurezMovmnM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    // A code the dictionaries do not hold (imported data) is shown as the code itself.
    const db::Recordset row = dbVurez().query(
        QStringLiteral(
            "SELECT COALESCE(c.DCOMBS, CAST(NULLIF(m.NCOMBS, 0) AS TEXT)) AS PRODUTO, "
            "m.NCOMBS, m.DCOMBS, m.QCOMBS, m.CUNIDDMEDDA, "
            "COALESCE(u.CSIGLAUNIDDMEDDA, CAST(NULLIF(m.CUNIDDMEDDA, 0) AS TEXT)) AS "
            "CSIGLAUNIDDMEDDA FROM TB_POSTOMOVMN m LEFT JOIN DICNRCOMBS c ON c.NCOMBS = "
            "m.NCOMBS LEFT JOIN DICNRUNIDDMEDDA u ON u.CUNIDDMEDDA = m.CUNIDDMEDDA WHERE "
            "m.NMUNCP = ? AND m.NSEQNC = ? AND m.NCOMBS = ? AND m.NSEQNCCOMBS = ?"),
        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0)),
         db::Param::fromVariant(key.value(1))});
    if (row.isEmpty())
        return;
    // The product cannot change on Alterar: one the list does not offer is shown all the same.
    chooseCode(cmbNCOMBS, row.field(QStringLiteral("NCOMBS")).value(),
               row.field(QStringLiteral("PRODUTO")).toString());
    NSEQNCCOMBS = key.value(1).toInt();
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    // The description belongs to "Outros"; another product's stays as stored, unseen.
    if (key.value(0).toInt() == kOutros) {
        showText(txtDCOMBS, row.field(QStringLiteral("DCOMBS")));
        txtDCOMBS->setEnabled(true);
    } else {
        holdShown(txtDCOMBS, row.field(QStringLiteral("DCOMBS")));
        txtDCOMBS->setEnabled(false);
    }
    showNumber(txtQCOMBS, row.field(QStringLiteral("QCOMBS")));
    // The unit comes as it is stored: the list of units is filled only by choosing a product.
    cmbCUNIDDMEDDA->clear();
    const db::Field unit = row.field(QStringLiteral("CUNIDDMEDDA"));
    if (!unit.isNull())
        addUnit(row.field(QStringLiteral("CSIGLAUNIDDMEDDA")).toString(), unit.toInt());
    showCode(cmbCUNIDDMEDDA, unit);
}

// Only "Outros" has a description of its own.
db::Param frmVurezMovmnM::descriptionParam(int code) const {
    return code == kOutros ? textOrNull(txtDCOMBS->text()) : db::Param();
}

int frmVurezMovmnM::productCode() const {
    return cmbNCOMBS->currentIndex() < 0 ? 0 : cmbNCOMBS->currentData().toInt();
}

void frmVurezMovmnM::addUnit(const QString& abbreviation, int code) {
    cmbCUNIDDMEDDA->addItem(abbreviation, code);
}

void frmVurezMovmnM::cmbNCOMBS_LostFocus() {
    if (cmbNCOMBS->currentText().isEmpty())
        return;
    cmbCUNIDDMEDDA->clear();
    picDCOMBS->setEnabled(false);
    // The description belongs to "Outros" only: it goes with the choice that closes it.
    if (productCode() != kOutros)
        txtDCOMBS->clear();
    leadTo(txtQCOMBS);
    const int code = productCode();
    if (code == 131) {
        addUnit(QStringLiteral("m³"), 1201);
    } else if (code == 133 || code == 135) {
        addUnit(QStringLiteral("kg"), 2101);
    } else if (code == kOutros) {
        const db::Recordset units = dbVurez().query(QStringLiteral(
            "SELECT CUNIDDMEDDA, CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE (CUNIDDMEDDA > 1200 "
            "AND CUNIDDMEDDA < 1299) OR (CUNIDDMEDDA > 2100 AND CUNIDDMEDDA < 2105) ORDER BY "
            "CASE WHEN CUNIDDMEDDA < 1299 THEN 0 ELSE 1 END, CUNIDDMEDDA"));
        for (int r = 0; r < units.recordCount(); ++r)
            addUnit(units.at(r, 1).toString(), units.at(r, 0).toInt());
        picDCOMBS->setEnabled(true);
        leadTo(txtDCOMBS);
    } else {
        addUnit(QStringLiteral("L"), 1203);
    }
    // The operator chooses the unit, even when there is only one.
    cmbCUNIDDMEDDA->setCurrentIndex(-1);
    VerificaAlteracao();
}

bool frmVurezMovmnM::Consistir_Movimentacao() {
    const bool include = including();
    return runChecks({
        {[&] { return cmbNCOMBS->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Produto."), cmbNCOMBS},
        {[&] {
             if (!include)
                 return false;
             NSEQNCCOMBS = 1;
             if (productCode() == kOutros) {
                 NSEQNCCOMBS = nextOutrosNumber(dbVurez());
                 return false;
             }
             return productDeclared(dbVurez(), statement(), productCode());
         },
         kProductTaken, cmbNCOMBS},
        {[&] { return include && productCode() == kOutros && txtDCOMBS->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Descrição do Produto (Produto-Outros)."),
         txtDCOMBS},
        {[&] { return txtQCOMBS->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade."), txtQCOMBS},
        {[&] { return quantityMalformed(txtQCOMBS->text()); },
         QStringLiteral("Preenchimento Incorreto da Quantidade."), txtQCOMBS},
        {[&] { return cmbCUNIDDMEDDA->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Unidade de Medida."), cmbCUNIDDMEDDA},
    });
}

common::OwnMessages frmVurezMovmnM::ownMessages() const {
    return {{db::kDuplicateKey, kProductTaken}};
}

QVariantList frmVurezMovmnM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int code = productCode();
    tellAfterSave(Gravar_Subtotal(db, statement(), code, [&] {
        db.execute(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                                  "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, ?, "
                                  "?, ?, ?, ?)"),
                   {s.NMUNCP, s.NSEQNC, s.AINFRM, code, NSEQNCCOMBS, descriptionParam(code),
                    quantityParam(txtQCOMBS->text()), cmbCUNIDDMEDDA->currentData().toInt()});
    }));
    return {code, NSEQNCCOMBS};
}

void frmVurezMovmnM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int code = chave.value(0).toInt();
    // The row opened, by its product and its sequence as stored: a product may have several.
    tellAfterSave(Gravar_Subtotal(db, statement(), code, [&] {
        updateOpenedRow(db,
                        QStringLiteral("UPDATE TB_POSTOMOVMN SET DCOMBS = ?, QCOMBS = ?, "
                                       "CUNIDDMEDDA = ? WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                       "NCOMBS = ? AND NSEQNCCOMBS = ?"),
                        {kept(txtDCOMBS, descriptionParam(code)),
                         kept(txtQCOMBS, quantityParam(txtQCOMBS->text())),
                         kept(cmbCUNIDDMEDDA, cmbCUNIDDMEDDA->currentData().toInt()), s.NMUNCP,
                         s.NSEQNC, db::Param::fromVariant(chave.value(0)),
                         db::Param::fromVariant(chave.value(1))});
    }));
}

} // namespace veq::forms::operations
