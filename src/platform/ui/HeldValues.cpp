#include "platform/ui/HeldValues.h"

#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/KeyboardAfterBox.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/ValueRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <utility>

namespace veq::ui {

namespace {

// What a field held: kept on the field as a child, so that it goes with the field.
class HeldValue : public QObject {
public:
    HeldValue(QWidget* field, QVariant stored, HeldRefusal refusal)
        : QObject(field), field_(field), stored_(std::move(stored)), shown_(trackedText(field)),
          refusal_(std::move(refusal)) {
        setObjectName(kName);
        if (!refusal_)
            return;
        // The mark follows the field's value on every change, however it came.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            connect(edit, &QLineEdit::textChanged, this, &HeldValue::judge);
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            connect(combo, &QComboBox::currentTextChanged, this, &HeldValue::judge);
        else if (auto* button = qobject_cast<QAbstractButton*>(field))
            connect(button, &QAbstractButton::toggled, this, &HeldValue::judge);
        judge();
    }

    static HeldValue* of(const QWidget* field) {
        return field ? dynamic_cast<HeldValue*>(
                           field->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    static inline const QString kName = QStringLiteral("veqHeldValue");

    bool shown() const { return trackedText(field_) == shown_; }
    const QVariant& stored() const { return stored_; }
    QString refusal() const { return refusal_ ? refusal_() : QString(); }
    // Forgets the value, and the mark its refusal put on.
    void forget() {
        if (refusal_)
            unmarkNeedsCorrection(field_);
        delete this;
    }

private:
    void judge() {
        if (const QString why = refusal(); why.isEmpty())
            unmarkNeedsCorrection(field_);
        else
            markNeedsCorrection(field_, why);
    }

    QWidget* field_;
    QVariant stored_;
    QString shown_;
    HeldRefusal refusal_;
};

// A field's own check at every save: kept on the field as a child, so that it goes with it.
class SaveCheck : public QObject {
public:
    SaveCheck(QWidget* field, HeldRefusal check) : QObject(field), check_(std::move(check)) {
        setObjectName(kName);
    }

    static const SaveCheck* of(const QWidget* field) {
        return field ? dynamic_cast<const SaveCheck*>(
                           field->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    static inline const QString kName = QStringLiteral("veqSaveCheck");

    QString refusal() const { return check_(); }

private:
    HeldRefusal check_;
};

} // namespace

void checkAtEverySave(QWidget* field, HeldRefusal check) {
    delete SaveCheck::of(field);
    new SaveCheck(field, std::move(check));
}

void holdStored(QWidget* field, const QVariant& stored, HeldRefusal refusal) {
    forgetStored(field);
    new HeldValue(field, stored, std::move(refusal));
}

void holdStoredRefused(QWidget* field, const QVariant& stored, const QString& refusal) {
    holdStored(field, stored,
               [field, refusal] { return showsStored(field) ? refusal : QString(); });
}

void forgetStored(QWidget* field) {
    if (HeldValue* held = HeldValue::of(field))
        held->forget();
}

void forgetStoredIn(QWidget* form) {
    const auto held = form->findChildren<QObject*>(HeldValue::kName);
    for (QObject* value : held)
        if (auto* heldValue = dynamic_cast<HeldValue*>(value))
            heldValue->forget();
}

bool showsStored(const QWidget* field) {
    const HeldValue* held = HeldValue::of(field);
    return held && held->shown();
}

QVariant heldValue(const QWidget* field) {
    const HeldValue* held = HeldValue::of(field);
    return held ? held->stored() : QVariant();
}

QString unsavableReason(const QWidget* field) {
    if (const HeldValue* held = HeldValue::of(field))
        if (QString why = held->refusal(); !why.isEmpty())
            return why;
    if (const SaveCheck* own = SaveCheck::of(field))
        if (QString why = own->refusal(); !why.isEmpty())
            return why;
    if (auto* masked = qobject_cast<const MaskEdBox*>(field))
        if (QString why = masked->valueRefusal(); !why.isEmpty())
            return why;
    if (auto* box = qobject_cast<const QLineEdit*>(field))
        return ruleRefusal(box);
    return {};
}

bool refuseUnsavableFields(QWidget* form) {
    return eachReachableField(form, [](QWidget* w) {
        // The line edit inside a drop-down list is judged as the list; a box the operator
        // cannot edit (a key shown read-only) is not the save's to write.
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            return true;
        if (auto* box = qobject_cast<QLineEdit*>(w); box && box->isReadOnly())
            return true;
        const QString why = unsavableReason(w);
        if (why.isEmpty())
            return true;
        // A box or an option has no value text to quote.
        const bool button = qobject_cast<const QAbstractButton*>(w);
        QString message = aboutField(w) + why;
        if (!button)
            message += QStringLiteral("\r\nO valor \"%1\" precisa de correção antes de gravar.")
                           .arg(trackedText(w));
        MsgBoxNaming(w, message, OkOnly + Critical, QStringLiteral("VEQ"));
        return false;
    });
}

bool checkFieldsFirst(QWidget* form) {
    return tellPendingRefusals(form) && leaveFieldsForTheSave(form) && refuseUnsavableFields(form);
}

bool recheckFields(QWidget* form) {
    // A value a field cannot show whole, or one beyond its rule, is never saved as it is; nor,
    // without a word, a field whose last entry was refused.
    return checkFieldsFirst(form) && recheckEditedFields(form);
}

SaveOutcome saveForm(QWidget* form, const std::function<bool()>& checks,
                     const std::function<bool()>& write) {
    // The field a check of this save names (a save inside a save, a form's step that saves
    // another, watches its own).
    const KeyboardAfterBox::Watch named;
    // Every box of the save is the form's, however the save was pressed (the main screen's Sair
    // included).
    const BoxesFor speaking(form);
    SaveOutcome outcome;
    // The field the keyboard is in is left for the form before the save reads it: a save that
    // goes nowhere and names no field gives it the keyboard back.
    struct GivenBack {
        QWidget* form;
        QPointer<QWidget> field;
        const SaveOutcome& outcome;
        ~GivenBack() {
            if (!field || outcome.written() || outcome.field || !field->isEnabled())
                return;
            if (QWidget* focused = form->focusWidget(); focused && focused != form)
                return;
            field->setFocus(Qt::OtherFocusReason);
        }
    } givenBack{form, fieldHoldingTheKeyboard(form), outcome};
    const auto byAField = [&] {
        outcome.saved = Saved::RefusedByAField;
        // The field refused has the keyboard.
        if (QWidget* focus = QApplication::focusWidget(); focus && form->isAncestorOf(focus))
            outcome.field = focus;
        return outcome;
    };
    if (!checkFieldsFirst(form))
        return byAField();
    if (checks && !checks()) {
        outcome.saved = Saved::RefusedByTheChecks;
        outcome.field = named.named();
        // Whatever came after the box (the box closing onto another window), the field named has
        // the keyboard.
        if (QWidget* field = outcome.field;
            field && QApplication::focusWidget() != field && field->isEnabled())
            KeyboardAfterBox::name(field);
        return outcome;
    }
    if (!recheckFields(form))
        return byAField();
    outcome.saved = write() ? Saved::Written : Saved::NotWritten;
    return outcome;
}

} // namespace veq::ui
