#include "platform/win/Cp1252.h"

#include <QStringView>

namespace veq::win::cp1252 {

namespace {

// Characters of the bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
// Those read as the C1 control of their own number and are never written.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

} // namespace

std::optional<char> encodeChar(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(c));
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<QByteArray> encode(const QString& text, qsizetype* badPosition) {
    QByteArray out;
    out.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        char32_t c = view[i].unicode();
        // A lone surrogate half is never a character the code page holds; a pair is one
        // character outside it.
        const std::optional<char> byte = QChar::isSurrogate(c) ? std::nullopt : encodeChar(c);
        if (!byte) {
            if (badPosition)
                *badPosition = i;
            return std::nullopt;
        }
        out.append(*byte);
    }
    return out;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t c = kHighControls[b - 0x80];
            out.append(QChar(c != 0 ? c : char16_t(b)));
        } else {
            out.append(QChar(char16_t(b)));
        }
    }
    return out;
}

} // namespace veq::win::cp1252
