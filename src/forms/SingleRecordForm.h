#pragma once

// The single-record form: a chain form that edits the statement's one row (or one set of rows)
// of a table in place, with Incluir, Alterar, OK, Cancelar and, on some forms, Excluir.
//
// States and buttons (Voltar and Continuar always enabled):
//   showing, no row      Incluir on;  Alterar, Excluir, OK, Cancelar off; editing frames off
//   showing, its row     Alterar and Excluir on; Incluir, OK, Cancelar off; frames off
//   editing              OK and Cancelar on; Incluir, Alterar, Excluir off; frames on
//
// What the pattern does:
//   Load       loadRecord(), then the showing state by hasRecord().
//   Incluir    mode := Include (on editedSubject()); editing state; firstField() takes the focus.
//              The fields stay as they are (empty after a load that found no row).
//   Alterar    the same with Alter.
//   OK         by the mode, through the one save routine (ui::saveForm: a refused entry pending
//              told first), validateRecord(); when it passes, one transaction (common::Save)
//              runs writeRecord() (refused with words when the form's statement is no longer
//              stored); only after the commit the success box (successText) and the
//              showing state; a failed save leaves the form in editing with everything typed.
//              Then Continuar takes the focus, unless a refusal named a field: that field
//              keeps the keyboard.
//   Cancelar   clearRecord(), loadRecord(): the fields show the stored row again (or nothing);
//              then the showing state.
//   Activate   (ChainForm) while nothing is being edited; an edit under way is found as the
//              operator left it when he comes back from another window: its fields, its
//              buttons and the focus.
//   Excluir    deleteQuestion() (Yes/No; none when it is empty); one transaction runs
//              deleteRecord(); after the commit clearRecord() and loadRecord(), the success box
//              and the showing state. A deletion that found no row (deleted meanwhile) is
//              refused with words. A refused deletion leaves the form and its mode as they
//              were before the press.
//
// A form writes only its own part:
//
//     class frmVurezPrevnAcidn : public forms::SingleRecordForm {
//     public:
//         frmVurezPrevnAcidn() : SingleRecordForm(forms::ChainStep::PrevnAcidn,
//                                                 u"Prevenção de Acidentes"_s, WithExcluir) {}
//     protected:
//         void createBody() override;                   // fields in fraPrevn
//         QList<QWidget*> editingFrames() const override { return {fraPrevn}; }
//         QWidget* firstField() const override { return txtDX; }
//         void loadRecord() override;                   // read the row, fill the fields
//         bool hasRecord() const override { return hasRow_; }
//         void clearRecord() override;                  // empty the fields
//         bool validateRecord() override { return forms::runChecks({...}); }
//         void writeRecord(db::Database& db, Operation op) override;  // INSERT or UPDATE, ? params
//         int deleteRecord(db::Database& db) override;  // DELETE of the statement's row: rows
//     };
//
// Success texts default to "Incluído com Sucesso", "Alterado com Sucesso", "Excluído com
// Sucesso" (a form whose successText() is empty for an operation shows no box for it). Every
// handler traps errors through the error routine; an engine error during a save rolls its
// transaction back.

#include "common/Mode.h"
#include "forms/EntryForm.h"

#include <QList>
#include <optional>

class QGroupBox;
class QPushButton;

namespace veq::forms {

class SingleRecordForm : public ChainForm {
    Q_OBJECT
public:
    using Operation = common::Operation;
    enum ExcluirButton { WithoutExcluir, WithExcluir };

    QGroupBox* fraBotoes = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr; // only WithExcluir
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The edit under way, or the last one begun; kept while the form is unloaded.
    common::Mode mode() const { return mode_; }

public slots:
    virtual void cmdIncluir_Click();
    virtual void cmdAlterar_Click();
    virtual void cmdExcluir_Click();
    virtual void cmdOk_Click();
    virtual void cmdCancelar_Click();

protected:
    SingleRecordForm(ChainStep step, const QString& caption, ExcluirButton excluir);

    // ---- what each form defines ----
    virtual QList<QWidget*> editingFrames() const = 0;
    virtual QWidget* firstField() const = 0;
    virtual void loadRecord() = 0;
    virtual bool hasRecord() const = 0;
    virtual void clearRecord() = 0;
    virtual bool validateRecord() = 0;
    virtual void writeRecord(db::Database& db, Operation op) = 0;
    // The rows deleted. A form built WithExcluir defines it.
    virtual int deleteRecord(db::Database& db);
    // The kind of record the buttons act on now (a form with two sections chooses).
    virtual common::Subject editedSubject() const { return common::Subject::Record; }
    virtual QString successText(Operation op) const;
    // The Yes/No question before Excluir; empty: no question.
    virtual QString deleteQuestion() const;
    // Enables or disables the editing frames (a form whose frames depend on the mode overrides).
    virtual void setEditing(bool editing);
    // Runs after Incluir or Alterar has put the form in editing (class locks, extra focus).
    virtual void beganEdit(Operation op) { Q_UNUSED(op); }

    // ---- what the pattern gives ----
    // The operation of the mode, when it is on the kind of record the buttons act on now.
    std::optional<Operation> operation() const;
    // True from Incluir or Alterar until the save, Cancelar or a new load ends the edit: OK
    // and Cancelar act on it.
    bool editing() const;
    // Buttons of the showing state by hasRecord(); frames untouched.
    void setButtons();
    // Buttons of the showing state and the editing frames disabled.
    void showViewState();
    void beginEdit(Operation op);
    // Validates and saves in one transaction; true when committed.
    bool saveRecord();
    // Deletes in one transaction; true when committed.
    bool deleteNow();
    // Cancelar's work: the stored data again, showing state.
    virtual void cancelEdit();

    void createStandardControls() override;
    void loadForm() override;
    void Form_Activate() override;

    // Editing with fields that differ from what they held when Incluir or Alterar began.
    bool holdsUnsavedEntry() const override;
    // OK's save, the form then showing the record saved.
    bool saveUnsavedEntry() override;

    // Whether OK gives Continuar the focus after a check of the form's that failed naming no
    // field (one that names a field leaves the keyboard there).
    bool focusContinuarAfterRefusal_ = true;

private:
    // Every field of the editing frames, joined.
    QString enteredText() const;

    bool withExcluir_;
    common::Mode mode_;
    QString entryAtBegin_;
    // The last save was refused and the keyboard stays where the refusal left it.
    bool keptInField_ = false;
};

} // namespace veq::forms
