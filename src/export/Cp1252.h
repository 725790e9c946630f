#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace veq::exporting {

// The Windows ANSI code page of the files the agency reads. Written by hand because Qt's
// converters do not offer it on every build.
namespace cp1252 {

// The byte of one character, or nothing when the code page cannot hold it.
std::optional<char> encodeChar(char32_t c);

// The bytes of a text. When a character cannot be held, returns nothing and, when asked, the
// position of the first such character.
std::optional<QByteArray> encode(const QString& text, qsizetype* badPosition = nullptr);

// The text of bytes in the code page; the five bytes it leaves undefined read as U+FFFD.
QString decode(const QByteArray& bytes);

} // namespace cp1252

} // namespace veq::exporting
