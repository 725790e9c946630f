#include "export/RecordFormat.h"

#include "core/TableRegistry.h"
#include "platform/db/Database.h"
#include "platform/win/Cp1252.h"

#include <charconv>

namespace veq::exporting {

FieldRefused::FieldRefused(QString table, QString column, Reason reason, QString character)
    : std::runtime_error("field cannot be written"), table_(std::move(table)),
      column_(std::move(column)), reason_(reason), character_(std::move(character)) {}

QString FieldRefused::message() const {
    QString what;
    switch (reason_) {
    case Reason::Separator:
        what = QStringLiteral("o caractere \"¬\", que separa os campos do arquivo de envio");
        break;
    case Reason::LineBreak:
        what = QStringLiteral("uma quebra de linha, que o arquivo de envio não pode levar num "
                              "campo");
        break;
    case Reason::NotInCodePage:
        what = QStringLiteral("o caractere \"%1\", que o arquivo de envio não pode levar")
                   .arg(character_);
        break;
    }
    // The field as its screen shows it, the rows it belongs to as the operator calls them, and
    // the screen they are typed on.
    const QString caption = common::fieldCaption(table_, column_, screens_);
    const QString field =
        caption.isEmpty() ? QStringLiteral("Um campo") : QStringLiteral("O campo %1").arg(caption);
    const QString rows = core::tableLabel(table_).plural;
    const QString ofRows = rows.compare(table_, Qt::CaseInsensitive) == 0
                               ? QString()
                               : QStringLiteral(" dos dados de %1").arg(rows);
    const QString screen = common::screenTitle(table_, column_, screens_);
    const QString onScreen =
        screen.isEmpty() ? QString() : QStringLiteral(", na tela \"%1\",").arg(screen);
    return QStringLiteral("%1%2%3 contém %4. Corrija o texto desse campo e exporte novamente; "
                          "nenhum arquivo foi gravado.")
        .arg(field, ofRows, onScreen, what);
}

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) ||
           c == QChar(0x2029) || c == QChar(0x0085);
}

// Appends the field's bytes. A separator or a line break is refused before a character outside
// the code page, wherever each stands in the text.
void appendField(QByteArray& out, const QString& text, const QString& table,
                 const QString& column) {
    qsizetype bad = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0x00AC))
            throw FieldRefused(table, column, FieldRefused::Reason::Separator, QString(c));
        if (isLineBreak(c))
            throw FieldRefused(table, column, FieldRefused::Reason::LineBreak, QString(c));
        if (bad >= 0)
            continue;
        const std::optional<char> byte =
            c.isSurrogate() ? std::nullopt : win::cp1252::encodeChar(c.unicode());
        if (byte)
            out.append(*byte);
        else
            bad = i;
    }
    if (bad >= 0) {
        // Named whole: a character beyond the first 65,536 is both its halves.
        const bool pair = text.at(bad).isHighSurrogate() && bad + 1 < text.size() &&
                          text.at(bad + 1).isLowSurrogate();
        throw FieldRefused(table, column, FieldRefused::Reason::NotInCodePage,
                           text.mid(bad, pair ? 2 : 1));
    }
}

QString fieldValue(const FieldFormat& field, const QVariant& stored, const Regional& regional,
                   const DecimalPointFormatter& decimalPoint) {
    const bool isNull = stored.isNull() || !stored.isValid();
    switch (field.rule) {
    case FieldRule::Plain:
        break;
    case FieldRule::DecimalPoint: {
        if (isNull)
            return QString();
        // A number held as a number is written with the point itself, whatever its sign and the
        // regional mark; a number column holding text goes through the formatter.
        Regional point = regional;
        point.decimal = QLatin1Char('.');
        const QString text = trimBlanks(standardText(stored, field.kind, point));
        if (stored.typeId() == QMetaType::QString)
            return decimalPoint(text);
        return text;
    }
    case FieldRule::KeepSingleBlank:
        if (!isNull && stored.typeId() == QMetaType::QString &&
            stored.toString() == QStringLiteral(" "))
            return QStringLiteral(" ");
        break;
    }
    return fieldText(stored, field.kind, regional);
}

// A text as the engine holds it (UTF-8), trimmed and in the code page. False when it holds
// anything the file cannot carry or that is no plain UTF-8: the value rule then decides.
bool appendStoredText(QByteArray& out, QByteArrayView utf8) {
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    while (begin < end && utf8[begin] == ' ')
        ++begin;
    while (end > begin && utf8[end - 1] == ' ')
        --end;
    for (qsizetype i = begin; i < end;) {
        qsizetype plain = i;
        while (plain < end && static_cast<unsigned char>(utf8[plain]) < 0x80 &&
               utf8[plain] != '\r' && utf8[plain] != '\n')
            ++plain;
        out.append(utf8.data() + i, plain - i);
        i = plain;
        if (i == end)
            break;
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80)
            return false; // a line break
        char32_t c = 0;
        qsizetype length = 0;
        if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            length = 3;
        } else {
            return false; // outside the basic plane, or no UTF-8
        }
        if (i + length > end)
            return false;
        for (qsizetype k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if ((length == 2 && c < 0x80) || (length == 3 && c < 0x800) || QChar::isSurrogate(c) ||
            c == 0x00AC || isLineBreak(QChar(static_cast<char16_t>(c))))
            return false;
        const std::optional<char> byte = win::cp1252::encodeChar(c);
        if (!byte)
            return false;
        out.append(*byte);
        i += length;
    }
    return true;
}

void appendWholeNumber(QByteArray& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// The common values written straight from the engine's form: a missing value, a whole number, a
// text, a date or time in its stored form. False for anything else, which then goes through the
// value rule; both give the same bytes.
bool appendStoredField(QByteArray& out, const FieldFormat& field, const db::RawValue& value,
                       const Regional& regional) {
    if (field.rule == FieldRule::DecimalPoint)
        return false;
    switch (value.type) {
    case db::RawValue::Type::Null:
        out.append("Null");
        return true;
    case db::RawValue::Type::Integer:
        if (field.kind == ValueKind::Integer || field.kind == ValueKind::Number) {
            appendWholeNumber(out, value.integer);
            return true;
        }
        if (field.kind == ValueKind::YesNo) {
            out.append(value.integer != 0 ? "True" : "False");
            return true;
        }
        return false;
    case db::RawValue::Type::Real:
        if (field.kind == ValueKind::YesNo) {
            out.append(value.real != 0 ? "True" : "False");
            return true;
        }
        return false;
    case db::RawValue::Type::Text:
        if (field.kind == ValueKind::Text) {
            if (field.rule == FieldRule::KeepSingleBlank && value.utf8 == QByteArrayView(" ")) {
                out.append(' ');
                return true;
            }
            return appendStoredText(out, value.utf8);
        }
        if (field.kind == ValueKind::Date || field.kind == ValueKind::Time)
            return appendStoredDateTime(out, value.utf8, regional);
        return false;
    }
    return false;
}

// The fields between their separators, then the record's end.
template <typename WriteField>
void appendRecordWith(QByteArray& out, const RecordFormat& format, WriteField&& writeField) {
    for (size_t i = 0; i < format.fields.size(); ++i) {
        if (i > 0)
            out.append(kSeparator);
        writeField(i, format.fields[i]);
    }
    if (format.separatorAfterLast)
        out.append(kSeparator);
    out.append(kRecordEnd);
    if (format.lineEndAfterRecord)
        out.append("\r\n");
}

} // namespace

void appendRecord(QByteArray& out, const RecordFormat& format, const FieldReader& read,
                  const Regional& regional, const DecimalPointFormatter& decimalPoint) {
    appendRecordWith(out, format, [&](size_t i, const FieldFormat& field) {
        appendField(out, fieldValue(field, read(i), regional, decimalPoint), format.table,
                    field.column);
    });
}

void appendRecord(QByteArray& out, const RecordFormat& format, const db::Cursor& row,
                  const std::vector<int>& places, const Regional& regional,
                  const DecimalPointFormatter& decimalPoint) {
    appendRecordWith(out, format, [&](size_t i, const FieldFormat& field) {
        const qsizetype start = out.size();
        if (appendStoredField(out, field, row.raw(places[i]), regional))
            return;
        out.truncate(start);
        appendField(out, fieldValue(field, row.value(places[i]), regional, decimalPoint),
                    format.table, field.column);
    });
}

QByteArray formatRecord(const RecordFormat& format, const ColumnReader& read,
                        const Regional& regional, const DecimalPointFormatter& decimalPoint) {
    QByteArray record;
    appendRecord(
        record, format, [&](size_t field) { return read(format.fields[field].column); }, regional,
        decimalPoint);
    return record;
}

} // namespace veq::exporting
