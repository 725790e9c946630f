#include "platform/ui/ValueRules.h"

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

// The verdict on a whole text: empty when it is taken, else why not.
struct NumberShape {
    int integerDigits = 0;
    int decimals = 0;
    // A quantity (even one without decimals): a point in it is a decimal mark, as the comma is;
    // in a plain digits field (a document's number) a point is a thousands separator.
    bool quantity = false;
    // A document number (CNPJ, CPF): the punctuation it is written with.
    bool documentNumber = false;

    static bool isPunctuation(QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') ||
               c == QLatin1Char(' ');
    }

    // `editing`: the operator's edit, whose document punctuation is taken out (it changes
    // nothing); the program's own text (a CNPJ shown with its mask) keeps it.
    QString refusal(QString& text, int& cursor, bool editing) const {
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
        qsizetype mark = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                continue;
            if (c != QLatin1Char(',') && c != QLatin1Char('.'))
                return decimals > 0 ? kNumberOnlyMessage : kDigitsOnlyMessage;
            if (decimals == 0)
                return kNoDecimalsMessage;
            if (mark >= 0)
                return kOneDecimalMarkMessage;
            mark = i;
        }
        const qsizetype integerPart = mark < 0 ? text.size() : mark;
        if (integerPart > integerDigits)
            return tooManyDigitsMessage(integerDigits, decimals > 0);
        if (mark >= 0 && text.size() - mark - 1 > decimals)
            return tooManyDecimalsMessage(decimals);
        if (mark >= 0)
            text[mark] = QLatin1Char(',');
        return {};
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
            tellRefused(field_, kNoDecimalsMessage);
            return Invalid;
        }
        refusedMarkAt_ = -1;
        const QString refusal = shape_.refusal(input, cursor, operatorsEdit);
        if (refusal.isEmpty()) {
            held_ = input;
            return Acceptable;
        }
        if (operatorsEdit) {
            tellRefused(field_, refusal);
            rememberRefusedMark(input, cursor, refusal);
        }
        return Invalid;
    }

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
    // The digits typed right after a decimal comma refused by a whole-number field are the
    // decimals it began: taking them would run them into the number ("4,5" held as 45), so they
    // are refused with the comma's words until the operator does anything else (erases, moves
    // the caret, leaves the field). In a quantity the point is a decimal mark too ("4.5" is 4,5
    // where decimals are allowed); in a plain digits field it is the thousands separator
    // ("12.345" is 12345), so the digits after it are taken.
    void rememberRefusedMark(const QString& input, int cursor, const QString& refusal) const {
        if (refusal != kNoDecimalsMessage)
            return;
        const int at = cursor - 1;
        if (at < 0 || input.size() != held_.size() + 1)
            return;
        const QChar mark = input.at(at);
        if (mark != QLatin1Char(',') && !(shape_.quantity && mark == QLatin1Char('.')))
            return;
        if (input != held_.left(at) + mark + held_.mid(at))
            return;
        refusedMarkAt_ = at;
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
};

void hold(QLineEdit* field, NumberShape shape) {
    delete field->validator();
    field->setValidator(new NumberValidator(field, shape));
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

void holdDigits(QLineEdit* field, int digits) {
    hold(field, {.integerDigits = digits});
}

void holdQuantity(QLineEdit* field, int integerDigits, int decimals) {
    hold(field, {.integerDigits = integerDigits, .decimals = decimals, .quantity = true});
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
