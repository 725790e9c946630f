#pragma once

// The form run time (platform/ui), header by header:
//   Form.h          Form base class: Load/Activate/QueryUnload/Unload, MDI children, instances
//   FormScope.h     what the units beneath Form reach of the form a control belongs to
//   Refusals.h      a field's refusal: its words told beside the field, the mark of a value
//                   needing correction, the caption a message names the field by
//   TextRules.h     what the statement's text fields take; the length rule; Colar as Ctrl+V
//   FieldEvents.h   KeyPress filters (typing and paste), Validate with Cancel, LostFocus/GotFocus
//   ValueRules.h    number rules and masks judge a field's whole text
//   ButtonPress.h   accelerators, Enter and Esc press buttons after the field's Validate
//   Controls.h      OptionButton and CheckBox whose value set from code runs Click
//   MaskEdBox.h     masked edit box: Text() with literals and "_", ClipText() digits
//   FlexGrid.h      list grid: Rows/Cols/TextMatrix/Row/Col/TopRow/ColWidth, row data, events
//   DataControl.h   fills a FlexGrid from a query with bound parameters
//   ChangeTracker.h joined field texts, snapshot and change test of the maintenance forms
//   HeldValues.h    stored values written back as read; the checks every save runs
//   Keystrokes.h    direct actions in place of queued keystrokes
//   HelpWindow.h    the manual on F1
//   Twips.h         twips, screen size, standard placements
//   Placement.h     where windows open, their titles and sizes
//   Dialogs.h       message box / input box / folder choice service; BusyCursor.h hourglass

// Form: the base class of every screen, with the old form life cycle.
//
// A form object lives for the whole run (see instance<F>() below); its window and controls come
// and go with Load and Unload, while its public members keep their values across an Unload.
//
//   Load      Load() or the first Show(): createControls() builds the controls in their designed
//             state, then Form_Load() runs. Controls of an unloaded form do not exist: call
//             Load() before writing into another form's controls (the old "first touch loads").
//   Activate  Form_Activate() runs when the form becomes the active form of the program: when
//             Show() shows it, when the user switches to it (another MDI child or window), and
//             when the form that was active before it unloads. It does NOT run when a message
//             box or any other window that is not a Form closes over it.
//   Unload    Unload() asks Form_QueryUnload(cancel, mode), then Form_Unload(cancel); either can
//             set cancel to keep the form. When the operator closes the window or the frame
//             (any mode but FormCode) over a record he has typed and not saved
//             (holdsUnsavedEntry()), he is asked first (mayLeaveEntry): "Sim" saves it
//             (saveUnsavedEntry) and goes on, "Não" goes on without it, "Cancelar" keeps the
//             form as it is; a save refused keeps it too.
//             Otherwise the window and every control are destroyed
//             (control pointers are invalid until the next Load), and so is every other child
//             object made after the constructor (a DataControl or ChangeTracker made in
//             createControls goes with the controls). Closing the window with its close button
//             runs the same Unload (mode FormControlMenu).
//
// Declaring a form:
//
//     class frmTanquM : public veq::ui::Form {
//         Q_OBJECT
//     public:
//         frmTanquM() { setMdiChild(true); setWindowTitle(u"Tanques"_s); }
//         QString guardaNTANQU;                 // public member: survives Unload
//         QLineEdit* txtNTANQU = nullptr;       // controls: valid while loaded
//         QPushButton* cmdOk = nullptr;
//     protected:
//         void createControls() override {     // designed state, geometry in twips
//             txtNTANQU = new QLineEdit(this);
//             ui::setGeometryTwips(txtNTANQU, 120, 480, 900, 285);
//             cmdOk = new QPushButton(u"&Ok"_s, this);
//             connect(cmdOk, &QPushButton::clicked, this, &frmTanquM::cmdOk_Click);
//             ui::onValidate(txtNTANQU, this, &frmTanquM::txtNTANQU_Validate);  // FieldEvents.h
//             ui::onKeyPress(txtNTANQU, this, &frmTanquM::txtNTANQU_KeyPress);
//             setClientSizeTwips(10215, 7170);
//         }
//         void Form_Load() override { placeCentredAboveMiddle(); ... }
//         void Form_Activate() override { ... }
//         void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override { ... }
//     private slots:
//         void cmdOk_Click();
//         void txtNTANQU_Validate(bool& cancel);
//         void txtNTANQU_KeyPress(int& keyAscii);
//     };
//
// MDI children: a form that calls setMdiChild(true) (in its constructor) is shown inside the
// frame's QMdiArea. The shell registers how to get that area with setMdiAreaProvider(); the
// provider is called by every Load() and Show() of an MDI child, before the child's own load, and
// loads the frame when it is not loaded (loading a child loads the frame first, so the frame's
// load can open the shared connection the child reads). It must return the area at once when the
// frame is loaded, also while the frame's own load is running (that load may show a child). A
// provider that gives no area (the frame cannot load) keeps the child closed: neither loaded nor
// shown. Without a provider an MDI child shows as a top-level window. The frame's close request
// closes its forms through closeMdiForms(area, ...), the one loop that closes forms; destroy the
// frame only after that, since a sub-window deletes the form it still holds.
//
// Navigation step of the chain, as the forms write it:
//
//     ui::BusyCursor busy;
//     Unload();
//     ui::instance<frmVurezDistrConsl>().Show();

#include "platform/ui/FormScope.h"

#include <QMdiSubWindow>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>
#include <typeindex>

class QMdiArea;

namespace veq::ui {

// Why a form is being unloaded, as the old QueryUnload told it.
enum class UnloadMode {
    FormControlMenu = 0, // the user closed the window
    FormCode = 1,        // Unload() called by the program
    AppWindows = 2,
    AppTaskManager = 3,
    FormMdiForm = 4, // the MDI frame is closing
};

// Asked before a window or the frame closes over a record being typed, and before a step of the
// chain leaves it: "Sim" saves it first, "Não" leaves it unsaved, "Cancelar" stays in it.
inline const QString kLeaveUnsavedQuestion =
    QStringLiteral("Os Dados Digitados Não Foram Gravados. Deseja Gravá-los Antes de Sair?");
// Asks it over what is typed and not saved (a form's record, a panel's text): true when it may be
// left, "Sim" and `save` went through, or "Não"; false on "Cancelar" or a save refused.
bool mayLeaveUnsaved(const std::function<bool()>& save);

class Form : public QWidget, public FormScope {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Creates the controls and runs Form_Load, unless the form is loaded already.
    void Load();
    bool isLoaded() const { return loaded_; }
    // Loads the form if needed, shows it (inside the MDI frame for an MDI child) and makes it the
    // active form, which runs Form_Activate when it was not the active form already. A form
    // that unloads itself during its Load is not shown.
    void Show();
    // Shows a top-level form modally and returns once it is unloaded or hidden.
    void ShowModal();
    // Hides the window without unloading; a hidden form is no longer the active form.
    void Hide();
    // Runs QueryUnload and Unload; returns false when one of them cancelled.
    bool Unload(UnloadMode mode = UnloadMode::FormCode);
    // The window's close button and Ctrl+F4: unloads the form through its checks, then lets
    // it say where the operator goes on (Form_ClosedByWindow).
    void closeByWindow();

    void setMdiChild(bool child) { mdiChild_ = child; }
    bool isMdiChild() const { return mdiChild_; }
    // The frame's sub-window holding the form while it is shown as an MDI child, else null.
    QMdiSubWindow* subWindow() const { return sub_; }

    // Designed client size, in twips.
    void setClientSizeTwips(double width, double height);
    // Outer size and position of the window (the sub-window inside the frame), in twips.
    QSizeF sizeTwips() const;
    QPointF positionTwips() const;
    // Moves the window; before the window exists the position is kept and applied on Show.
    void moveTwips(const QPointF& position);
    // Centred on the screen horizontally and 650 twips above its vertical centre (Twips.h).
    void placeCentredAboveMiddle();
    // 2160 twips from the left and 1680 from the top.
    void placeAtPrintImportPosition();

    // The form's change test, as leaving a field runs it (the buttons that a change opens, Ok
    // among them, follow it): by default every ChangeTracker of the form checks.
    void checkForChanges() override;

    // The anchor of this screen's part in the manual: by default the form's class name.
    virtual QString helpTopic() const;

    // Before the operator leaves a record typed and not saved (holdsUnsavedEntry), by closing
    // the form or by a step to another: kLeaveUnsavedQuestion. True when the form may be left:
    // nothing unsaved, "Sim" and the save went through, or "Não".
    bool mayLeaveEntry();

    // True while this form is the active form of the program.
    bool isActiveForm() const;
    static Form* activeForm();

    QSize sizeHint() const override;

    // A line at the foot of the form, below its designed area, for words that find no free
    // place beside their field (Refusals.h tellRefused): the form grows by `height` pixels
    // while it is reserved, so the words cover none of its controls; 0 gives the room back.
    // The line's place, in the form's coordinates (empty while none is reserved).
    QRect reserveStatusLine(int height) override;

signals:
    void loaded();
    void unloaded();
    void hidden();

protected:
    // Builds the controls in their designed state (called by every Load).
    virtual void createControls() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(bool& cancel, UnloadMode mode) {
        Q_UNUSED(cancel);
        Q_UNUSED(mode);
    }
    virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel); }
    // After the window's close button or Ctrl+F4 unloaded the form.
    virtual void Form_ClosedByWindow() {}
    // True while the form holds a record being typed (an inclusion or an alteration) whose
    // fields differ from what was stored or shown when the typing began.
    virtual bool holdsUnsavedEntry() const { return false; }
    // Saves that record as the form's Ok does. True when the form may now be left; false when
    // it stays: the save was refused or failed (the form told why, the record stays as typed),
    // or Ok leads on inside the form. Ok may also leave the form itself (back to its list).
    virtual bool saveUnsavedEntry() { return false; }

    void closeEvent(QCloseEvent* event) override;

private:
    friend class ActivationTracker;
    void showInFrame(QMdiArea* area);
    void showTopLevel();
    void destroyControls();
    void detachFromFrame();

    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool mdiChild_ = false;
    QSize clientSize_;
    int statusLineHeight_ = 0;
    std::optional<QPointF> pendingPosition_;
    QPointer<QMdiSubWindow> sub_;
    QObject* subGuard_ = nullptr;
    QSet<QObject*> persistentChildren_; // made by the constructor: kept across Unload
};

// How an MDI child reaches the frame's area; the provider may load the frame. Null clears it.
using MdiAreaProvider = std::function<QMdiArea*()>;
void setMdiAreaProvider(MdiAreaProvider provider);
// The frame's area from the provider, or null when none is registered or it gives none.
QMdiArea* mdiArea();
// Unloads every form shown in the area (mode FormMdiForm); false when one refused.
bool unloadMdiChildren(QMdiArea* area);
// Closes the forms shown in the area that `which` picks, one at a time, each as its window's close
// button does (its checks, and the question over a record typed and not saved). The area is looked
// at again after each, since a save answered "Sim" may show another form (the list its Ok goes
// back to). False at the first that stays open; the forms after it are left as they are.
bool closeMdiForms(QMdiArea* area, const std::function<bool(const Form&)>& which);

// Default instances: one object per form class, created at first use and kept for the run, as
// the old forms' implicit instances were. destroyFormInstances() deletes them all (tests call it
// between cases; the program before it ends).
namespace detail {
Form* findInstance(std::type_index type);
void registerInstance(std::type_index type, Form* form);
} // namespace detail

template <class F> F& instance() {
    static_assert(std::is_base_of_v<Form, F>, "instance<F>() needs a Form");
    Form* form = detail::findInstance(typeid(F));
    if (!form) {
        form = new F;
        detail::registerInstance(typeid(F), form);
    }
    return static_cast<F&>(*form);
}
// True when the default instance of F exists and is loaded.
template <class F> bool isInstanceLoaded() {
    const Form* form = detail::findInstance(typeid(F));
    return form && form->isLoaded();
}
void destroyFormInstances();

} // namespace veq::ui
