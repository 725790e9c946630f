#include "platform/ui/TextRules.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/GivenText.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Watched.h"
#include "platform/win/Cp1252.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>
#include <vector>

namespace veq::ui {

namespace {

const QChar kFieldSeparator(0x00AC); // "¬"
const char* const kRulesOn = "veqTextRules";
const char* const kLengthRuleOn = "veqLengthRule";
// The text the form put in the field for its own sake (giveWayToFirstEntry).
const char* const kFormsOwnText = "veqFormsOwnText";
const char* const kOperatorsEdit = "veqOperatorsEdit";
const char* const kKeyHandlers = "veqKeyHandlers";

// Whether the box shows the text its form put in for its own sake, untouched
// (giveWayToFirstEntry): the operator's first entry takes its place.
bool showsFormsOwnText(const QLineEdit* box) {
    const QVariant formsOwn = box->property(kFormsOwnText);
    return formsOwn.isValid() && !box->isModified() && box->text() == formsOwn.toString();
}

void showQuietly(QLineEdit* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setText(text);
}

// Closes the running edit for Ctrl+Z, as Qt's own paste does: a move of the caret does, and the
// caret and selection are put back as they were. An empty box has no caret to move: clearing it,
// which changes nothing there, closes the edit (an emptying, then a paste, undo one at a time).
void separateEdit(QLineEdit* box) {
    if (box->text().isEmpty()) {
        box->clear();
        return;
    }
    const int caret = box->cursorPosition();
    const int start = box->selectionStart();
    const int length = static_cast<int>(box->selectedText().size());
    box->setCursorPosition(caret == 0 ? 1 : 0);
    placeCaret(box, caret, start, length);
}

// The key handlers of a field, kept by its box for giveText and giveLines.
class KeyHandlers : public QObject {
public:
    KeyHandlers(QObject* box, KeyHandlerFilter filter, KeyHandlerRefuses refuses)
        : QObject(box), filter(std::move(filter)), refuses(std::move(refuses)) {
        setObjectName(QLatin1String(kKeyHandlers));
    }
    static const KeyHandlers* of(const QObject* box) {
        return box->findChild<KeyHandlers*>(QLatin1String(kKeyHandlers),
                                            Qt::FindDirectChildrenOnly);
    }
    KeyHandlerFilter filter;
    KeyHandlerRefuses refuses;
};

// Validates by keeping what the field may hold: Qt applies the changed text, so typing, paste,
// drop and setText all pass through it.
class FileTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        bool dropped = false;
        const QString kept = textTheFieldTakes(input, false, &dropped);
        if (kept != input) {
            pos = std::min(static_cast<int>(kept.size()),
                           static_cast<int>(textTheFieldTakes(input.left(pos), false).size()));
            input = kept;
            if (dropped)
                tellDroppedCharacters(qobject_cast<QWidget*>(parent()));
        }
        return Acceptable;
    }
};

// The character the operator would see at `index` of `text` (composed), for the words refusing
// it: an accent that makes no character with its letter, with its letter ("X́"); one with no
// letter before it, and any other character, alone (named by its code where it shows nothing).
QString characterSeenAt(const QString& text, qsizetype index) {
    const char32_t code = text.at(index).isHighSurrogate() && index + 1 < text.size()
                              ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
                              : text.at(index).unicode();
    const auto category = QChar::category(code);
    if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
        category != QChar::Mark_Enclosing)
        return characterText(code);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(index);
    const qsizetype start = finder.isAtBoundary() ? index : finder.toPreviousBoundary();
    finder.setPosition(index);
    const qsizetype end = finder.toNextBoundary();
    if (start < 0 || end <= start)
        return characterText(code);
    const QString seen = text.mid(start, end - start);
    // The letter (or digit, or sign) the accent stands on; a blank or a control is none.
    if (QChar::isLetterOrNumber(seen.toUcs4().first()) || QChar::isPunct(seen.toUcs4().first()) ||
        QChar::isSymbol(seen.toUcs4().first()))
        return seen;
    return characterText(code);
}

// The words refusing what an edit would put in, where the field can hold none of it: the first
// character it cannot hold, as the box would show it with its neighbours.
QString refusalOfEdit(const QString& shown, const ComposedEdit& edit, bool whole) {
    const QString after = shown.left(edit.from) + edit.text + shown.mid(edit.to);
    qsizetype bad = edit.from;
    for (qsizetype i = edit.from; i < edit.from + edit.text.size(); ++i) {
        const QChar ch = after.at(i);
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < after.size() && after.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, after.at(i + 1));
        if (!fieldCanHold(code)) {
            bad = i;
            break;
        }
        if (QChar::requiresSurrogates(code))
            ++i;
    }
    const QString refusal = refusedCharacterMessage(characterSeenAt(after, bad));
    return whole ? forWholeText(refusal) : refusal;
}

// Where a key's text goes in a multi-line box, composed with what stands beside it there.
ComposedEdit composedEditIn(const QPlainTextEdit* edit, const QString& typed) {
    const QTextCursor cursor = edit->textCursor();
    return composedEdit(edit->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), typed);
}

// A character typed (or committed by an input method) that the field cannot hold is refused with
// words, the field and its selection as they were: dropped after the edit, it would have erased
// the selection it was typed over. Judged as the box would hold it, composed: an accent typed
// after its letter is the accented letter. A text given at once loses such characters, told.
class TypedCharacterGuard : public QObject {
public:
    explicit TypedCharacterGuard(QWidget* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
        // An editable list hands its keys straight to its editor.
        if (auto* combo = qobject_cast<QComboBox*>(field->parentWidget());
            combo && combo->lineEdit() == field)
            combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* field = field_.get();
        if (!field)
            return false;
        // The field, or the editable list that hands it its keys.
        QWidget* widget = field_.is(watched) ? field : field->parentWidget();
        if (event->type() == QEvent::KeyPress)
            return refuses(widget, textOfKey(static_cast<QKeyEvent*>(event)));
        if (event->type() == QEvent::InputMethod) {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            if (refuses(widget, commit->commitString()))
                commit->setCommitString(QString());
        }
        return false;
    }

private:
    // A key's text (its control characters are keys, not text: textOfKey leaves them out) or a
    // commit: refused, naming the first character the field cannot hold.
    bool refuses(QWidget* widget, const QString& typed) const {
        if (typed.isEmpty() || isReadOnly())
            return false;
        const QList<uint> typedCodes = typed.toUcs4();
        if (typedCodes.size() == 1 && (typedCodes.first() < 0x20 || typedCodes.first() == 0x7F))
            return false;
        QString shown;
        ComposedEdit edit;
        if (const QLineEdit* box = textBoxOf(widget)) {
            const bool selection = box->hasSelectedText();
            const qsizetype start = selection ? box->selectionStart() : box->cursorPosition();
            shown = box->text();
            edit = composedEdit(shown, start, selection ? box->selectionEnd() : start, typed);
        } else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field_.get())) {
            shown = lines->toPlainText();
            edit = composedEditIn(lines, typed);
        } else {
            edit = composedEdit(shown, 0, 0, typed);
        }
        // A box of several lines holds line breaks too (a commit may bring one).
        const bool lines = qobject_cast<const QPlainTextEdit*>(field_.get()) != nullptr;
        const QList<uint> codes = edit.text.toUcs4();
        if (std::all_of(codes.begin(), codes.end(), [lines](uint c) {
                return fieldCanHold(c) || (lines && (c == U'\r' || c == U'\n'));
            }))
            return false;
        tellRefused(widget, refusalOfEdit(shown, edit, typedCodes.size() > 1));
        return true;
    }

    bool isReadOnly() const {
        if (const auto* edit = qobject_cast<const QLineEdit*>(field_.get()))
            return edit->isReadOnly();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(field_.get()))
            return text->isReadOnly();
        return false;
    }

    // Asked whole: its destruction still sends events through here.
    Watched<QWidget> field_;
};

// Gives a text to a multi-line box of the statement as one edit, as giveText does to a line box:
// in place of its selection or at `at`, composed once with what stands beside it there, judged
// whole (its line breaks kept): refused naming the character when the box can hold none of it,
// else what it cannot hold left out, told. Undone by Ctrl+Z as one edit. True when it went in.
bool giveLines(QPlainTextEdit* lines, const QString& given, Given how,
               std::optional<int> at = std::nullopt, bool asTheKeyTypesIt = false) {
    if (lines->isReadOnly() || bringsNothing(lines, given))
        return false;
    const QString shown = lines->toPlainText();
    QTextCursor cursor = lines->textCursor();
    const qsizetype start = at ? *at : cursor.selectionStart();
    const qsizetype end = at ? *at : cursor.selectionEnd();
    const ComposedEdit edit = composedEdit(shown, start, end, given);
    bool dropped = false;
    QString text = textTheFieldTakes(edit.text, true, &dropped);
    if (text.isEmpty()) {
        tellRefused(lines,
                    refusalOfEdit(shown, edit, how != Given::Typed && given.toUcs4().size() > 1));
        return false;
    }
    // The box's own rule (its key handlers), met by every way in as by a key.
    if (const KeyHandlers* handlers = KeyHandlers::of(lines)) {
        const std::optional<QString> handled = handlers->filter(text);
        if (!handled || handled->isEmpty())
            return false;
        text = *handled;
    }
    // A key that the box takes as it is typed goes in as Qt types it, undone with the keys typed
    // with it; any other text is one edit of its own.
    const bool typedAlone =
        asTheKeyTypesIt && edit.from == start && edit.to == end && text == given;
    if (!typedAlone)
        cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(edit.from));
    cursor.setPosition(static_cast<int>(edit.to), QTextCursor::KeepAnchor);
    cursor.insertText(text);
    if (!typedAlone)
        cursor.endEditBlock();
    lines->setTextCursor(cursor);
    if (dropped)
        tellDroppedCharacters(lines);
    return true;
}

// Whether a key typing `typed` into the multi-line box composes with what stands beside it there.
bool composesInLines(const QPlainTextEdit* lines, const QString& typed) {
    const QTextCursor cursor = lines->textCursor();
    const ComposedEdit edit = composedEditIn(lines, typed);
    return edit.from != cursor.selectionStart() || edit.to != cursor.selectionEnd() ||
           edit.text != typed;
}

// Gives a text to a text box of the statement, a line (giveText) or a multi-line box (giveLines).
bool giveTo(QWidget* box, const QString& text, Given how, std::optional<int> at = std::nullopt) {
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        return giveLines(lines, text, how, at);
    auto* line = qobject_cast<QLineEdit*>(box);
    return line && giveText(line, text, how, at);
}

// Whether the key is Enter (or Shift+Enter), which breaks the line in a multi-line box.
bool breaksTheLine(const QKeyEvent* key) {
    const Qt::KeyboardModifiers others =
        key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && others == 0;
}

// What a key gives a text box of the statement at once: a paste key the clipboard's text; a key
// whose text Qt would put in otherwise than the key brings it (a character the box holds composed,
// U+212B as "Å"), or that composes with what stands beside it, the text it brings, as one edit: put
// in by Qt and mended after, it would make Qt forget what Ctrl+Z undoes. A multi-line box's key
// handlers meet every key there, Enter's line break too. False for any other key, left to the box.
bool givesByKey(QWidget* box, const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste)) {
        giveTo(box, QGuiApplication::clipboard()->text(QClipboard::Clipboard), Given::Pasted);
        return true;
    }
    auto* lines = qobject_cast<QPlainTextEdit*>(box);
    // Enter breaks the line: in a box with key handlers, they meet the line break as any text.
    if (lines && KeyHandlers::of(lines) && breaksTheLine(key)) {
        giveLines(lines, QStringLiteral("\n"), Given::Typed, std::nullopt, true);
        return true;
    }
    const QString typed = textOfKey(key);
    if (typed.isEmpty())
        return false;
    auto* line = qobject_cast<QLineEdit*>(box);
    if (typed != key->text() ||
        (lines ? composesInLines(lines, typed) : line && composesInBox(line, typed))) {
        giveTo(box, typed, Given::Typed);
        return true;
    }
    if (lines && KeyHandlers::of(lines)) {
        giveLines(lines, typed, Given::Typed, std::nullopt, true);
        return true;
    }
    return false;
}

// What a drop or the middle button gives a text box of the statement where the pointer is (the
// place under a point, `placeAt`): a text dragged in from elsewhere, the selection pasted. False
// for any other event (a text moved within the box is Qt's to move), left to the box.
bool givesWhereThePointerIs(QWidget* box, QEvent* event,
                            const std::function<int(const QPoint&)>& placeAt) {
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const auto* source = qobject_cast<const QWidget*>(drop->source());
        if ((source && (source == box || box->isAncestorOf(source))) || !drop->mimeData() ||
            !drop->mimeData()->hasText())
            return false;
        if (giveTo(box, drop->mimeData()->text(), Given::Pasted,
                   placeAt(drop->position().toPoint())))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    giveTo(box, QGuiApplication::clipboard()->text(QClipboard::Selection), Given::Pasted,
           placeAt(mouse->position().toPoint()));
    return true;
}

// Meets every text given to a multi-line box of the statement (typed, committed, pasted by
// Ctrl+V, Shift+Insert or Colar, dropped, middle-clicked), composed with what stands beside it
// there: Qt would put an accent given first apart from its letter, and a paste in whatever it
// holds.
class LinesGuard : public QObject {
public:
    explicit LinesGuard(QPlainTextEdit* lines) : QObject(lines), lines_(lines) {
        lines->installEventFilter(this);
        // The mouse's events (drops, clicks, the menu) reach the box's viewport.
        lines->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        QPlainTextEdit* lines = lines_.get();
        if (!lines || lines->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return givesByKey(lines, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            composeCommit(static_cast<QInputMethodEvent*>(event));
            return false;
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:
            return givesWhereThePointerIs(lines, event, [lines](const QPoint& point) {
                return lines->cursorForPosition(point).position();
            });
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    // A commit (a character the guard above let in) replaces what it composes with beside the
    // caret, as the box's key handlers take it; Qt then applies it with its pre-edit. An input
    // method that replaces text itself is left to do so.
    void composeCommit(QInputMethodEvent* commit) const {
        const QString given = commit->commitString();
        if (given.isEmpty() || commit->replacementLength() != 0 || commit->replacementStart() != 0)
            return;
        const QTextCursor cursor = lines_->textCursor();
        ComposedEdit edit = composedEditIn(lines_.get(), given);
        // The box's key handlers meet a commit as they meet a key.
        if (const KeyHandlers* handlers = KeyHandlers::of(lines_.get())) {
            const std::optional<QString> handled = handlers->filter(edit.text);
            if (!handled || handled->isEmpty()) {
                commit->setCommitString(QString());
                return;
            }
            edit.text = *handled;
        }
        commit->setCommitString(
            edit.text, static_cast<int>(edit.from - cursor.selectionStart()),
            static_cast<int>(edit.to - edit.from -
                             (cursor.selectionEnd() - cursor.selectionStart())));
    }

    // The box's menu, its Colar pasting as Ctrl+V does.
    void showMenu(const QPoint& globalPos) {
        QMenu* menu =
            lines_->createStandardContextMenu(lines_->viewport()->mapFromGlobal(globalPos));
        if (QAction* paste = pasteActionOf(menu)) {
            QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
            QObject::connect(
                paste, &QAction::triggered, lines_.get(),
                [target = QPointer<QPlainTextEdit>(lines_.get())] {
                    if (target)
                        giveLines(target, QGuiApplication::clipboard()->text(QClipboard::Clipboard),
                                  Given::Pasted);
                });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    }

    // Asked whole: its destruction still sends events (its viewport's among them) through here.
    Watched<QPlainTextEdit> lines_;
};

// What reaches a multi-line box of the statement past its guard (a text set by the program, a tab
// typed where Tab does not move on) loses what the box cannot hold, told. Only what differs is
// replaced, as part of the edit that brought it: Ctrl+Z undoes the two as one act, and what it
// undid before stays to undo. A text of the program's (nothing to undo yet) is mended outside
// the undo: Ctrl+Z never brings back what the box cannot hold.
void applyMultiLineRule(QPlainTextEdit* edit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        bool dropped = false;
        const QString kept = textTheFieldTakes(text, true, &dropped);
        if (kept == text)
            return;
        qsizetype from = 0;
        while (from < kept.size() && from < text.size() && kept.at(from) == text.at(from))
            ++from;
        qsizetype same = 0;
        while (same < kept.size() - from && same < text.size() - from &&
               kept.at(kept.size() - 1 - same) == text.at(text.size() - 1 - same))
            ++same;
        QTextDocument* document = edit->document();
        const bool programsText = !document->isUndoAvailable();
        if (programsText)
            document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.joinPreviousEditBlock();
        cursor.setPosition(static_cast<int>(from));
        cursor.setPosition(static_cast<int>(text.size() - same), QTextCursor::KeepAnchor);
        cursor.insertText(kept.mid(from, kept.size() - same - from));
        cursor.endEditBlock();
        if (programsText)
            document->setUndoRedoEnabled(true);
        if (dropped)
            tellDroppedCharacters(edit);
    });
}

// Meets every text given to a plain text field of a limited length, or to a line of the
// statement: typed keys that would run it past its length are refused, and every text given at
// once, a key that composes with its neighbours among them, goes in through giveText.
class LengthGuard : public QObject {
public:
    explicit LengthGuard(QLineEdit* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
        // The text of an editable list is typed into the list, which hands its keys to its box
        // past the box's filters.
        if (auto* list = qobject_cast<QComboBox*>(field->parentWidget());
            list && list->lineEdit() == field) {
            list_ = list;
            list->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QLineEdit* field = field_.get();
        const bool listKeys = watched == list_ && (event->type() == QEvent::KeyPress ||
                                                   event->type() == QEvent::InputMethod);
        if (!field || (!field_.is(watched) && !listKeys) || field->isReadOnly() ||
            hasValueRule(field))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (givesByKey(field, key))
                return true;
            const QString typed = textOfKey(key);
            return !typed.isEmpty() && makesWayAndRefusesAsTooLong(field, typed);
        }
        case QEvent::InputMethod:
            judgeCommit(field, static_cast<QInputMethodEvent*>(event));
            return false;
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:
            return givesWhereThePointerIs(field, event, [field](const QPoint& point) {
                return field->cursorPositionAt(point);
            });
        case QEvent::ContextMenu:
            showContextMenuPastingAsKeys(field,
                                         static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    // A key typed where the form's own text stands takes its place (it comes back when the key is
    // refused); one that would run the field past its length is refused.
    static bool makesWayAndRefusesAsTooLong(QLineEdit* field, const QString& typed) {
        if (!showsFormsOwnText(field))
            return refusedAsTooLong(field, typed);
        const QString formsOwn = field->text();
        showQuietly(field, QString());
        if (!refusedAsTooLong(field, typed, false))
            return false;
        showQuietly(field, formsOwn);
        return true;
    }

    // Asked whole: its destruction still sends events through here.
    Watched<QLineEdit> field_;
    QComboBox* list_ = nullptr;
};

const char* const kFileTextRuleOn = "veqFileTextRule";

bool insideMarkedWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kFileTextRuleOn).toBool())
            return true;
    return false;
}

void applyTo(QWidget* widget) {
    if (widget->property(kRulesOn).toBool())
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->echoMode() != QLineEdit::Normal || !edit->inputMask().isEmpty() ||
            edit->validator())
            return;
        edit->setValidator(new FileTextValidator(edit));
        applyLengthRule(edit);
        new TypedCharacterGuard(edit);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        // Tab moves on to the next control, as in a text box of one line.
        text->setTabChangesFocus(true);
        applyMultiLineRule(text);
        new LinesGuard(text);
        new TypedCharacterGuard(text);
    } else {
        return;
    }
    widget->setProperty(kRulesOn, true);
}

class TextRulesFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish || event->type() == QEvent::FocusIn)
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && insideMarkedWindow(widget))
                applyTo(widget);
        return false;
    }
};

} // namespace

namespace {

// What the running edit did to a text, told in one box after it, and the field it did it to.
bool droppedPending = false;
bool trimmedPending = false;
QPointer<QWidget> editedField;

void tellAfterEdit(QWidget* field) {
    static bool scheduled = false;
    if (field)
        editedField = field;
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(0, qApp, [] {
        scheduled = false;
        QStringList said;
        if (std::exchange(droppedPending, false))
            said << kDroppedCharactersMessage;
        if (std::exchange(trimmedPending, false))
            said << kTrimmedPasteMessage;
        const QPointer<QWidget> field = std::exchange(editedField, nullptr);
        if (said.isEmpty())
            return;
        // The field's form's box, shown over it (a drop from another program activates none of
        // the program's windows); the operator checks the text where it went: the field has the
        // keyboard once it closes.
        const bool inAForm = field && formOf(field) && field->isEnabled() && field->isVisible();
        const BoxesFor speaking(field);
        MsgBoxNaming(inAForm ? field.data() : nullptr, said.join(QStringLiteral("\r\n")),
                     OkOnly + Exclamation, QStringLiteral("VEQ"));
    });
}

} // namespace

// One box for one edit, however many characters it lost.
void tellDroppedCharacters(QWidget* field) {
    droppedPending = true;
    tellAfterEdit(field);
}

void tellTrimmedPaste(QWidget* field) {
    trimmedPending = true;
    tellAfterEdit(field);
}

QString pastedIntoLine(const QWidget* field, const QString& text, bool* trimmed) {
    const QLineEdit* box = textBoxOf(field);
    const bool lineOfTheStatement = box && box->property(kRulesOn).toBool();
    const QString taken = lineOfTheStatement ? text.trimmed() : text;
    if (trimmed)
        *trimmed = taken != text;
    return taken;
}

ComposedEdit composedEdit(const QString& shown, qsizetype start, qsizetype end,
                          const QString& given) {
    start = std::clamp<qsizetype>(start, 0, shown.size());
    end = std::clamp<qsizetype>(end, start, shown.size());
    const QString left = shown.left(start);
    const QString right = shown.mid(end);
    const QString whole = composedText(left + given + right);
    // What stays before and after: composing reaches only what stands beside the given text.
    qsizetype from = 0;
    while (from < left.size() && from < whole.size() && left.at(from) == whole.at(from))
        ++from;
    if (from > 0 && from < whole.size() && whole.at(from).isLowSurrogate())
        --from;
    qsizetype kept = 0;
    while (kept < right.size() && kept < whole.size() - from &&
           right.at(right.size() - 1 - kept) == whole.at(whole.size() - 1 - kept))
        ++kept;
    if (kept > 0 && kept < whole.size() - from && whole.at(whole.size() - kept).isLowSurrogate())
        --kept;
    return {from, shown.size() - kept, whole.mid(from, whole.size() - kept - from), whole.size()};
}

bool fieldCanHold(char32_t c) {
    if (c < 0x20 || c == 0x7F || c == kFieldSeparator.unicode())
        return false;
    // A format character (the soft hyphen) shows nothing: the field would hold what it does not
    // show.
    if (QChar::category(c) == QChar::Other_Format)
        return false;
    return win::cp1252::encodeChar(c).has_value();
}

QString textTheFieldTakes(const QString& given, bool multiLine, bool* changed) {
    const QString text = composedText(given);
    QString kept;
    kept.reserve(text.size());
    bool dropped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (multiLine) {
                kept += ch;
                continue;
            }
            dropped = true;
            // One blank for a CR LF pair.
            if (!(ch == QLatin1Char('\n') && i > 0 && text.at(i - 1) == QLatin1Char('\r')))
                kept += QLatin1Char(' ');
            continue;
        }
        if (ch == QLatin1Char('\t')) {
            dropped = true;
            kept += QLatin1Char(' ');
            continue;
        }
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, text.at(i + 1));
            ++i;
        }
        if (fieldCanHold(code))
            kept += ch;
        else
            dropped = true;
    }
    if (changed)
        *changed = dropped;
    return kept;
}

bool refusedAsTooLong(QLineEdit* field, const QString& offered, bool replacing) {
    const int limit = field->maxLength();
    if (limit >= kNoLengthLimit || offered.isEmpty() || hasValueRule(field))
        return false;
    // Counted as the box will show it: composed.
    const bool selection = replacing && field->hasSelectedText();
    const qsizetype start = selection ? field->selectionStart() : field->cursorPosition();
    const qsizetype end = selection ? field->selectionEnd() : start;
    if (composedEdit(field->text(), start, end, offered).length <= limit)
        return false;
    tellRefused(field, tooLongMessage(limit));
    return true;
}

void setKeyHandlerFilter(QWidget* field, KeyHandlerFilter filter, KeyHandlerRefuses refuses) {
    QObject* box = qobject_cast<QPlainTextEdit*>(field);
    if (!box)
        box = textBoxOf(field);
    if (!box)
        return;
    delete KeyHandlers::of(box);
    new KeyHandlers(box, std::move(filter), std::move(refuses));
}

bool composesInBox(const QLineEdit* box, const QString& typed) {
    const bool selection = box->hasSelectedText();
    const qsizetype start = selection ? box->selectionStart() : box->cursorPosition();
    const qsizetype end = selection ? box->selectionEnd() : start;
    const ComposedEdit edit = composedEdit(box->text(), start, end, typed);
    return edit.from != start || edit.to != end || edit.text != typed;
}

namespace {

// What a text given to a line box puts in: the box's characters from `from` to `to` (of the text
// it shows, "" where the form's own text stands) become `text`.
struct GivenEdit {
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
    bool formsOwn = false; // the form's own text gives way
    bool dropped = false;  // characters the box cannot hold were left out
    bool trimmed = false;  // blanks were taken off a pasted text's ends
};

// Judges a text given to a line box (giveText): what it puts in, or nothing when it is refused
// (the operator told) or puts nothing in.
std::optional<GivenEdit> judgeGiven(QLineEdit* box, const QString& given, Given how,
                                    std::optional<int> at) {
    if (box->isReadOnly())
        return std::nullopt;
    GivenEdit result;
    const QString offered =
        how == Given::Pasted ? pastedIntoLine(box, given, &result.trimmed) : given;
    if (bringsNothing(box, offered)) {
        // Nothing but blanks, taken off its ends: the field and its selection stay as they were.
        if (result.trimmed)
            tellRefused(box, kOnlyBlanksPastedMessage);
        return std::nullopt;
    }
    // Where the form's own text stands, the entry takes its place.
    result.formsOwn = showsFormsOwnText(box);
    const QString shown = result.formsOwn ? QString() : box->text();
    qsizetype start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    qsizetype end = box->hasSelectedText() ? box->selectionEnd() : start;
    if (result.formsOwn)
        start = end = 0;
    else if (at)
        start = end = *at;
    const ComposedEdit edit = composedEdit(shown, start, end, offered);
    result.from = edit.from;
    result.to = edit.to;
    // A line break or a tab, which a line holds as a blank: where the key handlers refuse the
    // blank, it is refused by its own name, not as the blank it would have become.
    const KeyHandlers* handlers = KeyHandlers::of(box);
    if (handlers && handlers->refuses && handlers->refuses(QLatin1Char(' ')))
        for (const QChar ch : edit.text)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QLatin1Char('\t')) {
                const QString refusal = refusedCharacterMessage(QString(ch));
                const bool whole = how != Given::Typed && offered.toUcs4().size() > 1;
                tellRefused(box, whole ? forWholeText(refusal) : refusal);
                return std::nullopt;
            }
    // What a line of the statement can hold of it.
    result.text = edit.text;
    if (box->property(kRulesOn).toBool()) {
        result.text = textTheFieldTakes(edit.text, false, &result.dropped);
        if (result.text.isEmpty()) {
            const bool whole = how != Given::Typed && offered.toUcs4().size() > 1;
            tellRefused(box, refusalOfEdit(shown, edit, whole));
            return std::nullopt;
        }
    }
    if (handlers) {
        const std::optional<QString> typed = handlers->filter(result.text);
        if (!typed || typed->isEmpty())
            return std::nullopt;
        result.text = *typed;
    }
    // Counted as the box will hold it: composed, trimmed, without what it cannot hold.
    const int limit = box->maxLength();
    if (limit < kNoLengthLimit && !hasValueRule(box) &&
        edit.length - edit.text.size() + result.text.size() > limit) {
        tellRefused(box, tooLongMessage(limit));
        return std::nullopt;
    }
    return result;
}

void tellWhatWasLeftOut(QWidget* field, const GivenEdit& edit) {
    if (edit.dropped)
        tellDroppedCharacters(field);
    if (edit.trimmed)
        tellTrimmedPaste(field);
}

} // namespace

bool giveText(QLineEdit* box, const QString& given, Given how, std::optional<int> at) {
    const std::optional<GivenEdit> edit = judgeGiven(box, given, how, at);
    if (!edit)
        return false;
    if (edit->formsOwn)
        showQuietly(box, QString());
    separateEdit(box);
    if (edit->to > edit->from)
        box->setSelection(static_cast<int>(edit->from), static_cast<int>(edit->to - edit->from));
    else
        box->setCursorPosition(static_cast<int>(edit->from));
    box->insert(edit->text);
    separateEdit(box);
    tellWhatWasLeftOut(box, *edit);
    return true;
}

void insertAsOneEdit(QLineEdit* box, const QString& text) {
    separateEdit(box);
    box->insert(text);
    separateEdit(box);
}

void showAnewAsOneEdit(QLineEdit* box, const QString& text) {
    if (box->text() == text)
        return;
    box->selectAll();
    insertAsOneEdit(box, text);
    box->end(false);
}

void judgeCommit(QLineEdit* box, QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // An input method that replaces text beside the caret itself is left to do so.
    if (commit.isEmpty() || box->isReadOnly() || event->replacementLength() != 0 ||
        event->replacementStart() != 0)
        return;
    const bool selection = box->hasSelectedText();
    const qsizetype start = selection ? box->selectionStart() : box->cursorPosition();
    const qsizetype end = selection ? box->selectionEnd() : start;
    const std::optional<GivenEdit> edit = judgeGiven(box, commit, Given::Committed, std::nullopt);
    if (!edit) {
        event->setCommitString(QString());
        return;
    }
    if (edit->formsOwn)
        showQuietly(box, QString());
    // Qt takes the selection out, then replaces what the commit composes with beside the caret.
    const qsizetype caret = edit->formsOwn ? 0 : start;
    const qsizetype selected = edit->formsOwn ? 0 : end - start;
    event->setCommitString(edit->text, static_cast<int>(edit->from - caret),
                           static_cast<int>(edit->to - edit->from - selected));
    tellWhatWasLeftOut(box, *edit);
}

void giveWayToFirstEntry(QLineEdit* field) {
    field->setProperty(kFormsOwnText, field->text());
}

void applyLengthRule(QLineEdit* field) {
    watchTyping();
    if (field->property(kLengthRuleOn).toBool())
        return;
    field->setProperty(kLengthRuleOn, true);
    new LengthGuard(field);
}

void showContextMenuPastingAsKeys(QLineEdit* field, const QPoint& globalPos, MenuEdits edits,
                                  std::optional<OwnUndo> ownUndo) {
    QMenu* menu = field->createStandardContextMenu();
    // Desfazer and Refazer as their keys do (a masked box undoes only the operator's edits).
    std::vector<std::pair<QString, QKeySequence>> asKeys{
        {QLineEdit::tr("&Undo"), QKeySequence(QKeySequence::Undo)},
        {QLineEdit::tr("&Redo"), QKeySequence(QKeySequence::Redo)}};
    if (edits == MenuEdits::AsKeys) {
        asKeys.emplace_back(QLineEdit::tr("Cu&t"), QKeySequence(QKeySequence::Cut));
        asKeys.emplace_back(QLineEdit::tr("Delete"), QKeySequence(Qt::Key_Delete));
    }
    for (const auto& entry : asKeys) {
        const QString& caption = entry.first;
        const QKeySequence& key = entry.second;
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) != caption)
                continue;
            const bool undo = caption == QLineEdit::tr("&Undo");
            if (ownUndo && (undo || caption == QLineEdit::tr("&Redo")))
                action->setEnabled(!field->isReadOnly() &&
                                   (undo ? ownUndo->canUndo : ownUndo->canRedo));
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(
                action, &QAction::triggered, field, [target = QPointer<QLineEdit>(field), key] {
                    if (!target || key.isEmpty())
                        return;
                    QKeyEvent press(QEvent::KeyPress, key[0].key(), key[0].keyboardModifiers());
                    QCoreApplication::sendEvent(target, &press);
                });
        }
    }
    if (QAction* paste = pasteActionOf(menu)) {
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        QObject::connect(paste, &QAction::triggered, field, [target = QPointer<QLineEdit>(field)] {
            if (!target)
                return;
            // The menu has the focus while it is open: the paste is the operator's all the same.
            target->setProperty(kOperatorsEdit, true);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(target, &press);
            if (target)
                target->setProperty(kOperatorsEdit, false);
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

QAction* pasteActionOf(const QMenu* menu) {
    // Named only by later Qt versions; its caption (translated as the menu shows it) otherwise.
    if (auto* named = menu->findChild<QAction*>(QStringLiteral("edit-paste")))
        return named;
    // A line box's menu, or a multi-line box's.
    const QStringList captions{QLineEdit::tr("&Paste"),
                               QCoreApplication::translate("QWidgetTextControl", "&Paste")};
    const auto actions = menu->actions();
    for (QAction* action : actions)
        if (captions.contains(action->text().section(QLatin1Char('\t'), 0, 0)))
            return action;
    return nullptr;
}

bool pastingFromMenu(const QWidget* field) {
    return field->property(kOperatorsEdit).toBool();
}

void applyFileTextRule(QWidget* windowOrField) {
    // Owned by the application, so it goes with it (and a later application gets its own).
    static QPointer<TextRulesFilter> filter;
    if (!filter && qApp) {
        filter = new TextRulesFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    if (qobject_cast<QLineEdit*>(windowOrField) || qobject_cast<QPlainTextEdit*>(windowOrField)) {
        applyTo(windowOrField);
        return;
    }
    windowOrField->setProperty(kFileTextRuleOn, true);
    const auto fields = windowOrField->findChildren<QWidget*>();
    for (QWidget* field : fields)
        applyTo(field);
}

} // namespace veq::ui
