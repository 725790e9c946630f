#include "forms/gas/GasItemForm.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/EntryForm.h"
#include "forms/EquipmentFields.h"
#include "forms/OwnerFrame.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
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
#include <QPushButton>

namespace veq::forms::gas {

const GasKind& batteryKind() {
    static const GasKind k{QStringLiteral("TB_POSTOGASBATRI"),
                           QStringLiteral("TB_POSTOGASBATRIPROPR"), QString(),
                           QStringLiteral("NBATRI")};
    return k;
}

const GasKind& compressorKind() {
    static const GasKind k{QStringLiteral("TB_POSTOGASCOMPR"),
                           QStringLiteral("TB_POSTOGASCOMPRPROPR"),
                           QStringLiteral("TB_POSTOGASCOMPRBATRI"), QStringLiteral("NCOMPR")};
    return k;
}

const GasKind& dispenserKind() {
    static const GasKind k{QStringLiteral("TB_POSTOGASBOMBA"),
                           QStringLiteral("TB_POSTOGASBOMBAPROPR"),
                           QStringLiteral("TB_POSTOGASBOMBABATRI"), QStringLiteral("NBOMBA")};
    return k;
}

QString decodedOwnerSql() {
    return caseExpression(QStringLiteral("IPROPR"), proprietarioWords(),
                          wordOf(proprietarioWords(), QStringLiteral("O")));
}

QString decodedSituationSql() {
    return caseExpression(QStringLiteral("ISITCA"), situacaoWords(),
                          wordOf(situacaoWords(), QStringLiteral("D")));
}

QString gridText(const QString& column, const db::Field& value) {
    if (value.isNull())
        return {};
    if (column.compare(QLatin1String("AINSTL"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("AMANTNULTMA"), Qt::CaseInsensitive) == 0)
        return shortDateText(db::dateFromStorage(value.value().toString()));
    return value.toString();
}

QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width) {
    auto* l = new QLabel(caption, parent);
    ui::setGeometryTwips(l, left, top + 30, width, 240);
    return l;
}

void discardKeys(int& keyAscii) {
    keyAscii = 0;
}

QDate boxDate(const ui::MaskEdBox* box) {
    if (!box->isComplete())
        return {};
    return common::typedDate(box->Text());
}

namespace {

AddressRules ownerRules(const QString& dddMessage) {
    AddressRules r = AddressRules::owner(true);
    r.cepMismatchTitle = ui::kApplicationTitle;
    r.cepShort = QStringLiteral("Preenchimento Incorreto do CEP.");
    r.dddWrong = dddMessage;
    r.dddWrongStyle = ui::OkOnly;
    r.dddRequired = true;
    return r;
}

} // namespace

GasItemForm::GasItemForm(const GasKind& kind, const QString& identLabel, const QString& dddMessage)
    : MaintenanceForm(kCaption), kind_(kind), identLabel_(identLabel), dddMessage_(dddMessage) {}

void GasItemForm::moveRows(double datesTop, double ownerTop) {
    ui::setGeometryTwips(lblAINSTL, 120, datesTop + 30, 1500, 240);
    ui::setGeometryTwips(mskAINSTL, 1650, datesTop, 1200, 285);
    ui::setGeometryTwips(lblAMANTN, 3000, datesTop + 30, 2300, 240);
    ui::setGeometryTwips(mskAMANTN, 5350, datesTop, 1200, 285);
    ui::setGeometryTwips(lblIPROPR, 120, ownerTop + 30, 1100, 240);
    ui::setGeometryTwips(cmbIPROPR, 1250, ownerTop, 1900, 315);
    ui::setGeometryTwips(lblISITCA, 3300, ownerTop + 30, 900, 240);
    ui::setGeometryTwips(cmbISITCA, 4250, ownerTop, 1600, 315);
}

QString GasItemForm::installAfterMaintenanceMessage() const {
    return QStringLiteral(
        "Data da Instalação Deve Ser Menor ou Igual a Data da Última Manutenção.");
}

void GasItemForm::createBody() {
    lblIdentForm = new QLabel(identLabel_, this);
    ui::setGeometryTwips(lblIdentForm, 172, 480, 9870, 270);
    lblIdentForm->setAlignment(Qt::AlignCenter);

    fraItem = new QGroupBox(this);
    ui::setGeometryTwips(fraItem, 172, 780, 9870, 1500);
    fraItem->setEnabled(false);
    label(fraItem, QStringLiteral("Nº"), 120, 240, 300);
    txtNumero = new QLineEdit(fraItem);
    applyColumnRule(txtNumero, kind_.itemTable, kind_.keyColumn);
    txtNumero->setAlignment(Qt::AlignCenter);
    ui::setGeometryTwips(txtNumero, 480, 240, 600, 285);
    lblAINSTL = label(fraItem, QStringLiteral("Data da Instalação"), 1250, kFirstRow, 1500);
    mskAINSTL = common::maskedBox(common::kDateMask, fraItem);
    ui::setGeometryTwips(mskAINSTL, 2800, kFirstRow, 1200, 285);
    lblAMANTN = label(fraItem, QStringLiteral("Data da Última Manutenção"), 4150, kFirstRow, 2300);
    mskAMANTN = common::maskedBox(common::kDateMask, fraItem);
    ui::setGeometryTwips(mskAMANTN, 6500, kFirstRow, 1200, 285);
    lblIPROPR = label(fraItem, QStringLiteral("Proprietário"), 120, kSecondRow, 1100);
    cmbIPROPR = codedList(fraItem, proprietarioWords());
    ui::setGeometryTwips(cmbIPROPR, 1250, kSecondRow, 1900, 315);
    lblISITCA = label(fraItem, QStringLiteral("Situação"), 3300, kSecondRow, 900);
    cmbISITCA = codedList(fraItem, situacaoWords());
    ui::setGeometryTwips(cmbISITCA, 4250, kSecondRow, 1600, 315);
    createItemFields();

    fraProp = new QGroupBox(QStringLiteral("Proprietário"), this);
    ui::setGeometryTwips(fraProp, 172, 3060, 9870, 2700);
    owner = new AddressBlock(fraProp, kind_.ownerTable, ownerRules(dddMessage_), 240);
    fraProp->hide();

    ui::onKeyPress(cmbIPROPR, discardKeys);
    ui::onKeyPress(cmbISITCA, discardKeys);
    connect(cmbIPROPR, &QComboBox::currentIndexChanged, this, &GasItemForm::cmbIPROPR_Change);
    connect(mskAINSTL, &QLineEdit::textChanged, this, &GasItemForm::mskAINSTL_Change);
    connect(mskAMANTN, &QLineEdit::textChanged, this, &GasItemForm::mskAMANTN_Change);
}

void GasItemForm::trackOwner(ui::ChangeTracker& t) {
    t.addFields({owner->txtDRAZAOSOCIL, owner->txtDCONTT, owner->txtDLOGRD, owner->txtNLOGRD,
                 owner->txtDLOGRDCOMPM, owner->txtCCEP, owner->txtDBAIRR, owner->txtNDDD,
                 owner->txtNTELFN, owner->txtNFAX, owner->txtDEMAIL, owner->cmbNMUNCP,
                 owner->txtUFMUNCP});
}

int GasItemForm::pegaNMUNCP() const {
    return owner->municipio();
}

bool GasItemForm::ownerShown() const {
    return fraProp && !fraProp->isHidden();
}

QString GasItemForm::IPROPRTag() const {
    return chosenCode(cmbIPROPR);
}

QString GasItemForm::ISITCATag() const {
    return chosenCode(cmbISITCA);
}

void GasItemForm::cmbIPROPR_Change() {
    ownerKindChanged(cmbIPROPR, fraProp);
}

bool GasItemForm::Consistir_ManutencaoSituacao(const QString& situationRequired) {
    return runChecks({
        {[&] { return !mskAMANTN->isBlank() && !mskAMANTN->isComplete(); },
         QStringLiteral("Preenchimento Incompleto da Data da Última Manutenção"), mskAMANTN},
        // The same words as on completing the date: the save does not count on that check.
        {[&] { return !mskAMANTN->isBlank() && !maintenanceProblem().isEmpty(); },
         maintenanceProblem(), mskAMANTN},
        {[&] { return chosenCode(cmbIPROPR).isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Tipo do Proprietário"), cmbIPROPR},
        {[&] { return chosenCode(cmbISITCA).isEmpty(); }, situationRequired, cmbISITCA},
    });
}

bool GasItemForm::Consistir_DataInstalacao() {
    return runChecks({
        {[&] { return mskAINSTL->isBlank(); },
         QStringLiteral("Preenchimento Obrigatório da Data da Instalação"), mskAINSTL},
        // A date begun is there, only incomplete.
        {[&] { return !mskAINSTL->isComplete(); },
         QStringLiteral("Preenchimento Incompleto da Data da Instalação"), mskAINSTL},
        {[&] { return !installProblem(false).isEmpty(); }, installProblem(false), mskAINSTL},
    });
}

QString GasItemForm::installProblem(bool againstMaintenance) const {
    const QDate installed = installDate();
    if (!installed.isValid())
        return common::dateIncorrectMessage(
            QStringLiteral("Preenchimento Incorreto da Data da Instalação"));
    if (installed > QDate::currentDate())
        return QStringLiteral("Data de Instalação não deve ser maior que a Data Atual.");
    const QDate maintained = maintenanceDate();
    if (againstMaintenance && maintained.isValid() && installed > maintained)
        return installAfterMaintenanceMessage();
    return {};
}

QString GasItemForm::maintenanceProblem() const {
    const QDate installed = installDate();
    const QDate maintained = maintenanceDate();
    if (!maintained.isValid())
        return common::dateIncorrectMessage(
            QStringLiteral("Preenchimento Incorreto da Data da Última Manutenção"));
    if (installed.isValid() && installed > maintained)
        return QStringLiteral(
            "Data da Última Manutenção Deve Ser Maior ou Igual a Data de Instalação.");
    if (maintained > QDate::currentDate())
        return QStringLiteral("Data da Última Manutenção não deve ser maior que a Data Atual.");
    return {};
}

// A completed date box is checked against the other date; the compressor's Ok stays off while
// the dates are refused.
void GasItemForm::dateBoxChanged(ui::MaskEdBox* box, const std::function<QString()>& problem) {
    if (!box->isComplete())
        return;
    common::runTrapped([this, box, &problem] {
        if (datesDriveOk())
            cmdOk->setEnabled(false);
        const QString message = problem();
        if (!message.isEmpty()) {
            fieldError(message, box);
            return;
        }
        if (datesDriveOk())
            cmdOk->setEnabled(true);
    });
}

void GasItemForm::mskAINSTL_Change() {
    dateBoxChanged(mskAINSTL, [this] { return installProblem(true); });
}

void GasItemForm::mskAMANTN_Change() {
    dateBoxChanged(mskAMANTN, [this] { return maintenanceProblem(); });
}

void GasItemForm::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const int number = key.value(0).toInt();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
            .arg(kind_.itemTable, kind_.keyColumn),
        {s.NMUNCP, s.NSEQNC, number});
    if (row.isEmpty())
        return;
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    txtNumero->setText(row.field(kind_.keyColumn).toString());
    showDate(mskAINSTL, row.field(QStringLiteral("AINSTL")));
    fillItemFields(row);
    showDate(mskAMANTN, row.field(QStringLiteral("AMANTNULTMA")));
    // An owner kind never stored reads "Outros", as the list shows it.
    const db::Field owner = row.field(QStringLiteral("IPROPR"));
    chooseCode(cmbIPROPR, owner.isNull() ? QVariant(QStringLiteral("O")) : owner.value());
    holdShown(cmbIPROPR, owner);
    fraProp->hide();
    if (ownerRowShown(statement(), chosenCode(cmbIPROPR), kind_.ownerTable, kind_.keyColumn,
                      number)) {
        CarregarProp(number);
        fraProp->show();
        fraProp->setEnabled(true);
    }
    showSituation(cmbISITCA, row.field(QStringLiteral("ISITCA")));
}

db::Params GasItemForm::commonColumns() const {
    return {kept(mskAMANTN, maintenanceDate()), kept(cmbIPROPR, IPROPRTag()),
            kept(cmbISITCA, ISITCATag())};
}

void GasItemForm::CarregarProp(int number) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
            .arg(kind_.ownerTable, kind_.keyColumn),
        {s.NMUNCP, s.NSEQNC, number});
    if (row.isEmpty()) {
        ui::MsgBox(QStringLiteral("Cadastrar dados do proprietário"), ui::OkOnly + ui::Critical,
                   QStringLiteral("VEQ-Vurez"));
        return;
    }
    // A missing street number leaves the field as it was.
    const QString numeroAntes = owner->txtNLOGRD->text();
    owner->showStored(row, QStringLiteral("NMUNCPDISTRFORNC"), QStringLiteral("DMUNCPDISTRFORNC"));
    if (row.field(QStringLiteral("NLOGRD")).isNull())
        owner->txtNLOGRD->setText(numeroAntes);
}

bool GasItemForm::Consistir_Proprietario() {
    const AddressBlock& o = *owner;
    if (!runChecks({
            {[&] { return o.txtDRAZAOSOCIL->text().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório da Razão Social"), o.txtDRAZAOSOCIL},
            {[&] { return o.txtDCONTT->text().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Nome para Contato"), o.txtDCONTT},
            {[&] { return o.txtDLOGRD->text().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Endereço"), o.txtDLOGRD},
            {[&] { return o.txtNLOGRD->text().isEmpty() && o.txtDLOGRDCOMPM->text().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"), o.txtNLOGRD},
            {[&] { return o.txtCCEP->ClipText().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do CEP"), o.txtCCEP},
            {[&] { return o.txtCCEP->ClipText().size() < 8; }, o.rules().cepShortMessage(),
             o.txtCCEP},
            {[&] { return o.cmbNMUNCP->currentText().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Município"), o.cmbNMUNCP},
        }))
        return false;
    const std::optional<QString> cep = consscep(o.txtCCEP->Text(), pegaNMUNCP());
    if (cep && !cep->isEmpty()) {
        fieldError(QStringLiteral("CEP Inválido para o Município"), o.txtCCEP, 0);
        return false;
    }
    return runChecks({
        {[&] { return o.txtNDDD->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do DDD"), o.txtNDDD},
        {[&] { return dddWrong(o.txtNDDD->text()); }, o.rules().dddWrong, o.txtNDDD,
         o.rules().dddWrongStyle},
        {[&] { return o.txtNTELFN->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Telefone"), o.txtNTELFN},
        {[&] { return o.txtNTELFN->ClipText().size() < 7; },
         QStringLiteral("Preenchimento Incorreto do Telefone."), o.txtNTELFN},
        {[&] {
             const auto n = o.txtNFAX->ClipText().size();
             return n >= 1 && n <= 6;
         },
         QStringLiteral("Preenchimento Incorreto do FAX."), o.txtNFAX},
    });
}

void GasItemForm::Incluir_Proprietario(db::Database& db) {
    const ShownStatement& s = statement();
    db::Params values{s.NMUNCP, s.NSEQNC, s.AINFRM, wholeNumberIn(txtNumero)};
    const db::Params columns = ownerColumns(*owner);
    values.insert(values.end(), columns.begin(), columns.end());
    db.execute(
        QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, DRAZAOSOCIL, DCONTT, DLOGRD, "
                       "NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, "
                       "NDDD, NTELFN, NFAX, DEMAIL) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(kind_.ownerTable, kind_.keyColumn),
        values);
}

void GasItemForm::writeOwnerRow(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
                   .arg(kind_.ownerTable, kind_.keyColumn),
               {s.NMUNCP, s.NSEQNC, wholeNumberIn(txtNumero)});
    if (ownerShown())
        Incluir_Proprietario(db);
}

bool GasItemForm::numberTaken() const {
    const ShownStatement& s = statement();
    return !dbVurez()
                .query(QStringLiteral("SELECT 1 FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
                           .arg(kind_.itemTable, kind_.keyColumn),
                       {s.NMUNCP, s.NSEQNC, wholeNumberIn(txtNumero)})
                .isEmpty();
}

} // namespace veq::forms::gas
