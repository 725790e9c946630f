#include "platform/ui/ValueRules.h"

#include "platform/ui/FieldEvents.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/Placement.h"
#include "platform/ui/TextRules.h"
#include "platform/win/NumberReader.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace veq::ui {

namespace {

const char* const kValueRule = "veqValueRule";
const char* const kOperatorsEdit = "veqOperatorsEdit";
const char* const kNeedsCorrection = "veqNeedsCorrection";
const char* const kLengthHeld = "veqLengthHeld";
const char* const kToolTipBefore = "veqToolTipBefore";
const int kNoLimit = 32767;
const char* const kLeaveCheck = "veqNumberLeaveCheck";

// Set while a field's leave is refused: the words tell why the field keeps the focus, and what
// the operator types next goes on with the field's text.
bool refusingALeave = false;
} // namespace

void markNeedsCorrection(QWidget* field, const QString& refusal) {
    if (!field->property(kNeedsCorrection).toBool()) {
        field->setProperty(kToolTipBefore, field->toolTip());
        field->setProperty(kNeedsCorrection, true);
    }
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xd8, 0xd8));
    field->setPalette(palette);
    field->setToolTip(refusal);
}

void unmarkNeedsCorrection(QWidget* field) {
    if (!field->property(kNeedsCorrection).toBool())
        return;
    field->setProperty(kNeedsCorrection, false);
    field->setPalette(QPalette());
    field->setToolTip(field->property(kToolTipBefore).toString());
}

namespace {

// The verdict on a whole text: empty when it is taken, else why not.
struct NumberShape {
    int integerDigits = 0;
    int decimals = 0;
    // A document number (CNPJ, CPF): the punctuation it is written with.
    bool documentNumber = false;

    static bool isPunctuation(QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') ||
               c == QLatin1Char(' ');
    }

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
    // yet whole ("4.5" on its way to "4.500") is held while it is typed key by key, and refused
    // when the field is left (leaveRefusal); given whole (a paste, a drop) it is refused at once.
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
            return decimals > 0 ? kNumberOnlyMessage : kDigitsOnlyMessage;
        case win::NumberFault::SecondDecimalMark:
            return decimals > 0 ? kOneDecimalMarkMessage : kNoDecimalsMessage;
        case win::NumberFault::MisplacedThousands:
            return misplacedThousands();
        case win::NumberFault::Unfinished:
            // Three digits or fewer leave no room for a thousands separator: the mark was meant
            // as a decimal one.
            if (wholeEdit || integerDigits <= 3)
                return misplacedThousands();
            if (number.integerDigits.size() + number.missingDigits > integerDigits)
                return tooManyDigitsMessage(integerDigits, decimals > 0);
            return {};
        }
        if (number.decimalMark && decimals == 0)
            return kNoDecimalsMessage;
        if (number.integerDigits.size() > integerDigits)
            return tooManyDigitsMessage(integerDigits, decimals > 0);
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
        const bool operatorsEdit =
            typing_ || dropping_ || field_->property(kOperatorsEdit).toBool();
        const bool wholeEdit = input.size() > held_.size() + 1;
        const QString refusal = shape_.refusal(input, cursor, operatorsEdit, wholeEdit);
        if (refusal.isEmpty()) {
            held_ = input;
            unmarkNeedsCorrection(field_);
            if (!shape_.documentNumber &&
                win::readTyped(input, win::NumberMarks::regional()).fault ==
                    win::NumberFault::Unfinished)
                return Intermediate;
            return Acceptable;
        }
        if (!operatorsEdit) {
            // The program's own value (a stored one beyond the rule) is shown whole, marked;
            // held as not yet acceptable, every edit of the operator still meets the rule.
            held_ = input;
            markNeedsCorrection(field_, refusal);
            return Intermediate;
        }
        tellRefused(field_, offeredLength_ > 1 ? forWholeText(refusal) : refusal);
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
        if (event->type() == QEvent::ContextMenu) {
            showContextMenuPastingAsKeys(field_,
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
        // one puts the text in anew, without its selection: only when needed.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::DragEnter) &&
            field_->maxLength() != kNoLimit)
            field_->setMaxLength(kNoLimit);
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
        return false;
    }

private:
    // A number dropped onto a field holding a selection takes the selection's place, as Ctrl+V
    // puts it (Qt would put it beside, into the number selected).
    bool dropsOverTheSelection(QDropEvent* drop) {
        const auto selected = std::exchange(selectedBeforeDrag_, std::nullopt);
        if (!selected || field_->isReadOnly() || drop->source() == field_ || !drop->mimeData() ||
            !drop->mimeData()->hasText())
            return false;
        field_->setSelection(selected->first, selected->second);
        dropping_ = true;
        field_->insert(drop->mimeData()->text());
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
            return key->text().size();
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

    // Keys and input-method commits that change the text (Enter, which may run a button whose
    // handler puts a stored value in, does not).
    static bool editsText(QEvent* event) {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        return (!text.isEmpty() && text.at(0).isPrint()) || key->matches(QKeySequence::Paste) ||
               key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
               key->matches(QKeySequence::Redo) || key->key() == Qt::Key_Backspace ||
               key->key() == Qt::Key_Delete;
    }

    QLineEdit* field_;
    NumberShape shape_;
    bool dropping_ = false;
    bool typing_ = false;
    qsizetype offeredLength_ = 0;
    // The text last taken.
    mutable QString held_;
    // The selection a drag found when it entered the field.
    std::optional<std::pair<int, int>> selectedBeforeDrag_;
};

void hold(QLineEdit* field, NumberShape shape) {
    watchTyping();
    delete field->validator();
    field->setValidator(new NumberValidator(field, shape));
    // Leaving the field: a number not whole yet is refused with words; one typed with thousands
    // separators is shown (and read by the form) as its plain digits.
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
                QTimer::singleShot(0, field, [field, refusal] {
                    refusingALeave = true;
                    tellRefused(field, refusal);
                    refusingALeave = false;
                });
                cancel = true;
                return;
            }
            if (validator->shape().documentNumber)
                return;
            const win::NumberMarks marks = win::NumberMarks::regional();
            const win::TypedNumber number = win::readTyped(field->text(), marks);
            if (number.ok() && number.thousands)
                field->setText(number.plain(marks.decimal));
        });
    }
    field->setMaxLength(kNoLimit);
    field->setAcceptDrops(true);
    field->setProperty(kValueRule, true);
}

// Refuses what would run a plain text field past its maximum length (see holdLength).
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
            const QString text = key->text();
            if (text.isEmpty() || !text.at(0).isPrint() ||
                (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
                return false;
            return refuses(text, true);
        }
        case QEvent::InputMethod: {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            if (!commit->commitString().isEmpty() && refuses(commit->commitString(), true))
                commit->setCommitString(QString());
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->source() == field_ || !drop->mimeData() || !drop->mimeData()->hasText())
                return false;
            bool trimmed = false;
            const QString offered = pastedIntoLine(field_, drop->mimeData()->text(), &trimmed);
            if (refuses(offered, false)) {
                drop->ignore();
                return true;
            }
            if (!trimmed)
                return false;
            field_->setCursorPosition(field_->cursorPositionAt(drop->position().toPoint()));
            field_->insert(offered);
            tellTrimmedPaste();
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::ContextMenu:
            showContextMenuPastingAsKeys(field_,
                                         static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            return mouse->button() == Qt::MiddleButton &&
                   QGuiApplication::clipboard()->supportsSelection() &&
                   refuses(QGuiApplication::clipboard()->text(QClipboard::Selection), true);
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
        if (refuses(offered, true))
            return true;
        if (!trimmed)
            return false;
        field_->insert(offered);
        tellTrimmedPaste();
        return true;
    }

    bool refuses(const QString& offered, bool replacing) const {
        return refusedAsTooLong(field_, offered, replacing);
    }

    QLineEdit* field_;
    QComboBox* list_ = nullptr;
};

} // namespace

QString forWholeText(const QString& refusal) {
    QString words = refusal;
    return words.replace(QStringLiteral("O caractere não foi aceito."),
                         QStringLiteral("Os caracteres não foram aceitos."));
}

bool refusedAsTooLong(QLineEdit* field, const QString& offered, bool replacing) {
    const int limit = field->maxLength();
    if (limit >= kNoLimit || offered.isEmpty() || hasValueRule(field))
        return false;
    const qsizetype kept = field->text().size() - (replacing ? field->selectedText().size() : 0);
    if (kept + offered.size() <= limit)
        return false;
    tellRefused(field, tooLongMessage(limit));
    return true;
}

QString refusedCharacterMessage(const QString& character) {
    return QStringLiteral("Este campo não aceita o caractere \"%1\". O caractere não foi aceito.")
        .arg(character);
}

QString tooLongMessage(int characters) {
    return QStringLiteral("Este campo aceita no máximo %1 caractere%2. O texto não foi aceito.")
        .arg(characters)
        .arg(characters == 1 ? QString() : QStringLiteral("s"));
}

QString heldValueRefusal(const QLineEdit* field) {
    const auto* rule = dynamic_cast<const NumberValidator*>(field->validator());
    return rule ? rule->refusalOf(field->text()) : QString();
}

void holdLength(QLineEdit* field) {
    watchTyping();
    if (field->property(kLengthHeld).toBool())
        return;
    field->setProperty(kLengthHeld, true);
    new LengthGuard(field);
}

void showContextMenuPastingAsKeys(QLineEdit* field, const QPoint& globalPos) {
    QMenu* menu = field->createStandardContextMenu();
    // Desfazer and Refazer as their keys do (a masked box undoes only the operator's edits).
    for (const auto& [caption, key] :
         {std::pair{QLineEdit::tr("&Undo"), QKeySequence(QKeySequence::Undo)},
          std::pair{QLineEdit::tr("&Redo"), QKeySequence(QKeySequence::Redo)}}) {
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

QString tooManyDigitsMessage(int digits, bool beforeDecimalMark) {
    return QStringLiteral("Este campo aceita no máximo %1 algarismo%2%3. O número não foi aceito.")
        .arg(digits)
        .arg(digits == 1 ? QString() : QStringLiteral("s"))
        .arg(beforeDecimalMark ? QStringLiteral(" antes da vírgula") : QString());
}

namespace {

// A number mark as the words name it: "O ponto" / "do ponto", "A vírgula" / "da vírgula".
QString markName(QChar mark, bool capital) {
    if (mark == QLatin1Char('.'))
        return capital ? QStringLiteral("O ponto") : QStringLiteral("do ponto");
    if (mark == QLatin1Char(','))
        return capital ? QStringLiteral("A vírgula") : QStringLiteral("da vírgula");
    if (mark == QLatin1Char(' '))
        return capital ? QStringLiteral("O espaço") : QStringLiteral("do espaço");
    return (capital ? QStringLiteral("O sinal \"%1\"") : QStringLiteral("do sinal \"%1\""))
        .arg(mark);
}

} // namespace

QString tooManyDecimalsMessage(int decimals) {
    // Said to the operator who typed a decimal too many, often a thousands separator taken for
    // the decimal mark: the words say which mark is which, with an example of each.
    const win::NumberMarks marks = win::NumberMarks::regional();
    const QString example =
        QStringLiteral("12") + marks.decimal + QStringLiteral("3456789").left(decimals);
    return QStringLiteral("Digite no máximo %1 casa%2 decima%3, depois %4 (exemplo: %5). ")
               .arg(decimals)
               .arg(decimals == 1 ? QString() : QStringLiteral("s"))
               .arg(decimals == 1 ? QStringLiteral("l") : QStringLiteral("is"))
               .arg(markName(marks.decimal, false), example) +
           markName(marks.thousand, true) + QStringLiteral(" separa os milhares: 12") +
           marks.thousand + QStringLiteral("345 é doze mil trezentos e quarenta e cinco.");
}

QString misplacedThousandsMessage() {
    const win::NumberMarks marks = win::NumberMarks::regional();
    return markName(marks.thousand, true) +
           QStringLiteral(" separa os milhares e só vale entre grupos de três algarismos, como "
                          "em 4") +
           marks.thousand + QStringLiteral("500. As casas decimais vêm depois ") +
           markName(marks.decimal, false) + QStringLiteral(". O número não foi aceito.");
}

void holdDigits(QLineEdit* field, int digits) {
    hold(field, {.integerDigits = digits});
}

void holdQuantity(QLineEdit* field, int integerDigits, int decimals) {
    hold(field, {.integerDigits = integerDigits, .decimals = decimals});
}

void holdDocumentNumber(QLineEdit* field, int digits) {
    hold(field, {.integerDigits = digits, .documentNumber = true});
}

bool hasValueRule(const QWidget* field) {
    return field->property(kValueRule).toBool();
}

void holdMask(QLineEdit* field, bool held) {
    watchTyping();
    field->setProperty(kValueRule, held);
}

namespace {

// The words of the last refusal: a label inside the field's form, placed where it covers no
// other control, never taking a click or a key (a click on it reaches what lies under it). It
// goes when the field is corrected (its text changes) or left, or when the form goes.
class RefusalNote : public QObject {
public:
    static RefusalNote& get() {
        static auto* note = new RefusalNote; // lives for the run
        return *note;
    }

    void show(QWidget* field, const QString& message) {
        hide();
        QWidget* scope = scopeOf(field);
        if (!label_ || label_->parentWidget() != scope) {
            delete label_;
            label_ = new QLabel(scope);
            label_->setObjectName(QStringLiteral("veqRefusalNote"));
            label_->setAttribute(Qt::WA_TransparentForMouseEvents);
            label_->setFocusPolicy(Qt::NoFocus);
            label_->setWordWrap(true);
            label_->setAutoFillBackground(true);
            label_->setFrameShape(QFrame::Box);
            label_->setMargin(2);
            QPalette palette = label_->palette();
            palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
            palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
            label_->setPalette(palette);
        }
        label_->setText(message);
        QRect place = placeFor(field, scope);
        if (place.isEmpty())
            place = statusLine(field, scope);
        label_->setGeometry(place);
        label_->raise();
        label_->show();
        // In a frame made smaller than the form, the area scrolls to the words.
        bringIntoView(label_);
        field_ = field;
        field->installEventFilter(this);
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (auto* combo = qobject_cast<QComboBox*>(field))
            edit = combo->lineEdit();
        // A masked box reports a change for a refused character too: only a text that differs
        // from the one refused is a correction.
        if (edit)
            corrected_ = connect(edit, &QLineEdit::textChanged, this,
                                 [this, held = edit->text()](const QString& text) {
                                     if (text != held)
                                         hide();
                                 });
    }

    void hide() {
        if (field_)
            field_->removeEventFilter(this);
        disconnect(corrected_);
        field_ = nullptr;
        if (label_)
            label_->hide();
        if (FormScope* form = statusLineForm_ ? asFormScope(statusLineForm_) : nullptr)
            form->reserveStatusLine(0);
        statusLineForm_ = nullptr;
    }

    QString shown() const { return label_ && !label_->isHidden() ? label_->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ &&
            (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
            hide();
        return false;
    }

private:
    // Where the words cover no other control: under the field, beside it, above it, or to its
    // left, in the first such place with room in the form; else the free place of the form
    // nearest the field; the captions are kept clear while a place allows it. An empty place
    // when the form has no free place at all.
    QRect placeFor(QWidget* field, QWidget* scope) const {
        const QRect area = scope->rect();
        const QRect at(field->mapTo(scope, QPoint(0, 0)), field->size());
        const QSize size = sizeFor(std::max(at.width(), 240), area);
        const QList<QRect> beside = {
            QRect(QPoint(at.left(), at.bottom() + 2), size),
            QRect(QPoint(at.right() + 4, at.top()), size),
            QRect(QPoint(at.left(), at.top() - 2 - size.height()), size),
            QRect(QPoint(at.left() - 4 - size.width(), at.top()), size),
            QRect(QPoint(at.right() - size.width() + 1, at.bottom() + 2), size),
            QRect(QPoint(at.right() - size.width() + 1, at.top() - 2 - size.height()), size),
        };
        const QList<QRect> controls = controlsBeside(field, scope, false);
        const QList<QRect> controlsAndCaptions = controlsBeside(field, scope, true);
        for (const QList<QRect>* obstacles : {&controlsAndCaptions, &controls}) {
            for (const QRect& candidate : beside)
                if (area.contains(candidate) && isFree(candidate, *obstacles))
                    return candidate;
            if (const QRect nearest = nearestFree(at, area, *obstacles); !nearest.isEmpty())
                return nearest;
        }
        return {};
    }

    // The words' size at a width, within the form.
    QSize sizeFor(int width, const QRect& area) const {
        width = std::min(width, std::max(area.width() - 8, 60));
        const int height = label_->heightForWidth(width);
        return {width, height > 0 ? height : label_->sizeHint().height()};
    }

    static bool isFree(const QRect& place, const QList<QRect>& obstacles) {
        return std::none_of(obstacles.begin(), obstacles.end(),
                            [&](const QRect& r) { return r.intersects(place); });
    }

    // The free place of the form nearest the field, the words as narrow as the usual place or
    // wider (and so lower) where only a wide strip is free; empty when none is.
    QRect nearestFree(const QRect& at, const QRect& area, const QList<QRect>& obstacles) const {
        const int step = 6;
        QRect best;
        qint64 bestDistance = 0;
        for (const int width : {240, 400, area.width() - 8}) {
            const QSize size = sizeFor(width, area);
            for (int y = area.top() + 2; y + size.height() <= area.bottom() - 1; y += step)
                for (int x = area.left() + 4; x + size.width() <= area.right() - 3; x += step) {
                    const QRect candidate(QPoint(x, y), size);
                    const QPoint gap = candidate.center() - at.center();
                    const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
                    if ((best.isEmpty() || distance < bestDistance) &&
                        isFree(candidate, obstacles)) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
        }
        return best;
    }

    // The other controls of the form, in its coordinates; with `labels`, their captions too.
    QList<QRect> controlsBeside(QWidget* field, QWidget* scope, bool labels) const {
        QList<QRect> rects;
        for (QWidget* w : scope->findChildren<QWidget*>()) {
            if (w == label_ || w->isWindow() || !w->isVisibleTo(scope) || w == field ||
                w->isAncestorOf(field) || field->isAncestorOf(w))
                continue;
            const bool control = w->focusPolicy() != Qt::NoFocus;
            const bool caption = labels && qobject_cast<QLabel*>(w);
            if (control || caption)
                rects.append(QRect(w->mapTo(scope, QPoint(0, 0)), w->size()));
        }
        return rects;
    }

    // A form with no free place for the words: they go to a line at its foot, which the form
    // makes room for. Outside forms, under the field.
    QRect statusLine(QWidget* field, QWidget* scope) {
        const QSize size = sizeFor(scope->width() - 8, scope->rect());
        if (FormScope* form = asFormScope(scope)) {
            statusLineForm_ = scope;
            const QRect line = form->reserveStatusLine(size.height() + 4);
            return QRect(QPoint(line.left() + 4, line.top() + 2), size);
        }
        const QRect at(field->mapTo(scope, QPoint(0, 0)), field->size());
        const QSize beside = sizeFor(std::max(at.width(), 240), scope->rect());
        QRect under(QPoint(at.left(), at.bottom() + 2), beside);
        under.moveLeft(std::clamp(under.left(), 0, std::max(scope->width() - beside.width(), 0)));
        return under;
    }

    QPointer<QLabel> label_;
    QPointer<QWidget> statusLineForm_;
    QPointer<QWidget> field_;
    QMetaObject::Connection corrected_;
};

// A refused key never lets the next one change the value: the keys typed right after a refused
// edit belong to the entry refused (the digits after a refused sign or decimal mark, the rest of
// a number whose first 0 a telephone refuses, a key meant to replace the selection the refusal
// left) and are refused with the same words. Taking them would store a number the operator never
// typed ("-5" over "350" stored as 5, "05" over a telephone stored as 5 and its old digits). The
// hold ends when the operator moves the caret, selects, deletes, pastes or leaves the field, or
// when the program puts another text in; Shift, a dead key (its letter comes next) and the like
// go on with the entry.
class RefusalHold : public QObject {
public:
    static RefusalHold& get() {
        static auto* hold = [] {
            auto* created = new RefusalHold; // lives for the run
            qApp->installEventFilter(created);
            return created;
        }();
        return *hold;
    }

    // After a refusal of what the operator typed into the field: a text given whole (a paste, a
    // drop) is an entry of its own, and the keys after it are judged by themselves.
    void start(QWidget* field, const QString& words) {
        release();
        if (!lastTyped_ || (lastTyped_ != field && !field->isAncestorOf(lastTyped_) &&
                            !lastTyped_->isAncestorOf(field)))
            return;
        field_ = field;
        words_ = words;
        // A text the program puts in (a record loaded again) is no longer the entry refused; a
        // refused edit leaves the text as it was.
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (auto* combo = qobject_cast<QComboBox*>(field))
            edit = combo->lineEdit();
        if (edit)
            changed_ = connect(edit, &QLineEdit::textChanged, this, [this] { release(); });
    }

    void release() {
        disconnect(changed_);
        field_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        noteEdit(watched, event);
        if (!field_ || watched != field_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (goesOnWithTheEntry(key))
                return false;
            if (typesText(key)) {
                refuseAgain();
                return true;
            }
            release();
            return false;
        }
        case QEvent::InputMethod: {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            if (!commit->commitString().isEmpty()) {
                commit->setCommitString(QString());
                refuseAgain();
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::DragEnter:
        case QEvent::FocusOut:
        case QEvent::Hide:
            release();
            return false;
        default:
            return false;
        }
    }

private:
    // Which control the edit being handled was typed into: a key typing one character or an
    // input method committing one (a dead key and its letter). A paste, a drop or a longer
    // commit is none.
    void noteEdit(QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return;
        }
        // An event goes first to the focused control, then to those it passes on to.
        if (event->type() != QEvent::Drop && event->type() != QEvent::MouseButtonRelease &&
            watched != QApplication::focusWidget())
            return;
        lastTyped_ = nullptr;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->text().size() == 1 && typesText(key))
                lastTyped_ = static_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::InputMethod) {
            if (static_cast<QInputMethodEvent*>(event)->commitString().size() == 1)
                lastTyped_ = static_cast<QWidget*>(watched);
        }
    }

    // Keys that change nothing by themselves: Shift, Control, Alt and the like, a dead key (its
    // letter comes next), and Alt with a letter (which no field takes).
    static bool goesOnWithTheEntry(const QKeyEvent* key) {
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_unknown:
            return true;
        default:
            break;
        }
        if (key->key() >= Qt::Key_Dead_Grave && key->key() <= Qt::Key_Dead_Longsolidusoverlay)
            return true;
        return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier);
    }

    // A key that types a character. A paste is a whole entry of its own, judged by itself.
    static bool typesText(const QKeyEvent* key) {
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint() &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    }

    void refuseAgain() {
        QApplication::beep();
        RefusalNote::get().show(field_, words_);
    }

    QPointer<QWidget> field_;
    QString words_;
    QMetaObject::Connection changed_;
    QPointer<QWidget> lastTyped_;
};

} // namespace

void watchTyping() {
    if (qApp)
        RefusalHold::get();
}

void tellRefused(QWidget* field, const QString& message) {
    QApplication::beep();
    RefusalNote::get().show(field, message);
    if (refusingALeave)
        RefusalHold::get().release();
    else
        RefusalHold::get().start(field, message);
}

QString shownRefusal() {
    return RefusalNote::get().shown();
}

} // namespace veq::ui
