#include "platform/win/WinIni.h"

#include "platform/win/Cp1252.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QStringTokenizer>

namespace veq::win {

QString winIniPath() { return QDir(windowsDir()).filePath(QStringLiteral("WIN.INI")); }

namespace {

// Blanks and tabs around, as Windows trims them: a non-breaking space is a character of the value.
QString trimBlanks(QStringView text) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

// A value as Windows gives it: trimmed, and without the quotes (double or single) around it.
QString valueOf(QStringView text) {
    const QString value = trimBlanks(text);
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The file is in the Windows code page, as Windows writes it.
QString readFromFile(const QString& section, const QString& key, const QString& defaultValue) {
    QFile file(winIniPath());
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    const QString text = cp1252::decode(file.readAll());
    bool inSection = false;
    for (const QStringView raw : QStringTokenizer(text, QLatin1Char('\n'))) {
        const QString line = trimBlanks(raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = trimBlanks(QStringView(line).mid(1, line.size() - 2))
                            .compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && trimBlanks(QStringView(line).left(eq)).compare(key, Qt::CaseInsensitive) == 0)
            return valueOf(QStringView(line).mid(eq + 1));
    }
    return defaultValue;
}

} // namespace

QString readProfileString(const QString& section, const QString& key, const QString& defaultValue) {
    // Section and key are matched ignoring case, so the kept value is too.
    const QString what = QStringLiteral("WIN.INI\n%1\n%2\n%3")
                             .arg(section.toLower(), key.toLower(), defaultValue);
    return SettingsSnapshot::recall(
        what, [&] { return readFromFile(section, key, defaultValue); });
}

namespace {
// A missing file, section or key means the usual settings, never the reader's "&".
QString intl(const QString& key, const QString& usual) {
    return readProfileString(QStringLiteral("INTL"), key, usual);
}
} // namespace

QString intlDecimal() { return intl(QStringLiteral("sDecimal"), QStringLiteral(",")); }
QString intlThousand() { return intl(QStringLiteral("sThousand"), QStringLiteral(".")); }
QString intlShortDate() { return intl(QStringLiteral("sShortDate"), QStringLiteral("dd/MM/yyyy")); }

} // namespace veq::win
