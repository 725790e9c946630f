#include "platform/ui/ValueRules.h"

#include "platform/ui/FieldEvents.h"
#include "platform/win/NumberReader.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace veq::ui {

namespace {

const char* const kValueRule = "veqValueRule";
const int kNoLimit = 32767;
const char* const kLeaveCheck = "veqNumberLeaveCheck";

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
        const bool operatorsEdit = field_->hasFocus() || dropping_;
        if (operatorsEdit && continuesRefusedDecimals(input)) {
            tellRefused(field_, refusedMessage_);
            return Invalid;
        }
        refusedMarkAt_ = -1;
        const bool wholeEdit = input.size() > held_.size() + 1;
        const QString refusal = shape_.refusal(input, cursor, operatorsEdit, wholeEdit);
        if (refusal.isEmpty()) {
            held_ = input;
            if (!shape_.documentNumber &&
                win::readTyped(input, win::NumberMarks::regional()).fault ==
                    win::NumberFault::Unfinished)
                return Intermediate;
            return Acceptable;
        }
        if (operatorsEdit) {
            tellRefused(field_, refusal);
            rememberRefusedMark(input, cursor, refusal);
        }
        return Invalid;
    }

    const NumberShape& shape() const { return shape_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A length set since (a mask shown while the field was left) would cut a paste.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::DragEnter)
            field_->setMaxLength(kNoLimit);
        if (event->type() == QEvent::Drop) {
            dropping_ = true;
            QTimer::singleShot(0, this, [this] { dropping_ = false; });
        }
        // Anything but typing more digits ends the refused decimals (see below).
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.isEmpty() || !text.at(0).isDigit())
                refusedMarkAt_ = -1;
        }
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress)
            refusedMarkAt_ = -1;
        return false;
    }

private:
    // The digits typed right after a mark refused (a decimal comma in a whole-number field, a
    // point that separates no thousands there) are the decimals or the group it began: taking
    // them would run them into the number ("4,5" or "4.5" held as 45), so they are refused with
    // the mark's words until the operator does anything else (erases, moves the caret, leaves
    // the field). The digits after a second decimal mark go on with the decimals of the first.
    void rememberRefusedMark(const QString& input, int cursor, const QString& refusal) const {
        if (refusal == kOneDecimalMarkMessage)
            return;
        const int at = cursor - 1;
        if (at < 0 || input.size() != held_.size() + 1)
            return;
        const QChar mark = input.at(at);
        const win::NumberMarks marks = win::NumberMarks::regional();
        if (mark != marks.decimal && mark != marks.thousand)
            return;
        if (input != held_.left(at) + mark + held_.mid(at))
            return;
        refusedMarkAt_ = at;
        refusedMessage_ = refusal;
    }

    // Whether `input` is the held text with digits put in where the refused mark would have gone.
    bool continuesRefusedDecimals(const QString& input) const {
        if (refusedMarkAt_ < 0 || input.size() <= held_.size())
            return false;
        const qsizetype added = input.size() - held_.size();
        if (input.left(refusedMarkAt_) != held_.left(refusedMarkAt_) ||
            input.mid(refusedMarkAt_ + added) != held_.mid(refusedMarkAt_))
            return false;
        const QString digits = input.mid(refusedMarkAt_, added);
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    }

    QLineEdit* field_;
    NumberShape shape_;
    bool dropping_ = false;
    // The text last taken, and where a decimal mark refused since would have gone (-1: none).
    mutable QString held_;
    mutable qsizetype refusedMarkAt_ = -1;
    mutable QString refusedMessage_;
};

void hold(QLineEdit* field, NumberShape shape) {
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
                QTimer::singleShot(0, field, [field, refusal] { tellRefused(field, refusal); });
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

} // namespace

QString tooManyDigitsMessage(int digits, bool beforeDecimalMark) {
    return QStringLiteral("Este campo aceita no máximo %1 algarismo%2%3. O número não foi aceito.")
        .arg(digits)
        .arg(digits == 1 ? QString() : QStringLiteral("s"))
        .arg(beforeDecimalMark ? QStringLiteral(" antes da vírgula") : QString());
}

QString tooManyDecimalsMessage(int decimals) {
    if (decimals == 2)
        return QStringLiteral("Digitar apenas 2 casas decimais. Não use separador de milhar: o "
                              "ponto e a vírgula marcam o início das casas decimais.");
    return QStringLiteral("Digitar apenas %1 casa%2 decimal%3.")
        .arg(decimals)
        .arg(decimals == 1 ? QString() : QStringLiteral("s"))
        .arg(decimals == 1 ? QString() : QStringLiteral("is"));
}

QString misplacedThousandsMessage() {
    const win::NumberMarks marks = win::NumberMarks::regional();
    const auto name = [](QChar mark, bool capital) {
        if (mark == QLatin1Char('.'))
            return capital ? QStringLiteral("O ponto") : QStringLiteral("do ponto");
        if (mark == QLatin1Char(','))
            return capital ? QStringLiteral("A vírgula") : QStringLiteral("da vírgula");
        return (capital ? QStringLiteral("O sinal \"%1\"") : QStringLiteral("do sinal \"%1\""))
            .arg(mark);
    };
    return name(marks.thousand, true) +
           QStringLiteral(" separa os milhares e só vale entre grupos de três algarismos, como "
                          "em 4") +
           marks.thousand + QStringLiteral("500. As casas decimais vêm depois ") +
           name(marks.decimal, false) + QStringLiteral(". O número não foi aceito.");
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
    field->setProperty(kValueRule, held);
}

void tellRefused(QWidget* field, const QString& message) {
    QApplication::beep();
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), message, field);
}

} // namespace veq::ui
