#include "export/ExportTables.h"

#include "core/TableRegistry.h"

namespace veq::exporting {

namespace {

ValueKind valueKindOf(core::ColumnKind kind) {
    switch (kind) {
    case core::ColumnKind::Text:
        return ValueKind::Text;
    case core::ColumnKind::Int32:
    case core::ColumnKind::Int64:
        return ValueKind::Integer;
    case core::ColumnKind::Decimal:
        return ValueKind::Number;
    case core::ColumnKind::Date:
        return ValueKind::Date;
    case core::ColumnKind::Time:
        return ValueKind::Time;
    case core::ColumnKind::YesNo:
        return ValueKind::YesNo;
    }
    return ValueKind::Text;
}

bool is(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

RecordFormat recordFormatOf(const core::Table& table) {
    RecordFormat f;
    f.table = table.name;
    for (const core::Column& c : table.columns) {
        FieldFormat field{c.name, valueKindOf(c.kind), FieldRule::Plain};
        // The effluent quantity is the one field written with "." decimals; the water total
        // row's description is a single blank that must survive the trimming.
        if (is(table.name, "TB_POSTOEFLNTLIQDO") && is(c.name, "QEFLNTLIQDO"))
            field.rule = FieldRule::DecimalPoint;
        if (is(table.name, "TB_POSTOBALNCHIDRC") && is(c.name, "DFONTEABAST"))
            field.rule = FieldRule::KeepSingleBlank;
        f.fields.push_back(field);
    }
    f.separatorAfterLast = is(table.name, "TB_POSTOAREATROCAOLEO");
    f.lineEndAfterRecord = is(table.name, "SUGESTOES");
    f.advancesProgress = !is(table.name, "TB_POSTOCONTT") && !is(table.name, "SUGESTOES");
    return f;
}

const std::vector<RecordFormat>& exportFormats() {
    static const std::vector<RecordFormat> formats = [] {
        std::vector<RecordFormat> out;
        for (const core::Table* t : core::tablesInExportOrder())
            out.push_back(recordFormatOf(*t));
        return out;
    }();
    return formats;
}

const QStringList& mergeOrder() {
    static const QStringList order = [] {
        QStringList out;
        for (const core::Table* t : core::tablesInMergeOrder())
            out << t->name;
        return out;
    }();
    return order;
}

} // namespace veq::exporting
