#pragma once

// The window every data-entry form shares, and the chain step.
//
// EntryForm: an MDI child of the frame (shown in the frame's QMdiArea; a top-level window while
// no frame is registered), client area 10215 x 7170 twips, with the read-only header frame
// fraCbclh (txtVEQ statement code, txtRazaoSocil company name, txtAinfrm information date).
// Its Load places the form (centred, 650 twips above the vertical centre, never above the top
// of the screen), takes the statement the window that opened it handed it (receiveStatement) as
// its own and shows it in the header, then runs loadForm(). That statement (statement()) is the
// one every read and write of the form names, whatever the statement list chooses or another form
// shows meanwhile: the statement list hands the chain's first form the statement chosen, and a
// form hands its own to the form it opens (its list, its maintenance form, the chain's next
// step: handOverTo()). No statement is read from anywhere else.
//
// ChainForm: an EntryForm that is a step of the data-entry chain (Chain.h), with the frame
// Frame4 "Operação" holding cmdVoltar and cmdContinuar. Activate runs activateForm(), then
// enables cmdContinuar and gives it the focus. Continuar and Voltar check no field: over a record
// typed and not saved they ask first, as closing the form does (Form::mayLeaveEntry: save it,
// leave it, or stay), then run beforeStep() (a list remembers its row there) and the chain's
// navigation step.
//
// A form derives from one of the patterns (SingleRecordForm.h, ListForm.h, MaintenanceForm.h) or
// from ChainForm directly, and writes only its own part:
//
//     class frmVurezX : public forms::ChainForm {
//         Q_OBJECT
//     public:
//         frmVurezX() : ChainForm(forms::ChainStep::X, u"Caption"_s) {}
//         QLineEdit* txtDX = nullptr;
//     protected:
//         void createBody() override {           // controls below the header, in twips
//             txtDX = new QLineEdit(this);
//             ui::setGeometryTwips(txtDX, 240, 600, 3000, 285);
//         }
//         void loadForm() override { ... }        // the form's own loading
//     };
//
// Controls are created anew by every Load (createBody); pointers are valid while loaded.

#include "forms/Chain.h"
#include "forms/ShownStatement.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;

#include "platform/db/Param.h"

namespace veq::db {
class Database;
}

namespace veq::forms {

// A date in the Windows short-date format (WIN.INI), empty for no date.
QString shortDateText(const QDate& date);
// The shared connection of the register and the data-entry forms.
db::Database& dbVurez();
// A number typed into a field as a bound value: NULL when the text is empty.
db::Param numberOrNull(const QString& text);
// A text typed into a field as a bound value: NULL when the text is empty.
db::Param textOrNull(const QString& text);

// Closes every data-entry form open in the frame, each through its own checks and asking over a
// record typed and not saved (Form::mayLeaveEntry); false when one stays open. Entering the chain
// of a statement starts it afresh.
bool closeEntryForms();
// The same for the data-entry forms of one statement (the one each form's header shows), before
// that statement goes: no form may outlive it and write into a statement that takes its code.
bool closeEntryFormsOf(const common::StatementKey& statement);

class EntryForm : public ui::Form {
    Q_OBJECT
public:
    QGroupBox* fraCbclh = nullptr;
    QLineEdit* txtVEQ = nullptr;
    QLineEdit* txtRazaoSocil = nullptr;
    QLineEdit* txtAinfrm = nullptr;

    static constexpr double kClientWidth = 10215;
    static constexpr double kClientHeight = 7170;

    // The statement the form shows, reads and writes.
    const ShownStatement& statement() const { return statement_; }
    // Hands the form the statement it is to show at its next Load: the window that opens it
    // passes its own. A form loaded already keeps the statement its rows were read for.
    void receiveStatement(const ShownStatement& statement);
    // Hands this form's statement to the form it opens.
    void handOverTo(EntryForm& next) const { next.receiveStatement(statement_); }
    // Refuses (common::SaveRefused) a save or a deletion of the form when its statement is no
    // longer the one stored under its key (deleted, its code taken by another establishment, or
    // replaced by an import since it was chosen): the first step of every save.
    void requireStatementStored(db::Database& db, bool deletion = false) const;

protected:
    explicit EntryForm(const QString& caption);

    // Controls of the pattern (patterns override it and call the base first).
    virtual void createStandardControls() {}
    // Controls of the form itself.
    virtual void createBody() = 0;
    // Pattern work that needs the form's controls (patterns override it).
    virtual void finishControls() {}
    // The form's own loading, after placement and header.
    virtual void loadForm() {}

    // Makes the form `twips` wider than designed, for columns that need the room (called from
    // createBody()): the header grows with it, its date keeping to the right edge.
    void widenClient(double twips);

    // Shows the form's statement in the header.
    void fillHeader();

    void createControls() final;
    void Form_Load() final;

private:
    double clientWidth_ = kClientWidth;
    ShownStatement statement_;
    // Handed by the opener, taken by the next Load.
    ShownStatement handed_;
};

class ChainForm : public EntryForm {
    Q_OBJECT
public:
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdVoltar = nullptr;
    QPushButton* cmdContinuar = nullptr;

    // The step this form stands for; a form that serves two steps answers by its state.
    virtual ChainStep chainStep() const { return step_; }
    // The manual names the chain's screens by their steps (a form serving two steps has two).
    QString helpTopic() const override;

public slots:
    virtual void cmdContinuar_Click();
    virtual void cmdVoltar_Click();

protected:
    ChainForm(ChainStep step, const QString& caption);

    void createStandardControls() override;
    void Form_Activate() override;
    // Runs first in Activate (a form that re-reads its data on every activation does it here).
    virtual void activateForm() {}
    // Runs before Continuar and Voltar leave the form.
    virtual void beforeStep() {}

private:
    ChainStep step_;
};

} // namespace veq::forms
