#include "platform/win/NumberReader.h"

#include "platform/win/WinIni.h"

#include <QLocale>

namespace veq::win {

namespace {

const QChar kComma = QLatin1Char(',');
const QChar kPoint = QLatin1Char('.');

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QChar otherMark(QChar decimal) {
    return decimal == kPoint ? kComma : kPoint;
}

} // namespace

NumberMarks NumberMarks::from(const QString& sDecimal, const QString& sThousand) {
    NumberMarks marks;
    const QChar decimal = sDecimal.isEmpty() ? QChar() : sDecimal.at(0);
    marks.decimal = decimal == kPoint ? kPoint : kComma;
    QChar thousand = sThousand.isEmpty() ? QChar() : sThousand.at(0);
    // A non-breaking space separates thousands as a blank does: the one the operator can type.
    if (thousand.isSpace())
        thousand = QLatin1Char(' ');
    const bool usable = !thousand.isNull() && !thousand.isDigit() && thousand != marks.decimal &&
                        thousand != QLatin1Char('-') && thousand != QLatin1Char('+');
    marks.thousand = usable ? thousand : otherMark(marks.decimal);
    return marks;
}

NumberMarks NumberMarks::regional() {
    return from(intlDecimal(), intlThousand());
}

QString TypedNumber::plain() const {
    return plain(kPoint);
}

QString TypedNumber::plain(QChar decimal) const {
    if (!ok())
        return {};
    return decimals.isEmpty() ? integerDigits : integerDigits + decimal + decimals;
}

TypedNumber readTyped(const QString& text, const NumberMarks& marks) {
    TypedNumber number;
    if (text.isEmpty()) {
        number.fault = NumberFault::Empty;
        return number;
    }
    const auto fail = [&number](NumberFault fault, qsizetype at) {
        number.fault = fault;
        number.faultAt = at;
        return number;
    };
    // Digits since the last separator or mark.
    qsizetype group = 0;
    bool grouped = false;
    qsizetype lastSeparator = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            (number.decimalMark ? number.decimals : number.integerDigits) += c;
            ++group;
            if (grouped && !number.decimalMark && group > 3)
                return fail(NumberFault::MisplacedThousands, lastSeparator);
        } else if (c == marks.decimal) {
            if (number.decimalMark)
                return fail(NumberFault::SecondDecimalMark, i);
            if (grouped && group != 3)
                return fail(NumberFault::MisplacedThousands, lastSeparator);
            number.decimalMark = true;
            group = 0;
        } else if (c == marks.thousand) {
            // Between groups of three: after one to three digits first, three digits later. A
            // number written in thousands never begins with a zero: "0.506" is a decimal typed
            // with the wrong mark, never 506.
            if (number.decimalMark || group == 0 || group > 3 || (grouped && group != 3) ||
                (!grouped && number.integerDigits.startsWith(QLatin1Char('0'))))
                return fail(NumberFault::MisplacedThousands, i);
            grouped = true;
            number.thousands = true;
            lastSeparator = i;
            group = 0;
        } else {
            return fail(NumberFault::NotANumber, i);
        }
    }
    if (grouped && !number.decimalMark && group < 3) {
        number.fault = NumberFault::Unfinished;
        number.faultAt = lastSeparator;
        return number;
    }
    if (number.integerDigits.isEmpty() && number.decimals.isEmpty())
        return fail(NumberFault::NotANumber, 0);
    if (number.integerDigits.isEmpty())
        number.integerDigits = QStringLiteral("0");
    return number;
}

QString exactText(double value) {
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

namespace {

// The digits of a number without its sign, leading zeros and trailing decimal zeros, so that two
// writings of the same number compare equal ("0012.50" and "12.5").
QString significant(QString integerDigits, QString decimals) {
    while (integerDigits.size() > 1 && integerDigits.startsWith(QLatin1Char('0')))
        integerDigits.remove(0, 1);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return decimals.isEmpty() ? integerDigits : integerDigits + kPoint + decimals;
}

} // namespace

FileNumber readFileNumber(const QString& text, const NumberMarks& marks) {
    FileNumber read;
    QString body = text.trimmed();
    QString sign;
    if (!body.isEmpty() && (body.at(0) == QLatin1Char('-') || body.at(0) == QLatin1Char('+'))) {
        sign = body.at(0) == QLatin1Char('-') ? QStringLiteral("-") : QString();
        body.remove(0, 1);
    }
    const qsizetype commas = body.count(kComma);
    const qsizetype points = body.count(kPoint);
    NumberMarks inText;
    if (commas > 0 && points > 0) {
        inText.decimal = marks.decimal;
        inText.thousand = otherMark(marks.decimal);
    } else if (commas + points <= 1) {
        inText.decimal = commas > 0 ? kComma : kPoint;
        inText.thousand = otherMark(inText.decimal); // absent from the text
    } else {
        return read;
    }
    const TypedNumber number = readTyped(body, inText);
    if (!number.ok())
        return read;
    bool ok = false;
    read.value = (sign + number.plain()).toDouble(&ok);
    if (!ok)
        return read;
    QString held = exactText(read.value);
    if (held.startsWith(QLatin1Char('-')))
        held.remove(0, 1);
    const qsizetype point = held.indexOf(kPoint);
    const QString heldDecimals = point < 0 ? QString() : held.mid(point + 1);
    read.fault = significant(held.left(point), heldDecimals) ==
                         significant(number.integerDigits, number.decimals)
                     ? FileNumberFault::None
                     : FileNumberFault::NotHeldExactly;
    return read;
}

} // namespace veq::win
