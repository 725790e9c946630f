#include "shell/Startup.h"

#include "carryover/CarryOver.h"
#include "common/DatabaseBackup.h"
#include "common/DatabaseReplacement.h"
#include "common/RunTimeError.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"
#include "platform/win/WinIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace veq::shell {

namespace {

ScreenSizeProvider& screenProvider() {
    static ScreenSizeProvider provider;
    return provider;
}

constexpr double kTwipsPerPixel = 15.0;

} // namespace

QString joinFolder(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool Verificar_FormatoData(const QDate& today) {
    return QLocale::c().toString(today, win::intlShortDate()).size() == 10;
}

QString datePatternRefusal() {
    return QStringLiteral("Altere o formato atual de data para 4 dígitos!\r\n"
                          "O programa lê o formato de data das suas configurações regionais, no "
                          "arquivo\r\n%1\r\n"
                          "Na seção [intl], altere a linha sShortDate para sShortDate=dd/MM/yyyy "
                          "(dia/mês/ano com 4 dígitos) e abra o programa de novo.")
        .arg(QDir::toNativeSeparators(win::winIniPath()));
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

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void unavailable(int number, const QString& message) {
    throw common::RunTimeError(number, message);
}

bool isWritable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

void requireWritableFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        unavailable(common::kPathFileAccessError,
                    QStringLiteral("Não foi possível criar a pasta de dados \"%1\".\r\nVerifique a "
                                   "permissão de gravação ou escolha outra pasta na configuração "
                                   "DATA_DIR e abra o programa de novo.")
                        .arg(native(folder)));
    if (!isWritable(folder))
        unavailable(common::kPermissionDenied,
                    QStringLiteral("A pasta de dados \"%1\" está somente para leitura (read-only): "
                                   "o programa não pode gravar nela.\r\nPermita a gravação nessa "
                                   "pasta (ou escolha outra na configuração DATA_DIR) e abra o "
                                   "programa de novo.")
                        .arg(native(folder)));
}

// The database and its journals, when they exist, must be writable: opened read-only, the
// engine would leave journals behind that no later start could use.
void requireWritableFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo::exists(file) && !isWritable(file))
            unavailable(common::kPermissionDenied,
                        QStringLiteral("O banco de dados \"%1\" está somente para leitura "
                                       "(read-only): o programa não pode gravar nele.\r\nPermita a "
                                       "gravação nesse arquivo e abra o programa de novo.")
                            .arg(native(file)));
    }
}

const QString kWorkFolderPrefix = QStringLiteral("transferencia-");

// What a start that was killed half-way left behind; the database itself is never among it.
void removeLeftovers(const QString& path) {
    common::DatabaseReplacement::removeUnfinished(path);
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name :
         folder.entryList({kWorkFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(folder.filePath(name)).removeRecursively();
}

void createFromTemplate(const QString& path) {
    const QString templatePath = win::templateDatabasePath();
    const QString key = win::makeDatabaseKey();
    try {
        common::DatabaseReplacement(path, key).swap();
    } catch (const std::exception&) {
        removeLeftovers(path);
        unavailable(common::kPathFileAccessError,
                    QStringLiteral("Não foi possível criar o banco de dados \"%1\" a partir do "
                                   "banco de dados do programa \"%2\".\r\nVerifique se o programa "
                                   "está instalado por inteiro e se há espaço livre na pasta de "
                                   "dados, e abra o programa de novo.")
                        .arg(native(path), native(templatePath)));
    }
}

std::unique_ptr<db::Database> openWithKey(const QString& path, const QString& key) {
    if (key.isEmpty())
        unavailable(common::kPathFileAccessError,
                    QStringLiteral("A chave do banco de dados \"%1\" não foi encontrada: falta o "
                                   "arquivo \"%2\".\r\nRestaure esse arquivo (ou informe a chave "
                                   "na configuração DATABASE_KEY) e abra o programa de novo.")
                        .arg(native(path), native(win::keyFilePath())));
    try {
        return db::Database::open(path, key);
    } catch (const db::EngineError&) {
        unavailable(common::kPathFileAccessError,
                    QStringLiteral("O banco de dados \"%1\" não pôde ser aberto: a chave "
                                   "guardada não serve para ele ou o arquivo está danificado."
                                   "\r\nRestaure o arquivo da chave \"%2\" ou uma cópia do banco "
                                   "de dados e abra o programa de novo.")
                        .arg(native(path), native(win::keyFilePath())));
    }
}

// The template's schema version; none when the program folder holds no readable template.
std::optional<int> templateVersion() {
    return db::Database::plainFileUserVersion(win::templateDatabasePath());
}

QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const db::EngineError& e) {
        return e.description();
    } catch (const common::RunTimeError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

void upgrade(const QString& path, const QString& key, const UpgradeObserver& observer,
             OperatorDatabase& result) {
    const auto step = [&](UpgradeStep s, const QString& what, int done = 0, int total = 0) {
        if (observer.progress)
            observer.progress(what, done, total);
        if (observer.beforeStep)
            observer.beforeStep(s);
    };
    step(UpgradeStep::Backup, QStringLiteral("Guardando uma cópia do banco de dados..."));
    result.backupPath = common::backupDatabase(path, key);

    step(UpgradeStep::FreshCopy, QStringLiteral("Preparando o novo banco de dados..."));
    common::DatabaseReplacement fresh(path, key);

    step(UpgradeStep::CarryOver, QStringLiteral("Transferindo os VEQs..."));
    {
        auto destino = db::Database::open(fresh.path(), key);
        QTemporaryDir work(QFileInfo(path).dir().filePath(kWorkFolderPrefix +
                                                          QStringLiteral("XXXXXX")));
        if (!work.isValid())
            throw common::RunTimeError(common::kPathFileAccessError,
                                       QStringLiteral("não foi possível criar uma pasta de "
                                                      "trabalho na pasta de dados"));
        // The statements are read from a copy, so that the operator's file is only ever
        // replaced whole, never changed.
        const QString source = QDir(work.path()).filePath(QStringLiteral("origem.MDB"));
        if (!QFile::copy(result.backupPath, source))
            throw common::RunTimeError(common::kPathFileAccessError,
                                       QStringLiteral("não foi possível copiar o banco de dados "
                                                      "para a pasta de trabalho"));
        carryover::CarryOverOptions options;
        options.oldDatabasePath = source;
        options.oldDatabaseKey = key;
        options.folder = work.path();
        options.progress = [&](int done, int total) {
            if (observer.progress)
                observer.progress(QStringLiteral("Transferindo os VEQs..."), done, total);
        };
        result.statements = carryover::carryOver(*destino, options).statements;
    } // closed: its log is folded into the file and removed

    step(UpgradeStep::Swap, QStringLiteral("Concluindo..."), result.statements,
         result.statements);
    fresh.swap();
    common::keepNewestBackups(path, result.backupPath);
}

} // namespace

OperatorDatabase openOperatorDatabase(const UpgradeObserver& observer) {
    const QString path = win::databasePath();
    requireWritableFolder(win::dataDir());
    requireWritableFiles(path);
    removeLeftovers(path);

    OperatorDatabase result;
    if (!QFileInfo::exists(path)) {
        createFromTemplate(path);
        result.how = DatabaseStart::Created;
        result.db = openWithKey(path, win::databaseKey());
        return result;
    }

    const QString key = win::databaseKey();
    // Each keyed open derives the key anew (slow on purpose): the connection that read the
    // version is the one kept, unless an upgrade replaces the file.
    std::unique_ptr<db::Database> current = openWithKey(path, key);
    const std::optional<int> newest = templateVersion();
    if (!newest || *newest <= current->userVersion()) {
        result.db = std::move(current);
        return result;
    }
    current.reset();
    try {
        upgrade(path, key, observer, result);
        result.how = DatabaseStart::Upgraded;
    } catch (...) {
        removeLeftovers(path);
        result.how = DatabaseStart::UpgradeFailed;
        result.failure = describe(std::current_exception());
    }
    result.db = openWithKey(path, key);
    return result;
}

} // namespace veq::shell
