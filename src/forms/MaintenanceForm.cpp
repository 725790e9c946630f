#include "forms/MaintenanceForm.h"

#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/ListForm.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Twips.h"

#include <QPushButton>

namespace veq::forms {

MaintenanceForm::MaintenanceForm(const QString& caption) : EntryForm(caption) {}

void MaintenanceForm::createStandardControls() {
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    ui::setGeometryTwips(cmdOk, 5640, 6600, 1320, 375);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ui::setGeometryTwips(cmdCancelar, 7080, 6600, 1320, 375);
    cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ui::setGeometryTwips(cmdFechar, 8520, 6600, 1320, 375);
    // Giving up the edit checks nothing.
    ui::setCausesValidation(cmdCancelar, false);
    ui::setCausesValidation(cmdFechar, false);
    // Esc gives up the edit as Cancelar does, on every maintenance form alike, and leaves as
    // Fechar does while Cancelar is off (a change is only seen once its field is left, so
    // Esc right after typing finds Cancelar still off); Enter in a field presses Ok (after the
    // field's check).
    ui::setCancelButtons(this, {cmdCancelar, cmdFechar});
    cmdOk->setDefault(true);
    ui::setSavesTheForm(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, &MaintenanceForm::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &MaintenanceForm::cmdCancelar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &MaintenanceForm::cmdFechar_Click);
}

void MaintenanceForm::finishControls() {
    tracker = new ui::ChangeTracker(this);
    trackFields(*tracker);
    connect(tracker, &ui::ChangeTracker::stateChanged, this, [this](bool changed) {
        cmdOk->setEnabled(changed);
        cmdCancelar->setEnabled(changed);
        cmdFechar->setEnabled(!changed);
    });
    // After each field's own leave handlers, which were added with the field.
    tracker->checkOnLeave();
}

void MaintenanceForm::Form_Activate() {
    // Taken again over changes not yet saved, the snapshot would make them look saved.
    if (tracker->hasSnapshot())
        return;
    common::runTrapped([this] { prepare(including()); });
    if (!isLoaded())
        return;
    tracker->takeSnapshot();
}

void MaintenanceForm::setMode(common::Mode mode) {
    mode_ = mode;
    if (isLoaded())
        tracker->forgetSnapshot();
}

bool MaintenanceForm::holdsUnsavedEntry() const {
    return isLoaded() && tracker && tracker->differs();
}

bool MaintenanceForm::saveUnsavedEntry() {
    cmdOk_Click();
    return false;
}

void MaintenanceForm::VerificaAlteracao() {
    tracker->check();
}

bool MaintenanceForm::save() {
    const bool inserting = including();
    QVariantList newKey;
    afterSave_.clear();
    changedKey_.clear();
    // The form's checks are its step in the one save routine (validate).
    const ui::SaveOutcome outcome = ui::saveForm(
        this, [this] { return validate(); },
        [&] {
            ui::BusyCursor busy;
            common::Save save(dbVurez(), common::Marked::No);
            save.setOwnMessages(ownMessages());
            save.setAction(inserting ? common::SaveAction::Insert : common::SaveAction::Alter);
            if (const auto* list = dynamic_cast<const ChainForm*>(&listForm()))
                save.setScreens(captionScreens(list->chainStep()));
            save.step([&] {
                requireStatementStored(dbVurez());
                if (inserting)
                    newKey = insertRecord(dbVurez());
                else
                    updateRecord(dbVurez());
            });
            return save.commit();
        });
    if (!outcome.written())
        return false;
    const QString done = inserting ? insertedText() : alteredText();
    if (afterSave_.isEmpty())
        ui::MsgBox(done, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    else
        ui::MsgBox(done + QStringLiteral(".\r\n\r\n") + afterSave_, ui::OkOnly + ui::Exclamation,
                   QStringLiteral("VEQ"));
    // The row saved is the list's chosen item, under the key it has now.
    if (auto* list = dynamic_cast<ListForm*>(&listForm()))
        list->chooseItem(inserting ? newKey : changedKey_.isEmpty() ? chave : changedKey_);
    backToList();
    return true;
}

void MaintenanceForm::tellAfterSave(const QString& words) {
    if (words.isEmpty())
        return;
    if (!afterSave_.isEmpty())
        afterSave_ += QStringLiteral("\r\n\r\n");
    afterSave_ += words;
}

void MaintenanceForm::keyChangedTo(const QVariantList& key) {
    changedKey_ = key;
}

void MaintenanceForm::backToList() {
    ui::BusyCursor busy;
    handOverTo(listForm());
    if (Unload())
        listForm().Show();
}

// Closing the window is leaving the record, as Fechar is: the operator is back at the list, not
// at an empty frame.
void MaintenanceForm::Form_ClosedByWindow() {
    common::runTrapped([this] {
        ui::BusyCursor busy;
        handOverTo(listForm());
        listForm().Show();
    });
}

void MaintenanceForm::cmdOk_Click() {
    common::runTrapped([this] { save(); });
}

void MaintenanceForm::cmdCancelar_Click() {
    common::runTrapped([this] { backToList(); });
}

void MaintenanceForm::cmdFechar_Click() {
    common::runTrapped([this] { backToList(); });
}

} // namespace veq::forms
