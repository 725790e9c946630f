#include "common/CrashLeftover.h"

#include "common/DatabaseBackup.h"
#include "common/DatabaseIntegrity.h"
#include "common/DatabaseReplacement.h"
#include "common/EarlierLog.h"
#include "common/FolderFlush.h"
#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::common {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool regularFile(const QString& path, qint64* size = nullptr) {
    struct stat about {};
    if (::lstat(QFile::encodeName(path).constData(), &about) != 0 || !S_ISREG(about.st_mode))
        return false;
    if (size)
        *size = about.st_size;
    return true;
}

// The engine's journal header: a magic of eight bytes, then the number of pages it holds, written
// once they are on the disk and before the first page of the file is overwritten.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

enum class JournalState { None, Empty, Written };

// What the journal at `journal` holds for the engine: nothing it reads (none, or a first byte of
// zero), a save that had not begun to write the file (no pages recorded yet, or no header the
// engine takes: the engine then only deletes it), or pages the file may need back.
JournalState journalState(const QString& journal) {
    qint64 size = 0;
    if (!regularFile(journal, &size) || size == 0)
        return JournalState::None;
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return JournalState::Written; // not told apart: kept whole, the engine left to read it
    const QByteArray header = file.read(12);
    if (header.isEmpty() || header.at(0) == '\0')
        return JournalState::None;
    if (header.size() < 12 ||
        !header.startsWith(QByteArray(reinterpret_cast<const char*>(kJournalMagic), 8)))
        return JournalState::Empty;
    return header.mid(8, 4) == QByteArray(4, '\0') ? JournalState::Empty : JournalState::Written;
}

// Whether another program holds a lock on the database now (its save is under way, its journal
// no crash's). Asked before any connection of this process holds the file: closing the
// descriptor drops every lock this process holds on it.
bool lockedByAnother(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // The engine's lock bytes: the pending byte, the reserved byte and the shared range.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;
    probe.l_len = 512;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

[[noreturn]] void refuse(int number, const QString& words) {
    throw win::RunTimeError(number, words);
}

// A key of `keys` that opens the file with `open`; a wrong key for all raises the first refusal.
std::unique_ptr<db::Database>
openWithKeys(const QStringList& keys,
             const std::function<std::unique_ptr<db::Database>(const QString&)>& open) {
    std::optional<db::EngineError> wrong;
    for (const QString& key : keys) {
        if (key.isEmpty())
            continue;
        try {
            return open(key);
        } catch (const db::EngineError& e) {
            if (e.refusal() != db::EngineError::Refusal::WrongKey)
                throw;
            if (!wrong)
                wrong = e;
        }
    }
    if (wrong)
        throw *wrong;
    throw db::EngineError(db::kWrongKey, QStringLiteral("No key to open the database."))
        .at({}, {}, db::EngineError::Refusal::WrongKey);
}

// How a way of reading the database came out: sound, damaged (a page that does not read, an index
// that does not match its table), or opened by none of the keys (a first page damaged reads so).
enum class Reading { Sound, Damaged, NoKey };

// Opens the database with `open` (with each of `keys` in turn), hands it to `accept` (which raises
// to refuse the start), then checks it whole. `noKey` keeps the first refusal of the keys.
Reading readingOf(const QStringList& keys,
                  const std::function<std::unique_ptr<db::Database>(const QString&)>& open,
                  const std::function<void(db::Database&)>& accept, const QString& path,
                  std::optional<db::EngineError>& noKey) {
    try {
        auto db = openWithKeys(keys, open);
        accept(*db);
        requireSound(*db, path);
        return Reading::Sound;
    } catch (const db::EngineError& e) {
        if (e.refusal() == db::EngineError::Refusal::WrongKey) {
            if (!noKey)
                noKey = e;
            return Reading::NoKey;
        }
        if (e.refusal() != db::EngineError::Refusal::Damaged)
            throw;
        return Reading::Damaged;
    }
}

} // namespace

// The names the file and what lay beside it are kept under: "VEQ-VUREZ-interrompido-20261218-
// 093000.MDB", with the leftover's suffix, free for both.
CrashLeftover::DatedNames CrashLeftover::datedNames(const QString& path, const QString& suffix) {
    const QFileInfo database(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString file = database.dir().filePath(
            QStringLiteral("%1-interrompido-%2%3.%4")
                .arg(database.completeBaseName(), stamp,
                     n > 1 ? QStringLiteral("_%1").arg(n) : QString(), database.suffix()));
        const DatedNames names{file, file + suffix, file + QStringLiteral("-shm")};
        struct stat about {};
        const auto taken = [&](const QString& name) {
            return ::lstat(QFile::encodeName(name).constData(), &about) == 0;
        };
        if (!taken(names.file) && !taken(names.leftover) && !taken(names.index))
            return names;
    }
}

CrashLeftover::CrashLeftover(const QString& databasePath) : path_(databaseFile(databasePath)) {
    const QString wal = path_ + QStringLiteral("-wal");
    const QString journal = path_ + QStringLiteral("-journal");
    if (regularFile(wal) && db::Database::logInUse(path_)) {
        kind_ = Kind::LiveLog;
        leftover_ = wal;
        return;
    }
    if (regularFile(wal)) {
        const db::Database::LogSaves saves = db::Database::savesInLog(path_);
        if (saves.read + saves.afterDamage > 0) {
            kind_ = Kind::Log;
            leftover_ = wal;
            afterDamage_ = saves.afterDamage;
            switch (earlierLogOwner(path_)) {
            case EarlierLogOwner::File:
                known_ = true;
                break;
            case EarlierLogOwner::Another:
                preferWithout_ = true;
                break;
            case EarlierLogOwner::Unknown:
                break;
            case EarlierLogOwner::Unreadable:
                unreadable_ = true;
                break;
            }
            return;
        }
        // A log without a save: nothing of it is read; the engine removes it when the start opens
        // the file.
    }
    const JournalState state = journalState(journal);
    if (state == JournalState::None || lockedByAnother(path_))
        return;
    kind_ = Kind::Journal;
    leftover_ = journal;
    reachedFile_ = state == JournalState::Written;
    // Nothing of a save that had not begun to write the file is needed, whatever file lies there.
    known_ = !reachedFile_;
}

CrashLeftover::Settled CrashLeftover::settle(const QStringList& keys,
                                             const std::function<void(db::Database&)>& accept) {
    const QString folder = QFileInfo(path_).absolutePath();
    const QString unchanged =
        QStringLiteral("Nada foi alterado: o banco de dados e o arquivo \"%1\" continuam como "
                       "estavam.")
            .arg(native(leftover_));
    switch (kind_) {
    case Kind::None:
        return {};
    case Kind::LiveLog:
        refuse(db::kCannotOpenDatabase,
               QStringLiteral("O banco de dados \"%1\" está aberto por outro programa, que grava "
                              "nele pelo arquivo \"%2\". Este programa grava cada alteração no "
                              "próprio banco de dados e não pode usá-lo ao mesmo tempo que esse "
                              "outro.\r\nFeche o outro programa e abra este de novo. Nada foi "
                              "alterado.")
                   .arg(native(path_), native(leftover_)));
    case Kind::Journal:
    case Kind::Log:
        break;
    }
    if (unreadable_)
        refuse(win::kPathFileAccessError, diskFailureMessage(path_));

    // A journal of a save that wrote nothing into the file: the file is whole as it lies.
    if (kind_ == Kind::Journal && !reachedFile_) {
        std::optional<db::EngineError> noKey;
        const Reading reading = readingOf(
            keys, [&](const QString& key) { return db::Database::openAsItLies(path_, key); },
            accept, path_, noKey);
        if (reading == Reading::NoKey)
            throw *noKey;
        if (reading == Reading::Damaged)
            refuse(db::kDamagedDatabase, damagedDatabaseMessage(path_));
        if (::unlink(QFile::encodeName(leftover_).constData()) != 0 && errno != ENOENT)
            refuse(win::runTimeErrorOf(errno),
                   QStringLiteral("Não foi possível apagar o arquivo \"%1\", que uma gravação "
                                  "interrompida deixou ao lado do banco de dados \"%2\" sem nada "
                                  "dela: %3.\r\n%4 e abra o programa de novo. O banco de dados "
                                  "não foi alterado.")
                       .arg(native(leftover_), native(path_), win::refusedWrite(leftover_, errno),
                            win::remedyFor(leftover_, errno, win::FileAct::Write)));
        Settled settled;
        if (const int error = flushFolder(folder))
            settled.notConfirmed = win::folderNotConfirmed(folder, error);
        return settled;
    }

    const QString suffix =
        kind_ == Kind::Journal ? QStringLiteral("-journal") : QStringLiteral("-wal");
    const QString index = path_ + QStringLiteral("-shm");
    // The file with what lay beside read in, in a copy of both beside the database.
    std::unique_ptr<DatabaseReplacement> readIn;
    std::optional<db::EngineError> noKey;
    bool damage = false;
    const auto withLeftover = [&] {
        try {
            readIn = std::make_unique<DatabaseReplacement>(path_);
        } catch (const win::RunTimeError& e) {
            refuse(e.number(),
                   QStringLiteral("Não foi possível preparar a leitura do arquivo \"%1\" no banco "
                                  "de dados \"%2\": %3.\r\nCorrija isso e abra o programa de novo. "
                                  "%4")
                       .arg(native(leftover_), native(path_), e.description(), unchanged));
        }
        for (const auto& [from, to] :
             {std::pair{path_, readIn->path()}, std::pair{leftover_, readIn->path() + suffix}}) {
            bool reading = false;
            if (const int error = copyFlushed(from, to, nullptr, &reading)) {
                const win::FileFailure failure{reading ? win::FileAct::Read : win::FileAct::Write,
                                               reading ? from : folder, error};
                refuse(win::outOfRoom(error) ? win::kDiskFull : win::runTimeErrorOf(error),
                       QStringLiteral("Não foi possível copiar o banco de dados \"%1\" e o arquivo "
                                      "\"%2\", para ler esse arquivo no banco de dados: %3.\r\n%4 "
                                      "e abra o programa de novo. %5")
                           .arg(native(path_), native(leftover_), win::causeOf(failure),
                                win::remedyOf(failure), unchanged));
            }
        }
        // The engine reads it in as the connection opens: the journal's pages put back, or the
        // log's saves, which the switch to the rollback journal then writes into the file.
        try {
            auto db = openWithKeys(keys, [&](const QString& key) {
                return db::Database::openAsItIs(readIn->path(), key);
            });
            db->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (const db::EngineError& e) {
            // Told by the reading that follows.
            if (e.refusal() != db::EngineError::Refusal::Damaged &&
                e.refusal() != db::EngineError::Refusal::WrongKey)
                throw;
        }
        const Reading reading = readingOf(
            keys,
            [&](const QString& key) { return db::Database::openAsItLies(readIn->path(), key); },
            accept, path_, noKey);
        damage = damage || reading == Reading::Damaged;
        if (reading != Reading::Sound)
            readIn.reset();
        return reading == Reading::Sound;
    };
    const auto withoutLeftover = [&] {
        const Reading reading = readingOf(
            keys, [&](const QString& key) { return db::Database::openAsItLies(path_, key); },
            accept, path_, noKey);
        damage = damage || reading == Reading::Damaged;
        return reading == Reading::Sound;
    };
    enum class Way { None, ReadIn, LeftOut };
    Way chosen = Way::None;
    if (preferWithout_)
        chosen = withoutLeftover() ? Way::LeftOut : withLeftover() ? Way::ReadIn : Way::None;
    else
        chosen = withLeftover() ? Way::ReadIn : withoutLeftover() ? Way::LeftOut : Way::None;
    // No way of reading it opens with any key: the key is told (the start's words for a key tell
    // a first page damaged apart).
    if (chosen == Way::None && noKey && !damage)
        throw *noKey;
    if (chosen == Way::None)
        refuse(db::kDamagedDatabase,
               QStringLiteral("O banco de dados \"%1\" não pôde ser aberto: ele não passa na "
                              "conferência completa, nem com o arquivo \"%2\" que %3 deixou ao "
                              "lado dele, nem sem esse arquivo. %4\r\n%5")
                   .arg(native(path_), native(leftover_),
                        kind_ == Kind::Journal
                            ? QStringLiteral("uma gravação interrompida")
                            : QStringLiteral("uma versão anterior do programa, interrompida,"),
                        unchanged, copiesAdvice(path_)));

    Settled settled;
    const DatedNames names = datedNames(path_, suffix);
    const bool indexThere = regularFile(index);
    const auto confirm = [&](int error) {
        if (error != 0 && settled.notConfirmed.isEmpty())
            settled.notConfirmed = win::folderNotConfirmed(folder, error);
    };
    if (chosen == Way::LeftOut) {
        // Kept whole under dated names, never deleted: the index first (a log without its index
        // is still whole).
        for (const auto& [from, to] :
             {std::pair{index, names.index}, std::pair{leftover_, names.leftover}}) {
            if (from == index && !indexThere)
                continue;
            if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) !=
                0) {
                const int error = errno;
                refuse(win::runTimeErrorOf(error),
                       QStringLiteral("Não foi possível guardar com outro nome o arquivo \"%1\", "
                                      "ao lado do banco de dados \"%2\": %3.\r\n%4 e abra o "
                                      "programa de novo. O banco de dados não foi alterado.")
                           .arg(native(from), native(path_), win::refusedWrite(from, error),
                                win::remedyFor(from, error, win::FileAct::Write)));
            }
        }
        confirm(flushFolder(folder));
        settled.words = leftOutWords(names, indexThere);
        return settled;
    }

    // Where the leftover is not known to be the file's (or only a copy keeps some of its saves),
    // the file and the leftover as they lay are kept first, whole.
    const bool keepFirst = !known_ || afterDamage_ > 0;
    if (keepFirst) {
        for (const auto& [from, to] :
             {std::pair{path_, names.file}, std::pair{leftover_, names.leftover}}) {
            bool reading = false;
            if (const int error = copyFlushed(from, to, nullptr, &reading)) {
                QFile::remove(names.file);
                const win::FileFailure failure{reading ? win::FileAct::Read : win::FileAct::Write,
                                               reading ? from : folder, error};
                refuse(win::outOfRoom(error) ? win::kDiskFull : win::runTimeErrorOf(error),
                       QStringLiteral("Não foi possível guardar uma cópia do banco de dados \"%1\" "
                                      "e do arquivo \"%2\", como estão, antes de ler esse arquivo "
                                      "no banco de dados: %3.\r\n%4 e abra o programa de novo. "
                                      "%5")
                           .arg(native(path_), native(leftover_), win::causeOf(failure),
                                win::remedyOf(failure), unchanged));
            }
        }
        confirm(flushFolder(folder));
    }
    Swapped swapped;
    try {
        swapped = readIn->swapOver({leftover_, index});
    } catch (const win::RunTimeError& e) {
        refuse(e.number(),
               QStringLiteral("Não foi possível ler no banco de dados \"%1\" o arquivo \"%2\": "
                              "%3.\r\nCorrija isso e abra o programa de novo. %4")
                   .arg(native(path_), native(leftover_), e.description(), unchanged));
    }
    confirm(swapped.folderError);
    if (!swapped.ownership.isEmpty())
        settled.notConfirmed +=
            (settled.notConfirmed.isEmpty() ? QString() : QStringLiteral("\r\n")) +
            swapped.ownership;
    if (keepFirst)
        settled.words = readInWords(names);
    return settled;
}

QString CrashLeftover::readInWords(const DatedNames& names) const {
    const QString database = QFileInfo(path_).fileName();
    const QString wayBack =
        QStringLiteral("feche o programa sem lançar dados, dê ao arquivo \"%1\" o nome \"%2\" "
                       "(sem o arquivo \"%3\") e abra o programa de novo.")
            .arg(native(names.file), database, native(names.leftover));
    const QString kept =
        QStringLiteral("Antes disso, o banco de dados e esse arquivo foram guardados como estavam, "
                       "em \"%1\" e \"%2\".")
            .arg(native(names.file), native(names.leftover));
    if (kind_ == Kind::Journal)
        return QStringLiteral("Da última vez, o programa foi interrompido no meio de uma gravação "
                              "(o computador desligou, ou o programa foi fechado à força). Essa "
                              "gravação não tinha sido concluída e foi desfeita com o arquivo "
                              "\"%1\", que ela deixou ao lado do banco de dados \"%2\": o banco "
                              "de dados tem todas as gravações concluídas antes dela.\r\n%3 Se "
                              "depois da interrupção outro banco de dados (uma cópia) foi posto no "
                              "lugar deste, ele é o arquivo \"%4\": para voltar a ele, %5")
            .arg(native(leftover_), native(path_), kept, native(names.file), wayBack);
    const QString damaged =
        afterDamage_ > 0
            ? QStringLiteral(" %1 gravação(ões) desse arquivo, depois de um trecho danificado "
                             "dele, não puderam ser lidas: só a cópia \"%2\" as guarda. Guarde-a "
                             "e peça ajuda ao suporte para recuperá-las.")
                  .arg(afterDamage_)
                  .arg(native(names.leftover))
            : QString();
    if (known_)
        return QStringLiteral("O banco de dados \"%1\" tinha ao lado o arquivo \"%2\", com "
                              "gravações que uma versão anterior do programa deixou nele ao ser "
                              "interrompida; elas foram lidas no banco de dados.%3 %4")
            .arg(native(path_), native(leftover_), damaged, kept);
    return QStringLiteral("O banco de dados \"%1\" tinha ao lado o arquivo \"%2\", com gravações "
                          "que uma versão anterior do programa deixou ao ser interrompida, e o "
                          "registro dessa versão não diz que elas foram feitas neste banco de "
                          "dados. Elas foram lidas nele, e ele passou na conferência completa.%3"
                          "\r\n%4 Se depois da interrupção outro banco de dados (uma cópia) foi "
                          "posto no lugar deste e essas gravações não são dele, volte a ele: %5")
        .arg(native(path_), native(leftover_), damaged, kept, wayBack);
}

QString CrashLeftover::leftOutWords(const DatedNames& names, bool index) const {
    const QString aside =
        index ? QStringLiteral("foi guardado com o nome \"%1\", com o seu índice \"%2\"")
                    .arg(native(names.leftover), native(names.index))
              : QStringLiteral("foi guardado com o nome \"%1\"").arg(native(names.leftover));
    if (kind_ == Kind::Journal)
        return QStringLiteral("Da última vez, o programa foi interrompido no meio de uma gravação, "
                              "que deixou ao lado do banco de dados \"%1\" o arquivo \"%2\". Com "
                              "esse arquivo, o banco de dados não passa na conferência completa "
                              "(ele não é deste banco de dados: outro, uma cópia, foi posto no "
                              "lugar depois da interrupção); sem ele, passa. O banco de dados foi "
                              "aberto como estava, e o arquivo %3.")
            .arg(native(path_), native(leftover_), aside);
    const QString why =
        preferWithout_
            ? QStringLiteral("e o registro dessa versão diz que elas foram feitas em outro banco "
                             "de dados, que estava neste lugar (outro, uma cópia, foi posto no "
                             "lugar dele depois da interrupção)")
            : QStringLiteral("e com elas o banco de dados não passa na conferência completa (elas "
                             "não são deste banco de dados)");
    return QStringLiteral("O banco de dados \"%1\" tinha ao lado o arquivo \"%2\", com gravações "
                          "que uma versão anterior do programa deixou ao ser interrompida, %3. "
                          "Elas não foram lidas: o banco de dados foi aberto como estava, e o "
                          "arquivo %4. Só ele guarda essas gravações, que voltam se ele for "
                          "posto, com o nome \"%5\", ao lado do banco de dados em que foram "
                          "feitas.")
        .arg(native(path_), native(leftover_), why, aside, QFileInfo(leftover_).fileName());
}

} // namespace veq::common
