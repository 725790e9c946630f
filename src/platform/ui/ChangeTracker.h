#pragma once

// ChangeTracker: the maintenance forms' change tracking, kept generic.
//
// The tracked values are its fields' texts, one per field in the order they were added: a
// QLineEdit gives its text, a MaskEdBox its masked text (literals and "_" included), a QComboBox
// its current text, a check box or option button "1"/"0", and a value added with addValue()
// whatever its function returns (a choice held outside a text). Each value is compared with its
// own stored value, never a joined text: "AB"|"C" edited to "A"|"BC" is a change.
//
//     tracker = new ui::ChangeTracker(this);
//     tracker->addFields({txtDRAZAOSOCIL, txtDCONTT, txtCCEP, cmbNMUNCP});
//     tracker->addValue([this] { return TipoDistrForn; });
//     connect(tracker, &ui::ChangeTracker::stateChanged, this, [this](bool changed) {
//         cmdOk->setEnabled(changed); cmdCancelar->setEnabled(changed);
//         cmdFechar->setEnabled(!changed);
//     });
//     // the record shown first: tracker->takeSnapshot();   (emits stateChanged(false))
//     // VerificaAlteracao: tracker->check();                (the fields now vs the snapshot)
//
// The snapshot is what the record was loaded with (or last saved as): a form takes it once per
// record, never again over changes the operator has not saved (hasSnapshot()), and forgets it
// when it is handed another record.
//
// check() recomputes the text and emits stateChanged(differs) every time. When the form wants
// the test on every edit, checkOnEveryChange() connects the fields' change signals to check();
// checkOnLeave() runs it when the focus leaves any of the fields (after the field's own
// LostFocus handlers added before it).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace veq::ui {

// A field's text as the change tracking reads it.
QString trackedText(const QWidget* field);

class ChangeTracker : public QObject {
    Q_OBJECT
public:
    explicit ChangeTracker(QObject* parent = nullptr);

    void addField(QWidget* field);
    // A field compared by `value` rather than its text: what it holds, however it shows it (a
    // value shown one way for editing and another once left).
    void addField(QWidget* field, std::function<QString()> value);
    void addFields(std::initializer_list<QWidget*> fields);
    void addValue(std::function<QString()> value);

    // The fields' values as they stand, one per field or value added.
    QStringList currentValues() const;
    const QStringList& snapshot() const { return snapshot_; }
    void takeSnapshot();
    // True from takeSnapshot() until forgetSnapshot().
    bool hasSnapshot() const { return taken_; }
    void forgetSnapshot();
    // The fields differ from the snapshot, or one of them holds a refused entry still pending
    // (Refusals.h): what the operator typed there was not taken, whatever value it kept, so the
    // record is a change not saved yet (Ok opens, closing asks) until a save tells it.
    bool differs() const;
    bool holdsRefusedEntry() const;
    // Recomputes and reports; returns whether the fields differ from the snapshot.
    bool check();

    void checkOnEveryChange();
    void checkOnLeave();

signals:
    void stateChanged(bool changed);

private:
    std::vector<std::function<QString()>> parts_;
    std::vector<QPointer<QWidget>> fields_;
    QStringList snapshot_;
    bool taken_ = false;
};

} // namespace veq::ui
