#include "platform/ui/ValueRules.h"

#include <QApplication>
#include <QEvent>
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
        const QString refusal = shape_.refusal(input, cursor, operatorsEdit);
        if (refusal.isEmpty())
            return Acceptable;
        if (operatorsEdit)
            tellRefused(field_, refusal);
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
        return false;
    }

private:
    QLineEdit* field_;
    NumberShape shape_;
    bool dropping_ = false;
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
    hold(field, {digits, 0});
}

void holdQuantity(QLineEdit* field, int integerDigits, int decimals) {
    hold(field, {integerDigits, decimals});
}

void holdDocumentNumber(QLineEdit* field, int digits) {
    hold(field, {digits, 0, true});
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
