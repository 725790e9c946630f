#include "platform/ui/TextRules.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Refusals.h"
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
#include <QTextCursor>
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
                tellDroppedCharacters();
        }
        return Acceptable;
    }
};

// A character typed (or committed alone by an input method) that the field cannot hold is
// refused with words, the field and its selection as they were: dropped after the edit, it would
// have erased the selection it was typed over. A text given at once loses such characters, told.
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
        auto* widget = static_cast<QWidget*>(watched);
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
    // A key's text (its control characters are keys, not text: textOfKey leaves them out) or one
    // character committed: refused, naming the first character the field cannot hold. Judged as
    // the box would hold it, composed: an accent typed after its letter is the accented letter.
    bool refuses(QWidget* widget, const QString& typed) const {
        if (typed.isEmpty() || isReadOnly())
            return false;
        const QList<uint> typedCodes = typed.toUcs4();
        if (typedCodes.size() == 1 && (typedCodes.first() < 0x20 || typedCodes.first() == 0x7F))
            return false;
        const QList<uint> codes = putIn(widget, typed).toUcs4();
        for (const uint code : codes) {
            if (fieldCanHold(code))
                continue;
            // Named as given (an accent that makes no letter the field holds), else as composed.
            const auto given = std::find_if(typedCodes.begin(), typedCodes.end(),
                                            [](uint c) { return !fieldCanHold(c); });
            tellRefused(widget, refusedCharacterMessage(
                                    characterText(given != typedCodes.end() ? *given : code)));
            return true;
        }
        return false;
    }

    // What the text typed puts into the field, composed with what it composes with there.
    static QString putIn(const QWidget* widget, const QString& typed) {
        const QLineEdit* box = textBoxOf(widget);
        if (!box)
            return composedText(typed);
        const bool selection = box->hasSelectedText();
        const qsizetype start = selection ? box->selectionStart() : box->cursorPosition();
        const qsizetype end = selection ? box->selectionEnd() : start;
        return composedEdit(box->text(), start, end, typed).text;
    }

    bool isReadOnly() const {
        if (const auto* edit = qobject_cast<const QLineEdit*>(field_))
            return edit->isReadOnly();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(field_))
            return text->isReadOnly();
        return false;
    }

    QWidget* field_;
};

void applyMultiLineRule(QPlainTextEdit* edit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        bool dropped = false;
        const QString kept = textTheFieldTakes(text, true, &dropped);
        if (kept == text)
            return;
        const int pos = static_cast<int>(
            textTheFieldTakes(text.left(edit->textCursor().position()), true).size());
        {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(kept);
        }
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(std::min(pos, static_cast<int>(kept.size())));
        edit->setTextCursor(cursor);
        emit edit->textChanged();
        if (dropped)
            tellDroppedCharacters();
    });
}

// Refuses what would run a plain text field past its maximum length (see applyLengthRule).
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
        const bool listKeys = watched == list_ && (event->type() == QEvent::KeyPress ||
                                                   event->type() == QEvent::InputMethod);
        if ((watched != field_ && !listKeys) || field_->isReadOnly() || hasValueRule(field_))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                return pastes(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            const QString typed = textOfKey(key);
            return !typed.isEmpty() && (refuses(typed, true) || typesComposed(typed));
        }
        case QEvent::InputMethod: {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            const QString given = commit->commitString();
            if (given.isEmpty())
                return false;
            if (refuses(given, true))
                commit->setCommitString(QString());
            else if (const QString composed = composedText(given); composed != given)
                commit->setCommitString(composed);
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->source() == field_ || !drop->mimeData() || !drop->mimeData()->hasText())
                return false;
            bool trimmed = false;
            const QString offered = pastedIntoLine(field_, drop->mimeData()->text(), &trimmed);
            if (holdsNothingOf(offered, trimmed) || refuses(offered, false)) {
                drop->ignore();
                return true;
            }
            const QString composed = composedText(offered);
            if (!trimmed && composed == offered)
                return false;
            field_->setCursorPosition(field_->cursorPositionAt(drop->position().toPoint()));
            if (trimmed) {
                field_->insert(composed);
                tellTrimmedPaste();
            } else {
                giveWhole(composed);
            }
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::ContextMenu:
            showContextMenuPastingAsKeys(field_,
                                         static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            const QString given = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (refuses(given, true))
                return true;
            const QString composed = composedText(given);
            if (composed == given)
                return false;
            field_->setCursorPosition(field_->cursorPositionAt(mouse->position().toPoint()));
            giveWhole(composed);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // A paste into the field: refused whole when it would run past the field's length; taken
    // without its blanks at both ends where the field keeps none (the operator told). False
    // leaves the paste to Qt.
    bool pastes(const QString& raw) {
        bool trimmed = false;
        const QString offered = pastedIntoLine(field_, raw, &trimmed);
        if (holdsNothingOf(offered, trimmed) || refuses(offered, true))
            return true;
        const QString composed = composedText(offered);
        if (trimmed) {
            field_->insert(composed);
            tellTrimmedPaste();
            return true;
        }
        if (composed == offered)
            return false;
        giveWhole(composed);
        return true;
    }

    // A decomposed text given at once goes in composed, as one text given at once: through the
    // field's key handlers, replacing its selection, undone as one edit.
    void giveWhole(const QString& composed) {
        separateEdit();
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QCoreApplication::sendEvent(field_, &commit);
        separateEdit();
    }

    // Closes the running edit for Ctrl+Z, as Qt's own paste does: a move of the caret does, and
    // the caret and selection are put back as they were.
    void separateEdit() {
        if (field_->text().isEmpty())
            return;
        const int caret = field_->cursorPosition();
        const int start = field_->selectionStart();
        const int length = static_cast<int>(field_->selectedText().size());
        field_->setCursorPosition(caret == 0 ? 1 : 0);
        if (length == 0)
            field_->setCursorPosition(caret);
        else if (caret == start)
            field_->setSelection(start + length, -length);
        else
            field_->setSelection(start, length);
    }

    // A key whose text composes with what stands beside it (an accent typed after its letter)
    // puts the composed character in, undone as the key's edit; Qt would put the accent apart, and
    // in a full box not at all.
    bool typesComposed(const QString& typed) {
        const bool selection = field_->hasSelectedText();
        const qsizetype start = selection ? field_->selectionStart() : field_->cursorPosition();
        const qsizetype end = selection ? field_->selectionEnd() : start;
        const ComposedEdit edit = composedEdit(field_->text(), start, end, typed);
        if (edit.from == start && edit.to == end && edit.text == typed)
            return false;
        field_->setSelection(static_cast<int>(edit.from), static_cast<int>(edit.to - edit.from));
        field_->insert(edit.text);
        return true;
    }

    // A text given to a field of the statement of which the field can hold nothing (a zero-width
    // space pasted alone) is refused as the key typing it is, naming it: taken, it would put
    // nothing in and erase the selection it was given over. (Of a text it can hold part of, what
    // it cannot hold is left out, told.)
    bool holdsNothingOf(const QString& offered, bool trimmed) const {
        // Nothing but blanks, taken off its ends: the field and its selection stay as they were.
        if (offered.isEmpty() && trimmed) {
            tellRefused(field_, kOnlyBlanksPastedMessage);
            return true;
        }
        if (offered.isEmpty() || !field_->property(kRulesOn).toBool() ||
            !textTheFieldTakes(offered, false).isEmpty())
            return false;
        const QList<uint> codes = offered.toUcs4();
        const QString refusal = refusedCharacterMessage(characterText(codes.first()));
        tellRefused(field_, codes.size() > 1 ? forWholeText(refusal) : refusal);
        return true;
    }

    // Also makes way for the entry judged: the form's own text goes first (and comes back when
    // the entry is refused).
    bool refuses(const QString& offered, bool replacing) const {
        const QVariant formsOwn = field_->property(kFormsOwnText);
        if (!formsOwn.isValid() || field_->isModified() || field_->text() != formsOwn.toString())
            return refusedAsTooLong(field_, offered, replacing);
        showQuietly(QString());
        if (!refusedAsTooLong(field_, offered, false))
            return false;
        showQuietly(formsOwn.toString());
        return true;
    }

    void showQuietly(const QString& text) const {
        const QSignalBlocker quiet(field_);
        field_->setText(text);
    }

    QLineEdit* field_;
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
        applyMultiLineRule(text);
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
            if (watched->isWidgetType() && insideMarkedWindow(static_cast<QWidget*>(watched)))
                applyTo(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

namespace {

// What the running edit did to a text, told in one box after it.
bool droppedPending = false;
bool trimmedPending = false;

void tellAfterEdit() {
    static bool scheduled = false;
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
        if (!said.isEmpty())
            MsgBox(said.join(QStringLiteral("\r\n")), OkOnly + Exclamation, QStringLiteral("VEQ"));
    });
}

} // namespace

// One box for one edit, however many characters it lost.
void tellDroppedCharacters() {
    droppedPending = true;
    tellAfterEdit();
}

void tellTrimmedPaste() {
    trimmedPending = true;
    tellAfterEdit();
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

void showContextMenuPastingAsKeys(QLineEdit* field, const QPoint& globalPos, MenuEdits edits) {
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
    const QString caption = QLineEdit::tr("&Paste");
    const auto actions = menu->actions();
    for (QAction* action : actions)
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption)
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
