#include "forms/station/frmVurezDistr.h"

#include "common/NumberText.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "core/TableRegistry.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "platform/db/Database.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace veq::forms::station {

frmVurezDistr::frmVurezDistr() : MaintenanceForm(QStringLiteral("Distribuidora e Fornecedoras")) {}

void frmVurezDistr::createBody() {
    fraEmprs = new QGroupBox(this);
    ui::setGeometryTwips(fraEmprs, 172, 480, 9870, 840);
    auto* cadastrada = new QLabel(QStringLiteral("Empresa Cadastrada"), fraEmprs);
    ui::setGeometryTwips(cadastrada, 120, 120, 3000, 240);
    auto* descricao = new QLabel(QStringLiteral("Descrição"), fraEmprs);
    ui::setGeometryTwips(descricao, 120, 450, 1000, 240);
    txtNomeEmpresa = new QLineEdit(fraEmprs);
    txtNomeEmpresa->setReadOnly(true);
    txtNomeEmpresa->setFocusPolicy(Qt::NoFocus);
    ui::setGeometryTwips(txtNomeEmpresa, 1200, 420, 8400, 285);

    fraDistrForn = new QGroupBox(QStringLiteral("Cadastro das Distribuidora/Fornecedoras:"), this);
    ui::setGeometryTwips(fraDistrForn, 172, 1400, 9870, 2400);
    block = new AddressBlock(fraDistrForn, u"TB_POSTODISTRFORNC", AddressRules::distributor(), 300);

    fraTipo = new QGroupBox(QStringLiteral("Tipo:"), this);
    ui::setGeometryTwips(fraTipo, 172, 3900, 4000, 660);
    Option1[0] = new ui::OptionButton(QStringLiteral("Distribuidora"), fraTipo, 0);
    ui::setGeometryTwips(Option1[0], 240, 270, 1700, 285);
    Option1[1] = new ui::OptionButton(QStringLiteral("Fornecedora"), fraTipo, 1);
    ui::setGeometryTwips(Option1[1], 2100, 270, 1700, 285);
    Option1[0]->setChecked(true);
    for (ui::OptionButton* option : Option1) {
        connect(option, &ui::OptionButton::Click, this, &frmVurezDistr::Option1_Click);
        ui::onLostFocus(option, [this] { VerificaAlteracao(); });
    }
}

void frmVurezDistr::trackFields(ui::ChangeTracker& tracker) {
    tracker.addFields({block->txtDRAZAOSOCIL, block->txtDCONTT, block->txtDLOGRD, block->txtNLOGRD,
                       block->txtDLOGRDCOMPM, block->txtCCEP, block->txtDBAIRR, block->txtNDDD,
                       block->txtNTELFN, block->txtNFAX, block->txtDEMAIL, block->cmbNMUNCP,
                       block->txtMUNCPUF});
    tracker.addValue([this] { return TipoDistrForn; });
}

void frmVurezDistr::prepare(bool including) {
    Q_UNUSED(including);
    fraDistrForn->setEnabled(true);
    focusField(block->txtDRAZAOSOCIL);
    TipoDistrForn = Option1[0]->isChecked() ? QStringLiteral("D") : QStringLiteral("F");
}

void frmVurezDistr::prepareInclude() {
    txtNomeEmpresa->setText(statement().RazaoSocial);
    JaeDistribuidora.clear();
}

void frmVurezDistr::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    txtNomeEmpresa->setText(s.RazaoSocial);
    const db::Recordset row =
        dbVurez().query(QStringLiteral("SELECT * FROM TB_POSTODISTRFORNC WHERE NMUNCP = ? AND "
                                       "NSEQNC = ? AND NIDENT = ?"),
                        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    block->showStored(row, QStringLiteral("NMUNCPDISTRFORNC"), QStringLiteral("DMUNCPDISTRFORNC"));
    // Shown without the blanks around it; kept as stored while untouched.
    if (const QString contato = block->txtDCONTT->text(); contato != contato.trimmed()) {
        block->txtDCONTT->setText(contato.trimmed());
        holdShown(block->txtDCONTT, row.field(QStringLiteral("DCONTT")));
    }
    const db::Field tipo = row.field(QStringLiteral("IDISTRFORNC"));
    const bool distribuidora = tipo.toString() == QStringLiteral("D");
    // Set before the option, whose Click applies the one-distributor rule.
    JaeDistribuidora = distribuidora ? QStringLiteral("Sim") : QString();
    selectTipo(distribuidora);
    for (ui::OptionButton* option : Option1)
        holdShown(option, tipo);
}

std::optional<QString> frmVurezDistr::consscep(const QString& cepText, int nmuncp, int* agency) {
    return forms::consscep(cepText, nmuncp, agency);
}

bool frmVurezDistr::hasOtherDistributor() {
    const ShownStatement& s = statement();
    return !dbVurez()
                .query(QStringLiteral("SELECT IDISTRFORNC FROM TB_POSTODISTRFORNC WHERE NMUNCP = ? "
                                      "AND NSEQNC = ? AND IDISTRFORNC = 'D'"),
                       {s.NMUNCP, s.NSEQNC})
                .isEmpty();
}

void frmVurezDistr::selectTipo(bool distribuidora) {
    {
        const QSignalBlocker quiet0(Option1[0]);
        const QSignalBlocker quiet1(Option1[1]);
        Option1[distribuidora ? 0 : 1]->setChecked(true);
    }
    TipoDistrForn = distribuidora ? QStringLiteral("D") : QStringLiteral("F");
}

void frmVurezDistr::Option1_Click() {
    common::runTrapped([this] {
        if (!Option1[0]->isChecked()) {
            selectTipo(false);
            return;
        }
        if (!JaeDistribuidora.isEmpty()) {
            selectTipo(true); // the row being altered is the distributor itself
            return;
        }
        if (hasOtherDistributor()) {
            ui::MsgBox(QStringLiteral("Só Pode Existir uma Distribuidora para este Vurez"),
                       ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
            selectTipo(false);
        } else {
            selectTipo(true);
        }
    });
}

bool frmVurezDistr::Consistir_Distribuidora() {
    AddressBlock& b = *block;
    const bool valid = runChecks({
        {[&] { return b.txtDRAZAOSOCIL->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Razão Social"), b.txtDRAZAOSOCIL},
        {[&] { return b.txtDCONTT->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Nome para Contato"), b.txtDCONTT},
        {[&] { return b.txtDLOGRD->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Endereço"), b.txtDLOGRD},
        {[&] {
             return b.txtNLOGRD->text().isEmpty() && b.txtDLOGRDCOMPM->text().trimmed().isEmpty();
         },
         QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"), b.txtNLOGRD},
        {[&] { return b.txtCCEP->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do CEP"), b.txtCCEP},
        {[&] { return b.txtCCEP->ClipText().size() < 8; }, b.rules().cepShortMessage(), b.txtCCEP},
        {[&] { return b.cmbNMUNCP->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Município"), b.cmbNMUNCP},
        {[&] {
             const auto message = consscep(b.txtCCEP->Text(), wholeNumberIn(b.txtnMuncp));
             return message && !message->isEmpty();
         },
         QStringLiteral("CEP Inválido para o Município"), b.txtCCEP},
        {[&] { return b.txtNDDD->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do DDD."), b.txtNDDD},
        {[&] { return dddWrong(b.txtNDDD->text()); }, b.rules().dddWrong, b.txtNDDD},
        {[&] { return b.txtNTELFN->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Telefone."), b.txtNTELFN},
        {[&] { return b.txtNTELFN->ClipText().size() < 7; },
         QStringLiteral("Preenchimento Incorreto do Telefone."), b.txtNTELFN},
        {[&] {
             const auto n = b.txtNFAX->ClipText().size();
             return n >= 1 && n < 7;
         },
         QStringLiteral("Preenchimento Incorreto do FAX."), b.txtNFAX},
    });
    if (!valid)
        return false;
    // The one-distributor rule: the row is turned into a supplier, which Ok can then save.
    if (JaeDistribuidora.isEmpty() && Option1[0]->isChecked()) {
        if (hasOtherDistributor()) {
            ui::MsgBox(QStringLiteral("Só Pode Existir uma Distribuidora para este Vurez"),
                       ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
            selectTipo(false);
            return false;
        }
        selectTipo(true);
    }
    return true;
}

db::Params frmVurezDistr::addressParams() const {
    const AddressValues v = block->values();
    const AddressBlock& b = *block;
    return {kept(b.txtDRAZAOSOCIL, v.razaoSocial),
            kept(QList<QAbstractButton*>{Option1[0], Option1[1]}, TipoDistrForn),
            kept(b.txtDCONTT, v.contato),
            kept(b.txtDLOGRD, v.logradouro),
            kept(b.txtNLOGRD, numberOrNull(v.numero)),
            kept(b.txtDLOGRDCOMPM, textOrNull(v.complemento)),
            kept(b.txtDBAIRR, textOrNull(v.bairro)),
            kept(b.txtCCEP, v.cep.toLongLong()),
            kept(b.txtnMuncp, numberOrNull(v.municipio))};
}

db::Params frmVurezDistr::contactParams(const db::Param& typedName) const {
    const AddressValues v = block->values();
    const AddressBlock& b = *block;
    return {kept(b.cmbNMUNCP, typedName), kept(b.txtNDDD, common::typedWhole(v.ddd).value_or(0)),
            kept(b.txtNTELFN, common::typedWhole(v.telefone).value_or(0)),
            kept(b.txtNFAX, numberOrNull(v.fax)), kept(b.txtDEMAIL, textOrNull(v.email))};
}

QVariantList frmVurezDistr::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const AddressValues v = block->values();
    // NIDENT is unique over the whole table; read inside the save's transaction.
    const core::Table& table = core::table(u"TB_POSTODISTRFORNC");
    const qlonglong nident = core::freeNumber(db, table, *table.column(u"NIDENT")).value_or(1);
    db::Params params{s.NMUNCP, s.NSEQNC, s.AINFRM, nident};
    for (const db::Param& p : addressParams())
        params.push_back(p);
    // The typed name is kept whenever a municipality was chosen.
    for (const db::Param& p :
         contactParams(v.uf.isEmpty() ? db::Param() : db::Param(v.nomeMunicipio)))
        params.push_back(p);
    db.execute(QStringLiteral("INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, "
                              "DRAZAOSOCIL, IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, DLOGRDCOMPM, "
                              "DBAIRR, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, "
                              "NFAX, DEMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?)"),
               params);
    return {nident};
}

void frmVurezDistr::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const AddressValues v = block->values();
    db::Params params = addressParams();
    // A home-state municipality is named by its number alone.
    for (const db::Param& p :
         contactParams(v.uf == QStringLiteral("SP") ? db::Param() : db::Param(v.nomeMunicipio)))
        params.push_back(p);
    params.push_back(s.NMUNCP);
    params.push_back(s.NSEQNC);
    params.push_back(db::Param::fromVariant(chave.value(0)));
    updateOpenedRow(
        db,
        QStringLiteral("UPDATE TB_POSTODISTRFORNC SET DRAZAOSOCIL = ?, IDISTRFORNC = ?, "
                       "DCONTT = ?, DLOGRD = ?, NLOGRD = ?, DLOGRDCOMPM = ?, DBAIRR = ?, "
                       "CCEP = ?, NMUNCPDISTRFORNC = ?, DMUNCPDISTRFORNC = ?, NDDD = ?, "
                       "NTELFN = ?, NFAX = ?, DEMAIL = ? WHERE NMUNCP = ? AND NSEQNC = ? "
                       "AND NIDENT = ?"),
        params);
}

EntryForm& frmVurezDistr::listForm() {
    return ui::instance<frmVurezDistrConsl>();
}

} // namespace veq::forms::station
