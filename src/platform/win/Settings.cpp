#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <map>
#include <string>

namespace veq::win {

namespace {

const std::map<std::string, QString>& defaults() {
    static const std::map<std::string, QString> table = {
        {SettingKey::ProgramDir, QString()}, // the executable's folder
        {SettingKey::WindowsDir, QString()}, // the user's configuration folder
        {SettingKey::DatabaseKey, QStringLiteral("Vz7#Rq2!Lm9$")},
        {SettingKey::ImportAccessCode, QStringLiteral("T7K")},
        {SettingKey::SmtpServer, QStringLiteral("smtp.agencia-ambiental.gov.br")},
        {SettingKey::SmtpPort, QStringLiteral("587")},
        {SettingKey::SmtpSender, QString()},
        {SettingKey::SmtpUser, QString()},
        {SettingKey::AgencyMailbox, QStringLiteral("veq@agencia-ambiental.gov.br")},
        {SettingKey::SmtpCaFile, QString()}, // the system's store only
        {SettingKey::PdfOutputDir, QString()}, // the user's documents folder
    };
    return table;
}

QString userConfigDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("veq"));
}

} // namespace

QString Settings::defaultValue(const char* key) {
    auto it = defaults().find(key);
    return it == defaults().end() ? QString() : it->second;
}

QString Settings::iniPath() {
    const QByteArray overridePath = qgetenv("VEQ_SETTINGS_FILE");
    if (!overridePath.isEmpty())
        return QString::fromLocal8Bit(overridePath);
    return QDir(userConfigDir()).filePath(QStringLiteral("veq.ini"));
}

QString Settings::value(const char* key) {
    const QByteArray env = qgetenv((std::string("VEQ_") + key).c_str());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QSettings ini(iniPath(), QSettings::IniFormat);
    const QVariant stored = ini.value(QString::fromLatin1(key));
    if (stored.isValid())
        return stored.toString();
    return defaultValue(key);
}

int Settings::intValue(const char* key) { return value(key).toInt(); }

void Settings::setValue(const char* key, const QString& value) {
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(QString::fromLatin1(key), value);
}

QString programDir() {
    const QString configured = Settings::value(SettingKey::ProgramDir);
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath();
}

QString windowsDir() {
    const QString configured = Settings::value(SettingKey::WindowsDir);
    if (!configured.isEmpty())
        return configured;
    return userConfigDir();
}

QString programDatabasePath() { return QDir(programDir()).filePath(kDatabaseFileName); }

QString windowsDatabasePath() { return QDir(windowsDir()).filePath(kDatabaseFileName); }

} // namespace veq::win
