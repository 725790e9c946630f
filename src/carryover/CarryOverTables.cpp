#include "carryover/CarryOverTables.h"

#include "core/TableRegistry.h"
#include "export/ExportTables.h"

namespace veq::carryover {

namespace {

// Where the carry-over reads an empty field otherwise than the import: the texts it keeps
// missing (the import stores the text Null there), the leak location of the gas installation,
// which it stores as the text Null, and the registration date, which may be missing.
struct RuleOverride {
    const char* table;
    const char* column;
    import::EmptyField empty;
};

constexpr RuleOverride kOverrides[] = {
    {"EMPRS", "NSITCA", import::EmptyField::Missing},
    {"EMPRS", "ACADST", import::EmptyField::Missing},
    {"TB_POSTOCONTT", "DCARGOROTNR", import::EmptyField::Missing},
    {"TB_POSTOCONTT", "DNOMEEMERG", import::EmptyField::Missing},
    {"TB_POSTOCONTT", "DCARGOEMERG", import::EmptyField::Missing},
    {"TB_POSTOBOMBATANQU", "ILINHA", import::EmptyField::Missing},
    {"TB_POSTOBALNCHIDRC", "DFONTEABAST", import::EmptyField::Missing},
    {"TB_POSTOGASVAZMN", "ILOCAL", import::EmptyField::NullText},
};

bool same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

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
for (const RuleOverride& o : kOverrides)
    if (same(table, o.table) && same(column, o.column))
        rule.empty = o.empty;
return rule;
} // namespace veq::carryover

QString fileNameOf(const QString& table, const QString& ccgcExtr) {
    return table + QLatin1Char('_') + ccgcExtr + QStringLiteral(".TXT");
}

} // namespace veq::carryover
