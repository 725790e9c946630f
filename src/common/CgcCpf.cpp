#include "common/CgcCpf.h"

#include <array>

namespace veq::common {

namespace {

int digitAfter(int sum) {
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

int cpfDigit(int sum) {
    const int r = sum % 11;
    return r == 10 ? 0 : r;
}

} // namespace

bool Consistir_CGCCPF(const QString& text) {
    if (text.size() > 14)
        return false;
    // d[1] to d[14]: the text right-aligned, padded with spaces on the left.
    std::array<int, 15> d{};
    const qsizetype pad = 14 - text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        d[static_cast<size_t>(pad + i + 1)] =
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    }
    if (text.trimmed().size() > 11) {
        static constexpr int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static constexpr int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int s = 0;
        for (size_t i = 0; i < 12; ++i)
            s += first[i] * d[i + 1];
        if (digitAfter(s) != d[13])
            return false;
        s = 0;
        for (size_t i = 0; i < 13; ++i)
            s += second[i] * d[i + 1];
        return digitAfter(s) == d[14];
    }
    int s = 0;
    for (size_t i = 0; i < 9; ++i)
        s += static_cast<int>(i + 1) * d[i + 4];
    const int firstDigit = cpfDigit(s);
    if (firstDigit != d[13])
        return false;
    s = 0;
    for (size_t i = 0; i < 8; ++i)
        s += static_cast<int>(i + 1) * d[i + 5];
    s += 9 * firstDigit;
    return cpfDigit(s) == d[14];
}

} // namespace veq::common
