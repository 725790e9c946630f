#include "shell/Startup.h"

#include "carryover/CarryOver.h"
#include "common/CrashLeftover.h"
#include "common/DatabaseBackup.h"
#include "common/DatabaseIntegrity.h"
#include "common/DatabaseReplacement.h"
#include "common/EarlierLog.h"
#include "common/FolderFlush.h"
#include "common/OwnFiles.h"
#include "core/DatabaseBuilder.h"
#include "platform/db/Database.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/FolderFlush.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"
#include "platform/win/WinIni.h"
#include "shell/FirstDatabaseMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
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

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString describe(std::exception_ptr error, const QString& path);

// A cause told inside a sentence of ours, which puts its own full stop.
QString inSentence(QString cause) {
    if (cause.endsWith(QLatin1Char('.')))
        cause.chop(1);
    return cause;
}

[[noreturn]] void unavailable(int number, const QString& message) {
    throw win::RunTimeError(number, message);
}

bool accessible(const QString& path, int mode) {
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

QString freeSpace(const QString& folder) {
    const qint64 bytes = QStorageInfo(folder).bytesAvailable();
    return bytes < 0 ? QStringLiteral("?")
                     : QLocale(QLocale::Portuguese, QLocale::Brazil)
                           .formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// No room on the disk of the database at `path` for the work `toDo` (the start opens it, unless
// told otherwise); `unchanged` says what stayed as it was. `error`: the system's error that told
// it, where one did (the user's quota is told as such, without the room on the disk).
[[noreturn]] void diskFull(const QString& path, const QString& toDo = {},
                           const QString& unchanged = {}, int error = 0) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString room = win::roomOnDiskTells(error, folder)
                             ? QStringLiteral(" (livres: %1)").arg(freeSpace(folder))
                             : QString();
    unavailable(win::kDiskFull,
                QStringLiteral("%1 para %2%3.\r\n%4 e abra o programa de novo. %5")
                    .arg(win::asSentence(win::noRoomOnDiskOf(folder, true, error)),
                         toDo.isEmpty()
                             ? QStringLiteral("abrir o banco de dados \"%1\"").arg(native(path))
                             : toDo,
                         room, win::noRoomRemedy(error, folder),
                         unchanged.isEmpty() ? QStringLiteral("O banco de dados não foi alterado.")
                                             : unchanged));
}

// A file or folder as the operator knows it: its name, and where a link stands at that name (a data
// folder that is a link) or leads to it (the database's name), the link and what it leads to.
QString asKnown(const QString& path) {
    const QFileInfo entry(path);
    if (entry.isSymLink()) {
        // Where it leads cannot be resolved behind a folder the user may not enter: then the
        // link's own target.
        const QString canonical = entry.canonicalFilePath();
        return QStringLiteral("\"%1\" (um atalho para \"%2\")")
            .arg(native(entry.absoluteFilePath()),
                 native(canonical.isEmpty() || canonical == entry.absoluteFilePath()
                            ? entry.symLinkTarget()
                            : canonical));
    }
    const QFileInfo link(win::databasePath());
    if (link.isSymLink() && win::replacedFile(link.absoluteFilePath()) == entry.absoluteFilePath())
        return QStringLiteral("\"%1\" (um atalho para \"%2\")")
            .arg(native(link.absoluteFilePath()), native(entry.absoluteFilePath()));
    return QStringLiteral("\"%1\"").arg(native(entry.absoluteFilePath()));
}

// A folder the start needs, as the operator knows it: the data folder, or the folder of the file
// a link at the database's name leads to, named with that link (`beforeVerb`: followed by a verb,
// after a comma).
bool isDataFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(win::dataDir()).absoluteFilePath());
}

QString folderAsKnown(const QString& folder, bool beforeVerb = false) {
    if (isDataFolder(folder))
        return QStringLiteral("pasta de dados %1").arg(asKnown(folder));
    const QString database = win::replacedFile(QFileInfo(win::databasePath()).absoluteFilePath());
    return QStringLiteral("pasta \"%1\", onde fica o banco de dados %2%3")
        .arg(native(QFileInfo(folder).absoluteFilePath()), asKnown(database),
             beforeVerb ? QStringLiteral(",") : QString());
}

// The system refused the start the file or folder at `path` (`error`), which it needs to read
// and write: a permission refused is told so; any other cause (a failing disk, a drive gone, too
// many files open) in the teller's words, never as a permission.
[[noreturn]] void unreadable(const QString& path, bool folder, int error = EACCES) {
    const QString what = folder ? QStringLiteral("a ") + folderAsKnown(path)
                                : QStringLiteral("o banco de dados \"%1\"").arg(native(path));
    const win::FileFailure failure{win::FileAct::Open, path, error};
    if (win::refusesPermission(error))
        unavailable(win::kPermissionDenied,
                    QStringLiteral("O seu usuário não tem permissão para ler %1.\r\n%2 e abra o "
                                   "programa de novo.")
                        .arg(what, win::remedyOf(failure)));
    unavailable(win::runTimeErrorOf(error),
                QStringLiteral("Não foi possível ler %1: %2.\r\n%3 e abra o programa de novo. "
                               "Nada foi alterado.")
                    .arg(what, win::causeOf(failure), win::remedyOf(failure)));
}

// The system would not let the start write in the file or folder at `path` (`error`): a medium or
// a mode that allows only reading is told so; any other cause in the teller's words.
void requireWriting(const QString& path, bool folder, int error) {
    if (win::refusesWriting(error))
        return; // the caller's words for a file or folder only for reading
    const win::FileFailure failure{win::FileAct::Write, path, error};
    unavailable(win::runTimeErrorOf(error),
                QStringLiteral("Não foi possível gravar n%1: %2.\r\n%3 e abra o programa de novo. "
                               "Nada foi alterado.")
                    .arg(folder ? QStringLiteral("a ") + folderAsKnown(path)
                                : QStringLiteral("o banco de dados \"%1\"").arg(native(path)),
                         win::causeOf(failure), win::remedyOf(failure)));
}

// A folder under the home is the operator's own and is made when missing; one elsewhere lives on a
// disk that may not be there (an external or network disk not mounted), and a folder made in its
// place would hide the operator's data once the disk comes back.
bool mayMakeFolder(const QString& folder) {
    if (win::Settings::value(win::SettingKey::DataDir).isEmpty())
        return true;
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return path == home || path.startsWith(home + QLatin1Char('/'));
}

// The database, its journals or its folder marked immutable or append-only (chattr +i, +a) keep
// even root from writing them: named with the mark and the line that lifts it, and nothing is
// touched. A link bears no mark: the file or folder it leads to does.
void refuseMarked(const QString& path, bool folder) {
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString mark = target.isEmpty() ? QString() : win::markAgainstWriting(target, folder);
    if (mark.isEmpty())
        return;
    unavailable(win::kPermissionDenied,
                QStringLiteral("%1 %2 e abra o programa de novo. Nada foi alterado.")
                    .arg(folder ? QStringLiteral("A ") + folderAsKnown(path, true)
                                : QStringLiteral("O banco de dados ") + asKnown(path),
                         mark));
}

// The data folder, or the folder of the file a link at the database's name leads to: the first
// is made when missing; the second is there (a link to a file in a folder that is not is refused
// before, as a link to nothing), so that what is not there is the data folder's.
void requireWritableFolder(const QString& folder) {
    const QFileInfo entry(folder);
    // A folder above it (or above where its link leads) that the user may not enter hides it:
    // it is then neither missing nor on a disk not connected.
    for (const QString& way : {folder, entry.isSymLink() ? entry.symLinkTarget() : QString()}) {
        const QString closed = way.isEmpty() ? QString() : win::closedFolderAbove(way);
        if (!closed.isEmpty())
            unavailable(win::kPermissionDenied,
                        QStringLiteral("O seu usuário não tem permissão para entrar na pasta "
                                       "\"%1\", acima da %2.\r\nPeça ao administrador do "
                                       "computador que dê ao seu usuário permissão para entrar "
                                       "nessa pasta%3 e abra o programa de novo. Nada foi "
                                       "alterado.")
                            .arg(native(closed), folderAsKnown(folder),
                                 isDataFolder(folder) ? QStringLiteral(" (ou escolha outra pasta "
                                                                       "na configuração DATA_DIR)")
                                                      : QString()));
    }
    // A link to nothing is a disk not there, whatever the folder; it is never made.
    if (entry.isSymLink() && !entry.exists())
        unavailable(
            win::kPathNotFound,
            QStringLiteral("A pasta de dados \"%1\" é um atalho (link simbólico) para "
                           "\"%2\", que não existe: talvez o disco onde ela fica não esteja "
                           "conectado ou montado.\r\nConecte esse disco (ou corrija o "
                           "atalho ou a configuração DATA_DIR) e abra o programa de novo. "
                           "Nenhuma pasta nem banco de dados foi criado.")
                .arg(native(folder), native(entry.symLinkTarget())));
    if (entry.exists() && !entry.isDir())
        unavailable(win::kPathNotFound,
                    QStringLiteral("No lugar da pasta de dados \"%1\" há um arquivo, não uma "
                                   "pasta: o programa não o usa nem o altera.\r\nTire esse "
                                   "arquivo de lá (ou escolha outra pasta na configuração "
                                   "DATA_DIR) e abra o programa de novo.")
                        .arg(native(folder)));
    if (!entry.exists() && !mayMakeFolder(folder))
        unavailable(win::kPathNotFound,
                    QStringLiteral("A pasta de dados \"%1\" (configuração DATA_DIR) não existe: "
                                   "talvez o disco onde ela fica não esteja conectado ou montado."
                                   "\r\nConecte esse disco (ou corrija a configuração DATA_DIR) e "
                                   "abra o programa de novo. Nenhuma pasta nem banco de dados foi "
                                   "criado.")
                        .arg(native(folder)));
    if (const win::FileFailure failure = win::makeFolders(folder))
        unavailable(win::outOfRoom(failure.error) ? win::kDiskFull : win::kPathFileAccessError,
                    QStringLiteral("Não foi possível criar a pasta de dados \"%1\": %2.\r\n%3 (ou "
                                   "escolha outra pasta na configuração DATA_DIR) e abra o "
                                   "programa de novo. Nenhum banco de dados foi criado.")
                        .arg(native(folder), win::causeOf(failure), win::remedyOf(failure)));
    if (!accessible(folder, R_OK | X_OK))
        unreadable(folder, true, errno);
    refuseMarked(folder, true);
    if (!accessible(folder, W_OK)) {
        requireWriting(folder, true, errno);
        unavailable(win::kPermissionDenied,
                    QStringLiteral("A %1 está somente para leitura (read-only): o programa não "
                                   "pode gravar nela.\r\nPermita a gravação nessa pasta%2 e abra "
                                   "o programa de novo.")
                        .arg(folderAsKnown(folder, true),
                             isDataFolder(folder) ? QStringLiteral(" (ou escolha outra na "
                                                                   "configuração DATA_DIR)")
                                                  : QString()));
    }
}

// The database and its journals, when they exist, must be readable and writable: opened
// read-only, the engine would leave journals behind that no later start could use.
void requireWritableFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (!QFileInfo::exists(file))
            continue;
        if (!accessible(file, R_OK))
            unreadable(file, false, errno);
        refuseMarked(file, false);
        if (!accessible(file, W_OK)) {
            requireWriting(file, false, errno);
            unavailable(win::kPermissionDenied,
                        QStringLiteral("O banco de dados \"%1\" está somente para leitura "
                                       "(read-only): o programa não pode gravar nele.\r\nPermita a "
                                       "gravação nesse arquivo e abra o programa de novo.")
                            .arg(native(file)));
        }
    }
}

// A folder of the program's own beside the database, for a file an upgrade, a re-key or a
// restore builds before it takes the database's name.
std::unique_ptr<common::WorkFolder> workFolderBeside(const QString& path) {
    return common::makeWorkFolder(QFileInfo(path).absolutePath(), path);
}

// What a start that was killed half-way left behind, as the program recorded it when it made
// it; the database itself is never among it, nor anything of the operator's.
void removeLeftovers(const QString& path) {
    common::clearUnfinishedWork(path);
}

// What the operator is told when a file took the database's name but the disk did not confirm
// the folder's new entry (`error`): what is done, what may come back if the computer is switched
// off now, and what to do.
QString notConfirmed(const QString& done, const QString& path, int error,
                     const QString& ifSwitchedOff) {
    return win::notConfirmedWords(done, QFileInfo(path).absolutePath(), error, ifSwitchedOff,
                                  QStringLiteral("antes de lançar dados, com o programa fechado "
                                                 "pelo botão Sair"));
}

// Read as it lies: a connection would leave the engine's log and its index beside a file no later
// connection clears (a dated copy).
bool opensWith(const QString& path, const QString& key) {
    if (key.isEmpty())
        return false;
    try {
        db::Database::openAsItLies(path, key);
        return true;
    } catch (const db::EngineError&) {
        return false;
    }
}

// The key opens no page of the file. When the newest dated copy found as the program wrote it
// opens with the key, the key is right and the file's first page is damaged; when it does not,
// the key is not this database's. Without such a copy nothing read tells the two apart (the engine
// refuses a damaged first page as it refuses a wrong key): the words then say both, and what to
// do for each, never that the key is wrong.
[[noreturn]] void wrongKey(const QString& path, const QString& key) {
    const QString copy = common::copyToGoBackTo(path).copy;
    if (!copy.isEmpty() && (opensWith(copy, key) || opensWith(copy, win::databaseKeyOldForm())))
        unavailable(db::kDamagedDatabase, common::damagedDatabaseMessage(path));
    const bool setting = !win::Settings::value(win::SettingKey::DatabaseKey).isEmpty();
    const QString theKey =
        setting ? QStringLiteral("a chave da configuração DATABASE_KEY")
                : QStringLiteral("a chave do arquivo \"%1\"").arg(native(win::keyFilePath()));
    const QString putItBack =
        setting ? QStringLiteral("Corrija a configuração DATABASE_KEY (ou retire-a, para usar o "
                                 "arquivo da chave \"%1\") e abra o programa de novo.")
                      .arg(native(win::keyFilePath()))
                : QStringLiteral("Se esse arquivo da chave foi trocado ou veio de outro "
                                 "computador, coloque de volta o arquivo da chave que acompanha "
                                 "este banco de dados e abra o programa de novo.");
    const QString keyAtFault = theKey + QStringLiteral(" não serve para ele");
    if (!copy.isEmpty())
        unavailable(db::kWrongKey,
                    QStringLiteral("O banco de dados \"%1\" não pôde ser aberto: %2. O banco de "
                                   "dados não foi alterado.\r\n%3")
                        .arg(native(path), win::wrongKeyText(keyAtFault, true), putItBack));
    unavailable(db::kWrongKey,
                QStringLiteral("O banco de dados \"%1\" não pôde ser aberto: %2. Sem uma cópia "
                               "dele que continue como o programa a gravou, não há como saber "
                               "qual das duas coisas aconteceu. O banco de dados não foi "
                               "alterado.\r\n%3 Se a chave é a dele, o banco de dados está "
                               "danificado: %4")
                    .arg(native(path), win::wrongKeyText(keyAtFault, false), putItBack,
                         common::copiesAdvice(path)));
}

// The operator's words for an engine's refusal to open or write the database at the start.
[[noreturn]] void cannotOpen(const db::EngineError& e, const QString& path, const QString& key) {
    using Refusal = db::EngineError::Refusal;
    switch (e.refusal()) {
    case Refusal::WrongKey:
        wrongKey(path, key);
    case Refusal::Damaged:
        unavailable(db::kDamagedDatabase, common::damagedDatabaseMessage(path));
    case Refusal::DiskFull:
        diskFull(path, {}, {}, e.systemError());
    case Refusal::NoPermission:
        unreadable(path, false);
    case Refusal::ReadOnly:
        requireWritableFolder(QFileInfo(path).absolutePath());
        requireWritableFiles(path);
        break;
    default:
        break;
    }
    // Another program, the disk, or a refusal of no kind of its own.
    unavailable(
        e.number(),
        QStringLiteral("O banco de dados \"%1\" não pôde ser aberto: %2.\r\n%3 e abra o "
                       "programa de novo. O banco de dados não foi alterado.")
            .arg(native(path),
                 win::databaseRefusalText(e, win::FileAct::Open, QFileInfo(path).absolutePath()),
                 win::databaseRemedy(e, win::FileAct::Open, {}, QFileInfo(path).absolutePath())));
}

// A copy of `bytes` into the database's folder failed for want of room, whatever code the engine
// or the system gave.
bool outOfRoom(const std::exception& error, const QString& path, qint64 bytes) {
    return common::failedForWantOfRoom(error, QFileInfo(path).absolutePath(), bytes);
}

// Makes the database from the template; the words for a folder the disk did not confirm (the
// key file's, the database's), if so. The mark of a first database under way is written before
// the key and removed once the database is in place: a start killed between them, or one that
// failed, leaves it for the next start, which finishes the work.
QString createFromTemplate(const QString& path) {
    const QString templatePath = win::templateDatabasePath();
    const QString creating = QStringLiteral("criar o banco de dados \"%1\"").arg(native(path));
    const QString noneMade = QStringLiteral("Nenhum banco de dados foi criado.");
    if (const int error = markFirstDatabase(path)) {
        if (win::outOfRoom(error))
            diskFull(path, creating, noneMade, error);
        unavailable(win::kPathFileAccessError,
                    QStringLiteral("Não foi possível %1: %2.\r\n%3 e abra o programa de novo. %4")
                        .arg(creating, win::refusedWrite(path, error),
                             win::remedyFor(error, win::FileAct::Write), noneMade));
    }
    int keyFolderError = 0;
    const QString key = win::makeDatabaseKey(&keyFolderError);
    QStringList words;
    if (keyFolderError)
        words << notConfirmed(
            QStringLiteral("O arquivo da chave do banco de dados \"%1\" foi criado")
                .arg(native(win::keyFilePath())),
            win::keyFilePath(), keyFolderError,
            QStringLiteral("ele pode não estar lá quando o programa for aberto de novo, e sem ele "
                           "o banco de dados não abre."));
    try {
        if (const int error = common::DatabaseReplacement(path, key).swap().folderError)
            words << notConfirmed(
                QStringLiteral("O banco de dados \"%1\" foi criado").arg(native(path)), path, error,
                QStringLiteral("ele pode não estar lá quando o programa for aberto de novo."));
    } catch (const std::exception& e) {
        removeLeftovers(path);
        if (outOfRoom(e, path, QFileInfo(templatePath).size()))
            diskFull(path, creating, noneMade, common::systemErrorOf(e));
        const QString cause = inSentence(describe(std::current_exception(), path));
        unavailable(
            win::kPathFileAccessError,
            QStringLiteral("Não foi possível criar o banco de dados \"%1\" a partir do "
                           "banco de dados do programa \"%2\": %3.\r\nCorrija isso e abra o "
                           "programa de novo. %4")
                .arg(native(path), native(templatePath), cause, noneMade));
    }
    clearFirstDatabaseMark(path);
    return words.join(QStringLiteral("\r\n\r\n"));
}

// The restore of the dated copy `copy` in the place of the missing database at `path` failed:
// with the system's error number `error`, or with `failure` (what the program raised). The words
// name the cause (room, the disk, a permission or a mark) and say that nothing was restored.
[[noreturn]] void restoreFailed(const QString& copy, const QString& path, int error,
                                std::exception_ptr failure = nullptr) {
    const QString folder = QFileInfo(path).absolutePath();
    const qint64 bytes = QFileInfo(copy).size();
    bool room = win::outOfRoom(error);
    int told = error;
    // The call the system refused, where the program's own error names it: its remedy is the
    // teller's.
    win::FileFailure call;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            room = common::failedForWantOfRoom(e, folder, bytes);
            told = common::systemErrorOf(e);
            if (const auto* own = dynamic_cast<const win::RunTimeError*>(&e))
                call = own->systemFailure();
        }
    } else if (!win::namesItsCause(error)) {
        // A code that names no cause of its own: the room left tells.
        room = common::lacksRoomFor(folder, bytes);
    }
    const QString nothingRestored =
        QStringLiteral("Nada foi restaurado: a cópia continua na pasta, e nenhum banco de dados "
                       "foi criado.");
    const QString restoring = QStringLiteral("restaurar a cópia \"%1\" como banco de dados %2")
                                  .arg(native(copy), asKnown(path));
    if (room)
        diskFull(path, restoring, nothingRestored, told);
    const QString cause = inSentence(failure ? describe(failure, path)
                                             : win::refusedWrite(win::databasePath(), error));
    unavailable(win::kPathFileAccessError,
                QStringLiteral("Não foi possível %1: %2.\r\n%3 e abra o programa de novo. %4")
                    .arg(restoring, cause,
                         call ? win::remedyOf(call)
                         : failure
                             ? QStringLiteral("Corrija isso")
                             : win::remedyFor(win::databasePath(), error, win::FileAct::Write),
                         nothingRestored));
}

// The dated copy `copy` to restore in the place of the missing database at `path` could not be
// opened or read (`error`): the copy is named, with the cause, never the database's folder.
[[noreturn]] void copyUnreadable(const QString& copy, const QString& path, int error) {
    unavailable(win::runTimeErrorOf(error),
                QStringLiteral("Não foi possível restaurar a cópia \"%1\" como banco de dados "
                               "%2: %3.\r\n%4 e abra o programa de novo. %5")
                    .arg(native(copy), asKnown(path), win::refusedRead(copy, error),
                         win::remedyFor(copy, error, win::FileAct::Read),
                         error == ENOENT
                             ? QStringLiteral("Nada foi restaurado, e nenhum banco de dados foi "
                                              "criado.")
                             : QStringLiteral("Nada foi restaurado: a cópia continua na pasta, e "
                                              "nenhum banco de dados foi criado.")));
}

// A dated copy copied beside the database for a restore, as the program knows it.
struct CopyToRestore {
    // The access the database had when the program took that copy (mode, owner, group, extended
    // attributes and ACL, from the record of the copies), when its bytes are the ones the program
    // wrote; none otherwise.
    std::optional<common::FileAccess> taken;
    // Those bytes are of a database damaged already (an earlier version's copy).
    bool damaged = false;
};

// Copies the dated copy `copy` beside the database for a restore, flushed.
CopyToRestore copyToRestore(const QString& copy, const common::DatabaseReplacement& restored,
                            const QString& path) {
    QByteArray digest;
    bool reading = false;
    if (const int error = common::copyFlushed(copy, restored.path(), &digest, &reading)) {
        if (reading)
            copyUnreadable(copy, path, error);
        restoreFailed(copy, path, error);
    }
    CopyToRestore copied{common::takenFrom(path, copy, digest)};
    copied.damaged = copied.taken && common::takenOfDamaged(path, copy, digest);
    return copied;
}

// Why the program's dated copy `copy` may not serve: it is of a database damaged already
// (`damaged`), it does not hold the bytes the program wrote, or it is not one the program took.
QString whyItMayNotServe(const QString& copy, const QString& path, bool damaged) {
    if (damaged)
        return QStringLiteral("essa cópia foi feita pelo programa e continua como ele a gravou, "
                              "mas de um banco de dados que já estava danificado (uma versão "
                              "anterior do programa fazia cópias sem conferir o banco de dados "
                              "antes): ela também está danificada, e partes dela não podem ser "
                              "lidas.");
    const std::optional<qint64> written = common::recordedSize(path, copy);
    if (const QString unread = common::unrecordedForWantOfTheRecord(path);
        !written && !unread.isEmpty())
        return QStringLiteral("essa cópia%1.").arg(unread);
    if (!written)
        return QStringLiteral("essa cópia não foi feita pelo programa (ou ele não a registrou, "
                              "como as de outro computador ou de uma versão anterior): ele não "
                              "sabe o que ela contém.");
    const qint64 size = QFileInfo(copy).size();
    // Shorter than written: a database cut short reads as damaged, so one that reads whole, of the
    // key of this one, is another database put under its name.
    if (size < *written &&
        (opensWith(copy, win::databaseKey()) || opensWith(copy, win::databaseKeyOldForm())))
        return QStringLiteral(
                   "essa cópia foi feita pelo programa, mas no lugar dela há agora outro "
                   "banco de dados, inteiro, que não é o que ele gravou (tem %1 bytes, "
                   "e ele gravou %2): alguém o copiou ou o restaurou com esse nome, e "
                   "ele pode não ter os dados que a cópia tinha.")
            .arg(size)
            .arg(*written);
    // No key opens it: a copy cut short and another's database of another key read alike.
    if (size < *written)
        return QStringLiteral("essa cópia foi feita pelo programa, mas não é mais a que ele "
                              "gravou: tem %1 bytes, e ele gravou %2, e ela não abre com a chave "
                              "deste banco de dados (ou ela foi cortada, ou outro arquivo foi "
                              "posto com esse nome); ela não pode servir como está.")
            .arg(size)
            .arg(*written);
    return QStringLiteral("essa cópia foi feita pelo programa, mas não é mais a que ele gravou: o "
                          "que ela contém mudou depois (um disco com defeito faz isso, ou alguém "
                          "a alterou), e ela pode estar danificada.");
}

// The copy that may serve instead of `copy` (the newest), `back` from the copies older than it,
// and the copies to move aside for the start to offer it; or that none may.
QString copyInstead(const QString& copy, const common::CopyBack& back, const QString& answer) {
    const QString reasons = common::passedOverWords(back);
    const QString why = reasons.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reasons);
    if (back.copy.isEmpty())
        return QStringLiteral("Nenhuma outra cópia dele na pasta pode servir em vez dela%1.")
            .arg(why);
    return QStringLiteral("A cópia mais recente que pode servir em vez dela é \"%1\"%2: para "
                          "restaurá-la, %3mova %4 para outra pasta e abra o programa de novo.")
        .arg(native(back.copy), why, answer,
             common::copiesNamed(QStringList{copy} + common::passedOverCopies(back)));
}

// The words before the question to restore `copy`, which may not serve (of a database damaged
// already, `damaged`, or not the bytes the program wrote): why, what the restore makes of the
// database, and the copy that may serve instead (`back`, from the copies older than it).
QString mayNotServe(const QString& copy, const QString& path, const common::CopyBack& back,
                    bool damaged) {
    const QString restored =
        damaged ? QStringLiteral("Se ela for restaurada, o banco de dados ficará danificado como "
                                 "ela.")
                : QStringLiteral("Se ela for restaurada, o banco de dados ficará só para o seu "
                                 "usuário (permissões 0600, sem ACL): as permissões, o grupo e a "
                                 "ACL que ele tinha não voltam, pois só uma cópia que o programa "
                                 "fez e que continua como ele a gravou os guarda.");
    return QStringLiteral("Atenção: %1 %2 %3\r\n")
        .arg(whyItMayNotServe(copy, path, damaged), restored,
             copyInstead(copy, back, QStringLiteral("responda Não, ")));
}

// Puts the copy built in `restored` in the place of a missing database: renamed, with the access
// the database had when the program took that copy (`taken`; readable and writable by its owner
// only otherwise). The words for a folder the disk did not confirm, if so.
QString restoreCopy(const QString& copy, common::DatabaseReplacement& restored,
                    const std::optional<common::FileAccess>& taken, const QString& path,
                    OperatorDatabase& result) {
    const common::Swapped swapped = restored.swap(taken.value_or(common::FileAccess{}));
    result.ownership = swapped.ownership;
    if (swapped.folderError)
        return notConfirmed(
            QStringLiteral("A cópia \"%1\" foi restaurada como banco de dados \"%2\"")
                .arg(native(copy), native(path)),
            path, swapped.folderError,
            QStringLiteral("o banco de dados pode voltar a faltar; a cópia continua "
                           "na pasta e pode ser restaurada de novo."));
    return {};
}

// A missing database: made at the first start; with dated copies beside it, the newest is
// restored when the operator wants it, and nothing new is made. It is copied beside before the
// question, so that the words say whether the bytes to be restored are the ones the program
// wrote.
void replaceMissing(const QString& path, const UpgradeObserver& observer,
                    OperatorDatabase& result) {
    const QStringList copies = common::databaseBackups(path);
    if (copies.isEmpty()) {
        // The key file is made with the first database: with it there, the folder that held
        // that database may be on a disk not connected, and a new one would hide it.
        // A first database begun and never put in place is finished instead.
        const QFileInfo keyFile(win::keyFilePath());
        if ((keyFile.exists() || keyFile.isSymLink()) && !firstDatabaseUnfinished(path) &&
            !(observer.createAnew && observer.createAnew(path)))
            unavailable(win::kFileNotFound,
                        QStringLiteral("A pasta de dados \"%1\" não tem o banco de dados \"%2\", "
                                       "e o arquivo da chave \"%3\" mostra que ele já foi criado "
                                       "antes: talvez a pasta fique num disco que não está "
                                       "conectado ou montado.\r\nConecte esse disco (ou corrija "
                                       "a configuração DATA_DIR) e abra o programa de novo; para "
                                       "começar com um banco de dados novo, vazio, abra o programa "
                                       "e responda Sim à pergunta. Nenhum banco de dados novo foi "
                                       "criado.")
                            .arg(native(QFileInfo(path).absolutePath()), native(path),
                                 native(keyFile.filePath())));
        // A database made anew never reads the engine's files of the one that went.
        const common::EngineFilesLeft left = common::engineFilesLeft(path);
        if (const int error = common::setAside(left))
            unavailable(win::kPathFileAccessError,
                        QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2.\r\n%3 "
                                       "e abra o programa de novo. Nenhum banco de dados foi "
                                       "criado.")
                            .arg(native(path), win::refusedWrite(left.files.first(), error),
                                 win::remedyFor(error, win::FileAct::Write)));
        QStringList words{common::engineFilesWords(left, true), createFromTemplate(path)};
        words.removeAll(QString());
        result.notConfirmed = words.join(QStringLiteral("\r\n\r\n"));
        return;
    }
    const QString& newest = copies.last();
    // The way back from the older copies, when the newest may not serve: not as the program wrote
    // it, or of a database damaged already (`damaged`). Such a copy is offered only with words
    // that say so and name the copy that may serve instead: the newest may still hold what no
    // older copy does, and the operator chooses, nothing being deleted or moved.
    std::optional<common::CopyBack> instead;
    bool damaged = false;
    if (observer.restoreCopy) {
        std::unique_ptr<common::DatabaseReplacement> restored;
        try {
            restored = std::make_unique<common::DatabaseReplacement>(path);
        } catch (const std::exception&) {
            restoreFailed(newest, path, 0, std::current_exception());
        }
        const CopyToRestore copied = copyToRestore(newest, *restored, path);
        damaged = copied.damaged;
        if (!copied.taken || damaged)
            instead = common::copyToGoBackTo(path, newest);
        // The engine's files of the database that went (the start holds the lock: no program
        // has them open) are set aside, named, before the copy takes its name.
        const common::EngineFilesLeft left = common::engineFilesLeft(path);
        QString before = instead ? mayNotServe(newest, path, *instead, damaged) : QString();
        if (left.any())
            before += common::engineFilesWords(left) + QStringLiteral("\r\n");
        if (observer.restoreCopy(newest, before)) {
            if (const int error = common::setAside(left))
                restoreFailed(newest, path, error);
            try {
                result.notConfirmed = restoreCopy(newest, *restored, copied.taken, path, result);
            } catch (const std::exception&) {
                restored.reset();
                restoreFailed(newest, path, 0, std::current_exception());
            }
            result.restoredFrom = newest;
            return;
        }
    } else if (common::CopyBack back = common::copyToGoBackTo(path); back.copy != newest) {
        // The way back from every copy passes the newest first (unless it went meanwhile).
        if (!back.passed.empty() && back.passed.front().path == newest) {
            damaged = back.passed.front().why == common::PassedOver::TakenDamaged;
            back.passed.erase(back.passed.begin());
        }
        instead = std::move(back);
    }
    const QString there =
        QStringLiteral("O banco de dados \"%1\" não existe. Há %2 cópia(s) dele na pasta \"%3\"; "
                       "a mais recente é \"%4\".\r\n")
            .arg(native(path))
            .arg(copies.size())
            .arg(native(QFileInfo(path).absolutePath()), native(newest));
    if (instead)
        unavailable(win::kFileNotFound,
                    there + QStringLiteral("Atenção: %1 %2 Nenhum banco de dados novo foi criado.")
                                .arg(whyItMayNotServe(newest, path, damaged),
                                     copyInstead(newest, *instead, {})));
    unavailable(win::kFileNotFound,
                there + QStringLiteral("Para voltar a ela, abra o programa de novo e aceite "
                                       "restaurá-la. Nenhum banco de dados novo foi criado."));
}

// A folder, a device or a FIFO in the database's place is no database, and opening a FIFO would
// hang the start: it is named for what it is and left alone.
void requireRegularFile(const QString& path) {
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return;
    const QString kind = S_ISDIR(entry.st_mode)    ? QStringLiteral("uma pasta")
                         : S_ISFIFO(entry.st_mode) ? QStringLiteral("um canal (FIFO)")
                         : S_ISSOCK(entry.st_mode) ? QStringLiteral("um soquete")
                                                   : QStringLiteral("um dispositivo");
    unavailable(win::kPathFileAccessError,
                QStringLiteral("No lugar do banco de dados \"%1\" há %2, não um arquivo: o "
                               "programa não o usa nem o altera.\r\nTire-o dessa pasta (ou "
                               "corrija a configuração DATA_DIR) e abra o programa de novo.")
                    .arg(native(path), kind));
}

void requireContent(const QString& path) {
    if (QFileInfo(path).size() > 0)
        return;
    unavailable(db::kDamagedDatabase,
                QStringLiteral("O banco de dados \"%1\" está vazio (0 bytes): o arquivo perdeu o "
                               "seu conteúdo, e o programa não o usa nem o altera.\r\n%2")
                    .arg(native(path), common::copiesAdvice(path)));
}

// How a refusal names the dated copy this start restored in the database's place.
QString restoredNow(const QString& copy) {
    return QStringLiteral("a cópia \"%1\", que foi restaurada agora").arg(native(copy));
}

// `restoredFrom`: the dated copy this start restored in the database's place, if any.
[[noreturn]] void refuseNewerVersion(const QString& path, const QString& restoredFrom) {
    const QString refusal =
        QStringLiteral("O banco de dados \"%1\" foi criado ou atualizado por uma versão mais nova "
                       "do programa VEQ, e esta versão não pode usá-lo sem perder ou estragar "
                       "dados.\r\nInstale essa versão do programa (ou uma mais nova) e abra-o de "
                       "novo. ")
            .arg(native(path));
    if (restoredFrom.isEmpty())
        unavailable(db::kCannotOpenDatabase,
                    refusal + QStringLiteral("O banco de dados não foi alterado, e nenhuma cópia "
                                             "dele foi feita."));
    unavailable(db::kCannotOpenDatabase,
                refusal + QStringLiteral("O banco de dados é %1 no lugar dele e continua na "
                                         "pasta; nada mais foi alterado.")
                              .arg(restoredNow(restoredFrom)));
}

// Nothing is built on a damaged file (an upgrade, a re-key), and no copy of it is taken to cost a
// copy that serves: the words lead back to one.
// A disk that fails to read it is told as the disk: the file may be whole. `db` reads the database
// at `path`, or a copy of it.
void refuseDamaged(db::Database& db, const QString& path) {
    try {
        common::requireSound(db, path);
    } catch (const db::EngineError& e) {
        if (e.refusal() == db::EngineError::Refusal::Damaged)
            unavailable(db::kDamagedDatabase, e.explanation());
        if (e.refusal() == db::EngineError::Refusal::DiskFailure)
            unavailable(win::kPathFileAccessError, e.explanation());
        cannotOpen(e, path, {});
    }
}

// Once what took the dated copy `taken` ends, however it ends, the copies the program took are
// pruned to those kept after a success: starts that fail again and again, with the database
// changed between them, pile no copies up.
class CopiesKept {
public:
    CopiesKept(QString path, QString taken) : path_(std::move(path)), taken_(std::move(taken)) {}
    ~CopiesKept() { common::keepNewestBackups(path_, taken_); }
    CopiesKept(const CopiesKept&) = delete;
    CopiesKept& operator=(const CopiesKept&) = delete;

private:
    QString path_;
    QString taken_;
};

// Re-keys a database keyed with the derived form of the key into one keyed with the raw key:
// a dated copy first (`copy`), then the re-keyed copy beside it, renamed over it once whole. The
// words for a folder the disk did not confirm, if so.
QString rekey(const QString& path, const QString& oldKey, const QString& key,
              const UpgradeObserver& observer, OperatorDatabase& result, QString& copy) {
    const auto step = [&](UpgradeStep s) {
        if (observer.beforeStep)
            observer.beforeStep(s);
    };
    step(UpgradeStep::Backup);
    copy = common::backupDatabase(path, oldKey);
    // However the re-key ends, no more copies stay than after one that succeeded.
    const CopiesKept kept(path, copy);
    step(UpgradeStep::FreshCopy);
    common::DatabaseReplacement rekeyed(path);
    db::Database::copyWithKey(path, oldKey, rekeyed.path(), key);
    step(UpgradeStep::Swap);
    const common::Swapped swapped = rekeyed.swap();
    result.ownership = swapped.ownership;
    if (swapped.folderError)
        return notConfirmed(
            QStringLiteral("O banco de dados \"%1\" foi preparado para esta versão do programa")
                .arg(native(path)),
            path, swapped.folderError,
            QStringLiteral("ele pode voltar à forma anterior, que o programa prepara de novo ao "
                           "ser aberto; a cópia \"%1\" guarda o banco de dados como estava.")
                .arg(native(copy)));
    return {};
}

QString describe(std::exception_ptr error, const QString& path) {
    try {
        std::rethrow_exception(error);
    } catch (const db::EngineError& e) {
        // The engine's own text is English: the operator gets what it means. A disk the engine's
        // check failed to read (requireSound()) is that check's; a refusal of no kind of its own
        // that the program explained is told in those words.
        using Refusal = db::EngineError::Refusal;
        if (e.refusal() == Refusal::DiskFailure && !e.explanation().isEmpty())
            return common::diskFailureText(path);
        if (e.refusal() == Refusal::Other && !e.explanation().isEmpty())
            return e.explanation();
        const QString folder = QFileInfo(path).absolutePath();
        return win::databaseRefusalText(e, win::FileAct::Write, folder) + QStringLiteral(". ") +
               win::databaseRemedy(e, win::FileAct::Write, {}, folder);
    } catch (const win::RunTimeError& e) {
        return e.description();
    } catch (const std::bad_alloc&) {
        return win::systemErrorText(ENOMEM, win::FileAct::Read);
    } catch (const std::exception&) {
        // Its text is the library's, in English: the operator gets none of it.
        return QStringLiteral("houve um erro inesperado no programa");
    }
}

// The re-key of the database at `path` failed (`error`): told as the re-key it is (no opening),
// naming the file as the operator knows it, the cause in the operator's words (never the
// engine's), and that the database is as it was. A damaged database is told as damaged, with the
// way back.
[[noreturn]] void rekeyFailed(std::exception_ptr error, const QString& path) {
    const QString toDo = QStringLiteral("preparar o banco de dados %1 para esta versão do programa")
                             .arg(asKnown(path));
    try {
        std::rethrow_exception(error);
    } catch (const db::EngineError& e) {
        if (e.refusal() == db::EngineError::Refusal::Damaged)
            unavailable(db::kDamagedDatabase, common::damagedDatabaseMessage(path));
        if (outOfRoom(e, path, QFileInfo(path).size()))
            diskFull(path, toDo, {}, e.systemError());
    } catch (const std::exception& e) {
        if (outOfRoom(e, path, QFileInfo(path).size()))
            diskFull(path, toDo, {}, common::systemErrorOf(e));
        // The program's own error that names the call the system refused: the teller's remedy.
        if (const auto* own = dynamic_cast<const win::RunTimeError*>(&e);
            own && own->systemFailure())
            unavailable(win::runTimeErrorOf(own->systemFailure().error),
                        QStringLiteral("Não foi possível %1: %2.\r\n%3 e abra o programa de novo. "
                                       "O banco de dados não foi alterado.")
                            .arg(toDo, inSentence(own->description()),
                                 win::remedyOf(own->systemFailure())));
    }
    QString cause = describe(error, path);
    if (!cause.endsWith(QLatin1Char('.')))
        cause += QLatin1Char('.');
    unavailable(win::kPathFileAccessError,
                QStringLiteral("Não foi possível %1: %2\r\nO banco de dados não foi alterado; "
                               "corrija o problema e abra o programa de novo.")
                    .arg(toDo, cause));
}

// Without a key nothing opens the database: the key file is missing.
void requireKey(const QString& path, const QString& key) {
    if (key.isEmpty())
        unavailable(win::kPathFileAccessError,
                    QStringLiteral("A chave do banco de dados \"%1\" não foi encontrada: falta o "
                                   "arquivo \"%2\".\r\nRestaure esse arquivo (ou informe a chave "
                                   "na configuração DATABASE_KEY) e abra o programa de novo.")
                        .arg(native(path), native(win::keyFilePath())));
}

// Opens the database for the program's work, once this start accepted it (or made it).
std::unique_ptr<db::Database> openAccepted(const QString& path, const QString& key) {
    try {
        return db::Database::open(path, key);
    } catch (const db::EngineError& e) {
        cannotOpen(e, path, key);
    }
}

// Re-keys a database keyed with the older form of the key, once this start accepted it, and opens
// it with its key.
std::unique_ptr<db::Database> rekeyAccepted(const QString& path, const QString& oldKey,
                                            const QString& key, const UpgradeObserver& observer,
                                            OperatorDatabase& result) {
    QString copy;
    try {
        result.notConfirmed = rekey(path, oldKey, key, observer, result, copy);
    } catch (const std::exception&) {
        removeLeftovers(path);
        rekeyFailed(std::current_exception(), path);
    }
    result.rekeyed = true;
    try {
        return db::Database::open(path, key);
    } catch (const db::EngineError&) {
        // The file is the re-keyed one now: no words may say it is as it was.
        const QString cause = inSentence(describe(std::current_exception(), path));
        unavailable(win::kPathFileAccessError,
                    QStringLiteral("O banco de dados %1 foi preparado para esta versão do "
                                   "programa, mas não pôde ser aberto em seguida: %2.\r\nCorrija "
                                   "isso e abra o programa de novo; ele já está preparado, e a "
                                   "cópia \"%3\" guarda o banco de dados como estava antes.")
                        .arg(asKnown(path), cause, native(copy)));
    }
}

// The template's schema version; none when the program folder holds no readable template.
std::optional<int> templateVersion() {
    return db::Database::plainFileUserVersion(win::templateDatabasePath());
}

// Without its template the program can neither make nor upgrade the database, nor tell a newer
// one: the start is refused before anything is opened or made.
void requireTemplate() {
    if (templateVersion())
        return;
    const QString templatePath = win::templateDatabasePath();
    // What the system says of it now: its open, then a read of its beginning.
    const int fd = ::open(QFile::encodeName(templatePath).constData(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        char header[100];
        if (::pread(fd, header, sizeof header, 0) < 0)
            error = errno;
        ::close(fd);
    }
    const QString nothingDone = QStringLiteral("Nenhum banco de dados foi criado nem alterado.");
    // A file there that the system would not give (a failing disk, a drive gone): that cause, not
    // an installation left half-done.
    if (error != 0 && error != ENOENT && error != ENOTDIR && !win::refusesPermission(error))
        unavailable(win::runTimeErrorOf(error),
                    QStringLiteral("O programa VEQ não pode ler o banco de dados do programa "
                                   "\"%1\", sem o qual ele não pode criar, atualizar nem conferir "
                                   "o banco de dados \"%2\": %3.\r\n%4 e abra o programa de "
                                   "novo. %5")
                        .arg(native(templatePath), native(win::databasePath()),
                             win::refusedRead(templatePath, error),
                             win::remedyFor(templatePath, error, win::FileAct::Read), nothingDone));
    if (win::refusesPermission(error))
        unavailable(win::kPermissionDenied,
                    QStringLiteral("O programa VEQ não pode ler o banco de dados do programa "
                                   "\"%1\", sem o qual ele não pode criar, atualizar nem conferir "
                                   "o banco de dados \"%2\": %3.\r\n%4 (ou que instale o "
                                   "programa de novo numa pasta que o seu usuário possa ler) e "
                                   "abra o programa de novo. %5")
                        .arg(native(templatePath), native(win::databasePath()),
                             win::refusedRead(templatePath, error),
                             win::remedyFor(templatePath, error, win::FileAct::Read), nothingDone));
    unavailable(win::kFileNotFound,
                QStringLiteral("O programa VEQ não está instalado por inteiro: %1 o banco de dados "
                               "do programa \"%2\", sem o qual ele não pode criar, atualizar nem "
                               "conferir o banco de dados \"%3\".\r\nInstale o programa de novo "
                               "(ou peça ao administrador do computador que o instale) e abra-o "
                               "de novo. %4")
                    .arg(QFileInfo::exists(templatePath)
                             ? QStringLiteral("não é possível ler")
                             : QStringLiteral("falta na pasta do programa"),
                         native(templatePath), native(win::databasePath()), nothingDone));
}

// The schema version this program writes: its template's (a newer template is a newer program),
// or its own where the program folder holds no readable template.
int programVersion() {
    return templateVersion().value_or(core::kSchemaVersion);
}

// The key that opens the database as it lies, with the connection that read it.
struct AcceptedKey {
    QString key;
    bool olderForm = false; // the key file's key in the form versions before the raw key used
    std::unique_ptr<db::Database> found;
};

// The start's key, or the key file's older form when only that opens it; otherwise the start is
// refused in the operator's words (a read the disk failed is the disk, not the key). Read as it
// lies: nothing is written to the file or beside it until the start accepts it.
AcceptedKey acceptedKey(const QString& path, const QString& key) {
    try {
        return {key, false, db::Database::openAsItLies(path, key)};
    } catch (const db::EngineError& e) {
        const QString oldKey = win::databaseKeyOldForm();
        if (e.refusal() != db::EngineError::Refusal::WrongKey || oldKey.isEmpty())
            cannotOpen(e, path, key);
        try {
            return {oldKey, true, db::Database::openAsItLies(path, oldKey)};
        } catch (const db::EngineError& older) {
            cannotOpen(older.refusal() == db::EngineError::Refusal::WrongKey ? e : older, path,
                       key);
        }
    }
}

// The schema version of the database `db` reads (the one at `path`), refused when a newer
// version of the program made it; `restoredFrom`: the copy this start restored, if any.
int acceptedVersion(db::Database& db, const QString& path, const QString& key,
                    const QString& restoredFrom) {
    int stored = 0;
    try {
        stored = db.userVersion();
    } catch (const db::EngineError& e) {
        cannotOpen(e, path, key);
    }
    if (stored > programVersion())
        refuseNewerVersion(path, restoredFrom);
    return stored;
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
    const CopiesKept kept(path, result.backupPath);

    step(UpgradeStep::FreshCopy, QStringLiteral("Preparando o novo banco de dados..."));
    common::DatabaseReplacement fresh(path, key);

    step(UpgradeStep::CarryOver, QStringLiteral("Transferindo os VEQs..."));
    {
        auto destino = db::Database::open(fresh.path(), key);
        const auto work = workFolderBeside(path);
        // The statements are read from a copy, so that the operator's file is only ever
        // replaced whole, never changed.
        const QString source = work->filePath(QStringLiteral("origem.MDB"));
        bool reading = false;
        if (const int error = common::copyFlushed(result.backupPath, source, nullptr, &reading))
            throw win::RunTimeError(
                win::outOfRoom(error) ? win::kDiskFull : win::kPathFileAccessError,
                QStringLiteral("não foi possível copiar o banco de dados para a pasta de trabalho: "
                               "%1")
                    .arg(win::causeOf({reading ? win::FileAct::Read : win::FileAct::Write,
                                       reading ? result.backupPath : QFileInfo(path).absolutePath(),
                                       error})));
        carryover::CarryOverOptions options;
        options.oldDatabasePath = source;
        options.oldDatabaseKey = key;
        options.folder = work->path();
        options.progress = [&](int done, int total) {
            if (observer.progress)
                observer.progress(QStringLiteral("Transferindo os VEQs..."), done, total);
        };
        result.statements = carryover::carryOver(*destino, options).statements;
    } // closed: its log is folded into the file and removed

    step(UpgradeStep::Swap, QStringLiteral("Concluindo..."), result.statements, result.statements);
    const common::Swapped swapped = fresh.swap();
    result.ownership = swapped.ownership;
    if (swapped.folderError)
        result.notConfirmed = notConfirmed(
            QStringLiteral("O banco de dados \"%1\" foi atualizado para a nova versão do programa")
                .arg(native(path)),
            path, swapped.folderError,
            QStringLiteral("ele pode voltar a ser o anterior, que o programa atualiza de novo ao "
                           "ser aberto; a cópia \"%1\" guarda o banco de dados anterior.")
                .arg(native(result.backupPath)));
}

// Opens the database that is there (restored by this start, maybe): refused when a newer version
// made it, upgraded when the template is newer. What a program stopped in the middle of a save
// left beside it is settled first (common::CrashLeftover). Until the start accepts the database
// (its key opens it, its version is this program's or older, and it passes the full integrity
// check), it is read as it lies: a refusal leaves it and what lies beside it as they were.
void openExisting(const QString& path, const UpgradeObserver& observer, OperatorDatabase& result) {
    requireContent(path);
    const QString key = win::databaseKey();
    requireKey(path, key);
    common::CrashLeftover left(path);
    try {
        const common::CrashLeftover::Settled settled =
            left.settle({key, win::databaseKeyOldForm()}, [&](db::Database& db) {
                acceptedVersion(db, path, key, result.restoredFrom);
            });
        result.leftover = settled.words;
        result.notConfirmed = settled.notConfirmed;
    } catch (const db::EngineError& e) {
        cannotOpen(e, path, key);
    }
    QString oldKey;
    bool upgradeDue = false;
    {
        const AcceptedKey accepted = acceptedKey(path, key);
        const int stored = acceptedVersion(*accepted.found, path, key, result.restoredFrom);
        const std::optional<int> newest = templateVersion();
        upgradeDue = newest && *newest > stored;
        if (accepted.olderForm)
            oldKey = accepted.key;
        // The start opens only a database that passes the full check: nothing is built on a
        // damaged file, and the copies stay as they are.
        refuseDamaged(*accepted.found, path);
    }
    std::unique_ptr<db::Database> current =
        oldKey.isEmpty() ? openAccepted(path, key)
                         : rekeyAccepted(path, oldKey, key, observer, result);
    // The record an earlier version kept of its log has nothing left to guard.
    (void)common::dropEarlierLogRecord(path);
    if (!upgradeDue) {
        result.db = std::move(current);
        return;
    }
    current.reset();
    try {
        upgrade(path, key, observer, result);
        result.how = DatabaseStart::Upgraded;
    } catch (const std::exception& e) {
        removeLeftovers(path);
        result.how = DatabaseStart::UpgradeFailed;
        // An error of the program's own names its cause already; the engine's and the system's
        // are measured against the room left.
        const auto* own = dynamic_cast<const win::RunTimeError*>(&e);
        const bool namesFullDisk = own && own->number() == win::kDiskFull;
        const int error = common::systemErrorOf(e);
        const QString folder = QFileInfo(path).absolutePath();
        result.failure = !namesFullDisk && outOfRoom(e, path, QFileInfo(path).size())
                             ? QStringLiteral("%1%2. %3.")
                                   .arg(win::noRoomOnDiskOf(folder, true, error),
                                        win::roomOnDiskTells(error, folder)
                                            ? QStringLiteral(" (livres: %1)").arg(freeSpace(folder))
                                            : QString(),
                                        win::noRoomRemedy(error, folder))
                             : describe(std::current_exception(), path);
    }
    if (result.how != DatabaseStart::Upgraded) {
        try {
            result.db = openAccepted(path, key);
        } catch (const win::RunTimeError& e) {
            // The upgrade's own failure comes first: the reopen failed after it, often for the
            // same cause.
            QString failure = result.failure;
            if (!failure.endsWith(QLatin1Char('.')))
                failure += QLatin1Char('.');
            throw win::RunTimeError(
                e.number(), QStringLiteral("Não foi possível atualizar o banco de dados %1 para a "
                                           "nova versão do programa: %2\r\n%3")
                                .arg(asKnown(path), failure, e.description()));
        }
        return;
    }
    try {
        result.db = db::Database::open(path, key);
    } catch (const db::EngineError&) {
        // The file is the upgraded one now: no words may say it is as it was.
        const QString cause = inSentence(describe(std::current_exception(), path));
        unavailable(win::kPathFileAccessError,
                    QStringLiteral("O banco de dados %1 foi atualizado para a nova versão do "
                                   "programa, mas não pôde ser aberto em seguida: %2.\r\nCorrija "
                                   "isso e abra o programa de novo; ele já está atualizado, e a "
                                   "cópia \"%3\" guarda o banco de dados anterior.")
                        .arg(asKnown(path), cause, native(result.backupPath)));
    }
}

} // namespace

void prepareDataFolder() {
    requireWritableFolder(win::dataDir());
}

void requireProgramTemplate() {
    requireTemplate();
}

OperatorDatabase openOperatorDatabase(const UpgradeObserver& observer) {
    OperatorDatabase result;
    requireTemplate();
    prepareDataFolder();
    // The file the database's name stands for, its links followed. A link to nothing is refused,
    // unless dated copies of its file lie where it points (the file is gone, not the medium): a
    // new database made in its place would hide the operator's, on a medium not mounted.
    const QString path = common::databaseFile(win::databasePath(), [](const QString& target) {
        return common::databaseBackups(target).isEmpty();
    });
    if (QFileInfo(path).absolutePath() != QDir(win::dataDir()).absolutePath())
        requireWritableFolder(QFileInfo(path).absolutePath());
    requireRegularFile(path);
    requireWritableFiles(path);
    removeLeftovers(path);
    win::clearKeyFileLeftover();
    if (QFileInfo::exists(path))
        clearFirstDatabaseMark(path);

    if (!QFileInfo::exists(path)) {
        replaceMissing(path, observer, result);
        if (result.restoredFrom.isEmpty()) {
            result.how = DatabaseStart::Created;
            result.db = openAccepted(path, win::databaseKey());
            return result;
        }
    }
    try {
        openExisting(path, observer, result);
    } catch (const win::RunTimeError& e) {
        // A refusal after this start restored a copy says so: the database is that copy now.
        if (result.restoredFrom.isEmpty() ||
            e.description().contains(restoredNow(result.restoredFrom)))
            throw;
        throw win::RunTimeError(
            e.number(), e.description() +
                            QStringLiteral("\r\nAntes disso, a cópia \"%1\" foi restaurada no "
                                           "lugar do banco de dados \"%2\"; ela continua na pasta.")
                                .arg(native(result.restoredFrom), native(path)));
    }
    return result;
}

} // namespace veq::shell
