#include "forms/gas/GasEquipForm.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/AddressBlock.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/gas/GasEquipList.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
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

namespace veq::forms::gas {

GasEquipForm::GasEquipForm(const GasKind& kind, EquipWords words)
    : GasItemForm(kind, words.identLabel, words.dddMessage), words_(std::move(words)) {}

void GasEquipForm::createItemFields() {
    // Number, identification and nozzles on the first row, the dates below, then the owner.
    moveRows(kSecondRow, kThirdRow);
    label(fraItem, QStringLiteral("Identificação"), 1250, kFirstRow, 1200);
    txtNIDENT = new QLineEdit(fraItem);
    applyColumnRule(txtNIDENT, kind().itemTable, u"NIDENT");
    ui::setGeometryTwips(txtNIDENT, 2500, kFirstRow, 2000, 285);
    ui::onKeyPress(txtNIDENT, common::Trocar_Apostrofo);
    setTabOrder(txtNumero, txtNIDENT);
    setTabOrder(txtNIDENT, mskAINSTL);
    if (words_.nozzles) {
        label(fraItem, QStringLiteral("Nº de Bicos"), 4650, kFirstRow, 1100);
        txtNBICOS = new QLineEdit(fraItem);
        applyColumnRule(txtNBICOS, kind().itemTable, u"NBICO");
        txtNBICOS->setAlignment(Qt::AlignCenter);
        ui::setGeometryTwips(txtNBICOS, 5800, kFirstRow, 500, 285);
        setTabOrder(txtNIDENT, txtNBICOS);
        setTabOrder(txtNBICOS, mskAINSTL);
    }

    fraBateria = new QGroupBox(QStringLiteral("Ligação"), this);
    ui::setGeometryTwips(fraBateria, 172, 2340, 9870, 660);
    label(fraBateria, QStringLiteral("Ligado à Bateria"), 120, 240, 1500);
    cmbNBATRI = new QComboBox(fraBateria);
    ui::setGeometryTwips(cmbNBATRI, 1650, 240, 1200, 315);
    label(fraBateria, QStringLiteral("Material da Linha"), 3000, 240, 1500);
    cmbDMATRILINHA = new QComboBox(fraBateria);
    ui::setGeometryTwips(cmbDMATRILINHA, 4550, 240, 3800, 315);
    ui::onKeyPress(cmbNBATRI, discardKeys);
    ui::onKeyPress(cmbDMATRILINHA, discardKeys);
    ui::onLostFocus(cmbNBATRI, [this] { VerificaAlteracao(); });
}

void GasEquipForm::fillItemFields(const db::Recordset& row) {
    showText(txtNIDENT, row.field(QStringLiteral("NIDENT")));
    if (txtNBICOS)
        showNumber(txtNBICOS, row.field(QStringLiteral("NBICO")));
}

void GasEquipForm::trackFields(ui::ChangeTracker& t) {
    t.addFields({txtNumero, txtNIDENT});
    if (txtNBICOS)
        t.addField(txtNBICOS);
    t.addFields({mskAINSTL, cmbDMATRILINHA, mskAMANTN, cmbIPROPR, cmbISITCA});
    // A link being altered also compares its battery and material.
    t.addValue([this] {
        return mode().alters(common::Subject::Link) ? cmbNBATRI->currentText() : QString();
    });
    t.addValue([this] {
        return mode().alters(common::Subject::Link) ? cmbDMATRILINHA->currentText() : QString();
    });
    trackOwner(t);
}

void GasEquipForm::finishControls() {
    GasItemForm::finishControls();
    // After the pattern's own setting of the buttons.
    connect(tracker, &ui::ChangeTracker::stateChanged, this, [this](bool changed) {
        if (cadstparcl == Pending) {
            // The first link of a new item is pending: only Ok leads on.
            cmdOk->setEnabled(true);
            cmdCancelar->setEnabled(false);
            cmdFechar->setEnabled(false);
        } else if (changed && linkSectionShown() && cadstparcl != Done) {
            cmdCancelar->setEnabled(false);
        }
    });
}

// The window's close button, Ctrl+F4 and the frame's closing would leave the new item without
// the battery link the pending state owes it.
void GasEquipForm::Form_QueryUnload(bool& cancel, ui::UnloadMode mode) {
    if (mode == ui::UnloadMode::FormCode || cadstparcl != Pending)
        return;
    cancel = true;
    ui::MsgBox(kFirstLinkPending, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
}

bool GasEquipForm::linkSectionShown() const {
    return fraBateria && !fraBateria->isHidden();
}

int GasEquipForm::chosenBattery() const {
    return cmbNBATRI->currentIndex() < 0 ? 0 : cmbNBATRI->currentData().toInt();
}

int GasEquipForm::chosenMaterial() const {
    return cmbDMATRILINHA->currentIndex() < 0 ? 0 : cmbDMATRILINHA->currentData().toInt();
}

void GasEquipForm::loadForm() {
    cadstparcl = Fresh;
    Carregar_Tela();
}

void GasEquipForm::Carregar_Tela() {
    ui::BusyCursor busy;
    fillHeader();
    const ShownStatement& s = statement();
    cmbDMATRILINHA->clear();
    addEntries(cmbDMATRILINHA,
               dbVurez().query(QStringLiteral("SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE "
                                              "IMATRLTANQULINHA = 'L' ORDER BY NMATRL")));
    fraItem->setEnabled(false);
    fraBateria->show();
    fraBateria->setEnabled(true);
    cmbNBATRI->clear();
    const db::Recordset batteries = dbVurez().query(
        QStringLiteral("SELECT NBATRI FROM TB_POSTOGASBATRI WHERE NMUNCP = ? AND NSEQNC = ? "
                       "ORDER BY NBATRI"),
        {s.NMUNCP, s.NSEQNC});
    for (int r = 0; r < batteries.recordCount(); ++r)
        cmbNBATRI->addItem(batteries.at(r, 0).toString(), batteries.at(r, 0).toInt());
    cmbNBATRI->setCurrentIndex(-1);
}

void GasEquipForm::prepare(bool) {
    const common::Mode m = mode();
    if (m.includes()) {
        if (cadstparcl == Pending)
            return;
        fraItem->show();
        fraItem->setEnabled(true);
        focusField(txtNumero);
    } else if (m.includes(common::Subject::Link)) {
        fraProp->setEnabled(false);
        focusField(cmbNBATRI);
    } else if (m.alters()) {
        fraItem->show();
        fraItem->setEnabled(true);
        txtNumero->setReadOnly(true);
        focusField(txtNIDENT);
    } else if (m.alters(common::Subject::Link)) {
        fraProp->setEnabled(false);
        cmbNBATRI->setEnabled(false); // the battery is part of the link's key
        focusField(cmbDMATRILINHA);
    }
}

void GasEquipForm::showLink(int nbatri, int nmatrl) {
    chooseCode(cmbNBATRI, nbatri);
    chooseCode(cmbDMATRILINHA, nmatrl);
}

bool GasEquipForm::Consistir_Equipamento() {
    const common::Mode m = mode();
    const bool battery = !m.alters() && linkSectionShown();
    return runChecks({
               {[&] { return txtNumero->text().isEmpty(); }, words_.numberRequired, txtNumero},
               {[&] { return m.includes() && cadstparcl != Pending && numberTaken(); },
                words_.numberTaken, txtNumero},
               {[&] { return txtNIDENT->text().isEmpty(); },
                QStringLiteral("Preenchimento Obrigatório da Identificação."), txtNIDENT},
           }) &&
           Consistir_DataInstalacao() &&
           runChecks({
               {[&] { return txtNBICOS && txtNBICOS->text().isEmpty(); },
                QStringLiteral("Preenchimento Obrigatório do Número de Bicos."), txtNBICOS},
               {[&] { return battery && cmbNBATRI->currentText().isEmpty(); },
                QStringLiteral("Preenchimento Obrigatório de pelo menos uma Bateria"), cmbNBATRI},
               {[&] { return battery && cmbDMATRILINHA->currentText().isEmpty(); },
                QStringLiteral("Preenchimento Obrigatório do Material da Linha"), cmbDMATRILINHA},
           }) &&
           Consistir_ManutencaoSituacao(
               QStringLiteral("Preenchimento Obrigatório da Situação do Compressor"));
}

bool GasEquipForm::Consistir_Ligacao() {
    const ShownStatement& s = statement();
    return runChecks({
        {[&] { return cmbNBATRI->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Número da Bateria"), cmbNBATRI},
        {[&] {
             return mode().includes(common::Subject::Link) &&
                    !dbVurez()
                         .query(QStringLiteral("SELECT 1 FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? "
                                               "AND NBATRI = ? AND %2 = ?")
                                    .arg(kind().linkTable, kind().keyColumn),
                                {s.NMUNCP, s.NSEQNC, chosenBattery(), wholeNumberIn(txtNumero)})
                         .isEmpty();
         },
         kBatteryTaken, cmbNBATRI},
    });
}

bool GasEquipForm::materialChosen() {
    if (!cmbDMATRILINHA->currentText().isEmpty())
        return true;
    fieldError(QStringLiteral("É necessário a seleção de um material de linha"), cmbDMATRILINHA,
               ui::Information);
    return false;
}

void GasEquipForm::Incluir_Equipamento(db::Database& db) {
    const ShownStatement& s = statement();
    if (cadstparcl == Fresh) {
        const QString nozzleColumn = txtNBICOS ? QStringLiteral("NBICO, ") : QString();
        const QString nozzleValue = txtNBICOS ? QStringLiteral("?, ") : QString();
        db::Params values{s.NMUNCP,          s.NSEQNC,     s.AINFRM, wholeNumberIn(txtNumero),
                          txtNIDENT->text(), installDate()};
        if (txtNBICOS)
            values.emplace_back(wholeNumberIn(txtNBICOS));
        values.insert(values.end(), {maintenanceDate(), IPROPRTag(), ISITCATag()});
        db.execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, NIDENT, AINSTL, "
                                  "%3AMANTNULTMA, IPROPR, ISITCA) VALUES (?, ?, ?, ?, ?, ?, %4?, "
                                  "?, ?)")
                       .arg(kind().itemTable, kind().keyColumn, nozzleColumn, nozzleValue),
                   values);
    }
    if (linkSectionShown())
        insertLink(db);
}

void GasEquipForm::insertLink(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, NBATRI, NMATRL) "
                              "VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(kind().linkTable, kind().keyColumn),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, wholeNumberIn(txtNumero), chosenBattery(),
                chosenMaterial()});
}

void GasEquipForm::Alterar_Equipamento(db::Database& db) {
    const ShownStatement& s = statement();
    db::Params values{kept(txtNIDENT, txtNIDENT->text()), kept(mskAINSTL, installDate())};
    if (txtNBICOS)
        values.push_back(kept(txtNBICOS, wholeNumberIn(txtNBICOS)));
    const db::Params common = commonColumns();
    values.insert(values.end(), common.begin(), common.end());
    // The item the list opened, by its stored number.
    values.insert(values.end(), {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(chave.value(0))});
    updateOpenedRow(
        db,
        QStringLiteral("UPDATE %1 SET NIDENT = ?, AINSTL = ?, %3AMANTNULTMA = ?, "
                       "IPROPR = ?, ISITCA = ? WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
            .arg(kind().itemTable, kind().keyColumn,
                 txtNBICOS ? QStringLiteral("NBICO = ?, ") : QString()),
        values);
}

QVariantList GasEquipForm::insertRecord(db::Database& db) {
    Incluir_Equipamento(db);
    writeOwnerRow(db);
    return {static_cast<qlonglong>(wholeNumberIn(txtNumero))};
}

void GasEquipForm::updateRecord(db::Database& db) {
    Alterar_Equipamento(db);
    writeOwnerRow(db);
}

common::OwnMessages GasEquipForm::ownMessages() const {
    const common::Mode m = mode();
    const bool item = (m.includes() && cadstparcl == Fresh) || m.alters();
    return {{db::kDuplicateKey, item ? words_.numberTaken : kBatteryTaken}};
}

EntryForm& GasEquipForm::listForm() {
    return equipList();
}

void GasEquipForm::cmdOk_Click() {
    common::runTrapped([this] {
        const common::Mode m = mode();
        if (m.includes())
            includeItem();
        else if (m.alters())
            alterItem();
        else if (m.includes(common::Subject::Link))
            Incluir_Ligacao();
        else if (m.alters(common::Subject::Link))
            Alterar_Ligacao();
    });
    ui::restorePointer();
}

bool GasEquipForm::itemChecks() {
    return Consistir_Equipamento() && (!ownerShown() || Consistir_Proprietario());
}

void GasEquipForm::includeItem() {
    const bool withLink = linkSectionShown();
    const bool written = ui::saveForm(
                             this, [this] { return itemChecks(); },
                             [this] {
                                 ui::BusyCursor busy;
                                 common::Save save(dbVurez(), common::Marked::No);
                                 save.setOwnMessages(ownMessages());
                                 save.step([&] {
                                     requireStatementStored(dbVurez());
                                     insertRecord(dbVurez());
                                 });
                                 return save.commit();
                             })
                             .written();
    if (!written)
        return;
    GasEquipList& list = equipList();
    list.chooseItem({static_cast<qlonglong>(wholeNumberIn(txtNumero))});
    ui::MsgBox(QStringLiteral("Incluído com Sucesso"), ui::OkOnly + ui::Information,
               QStringLiteral("VEQ"));
    if (withLink) {
        // The list selects the new item and opens this form again for its next link.
        handOverTo(list);
        list.Show();
        list.chooseOperation(1);
        list.cmdIncluir_Click();
        cadstparcl = Done;
        Carregar_Tela();
        tracker->takeSnapshot();
        focusField(cmbNBATRI);
        return;
    }
    if (cmbNBATRI->count() == 0) {
        // No battery to link: the item stays stored without links rather than holding the form.
        backToList();
        return;
    }
    fraItem->setEnabled(false);
    fraBateria->show();
    fraBateria->setEnabled(true);
    cadstparcl = Pending;
    cmdOk->setEnabled(true);
    cmdCancelar->setEnabled(false);
    cmdFechar->setEnabled(false);
    focusField(cmbNBATRI);
}

void GasEquipForm::saveThenList(const std::function<bool()>& checks,
                                const std::function<void()>& write, const QString& done,
                                const QVariantList& linkSaved) {
    const bool written = ui::saveForm(this, checks, [&] {
                             ui::BusyCursor busy;
                             common::Save save(dbVurez(), common::Marked::No);
                             save.setOwnMessages(ownMessages());
                             save.step([&] {
                                 requireStatementStored(dbVurez());
                                 write();
                             });
                             return save.commit();
                         }).written();
    if (!written)
        return;
    // The list shows the link saved chosen.
    if (!linkSaved.isEmpty())
        equipList().detailChoice->choose(linkSaved);
    ui::MsgBox(done, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    backToList();
}

void GasEquipForm::alterItem() {
    saveThenList([this] { return itemChecks(); }, [this] { updateRecord(dbVurez()); },
                 QStringLiteral("Alterado com Sucesso"));
}

bool GasEquipForm::linkChecks() {
    return Consistir_Ligacao() && materialChosen();
}

void GasEquipForm::Incluir_Ligacao() {
    saveThenList([this] { return linkChecks(); }, [this] { insertLink(dbVurez()); },
                 QStringLiteral("Incluído com Sucesso"), {chosenBattery()});
}

void GasEquipForm::Alterar_Ligacao() {
    saveThenList(
        [this] { return linkChecks(); },
        [this] {
            const ShownStatement& s = statement();
            // The link opened: its item as the list handed it over, its battery (which an
            // alteration cannot change) as shown.
            updateOpenedRow(dbVurez(),
                            QStringLiteral("UPDATE %1 SET AINFRM = ?, NMATRL = ? WHERE NMUNCP = ? "
                                           "AND NSEQNC = ? AND %2 = ? AND NBATRI = ?")
                                .arg(kind().linkTable, kind().keyColumn),
                            {s.AINFRM, chosenMaterial(), s.NMUNCP, s.NSEQNC,
                             db::Param::fromVariant(chave.value(0)), chosenBattery()});
        },
        QStringLiteral("Alterado com Sucesso"));
}

} // namespace veq::forms::gas
