#include "platform/ui/TextRules.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ValueRules.h"
#include "platform/win/Cp1252.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>

#include <utility>

namespace veq::ui {

namespace {

const QChar kFieldSeparator(0x00AC); // "¬"
const char* const kRulesOn = "veqTextRules";

void tellDropped() {
    tellDroppedCharacters();
}

// Validates by keeping what the field may hold: Qt applies the changed text, so typing, paste,
// drop and setText all pass through it.
class HeldTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        bool changed = false;
        const QString kept = heldText(input, false, &changed);
        if (changed) {
            pos = std::min(static_cast<int>(kept.size()),
                           static_cast<int>(heldText(input.left(pos), false).size()));
            input = kept;
            tellDropped();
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
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            return refuses(widget, key->text());
        }
        if (event->type() == QEvent::InputMethod) {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            if (refuses(widget, commit->commitString()))
                commit->setCommitString(QString());
        }
        return false;
    }

private:
    bool refuses(QWidget* widget, const QString& typed) const {
        if (typed.isEmpty() || isReadOnly())
            return false;
        const char32_t code = typed.size() == 2 && typed.at(0).isHighSurrogate()
                                  ? QChar::surrogateToUcs4(typed.at(0), typed.at(1))
                                  : (typed.size() == 1 ? typed.at(0).unicode() : 0);
        // Control characters (Enter, Tab, Backspace) are keys, not text.
        if (code < 0x20 || code == 0x7F || fieldCanHold(code))
            return false;
        tellRefused(widget, refusedCharacterMessage(typed));
        return true;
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

void holdMultiLine(QPlainTextEdit* edit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        bool changed = false;
        const QString kept = heldText(text, true, &changed);
        if (!changed)
            return;
        const int pos = static_cast<int>(heldText(text.left(edit->textCursor().position()), true).size());
        {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(kept);
        }
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(std::min(pos, static_cast<int>(kept.size())));
        edit->setTextCursor(cursor);
        emit edit->textChanged();
        tellDropped();
    });
}

const char* const kHoldsFileTexts = "veqHoldsFileTexts";

bool insideMarkedWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kHoldsFileTexts).toBool())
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
        edit->setValidator(new HeldTextValidator(edit));
        holdLength(edit);
        new TypedCharacterGuard(edit);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        holdMultiLine(text);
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
    const QWidget* box = field;
    if (const auto* combo = qobject_cast<const QComboBox*>(field); combo && combo->lineEdit())
        box = combo->lineEdit();
    const bool lineOfTheStatement =
        qobject_cast<const QLineEdit*>(box) && box->property(kRulesOn).toBool();
    const QString taken = lineOfTheStatement ? text.trimmed() : text;
    if (trimmed)
        *trimmed = taken != text;
    return taken;
}

bool fieldCanHold(char32_t c) {
    if (c < 0x20 || c == 0x7F || c == kFieldSeparator.unicode())
        return false;
    return win::cp1252::encodeChar(c).has_value();
}

QString heldText(const QString& text, bool multiLine, bool* changed) {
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

void holdFileTexts(QWidget* windowOrField) {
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
    windowOrField->setProperty(kHoldsFileTexts, true);
    const auto fields = windowOrField->findChildren<QWidget*>();
    for (QWidget* field : fields)
        applyTo(field);
}

} // namespace veq::ui
