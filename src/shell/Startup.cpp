#include "shell/Startup.h"

#include "common/RunTimeError.h"
#include "common/SharedState.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"
#include "platform/win/WinIni.h"
#include "shell/ShellHooks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

namespace veq::shell {

namespace {

ScreenSizeProvider& screenProvider() {
    static ScreenSizeProvider provider;
    return provider;
}

constexpr double kTwipsPerPixel = 15.0;

void removeFile(const QString& path) {
    if (!QFile::remove(path))
        throw common::RunTimeError(common::kPermissionDenied, QStringLiteral("Permissão negada"));
    // A journal left beside a database would be read into the next file of that name.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

void copyFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        throw common::RunTimeError(common::kPathFileAccessError,
                                   QStringLiteral("Erro de acesso ao caminho/arquivo"));
}

} // namespace

QString joinFolder(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files); // hidden files are not seen
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return {};
}

bool Verificar_FormatoData(const QDate& today) {
    return QLocale::c().toString(today, win::intlShortDate()).size() == 10;
}

void setScreenSizeProvider(ScreenSizeProvider provider) {
    screenProvider() = std::move(provider);
}

QSizeF screenSizeTwips() {
    if (screenProvider())
        return screenProvider()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize pixels = screen->size();
    return {pixels.width() * kTwipsPerPixel, pixels.height() * kTwipsPerPixel};
}

bool telaInsuficiente(const QSizeF& twips) {
    const float height = static_cast<float>(twips.height() / kTwipsPerPixel);
    const float width = static_cast<float>(twips.width() / kTwipsPerPixel);
    return height < 600.0f && width < 800.0f;
}

UpgradeMove moverBancoAtualizacao() {
    const QString fresh = findFileNoCase(win::windowsDir(), win::kDatabaseFileName);
    if (fresh.isEmpty())
        return UpgradeMove::Nothing;
    const QString userDatabase = findFileNoCase(win::programDir(), win::kDatabaseFileName);
    const QString target = joinFolder(win::programDir(), win::kDatabaseFileName);
    if (userDatabase.isEmpty()) {
        copyFile(fresh, target);
        removeFile(fresh);
        return UpgradeMove::Copied;
    }
    if (!hooks().ExtrairDados)
        return UpgradeMove::CarryOverUnavailable;

    auto& st = common::state();
    st.dbDestino = db::Database::open(fresh, win::Settings::value(win::SettingKey::DatabaseKey));
    hooks().ExtrairDados();
    st.dbDestino.reset();
    removeFile(userDatabase);
    copyFile(fresh, target);
    removeFile(fresh);
    return UpgradeMove::CarriedOver;
}

} // namespace veq::shell
