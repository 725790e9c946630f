#include "forms/OwnerFrame.h"

#include "common/SharedState.h"
#include "forms/EntryForm.h"
#include "forms/EquipmentFields.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace veq::forms {

AddressRules ownerRules(bool aboveground) {
    AddressRules r;
    r.otherStateStyle = aboveground ? ui::Critical : ui::OkOnly;
    r.cepMismatchStyle = aboveground ? ui::Critical : ui::OkOnly;
    r.cepMismatchTitle = QStringLiteral("VEQ");
    r.cepEmpty = QStringLiteral("Preenchimento Obrigatório do CEP.");
    r.cepShort = QStringLiteral("Preenchimento Incorreto do CEP.");
    return r;
}

bool unknownOwnerKind(const QString& code) {
    return !code.isEmpty() && entryOf(proprietarioWords(), code) < 0;
}

namespace {

bool ownerStored(const ShownStatement& s, const QString& table, const QString& itemColumn, int item,
                 const QString& itanqu) {
    db::Params params{s.NMUNCP, s.NSEQNC, item};
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
                      .arg(table, itemColumn);
    if (!itanqu.isEmpty()) {
        sql += QStringLiteral(" AND ITANQU = ?");
        params.emplace_back(itanqu);
    }
    return !dbVurez().query(sql, params).isEmpty();
}

} // namespace

bool ownerRowShown(const ShownStatement& statement, const QString& kind, const QString& table,
                   const QString& itemColumn, int item, const QString& itanqu) {
    return kind == QLatin1String("O") ||
           (unknownOwnerKind(kind) && ownerStored(statement, table, itemColumn, item, itanqu));
}

void ownerKindChanged(const QComboBox* cmbIPROPR, QGroupBox* fraProp) {
    const QString code = chosenCode(cmbIPROPR);
    if (code == QLatin1String("O")) {
        fraProp->setEnabled(true);
        fraProp->show();
    } else if (!code.isEmpty() && !unknownOwnerKind(code)) {
        fraProp->hide();
    }
}

void reportConditionLeft(const QComboBox* condition, ui::MaskEdBox* date, QWidget* next) {
    if (chosenCode(condition) == QLatin1String("R")) {
        date->setEnabled(true);
        leadTo(date);
        return;
    }
    date->setText(QString());
    leadTo(next);
    date->setEnabled(false);
}

void applyReportDateRule(QComboBox* condition, ui::MaskEdBox* date) {
    QObject::connect(condition, &QComboBox::currentIndexChanged, date, [condition, date] {
        const bool done = chosenCode(condition) == QLatin1String("R");
        if (!done)
            date->setText(QString());
        date->setEnabled(done);
    });
    ui::setCausesValidation(condition, false);
}

void showReportCondition(QComboBox* condition, ui::MaskEdBox* date, const db::Field& stored,
                         const db::Field& storedDate) {
    const QString notAvailable = QStringLiteral("ND");
    QVariant shown = stored.isNull() ? QVariant(notAvailable) : stored.value();
    if (storedDate.toDate().isValid())
        shown = QStringLiteral("R");
    else if (shown.toString() == QLatin1String("R"))
        shown = notAvailable;
    chooseCode(condition, shown);
    holdShown(condition, stored);
    date->setEnabled(chosenCode(condition) == QLatin1String("R"));
    showDate(date, storedDate);
}

bool checkOwner(const AddressBlock& prop) {
    const AddressValues v = prop.values();
    if (!runChecks({
            {[&] { return v.razaoSocial.isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório da Razão Social"), prop.txtDRAZAOSOCIL},
            {[&] { return v.contato.isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Nome para Contato"), prop.txtDCONTT},
            {[&] { return v.logradouro.isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Endereço"), prop.txtDLOGRD},
            {[&] { return v.numero.isEmpty() && v.complemento.isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"),
             prop.txtNLOGRD},
            {[&] { return v.cep.isEmpty(); }, QStringLiteral("Preenchimnto Obrigatório do CEP"),
             prop.txtCCEP},
            {[&] { return v.cep.size() < 8; }, prop.rules().cepShortMessage(), prop.txtCCEP},
            {[&] { return v.nomeMunicipio.isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Município"), prop.cmbNMUNCP},
        }))
        return false;
    // This one box is a plain one.
    const auto cep = consscep(prop.txtCCEP->Text(), prop.municipio());
    if (cep && !cep->isEmpty()) {
        fieldError(QStringLiteral("CEP Inválido para o Município"), prop.txtCCEP, 0);
        return false;
    }
    return runChecks({
        {[&] { return v.ddd.isEmpty(); }, QStringLiteral("Preenchimento Obrigatório do DDD"),
         prop.txtNDDD},
        {[&] { return dddWrong(v.ddd); }, prop.rules().dddWrong, prop.txtNDDD,
         prop.rules().dddWrongStyle},
        {[&] { return v.telefone.isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Telefone"), prop.txtNTELFN},
        {[&] { return v.telefone.size() < 7; },
         QStringLiteral("Preenchimento Incorreto do Telefone."), prop.txtNTELFN},
        {[&] { return !v.fax.isEmpty() && v.fax.size() < 7; },
         QStringLiteral("Preenchimento Incorreto do FAX."), prop.txtNFAX},
    });
}

db::Params ownerColumns(const AddressBlock& prop) {
    const AddressValues v = prop.values();
    // The owner row is written anew at every save: each column the operator left untouched is
    // written as it was stored.
    const AddressBlock& p = prop;
    return {kept(p.txtDRAZAOSOCIL, v.razaoSocial), kept(p.txtDCONTT, v.contato),
            kept(p.txtDLOGRD, v.logradouro), kept(p.txtNLOGRD, numberOrNull(v.numero)),
            kept(p.txtDLOGRDCOMPM, db::Param::textOrNull(v.complemento)),
            kept(p.txtDBAIRR, db::Param::textOrNull(v.bairro)),
            kept(p.txtCCEP, numberOrNull(v.cep)), kept(p.txtnMuncp, prop.municipio()),
            // The name is kept whenever the state is known, home state included.
            kept(p.cmbNMUNCP, v.uf.isEmpty() ? db::Param() : db::Param(v.nomeMunicipio)),
            kept(p.txtNDDD, numberOrNull(v.ddd)), kept(p.txtNTELFN, numberOrNull(v.telefone)),
            kept(p.txtNFAX, numberOrNull(v.fax)),
            kept(p.txtDEMAIL, db::Param::textOrNull(v.email))};
}

void insertOwner(db::Database& db, const ShownStatement& s, const QString& table,
                 const QString& itemColumn, const QString& itanqu, int item,
                 const AddressBlock& prop) {
    db::Params values{s.NMUNCP, s.NSEQNC, s.AINFRM, itanqu, item};
    const db::Params columns = ownerColumns(prop);
    values.insert(values.end(), columns.begin(), columns.end());
    db.execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, ITANQU, %2, DRAZAOSOCIL, "
                              "DCONTT, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, "
                              "NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX, DEMAIL) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(table, itemColumn),
               values);
}

void deleteOwner(db::Database& db, const ShownStatement& s, const QString& table,
                 const QString& itemColumn, const QString& itanqu, int item) {
    db.execute(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND "
                              "%2 = ?")
                   .arg(table, itemColumn),
               {s.NMUNCP, s.NSEQNC, itanqu, item});
}

} // namespace veq::forms
