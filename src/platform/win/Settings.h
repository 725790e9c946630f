#pragma once

#include "platform/win/IniFile.h"

#include <QString>

#include <functional>

namespace veq::win {

// The program's settings: one table of keys with their defaults, read from one INI file in the
// user's configuration folder; an environment variable VEQ_<KEY> overrides a key (tests use it).
// Secrets (the database key, the import access code) are never logged or shown; no database key
// is built into the program.
namespace SettingKey {
inline constexpr const char* ProgramDir = "PROGRAM_DIR";
inline constexpr const char* WindowsDir = "WINDOWS_DIR";
inline constexpr const char* DataDir = "DATA_DIR";
inline constexpr const char* DatabaseKey = "DATABASE_KEY";
inline constexpr const char* ImportAccessCode = "IMPORT_ACCESS_CODE";
inline constexpr const char* SmtpServer = "SMTP_SERVER";
inline constexpr const char* SmtpPort = "SMTP_PORT";
inline constexpr const char* SmtpSender = "SMTP_SENDER";
inline constexpr const char* SmtpUser = "SMTP_USER";
inline constexpr const char* AgencyMailbox = "AGENCY_MAILBOX";
inline constexpr const char* SmtpCaFile = "SMTP_CA_FILE";
inline constexpr const char* PdfOutputDir = "PDF_OUTPUT_DIR";
} // namespace SettingKey

class Settings {
public:
    // Value of a key: environment override, then the INI file, then the default. A folder
    // (PROGRAM_DIR, WINDOWS_DIR, DATA_DIR, PDF_OUTPUT_DIR) comes as a full path: a leading "~"
    // is the user's home, and a relative path is taken from the home too, so that it does not
    // depend on the folder the program was started from.
    static QString value(const char* key);
    static int intValue(const char* key);
    // The INI file that holds the user's settings.
    static QString iniPath();
    // Writes these keys into the INI file all at once (the environment still wins where it is
    // set): the new file is built whole at the place `part` gives beside the file (a link at
    // iniPath() followed: the file it leads to is replaced, and the link stays) and replaces it
    // the one way files are replaced (writeIniValues()), keeping its access. On a failure none
    // is written and the file is as it was.
    static IniWritten setValues(const IniValues& values, const PartFile& part);
    static QString defaultValue(const char* key);

private:
    // The value from the environment, the INI file or the default, without a snapshot.
    static QString readValue(const char* key);
};

// Settings and regional settings read once per operation. While a snapshot lives (made at the
// start of an export, an import, a print run or a list fill), the first read of each setting or
// WIN.INI value is kept and given again to every later read, from any thread; when the
// outermost snapshot ends, the kept values are dropped, so that the next operation reads the
// files again and sees what the operator changed in between. Outside a snapshot every read goes
// to the files. Snapshots nest: an inner one shares what the outer one kept.
class SettingsSnapshot {
public:
    SettingsSnapshot();
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

    // The value kept under `what` while a snapshot lives, read with `read` the first time;
    // always `read()` when none lives.
    static QString recall(const QString& what, const std::function<QString()>& read);
    // Drops the value kept under `what` (the program has just written it).
    static void forget(const QString& what);
};

// The program's folder: executable, manual, report templates and the shipped database as a
// template. Never written at run time.
QString programDir();
// The stand-in for the Windows folder: holds WIN.INI.
QString windowsDir();
// The operator's folder (DATA_DIR, else the user's data folder): the working database, its
// dated copies and the lock that keeps a second instance out.
QString dataDir();
// The folder of the settings file, which also holds the database key file.
QString configDir();

// Name of the station database file, in the program folder as the template and in the
// operator's folder as the working database.
inline const QString kDatabaseFileName = QStringLiteral("VEQ-VUREZ.MDB");
QString templateDatabasePath();
QString databasePath();

// The file that holds the operator's database key (readable by the user only).
QString keyFilePath();
// The operator's database key as the engine takes it: the DATABASE_KEY setting, a pass phrase
// from which the engine derives its key; else the key file's 256 random bits as a raw key
// (nothing to derive). Empty when there is neither. Raises win::RunTimeError when the key
// file cannot be read or is damaged.
QString databaseKey();
// The key file's key in the form versions before the raw key used it (its text as a pass phrase),
// for a database keyed then; empty when DATABASE_KEY is set or there is no key file.
QString databaseKeyOldForm();
// Looks at who may read the key file and change its folder, before the key is used. A key file
// others could read is made readable by its owner only, and a folder of the user's that others
// could write is closed to them: the warning for the operator says so (empty when all was
// well). Raises win::RunTimeError when it cannot be made safe: a key file or a shared folder
// that belongs to another user, or permissions that cannot be changed.
QString secureKeyFile();
// Makes the key file with a new random key (256 bits from the system's random source) unless
// it exists, and returns the key databaseKey() then gives. Raises win::RunTimeError when the
// file cannot be written. A key file made is flushed with its folder: `folderError`, when given,
// receives 0, or the system's error number when the disk did not confirm the folder (the key
// file is in place, but may be lost if the computer is switched off now).
QString makeDatabaseKey(int* folderError = nullptr);
// Removes what a first start killed while it put the key file in place left beside it: the same
// file under the name it was written under. Nothing else is touched.
void clearKeyFileLeftover();

} // namespace veq::win
