#include "platform/ui/FieldEvents.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/GivenText.h"
#include "platform/ui/KeyboardAfterBox.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/Watched.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace veq::ui {

namespace {

const char* const kCausesValidation = "veqCausesValidation";
const char* const kSavesTheForm = "veqSavesTheForm";
const char* const kShowsFromStart = "veqShowsFromStart";
const char* const kOperatorEdited = "veqOperatorEdited";
// A box's text, caret and selection kept while the keyboard or a drag is elsewhere.
const char* const kKeptPlace = "veqKeptPlace";

// True while a leave is being handled: focus moves made meanwhile are not leaves.
bool leaveInProgress = false;
// True while a replacement key is being sent, so that it is not filtered again.
bool injecting = false;
// The field whose leave was refused last, until a leave of it passes (or it goes): no drop-down
// list turns by the wheel meanwhile.
QPointer<QWidget> refusedLeave;
// Whether keys were typed into the box up last (see keyOfAClosedBox), and when the last key of
// the run typed on after it closed came (by the typing clock; none yet when unset).
bool keysOfABox = false;
std::optional<qint64> theBoxsLastKey;

// A form's plain text boxes show their text from its start while the operator is not in them:
// Qt keeps the caret where the program's setText (the end) or the last edit left it, so a long
// text would show its end. Masked boxes keep their caret: their short masks always fit. Boxes of
// other windows (Qt's own dialogs among them) keep Qt's ways.
bool showsFromStart(const QObject* object) {
    const auto* edit = qobject_cast<const QLineEdit*>(object);
    if (!edit || edit->metaObject() != &QLineEdit::staticMetaObject)
        return false;
    const QWidget* parent = edit->parentWidget();
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent))
        return false;
    return formOf(parent) != nullptr;
}

// Keeps the box's text, caret and selection as the operator leaves them, and the caret it stands
// at as it is left (FieldGuards keepPlace).
void keepPlaceOf(QLineEdit* box) {
    const int caret = box->cursorPosition();
    const int start = box->hasSelectedText() ? box->selectionStart() : caret;
    const int length = box->hasSelectedText() ? box->selectedText().size() : 0;
    box->setProperty(kKeptPlace, QVariantList{box->text(), caret, start, length, caret});
}

// Boxes left while a leave was being handled: whether they were left is known when it ends (a
// refused leave gives the field the focus back, with its caret where typing goes on).
std::vector<QPointer<QLineEdit>> startsPending;

// Puts the caret of a box the operator is not in (the focus is elsewhere in its window, not
// merely in a message box or another program) at the text's start.
void showStart(QLineEdit* edit) {
    if (leaveInProgress) {
        if (std::find(startsPending.begin(), startsPending.end(), edit) == startsPending.end())
            startsPending.emplace_back(edit);
        return;
    }
    // A selection the program made stays (the operator's goes when he leaves the box).
    if (edit->window()->focusWidget() != edit && edit->cursorPosition() != 0 &&
        !edit->hasSelectedText()) {
        edit->setCursorPosition(0);
        // Shown so, the box still stands as the operator left it (FieldGuards keepPlace).
        if (QVariantList kept = edit->property(kKeptPlace).toList(); kept.size() == 5) {
            kept[4] = 0;
            edit->setProperty(kKeptPlace, kept);
        }
    }
}

// How the field whose handlers run is being left: by a click on another control of its form
// (they take the operator nowhere but back into it: mayLeadTo), for a control that checks
// nothing, pressed (leftToGiveUp), or for a button that saves the form, pressed (leftToSave).
struct Leaving {
    QPointer<QWidget> byAClick;
    bool givingUp = false;
    bool saving = false;
};
Leaving leaving;

struct LeaveScope {
    bool previous = leaveInProgress;
    Leaving previousLeaving = leaving;
    explicit LeaveScope(Leaving how = {}) {
        leaveInProgress = true;
        leaving = std::move(how);
    }
    ~LeaveScope() {
        leaveInProgress = previous;
        leaving = previousLeaving;
        if (previous)
            return;
        const auto pending = std::exchange(startsPending, {});
        for (const QPointer<QLineEdit>& edit : pending)
            if (edit)
                showStart(edit);
    }
};

// The control a Tab (or Shift+Tab) from `from` lands on: the next one in the focus chain that
// takes the focus by Tab, within the form's window in the frame when it has one (as Qt keeps a
// Tab within a subwindow).
QWidget* tabNeighbour(QWidget* from, bool forward) {
    const auto step = [forward](QWidget* w) {
        return forward ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    QWidget* subWindow = from->parentWidget();
    while (subWindow && subWindow->windowType() != Qt::SubWindow && !subWindow->isWindow())
        subWindow = subWindow->parentWidget();
    if (subWindow && subWindow->windowType() != Qt::SubWindow)
        subWindow = nullptr;
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        if (isPartOf(w, from) || w->window() != from->window() || w->focusProxy() ||
            (subWindow && !isPartOf(w, subWindow)))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            return w;
    }
    return nullptr;
}

// The character code the old KeyPress would have received, or -1 for a key that types none.
int keyAsciiOf(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return -1;
    default:
        break;
    }
    const QString text = textOfKey(event);
    if (text.size() != 1)
        return -1;
    return text.at(0).unicode();
}

// Backspace and Enter: the keys a field's key handlers still see when a rule judges its value.
bool isControlKey(const QKeyEvent* event) {
    const int key = keyAsciiOf(event);
    return key == 8 || key == 13;
}

// The first field of the form, in tab order, whose refused entry is pending; null when none is.
QWidget* firstPendingField(QWidget* form) {
    QWidget* found = nullptr;
    eachReachableField(form, [&found](QWidget* w) {
        if (pendingRefusal(w).isEmpty())
            return true;
        found = w;
        return false;
    });
    return found;
}

// Tells the first refused entry pending in the form (tellPendingRefusals); the field told, or null
// when none was pending.
QWidget* tellFirstPending(QWidget* form) {
    QWidget* w = firstPendingField(form);
    if (!w)
        return nullptr;
    const QString words = pendingRefusal(w);
    forgetPendingRefusal(w);
    QLineEdit* box = textBoxOf(w);
    // Quoted as the box shows it ("06:00").
    const auto* masked = qobject_cast<const MaskEdBox*>(w);
    const QString kept = masked ? masked->shownValue() : box ? box->text() : QString();
    const QString message =
        aboutField(w) +
        QStringLiteral("o que foi digitado não foi aceito, e o campo ficou com \"%1\". "
                       "%2\r\nPara gravar \"%1\", grave outra vez; para mudar o valor, "
                       "apague-o e digite-o de novo.")
            .arg(kept, words);
    MsgBoxNaming(w, message, OkOnly + Exclamation, QStringLiteral("VEQ"));
    // Selected, so that a deletion takes it whole.
    if (box)
        box->selectAll();
    return w;
}

// Drops the mouse press (and its release) that tried to move the focus onto a control whose
// leave was refused, so that a refused button click does not run the button's Click.
class ClickSwallower : public QObject {
public:
    static void start() {
        auto* swallower = new ClickSwallower;
        qApp->installEventFilter(swallower);
        // The press being delivered arrives at once; if none comes, stop swallowing.
        QTimer::singleShot(0, swallower, [swallower] {
            if (!swallower->sawPress_)
                swallower->deleteLater();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (sawPress_)
                return false;
            sawPress_ = true;
            if (QGuiApplication::mouseButtons() == Qt::NoButton)
                finish();
            return true;
        case QEvent::MouseButtonRelease:
            if (!sawPress_)
                return false;
            finish();
            return true;
        default:
            return false;
        }
    }

private:
    void finish() {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    bool sawPress_ = false;
};

// Whether the keyboard can go to `to` now: it is there, open and shown in its form (the form
// itself always can).
bool takesTheKeyboard(const QWidget* to) {
    if (!to || !to->isEnabled())
        return false;
    const QWidget* form = formOf(to);
    return !form || form == to || to->isVisibleTo(form);
}

// A box as it shows when a leave of it begins (its text, length, caret and selection), given back
// when the leave does not happen after all.
class ShownBeforeTheLeave {
public:
    explicit ShownBeforeTheLeave(QLineEdit* box) : box_(box) {
        if (!box)
            return;
        text_ = shown(box);
        length_ = box->maxLength();
        caret_ = box->cursorPosition();
        start_ = box->hasSelectedText() ? box->selectionStart() : caret_;
        selected_ = box->hasSelectedText() ? static_cast<int>(box->selectedText().size()) : 0;
    }
    void giveBack() const {
        if (!box_ || shown(box_) == text_)
            return;
        box_->setMaxLength(length_);
        // A masked box takes its text back as its places show it.
        if (auto* masked = qobject_cast<MaskEdBox*>(box_.data());
            masked && !masked->Mask().isEmpty())
            masked->setText(text_);
        else
            box_->setText(text_);
        placeCaret(box_, caret_, start_, selected_);
    }

private:
    static QString shown(const QLineEdit* box) {
        const auto* masked = qobject_cast<const MaskEdBox*>(box);
        return masked ? masked->Text() : box->text();
    }

    QPointer<QLineEdit> box_;
    QString text_;
    int length_ = 0;
    int caret_ = 0;
    int start_ = 0;
    int selected_ = 0;
};

class FieldHooks : public QObject {
public:
    explicit FieldHooks(QWidget* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
        // Typed or pasted since the last check that passed; values set by the program are not.
        if (QLineEdit* edit = textBoxOf(field))
            connect(edit, &QLineEdit::textEdited, this, [this] {
                unchecked_ = true;
                leavePending_ = true;
            });
    }

    static FieldHooks* of(QWidget* field) {
        if (FieldHooks* hooks = existing(field))
            return hooks;
        return new FieldHooks(field);
    }

    void addKeyPress(KeyPressHandler handler) {
        watchTyping();
        if (keyPress_.empty()) {
            if (QLineEdit* edit = textBoxOf(field_.get()); edit && edit != field_.get())
                edit->installEventFilter(this); // an editable combo's own editor
            // Every text given to the box at once meets the handlers, whichever guard takes it.
            setKeyHandlerFilter(
                field_.get(), [this](const QString& text) { return filtered(text); },
                [this](QChar ch) { return filter(ch.unicode()) == 0; });
        }
        keyPress_.push_back(std::move(handler));
    }
    void addValidate(ValidateHandler handler) { validate_.push_back(std::move(handler)); }
    void addLostFocus(FocusHandler handler) { lostFocus_.push_back(std::move(handler)); }
    void addGotFocus(FocusHandler handler) { gotFocus_.push_back(std::move(handler)); }

    // Runs the KeyPress handlers; the code after them (0: discarded).
    int filter(int key) const {
        for (const auto& handler : keyPress_) {
            handler(key);
            if (key == 0)
                break;
        }
        return key;
    }

    // What the handlers make of a text given to the field at once (paste, drop, an input
    // method's commit): the characters as they would be typed, or nothing when a handler
    // refuses one of them (the operator is told; nothing is dropped in silence).
    std::optional<QString> filtered(const QString& text) const {
        bool changed = false;
        const QString taken = textTheFieldTakes(text, false, &changed);
        if (changed)
            tellDroppedCharacters(field_.get());
        QString typed;
        for (const QChar ch : taken) {
            const int key = filter(ch.unicode());
            if (key == 0) {
                const QString refusal = refusedCharacterMessage(ch);
                tellRefused(field_.get(), taken.size() > 1 ? forWholeText(refusal) : refusal);
                return std::nullopt;
            }
            if (key == 8)
                typed.chop(1);
            else if (key != 13)
                typed += QChar(key);
        }
        return typed;
    }

    // A text given at once where the box's selection is (Ctrl+V, Shift+Insert, Colar).
    void pasteFiltered(const QString& text) {
        if (QLineEdit* edit = textBoxOf(field_.get()))
            giveText(edit, text, Given::Pasted);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!field_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return field_.is(watched) && keyPressEvent(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return inputMethodEvent(static_cast<QInputMethodEvent*>(event));
        case QEvent::Drop:
            return dropEvent(static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu:
            return contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonRelease:
            return middleButtonPaste(static_cast<QMouseEvent*>(event));
        case QEvent::FocusOut:
            return field_.is(watched) && focusOutEvent(static_cast<QFocusEvent*>(event));
        case QEvent::FocusIn:
            if (field_.is(watched))
                focusInEvent(static_cast<QFocusEvent*>(event));
            return false;
        default:
            return false;
        }
    }

private:
    bool keyPressEvent(QKeyEvent* event) {
        if (keyPress_.empty() || injecting)
            return false;
        // A field with a rule on its value judges what it is given itself.
        if (hasValueRule(field_.get()) && !isControlKey(event))
            return false;
        if (event->matches(QKeySequence::Paste)) {
            pasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            return true;
        }
        // A character in two halves (beyond the first 65,536), a key that types several, one
        // whose text the box holds composed (U+212B as "Å"), or one that composes with what
        // stands beside it (an accent typed after its letter) goes through the handlers as the
        // text it puts in.
        const QString typed = textOfKey(event);
        if (QLineEdit* edit = textBoxOf(field_.get());
            edit && !typed.isEmpty() &&
            (typed.size() > 1 || typed != event->text() || composesInBox(edit, typed))) {
            giveText(edit, typed, Given::Typed);
            return true;
        }
        const int original = keyAsciiOf(event);
        if (original < 0)
            return false;
        const int key = filter(original);
        if (key == original)
            return false;
        if (key != 0)
            sendKey(key);
        else if (textBoxOf(field_.get()) && original != 8 && original != 13)
            refuseKey(QChar(original));
        return true;
    }

    // A field whose handlers take digits and refuse letters holds a number: a refused key there
    // refuses the rest of the number typed with it, and a sign asks for the number anew. In a
    // text the one character is refused.
    void refuseKey(QChar refused) {
        const bool number = filter('5') == '5' && filter('A') == 0;
        if (number && (refused == QLatin1Char('-') || refused == QLatin1Char('+')))
            tellRefused(field_.get(), kNoSignMessage, GoOn::Anew);
        else
            tellRefused(field_.get(), refusedCharacterMessage(refused),
                        number ? GoOn::AfterActing : GoOn::Typing);
    }

    // A dead key and a letter, or any input method's commit.
    bool inputMethodEvent(QInputMethodEvent* event) {
        QLineEdit* edit = textBoxOf(field_.get());
        if (keyPress_.empty() || !edit || hasValueRule(field_.get()))
            return false;
        judgeCommit(edit, event);
        return false;
    }

    // A text dragged in from elsewhere goes in where it is dropped; one moved within the box is
    // Qt's to move.
    bool dropEvent(QDropEvent* event) {
        QLineEdit* edit = textBoxOf(field_.get());
        if (keyPress_.empty() || !edit || hasValueRule(field_.get()) || edit->isReadOnly() ||
            event->source() == edit || !event->mimeData() || !event->mimeData()->hasText())
            return false;
        if (giveText(edit, event->mimeData()->text(), Given::Pasted,
                     edit->cursorPositionAt(event->position().toPoint())))
            event->acceptProposedAction();
        else
            event->ignore();
        return true;
    }

    void sendKey(int key) {
        Qt::Key qtKey = Qt::Key_unknown;
        const QString text{QChar(key)};
        if (key == 8)
            qtKey = Qt::Key_Backspace;
        else if (key == 13)
            qtKey = Qt::Key_Return;
        else if (QChar(key).toUpper().unicode() < 0x7f)
            qtKey = static_cast<Qt::Key>(QChar(key).toUpper().unicode());
        QKeyEvent replacement(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        injecting = true;
        QCoreApplication::sendEvent(field_.get(), &replacement);
        injecting = false;
    }

    bool contextMenuEvent(QContextMenuEvent* event) {
        QLineEdit* edit = textBoxOf(field_.get());
        if (keyPress_.empty() || !edit || hasValueRule(field_.get()))
            return false;
        QMenu* menu = edit->createStandardContextMenu();
        if (QAction* paste = pasteActionOf(menu)) {
            disconnect(paste, &QAction::triggered, nullptr, nullptr);
            connect(paste, &QAction::triggered, this, [this] {
                pasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return true;
    }

    bool middleButtonPaste(QMouseEvent* event) {
        if (keyPress_.empty() || event->button() != Qt::MiddleButton || hasValueRule(field_.get()))
            return false;
        QLineEdit* edit = textBoxOf(field_.get());
        if (edit && QGuiApplication::clipboard()->supportsSelection())
            giveText(edit, QGuiApplication::clipboard()->text(QClipboard::Selection), Given::Pasted,
                     edit->cursorPositionAt(event->position().toPoint()));
        return true;
    }

    bool focusOutEvent(QFocusEvent* event) {
        keptThrough_ = keepsTheFocus(event->reason());
        if (leaveInProgress || !leavesTheField(field_.get(), event))
            return false;
        const Qt::FocusReason reason = event->reason();
        QPointer<QWidget> to = QApplication::focusWidget();
        if (toldBeforeTheSave(to, reason, true)) {
            ClickSwallower::start();
            return true;
        }
        const bool check = !validate_.empty() && causesValidation(to);
        if (!leave(to, reason, true) && reason == Qt::MouseFocusReason)
            ClickSwallower::start();
        // The field already had its focus-out while the check gave the focus on; or it has the
        // focus again (a LostFocus took it back), which this stale focus-out would take the
        // selection from.
        return check || backInField();
    }

public:
    // Leaves the field for `to` as a focus move does: the Validate handlers (when `to` causes
    // validation), then the focus moves and the LostFocus handlers run. False when a Validate
    // cancelled (the focus stays in the field) or, when `to` causes validation, a LostFocus gave
    // the field the focus back. `moving` tells that Qt is moving the focus already, so that the
    // check first takes it back.
    bool leave(QPointer<QWidget> to, Qt::FocusReason reason, bool moving) {
        if (toldBeforeTheSave(to, reason, moving))
            return false;
        // Left by a press (its accelerator, Enter): the box's place as the operator leaves it,
        // for a check that gives it the focus back (Qt moving the focus kept it already).
        QLineEdit* const box = textBoxOf(field_.get());
        if (box && !moving && formOf(box))
            keepPlaceOf(box);
        // A value selected whole stays so when the leave ends back in the field, whatever its
        // handlers re-wrote ("0" shown as "0,00"): the number typed next replaces it.
        const bool selectedWhole =
            box && !box->text().isEmpty() && box->selectedText() == box->text();
        const auto selectAgain = [&] {
            if (selectedWhole && backInField() && !box->text().isEmpty() &&
                box->selectedText() != box->text())
                box->selectAll();
        };
        const bool byTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        const bool pressed = !moving || reason == Qt::MouseFocusReason;
        const LeaveScope scope({reason == Qt::MouseFocusReason ? field_.get() : nullptr,
                                to && !causesValidation(to) && !byTab,
                                pressed && savesTheForm(to)});
        const FieldShowingItsOwn showingItsOwn(field_.get());
        // The boxes of its checks are the field's form's, and a field one names has the keyboard.
        const BoxesFor speaking(field_.get());
        const KeyboardAfterBox::Watch named;
        const bool check = !validate_.empty() && causesValidation(to);
        if (check) {
            // Take the focus back while the check runs, so that the other control does not see
            // it arrive (and its own checks do not run) unless the leave is accepted.
            if (moving)
                field_->setFocus(Qt::OtherFocusReason);
            const ShownBeforeTheLeave before(box);
            bool cancel = false;
            for (const auto& handler : validate_) {
                handler(cancel);
                if (cancel)
                    break;
            }
            if (cancel || !to) {
                refusedLeave = field_.get();
                selectAgain();
                return false;
            }
            // The check passed, but what the keyboard was going to can no longer take it (Ok
            // shut once the form saw nothing changed): a Tab goes on to where it lands now;
            // otherwise the field keeps the keyboard, and shows what it showed, never a re-write
            // of a leave that did not happen.
            if (!takesTheKeyboard(to) && byTab && moving)
                to = tabNeighbour(field_.get(), reason == Qt::TabFocusReason);
            if (!takesTheKeyboard(to)) {
                before.giveBack();
                return false;
            }
            unchecked_ = false;
        }
        // A check that named a field keeps the keyboard there; a button takes it only to keep it
        // (shut by what the leave runs, it gives it back: KeyboardLent).
        KeyboardLent lent(field_.get(), to);
        if ((check || !moving) && !named.named())
            to->setFocus(reason);
        const bool tab = moving && byTab;
        QWidget* const tabTarget =
            tab ? tabNeighbour(field_.get(), reason == Qt::TabFocusReason) : nullptr;
        for (const auto& handler : lostFocus_)
            handler();
        leavePending_ = false;
        if (tab && !named.named())
            followTab(to, tabTarget, reason);
        // A LostFocus that gave the field its focus back refused what it holds (a message, then
        // SetFocus), and so does a box of the leave that named a field: a move to a control that
        // checks goes no further, as after a Cancel, so Ok is not pressed; giving up the edit
        // (Cancelar, Fechar) still goes on. A button shut as it took the keyboard gives it back,
        // and is not pressed either.
        const bool shut = !named.named() && lent.giveBackIfShut();
        const bool refused =
            shut || (to && causesValidation(to) && (backInField() || named.named()));
        if (refused && backInField()) {
            refusedLeave = field_.get();
            selectAgain();
        } else if (refusedLeave == field_.get()) {
            refusedLeave = nullptr;
        }
        return !refused;
    }

    // The Validate handlers alone, when the field was edited since its last check that
    // passed; false when one cancelled.
    bool recheck() {
        if (!unchecked_)
            return true;
        const LeaveScope scope;
        const FieldShowingItsOwn showingItsOwn(field_.get());
        const BoxesFor speaking(field_.get());
        bool cancel = false;
        for (const auto& handler : validate_) {
            handler(cancel);
            if (cancel) {
                refusedLeave = field_.get();
                return false;
            }
        }
        unchecked_ = false;
        return true;
    }

    // The field's leave as a save needs it, the keyboard elsewhere already (a box, or a drop
    // from another program, took it away without a leave): its Validate, then its LostFocus, as a
    // leave runs them, when the operator edited it since they last ran, or `always` (the field the
    // form's keyboard was in). False when one refused: the field told why and has the keyboard.
    bool leaveLeftBehind(bool always = false) {
        if (!leavePending_ && !always)
            return true;
        if (always)
            unchecked_ = true;
        if (!recheck())
            return false;
        const LeaveScope scope;
        const FieldShowingItsOwn showingItsOwn(field_.get());
        const BoxesFor speaking(field_.get());
        for (const auto& handler : lostFocus_)
            handler();
        leavePending_ = false;
        // A LostFocus that gave the field the keyboard refused what it holds.
        if (backInField()) {
            refusedLeave = field_.get();
            return false;
        }
        return true;
    }

    static FieldHooks* existing(QWidget* field) {
        for (QObject* child : field->children())
            if (auto* hooks = dynamic_cast<FieldHooks*>(child))
                return hooks;
        return nullptr;
    }

private:
    // A press of a button that saves the form (a click on it, or pressButton's leave: not a Tab
    // onto it) while a refused entry is pending in the form: the entry is told before the field's
    // leave checks speak, and the press goes no further. The focus moves the telling makes are no
    // leave of the field (`moving`: Qt is moving the focus onto the button already, and it comes
    // back first); a field told other than this one gets the focus as from a check, its GotFocus
    // run. True when an entry was told.
    bool toldBeforeTheSave(QWidget* to, Qt::FocusReason reason, bool moving) {
        const bool pressed = !moving || reason == Qt::MouseFocusReason;
        QWidget* form = formOf(field_.get());
        if (!pressed || !to || !savesTheForm(to) || !form || !firstPendingField(form))
            return false;
        QWidget* told = nullptr;
        {
            const LeaveScope scope;
            if (moving)
                field_->setFocus(Qt::OtherFocusReason);
            told = tellFirstPending(form);
        }
        // (Its window inactive, the focus comes to it as the window is activated, and so does
        // its GotFocus.)
        if (told && told != field_.get() && QApplication::focusWidget() == told)
            if (FieldHooks* hooks = existing(told))
                hooks->gotFocus();
        return true;
    }

    // The LostFocus handlers may have opened or closed the controls a Tab passes over (Ok, once
    // the record counts as changed): the Tab lands where it lands now, unless a handler sent the
    // focus somewhere on purpose.
    void followTab(const QPointer<QWidget>& to, QWidget* targetBefore, Qt::FocusReason reason) {
        QWidget* const target = tabNeighbour(field_.get(), reason == Qt::TabFocusReason);
        if (!target || target == targetBefore || backInField())
            return;
        QWidget* const focused = field_->window()->focusWidget();
        const bool toStillThere = to && to->isEnabled() && to->isVisible();
        if (focused != to && toStillThere)
            return;
        target->setFocus(reason);
        if (FieldHooks* hooks = existing(target))
            hooks->gotFocus();
    }

    void gotFocus() {
        // What they do to the field's text (a mask taken off, a value shown for editing) is the
        // field showing what it holds; a value selected whole (a save naming it, so that the
        // number typed next replaces it) stays selected whole.
        const FieldShowingItsOwn showingItsOwn(field_.get());
        QLineEdit* box = textBoxOf(field_.get());
        const bool selectedWhole =
            box && !box->text().isEmpty() && box->selectedText() == box->text();
        for (const auto& handler : gotFocus_)
            handler();
        if (selectedWhole && box->selectedText() != box->text())
            box->selectAll();
    }

    bool backInField() const {
        const QWidget* focused = field_->window()->focusWidget();
        return focused && (focused == field_.get() || focused == textBoxOf(field_.get()));
    }

    // The window gone inactive, a pop-up or the menu bar opened: the field keeps the focus, which
    // comes back to it by the same reason.
    static bool keepsTheFocus(Qt::FocusReason reason) {
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
               reason == Qt::MenuBarFocusReason;
    }

    void focusInEvent(QFocusEvent* event) {
        // The focus the field kept coming back is no focus got; but one the program gave it
        // while its window was inactive (after a box, whose window had the keys) arrives only as
        // the window is activated again, and is.
        if (std::exchange(keptThrough_, false) && keepsTheFocus(event->reason()))
            return;
        if (leaveInProgress)
            return;
        gotFocus();
    }

    // Asked whole: its destruction still sends events (its focus going) through here.
    Watched<QWidget> field_;
    bool unchecked_ = false;
    // Edited since its LostFocus handlers last ran.
    bool leavePending_ = false;
    // The field kept the focus as it went out (keepsTheFocus).
    bool keptThrough_ = false;
    std::vector<KeyPressHandler> keyPress_;
    std::vector<ValidateHandler> validate_;
    std::vector<FocusHandler> lostFocus_;
    std::vector<FocusHandler> gotFocus_;
};

// Application-wide guards of what the operator types and turns:
// - a drop-down list turns by the wheel only while it has the focus (the wheel gives it none),
//   and not while a field's leave stands refused, so a wheel passing over a list changes
//   nothing the operator did not choose;
// - keys typed while a modal box is up go to the box or nowhere, never to a field behind it
//   (the box may not have the keyboard yet when the operator types on).
class FieldGuards : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Wheel:
            return refusesWheel(watched);
        case QEvent::KeyPress:
            if (QApplication::activeModalWidget())
                keysOfABox = true;
            if (qobject_cast<QMenuBar*>(watched))
                menuBarClicked = nullptr;
            return behindModal(watched) ||
                   typedIntoReadOnly(watched, static_cast<QKeyEvent*>(event)) ||
                   closesMenuOpenedByMouse(watched, static_cast<QKeyEvent*>(event)) ||
                   givesTheBoxNothing(watched, event);
        case QEvent::InputMethod:
            // A commit that brings nothing commits nothing; its pre-edit goes on.
            if (givesTheBoxNothing(watched, event))
                static_cast<QInputMethodEvent*>(event)->setCommitString(QString());
            return behindModal(watched);
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return behindModal(watched);
        case QEvent::Polish:
            polish(watched);
            return false;
        case QEvent::Hide:
            if (const auto* window = qobject_cast<QWidget*>(watched);
                keysOfABox && window && window->isWindow() &&
                window->windowModality() != Qt::NonModal)
                theBoxsLastKey = typingClock();
            return false;
        case QEvent::MouseButtonPress:
            keysOfABox = false;
            menuBarClicked = qobject_cast<QMenuBar*>(watched);
            clickedOnBoxTakingNoFocus(watched, static_cast<QMouseEvent*>(event));
            return middleClickGives(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return middleClickGiven(watched, static_cast<QMouseEvent*>(event));
        case QEvent::Shortcut:
            if (qobject_cast<QMenuBar*>(watched))
                menuBarClicked = nullptr;
            return behindModal(watched);
        case QEvent::FocusOut:
        case QEvent::DragEnter:
            keepPlace(watched, event);
            return false;
        case QEvent::FocusIn:
        case QEvent::DragLeave:
            givePlaceBack(watched, event);
            return false;
        case QEvent::Drop:
            givePlaceBack(watched, event);
            if (!givesTheBoxNothing(watched, event))
                return false;
            static_cast<QDropEvent*>(event)->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    // A form's box that a paste may change, or null.
    static QLineEdit* editableBoxOf(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        QLineEdit* box = widget ? textBoxOf(widget) : nullptr;
        return box && !box->isReadOnly() && box->isEnabled() && formOf(box) ? box : nullptr;
    }

    // What brings nothing changes nothing in a box, with a refused entry pending or none
    // (Refusals.h): a key, a commit, a paste or a drop that gives a box nothing, or only what its
    // rule takes out without a word (GivenText.h), is left undone, as Qt would take the selection
    // out as it put the nothing in (a number emptied) and a rule's mending would forget the undo.
    static bool givesTheBoxNothing(QObject* watched, const QEvent* event) {
        const QLineEdit* box = editableBoxOf(watched);
        return box && givesNothing(box, event);
    }

    // So is a middle-click with nothing to paste (none where the window system keeps no
    // selection), whose press Qt would have move the caret where the nothing goes: the press and
    // its release are left undone. One with a text to paste goes on; the box's rule judges the
    // text, and a text it refuses gives back the caret and selection the press moved.
    bool middleClickGives(QObject* watched, const QMouseEvent* event) {
        QLineEdit* box = event->button() == Qt::MiddleButton ? editableBoxOf(watched) : nullptr;
        if (!box)
            return false;
        if (givesNothing(box, event)) {
            middleClickUndone_ = box;
            return true;
        }
        keepPlace(box, event);
        return false;
    }

    bool middleClickGiven(QObject* watched, const QMouseEvent* event) {
        if (event->button() != Qt::MiddleButton)
            return false;
        if (middleClickUndone_ && watched == middleClickUndone_) {
            middleClickUndone_ = nullptr;
            return true;
        }
        if (QLineEdit* box = editableBoxOf(watched))
            givePlaceBackOnceDone(box);
        return false;
    }

    // Once the paste or the drop is done: a box whose text it left as it was gets back the caret
    // and selection kept before it.
    static void givePlaceBackOnceDone(QLineEdit* box) {
        if (box->property(kKeptPlace).toList().isEmpty())
            return;
        QTimer::singleShot(0, box, [box] { restorePlace(box); });
    }

    // A menu of the menu bar opened with the mouse and closed with Esc gives the keys back to
    // where they were (the field the operator was in), as a click beside it would: the menu bar
    // keeps none. (Opened from the keyboard, Esc goes back to the menu bar, as the keys came.)
    bool closesMenuOpenedByMouse(QObject* watched, const QKeyEvent* key) {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (key->key() != Qt::Key_Escape || !menu || !menuBarClicked ||
            !menuBarClicked->actions().contains(menu->menuAction()))
            return false;
        menu->hide();
        return true;
    }

    // A box's caret and selection stay through what is no act of the operator's in it: the
    // keyboard gone elsewhere and back (the form's window minimised and restored, the menu bar,
    // another form: Qt would take the selection off), the box left and given the focus back by the
    // program (a check refusing the save: Qt took the selection off, and the box showed its text
    // from the start), and a drag passing over it without a drop (Qt moves the caret where the
    // drop would go), or a drop or a middle-click whose text it refused. Kept as the box is left
    // so, with the caret it was left at; given back when the keyboard comes back to it by no act in
    // it (the operator's Tab, accelerator or click puts the caret where they do) while it stands as
    // it was left, when the drag leaves it, or once the drop or the paste left its text as it was.
    static void keepPlace(QObject* watched, const QEvent* event) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || !formOf(box))
            return;
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
            // Qt keeps them itself when the window goes inactive or a pop-up opens; the focus
            // moves a leave's handlers make are not the operator's.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                leaveInProgress)
                return;
        }
        keepPlaceOf(box);
    }

    static void givePlaceBack(QObject* watched, QEvent* event) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box)
            return;
        // A drop is judged once done: one that put nothing in gives them back then.
        if (event->type() == QEvent::Drop) {
            givePlaceBackOnceDone(box);
            return;
        }
        const QVariantList kept = box->property(kKeptPlace).toList();
        if (event->type() == QEvent::FocusIn && !kept.isEmpty()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Qt took only the selection off as the keyboard went; a caret or a selection the
            // program gave the box meanwhile (a save selecting the value it names) stays, and so
            // does where the operator's Tab, accelerator or click puts it.
            const bool asLeft = reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
                                reason != Qt::ShortcutFocusReason &&
                                reason != Qt::MouseFocusReason && !box->hasSelectedText() &&
                                box->cursorPosition() == kept.at(4).toInt();
            // The focus a leave's own handlers give back (the field's LostFocus refusing it): the
            // place is given back, and kept for a check of the save that gives it back again.
            if (leaveInProgress) {
                if (asLeft)
                    restorePlace(box, Restored::KeptAgain);
                return;
            }
            if (!asLeft) {
                box->setProperty(kKeptPlace, QVariant());
                return;
            }
            restorePlace(box, Restored::FocusBack);
            return;
        }
        restorePlace(box);
    }

    // How a box's place is given back: once (a drag, a paste or a drop that left its text as it
    // was), or as the focus comes back to it, once or kept again for a later time (the handlers
    // of its leave giving it the focus back: a check of the save may give it back again).
    enum class Restored { Once, FocusBack, KeptAgain };

    // Gives the box back the caret and selection kept, while its text is the one kept; a value
    // selected whole, given the focus back, is selected whole again whatever its own handlers did
    // to its text meanwhile ("0" shown as "0,00"). The place kept is then forgotten, but
    // KeptAgain.
    static void restorePlace(QLineEdit* box, Restored how = Restored::Once) {
        const QVariantList kept = box->property(kKeptPlace).toList();
        if (how != Restored::KeptAgain)
            box->setProperty(kKeptPlace, QVariant());
        if (kept.isEmpty())
            return;
        const QString text = kept.at(0).toString();
        if (how != Restored::Once && !text.isEmpty() && !box->text().isEmpty() &&
            kept.at(2).toInt() == 0 && kept.at(3).toInt() == text.size()) {
            box->selectAll();
            return;
        }
        if (box->text() != text)
            return;
        const int caret = kept.at(1).toInt();
        placeCaret(box, caret, kept.at(2).toInt(), kept.at(3).toInt());
    }

    // A click on a box of a form that takes no focus by a click (one that only shows a text, or
    // a shut one) would leave the focus, and every key typed next, in the field the operator was
    // in, unseen behind the box clicked. It takes the operator out of that field, as a click on
    // another field does (the field's leave check runs): into the box itself when it can hold
    // the focus (it shows it, and keeps the keys typed there), else onto the form, where no
    // field has the keys.
    static void clickedOnBoxTakingNoFocus(QObject* watched, const QMouseEvent* event) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || event->button() != Qt::LeftButton ||
            qobject_cast<QComboBox*>(box->parentWidget()))
            return;
        const bool shut = !box->isEnabled();
        if (!shut && (!box->isReadOnly() || (box->focusPolicy() & Qt::ClickFocus)))
            return;
        QWidget* form = formOf(box);
        QWidget* focused = QApplication::focusWidget();
        if (!form || !focused || focused == box || !form->isAncestorOf(focused))
            return;
        (shut ? form : static_cast<QWidget*>(box))->setFocus(Qt::MouseFocusReason);
    }

    // The menu bar a click opened a menu of, until a key goes to it.
    QPointer<QMenuBar> menuBarClicked;
    // The box whose middle-click with nothing to paste is left undone, until its release.
    QPointer<QLineEdit> middleClickUndone_;

    static QComboBox* comboOf(QObject* watched) {
        for (QObject* o = watched; o; o = o->parent()) {
            if (auto* combo = qobject_cast<QComboBox*>(o))
                return combo;
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
                return nullptr;
        }
        return nullptr;
    }

    static bool refusesWheel(QObject* watched) {
        QComboBox* combo = comboOf(watched);
        if (!combo)
            return false;
        QWidget* focused = QApplication::focusWidget();
        const bool hasFocus = focused && (focused == combo || isPartOf(focused, combo));
        return !hasFocus || (refusedLeave && scopeOf(refusedLeave) == scopeOf(combo));
    }

    // The box on top owns its own pop-ups too (a completion list, a menu, a list's drop-down):
    // they are windows of their own, with no parent in the box, and the open one has the keys.
    static bool behindModal(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* modal = QApplication::activeModalWidget();
        if (!widget || !modal || !modal->isVisible() || isPartOf(widget, modal))
            return false;
        QWidget* popup = QApplication::activePopupWidget();
        return !popup || widget->window() != popup;
    }

    // A character typed into a box that only shows a text (read-only) types nothing there; Qt
    // would pass it on to the window behind, whose own keys (a letter opening a screen, or
    // ending the program) the operator never meant.
    static bool typedIntoReadOnly(QObject* watched, const QKeyEvent* event) {
        const auto* box = qobject_cast<QLineEdit*>(watched);
        return box && box->isReadOnly() && typesCharacter(event);
    }

    static void polish(QObject* watched) {
        if (showsFromStart(watched) && !watched->property(kShowsFromStart).toBool()) {
            auto* edit = static_cast<QLineEdit*>(watched);
            edit->setProperty(kShowsFromStart, true);
            // A text the program puts in (a stored record loaded) shows from its start; an edit
            // (setText leaves the box unmodified, typing and pasting modify it) keeps its caret.
            // A rule that mends the operator's edit (a document's punctuation taken out) sets
            // the text anew, unmodified: it is still the operator's edit, announced as edited
            // just before it changes.
            connect(edit, &QLineEdit::textEdited, edit,
                    [edit] { edit->setProperty(kOperatorEdited, true); });
            connect(edit, &QLineEdit::textChanged, edit, [edit] {
                const bool edited = edit->property(kOperatorEdited).toBool();
                edit->setProperty(kOperatorEdited, false);
                if (!edited && !edit->isModified())
                    showStart(edit);
            });
            showStart(edit);
        }
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            if ((combo->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                combo->setFocusPolicy(Qt::StrongFocus);
    }
};

} // namespace

void installFieldGuards() {
    // Owned by the application, so it goes with it (and a later application gets its own).
    static QPointer<FieldGuards> guards;
    if (guards || !qApp)
        return;
    guards = new FieldGuards;
    guards->setParent(qApp);
    qApp->installEventFilter(guards);
    // A box the operator leaves for another control of its form shows its text from the start
    // again (after the leave's checks); the keyboard gone to another form, the menu bar or the
    // form's minimised window leaves its caret where it was.
    QObject::connect(qApp, &QApplication::focusChanged, guards, [](QWidget* old, QWidget* now) {
        if (showsFromStart(old) && now && scopeOf(now) == scopeOf(old))
            showStart(static_cast<QLineEdit*>(old));
    });
}

void onKeyPress(QWidget* field, KeyPressHandler handler) {
    FieldHooks::of(field)->addKeyPress(std::move(handler));
}
void onValidate(QWidget* field, ValidateHandler handler) {
    FieldHooks::of(field)->addValidate(std::move(handler));
}
void onLostFocus(QWidget* field, FocusHandler handler) {
    FieldHooks::of(field)->addLostFocus(std::move(handler));
}
void onGotFocus(QWidget* field, FocusHandler handler) {
    FieldHooks::of(field)->addGotFocus(std::move(handler));
}

void setCausesValidation(QWidget* control, bool causes) {
    control->setProperty(kCausesValidation, causes);
}

bool causesValidation(const QWidget* control) {
    const QVariant value = control->property(kCausesValidation);
    return !value.isValid() || value.toBool();
}

void setSavesTheForm(QWidget* button) {
    button->setProperty(kSavesTheForm, true);
}

bool savesTheForm(const QWidget* control) {
    return control && control->property(kSavesTheForm).toBool();
}

bool tellPendingRefusals(QWidget* form) {
    return tellFirstPending(form) == nullptr;
}

bool holdsPendingRefusal(const QWidget* form) {
    // Only looked at: the fields are not changed.
    return firstPendingField(const_cast<QWidget*>(form)) != nullptr;
}

bool mayLeadTo(const QWidget* next) {
    return !leaving.byAClick || (next && isPartOf(next, leaving.byAClick));
}

bool leftToGiveUp() {
    return leaving.givingUp;
}

bool leftToSave() {
    return leaving.saving;
}

bool leaveFocusedFieldFor(QWidget* to) {
    if (!to || leaveInProgress)
        return true;
    QWidget* from = to->window()->focusWidget();
    if (!from || from == to || scopeOf(from) != scopeOf(to))
        return true;
    QPointer<QWidget> target = to;
    if (FieldHooks* hooks = FieldHooks::existing(from))
        return hooks->leave(target, Qt::ShortcutFocusReason, false);
    to->setFocus(Qt::ShortcutFocusReason);
    return true;
}

QWidget* fieldHoldingTheKeyboard(QWidget* form) {
    QWidget* focused = form ? form->focusWidget() : nullptr;
    // A button the keyboard went to was the field's leave already (Ok pressed).
    if (!focused || focused == form || formOf(focused) != form || !focused->isEnabled() ||
        qobject_cast<QPushButton*>(focused))
        return nullptr;
    return FieldHooks::existing(focused) ? focused : nullptr;
}

bool leaveFieldsForTheSave(QWidget* form) {
    if (leaveInProgress)
        return true;
    // The field the form's keyboard is in, left as a press of Ok leaves it: the keyboard onto the
    // form itself, unless it is already in another window (the list, the main screen) or the
    // form's window minimised.
    if (QWidget* field = fieldHoldingTheKeyboard(form)) {
        FieldHooks* hooks = FieldHooks::existing(field);
        const bool keeps = field->window()->focusWidget() == field;
        // A leave that spoke and shut the button that saves refused the record, as a press of
        // that button would go no further (its box said why; the keyboard stays where it is).
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (savesTheForm(w) && w->isEnabled())
                open.emplace_back(w);
        const quint64 boxes = boxesShown();
        if (!(keeps ? hooks->leave(form, Qt::OtherFocusReason, false)
                    : hooks->leaveLeftBehind(true)))
            return false;
        if (boxesShown() != boxes &&
            std::any_of(open.begin(), open.end(),
                        [](const QPointer<QWidget>& w) { return w && !w->isEnabled(); }))
            return false;
    }
    // The fields the keyboard left without a leave, in tab order.
    return eachReachableField(form, [form](QWidget* w) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QComboBox*>(w->parentWidget()) ||
            w == form->focusWidget())
            return true;
        FieldHooks* hooks = FieldHooks::existing(w);
        if (!hooks || hooks->leaveLeftBehind())
            return true;
        showWindowOf(w);
        return false;
    });
}

bool recheckEditedFields(QWidget* form) {
    QList<QLineEdit*> boxes;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (auto* box = qobject_cast<QLineEdit*>(w); box && form->isAncestorOf(box))
            if (!qobject_cast<QComboBox*>(box->parentWidget()) && !boxes.contains(box))
                boxes.append(box);
    // A form minimised counts its fields as they show once it is restored (none is visible
    // meanwhile).
    for (QLineEdit* box : boxes) {
        if (!box->isEnabled() || !box->isVisibleTo(form))
            continue;
        if (FieldHooks* hooks = FieldHooks::existing(box); hooks && !hooks->recheck()) {
            showWindowOf(box);
            return false;
        }
    }
    return true;
}

namespace {

std::function<qint64()>& typingClockFunction() {
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 typingClock() {
    if (const auto& driven = typingClockFunction())
        return driven();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void setTypingClock(std::function<qint64()> clock) {
    typingClockFunction() = std::move(clock);
}

bool keyOfAClosedBox() {
    if (QApplication::activeModalWidget())
        return false;
    const qint64 now = typingClock();
    if (!keysOfABox || !theBoxsLastKey || now - *theBoxsLastKey > kPauseEndingARun) {
        keysOfABox = false;
        return false;
    }
    // The run goes on with this key.
    theBoxsLastKey = now;
    return true;
}

} // namespace veq::ui
