#include "carryover/CarryOverTables.h"

#include "core/TableRegistry.h"
#include "platform/win/Cp1252.h"
#include "export/ExportTables.h"
#include "import/FieldReader.h"

namespace veq::carryover {

const std::vector<CarriedTable>& tablesInWriteOrder() {
    static const std::vector<CarriedTable> tables = [] {
        std::vector<CarriedTable> out;
        const std::vector<exporting::RecordFormat>& formats = exporting::exportFormats();
        const std::vector<const core::Table*>& order = core::tablesInExportOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            out.push_back({order[i], formats.at(i), false});
        const core::Table& purpose = core::table(u"TB_VEQpMOVMN");
        out.push_back({&purpose, exporting::recordFormatOf(purpose), true});
        return out;
    }();
    return tables;
}

const std::vector<const CarriedTable*>& tablesInLoadOrder() {
    static const std::vector<const CarriedTable*> tables = [] {
        std::vector<const CarriedTable*> out;
        const auto carried = [](const core::Table* t) {
            for (const CarriedTable& c : tablesInWriteOrder())
                if (c.table == t)
                    return &c;
            throw std::logic_error("a table of the load order is not written");
        };
        for (const core::Table* t : core::tablesInMergeOrder())
            out.push_back(carried(t));
        out.push_back(carried(&core::table(u"TB_VEQpMOVMN")));
        return out;
    }();
    return tables;
}

import::ColumnRule columnRule(const QString& table, const QString& column){
    import::ColumnRule rule = import::columnRule(table, column);
rule.empty = import::EmptyField::Missing;
rule.checked = false;
return rule;
} // namespace veq::carryover

namespace {
constexpr QChar kEscape = QLatin1Char('\\');

bool carriedPlain(QChar c) {
    return c != kEscape && c != import::kSeparator && c.unicode() >= 0x20 &&
           !(c.unicode() >= 0x7F && c.unicode() <= 0x9F) &&
           win::cp1252::encodeChar(c.unicode()).has_value();
}
} // namespace

QString escapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The files drop blanks at the ends of a field; the text "Null" reads as a missing value.
        const bool endBlank = c == QLatin1Char(' ') && (i == 0 || i == text.size() - 1);
        const bool nullWord = i == 0 && text == QStringLiteral("Null");
        if (c == kEscape)
            out += QStringLiteral("\\\\");
        else if (!carriedPlain(c) || endBlank || nullWord)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString unescapeText(const QString& text) {
    if (!text.contains(kEscape))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape || i + 1 >= text.size()) {
            out += text[i];
        } else if (text[i + 1] == kEscape) {
            out += kEscape;
            ++i;
        } else if (text[i + 1] == QLatin1Char('u') && i + 5 < text.size()) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            out += ok ? QChar(code) : text[i];
            if (ok)
                i += 5;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString fileNameOf(const QString& table, const QString& ccgcExtr) {
    return table + QLatin1Char('_') + ccgcExtr + QStringLiteral(".TXT");
}

} // namespace veq::carryover
