#include "export/RecordFormat.h"

#include "export/Cp1252.h"

namespace veq::exporting {

FieldRefused::FieldRefused(QString table, QString column, Reason reason, QChar character)
    : std::runtime_error("field cannot be written"), table_(std::move(table)),
      column_(std::move(column)), reason_(reason), character_(character) {}

QString FieldRefused::message() const {
    QString what;
    switch (reason_) {
    case Reason::Separator:
        what = QStringLiteral("o caractere \"¬\", que separa os campos do arquivo");
        break;
    case Reason::LineBreak:
        what = QStringLiteral("uma quebra de linha");
        break;
    case Reason::NotInCodePage:
        what = QStringLiteral("o caractere \"%1\", que o arquivo não pode representar")
                   .arg(character_);
        break;
    }
    return QStringLiteral("O campo %1 da tabela %2 contém %3. Corrija o texto e exporte "
                          "novamente; nenhum arquivo foi gravado.")
        .arg(column_, table_, what);
}

namespace {

QByteArray encodeField(const QString& text, const QString& table, const QString& column) {
    for (const QChar c : text) {
        if (c == QChar(0x00AC))
            throw FieldRefused(table, column, FieldRefused::Reason::Separator, c);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) ||
            c == QChar(0x2029) || c == QChar(0x0085))
            throw FieldRefused(table, column, FieldRefused::Reason::LineBreak, c);
    }
    qsizetype bad = 0;
    std::optional<QByteArray> bytes = cp1252::encode(text, &bad);
    if (!bytes)
        throw FieldRefused(table, column, FieldRefused::Reason::NotInCodePage, text.at(bad));
    return *bytes;
}

QString fieldValue(const FieldFormat& field, const QVariant& stored, const Regional& regional,
                   const DecimalPointFormatter& decimalPoint) {
    const bool isNull = stored.isNull() || !stored.isValid();
    switch (field.rule) {
    case FieldRule::Plain:
        break;
    case FieldRule::DecimalPoint:
        if (isNull)
            return QString();
        return decimalPoint(trimBlanks(standardText(stored, field.kind, regional)));
    case FieldRule::KeepSingleBlank:
        if (!isNull && stored.typeId() == QMetaType::QString &&
            stored.toString() == QStringLiteral(" "))
            return QStringLiteral(" ");
        break;
    }
    return fieldText(stored, field.kind, regional);
}

} // namespace

QByteArray formatRecord(const RecordFormat& format, const ColumnReader& read,
                        const Regional& regional, const DecimalPointFormatter& decimalPoint) {
    QByteArray record;
    for (size_t i = 0; i < format.fields.size(); ++i) {
        const FieldFormat& field = format.fields[i];
        if (i > 0)
            record.append(kSeparator);
        const QString text = fieldValue(field, read(field.column), regional, decimalPoint);
        record.append(encodeField(text, format.table, field.column));
    }
    if (format.separatorAfterLast)
        record.append(kSeparator);
    record.append(kRecordEnd);
    if (format.lineEndAfterRecord)
        record.append("\r\n");
    return record;
}

} // namespace veq::exporting
