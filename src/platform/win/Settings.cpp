#include "platform/win/Settings.h"

#include "common/RunTimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <fcntl.h>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace veq::win {

namespace {

const std::map<std::string, QString>& defaults() {
    static const std::map<std::string, QString> table = {
        {SettingKey::ProgramDir, QString()}, // the executable's folder
        {SettingKey::WindowsDir, QString()}, // the user's configuration folder
        {SettingKey::DataDir, QString()},    // the user's data folder
        {SettingKey::DatabaseKey, QString()}, // the key file's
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

// What the living snapshots keep; `depth` counts them, and `run` tells one operation from the
// next, so that a value read during one is never kept for the next.
struct Kept {
    std::mutex mutex;
    int depth = 0;
    unsigned run = 0;
    QHash<QString, QString> values;
};

Kept& kept() {
    static Kept k;
    return k;
}

QString settingName(const char* key) { return QStringLiteral("setting ") + QLatin1String(key); }

} // namespace

SettingsSnapshot::SettingsSnapshot() {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    ++k.depth;
}

SettingsSnapshot::~SettingsSnapshot() {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    if (--k.depth == 0) {
        k.values.clear();
        ++k.run;
    }
}

QString SettingsSnapshot::recall(const QString& what, const std::function<QString()>& read) {
    Kept& k = kept();
    bool keep = false;
    unsigned run = 0;
    {
        const std::lock_guard lock(k.mutex);
        if (const auto it = k.values.constFind(what); it != k.values.constEnd())
            return *it;
        keep = k.depth > 0;
        run = k.run;
    }
    // Read outside the lock: a read may itself recall other settings (WIN.INI's folder).
    const QString value = read();
    const std::lock_guard lock(k.mutex);
    if (keep && k.run == run)
        k.values.insert(what, value);
    return value;
}

void SettingsSnapshot::forget(const QString& what) {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    k.values.remove(what);
}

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
    return SettingsSnapshot::recall(settingName(key), [key] { return readValue(key); });
}

QString Settings::readValue(const char* key) {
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

bool Settings::setValue(const char* key, const QString& value) {
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(QString::fromLatin1(key), value);
    ini.sync();
    SettingsSnapshot::forget(settingName(key));
    return ini.status() == QSettings::NoError;
}

QString programDir() {
    const QString configured = Settings::value(SettingKey::ProgramDir);
    if (!configured.isEmpty())
        return configured;
    // The build tree keeps the program's files beside the executable; an installation keeps
    // them in <prefix>/share/veq beside <prefix>/bin.
    const QDir executable(QCoreApplication::applicationDirPath());
    if (executable.exists(kDatabaseFileName))
        return executable.path();
    const QString installed = executable.filePath(QStringLiteral("../share/veq"));
    if (QDir(installed).exists())
        return QDir::cleanPath(installed);
    return executable.path();
}

QString windowsDir() {
    const QString configured = Settings::value(SettingKey::WindowsDir);
    if (!configured.isEmpty())
        return configured;
    return userConfigDir();
}

QString dataDir() {
    const QString configured = Settings::value(SettingKey::DataDir);
    if (!configured.isEmpty())
        return configured;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("veq"));
}

QString configDir() { return QFileInfo(Settings::iniPath()).absolutePath(); }

QString templateDatabasePath() { return QDir(programDir()).filePath(kDatabaseFileName); }

QString databasePath() { return QDir(dataDir()).filePath(kDatabaseFileName); }

QString keyFilePath() { return QDir(configDir()).filePath(QStringLiteral("database.key")); }

namespace {

constexpr int kKeyBytes = 32;

[[noreturn]] void keyFileError(const QString& what) {
    throw common::RunTimeError(
        common::kPathFileAccessError,
        QStringLiteral("%1 \"%2\".").arg(what, QDir::toNativeSeparators(keyFilePath())));
}

bool isKeyText(const QByteArray& text) {
    if (text.size() != 2 * kKeyBytes)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The whole file written under another name first, so that a kill never leaves half a key.
bool writeNewKeyFile(const QByteArray& text) {
    const QByteArray path = QFile::encodeName(keyFilePath());
    const QByteArray temporary = path + ".new";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray line = text + '\n';
    const bool written = ::write(fd, line.constData(), static_cast<size_t>(line.size())) ==
                             static_cast<ssize_t>(line.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    // link() refuses to replace a key another start wrote meanwhile.
    const bool linked = written && ::link(temporary.constData(), path.constData()) == 0;
    ::unlink(temporary.constData());
    return linked || QFileInfo::exists(keyFilePath());
}

} // namespace

QString databaseKey() {
    const QString configured = Settings::value(SettingKey::DatabaseKey);
    if (!configured.isEmpty())
        return configured;
    QFile file(keyFilePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        keyFileError(QStringLiteral("Não foi possível ler a chave do banco de dados no arquivo"));
    const QByteArray text = file.readAll().trimmed();
    if (!isKeyText(text))
        keyFileError(QStringLiteral("A chave do banco de dados está danificada no arquivo"));
    return QString::fromLatin1(text);
}

QString makeDatabaseKey() {
    if (!databaseKey().isEmpty())
        return databaseKey();
    quint32 words[kKeyBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray text =
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    QDir().mkpath(configDir());
    if (!writeNewKeyFile(text))
        keyFileError(QStringLiteral("Não foi possível gravar a chave do banco de dados no arquivo"));
    return databaseKey();
}

} // namespace veq::win
