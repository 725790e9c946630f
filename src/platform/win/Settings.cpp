#include "platform/win/Settings.h"

#include "platform/win/FileReplacement.h"
#include "platform/win/FolderFlush.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::win {

namespace {

const std::map<std::string, QString>& defaults() {
    static const std::map<std::string, QString> table = {
        {SettingKey::ProgramDir, QString()},  // the executable's folder
        {SettingKey::WindowsDir, QString()},  // the user's configuration folder
        {SettingKey::DataDir, QString()},     // the user's data folder
        {SettingKey::DatabaseKey, QString()}, // the key file's
        {SettingKey::ImportAccessCode, QStringLiteral("T7K")},
        {SettingKey::SmtpServer, QStringLiteral("smtp.agencia-ambiental.gov.br")},
        {SettingKey::SmtpPort, QStringLiteral("587")},
        {SettingKey::SmtpSender, QString()},
        {SettingKey::SmtpUser, QString()},
        {SettingKey::AgencyMailbox, QStringLiteral("veq@agencia-ambiental.gov.br")},
        {SettingKey::SmtpCaFile, QString()},   // the system's store only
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

QString settingName(const char* key) {
    return QStringLiteral("setting ") + QLatin1String(key);
}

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

namespace {

bool isFolderSetting(const char* key) {
    for (const char* folder : {SettingKey::ProgramDir, SettingKey::WindowsDir, SettingKey::DataDir,
                               SettingKey::PdfOutputDir})
        if (std::strcmp(key, folder) == 0)
            return true;
    return false;
}

// "~", "~/x" and a relative "x" all name a folder under the home.
QString fromHome(const QString& folder) {
    if (folder.isEmpty())
        return folder;
    QString path = folder;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = path.mid(path.size() > 1 ? 2 : 1);
    else if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir::home().filePath(path));
}

} // namespace

QString Settings::readValue(const char* key) {
    const QString value = [key] {
        const QByteArray env = qgetenv((std::string("VEQ_") + key).c_str());
        if (!env.isEmpty())
            return QString::fromLocal8Bit(env);
        QSettings ini(iniPath(), QSettings::IniFormat);
        const QVariant stored = ini.value(QString::fromLatin1(key));
        if (stored.isValid())
            return stored.toString();
        return defaultValue(key);
    }();
    return isFolderSetting(key) ? fromHome(value) : value;
}

int Settings::intValue(const char* key) {
    return value(key).toInt();
}

IniWritten Settings::setValues(const IniValues& values, const PartFile& part) {
    const IniWritten written = writeIniValues(iniPath(), values, part);
    if (written.ok())
        for (const auto& [key, value] : values)
            SettingsSnapshot::forget(settingName(key.toLatin1().constData()));
    return written;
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

QString configDir() {
    return QFileInfo(Settings::iniPath()).absolutePath();
}

QString templateDatabasePath() {
    return QDir(programDir()).filePath(kDatabaseFileName);
}

QString databasePath() {
    return QDir(dataDir()).filePath(kDatabaseFileName);
}

QString keyFilePath() {
    return QDir(configDir()).filePath(QStringLiteral("database.key"));
}

namespace {

constexpr int kKeyBytes = 32;

bool isKeyText(const QByteArray& text) {
    if (text.size() != 2 * kKeyBytes)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The name a new key file is written under before it takes its own.
QByteArray newKeyFilePath() {
    return QFile::encodeName(keyFilePath()) + ".new";
}

// The whole file written under another name first, so that a kill never leaves half a key;
// once it has its name, its folder is flushed (`folderError`: 0, or what the disk said). 0, or the
// system's error number when no key file is there.
int writeNewKeyFile(const QByteArray& text, int& folderError) {
    const QByteArray path = QFile::encodeName(keyFilePath());
    const QByteArray temporary = newKeyFilePath();
    ::unlink(temporary.constData());
    int error = 0;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
    } else {
        error = writeBytes(fd, text + '\n');
        if (error == 0)
            error = flushFile(fd);
        ::close(fd);
        // link() refuses to replace a key another start wrote meanwhile.
        if (error == 0 && ::link(temporary.constData(), path.constData()) != 0)
            error = errno;
        ::unlink(temporary.constData());
    }
    if (error == 0)
        folderError = flushFolder(configDir());
    return error == 0 || QFileInfo::exists(keyFilePath()) ? 0 : error;
}

// What to do about a key file that holds no usable key.
const QString kKeyFileAdvice = QStringLiteral(
    "\r\nColoque no lugar dele a cópia do arquivo da chave que acompanha este banco de dados (ou "
    "informe a chave na configuração DATABASE_KEY) e abra o programa de novo. Não apague nem "
    "substitua o banco de dados: ele só abre com a sua chave.");

// `what` names the key file at %1.
[[noreturn]] void unusableKeyFile(const QString& what, qsizetype characters = 0) {
    QString text = what.arg(QDir::toNativeSeparators(keyFilePath()));
    if (characters > 0)
        text = text.arg(characters).arg(2 * kKeyBytes);
    throw win::RunTimeError(win::kPathFileAccessError, text + kKeyFileAdvice);
}

// A folder (or any other kind of entry) where the key file should be is neither read nor
// changed.
void requireKeyFileIsFile() {
    struct stat entry {};
    if (::stat(QFile::encodeName(keyFilePath()).constData(), &entry) == 0 &&
        !S_ISREG(entry.st_mode))
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("No lugar do arquivo da chave do banco de dados \"%1\" há %2, não um "
                           "arquivo.\r\nTire-a desse lugar (mova-a para outra pasta), coloque lá "
                           "o arquivo da chave que acompanha este banco de dados e abra o programa "
                           "de novo.")
                .arg(QDir::toNativeSeparators(keyFilePath()),
                     S_ISDIR(entry.st_mode) ? QStringLiteral("uma pasta")
                                            : QStringLiteral("uma entrada de outro tipo")));
}

// The key file that cannot be read (`error`): why, and what to do; the database is not touched.
// A key file that is a link is named with where it leads: a folder the user may not enter on
// that way is the one to open to the user.
[[noreturn]] void unreadableKeyFile(int error) {
    throw win::RunTimeError(
        runTimeErrorOf(error),
        QStringLiteral("Não foi possível ler a chave do banco de dados no arquivo \"%1\": %2.\r\n"
                       "%3 e abra o programa de novo. O banco de dados não foi alterado.")
            .arg(QDir::toNativeSeparators(keyFilePath()), refusedRead(keyFilePath(), error),
                 keyFileRemedy(keyFilePath(), error)));
}

// The key file's bytes (at most 64 KiB: a key file is far smaller), never blocking on a special
// file; raises the operator's words when the system will not give them.
QByteArray readKeyFile() {
    const int fd =
        ::open(QFile::encodeName(keyFilePath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        unreadableKeyFile(errno);
    QByteArray bytes(64 * 1024, '\0');
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            unreadableKeyFile(error);
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    bytes.truncate(filled);
    return bytes;
}

// The key file's text: the key's 256 bits in hex; empty when there is no file.
QString keyFileText() {
    QFile file(keyFilePath());
    // Missing only when the system says so: one the user may not reach is no missing key.
    struct stat entry {};
    if (::lstat(QFile::encodeName(keyFilePath()).constData(), &entry) != 0) {
        // Missing: "not found". Anything else the system says (a failing disk, a drive gone) is
        // told as such, never as a key that is not there.
        if (errno != ENOENT && errno != ENOTDIR)
            unreadableKeyFile(errno);
        return {};
    }
    if (!QFileInfo(file).exists() && !QFileInfo(file).isSymLink())
        return {};
    requireKeyFileIsFile();
    const QByteArray whole = readKeyFile();
    if (whole.startsWith("\xef\xbb\xbf") || whole.startsWith("\xff\xfe") ||
        whole.startsWith("\xfe\xff"))
        unusableKeyFile(QStringLiteral("O arquivo da chave do banco de dados \"%1\" foi salvo por "
                                       "um editor de texto com uma marca de codificação (BOM) no "
                                       "início, e o programa não o usa assim."));
    const QByteArray text = whole.trimmed();
    if (text.isEmpty())
        unusableKeyFile(QStringLiteral("O arquivo da chave do banco de dados \"%1\" está vazio."));
    if (text.size() != 2 * kKeyBytes)
        unusableKeyFile(QStringLiteral("O arquivo da chave do banco de dados \"%1\" tem %2 "
                                       "caractere(s), e a chave tem %3 algarismos hexadecimais "
                                       "(0-9, a-f): o arquivo foi alterado ou cortado."),
                        text.size());
    if (!isKeyText(text))
        unusableKeyFile(QStringLiteral("A chave do banco de dados está danificada no arquivo "
                                       "\"%1\": ela tem caracteres que não são algarismos "
                                       "hexadecimais (0-9, a-f)."));
    return QString::fromLatin1(text);
}

// The key file's folder, made readable and writable by the user alone when it is missing.
// No failure, or the folder the system would not make.
FileFailure makeConfigDir() {
    const QString folder = configDir();
    if (QFileInfo::exists(folder))
        return {};
    if (const FileFailure failure = makeFolders(QFileInfo(folder).absolutePath()))
        return failure;
    return makeFolders(folder, 0700);
}

QString octal(mode_t mode) {
    return QString::number(mode & 07777, 8).rightJustified(4, u'0');
}

[[noreturn]] void refuseKeyFile(const QString& text, const QString& path) {
    throw win::RunTimeError(win::kPermissionDenied, text.arg(QDir::toNativeSeparators(path)));
}

} // namespace

QString databaseKey() {
    const QString configured = Settings::value(SettingKey::DatabaseKey);
    if (!configured.isEmpty())
        return configured;
    const QString text = keyFileText();
    return text.isEmpty() ? text : QStringLiteral("x'%1'").arg(text);
}

QString databaseKeyOldForm() {
    if (!Settings::value(SettingKey::DatabaseKey).isEmpty())
        return {};
    return keyFileText();
}

QString secureKeyFile() {
    if (!Settings::value(SettingKey::DatabaseKey).isEmpty())
        return {};
    const QString folder = configDir();
    const QString file = keyFilePath();
    QStringList warnings;
    struct stat folderStat {};
    if (::stat(QFile::encodeName(folder).constData(), &folderStat) != 0)
        return {}; // no folder, no key yet: the first start makes both, closed to others
    if (folderStat.st_mode & (S_IWGRP | S_IWOTH)) {
        const bool shared = folderStat.st_uid != ::geteuid() || (folderStat.st_mode & S_ISVTX);
        if (shared || ::chmod(QFile::encodeName(folder).constData(),
                              folderStat.st_mode & 07777 & ~(S_IWGRP | S_IWOTH)) != 0)
            refuseKeyFile(QStringLiteral("A pasta \"%1\", que guarda a chave do banco de dados, "
                                         "pode ser alterada por outros usuários deste computador, "
                                         "que poderiam trocar a chave.\r\nGuarde as configurações "
                                         "numa pasta só sua (ou retire dos outros a permissão de "
                                         "gravação nessa pasta: chmod go-w) e abra o programa de "
                                         "novo."),
                          folder);
        warnings << QStringLiteral("A pasta \"%1\", que guarda a chave do banco de dados, podia "
                                   "ser alterada por outros usuários deste computador (permissões "
                                   "%2); agora só o seu usuário pode gravar nela.")
                        .arg(QDir::toNativeSeparators(folder), octal(folderStat.st_mode));
    }
    struct stat fileStat {};
    if (::stat(QFile::encodeName(file).constData(), &fileStat) != 0)
        return warnings.join(QStringLiteral("\r\n"));
    requireKeyFileIsFile();
    if (fileStat.st_uid != ::geteuid())
        refuseKeyFile(QStringLiteral("O arquivo da chave do banco de dados \"%1\" pertence a outro "
                                     "usuário deste computador.\r\nUse o programa com o usuário "
                                     "dono do arquivo (ou torne-se dono dele: chown) e abra o "
                                     "programa de novo."),
                      file);
    if (fileStat.st_mode & (S_IRWXG | S_IRWXO)) {
        // A mark (immutable, append-only) forbids the change even to root: it is named, with the
        // line that lifts it, and the program restricts the file at the next start.
        const bool restricted =
            ::chmod(QFile::encodeName(file).constData(), S_IRUSR | S_IWUSR) == 0;
        if (const QString mark = restricted ? QString() : markAgainstWriting(file, false);
            !mark.isEmpty())
            refuseKeyFile(QStringLiteral("O arquivo da chave do banco de dados \"%1\" pode ser "
                                         "lido por outros usuários deste computador, e o programa "
                                         "não pode restringi-lo: o arquivo ") +
                              mark +
                              QStringLiteral(" e abra o programa de novo; ele então deixará o "
                                             "arquivo só para o seu usuário."),
                          file);
        if (!restricted)
            refuseKeyFile(
                QStringLiteral("O arquivo da chave do banco de dados \"%1\" pode ser lido "
                               "por outros usuários deste computador, e o programa não "
                               "conseguiu restringi-lo.\r\nPermita a leitura só ao seu "
                               "usuário (chmod 600) e abra o programa de novo."),
                file);
        warnings << QStringLiteral("O arquivo da chave do banco de dados \"%1\" podia ser lido por "
                                   "outros usuários deste computador (permissões %2); agora só o "
                                   "seu usuário pode lê-lo. Se alguém copiou esse arquivo, pode "
                                   "abrir o banco de dados com ele.")
                        .arg(QDir::toNativeSeparators(file), octal(fileStat.st_mode));
    }
    return warnings.join(QStringLiteral("\r\n"));
}

void clearKeyFileLeftover() {
    const QByteArray leftover = newKeyFilePath();
    struct stat written {};
    struct stat key {};
    // Only the key file itself under its other name (a start killed between the link and the
    // removal of that name): anything else there is left alone.
    if (::lstat(leftover.constData(), &written) == 0 && S_ISREG(written.st_mode) &&
        ::lstat(QFile::encodeName(keyFilePath()).constData(), &key) == 0 &&
        written.st_dev == key.st_dev && written.st_ino == key.st_ino)
        ::unlink(leftover.constData());
}

QString makeDatabaseKey(int* folderError) {
    int notConfirmed = 0;
    if (folderError)
        *folderError = 0;
    if (!databaseKey().isEmpty())
        return databaseKey();
    quint32 words[kKeyBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray text = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    if (const FileFailure failure = makeConfigDir())
        throw win::RunTimeError(
            outOfRoom(failure.error) ? win::kDiskFull : win::kPathFileAccessError,
            QStringLiteral("Não foi possível gravar a chave do banco de dados no arquivo \"%1\": "
                           "%2.\r\n%3 e abra o programa de novo. Nenhum banco de dados foi criado.")
                .arg(QDir::toNativeSeparators(keyFilePath()), causeOf(failure), remedyOf(failure)));
    if (const int error = writeNewKeyFile(text, notConfirmed))
        throw win::RunTimeError(
            outOfRoom(error) ? win::kDiskFull : win::kPathFileAccessError,
            QStringLiteral("Não foi possível gravar a chave do banco de dados no arquivo \"%1\": "
                           "%2.\r\n%3 e abra o programa de novo. Nenhum banco de dados foi criado.")
                .arg(QDir::toNativeSeparators(keyFilePath()), refusedWrite(keyFilePath(), error),
                     remedyFor(keyFilePath(), error, FileAct::Write)));
    if (folderError)
        *folderError = notConfirmed;
    return databaseKey();
}

} // namespace veq::win
