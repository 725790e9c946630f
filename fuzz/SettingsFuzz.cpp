// WIN.INI and the settings file: any bytes give each regional setting and each setting a value
// (the usual one where the file holds none), never a crash.
#include "FuzzSupport.h"

#include "export/ValueText.h"
#include "import/FieldConversion.h"
#include "platform/win/Settings.h"
#include "platform/win/WinIni.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    using namespace veq::win;
    static const bool pointed = [] {
        qputenv("VEQ_WINDOWS_DIR", veq::fuzz::folder().toLocal8Bit());
        qputenv("VEQ_SETTINGS_FILE",
                QDir(veq::fuzz::folder()).filePath(QStringLiteral("veq.ini")).toLocal8Bit());
        return true;
    }();
    (void)pointed;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    veq::fuzz::writeFile(QStringLiteral("WIN.INI"), bytes);
    veq::fuzz::writeFile(QStringLiteral("veq.ini"), bytes);

    readProfileString(QStringLiteral("intl"), QStringLiteral("sShortDate"));
    veq::import::RegionalSettings::current();
    veq::exporting::Regional::current();
    for (const char* key :
         {SettingKey::ProgramDir, SettingKey::WindowsDir, SettingKey::DataDir,
          SettingKey::DatabaseKey, SettingKey::ImportAccessCode, SettingKey::SmtpServer,
          SettingKey::SmtpPort, SettingKey::SmtpSender, SettingKey::SmtpUser,
          SettingKey::AgencyMailbox, SettingKey::SmtpCaFile, SettingKey::PdfOutputDir})
        Settings::value(key);
    Settings::intValue(SettingKey::SmtpPort);
    return 0;
}
