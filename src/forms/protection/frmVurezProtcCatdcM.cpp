#include "forms/protection/frmVurezProtcCatdcM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "common/ui/Save.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

namespace {

const QString kVEQ = u"VEQ"_s;

QLabel* label(const QString& text, QWidget* parent, double left, double top, double width) {
    auto* l = new QLabel(text, parent);
    ui::setGeometryTwips(l, left, top, width, 240);
    return l;
}

// A picture box holding its one field.
QWidget* container(QWidget* parent, double left, double top, double width, double height) {
    auto* pic = new QWidget(parent);
    ui::setGeometryTwips(pic, left, top, width, height);
    return pic;
}

} // namespace

frmVurezProtcCatdcM::frmVurezProtcCatdcM(const ProtectionKind& kind)
    : MaintenanceForm(kind.entryCaption), kind_(kind) {}

void frmVurezProtcCatdcM::createBody() {
    lblIdentForm = label(kind_.entryTitle, this, 240, 600, 9000);

    label(kind_.tankLabel, this, 240, 1080, 2400);
    picNTANQU = container(this, 240, 1320, 3000, 330);
    cmbNTANQU = choiceList(picNTANQU);
    ui::setGeometryTwips(cmbNTANQU, 0, 0, 3000, 315);

    label(u"Possui Sistema de Proteção"_s, this, 3600, 1080, 2400);
    picDLOCAL = container(this, 3600, 1320, 2400, 330);
    optSSISTMPROTC[0] = new ui::OptionButton(u"Sim"_s, picDLOCAL, 0);
    ui::setGeometryTwips(optSSISTMPROTC[0], 0, 0, 900, 300);
    optSSISTMPROTC[1] = new ui::OptionButton(u"Não"_s, picDLOCAL, 1);
    ui::setGeometryTwips(optSSISTMPROTC[1], 1100, 0, 900, 300);
    optSSISTMPROTC[0]->setChecked(true);

    label(u"Tipo de Proteção"_s, this, 240, 1920, 3000);
    picIPROTC = container(this, 240, 2160, 3000, 330);
    cmbIPROTC = codedList(picIPROTC, kind_.types);
    ui::setGeometryTwips(cmbIPROTC, 0, 0, 3000, 315);

    label(u"Descrição da Proteção"_s, this, 3600, 1920, 3600);
    picDPROTC = container(this, 3600, 2160, 3600, 330);
    txtDPROTC = new QLineEdit(picDPROTC);
    applyColumnRule(txtDPROTC, u"TB_POSTOTANQU", u"DPROTC");
    ui::setGeometryTwips(txtDPROTC, 0, 0, 3600, 315);
    picDPROTC->setEnabled(false);

    label(u"Manutenção do Sistema"_s, this, 240, 2760, 4000);
    label(u"Frequência"_s, this, 240, 3060, 2400);
    picIFREQNMANTN = container(this, 240, 3300, 2400, 330);
    cmbIFREQNMANTN = codedList(picIFREQNMANTN, frequencies());
    ui::setGeometryTwips(cmbIFREQNMANTN, 0, 0, 2400, 315);

    label(u"Última Data"_s, this, 3000, 3060, 1600);
    picAMANTNULTMA = container(this, 3000, 3300, 1400, 330);
    mskAMANTNULTMA = common::maskedBox(common::kDateMask, picAMANTNULTMA);
    ui::setGeometryTwips(mskAMANTNULTMA, 0, 0, 1400, 315);

    for (int i = 0; i < 2; ++i)
        connect(optSSISTMPROTC[i], &ui::OptionButton::Click, this,
                [this, i] { optSSISTMPROTC_Click(i); });
    connect(cmbIPROTC, &QComboBox::currentTextChanged, this,
            &frmVurezProtcCatdcM::cmbIPROTC_Change);
    ui::onKeyPress(txtDPROTC, &common::Trocar_Apostrofo);
    ui::onValidate(mskAMANTNULTMA, this, &frmVurezProtcCatdcM::mskAMANTNULTMA_Validate);
}

void frmVurezProtcCatdcM::loadForm() {
    ui::BusyCursor busy;
    const ShownStatement& s = statement();
    // Every tank of the kind is offered, whether its protection is recorded or not.
    const db::Recordset rs = dbVurez().query(
        u"SELECT NTANQU, CAST(NTANQU AS TEXT) || ' - ' || SHOWN_TEXT(NIDENT) AS NTANQUeNSEQNC "
        u"FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? ORDER BY NTANQU"_s,
        {s.NMUNCP, s.NSEQNC, kind_.itanqu});
    addEntries(cmbNTANQU, rs);
}

void frmVurezProtcCatdcM::trackFields(ui::ChangeTracker& t) {
    t.addFields({cmbNTANQU, optSSISTMPROTC[0], optSSISTMPROTC[1], cmbIPROTC, txtDPROTC,
                 cmbIFREQNMANTN, mskAMANTNULTMA});
}

void frmVurezProtcCatdcM::finishControls() {
    MaintenanceForm::finishControls();
    // After the pattern's setting of the buttons: a change opens or closes none of them.
    connect(tracker, &ui::ChangeTracker::stateChanged, this, [this] {
        cmdOk->setEnabled(true);
        cmdCancelar->setEnabled(false);
        cmdFechar->setEnabled(true);
    });
}

void frmVurezProtcCatdcM::prepare(bool including) {
    tSSISTMPROTC = optSSISTMPROTC[1]->value() ? u"N"_s : u"S"_s;
    if (including) {
        picNTANQU->setEnabled(true);
        picDPROTC->setEnabled(false);
        cmbNTANQU->setFocus(Qt::OtherFocusReason);
    } else {
        picNTANQU->setEnabled(false);
        optSSISTMPROTC[optSSISTMPROTC[1]->value() ? 1 : 0]->setFocus(Qt::OtherFocusReason);
    }
    ui::restorePointer();
}

void frmVurezProtcCatdcM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const db::Recordset rs = dbVurez().query(
        u"SELECT NTANQU, SSISTMPROTC, IPROTC, DPROTC, IFREQNMANTN, AMANTNULTMA FROM TB_POSTOTANQU "
        u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ?"_s,
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, db::Param::fromVariant(key.value(0))});
    if (rs.isEmpty())
        return;
    chooseCode(cmbNTANQU, rs.field(u"NTANQU"_s).value());
    optSSISTMPROTC[0]->setValue(false);
    optSSISTMPROTC[1]->setValue(false);
    if (rs["SSISTMPROTC"].toString() == u"S"_s)
        optSSISTMPROTC[0]->setValue(true);
    else
        optSSISTMPROTC[1]->setValue(true);
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    for (QAbstractButton* option : systemOptions())
        holdShown(option, rs.field(u"SSISTMPROTC"_s));
    // A type the list does not offer ("Sem proteção" above ground) shows its word.
    const db::Field type = rs.field(u"IPROTC"_s);
    showCode(cmbIPROTC, type, wordOf(kind_.shownTypes, type.value()));
    // The description belongs to "Outros"; another type's stays as stored, unseen.
    if (chosenCode(cmbIPROTC) == u"O"_s)
        showText(txtDPROTC, rs.field(u"DPROTC"_s));
    else
        holdShown(txtDPROTC, rs.field(u"DPROTC"_s));
    showCode(cmbIFREQNMANTN, rs.field(u"IFREQNMANTN"_s));
    showDate(mskAMANTNULTMA, rs.field(u"AMANTNULTMA"_s));
}

void frmVurezProtcCatdcM::optSSISTMPROTC_Click(int index) {
    if (index == 0) {
        tSSISTMPROTC = u"S"_s;
        picIPROTC->setEnabled(true);
        picIFREQNMANTN->setEnabled(true);
        picAMANTNULTMA->setEnabled(true);
        return;
    }
    tSSISTMPROTC = u"N"_s;
    picIPROTC->setEnabled(false);
    chooseCode(cmbIPROTC, QVariant());
    picDPROTC->setEnabled(false);
    txtDPROTC->clear();
    picIFREQNMANTN->setEnabled(false);
    chooseCode(cmbIFREQNMANTN, QVariant());
    picAMANTNULTMA->setEnabled(false);
    mskAMANTNULTMA->setText(QString());
}

void frmVurezProtcCatdcM::cmbIPROTC_Change() {
    const QString code = chosenCode(cmbIPROTC);
    if (code.isEmpty())
        return;
    if (code == u"O"_s) {
        picDPROTC->setEnabled(true);
        txtDPROTC->setEnabled(true);
        txtDPROTC->setFocus(Qt::OtherFocusReason);
    } else {
        picDPROTC->setEnabled(false);
        txtDPROTC->clear();
    }
}

void frmVurezProtcCatdcM::mskAMANTNULTMA_Validate(bool& cancel) {
    if (mskAMANTNULTMA->isBlank())
        return;
    if (!common::typedDate(mskAMANTNULTMA->Text()).isValid()) {
        cancel = true;
        fieldError(common::dateIncorrectMessage(u"Preenchimento Incorreto da Última Data."_s),
                   mskAMANTNULTMA);
    }
}

QList<QAbstractButton*> frmVurezProtcCatdcM::systemOptions() const {
    return {optSSISTMPROTC[0], optSSISTMPROTC[1]};
}

int frmVurezProtcCatdcM::tankNumber() const {
    return cmbNTANQU->currentData().toInt();
}

bool frmVurezProtcCatdcM::Consistir_Protecao() {
    const bool sim = optSSISTMPROTC[0]->value();
    return runChecks({
        {[&] { return cmbNTANQU->currentText().isEmpty(); }, kind_.missingTank, cmbNTANQU},
        {[&] { return sim && cmbIPROTC->currentText().isEmpty(); },
         u"Preenchimento Obrigatório do Tipo de Proteção."_s, cmbIPROTC},
        {[&] { return sim && chosenCode(cmbIPROTC) == u"O"_s && txtDPROTC->text().isEmpty(); },
         u"Preenchimento Obrigatório da Descrição da Proteção."_s, txtDPROTC},
        {[&] { return sim && cmbIFREQNMANTN->currentText().isEmpty(); },
         u"Preenchimento Obrigatório da Frequência."_s, cmbIFREQNMANTN},
    });
}

bool frmVurezProtcCatdcM::protectionRecorded() {
    const ShownStatement& s = statement();
    const QVariant flag = dbVurez().scalar(
        u"SELECT SSISTMPROTC FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? "
        u"AND NTANQU = ?"_s,
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, tankNumber()});
    return !flag.isNull() && !flag.toString().isEmpty();
}

void frmVurezProtcCatdcM::Gravar_Protecao(db::Database& db) {
    const ShownStatement& s = statement();
    const bool blankDate = mskAMANTNULTMA->isBlank();
    const QDate data = blankDate ? QDate() : common::typedDate(mskAMANTNULTMA->Text());
    // Alterar writes the tank the list opened; Incluir the tank chosen.
    const db::Param tank =
        including() ? db::Param(tankNumber()) : db::Param::fromVariant(chave.value(0));
    updateOpenedRow(db,
                    u"UPDATE TB_POSTOTANQU SET SSISTMPROTC = ?, IPROTC = ?, DPROTC = ?, "
                    u"IFREQNMANTN = ?, AMANTNULTMA = ? "
                    u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ?"_s,
                    {kept(systemOptions(), tSSISTMPROTC), kept(cmbIPROTC, codeParam(cmbIPROTC)),
                     kept(txtDPROTC, db::Param::textOrNull(txtDPROTC->text())),
                     kept(cmbIFREQNMANTN, codeParam(cmbIFREQNMANTN)), kept(mskAMANTNULTMA, data),
                     s.NMUNCP, s.NSEQNC, kind_.itanqu, tank});
}

QVariantList frmVurezProtcCatdcM::insertRecord(db::Database& db) {
    Gravar_Protecao(db);
    return {tankNumber()};
}

void frmVurezProtcCatdcM::updateRecord(db::Database& db) {
    Gravar_Protecao(db);
}

bool frmVurezProtcCatdcM::validate() {
    if (!Consistir_Protecao())
        return false;
    if (including() && protectionRecorded()) {
        // Refused: the list shows again with that tank's row current.
        ui::MsgBox(kind_.alreadyRecorded, ui::OkOnly + ui::Critical, kVEQ);
        snJagravado = true;
        if (auto* list = dynamic_cast<ListForm*>(&listForm()))
            list->chooseItem({tankNumber()});
        backToList();
        return false;
    }
    return true;
}

void frmVurezProtcCatdcM::cmdOk_Click() {
    common::runTrapped([this] {
        if (save())
            snJagravado = false;
    });
}

EntryForm& frmVurezProtcCatdcSubtrM::listForm() {
    return ui::instance<frmVurezProtcCatdcSubtr>();
}

EntryForm& frmVurezProtcCatdcAereoM::listForm() {
    return ui::instance<frmVurezProtcCatdcAereo>();
}

} // namespace veq::forms::protection
