#include "forms/gas/frmVurezGasBatriM.h"

#include "common/SharedState.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace veq::forms::gas {

frmVurezGasBatriM::frmVurezGasBatriM()
    : GasItemForm(batteryKind(), QStringLiteral("Bateria de Armazenagem"),
                  QStringLiteral("Preenchimento Incorreto do DDD")) {}

void frmVurezGasBatriM::createItemFields() {
    // The cylinders between the two dates, as the tab order takes them.
    label(fraItem, QStringLiteral("Nº de Cilindros"), 4150, kFirstRow, 1400);
    txtQCILND = new QLineEdit(fraItem);
    applyColumnRule(txtQCILND, u"TB_POSTOGASBATRI", u"QCILND");
    txtQCILND->setAlignment(Qt::AlignCenter);
    ui::setGeometryTwips(txtQCILND, 5600, kFirstRow, 500, 285);
    ui::setGeometryTwips(lblAMANTN, 6250, kFirstRow + 30, 2300, 240);
    ui::setGeometryTwips(mskAMANTN, 8550, kFirstRow, 1200, 285);
    // Tab order as the fields are listed: number, installation, cylinders, maintenance, owner.
    setTabOrder(mskAINSTL, txtQCILND);
    setTabOrder(txtQCILND, mskAMANTN);
    setTabOrder(mskAMANTN, cmbIPROPR);
    setTabOrder(cmbIPROPR, cmbISITCA);
}

void frmVurezGasBatriM::fillItemFields(const db::Recordset& row) {
    showNumber(txtQCILND, row.field(QStringLiteral("QCILND")));
}

QString frmVurezGasBatriM::installAfterMaintenanceMessage() const {
    return QStringLiteral(
        "Data da Última Instalação Deve Ser Menor ou Igual a Data da Última Manutenção.");
}

void frmVurezGasBatriM::trackFields(ui::ChangeTracker& t) {
    t.addFields({txtNBATRI, mskAINSTL, txtQCILND, mskAMANTN, cmbIPROPR, cmbISITCA});
    trackOwner(t);
}

void frmVurezGasBatriM::prepare(bool including) {
    fraBateria->show();
    fraBateria->setEnabled(true);
    txtNBATRI->setReadOnly(!including);
    focusField(including ? static_cast<QWidget*>(txtNBATRI) : mskAINSTL);
}

bool frmVurezGasBatriM::Consistir_Equipamento() {
    const bool including = this->including();
    return runChecks({
               {[&] { return txtNBATRI->text().isEmpty(); },
                QStringLiteral("Preenchimento Obrigatório do Número da Bateria"), txtNBATRI},
               {[&] { return including && numberTaken(); }, kBatteryTaken, txtNBATRI},
           }) &&
           Consistir_DataInstalacao() &&
           runChecks({
               {[&] { return txtQCILND->text().isEmpty(); },
                QStringLiteral("Preenchimento Obrigatório da Quantidade de Cilindros"), txtQCILND},
           }) &&
           Consistir_ManutencaoSituacao(
               QStringLiteral("Preenchimento Obrigatório da Situação do Tanque"));
}

common::OwnMessages frmVurezGasBatriM::ownMessages() const {
    return {{db::kDuplicateKey, kBatteryTaken}};
}

bool frmVurezGasBatriM::validate() {
    return Consistir_Equipamento() && (!ownerShown() || Consistir_Proprietario());
}

QVariantList frmVurezGasBatriM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int number = wholeNumberIn(txtNBATRI);
    db.execute(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, "
                              "AINSTL, QCILND, AMANTNULTMA, IPROPR, ISITCA) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, number, installDate(), wholeNumberIn(txtQCILND),
                maintenanceDate(), IPROPRTag(), ISITCATag()});
    writeOwnerRow(db);
    return {static_cast<qlonglong>(number)};
}

void frmVurezGasBatriM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    db::Params values{kept(mskAINSTL, installDate()), kept(txtQCILND, wholeNumberIn(txtQCILND))};
    const db::Params common = commonColumns();
    values.insert(values.end(), common.begin(), common.end());
    // The battery the list opened, by its stored number.
    values.insert(values.end(), {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(chave.value(0))});
    updateOpenedRow(db,
                    QStringLiteral("UPDATE TB_POSTOGASBATRI SET AINSTL = ?, QCILND = ?, "
                                   "AMANTNULTMA = ?, IPROPR = ?, ISITCA = ? "
                                   "WHERE NMUNCP = ? AND NSEQNC = ? AND NBATRI = ?"),
                    values);
    writeOwnerRow(db);
}

EntryForm& frmVurezGasBatriM::listForm() {
    return ui::instance<frmVurezGasBatri>();
}

} // namespace veq::forms::gas
