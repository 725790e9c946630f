#include "import/FieldConversion.h"

#include "common/SuggestionText.h"
#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "platform/win/NumberReader.h"
#include "platform/win/WinIni.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace veq::import {

namespace {

using ColumnSet = std::set<QString>;

// Dates and times without which a row cannot be stored: the forms require them.
const std::map<QString, ColumnSet>& requiredDateColumns() {
    static const std::map<QString, ColumnSet> columns = {
        {QStringLiteral("EMPRS"), {QStringLiteral("ACADST")}},
        {QStringLiteral("TB_POSTOTANQU"), {QStringLiteral("AINSTL")}},
        {QStringLiteral("TB_POSTOBOMBA"), {QStringLiteral("AINSTL")}},
        {QStringLiteral("TB_POSTOVAZMN"), {QStringLiteral("AVAZMN")}},
        {QStringLiteral("TB_POSTOGASVAZMN"), {QStringLiteral("AVAZMN")}},
        {QStringLiteral("TB_POSTOGASBATRI"), {QStringLiteral("AINSTL")}},
        {QStringLiteral("TB_POSTOGASBOMBA"), {QStringLiteral("AINSTL")}},
        {QStringLiteral("TB_POSTOGASCOMPR"), {QStringLiteral("AINSTL")}},
        {QStringLiteral("TB_POSTORUIDO"),
         {QStringLiteral("HINICIFUNCM"), QStringLiteral("HTERMNFUNCM")}},
    };
    return columns;
}

// Other values without which a statement cannot be used: without its status a statement shows
// in no list.
const std::map<QString, ColumnSet>& requiredColumns() {
    static const std::map<QString, ColumnSet> columns = {
        {QStringLiteral("EMPRS"), {QStringLiteral("CSITU")}},
    };
    return columns;
}

bool listed(const std::map<QString, ColumnSet>& sets, const QString& table, const QString& column) {
    const auto found = sets.find(table.toUpper());
    return found != sets.end() && found->second.count(column.toUpper()) > 0;
}

[[noreturn]] void refuse(const core::Column& column, const QString& field, const QString& what) {
    throw MalformedLine(
        QStringLiteral("o campo %1 (\"%2\") não é %3").arg(column.name, shownValue(field), what));
}

bool isControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

// A text as the column can hold it: no wider than the column (a memo, the suggestion, no longer
// than the Sugestões panel keeps), no control character.
void checkText(const core::Column& column, const QString& field) {
    const bool memo = column.length == 0;
    if (memo && field.size() > common::kSuggestionMaxLength)
        throw MalformedLine(
            QStringLiteral("o campo %1 (\"%2\") tem %3 caracteres, mais do que os %4 que uma "
                           "sugestão pode ter")
                .arg(column.name, shownValue(field))
                .arg(field.size())
                .arg(common::kSuggestionMaxLength));
    for (const QChar c : field) {
        if (isControl(c))
            throw MalformedLine(
                QStringLiteral("o campo %1 (\"%2\") contém um caractere de controle (código %3), "
                               "que nenhum texto do VEQ pode conter")
                    .arg(column.name, shownValue(field))
                    .arg(c.unicode()));
    }
    if (!memo && field.size() > column.length)
        throw MalformedLine(
            QStringLiteral("o campo %1 (\"%2\") tem %3 caracteres, mais do que os %4 que a "
                           "coluna aceita")
                .arg(column.name, shownValue(field))
                .arg(field.size())
                .arg(column.length));
}

bool isWord(const QString& text, const char* word) {
    return text.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// "True"/"False" as the original program writes yes/no values, in any case; nothing otherwise.
std::optional<bool> flagWord(const QString& field) {
    if (isWord(field, "True") || isWord(field, "Verdadeiro"))
        return true;
    if (isWord(field, "False") || isWord(field, "Falso"))
        return false;
    return std::nullopt;
}

} // namespace

RegionalSettings RegionalSettings::current() {
    RegionalSettings settings;
    const win::NumberMarks marks = win::NumberMarks::regional();
    settings.decimal = marks.decimal;
    settings.thousand = marks.thousand;
    const QString shortDate = win::intlShortDate();
    if (!shortDate.isEmpty() && shortDate != QStringLiteral("&"))
        settings.shortDate = shortDate;
    return settings;
}

QString shownValue(const QString& field) {
    constexpr int kShown = 40;
    QString shown;
    for (const QChar c : field.left(kShown))
        shown += isControl(c) ? QStringLiteral("[%1]").arg(c.unicode()) : QString(c);
    if (field.size() > kShown)
        shown += QStringLiteral("…");
    return shown;
}

ColumnRule columnRule(const QString& table, const QString& column) {
    ColumnRule rule;
    if (listed(requiredDateColumns(), table, column) || listed(requiredColumns(), table, column))
        rule.empty = EmptyField::Refused;
    // The delivery declaration's attachment flag is a whole number here and a yes/no there.
    rule.flagWords = table.compare(QStringLiteral("TB_POSTOENTRG"), Qt::CaseInsensitive) == 0 &&
                     column.compare(QStringLiteral("IANEXO"), Qt::CaseInsensitive) == 0;
    return rule;
}

std::vector<std::pair<QString, QString>> columnsWithRules() {
    std::vector<std::pair<QString, QString>> all;
    for (const auto* sets : {&requiredDateColumns(), &requiredColumns()}) {
        for (const auto& [table, columns] : *sets) {
            for (const QString& column : columns)
                all.emplace_back(table, column);
        }
    }
    all.emplace_back(QStringLiteral("TB_POSTOENTRG"), QStringLiteral("IANEXO"));
    return all;
}

bool parseWholeNumber(const QString& text, long long* value) {
    // Digits with an optional sign, blanks around allowed; read by hand, as every line of a
    // file passes here several times.
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = !t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) ? 1 : 0;
    if (i == t.size())
        return false;
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *value = t.toLongLong(&ok);
    return ok;
}

namespace {

// Two-digit years: 1930 to 2029, as the old run time read them.
int fullYear(int twoDigits) {
    return twoDigits + (twoDigits < 30 ? 2000 : 1900);
}

// The date written in the regional short date's own pattern, as the export writes it: day, month
// and year numbers (d, dd, M, MM, yy, yyyy) between the pattern's other signs, each sign as it
// stands. Nothing for a text that does not follow the pattern; `plain` is false for a pattern
// with names of days or months or quoted text, which Qt's parser reads.
std::optional<QDate> dateInPattern(const QString& text, const QString& pattern, bool* plain) {
    *plain = true;
    int day = -1, month = -1, year = -1;
    qsizetype at = 0;
    // Up to `most` digits (at least `least`) from `at`.
    const auto digits = [&](int least, int most) {
        int value = 0;
        int count = 0;
        while (count < most && at < text.size() && text.at(at).isDigit() &&
               text.at(at).unicode() < 0x80) {
            value = value * 10 + (text.at(at).unicode() - u'0');
            ++at;
            ++count;
        }
        return count >= least ? value : -1;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        i += run;
        int* part = nullptr;
        int value = 0;
        if (c == QLatin1Char('d') && run <= 2) {
            part = &day;
            value = digits(static_cast<int>(run), 2);
        } else if (c == QLatin1Char('M') && run <= 2) {
            part = &month;
            value = digits(static_cast<int>(run), 2);
        } else if (c == QLatin1Char('y') && run == 2) {
            part = &year;
            value = digits(2, 2);
            if (value >= 0)
                value = fullYear(value);
        } else if (c == QLatin1Char('y') && run == 4) {
            part = &year;
            value = digits(4, 4);
        } else if (c.isLetter() || c == QLatin1Char('\'')) {
            *plain = false;
            return std::nullopt;
        } else {
            for (qsizetype k = 0; k < run; ++k, ++at)
                if (at >= text.size() || text.at(at) != c)
                    return std::nullopt;
        }
        if (part && (value < 0 || *part >= 0))
            return std::nullopt; // a number missing, or a part twice
        if (part)
            *part = value;
    }
    if (at != text.size() || day < 0 || month < 0 || year < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

QDate parseFileDate(const QString& text, const QString& shortDate) {
    // First as the export writes a date under these regional settings.
    bool plain = true;
    if (const std::optional<QDate> date = dateInPattern(text.trimmed(), shortDate, &plain))
        return *date;
    if (!plain) {
        if (const QDate date = QDate::fromString(text.trimmed(), shortDate); date.isValid())
            return date;
    }
    // Then as other machines write one. Only the date part of a date-and-time text counts.
    const QString t = text.trimmed().section(QLatin1Char(' '), 0, 0);
    static const QRegularExpression parts(
        QStringLiteral("^([0-9]{1,4})[/.-]([0-9]{1,2})[/.-]([0-9]{1,4})$"));
    // Every part is there whole: a day and a month of one or two digits, a year of two or four.
    const auto whole = [](const QString& part, bool year) {
        return year ? part.size() == 2 || part.size() == 4 : part.size() <= 2;
    };
    const auto m = parts.match(t);
    if (!m.hasMatch())
        return {};
    const int a = m.captured(1).toInt();
    const int b = m.captured(2).toInt();
    const int c = m.captured(3).toInt();
    int day = 0, month = 0, year = 0;
    if (m.captured(1).size() == 4) {
        // Year first: then day and month in the regional order when it puts the year first too
        // ("yyyy/dd/MM"), else month and day.
        if (!whole(m.captured(3), false))
            return {};
        const QString f = shortDate.toLower();
        const bool dayFirst = f.indexOf(QLatin1Char('y')) == 0 &&
                              f.indexOf(QLatin1Char('d')) < f.indexOf(QLatin1Char('m'));
        year = a;
        month = dayFirst ? c : b;
        day = dayFirst ? b : c;
    } else {
        const QString f = shortDate.toLower();
        const qsizetype d = f.indexOf(QLatin1Char('d'));
        const qsizetype mo = f.indexOf(QLatin1Char('m'));
        const qsizetype y = f.indexOf(QLatin1Char('y'));
        if (d < 0 || mo < 0 || y < 0)
            return {};
        // The three numbers stand in the order of the short-date pattern.
        std::array<std::pair<qsizetype, int*>, 3> order{{{d, &day}, {mo, &month}, {y, &year}}};
        std::sort(order.begin(), order.end());
        *order[0].second = a;
        *order[1].second = b;
        *order[2].second = c;
        const QString yearText = order[0].second == &year   ? m.captured(1)
                                 : order[1].second == &year ? m.captured(2)
                                                            : m.captured(3);
        for (int part = 1; part <= 3; ++part) {
            if (!whole(m.captured(part), order[static_cast<std::size_t>(part - 1)].second == &year))
                return {};
        }
        if (yearText.size() == 2)
            year = fullYear(year);
    }
    return QDate(year, month, day);
}

QTime parseFileTime(const QString& text) {
    static const QRegularExpression time(
        QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const auto m = time.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                 m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

db::Param convertField(const core::Column& column, const QString& field, const ColumnRule& rule,
                       const RegionalSettings& regional) {
    if (field == kNull || field.isEmpty()) {
        if (rule.empty == EmptyField::Refused)
            throw MalformedLine(
                QStringLiteral("o campo %1 está vazio, e o VEQ não pode ficar sem ele")
                    .arg(column.name));
        if (column.isText() && field.isEmpty())
            return db::Param(QString(""));
        return db::Param();
    }
    switch (column.kind) {
    case core::ColumnKind::Text:
        if (!rule.checked)
            return db::Param(field);
        if (column.length == 0) {
            // A memo typed over several lines is stored on one, as the panel stores it.
            const QString stored = common::suggestionAsStored(field);
            checkText(column, stored);
            return db::Param(stored);
        }
        checkText(column, field);
        return db::Param(field);
    case core::ColumnKind::Int32:
    case core::ColumnKind::Int64: {
        long long value = 0;
        if (rule.flagWords) {
            if (const std::optional<bool> flag = flagWord(field))
                return db::Param(*flag ? -1 : 0);
        }
        if (!parseWholeNumber(field, &value) ||
            (column.kind == core::ColumnKind::Int32 &&
             (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())))
            refuse(column, field, QStringLiteral("um número inteiro"));
        return db::Param(value);
    }
    case core::ColumnKind::Decimal: {
        // The effluent quantity, which the export writes with a point whatever the settings,
        // reads as any other: a lone mark is the decimal mark.
        const win::FileNumber number =
            win::readFileNumber(field, {regional.decimal, regional.thousand});
        if (number.fault == win::FileNumberFault::NotHeldExactly)
            throw MalformedLine(
                QStringLiteral("o campo %1 (\"%2\") tem algarismos demais para ser guardado como "
                               "está: seria guardado como %3. O VEQ guarda exatamente números de "
                               "até 15 algarismos (por exemplo, 13 antes da vírgula e 2 depois)")
                    .arg(column.name, shownValue(field),
                         win::exactText(number.value).replace(QLatin1Char('.'), QLatin1Char(','))));
        if (!number.ok())
            refuse(column, field,
                   QStringLiteral("um número (uma vírgula ou um ponto marca as casas decimais; "
                                  "com os dois, \"%1\" separa os milhares em grupos de três "
                                  "algarismos)")
                       .arg(regional.decimal == QLatin1Char('.') ? QLatin1Char(',')
                                                                 : QLatin1Char('.')));
        return db::Param(number.value);
    }
    case core::ColumnKind::Date: {
        const QDate date = parseFileDate(field, regional.shortDate);
        if (!date.isValid())
            refuse(column, field, QStringLiteral("uma data"));
        return db::Param(date);
    }
    case core::ColumnKind::Time: {
        const QTime time = parseFileTime(field);
        if (!time.isValid())
            refuse(column, field, QStringLiteral("uma hora"));
        return db::Param(time);
    }
    case core::ColumnKind::YesNo: {
        long long value = 0;
        if (parseWholeNumber(field, &value))
            return db::Param::yesNo(value != 0);
        if (const std::optional<bool> flag = flagWord(field))
            return db::Param::yesNo(*flag);
        refuse(column, field, QStringLiteral("um valor sim/não"));
    }
    }
    return db::Param(field);
}

} // namespace veq::import
