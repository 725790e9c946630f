#pragma once

// The maintenance form: edits one row of a subject for its list form (ListForm.h), for an
// inclusion or an alteration, with Ok, Cancelar and Fechar and change tracking.
//
// A new maintenance form is its fields, its validation and its save statements:
//
//     class frmVurezResduM : public forms::MaintenanceForm {
//         Q_OBJECT
//     public:
//         frmVurezResduM() : MaintenanceForm(u"Resíduos Sólidos"_s) {}
//     protected:
//         void createBody() override;          // fields (and key picture boxes) in twips
//         void trackFields(ui::ChangeTracker& t) override {
//             t.addFields({txtNRESDU, cmbDRESDU, txtQRESDU});   // snapshot order
//         }
//         void prepare(bool including) override;   // enable frames / key boxes, first focus
//         void showRecord(const QVariantList& key) override;   // Alterar: read the row, fill
//         bool validate() override { return forms::runChecks({...}); }
//         QVariantList insertRecord(db::Database& db) override;  // INSERT; returns the new key
//         void updateRecord(db::Database& db) override;          // UPDATE ... WHERE key = chave
//         EntryForm& listForm() override { return ui::instance<frmVurezResdu>(); }
//     };
//
// What the pattern does:
//   Activate   the first time the record the list handed over is shown: prepare(including());
//              Ok and Cancelar off, Fechar on; the snapshot of the tracked fields, kept by its
//              tracker. Coming back to the form later (the menu, the statement list, another
//              form came between) finds it as the operator left it: what he typed, the buttons,
//              and his changes still compared with what was loaded.
//   Leaving a tracked field: VerificaAlteracao(): while a field differs from its value in the
//              snapshot Ok and Cancelar are on and Fechar off, otherwise the reverse.
//   Ok         by the mode (including(): insert, else update): the one save routine
//              (ui::saveForm: refused entries told first, then validate()); one transaction
//              runs the statements on the form's statement (refused with words when it is no
//              longer stored); only after the commit: the success box ("Incluído com
//              Sucesso" / "Alterado com Sucesso"), the row saved made the list's chosen item
//              (by its new key, or by the key an alteration changed it to), the form unloads and
//              the list shows again. A failed save keeps the form open with everything typed.
//   Cancelar, Fechar  the form unloads (nothing written) and the list shows again, on the
//              form's statement.
//   The window's close button and Ctrl+F4 end the same way, once the form's own checks (and
//              the question over a record being typed) let it go.
//
// `chave` holds the key of the row being altered (set by the list before showRecord); the
// update's WHERE uses it. The mode is the one the list handed over when it opened the form.

#include "common/Mode.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/EntryForm.h"

#include <QVariantList>

class QPushButton;

namespace veq::ui {
class ChangeTracker;
}

namespace veq::forms {

class MaintenanceForm : public EntryForm {
    Q_OBJECT
public:
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdFechar = nullptr;
    ui::ChangeTracker* tracker = nullptr;

    // Key of the row being altered; empty for an inclusion.
    QVariantList chave;

    // What the list calls before showing the form (the form is loaded already).
    virtual void prepareInclude() {}
    virtual void showRecord(const QVariantList& key) { Q_UNUSED(key); }

    // The change test: compares the tracked fields with the snapshot and sets the buttons.
    void VerificaAlteracao();
    // The operation the list asked of the form; set by the list before Load.
    common::Mode mode() const { return mode_; }
    // A new operation is a new record: its first activation sets it up and takes its snapshot.
    void setMode(common::Mode mode);
    // True while the mode asks for an inclusion of the form's own record.
    bool including() const { return mode_.includes(); }

public slots:
    virtual void cmdOk_Click();
    virtual void cmdCancelar_Click();
    virtual void cmdFechar_Click();

protected:
    explicit MaintenanceForm(const QString& caption);

    // ---- what each form defines ----
    virtual void trackFields(ui::ChangeTracker& tracker) = 0;
    virtual void prepare(bool including) { Q_UNUSED(including); }
    // The form's own checks: its step in the one save routine (ui::saveForm), after the refused
    // entries pending are told and before the write. Everything a form checks at a save is here,
    // never in a press before save(), so that every way of saving speaks in the same order.
    virtual bool validate() = 0;
    virtual QVariantList insertRecord(db::Database& db) = 0;
    virtual void updateRecord(db::Database& db) = 0;
    virtual EntryForm& listForm() = 0;
    virtual QString insertedText() const { return QStringLiteral("Incluído com Sucesso"); }
    virtual QString alteredText() const { return QStringLiteral("Alterado com Sucesso"); }
    // The form's own words for the engine's refusals of its save (its duplicate message for
    // kDuplicateKey), shown in place of the fixed message of the error routine.
    virtual common::OwnMessages ownMessages() const { return {}; }

    // ---- what the pattern gives ----
    // Validates and saves; true when committed (the form has then returned to the list).
    bool save();
    // Unloads the form and shows the list again.
    void backToList();
    // Words the save has for the operator besides its success (a total it left beyond its
    // column), shown with the success box once committed. Called from insertRecord and
    // updateRecord; a save that fails says nothing of them.
    void tellAfterSave(const QString& words);
    // An alteration that changes a column of the row's key (a leak's compartment) tells the key
    // it wrote, from updateRecord: once committed, the list keeps the row chosen under it.
    void keyChangedTo(const QVariantList& key);

    void createStandardControls() override;
    void finishControls() override;
    void Form_Activate() override;
    void Form_ClosedByWindow() override;
    // Fields that differ from the snapshot: typed and not saved.
    bool holdsUnsavedEntry() const override;
    // Ok, whatever it leads to (back to the list, or on to the record's next part here).
    bool saveUnsavedEntry() override;

private:
    common::Mode mode_;
    QString afterSave_;
    QVariantList changedKey_;
};

} // namespace veq::forms
