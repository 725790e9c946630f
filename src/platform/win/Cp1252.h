#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace veq::win {

// The Windows ANSI code page of the files the agency reads and the operator's fields hold.
// Written by hand because Qt's converters do not offer it on every build.
namespace cp1252 {

// The byte of one character, or nothing when the code page cannot hold it.
std::optional<char> encodeChar(char32_t c);

// The bytes of a text. When a character cannot be held, returns nothing and, when asked, the
// position of the first such character.
std::optional<QByteArray> encode(const QString& text, qsizetype* badPosition = nullptr);

// The text of bytes in the code page. The five bytes it leaves undefined read as the C1 control
// of the same number, as Windows reads them, so that no byte of a file is lost on the way in;
// encodeChar refuses those controls, as no field may hold them.
QString decode(const QByteArray& bytes);

} // namespace cp1252

} // namespace veq::win
