#include "platform/win/WinIni.h"

#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace veq::win {

QString winIniPath() { return QDir(windowsDir()).filePath(QStringLiteral("WIN.INI")); }

namespace {

QString readFromFile(const QString& section, const QString& key, const QString& defaultValue) {
    QFile file(winIniPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return defaultValue;
    QTextStream in(&file);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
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
