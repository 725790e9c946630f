#include "forms/protection/frmVurezMontrAmbntM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/ListForm.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/protection/frmVurezMontrAmbnt.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/KeyboardAfterBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

namespace {

const QString kVEQ = u"VEQ"_s;
const QString kNao = u"nao"_s;

// Empties a combo's choice and disables it.
void emptyAndDisable(QComboBox* combo) {
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
}

// A caption over a list held in its picture box, the picture box just below the caption.
QLabel* captionedList(QWidget* frame, const QString& caption, double left, double top, double width,
                      QWidget*& picture, QComboBox*& list) {
    auto* label = new QLabel(caption, frame);
    ui::setGeometryTwips(label, left, top, 3000, 240);
    picture = new QWidget(frame);
    ui::setGeometryTwips(picture, left, top + 240, width, 330);
    list = choiceList(picture);
    ui::setGeometryTwips(list, 0, 0, width, 315);
    return label;
}

} // namespace

frmMontrAmbntM::frmMontrAmbntM(const MonitoringKind& kind)
    : MaintenanceForm(kind.entryCaption), kind_(kind) {}

void frmMontrAmbntM::createBody() {
    fraMontrAmbnt = new QGroupBox(this);
    ui::setGeometryTwips(fraMontrAmbnt, 172, 480, 9870, 2880);
    lblIdentForm = new QLabel(kind_.entryTitle, fraMontrAmbnt);
    ui::setGeometryTwips(lblIdentForm, 240, 240, 9000, 285);

    Label2 = captionedList(fraMontrAmbnt, u"Tipo"_s, 240, 720, 9360, Picture1, cmbTIPOMONTR);
    Label8 = captionedList(fraMontrAmbnt, u"Tanque"_s, 240, 1560, 3000, Picture3, cmbTANQU);
    Label20 = captionedList(fraMontrAmbnt, u"Bomba"_s, 3480, 1560, 3000, Picture2, cmbBOMBA);

    Label19 = new QLabel(u"Tipo de Monitoramento"_s, fraMontrAmbnt);
    ui::setGeometryTwips(Label19, 6720, 1560, 2880, 240);
    txtTIPOMONTR = new QLineEdit(fraMontrAmbnt);
    applyColumnRule(txtTIPOMONTR, u"TB_POSTOMONTRAMBNT", u"DMONTR");
    ui::setGeometryTwips(txtTIPOMONTR, 6720, 1800, 2880, 315);
    txtTIPOMONTR->setEnabled(false);
    Label19->setEnabled(false);

    neq = new QLineEdit(this);
    neq->setVisible(false);
    neq->setReadOnly(true);
    dverif = new QLineEdit(this);
    dverif->setVisible(false);
    dverif->setReadOnly(true);
    fraMontrAmbnt->setEnabled(false);

    connect(cmbTIPOMONTR, &QComboBox::currentIndexChanged, this,
            &frmMontrAmbntM::cmbTIPOMONTR_Change);
    ui::onKeyPress(txtTIPOMONTR, &common::Trocar_Apostrofo);
    ui::onLostFocus(cmbTIPOMONTR, [this] { VerificaAlteracao(); });
    // The operator's choice counts at once, whatever made it (keys, wheel, the open list): a
    // choice that closes every other field leaves Ok the only way on.
    for (QComboBox* list : {cmbTIPOMONTR, cmbTANQU, cmbBOMBA})
        connect(list, &QComboBox::activated, this, [this] { VerificaAlteracao(); });
    ui::onGotFocus(cmbTANQU, this, &frmMontrAmbntM::cmbTANQU_GotFocus);
    ui::onLostFocus(cmbTANQU, this, &frmMontrAmbntM::cmbTANQU_LostFocus);
    ui::onGotFocus(cmbBOMBA, this, &frmMontrAmbntM::cmbBOMBA_GotFocus);
    ui::onLostFocus(cmbBOMBA, this, &frmMontrAmbntM::cmbBOMBA_LostFocus);
    ui::onGotFocus(txtTIPOMONTR, this, &frmMontrAmbntM::txtTIPOMONTR_GotFocus);
    ui::onLostFocus(txtTIPOMONTR, this, &frmMontrAmbntM::txtTIPOMONTR_LostFocus);
}

void frmMontrAmbntM::trackFields(ui::ChangeTracker& t) {
    t.addFields({cmbTIPOMONTR, cmbTANQU, cmbBOMBA, txtTIPOMONTR});
}

void frmMontrAmbntM::finishControls() {
    // The pattern's tracker, but run by the fields' own leave handlers (VerificaAlteracao), so
    // that it can stand still while dverif says "nao".
    tracker = new ui::ChangeTracker(this);
    trackFields(*tracker);
    connect(tracker, &ui::ChangeTracker::stateChanged, this, [this](bool changed) {
        cmdOk->setEnabled(changed);
        cmdCancelar->setEnabled(changed);
        cmdFechar->setEnabled(!changed);
    });
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
}

void frmMontrAmbntM::loadForm() {
    Carregar_Montr();
}

void frmMontrAmbntM::Carregar_Montr() {
    ui::BusyCursor busy;
    const ShownStatement& s = statement();
    db::Database& db = dbVurez();
    // Each list shows the second column and keeps the first, the code, as the entry's data.
    const auto fill = [&db](QComboBox* combo, const QString& sql, const db::Params& params) {
        addEntries(combo, db.query(sql, params));
    };
    fill(cmbTIPOMONTR,
         u"SELECT NMONTR, DMONTR FROM DICNRMONTRAMBNT WHERE ISISTM = ? OR ISISTM = 'D' OR "
         u"ISISTM = 'G' ORDER BY DMONTR"_s,
         {kind_.itanqu});
    // The number with at least two digits, a hyphen and the identification: 03-T3.
    fill(cmbTANQU,
         u"SELECT NTANQU, printf('%02d', NTANQU) || '-' || SHOWN_TEXT(NIDENT) AS Tanque "
         u"FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? ORDER BY NTANQU"_s,
         {s.NMUNCP, s.NSEQNC, kind_.itanqu});
    fill(cmbBOMBA,
         u"SELECT NBOMBA, printf('%02d', NBOMBA) || '-' || SHOWN_TEXT(NIDENT) AS Bomba "
         u"FROM TB_POSTOBOMBA WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? ORDER BY NBOMBA"_s,
         {s.NMUNCP, s.NSEQNC, kind_.itanqu});
}

void frmMontrAmbntM::prepareInclude() {
    cmbTIPOMONTR->setCurrentIndex(-1);
    cmbTANQU->setCurrentIndex(-1);
    cmbBOMBA->setCurrentIndex(-1);
    txtTIPOMONTR->clear();
    neq->clear();
    dverif->clear();
}

void frmMontrAmbntM::showRecord(const QVariantList& key) {
    const int nmontr = key.value(0).toInt();
    const QString iequpm = key.value(1).toString();
    const int nequpm = key.value(2).toInt();
    // Choosing the type runs the type choice, which opens the field the type asks for.
    chooseCode(cmbTIPOMONTR, nmontr);
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        u"SELECT NEQUPM, DMONTR FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND NSEQNC = ? AND "
        u"ITANQU = ? AND NMONTR = ? AND IEQUPM = ? AND NEQUPM = ?"_s,
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, nmontr, iequpm, nequpm});
    if (iequpm == u"T"_s) {
        chooseCode(cmbTANQU, nequpm);
        neq->setText(QString::number(nequpm));
        dverif->setText(numberList(u"T"_s));
    } else if (iequpm == u"B"_s) {
        chooseCode(cmbBOMBA, nequpm);
        neq->setText(QString::number(nequpm));
        dverif->setText(numberList(u"B"_s));
    } else if (iequpm == u"O"_s) {
        dverif->setText(u"sim"_s);
    }
    if (row.isEmpty())
        return;
    // What the alteration writes is held: written back as stored while untouched. The
    // description belongs to "Outros"; another item's stays as stored, unseen.
    if (QComboBox* equipment = equipmentList(iequpm))
        holdShown(equipment, row.field(u"NEQUPM"_s));
    if (iequpm == u"O"_s)
        showText(txtTIPOMONTR, row.field(u"DMONTR"_s));
    else
        holdShown(txtTIPOMONTR, row.field(u"DMONTR"_s));
}

QComboBox* frmMontrAmbntM::equipmentList(const QString& iequpm) const {
    if (iequpm == u"T"_s)
        return cmbTANQU;
    if (iequpm == u"B"_s)
        return cmbBOMBA;
    return nullptr;
}

void frmMontrAmbntM::prepare(bool including) {
    ui::BusyCursor busy;
    fraMontrAmbnt->setVisible(true);
    fraMontrAmbnt->setEnabled(true);
    if (including) {
        cmbTIPOMONTR->setEnabled(true);
        cmbTIPOMONTR->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An item's type cannot change.
    cmbTIPOMONTR->setEnabled(false);
    if (cmbTANQU->isEnabled())
        cmbTANQU->setFocus(Qt::OtherFocusReason);
    else if (txtTIPOMONTR->isEnabled())
        txtTIPOMONTR->setFocus(Qt::OtherFocusReason);
}

void frmMontrAmbntM::VerificaAlteracao() {
    if (dverif->text() == kNao)
        return;
    MaintenanceForm::VerificaAlteracao();
}

int frmMontrAmbntM::typeCode() const {
    return cmbTIPOMONTR->currentIndex() < 0 ? 0 : cmbTIPOMONTR->currentData().toInt();
}

void frmMontrAmbntM::cmbTIPOMONTR_Change() {
    common::runTrapped([this] {
        if (cmbTIPOMONTR->currentText().isEmpty())
            return;
        // A type the dictionary no longer holds asks, on an alteration, for the equipment the
        // item has.
        QString equipment =
            dbVurez()
                .scalar(u"SELECT IEQUPM FROM DICNRMONTRAMBNT WHERE NMONTR = ?"_s, {typeCode()})
                .toString();
        if (equipment.isEmpty() && !including())
            equipment = chave.value(1).toString();
        auto openDescription = [this](bool open) {
            if (!open)
                txtTIPOMONTR->clear();
            txtTIPOMONTR->setEnabled(open);
            Label19->setEnabled(open);
        };
        if (equipment == u"O"_s) {
            emptyAndDisable(cmbTANQU);
            emptyAndDisable(cmbBOMBA);
            openDescription(true);
        } else if (equipment == u"P"_s) {
            emptyAndDisable(cmbTANQU);
            emptyAndDisable(cmbBOMBA);
            openDescription(false);
            dverif->clear();
            if (including()) {
                const ShownStatement& s = statement();
                const db::Recordset rs = dbVurez().query(
                    u"SELECT NMONTR FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND NSEQNC = ? AND "
                    u"ITANQU = ? AND IEQUPM = 'P' AND NMONTR = ?"_s,
                    {s.NMUNCP, s.NSEQNC, kind_.itanqu, typeCode()});
                if (!rs.isEmpty())
                    dverif->setText(kNao);
            }
        } else if (equipment == u"T"_s) {
            cmbTANQU->setEnabled(true);
            emptyAndDisable(cmbBOMBA);
            openDescription(false);
        } else if (equipment == u"B"_s) {
            emptyAndDisable(cmbTANQU);
            cmbBOMBA->setEnabled(true);
            openDescription(false);
        } else {
            openDescription(false);
        }
    });
}

QString frmMontrAmbntM::numberList(const QString& equipment) {
    const ShownStatement& s = statement();
    const db::Recordset rs = dbVurez().query(
        u"SELECT NEQUPM FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? "
        u"AND IEQUPM = ?"_s,
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, equipment});
    QString list;
    for (int r = 0; r < rs.recordCount(); ++r)
        list += QString::number(rs.at(r, 0).toInt()) + u'#';
    return list + u'@';
}

void frmMontrAmbntM::cmbTANQU_GotFocus() {
    if (including())
        common::runTrapped([this] { dverif->setText(numberList(u"T"_s)); });
}

void frmMontrAmbntM::cmbBOMBA_GotFocus() {
    if (including())
        common::runTrapped([this] { dverif->setText(numberList(u"B"_s)); });
}

void frmMontrAmbntM::cmbTANQU_LostFocus() {
    VerificaAlteracao();
    checkEquipment(cmbTANQU, kind_.tankWarning);
}

void frmMontrAmbntM::cmbBOMBA_LostFocus() {
    VerificaAlteracao();
    checkEquipment(cmbBOMBA, kind_.pumpWarning);
}

// The checks on leaving the tank, the pump and the description speak as the field is left for
// another field; giving the item up (Cancelar, Esc) checks nothing.
void frmMontrAmbntM::checkEquipment(QComboBox* combo, const QString& warning) {
    if (ui::leftToGiveUp())
        return;
    common::runTrapped([&] {
        const QString list = dverif->text();
        if (list.isEmpty())
            return;
        const QString chosen =
            QString::number(combo->currentIndex() < 0 ? 0 : combo->currentData().toInt());
        // Whole entries up to the closing "@": 1 does not match 12.
        const QStringList entries = list.section(u'@', 0, 0).split(u'#', Qt::SkipEmptyParts);
        if (!entries.contains(chosen) || neq->text() == chosen)
            return;
        const ShownStatement& s = statement();
        const db::Recordset rs = dbVurez().query(
            u"SELECT NMONTR FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND NSEQNC = ? AND "
            u"ITANQU = ? AND NMONTR = ? AND IEQUPM = ? AND NEQUPM = ?"_s,
            {s.NMUNCP, s.NSEQNC, kind_.itanqu, typeCode(), equipmentKind(), equipmentNumber()});
        if (rs.isEmpty())
            return;
        refuse();
        // The list named has the keyboard, not the button the refusal leaves on; left by a
        // check that named another field, the list tells and lets it have the keyboard.
        if (ui::KeyboardAfterBox::naming())
            ui::MsgBox(warning, ui::OkOnly + ui::Critical, kVEQ);
        else
            fieldError(warning, combo);
    });
}

void frmMontrAmbntM::txtTIPOMONTR_GotFocus() {
    if (!including())
        return;
    common::runTrapped([this] {
        const ShownStatement& s = statement();
        const db::Recordset rs = dbVurez().query(
            u"SELECT NMONTR FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND NSEQNC = ? AND "
            u"ITANQU = ? AND IEQUPM = 'O'"_s,
            {s.NMUNCP, s.NSEQNC, kind_.itanqu});
        dverif->setText(rs.isEmpty() ? u"sim"_s : QString());
    });
}

void frmMontrAmbntM::txtTIPOMONTR_LostFocus() {
    VerificaAlteracao();
    if (dverif->text().isEmpty() && !ui::leftToGiveUp()) {
        ui::MsgBox(u"Já existe um Monitoramento cadastrado como Outros"_s,
                   ui::OkOnly + ui::Critical, kVEQ);
        refuse();
    }
}

void frmMontrAmbntM::refuse() {
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
    cmdFechar->setEnabled(true);
}

QString frmMontrAmbntM::equipmentKind() const {
    if (!cmbTANQU->currentText().isEmpty())
        return u"T"_s;
    if (!cmbBOMBA->currentText().isEmpty())
        return u"B"_s;
    if (txtTIPOMONTR->isEnabled())
        return u"O"_s;
    return u"P"_s;
}

int frmMontrAmbntM::equipmentNumber() const {
    if (!cmbTANQU->currentText().isEmpty())
        return cmbTANQU->currentData().toInt();
    if (!cmbBOMBA->currentText().isEmpty())
        return cmbBOMBA->currentData().toInt();
    return 0;
}

bool frmMontrAmbntM::validate() {
    if (including() && dverif->text() == kNao) {
        ui::MsgBox(u"Este Monitoramento já foi cadastrado"_s, ui::OkOnly);
        refuse();
        return false;
    }
    return Consistir_Montr();
}

bool frmMontrAmbntM::Consistir_Montr() {
    const bool equipmentChosen =
        !cmbTANQU->currentText().isEmpty() || !cmbBOMBA->currentText().isEmpty();
    return runChecks({
        {[&] { return cmbTIPOMONTR->currentText().isEmpty(); },
         u"Preenchimento Obrigatório do Tipo de Monitoramento Ambiental"_s, cmbTIPOMONTR},
        {[&] {
             if (!including() || !equipmentChosen)
                 return false;
             const ShownStatement& s = statement();
             return !dbVurez()
                         .query(u"SELECT NMONTR FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND "
                                u"NSEQNC = ? AND ITANQU = ? AND NMONTR = ? AND IEQUPM = ? AND "
                                u"NEQUPM = ?"_s,
                                {s.NMUNCP, s.NSEQNC, kind_.itanqu, typeCode(), equipmentKind(),
                                 equipmentNumber()})
                         .isEmpty();
         },
         u"Tipo de Monitoramento Ambiental já está cadastrado, preencha com outro tipo"_s,
         cmbTIPOMONTR},
        {[&] { return cmbTANQU->isEnabled() && !equipmentChosen; },
         u"Preenchimento Obrigatório do Tanque"_s, cmbTANQU},
        {[&] { return cmbBOMBA->isEnabled() && !equipmentChosen; },
         u"Preenchimento Obrigatório da Bomba"_s, cmbBOMBA},
        {[&] { return txtTIPOMONTR->isEnabled() && txtTIPOMONTR->text().trimmed().isEmpty(); },
         u"Preenchimento Necessário do tipo de monitoramento"_s, txtTIPOMONTR},
        // The statement holds one "Outros" item per system kind (it is keyed by its type).
        {[&] {
             if (!including() || equipmentKind() != u"O"_s)
                 return false;
             const ShownStatement& s = statement();
             return !dbVurez()
                         .query(u"SELECT NMONTR FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND "
                                u"NSEQNC = ? AND ITANQU = ? AND IEQUPM = 'O'"_s,
                                {s.NMUNCP, s.NSEQNC, kind_.itanqu})
                         .isEmpty();
         },
         u"Já existe um Monitoramento cadastrado como Outros"_s, txtTIPOMONTR},
    });
}

QVariantList frmMontrAmbntM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    // Items without equipment carry the number 0, by which the list finds them.
    const QString equipment = equipmentKind();
    const int number = equipmentNumber();
    db.execute(u"INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, ITANQU, NMONTR, IEQUPM, "
               u"NEQUPM, DMONTR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {s.NMUNCP, s.NSEQNC, s.AINFRM, kind_.itanqu, typeCode(), equipment, number,
                txtTIPOMONTR->text()});
    return {typeCode(), equipment, number};
}

void frmMontrAmbntM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const QString equipment = equipmentKind();
    // A changed tank or pump moves the item to the new number; other items keep theirs.
    const bool withNumber = equipment == u"T"_s || equipment == u"B"_s;
    const db::Param number = withNumber ? kept(equipmentList(equipment), equipmentNumber())
                                        : db::Param(chave.value(2).toInt());
    updateOpenedRow(db,
                    u"UPDATE TB_POSTOMONTRAMBNT SET IEQUPM = ?, NEQUPM = ?, DMONTR = ? "
                    u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NMONTR = ? AND IEQUPM = ? "
                    u"AND NEQUPM = ?"_s,
                    {equipment, number, kept(txtTIPOMONTR, txtTIPOMONTR->text()), s.NMUNCP,
                     s.NSEQNC, kind_.itanqu, chave.value(0).toInt(), chave.value(1).toString(),
                     chave.value(2).toInt()});
    // The equipment is part of the item's key: the list finds the item under the new one.
    keyChangedTo({chave.value(0), equipment, number.integer()});
}

common::OwnMessages frmMontrAmbntM::ownMessages() const {
    return {{db::kDuplicateKey, u"Este Monitoramento já foi cadastrado"_s}};
}

void frmMontrAmbntM::returnToList(bool focusByMode) {
    const bool incluir = including();
    backToList();
    auto* list = dynamic_cast<ListForm*>(&listForm());
    if (!focusByMode || !list || !list->isLoaded())
        return;
    QPushButton* button = incluir ? list->cmdIncluir : list->cmdAlterar;
    if (button->isEnabled())
        button->setFocus(Qt::OtherFocusReason);
}

void frmMontrAmbntM::cmdOk_Click() {
    common::runTrapped([this] {
        const common::Mode m = mode();
        if (!m.includes() && !m.alters())
            return;
        const bool incluir = including();
        if (!save())
            return;
        // save() has gone back to the list; the button of the operation takes the focus.
        auto* list = dynamic_cast<ListForm*>(&listForm());
        if (list && list->isLoaded()) {
            QPushButton* button = incluir ? list->cmdIncluir : list->cmdAlterar;
            if (button->isEnabled())
                button->setFocus(Qt::OtherFocusReason);
        }
    });
}

void frmMontrAmbntM::cmdCancelar_Click() {
    common::runTrapped([this] { returnToList(kind_.itanqu == u"S"_s); });
}

void frmMontrAmbntM::cmdFechar_Click() {
    common::runTrapped([this] { returnToList(kind_.itanqu == u"S"_s); });
}

EntryForm& frmVurezMontrAmbntM::listForm() {
    return ui::instance<frmVurezMontrAmbnt>();
}

EntryForm& frmVurezMontrAmbntAereoM::listForm() {
    return ui::instance<frmVurezMontrAmbntAereo>();
}

} // namespace veq::forms::protection
