#include "platform/ui/ValueRules.h"

#include "platform/ui/FieldEvents.h"
#include "platform/ui/GivenText.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/Watched.h"
#include "platform/win/NumberReader.h"

#include <optional>
#include <utility>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>

namespace veq::ui {

namespace {

const char* const kLeaveCheck = "veqNumberLeaveCheck";
// What a document number is written with besides its digits, which changes nothing.
const QString kDocumentPunctuation = QStringLiteral("./- ");

// The verdict on a whole text: empty when it is taken, else why not.
struct NumberShape {
    int integerDigits = 0;
    int decimals = 0;
    // A document number (CNPJ, CPF): the punctuation it is written with.
    bool documentNumber = false;
    // Digits kept as text: a zero before the first digit is one of its digits.
    bool keepsZeros = false;

    static bool isPunctuation(QChar c) { return kDocumentPunctuation.contains(c); }

    // `editing`: the operator's edit, whose document punctuation is taken out (it changes
    // nothing); the program's own text (a CNPJ shown with its mask) keeps it.
    // `wholeEdit`: the text came whole (pasted, dropped), not key by key.
    QString refusal(QString& text, int& cursor, bool editing, bool wholeEdit) const {
        if (documentNumber) {
            qsizetype digits = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    ++digits;
                else if (c == win::NumberMarks::regional().decimal)
                    return kNoDecimalsMessage; // a number with a fraction, as a file may bring
                else if (!isPunctuation(c))
                    return kDigitsOnlyMessage;
            }
            if (digits > integerDigits)
                return tooManyDigitsMessage(integerDigits, false);
            if (editing) {
                for (qsizetype i = text.size() - 1; i >= 0; --i)
                    if (isPunctuation(text.at(i))) {
                        text.remove(i, 1);
                        if (i < cursor)
                            --cursor;
                    }
            }
            return {};
        }
        return numberRefusal(text, wholeEdit);
    }

    // The refusal of a number field's text, or nothing when it is taken. A thousands group not
    // yet whole ("4.5" on its way to "4.500") is let stand while it is typed key by key, and
    // refused when the field is left (leaveRefusal); given whole (a paste, a drop) it is refused at
    // once.
    QString numberRefusal(const QString& text, bool wholeEdit) const {
        const win::NumberMarks marks = win::NumberMarks::regional();
        // A decimal mark alone begins the decimals of a number below one (",5"); left so, the
        // form's own check refuses it in its words.
        if (text.isEmpty() || (decimals > 0 && text == QString(marks.decimal)))
            return {};
        // The same mark typed into a whole-number field is a decimal mark all the same.
        if (text == QString(marks.decimal))
            return kNoDecimalsMessage;
        const win::TypedNumber number = win::readTyped(text, marks);
        switch (number.fault) {
        case win::NumberFault::None:
        case win::NumberFault::Empty:
            break;
        case win::NumberFault::NotANumber:
            if (number.faultAt >= 0 && number.faultAt < text.size() &&
                isSign(text.at(number.faultAt)))
                return kNoSignMessage;
            return decimals > 0 ? kNumberOnlyMessage : kDigitsOnlyMessage;
        case win::NumberFault::SecondDecimalMark:
            return decimals > 0 ? kOneDecimalMarkMessage : kNoDecimalsMessage;
        case win::NumberFault::MisplacedThousands:
            return misplacedThousands();
        case win::NumberFault::Unfinished:
            // Typed key by key it may yet be either: a decimal typed with the wrong mark ("45.5",
            // told so when the field is left) or a number in thousands, judged once its group is
            // whole ("1.234" in a field of three digits is too many digits, as "1234" is). Its
            // cause is never guessed while it is typed.
            return wholeEdit ? misplacedThousands() : QString();
        }
        // A number too large is told so first, whatever else it has ("999.999,99" where three
        // whole digits and no decimals fit).
        if (countedDigits(number.integerDigits) > integerDigits)
            return tooManyDigitsMessage(integerDigits, decimals > 0);
        if (number.decimalMark && decimals == 0)
            return kNoDecimalsMessage;
        if (number.decimals.size() > decimals)
            return tooManyDecimalsMessage(decimals);
        return {};
    }

    // Said when the field is left: a number not whole yet ("4.5", "45.") is refused there. What
    // else the field holds its rule judged as it came, or the program put it there.
    QString leaveRefusal(const QString& text) const {
        if (documentNumber || text.isEmpty())
            return {};
        if (win::readTyped(text, win::NumberMarks::regional()).fault ==
            win::NumberFault::Unfinished)
            return misplacedThousands();
        return {};
    }

    static bool isSign(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+'); }

    // The first character of `text` that is no part of a number the field takes (a letter, a
    // digit of another script, a character that shows nothing), "" when none is.
    QString foreignCharacterIn(const QString& text) const {
        const win::NumberMarks marks = win::NumberMarks::regional();
        for (const uint code : text.toUcs4()) {
            const QChar ch = code < 0x10000 ? QChar(static_cast<char16_t>(code)) : QChar();
            const bool part =
                code < 0x10000 &&
                ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == marks.decimal ||
                 ch == marks.thousand || isSign(ch) || (documentNumber && isPunctuation(ch)));
            if (!part)
                return characterText(code);
        }
        return {};
    }

    // The digits a number has against the field's: a number kept as text has every digit typed;
    // else a number is its value, zeros typed before its first digit are no digits of it ("00123"
    // has three), a zero alone is one.
    qsizetype countedDigits(const QString& integerDigits) const {
        return keepsZeros ? integerDigits.size() : significantDigits(integerDigits);
    }

    static qsizetype significantDigits(const QString& integerDigits) {
        qsizetype zeros = 0;
        while (zeros + 1 < integerDigits.size() && integerDigits.at(zeros) == QLatin1Char('0'))
            ++zeros;
        return integerDigits.size() - zeros;
    }

    // The number as the field shows it once left: its plain digits, without thousands separators
    // and without the zeros before its first digit when, counted, they would pass the field's
    // digits (zeros that fit are left). A number kept as text keeps every zero. Empty: as it is.
    QString shownOnLeaving(const QString& text) const {
        if (documentNumber)
            return {};
        const win::NumberMarks marks = win::NumberMarks::regional();
        win::TypedNumber number = win::readTyped(text, marks);
        if (!number.ok())
            return {};
        const bool tooManyZeros = !keepsZeros && number.integerDigits.size() > integerDigits;
        if (!number.thousands && !tooManyZeros)
            return {};
        if (tooManyZeros)
            number.integerDigits =
                number.integerDigits.right(significantDigits(number.integerDigits));
        return number.plain(marks.decimal);
    }

    QString misplacedThousands() const {
        return decimals > 0 ? misplacedThousandsMessage() : kNoDecimalsMessage;
    }
};

// Judges every change of the field's text; tells the operator when it refuses an edit of
// theirs (a text the program puts in is not theirs to be told about).
class NumberValidator : public QValidator {
public:
    NumberValidator(QLineEdit* field, NumberShape shape)
        : QValidator(field), field_(field), shape_(shape) {
        field->installEventFilter(this);
    }

    State validate(QString& input, int& cursor) const override {
        // Judged by how the edit came: the program may set a text while the field has the focus.
        const bool operatorsEdit = typing_ || dropping_ || pastingFromMenu(field_.get());
        // A text given at once (a paste, a drop, a commit) is whole however much it replaces; so
        // is one the program puts in.
        const bool wholeEdit =
            !operatorsEdit || offeredLength_ > 1 || input.size() > taken_.size() + 1;
        const QString refusal = shape_.refusal(input, cursor, operatorsEdit, wholeEdit);
        if (refusal.isEmpty()) {
            taken_ = input;
            unmarkNeedsCorrection(field_.get());
            if (!shape_.documentNumber &&
                win::readTyped(input, win::NumberMarks::regional()).fault ==
                    win::NumberFault::Unfinished)
                return Intermediate;
            return Acceptable;
        }
        if (!operatorsEdit) {
            // The program's own value (a stored one beyond the rule) is shown whole, marked;
            // kept as not yet acceptable, every edit of the operator still meets the rule.
            taken_ = input;
            markNeedsCorrection(field_.get(), refusal);
            return Intermediate;
        }
        // A sign asks for the number anew: the value is selected, for a deletion to take whole.
        tellRefused(field_.get(), toldAs(refusal, input),
                    refusal == kNoSignMessage ? GoOn::Anew : GoOn::AfterActing);
        return Invalid;
    }

    const NumberShape& shape() const { return shape_; }

    QString refusalOf(const QString& text) const {
        QString copy = text;
        int cursor = 0;
        return shape_.refusal(copy, cursor, false, true);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!field_)
            return false;
        if (event->type() == QEvent::ContextMenu) {
            showContextMenuPastingAsKeys(field_.get(),
                                         static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // Qt moves the caret under the pointer as a drag passes: the selection is the one before.
        if (event->type() == QEvent::DragEnter) {
            selectedBeforeDrag_ = field_->hasSelectedText()
                                      ? std::optional<std::pair<int, int>>(
                                            {field_->selectionStart(), field_->selectionLength()})
                                      : std::nullopt;
        }
        // A length set since (a mask shown while the field was left) would cut a paste. Setting
        // one puts the text in anew, without its caret and selection (a save's selection of the
        // value it names): only when needed, and they are given back.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::DragEnter) &&
            field_->maxLength() != kNoLengthLimit) {
            const int caret = field_->cursorPosition();
            const int start = field_->hasSelectedText() ? field_->selectionStart() : caret;
            const int length = field_->hasSelectedText() ? field_->selectionLength() : 0;
            field_->setMaxLength(kNoLengthLimit);
            placeCaret(field_.get(), caret, start, length);
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod ||
            event->type() == QEvent::Drop || isMiddleButtonPaste(event))
            offeredLength_ = offeredLength(event);
        if (event->type() == QEvent::DragLeave)
            selectedBeforeDrag_.reset();
        if (event->type() == QEvent::Drop && dropsOverTheSelection(static_cast<QDropEvent*>(event)))
            return true;
        // A drop and a middle-button paste are the operator's edits as a typed key is.
        if (event->type() == QEvent::Drop || isMiddleButtonPaste(event)) {
            dropping_ = true;
            QTimer::singleShot(0, this, [this] { dropping_ = false; });
        }
        if (editsText(event)) {
            typing_ = true;
            QTimer::singleShot(0, this, [this] { typing_ = false; });
        }
        return givesDocumentNumber(event);
    }

private:
    // A document number given at once with its punctuation ("11.222.333/0001-81") goes in as its
    // digits, put in as the edit itself: taken out by the rule after Qt's edit, they would make Qt
    // set the text anew and forget what Ctrl+Z and Desfazer undo.
    bool givesDocumentNumber(QEvent* event) {
        if (!shape_.documentNumber || field_->isReadOnly())
            return false;
        if (event->type() == QEvent::InputMethod) {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            commit->setCommitString(withoutPunctuation(commit->commitString()));
            return false;
        }
        // Pasted where the selection is; dropped or middle-clicked where the pointer is.
        QString given;
        std::optional<QPoint> at;
        auto* drop = event->type() == QEvent::Drop ? static_cast<QDropEvent*>(event) : nullptr;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            given = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        } else if (drop && drop->source() != field_.get() && drop->mimeData() &&
                   drop->mimeData()->hasText()) {
            given = drop->mimeData()->text();
            at = drop->position().toPoint();
        } else if (isMiddleButtonPaste(event)) {
            given = QGuiApplication::clipboard()->text(QClipboard::Selection);
            at = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else {
            return false;
        }
        // Punctuation alone brings nothing: the box and its selection stay as they were.
        if (bringsNothing(field_.get(), given)) {
            if (drop)
                drop->ignore();
            return true;
        }
        const QString digits = withoutPunctuation(given);
        if (digits == given)
            return false;
        if (at)
            field_->setCursorPosition(field_->cursorPositionAt(*at));
        insertAsOneEdit(field_.get(), digits);
        if (drop)
            drop->acceptProposedAction();
        return true;
    }

    static QString withoutPunctuation(const QString& text) {
        QString kept;
        for (const QChar c : text)
            if (!NumberShape::isPunctuation(c))
                kept += c;
        return kept;
    }

    // The words of a refusal of the operator's edit: of several characters given at once, or of
    // one; a character that is no part of a number named.
    QString toldAs(const QString& refusal, const QString& input) const {
        const bool whole = offeredLength_ > 1;
        if (refusal == kDigitsOnlyMessage || refusal == kNumberOnlyMessage)
            if (const QString foreign = shape_.foreignCharacterIn(input); !foreign.isEmpty())
                return notADigitMessage(foreign, refusal == kNumberOnlyMessage, whole);
        return whole ? forWholeText(refusal) : refusal;
    }

    // A number dropped onto a field holding a selection takes the selection's place, as Ctrl+V
    // puts it (Qt would put it beside, into the number selected).
    bool dropsOverTheSelection(QDropEvent* drop) {
        const auto selected = std::exchange(selectedBeforeDrag_, std::nullopt);
        if (!selected || field_->isReadOnly() || drop->source() == field_.get() ||
            !drop->mimeData() || !drop->mimeData()->hasText())
            return false;
        field_->setSelection(selected->first, selected->second);
        const QString given = drop->mimeData()->text();
        // A text that brings nothing takes no selection's place.
        if (bringsNothing(field_.get(), given)) {
            drop->ignore();
            return true;
        }
        dropping_ = true;
        insertAsOneEdit(field_.get(), shape_.documentNumber ? withoutPunctuation(given) : given);
        dropping_ = false;
        drop->acceptProposedAction();
        return true;
    }

    static bool isMiddleButtonPaste(const QEvent* event) {
        return event->type() == QEvent::MouseButtonRelease &&
               static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection();
    }

    // How many characters an edit offers the field (a paste's or a drop's text, a commit's),
    // so that the words of a refusal speak of one character or of several; 0 for no edit.
    static qsizetype offeredLength(QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                return QGuiApplication::clipboard()->text(QClipboard::Clipboard).size();
            // One character however many halves it has.
            return textOfKey(key).toUcs4().size();
        }
        case QEvent::InputMethod:
            return static_cast<QInputMethodEvent*>(event)->commitString().size();
        case QEvent::Drop: {
            const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
            return data && data->hasText() ? data->text().size() : 0;
        }
        case QEvent::MouseButtonRelease:
            return QGuiApplication::clipboard()->text(QClipboard::Selection).size();
        default:
            return 0;
        }
    }

    // Keys and input-method commits that change the text, whatever character a key brings
    // (Refusals.h textOfKey: one that shows nothing too); Enter, which may run a button whose
    // handler puts a stored value in, does not.
    static bool editsText(QEvent* event) {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return typesCharacter(key) || key->matches(QKeySequence::Paste) ||
               key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
               key->matches(QKeySequence::Redo) || key->key() == Qt::Key_Backspace ||
               key->key() == Qt::Key_Delete;
    }

    // Asked whole: its destruction still sends events through here.
    Watched<QLineEdit> field_;
    NumberShape shape_;
    bool dropping_ = false;
    bool typing_ = false;
    qsizetype offeredLength_ = 0;
    // The text last taken.
    mutable QString taken_;
    // The selection a drag found when it entered the field.
    std::optional<std::pair<int, int>> selectedBeforeDrag_;
};

void applyNumberRule(QLineEdit* field, NumberShape shape) {
    watchTyping();
    delete field->validator();
    field->setValidator(new NumberValidator(field, shape));
    // Leaving the field: a number not whole yet is refused with words; one typed with thousands
    // separators, or with zeros before it that its digits cannot hold, is shown (and read by the
    // form) as its plain digits.
    if (!field->property(kLeaveCheck).toBool()) {
        field->setProperty(kLeaveCheck, true);
        onValidate(field, [field](bool& cancel) {
            const auto* validator = dynamic_cast<const NumberValidator*>(field->validator());
            if (!validator)
                return;
            const QString refusal = validator->shape().leaveRefusal(field->text());
            if (!refusal.isEmpty()) {
                // Told once the focus has settled back in the field: the move it undoes would
                // take the words away at once.
                QTimer::singleShot(0, field,
                                   [field, refusal] { tellLeaveRefused(field, refusal); });
                cancel = true;
                return;
            }
            if (const QString shown = validator->shape().shownOnLeaving(field->text());
                !shown.isEmpty())
                showAnewAsOneEdit(field, shown);
        });
    }
    field->setMaxLength(kNoLengthLimit);
    field->setAcceptDrops(true);
    setHasValueRule(field, true);
    setTakenOutQuietly(field, shape.documentNumber ? kDocumentPunctuation : QString());
}

} // namespace

QString ruleRefusal(const QLineEdit* field) {
    const auto* rule = dynamic_cast<const NumberValidator*>(field->validator());
    return rule ? rule->refusalOf(field->text()) : QString();
}

void applyDigitsRule(QLineEdit* field, int digits) {
    applyNumberRule(field, {.integerDigits = digits});
}

void applyQuantityRule(QLineEdit* field, int integerDigits, int decimals) {
    applyNumberRule(field, {.integerDigits = integerDigits, .decimals = decimals});
}

void applyDigitsKeptAsTextRule(QLineEdit* field, int digits) {
    applyNumberRule(field, {.integerDigits = digits, .keepsZeros = true});
}

void applyDocumentNumberRule(QLineEdit* field, int digits) {
    applyNumberRule(field, {.integerDigits = digits, .documentNumber = true});
}

} // namespace veq::ui
