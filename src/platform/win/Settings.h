#pragma once

#include <QString>

namespace veq::win {

// The program's settings: one table of keys with their defaults, read from one INI file in the
// user's configuration folder; an environment variable VEQ_<KEY> overrides a key (tests use it).
// Secrets (the database key, the import access code) live here so that none is built into code
// paths; they are never logged or shown.
namespace SettingKey {
inline constexpr const char* ProgramDir = "PROGRAM_DIR";
inline constexpr const char* WindowsDir = "WINDOWS_DIR";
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
    // Value of a key: environment override, then the INI file, then the default.
    static QString value(const char* key);
    static int intValue(const char* key);
    // The INI file that holds the user's settings.
    static QString iniPath();
    // Writes a key into the INI file (the environment still wins when it is set).
    static void setValue(const char* key, const QString& value);
    static QString defaultValue(const char* key);
};

// The folder that holds the executable, the database, the manual and the report templates.
QString programDir();
// The stand-in for the Windows folder: holds WIN.INI and, after an upgrade, a fresh database.
QString windowsDir();
// Name of the station database file in either folder.
inline const QString kDatabaseFileName = QStringLiteral("VEQ-VUREZ.MDB");
QString programDatabasePath();
QString windowsDatabasePath();

} // namespace veq::win
