#include "forms/tanks/frmTanquM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "common/ui/Save.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/EquipmentFields.h"
#include "forms/OpenedRow.h"
#include "forms/OwnerFrame.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/tanks/frmTanqu.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::tanks {

namespace {

const QString kVEQ = QStringLiteral("VEQ");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QLineEdit* numberBox(QWidget* parent, QStringView table, QStringView column) {
    auto* box = new QLineEdit(parent);
    applyColumnRule(box, table, column);
    return box;
}

// The aboveground tank's materials: "Outros" opens the description box.
constexpr int kSteel = 10;
constexpr int kOtherMaterial = 9;

const QString kCompartmentTaken = QStringLiteral("Número do Compartimento já cadastrado");

// One statement on a compartment row in its own save, under the hourglass; false when the save
// was refused (its box shown, in the form's own words when it has them).
// `opened`: the statement alters the compartment the list opened, and nothing else.
bool saveCompartment(const EntryForm& form, const QString& sql, const db::Params& params,
                     const common::OwnMessages& own, common::Screens screens, bool opened = false) {
    ui::BusyCursor busy;
    db::Database& db = dbVurez();
    common::Save save(db, common::Marked::No);
    save.setOwnMessages(own);
    save.setScreens(screens);
    save.setAction(opened ? common::SaveAction::Alter : common::SaveAction::Insert);
    save.step([&] {
        form.requireStatementStored(db);
        if (opened)
            updateOpenedRow(db, sql, params);
        else
            db.execute(sql, params);
    });
    return save.commit();
}

// Checks in order; the first that fails shows its box and takes the focus.
bool firstFailure(const std::vector<Check>& checks) {
    for (const Check& check : checks) {
        if (check.fails && check.fails()) {
            fieldError(check.message, check.field);
            return false;
        }
    }
    return true;
}

} // namespace

frmTanquM::frmTanquM(const TankKind& kind) : MaintenanceForm(kind.formCaption), kind_(kind) {}

frmTanqu& frmTanquM::list() {
    if (kind_.aereo)
        return ui::instance<frmTanquAereo>();
    return ui::instance<frmTanqu>();
}

EntryForm& frmTanquM::listForm() {
    return list();
}

void frmTanquM::createBody() {
    createTankFrame();
    createCompartmentFrame();
    fraProp = new QGroupBox(QStringLiteral("Proprietário"), this);
    ui::setGeometryTwips(fraProp, 172, 3600, 9870, 2880);
    prop = new AddressBlock(fraProp, u"TB_POSTOTANQUPROPR", ownerRules(kind_.aereo), 240);
    fraProp->hide();
    wireFields();
}

void frmTanquM::createTankFrame() {
    fraTanque = new QGroupBox(this);
    ui::setGeometryTwips(fraTanque, 172, 480, 9870, kind_.aereo ? 1860 : 1470);
    lblIdentForm = label(fraTanque, kind_.item, 120, 120, 1100);
    label(fraTanque, QStringLiteral("Nº"), 1260, 120, 300);
    picNTANQU = new QWidget(fraTanque);
    ui::setGeometryTwips(picNTANQU, 1560, 120, 600, 285);
    txtNTANQU = numberBox(picNTANQU, u"TB_POSTOTANQU", u"NTANQU");
    ui::setGeometryTwips(txtNTANQU, 0, 0, 600, 285);
    label(fraTanque, QStringLiteral("Identificação"), 2280, 120, 1100);
    txtNIDENT = new QLineEdit(fraTanque);
    applyColumnRule(txtNIDENT, u"TB_POSTOTANQU", u"NIDENT");
    ui::setGeometryTwips(txtNIDENT, 3420, 120, 2700, 285);
    label(fraTanque, QStringLiteral("Data de Instalação"), 6240, 120, 1560);
    mskAINSTL = common::maskedBox(common::kDateMask, fraTanque);
    ui::setGeometryTwips(mskAINSTL, 7860, 120, 1200, 285);

    label(fraTanque, kind_.aereo ? QStringLiteral("Material") : QStringLiteral("Tipo de Material"),
          120, 510, 1500);
    cmbNMATRL = choiceList(fraTanque);
    ui::setGeometryTwips(cmbNMATRL, 1680, 510, 2900, 315);
    label(fraTanque, QStringLiteral("Nº de Compartimentos"), 4700, 510, 1800);
    txtQCOMPRT = numberBox(fraTanque, u"TB_POSTOTANQU", u"QCOMPRT");
    ui::setGeometryTwips(txtQCOMPRT, 6540, 510, 500, 285);
    label(fraTanque, QStringLiteral("Situação"), 7200, 510, 800);
    cmbISITCA = codedList(fraTanque, situacaoWords());
    ui::setGeometryTwips(cmbISITCA, 8040, 510, 1600, 315);

    label(fraTanque, QStringLiteral("Data do Último Laudo de Integridade"), 120, 900, 2900);
    cmbitesteestnq = codedList(fraTanque, testeWords());
    ui::setGeometryTwips(cmbitesteestnq, 3060, 900, 1800, 315);
    mskATESTEESTNQ = common::maskedBox(common::kDateMask, fraTanque);
    ui::setGeometryTwips(mskATESTEESTNQ, 4980, 900, 1200, 285);
    label(fraTanque, QStringLiteral("Proprietário"), 6300, 900, 1000);
    cmbIPROPR = codedList(fraTanque, proprietarioWords());
    ui::setGeometryTwips(cmbIPROPR, 7380, 900, 1800, 315);

    if (kind_.aereo) {
        addEntries(cmbNMATRL,
                   {{kSteel, QStringLiteral("Aço")}, {kOtherMaterial, QStringLiteral("Outros")}});
        label(fraTanque, QStringLiteral("Tipo"), 120, 1290, 500);
        cmbIPOSCA = codedList(fraTanque, posicaoWords());
        ui::setGeometryTwips(cmbIPOSCA, 660, 1290, 1400, 315);
        label(fraTanque, QStringLiteral("Tipo da Base"), 2160, 1290, 1100);
        cmbNBASE = choiceList(fraTanque);
        ui::setGeometryTwips(cmbNBASE, 3300, 1290, 2600, 315);
        label(fraTanque, QStringLiteral("Material - Outros"), 6000, 1290, 1500);
        picDMATRLOUTRO = new QWidget(fraTanque);
        ui::setGeometryTwips(picDMATRLOUTRO, 7540, 1290, 2200, 285);
        txtDMATRLOUTRO = new QLineEdit(picDMATRLOUTRO);
        applyColumnRule(txtDMATRLOUTRO, u"TB_POSTOTANQU", u"DMATRLOUTRO");
        ui::setGeometryTwips(txtDMATRLOUTRO, 0, 0, 2200, 285);
        picDMATRLOUTRO->setEnabled(false);
    }
}

void frmTanquM::createCompartmentFrame() {
    fraCompar = new QGroupBox(QStringLiteral("Compartimento"), this);
    ui::setGeometryTwips(fraCompar, 172, 2400, 9870, 1140);
    label(fraCompar, QStringLiteral("Nº"), 120, 240, 300);
    picNCOMPR = new QWidget(fraCompar);
    ui::setGeometryTwips(picNCOMPR, 420, 240, 500, 285);
    txtNCOMPR = numberBox(picNCOMPR, u"TB_POSTOTANQUCOMPR", u"NCOMPR");
    ui::setGeometryTwips(txtNCOMPR, 0, 0, 500, 285);
    label(fraCompar,
          kind_.aereo ? QStringLiteral("Alimentação") : QStringLiteral("Boca de Carregamento"),
          1020, 240, 1800);
    cmbNBOCACARRG = choiceList(fraCompar);
    ui::setGeometryTwips(cmbNBOCACARRG, 2860, 240, 3800, 315);
    label(fraCompar, QStringLiteral("Capacidade m³"), 6780, 240, 1300);
    txtQCAPCD = numberBox(fraCompar, u"TB_POSTOTANQUCOMPR", u"QCAPCD");
    ui::setGeometryTwips(txtQCAPCD, 8120, 240, 600, 285);

    label(fraCompar, QStringLiteral("Produto Estocado"), 120, 660, 1500);
    cmbNCOMBS = choiceList(fraCompar);
    ui::setGeometryTwips(cmbNCOMBS, 1680, 660, 3200, 315);
    label(fraCompar,
          kind_.aereo ? QStringLiteral("Respiro (m)  Altura")
                      : QStringLiteral("Respiro  Altura (m)"),
          5000, 660, 1700);
    txtQRESPRALTRA = numberBox(fraCompar, u"TB_POSTOTANQUCOMPR", u"QRESPRALTRA");
    ui::setGeometryTwips(txtQRESPRALTRA, 6740, 660, 500, 285);
    label(fraCompar,
          kind_.aereo ? QStringLiteral("Dist. Receptor")
                      : QStringLiteral("Distância do Receptor (m)"),
          7320, 660, 1800);
    txtQRESPRDISTCRECPT = numberBox(fraCompar, u"TB_POSTOTANQUCOMPR", u"QRESPRDISTCRECPT");
    ui::setGeometryTwips(txtQRESPRDISTCRECPT, 9160, 660, 600, 285);
    fraCompar->hide();
    fraCompar->setEnabled(false);
}

void frmTanquM::wireFields() {
    ui::onKeyPress(txtNIDENT, common::Trocar_Apostrofo);
    ui::onKeyPress(mskAINSTL, digitsOnly);
    ui::onKeyPress(mskATESTEESTNQ, digitsOnly);
    ui::onValidate(mskAINSTL, this, &frmTanquM::mskAINSTL_Validate);
    ui::onValidate(mskATESTEESTNQ, this, &frmTanquM::mskATESTEESTNQ_Validate);
    ui::onValidate(txtQCOMPRT, this, &frmTanquM::txtQCOMPRT_Validate);
    ui::onLostFocus(cmbitesteestnq, this, &frmTanquM::cmbitesteestnq_LostFocus);
    applyReportDateRule(cmbitesteestnq, mskATESTEESTNQ);
    connect(cmbIPROPR, &QComboBox::currentTextChanged, this, &frmTanquM::cmbIPROPR_Change);
    if (kind_.aereo) {
        ui::onKeyPress(txtDMATRLOUTRO, common::Trocar_Apostrofo);
        connect(cmbNMATRL, &QComboBox::currentTextChanged, this, &frmTanquM::cmbNMATRL_Change);
        ui::onLostFocus(cmbNMATRL, this, &frmTanquM::cmbNMATRL_LostFocus);
    }
}

void frmTanquM::trackFields(ui::ChangeTracker& t) {
    // Tank part, then owner part, then compartment part. The hidden frames cannot be edited,
    // so their texts count only while their operation shows them.
    if (kind_.aereo)
        t.addFields({txtNTANQU, txtNIDENT, mskAINSTL, cmbIPOSCA, cmbNMATRL, txtDMATRLOUTRO,
                     cmbNBASE, txtQCOMPRT, cmbitesteestnq, mskATESTEESTNQ, cmbIPROPR, cmbISITCA});
    else
        t.addFields({txtNTANQU, txtNIDENT, mskAINSTL, cmbNMATRL, txtQCOMPRT, cmbitesteestnq,
                     mskATESTEESTNQ, cmbIPROPR, cmbISITCA});
    for (QWidget* field : prop->fields())
        t.addField(field);
    t.addFields(
        {txtNCOMPR, cmbNBOCACARRG, txtQCAPCD, cmbNCOMBS, txtQRESPRALTRA, txtQRESPRDISTCRECPT});
}

void frmTanquM::finishControls() {
    MaintenanceForm::finishControls();
    // During the entry of compartments Ok stays on and the form cannot be left otherwise.
    connect(tracker, &ui::ChangeTracker::stateChanged, this, [this] {
        if (inCompartmentEntry())
            compartmentEntryButtons();
    });
}

void frmTanquM::loadForm() {
    fillLists();
}

void frmTanquM::fillLists() {
    auto fill = [](QComboBox* combo, const QString& sql) {
        addEntries(combo, dbVurez().query(sql));
    };
    if (kind_.aereo)
        fill(cmbNBASE, QStringLiteral("SELECT NBASE, DBASE FROM DICNRBASE ORDER BY NBASE"));
    else
        fill(cmbNMATRL,
             QStringLiteral("SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE "
                            "IMATRLTANQULINHA = 'T' AND DMATRL <> 'Aço' ORDER BY NMATRL"));
    fill(cmbNBOCACARRG,
         QStringLiteral("SELECT NBOCACARRG, DBOCACARRG FROM DICNRBOCACARRG ORDER BY NBOCACARRG"));
    fill(cmbNCOMBS, QStringLiteral("SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE (NCOMBS >= 100 AND "
                                   "NCOMBS <> 109 AND NCOMBS <> 119 AND NCOMBS <> 129 AND NCOMBS "
                                   "< 131) OR NCOMBS = 135 ORDER BY NCOMBS"));
}

QString compartmentsPendingMessage(int missing) {
    return QStringLiteral("Falta%1 %2 compartimento%3 deste tanque: preencha cada um e confirme "
                          "com Ok. A janela só fecha depois disso.")
        .arg(missing == 1 ? QString() : QStringLiteral("m"))
        .arg(missing)
        .arg(missing == 1 ? QString() : QStringLiteral("s"));
}

bool frmTanquM::inCompartmentEntry() const {
    return mode().includes(common::Subject::Compartment);
}

// While the compartments of a saved tank are being entered, only Ok leads on: the window's close
// button, Ctrl+F4 and the frame's closing would leave the tank short of the compartments it
// declares.
void frmTanquM::Form_QueryUnload(bool& cancel, ui::UnloadMode mode) {
    const int missing = common::state().QuantComprIncluir;
    if (mode == ui::UnloadMode::FormCode || !inCompartmentEntry() || missing <= 0)
        return;
    cancel = true;
    ui::MsgBox(compartmentsPendingMessage(missing), ui::OkOnly + ui::Exclamation, kVEQ);
}

void frmTanquM::compartmentEntryButtons() {
    cmdOk->setEnabled(true);
    cmdCancelar->setEnabled(false);
    cmdFechar->setEnabled(false);
}

void frmTanquM::prepareOperation() {
    const common::Mode m = mode();
    const bool tankOperation = m.isOn(common::Subject::Record);
    const bool compartmentOperation = m.isOn(common::Subject::Compartment);
    if (tankOperation) {
        fraTanque->show();
        fraTanque->setEnabled(true);
        fraCompar->hide();
        const bool including = m.includes();
        // A new tank starts without an owner frame, unless its owner is "Outros" already.
        if (including && chosenCode(cmbIPROPR) != QLatin1String("O"))
            fraProp->hide();
        txtNTANQU->setReadOnly(!including);
        picNTANQU->setEnabled(including);
        txtNIDENT->setEnabled(true);
    } else if (compartmentOperation) {
        fraTanque->setEnabled(false);
        fraCompar->show();
        fraCompar->setEnabled(true);
        fraProp->setEnabled(false);
        const bool including = m.includes(common::Subject::Compartment);
        txtNCOMPR->setReadOnly(!including);
        picNCOMPR->setEnabled(including);
        cmbNBOCACARRG->setEnabled(true);
        // Every new compartment starts at its number, also the first one, which follows the
        // tank's save while this form stays the active one.
        if (including)
            focusField(txtNCOMPR);
    }
}

void frmTanquM::prepare(bool) {
    prepareOperation();
    const common::Mode m = mode();
    if (m.includes())
        focusField(txtNTANQU);
    else if (m.alters())
        focusField(txtNIDENT);
    else if (m.includes(common::Subject::Compartment))
        focusField(txtNCOMPR);
    else if (m.alters(common::Subject::Compartment))
        focusField(cmbNBOCACARRG);
}

// ---- what the list writes into the form ----

void frmTanquM::showTank(int ntanqu, bool ownerEnabled) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = "
                       "? AND NTANQU = ?"),
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu});
    if (row.isEmpty())
        return;
    auto field = [&](const char* name) { return row.field(QString::fromLatin1(name)); };
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    txtNTANQU->setText(field("NTANQU").toString());
    showText(txtNIDENT, field("NIDENT"));
    showDate(mskAINSTL, field("AINSTL"));
    showCode(cmbNMATRL, field("NMATRL"));
    showNumber(txtQCOMPRT, field("QCOMPRT"));
    showSituation(cmbISITCA, field("ISITCA"));
    showReportCondition(cmbitesteestnq, mskATESTEESTNQ, field("ITESTEESTNQ"), field("ATESTEESTNQ"));
    if (kind_.aereo) {
        showCode(cmbIPOSCA, field("IPOSCA"));
        showCode(cmbNBASE, field("NBASE"));
        // The description belongs to "Outros"; another material's stays as stored, unseen.
        if (field("NMATRL").toInt() == kOtherMaterial)
            showText(txtDMATRLOUTRO, field("DMATRLOUTRO"));
        else
            holdShown(txtDMATRLOUTRO, field("DMATRLOUTRO"));
    }
    showCode(cmbIPROPR, field("IPROPR"));
    if (ownerRowShown(statement(), chosenCode(cmbIPROPR), QStringLiteral("TB_POSTOTANQUPROPR"),
                      QStringLiteral("NTANQU"), ntanqu, kind_.itanqu)) {
        CarregarProp(ntanqu);
        fraProp->show();
        fraProp->setEnabled(ownerEnabled);
    }
}

void frmTanquM::showCompartment(int ntanqu, int ncompr) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOTANQUCOMPR WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "ITANQU = ? AND NTANQU = ? AND NCOMPR = ?"),
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu, ncompr});
    // The compartment opened, by its key as stored: its alteration names it.
    chave = {ntanqu, ncompr};
    if (row.isEmpty())
        return;
    auto field = [&](const char* name) { return row.field(QString::fromLatin1(name)); };
    txtNCOMPR->setText(field("NCOMPR").toString());
    showCode(cmbNBOCACARRG, field("NBOCACARRG"));
    showNumber(txtQCAPCD, field("QCAPCD"));
    showCode(cmbNCOMBS, field("NCOMBS"));
    showNumber(txtQRESPRALTRA, field("QRESPRALTRA"));
    showNumber(txtQRESPRDISTCRECPT, field("QRESPRDISTCRECPT"));
}

void frmTanquM::clearCompartment() {
    for (QWidget* field : {static_cast<QWidget*>(txtQCAPCD), static_cast<QWidget*>(cmbNBOCACARRG),
                           static_cast<QWidget*>(cmbNCOMBS), static_cast<QWidget*>(txtQRESPRALTRA),
                           static_cast<QWidget*>(txtQRESPRDISTCRECPT)})
        forgetShown(field);
    for (QLineEdit* box : {txtNCOMPR, txtQCAPCD, txtQRESPRALTRA, txtQRESPRDISTCRECPT})
        box->clear();
    cmbNBOCACARRG->setCurrentIndex(-1);
    cmbNCOMBS->setCurrentIndex(-1);
}

void frmTanquM::CarregarProp(int ntanqu) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOTANQUPROPR WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "ITANQU = ? AND NTANQU = ?"),
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu});
    if (row.isEmpty()) {
        ui::MsgBox(QStringLiteral("Cadastrar dados do proprietário"), ui::OkOnly + ui::Critical,
                   QStringLiteral("VEQ-Vurez"));
        return;
    }
    prop->showStored(row, QStringLiteral("NMUNCPDISTRFORNC"), QStringLiteral("DMUNCPDISTRFORNC"));
}

// ---- field handlers ----

void frmTanquM::cmbIPROPR_Change() {
    ownerKindChanged(cmbIPROPR, fraProp);
}

void frmTanquM::cmbNMATRL_Change() {
    if (!txtDMATRLOUTRO)
        return;
    const bool outros = otherMaterialChosen();
    // The description belongs to "Outros" only: it goes with the choice that closes it.
    if (!outros)
        txtDMATRLOUTRO->clear();
    picDMATRLOUTRO->setEnabled(outros);
}

// What a field closed by a choice holds is never stored.
QDate frmTanquM::reportDate() const {
    if (chosenCode(cmbitesteestnq) != QLatin1String("R"))
        return {};
    return dateOf(mskATESTEESTNQ);
}

bool frmTanquM::otherMaterialChosen() const {
    return kind_.aereo && cmbNMATRL->currentIndex() >= 0 &&
           cmbNMATRL->currentData().toInt() == kOtherMaterial;
}

db::Param frmTanquM::otherMaterial() const {
    if (!txtDMATRLOUTRO)
        return db::Param();
    return kept(txtDMATRLOUTRO, otherMaterialChosen()
                                    ? db::Param::textOrNull(txtDMATRLOUTRO->text())
                                    : db::Param());
}

void frmTanquM::cmbNMATRL_LostFocus() {
    if (otherMaterialChosen())
        leadTo(txtDMATRLOUTRO);
}

void frmTanquM::cmbitesteestnq_LostFocus() {
    reportConditionLeft(cmbitesteestnq, mskATESTEESTNQ, cmbIPROPR);
}

void frmTanquM::txtQCOMPRT_Validate(bool& cancel) {
    const QString text = txtQCOMPRT->text();
    if (!text.isEmpty() && text.count(QLatin1Char('0')) == text.size()) {
        fieldError(QStringLiteral("Número de Compartimentos não pode ser Zero."), txtQCOMPRT);
        cancel = true;
    }
}

void frmTanquM::mskAINSTL_Validate(bool& cancel) {
    const QString error = installDateError(
        mskAINSTL, QStringLiteral("Preenchimento Obrigatório da Data da Instalação."));
    if (!error.isEmpty()) {
        fieldError(error, mskAINSTL);
        cancel = true;
    }
}

void frmTanquM::mskATESTEESTNQ_Validate(bool& cancel) {
    if (!mskATESTEESTNQ->isEnabled())
        return;
    const QString error = reportDateError(
        mskATESTEESTNQ, mskAINSTL,
        QStringLiteral("Preenchimento Obrigatório da Data do Último Laudo de Integridade."));
    if (!error.isEmpty()) {
        fieldError(error, mskATESTEESTNQ);
        cancel = true;
    }
}

// ---- validations ----

bool frmTanquM::Consistir_Tanque() {
    const bool including = mode().includes();
    const ShownStatement& s = statement();
    const QString installError = installDateError(
        mskAINSTL, QStringLiteral("Preenchimento Obrigatório da Data da Instalação"));
    const QString reportError = reportDateError(
        mskATESTEESTNQ, mskAINSTL,
        QStringLiteral("Preenchimento Obrigatório da Data do Último Laudo de Integridade"));
    std::vector<Check> checks{
        {[&] { return txtNTANQU->text().isEmpty(); }, kind_.numberRequired, txtNTANQU},
        // Typed numbers start at 1; a stored one, shown read-only, is saved as it is.
        {[&] { return including && wholeNumberIn(txtNTANQU) == 0; }, kind_.numberInvalid,
         txtNTANQU},
        {[&] {
             return including &&
                    !dbVurez()
                         .query(QStringLiteral("SELECT NTANQU FROM TB_POSTOTANQU WHERE NMUNCP = ? "
                                               "AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ?"),
                                {s.NMUNCP, s.NSEQNC, kind_.itanqu, wholeNumberIn(txtNTANQU)})
                         .isEmpty();
         },
         kind_.numberTaken, txtNTANQU},
        {[&] { return txtNIDENT->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Identificação."), txtNIDENT},
        // The date's own checks again: the save does not count on its box having been left.
        {[&] { return !installError.isEmpty(); }, installError, mskAINSTL},
    };
    if (kind_.aereo)
        checks.push_back({[&] { return chosenCode(cmbIPOSCA).isEmpty(); },
                          QStringLiteral("Preenchimento Obrigatório do Tipo do Reservatório."),
                          cmbIPOSCA});
    checks.push_back({[&] { return cmbNMATRL->currentText().isEmpty(); },
                      QStringLiteral("Preenchimento Obrigatório do Tipo de Material"), cmbNMATRL});
    if (kind_.aereo) {
        checks.push_back({[&] { return otherMaterialChosen() && txtDMATRLOUTRO->text().isEmpty(); },
                          QStringLiteral("Preenchimento Obrigatório do Campo Material - Outros."),
                          txtDMATRLOUTRO});
        checks.push_back({[&] { return cmbNBASE->currentText().isEmpty(); },
                          QStringLiteral("Preenchimento Obrigatório do Tipo da Base."), cmbNBASE});
    }
    checks.push_back({[&] { return txtQCOMPRT->text().isEmpty(); },
                      QStringLiteral("Preenchimento Obrigatório da Quantidade de Compartimentos"),
                      txtQCOMPRT});
    checks.push_back({[&] {
                          if (including)
                              return false;
                          const int count = wholeNumberIn(txtQCOMPRT);
                          if (count > QuantCompr)
                              compartmentsRaised = true;
                          return count < QuantCompr;
                      },
                      kind_.compartmentsLowered, txtQCOMPRT});
    checks.push_back(
        {[&] { return chosenCode(cmbitesteestnq).isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da condição do Último Laudo de Integridade"),
         cmbitesteestnq});
    checks.push_back({[&] { return mskATESTEESTNQ->isEnabled() && !reportError.isEmpty(); },
                      reportError, mskATESTEESTNQ});
    checks.push_back({[&] { return chosenCode(cmbIPROPR).isEmpty(); },
                      QStringLiteral("Preenchimento Obrigatório do Tipo do Proprietário"),
                      cmbIPROPR});
    checks.push_back({[&] { return chosenCode(cmbISITCA).isEmpty(); },
                      QStringLiteral("Preenchimento Obrigatório da Situação do Tanque"),
                      cmbISITCA});
    return firstFailure(checks);
}

bool frmTanquM::Consistir_Proprietario() {
    return checkOwner(*prop);
}

bool frmTanquM::Consistir_Compartimento() {
    const ShownStatement& s = statement();
    return firstFailure({
        {[&] { return txtNCOMPR->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Número do Compartimento"), txtNCOMPR},
        // Items are numbered from 1, as tanks are; a stored one, shown read-only, is saved as it
        // is.
        {[&] {
             return mode().includes(common::Subject::Compartment) && wholeNumberIn(txtNCOMPR) == 0;
         },
         QStringLiteral("Número do Compartimento Inválido"), txtNCOMPR},
        {[&] {
             return mode().includes(common::Subject::Compartment) &&
                    !dbVurez()
                         .query(QStringLiteral("SELECT NCOMPR FROM TB_POSTOTANQUCOMPR WHERE "
                                               "NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND "
                                               "NTANQU = ? AND NCOMPR = ?"),
                                {s.NMUNCP, s.NSEQNC, kind_.itanqu, wholeNumberIn(txtNTANQU),
                                 wholeNumberIn(txtNCOMPR)})
                         .isEmpty();
         },
         kCompartmentTaken, txtNCOMPR},
        {[&] { return cmbNBOCACARRG->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Boca de Carregamento"), cmbNBOCACARRG},
        {[&] { return txtQCAPCD->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Capacidade de Armazenamento"), txtQCAPCD},
        {[&] { return cmbNCOMBS->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Produto Estocado"), cmbNCOMBS},
        {[&] { return txtQRESPRALTRA->text().isEmpty(); },
         QStringLiteral("PreenchimentoObrigatório da Altura do Respiro."), txtQRESPRALTRA},
        {[&] { return txtQRESPRDISTCRECPT->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Distância do Receptor."),
         txtQRESPRDISTCRECPT},
    });
}

// ---- writers ----

QVariantList frmTanquM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int ntanqu = wholeNumberIn(txtNTANQU);
    db::Params values{s.NMUNCP,
                      s.NSEQNC,
                      s.AINFRM,
                      kind_.itanqu,
                      ntanqu,
                      txtNIDENT->text(),
                      dateOf(mskAINSTL),
                      cmbNMATRL->currentData().toInt(),
                      wholeNumberIn(txtQCOMPRT),
                      reportDate(),
                      chosenCode(cmbIPROPR),
                      chosenCode(cmbISITCA),
                      chosenCode(cmbitesteestnq)};
    QString columns = QStringLiteral(
        "NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, AINSTL, NMATRL, QCOMPRT, ATESTEESTNQ, "
        "IPROPR, ISITCA, ITESTEESTNQ");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    if (kind_.aereo) {
        columns += QStringLiteral(", IPOSCA, NBASE, DMATRLOUTRO");
        marks += QStringLiteral(", ?, ?, ?");
        values.emplace_back(chosenCode(cmbIPOSCA));
        values.emplace_back(cmbNBASE->currentData().toInt());
        values.push_back(otherMaterial());
    }
    // The protection columns are the protection forms' to fill.
    db.execute(QStringLiteral("INSERT INTO TB_POSTOTANQU (%1, SSISTMPROTC, IPROTC, DPROTC, "
                              "IFREQNMANTN) VALUES (%2, NULL, NULL, NULL, NULL)")
                   .arg(columns, marks),
               values);
    return {qlonglong(ntanqu)};
}

void frmTanquM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    db::Params values{kept(txtNIDENT, txtNIDENT->text()),
                      kept(mskAINSTL, dateOf(mskAINSTL)),
                      kept(cmbNMATRL, cmbNMATRL->currentData().toInt()),
                      kept(txtQCOMPRT, wholeNumberIn(txtQCOMPRT)),
                      kept(mskATESTEESTNQ, reportDate()),
                      kept(cmbitesteestnq, chosenCode(cmbitesteestnq)),
                      kept(cmbIPROPR, chosenCode(cmbIPROPR)),
                      kept(cmbISITCA, chosenCode(cmbISITCA))};
    QString extra;
    if (kind_.aereo) {
        extra = QStringLiteral(", IPOSCA = ?, NBASE = ?, DMATRLOUTRO = ?");
        values.push_back(kept(cmbIPOSCA, chosenCode(cmbIPOSCA)));
        values.push_back(kept(cmbNBASE, cmbNBASE->currentData().toInt()));
        values.push_back(otherMaterial());
    }
    for (const db::Param& key :
         db::Params{s.NMUNCP, s.NSEQNC, kind_.itanqu, db::Param::fromVariant(chave.value(0))})
        values.push_back(key);
    // Only the columns this form shows: the protection belongs to the protection forms.
    updateOpenedRow(db,
                    QStringLiteral("UPDATE TB_POSTOTANQU SET NIDENT = ?, AINSTL = ?, NMATRL = ?, "
                                   "QCOMPRT = ?, ATESTEESTNQ = ?, ITESTEESTNQ = ?, "
                                   "IPROPR = ?, ISITCA = ?%1 WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                   "ITANQU = ? AND NTANQU = ?")
                        .arg(extra),
                    values);
}

void frmTanquM::deleteOwner(db::Database& db) {
    forms::deleteOwner(db, statement(), QStringLiteral("TB_POSTOTANQUPROPR"),
                       QStringLiteral("NTANQU"), kind_.itanqu, wholeNumberIn(txtNTANQU));
}

void frmTanquM::Incluir_Proprietario(db::Database& db) {
    insertOwner(db, statement(), QStringLiteral("TB_POSTOTANQUPROPR"), QStringLiteral("NTANQU"),
                kind_.itanqu, wholeNumberIn(txtNTANQU), *prop);
}

// ---- Ok ----

void frmTanquM::cmdOk_Click() {
    common::runTrapped([this] {
        const common::Mode m = mode();
        if (m.isOn(common::Subject::Record)) {
            saveTank(m.includes());
        } else if (m.includes(common::Subject::Compartment)) {
            Incluir_Compartimento();
        } else if (m.alters(common::Subject::Compartment)) {
            Alterar_Compartimento();
        }
    });
    ui::restorePointer();
}

common::OwnMessages frmTanquM::ownMessages() const {
    const bool compartment = mode().isOn(common::Subject::Compartment);
    return {{db::kDuplicateKey, compartment ? kCompartmentTaken : kind_.numberTaken}};
}

void frmTanquM::saveTank(bool inserting) {
    if (!inserting)
        compartmentsRaised = false;
    const bool owner = !fraProp->isHidden();
    QVariantList key;
    const auto checks = [&] { return Consistir_Tanque() && (!owner || Consistir_Proprietario()); };
    const bool written =
        ui::saveForm(this, checks, [&] {
            ui::BusyCursor busy;
            db::Database& db = dbVurez();
            common::Save save(db, common::Marked::No);
            save.setOwnMessages(ownMessages());
            save.setAction(inserting ? common::SaveAction::Insert : common::SaveAction::Alter);
            save.setScreens(captionScreens(kind_.step));
            save.step([&] { requireStatementStored(db); });
            if (inserting) {
                save.step([&] { key = insertRecord(db); });
                save.step([&] { owner ? Incluir_Proprietario(db) : deleteOwner(db); });
            } else {
                save.step([&] { updateRecord(db); });
                save.step([&] { deleteOwner(db); });
                if (owner)
                    save.step([&] { Incluir_Proprietario(db); });
            }
            // A failed save keeps the form open with everything typed.
            return save.commit();
        }).written();
    if (!written)
        return;
    ui::MsgBox(inserting ? insertedText() : alteredText(), ui::OkOnly + ui::Information, kVEQ);
    auto& s = common::state();
    if (inserting) {
        list().chooseItem(key);
        s.QuantComprIncluir = wholeNumberIn(txtQCOMPRT);
        startCompartmentEntry();
    } else if (compartmentsRaised) {
        s.QuantComprIncluir = wholeNumberIn(txtQCOMPRT) - QuantCompr;
        startCompartmentEntry();
        compartmentsRaised = false;
        if (isLoaded() && !kind_.aereo)
            cmdOk->setFocus(Qt::OtherFocusReason);
    } else {
        backToList();
    }
}

void frmTanquM::startCompartmentEntry() {
    frmTanqu& l = list();
    handOverTo(l);
    l.Show();
    l.optOperacao[1]->setValue(true);
    if (!l.includeCompartment()) {
        // The list refused (its box is shown): the list stays, and this form, which could not
        // be left otherwise, closes.
        common::state().QuantComprIncluir = 0;
        Unload();
        return;
    }
    compartmentEntryButtons();
}

void frmTanquM::Incluir_Compartimento() {
    const ShownStatement& s = statement();
    // A refused compartment leaves the saved tank, the counter and the entries as they are.
    if (!ui::saveForm(
             this, [this] { return Consistir_Compartimento(); },
             [&] {
                 return saveCompartment(
                     *this,
                     QStringLiteral(
                         "INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                         "NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, QRESPRDISTCRECPT) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {s.NMUNCP, s.NSEQNC, s.AINFRM, kind_.itanqu, wholeNumberIn(txtNTANQU),
                      wholeNumberIn(txtNCOMPR), cmbNBOCACARRG->currentData().toInt(),
                      wholeNumberIn(txtQCAPCD), cmbNCOMBS->currentData().toInt(),
                      wholeNumberIn(txtQRESPRALTRA), wholeNumberIn(txtQRESPRDISTCRECPT)},
                     ownMessages(), captionScreens(kind_.step));
             })
             .written())
        return;
    // The list shows the compartment just included chosen.
    list().detailChoice->choose({wholeNumberIn(txtNCOMPR)});
    ui::MsgBox(insertedText(), ui::OkOnly + ui::Information, kVEQ);
    if (--common::state().QuantComprIncluir == 0)
        backToList();
    else
        startCompartmentEntry();
}

void frmTanquM::Alterar_Compartimento() {
    const ShownStatement& s = statement();
    if (!ui::saveForm(
             this, [this] { return Consistir_Compartimento(); },
             [&] {
                 return saveCompartment(
                     *this,
                     QStringLiteral(
                         "UPDATE TB_POSTOTANQUCOMPR SET NBOCACARRG = ?, QCAPCD = ?, NCOMBS = ?, "
                         "QRESPRALTRA = ?, QRESPRDISTCRECPT = ? WHERE NMUNCP = ? AND NSEQNC = ? "
                         "AND ITANQU = ? AND NTANQU = ? AND NCOMPR = ?"),
                     {kept(cmbNBOCACARRG, cmbNBOCACARRG->currentData().toInt()),
                      kept(txtQCAPCD, wholeNumberIn(txtQCAPCD)),
                      kept(cmbNCOMBS, cmbNCOMBS->currentData().toInt()),
                      kept(txtQRESPRALTRA, wholeNumberIn(txtQRESPRALTRA)),
                      kept(txtQRESPRDISTCRECPT, wholeNumberIn(txtQRESPRDISTCRECPT)), s.NMUNCP,
                      s.NSEQNC, kind_.itanqu, db::Param::fromVariant(chave.value(0)),
                      db::Param::fromVariant(chave.value(1))},
                     ownMessages(), captionScreens(kind_.step), true);
             })
             .written())
        return;
    ui::MsgBox(alteredText(), ui::OkOnly + ui::Information, kVEQ);
    backToList();
}

} // namespace veq::forms::tanks
