#include "forms/Quantities.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/NumberReader.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <string>

namespace veq::forms {

bool quantityValue(const QString& text, double& value) {
    const std::optional<double> typed = common::typedValue(text);
    value = typed.value_or(0);
    return typed.has_value();
}

long long wholeNumberIn(const QLineEdit* box) {
    return common::typedWhole(box->text()).value_or(0);
}

bool quantityMalformed(const QString& text) {
    double value = 0;
    return !text.isEmpty() && !quantityValue(text, value);
}

db::Param quantityParam(const QString& text) {
    if (text.isEmpty())
        return db::Param();
    double value = 0;
    if (!quantityValue(text, value))
        throw db::EngineError(db::kUnexpectedEngineError,
                              QStringLiteral("Número inválido: \"%1\"").arg(text));
    return db::Param(value);
}

QString quantityText(double value) {
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), win::NumberMarks::regional().decimal);
}

QString quantityText(const db::Field& value) {
    return value.isNull() ? QString() : quantityText(value.toDouble());
}

namespace {

// Whole numbers as their decimal digits, most significant first, for sums no double rounds.

std::string withoutLeadingZeros(std::string digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

int compareDigits(const std::string& a, const std::string& b) {
    const std::string x = withoutLeadingZeros(a);
    const std::string y = withoutLeadingZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

std::string addDigits(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int digit = x + y + carry;
        sum.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// a - b, for a not below b.
std::string subtractDigits(const std::string& a, const std::string& b) {
    std::string difference;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit =
            (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0 ? 1 : 0;
        difference.push_back(static_cast<char>('0' + digit + 10 * borrow));
    }
    std::reverse(difference.begin(), difference.end());
    return difference;
}

} // namespace

std::optional<DecimalSum> exactSum(const std::vector<double>& values, int decimals) {
    if (values.empty())
        return std::nullopt;
    struct Term {
        bool negative;
        std::string integer;
        std::string fraction;
    };
    std::vector<Term> terms;
    std::size_t scale = 0;
    for (const double value : values) {
        const std::string text = win::exactText(value).toStdString();
        const bool negative = !text.empty() && text[0] == '-';
        const std::string digits = negative ? text.substr(1) : text;
        const std::size_t point = digits.find('.');
        Term term{negative, digits.substr(0, point),
                  point == std::string::npos ? std::string() : digits.substr(point + 1)};
        scale = std::max(scale, term.fraction.size());
        terms.push_back(std::move(term));
    }
    // Every term at the same scale: the sums of the positive and of the negative terms.
    std::string positive;
    std::string negative;
    for (const Term& t : terms) {
        const std::string digits =
            t.integer + t.fraction + std::string(scale - t.fraction.size(), '0');
        std::string& sum = t.negative ? negative : positive;
        sum = addDigits(sum, digits);
    }
    bool below = compareDigits(negative, positive) > 0;
    std::string magnitude =
        below ? subtractDigits(negative, positive) : subtractDigits(positive, negative);
    const std::size_t kept = static_cast<std::size_t>(std::max(decimals, 0));
    if (scale > kept) {
        const std::size_t dropped = scale - kept;
        if (magnitude.size() < dropped + 1)
            magnitude.insert(0, dropped + 1 - magnitude.size(), '0');
        const bool up = magnitude[magnitude.size() - dropped] >= '5';
        magnitude.erase(magnitude.size() - dropped);
        if (up)
            magnitude = addDigits(magnitude, "1");
        scale = kept;
    }
    if (magnitude.size() < scale + 1)
        magnitude.insert(0, scale + 1 - magnitude.size(), '0');
    std::string integer = withoutLeadingZeros(magnitude.substr(0, magnitude.size() - scale));
    std::string fraction = magnitude.substr(magnitude.size() - scale);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (integer.empty() && fraction.empty())
        below = false; // never "-0"
    DecimalSum sum;
    sum.integerDigits = static_cast<int>(integer.size());
    const std::string text = (below ? "-" : "") + (integer.empty() ? std::string("0") : integer) +
                             (fraction.empty() ? std::string() : "." + fraction);
    sum.text = QString::fromStdString(text);
    sum.value = QLocale::c().toDouble(sum.text);
    return sum;
}

} // namespace veq::forms
