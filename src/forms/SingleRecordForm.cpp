#include "forms/SingleRecordForm.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/OpenedRow.h"
#include "forms/Validation.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QPushButton>

namespace veq::forms {

SingleRecordForm::SingleRecordForm(ChainStep step, const QString& caption, ExcluirButton excluir)
    : ChainForm(step, caption), withExcluir_(excluir == WithExcluir) {}

void SingleRecordForm::createStandardControls() {
    ChainForm::createStandardControls();
    fraBotoes = new QGroupBox(this);
    ui::setGeometryTwips(fraBotoes, 172, 6420, withExcluir_ ? 5700 : 4620, 660);
    double left = 120;
    auto button = [&](const QString& caption) {
        auto* b = new QPushButton(caption, fraBotoes);
        ui::setGeometryTwips(b, left, 240, 1020, 330);
        left += 1100;
        return b;
    };
    cmdIncluir = button(QStringLiteral("&Incluir"));
    cmdAlterar = button(QStringLiteral("&Alterar"));
    if (withExcluir_)
        cmdExcluir = button(QStringLiteral("&Excluir"));
    cmdOk = button(QStringLiteral("&OK"));
    cmdCancelar = button(QStringLiteral("&Cancelar"));
    // Esc gives up the edit as Cancelar does; Enter in a field presses OK (after the field's
    // check) while OK is on. Giving up the edit checks nothing: a half-typed date must not
    // hold the operator in the edit.
    ui::setCausesValidation(cmdCancelar, false);
    ui::setCancelButton(this, cmdCancelar);
    cmdOk->setDefault(true);
    ui::setSavesTheForm(cmdOk);
    connect(cmdIncluir, &QPushButton::clicked, this, &SingleRecordForm::cmdIncluir_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &SingleRecordForm::cmdAlterar_Click);
    if (cmdExcluir)
        connect(cmdExcluir, &QPushButton::clicked, this, &SingleRecordForm::cmdExcluir_Click);
    connect(cmdOk, &QPushButton::clicked, this, &SingleRecordForm::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &SingleRecordForm::cmdCancelar_Click);
}

void SingleRecordForm::loadForm() {
    setEditing(false);
    setButtons();
    loadRecord();
    setButtons();
}

void SingleRecordForm::Form_Activate() {
    // Read again, or its buttons set again, an edit under way would lose what was typed.
    if (!editing())
        ChainForm::Form_Activate();
}

bool SingleRecordForm::editing() const {
    return isLoaded() && cmdOk && cmdOk->isEnabled();
}

int SingleRecordForm::deleteRecord(db::Database& db) {
    Q_UNUSED(db);
    return 0;
}

QString SingleRecordForm::successText(Operation op) const {
    switch (op) {
    case Operation::Include:
        return QStringLiteral("Incluído com Sucesso");
    case Operation::Alter:
        return QStringLiteral("Alterado com Sucesso");
    case Operation::Delete:
        return QStringLiteral("Excluído com Sucesso");
    case Operation::None:
        break;
    }
    return {};
}

QString SingleRecordForm::deleteQuestion() const {
    return QStringLiteral("Excluir o Item selecionado?");
}

void SingleRecordForm::setEditing(bool editing) {
    for (QWidget* frame : editingFrames())
        if (frame)
            frame->setEnabled(editing);
}

std::optional<SingleRecordForm::Operation> SingleRecordForm::operation() const {
    if (mode_.operation == Operation::None || mode_.subject != editedSubject())
        return std::nullopt;
    return mode_.operation;
}

void SingleRecordForm::setButtons() {
    const bool has = hasRecord();
    cmdIncluir->setEnabled(!has);
    cmdAlterar->setEnabled(has);
    if (cmdExcluir)
        cmdExcluir->setEnabled(has);
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
}

void SingleRecordForm::showViewState() {
    setButtons();
    setEditing(false);
    // The edit is over (saved, given up or deleted): what its fields refused goes with it.
    ui::endRefusedEntriesIn(this);
}

void SingleRecordForm::beginEdit(Operation op) {
    mode_ = {op, editedSubject()};
    cmdIncluir->setEnabled(false);
    cmdAlterar->setEnabled(false);
    if (cmdExcluir)
        cmdExcluir->setEnabled(false);
    cmdOk->setEnabled(true);
    cmdCancelar->setEnabled(true);
    setEditing(true);
    if (op != Operation::Delete)
        focusField(firstField());
}

bool SingleRecordForm::saveRecord() {
    const auto op = operation();
    if (!op || *op == Operation::Delete)
        return false;
    const ui::SaveOutcome outcome = ui::saveForm(
        this, [this] { return validateRecord(); },
        [&] {
            ui::BusyCursor busy;
            common::Save save(dbVurez(), common::Marked::No);
            // Some forms write an alteration as a deletion and an insertion: the operator altered.
            save.setAction(*op == Operation::Include ? common::SaveAction::Insert
                                                     : common::SaveAction::Alter);
            save.step([&] {
                requireStatementStored(dbVurez());
                writeRecord(dbVurez(), *op);
            });
            return save.commit();
        });
    // A refusal that named a field leaves the keyboard there (cmdOk_Click).
    keptInField_ = outcome.saved == ui::Saved::RefusedByAField ||
                   (outcome.saved == ui::Saved::RefusedByTheChecks &&
                    (outcome.field || !focusContinuarAfterRefusal_));
    if (!outcome.written())
        return false;
    ui::restorePointer();
    if (!successText(*op).isEmpty())
        ui::MsgBox(successText(*op), ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    common::runTrapped([this] { loadRecord(); });
    showViewState();
    return true;
}

bool SingleRecordForm::deleteNow() {
    const QString question = deleteQuestion();
    if (!question.isEmpty() &&
        ui::MsgBox(question, ui::YesNo + ui::Question, QStringLiteral("VEQ")) != ui::Yes)
        return false;
    const common::Mode modeBefore = mode_;
    beginEdit(Operation::Delete);
    ui::BusyCursor busy;
    common::Save save(dbVurez(), common::Marked::No);
    save.setAction(common::SaveAction::Delete);
    save.step([&] {
        requireStatementStored(dbVurez(), true);
        requireShownDeletion(deleteRecord(dbVurez()));
    });
    if (!save.commit()) {
        // Refused: the form shows its row as before the press, not a half-begun edit.
        mode_ = modeBefore;
        showViewState();
        return false;
    }
    clearRecord();
    common::runTrapped([this] { loadRecord(); });
    ui::restorePointer();
    if (!successText(Operation::Delete).isEmpty())
        ui::MsgBox(successText(Operation::Delete), ui::OkOnly + ui::Information,
                   QStringLiteral("VEQ"));
    showViewState();
    return true;
}

void SingleRecordForm::cancelEdit() {
    clearRecord();
    loadRecord();
    showViewState();
}

void SingleRecordForm::cmdIncluir_Click() {
    common::runTrapped([this] {
        ui::BusyCursor busy;
        beginEdit(Operation::Include);
        beganEdit(Operation::Include);
        entryAtBegin_ = enteredText();
    });
}

void SingleRecordForm::cmdAlterar_Click() {
    common::runTrapped([this] {
        ui::BusyCursor busy;
        beginEdit(Operation::Alter);
        beganEdit(Operation::Alter);
        entryAtBegin_ = enteredText();
    });
}

QString SingleRecordForm::enteredText() const {
    QStringList texts;
    for (QWidget* frame : editingFrames())
        if (frame)
            for (const QWidget* field : frame->findChildren<QWidget*>())
                texts << ui::trackedText(field);
    return texts.join(QChar(0x1f));
}

bool SingleRecordForm::holdsUnsavedEntry() const {
    // A refused entry still pending is typed and not saved, whatever value its field kept.
    return editing() && (enteredText() != entryAtBegin_ || ui::holdsPendingRefusal(this));
}

bool SingleRecordForm::saveUnsavedEntry() {
    bool saved = false;
    common::runTrapped([&] { saved = saveRecord(); });
    return saved;
}

void SingleRecordForm::cmdExcluir_Click() {
    common::runTrapped([this] { deleteNow(); });
}

void SingleRecordForm::cmdOk_Click() {
    keptInField_ = false;
    common::runTrapped([this] { saveRecord(); });
    // A refusal that named a field (a refused entry, a field's value, a check of the form's)
    // leaves the keyboard in that field, on every form.
    if (keptInField_)
        return;
    cmdContinuar->setEnabled(true);
    cmdContinuar->setFocus(Qt::OtherFocusReason);
}

void SingleRecordForm::cmdCancelar_Click() {
    common::runTrapped([this] { cancelEdit(); });
    cmdContinuar->setEnabled(true);
    cmdContinuar->setFocus(Qt::OtherFocusReason);
}

} // namespace veq::forms
