#pragma once

// Held values: a save writes what the operator changed and keeps the rest as it was stored.
//
// A form that shows a stored value in a field records it there, as it was read (Null included),
// together with the text the field shows for it; the field's text is then the only sign of an
// edit. At the save, a field that still shows that text gives the value it held, byte for byte,
// never one re-derived from the box (a box may show a value rounded, its seconds left out, a
// code it has no entry for, a yes/no value other than the two it knows); a field the operator
// changed gives what was typed.
//
// A field that cannot show its value whole (a digit beyond its mask, a text longer than the box
// takes, a number beyond its rule) shows it marked, as a number beyond its rule is (pale red, the
// words why in its tooltip), and every save refuses it with words, the field given the focus,
// until the operator corrects it.
//
//     // Load: show the value, then hold it (forms/StoredValues.h does both, per kind of field).
//     box->setText(stored.toString());
//     ui::holdStored(box, stored);
//     // Save: the held value when untouched, else the typed one.
//     const QVariant value = ui::showsStored(box) ? ui::heldValue(box) : QVariant(box->text());
//     // A value the box cannot show whole: refused while the box shows it.
//     ui::holdStored(box, stored, [box] { return box->text().size() > 17 ? why : QString(); });
//
// Every save runs through saveForm (below), which runs checkFieldsFirst before its form's checks
// and recheckFields after them, however the save was pressed. A form that empties its fields for a
// new row forgets what they held (forgetStoredIn), so that the new row takes what the fields show.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace veq::ui {

// The words why the field cannot be saved as it is now; empty when it can.
using HeldRefusal = std::function<QString()>;

// Records on `field` the value `stored` (as read, Null included) and the text the field shows
// now (trackedText, ChangeTracker.h). `refusal`, when given, judges the field whenever its text
// changes: while it has words the field is marked with them and every save refuses it.
void holdStored(QWidget* field, const QVariant& stored, HeldRefusal refusal = {});
// As holdStored, the field refused with `refusal` while it shows the held text (a value it could
// not show whole and that the operator has not replaced yet).
void holdStoredRefused(QWidget* field, const QVariant& stored, const QString& refusal);
// Forgets what the field held (and takes its mark off).
void forgetStored(QWidget* field);
// Forgets what every field of `form` held.
void forgetStoredIn(QWidget* form);

// Whether the field holds a stored value and shows the text it showed when it took it.
bool showsStored(const QWidget* field);
// The value the field held, as it was read; an invalid QVariant when it holds none.
QVariant heldValue(const QWidget* field);

// A check of the field's own that every save runs beside what it holds, however the field was
// left (for a control that checks nothing, or not at all): the words why the field cannot be
// saved as it shows now, empty when it can. A drop-down list a name is typed into judges the
// name so (forms/CodedList.h typedNameList), for its leave check runs only as it is left for a
// control that checks.
void checkAtEverySave(QWidget* field, HeldRefusal check);

// The words why the field cannot be saved as it shows now: its held refusal, its own check
// (checkAtEverySave), a masked box's (MaskEdBox.h valueRefusal: a telephone with a 0 first), or
// its number rule's (ValueRules.h ruleRefusal); empty when it can be saved.
QString unsavableReason(const QWidget* field);
// At every save: the first enabled, shown, editable field of `form` (in tab order, drop-down lists
// included) that cannot be saved refuses the save with a box saying which field, why, and what to
// do; the field gets the focus. False when a field refused (nothing is to be stored).
bool refuseUnsavableFields(QWidget* form);

// What every save checks before its form's own checks, however it was pressed: a refused entry
// still pending (FieldEvents.h tellPendingRefusals), told before any other word of the save, then
// the leave of the field holding the keyboard and of those left without one
// (FieldEvents.h leaveFieldsForTheSave: their checks and re-writes as they are left, so that the
// save reads them as any press of Ok would), then the fields that cannot be saved as they show
// (refuseUnsavableFields), whose words come before the form's checks that read what the fields
// show. False at the first refusal: that field told why and has the focus, and nothing is to be
// stored.
bool checkFieldsFirst(QWidget* form);

// What every save checks once the form's own checks passed, however it was pressed:
// checkFieldsFirst again, then the leave checks of the fields the operator edited since they last
// passed (FieldEvents.h recheckEditedFields). False at the first refusal: that field told why and
// has the focus, and nothing is to be stored. A form minimised (or in a window minimised) is judged
// as it shows when restored, and is restored when a field of it refuses.
bool recheckFields(QWidget* form);

// What a save came to (saveForm).
enum class Saved {
    Written,            // every step passed and the write went through
    RefusedByAField,    // a refused entry told, or a field that cannot be saved as it shows
    RefusedByTheChecks, // the form's own checks refused
    NotWritten,         // the write failed or was refused (it told why)
};
struct SaveOutcome {
    Saved saved = Saved::NotWritten;
    // The field the refusal named, which has the keyboard (null when it named none).
    QPointer<QWidget> field;
    bool written() const { return saved == Saved::Written; }
};

// The one routine every save of a form runs, however it was pressed (Ok, its accelerator, Enter,
// the window's close button, Ctrl+F4 or the frame's Sair answered Sim, a step of the chain answered
// Sim), in one order: the refused entries still pending told (before any other word of the save),
// then the field the keyboard is in left as Ok leaves it, whatever way the save was asked for, and
// the fields that cannot be saved as they show (checkFieldsFirst); then the form's own checks,
// `checks`, its step in the routine (they read what the fields show; none: nothing to check); then
// the fields again and the leave checks of those edited since (recheckFields); and only then
// `write`, which says whether it went through. A form never speaks before the routine: whatever
// it checks is in `checks`. A check that refuses names its field with its box (Dialogs.h
// MsgBoxNaming, as forms/Validation.h fieldError does): the field keeps the keyboard, with its
// caret and selection, after the box, and the outcome names it so that the form's press leaves it
// there. A save that goes nowhere and names no field gives the keyboard back to the field it was
// in.
SaveOutcome saveForm(QWidget* form, const std::function<bool()>& checks,
                     const std::function<bool()>& write);

} // namespace veq::ui
