#include "platform/win/SystemError.h"

#include "platform/db/EngineFile.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::win {

namespace {

// The act's verb, for words that name what the system or the engine refused.
const char* verbOf(FileAct act) {
    switch (act) {
    case FileAct::Read:
        return "ler";
    case FileAct::Write:
        return "gravar";
    case FileAct::Open:
        return "abrir";
    case FileAct::Lock:
        return "travar";
    case FileAct::MakeFolder:
        return "criar";
    }
    return "usar";
}

// A failing device, as what the act was doing when it failed.
QString deviceFailure(FileAct act) {
    switch (act) {
    case FileAct::Read:
        return QStringLiteral("erro de leitura na unidade");
    case FileAct::Write:
    case FileAct::MakeFolder:
        return QStringLiteral("erro de gravação na unidade");
    default:
        return QStringLiteral("erro de leitura ou gravação na unidade");
    }
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The attribute flags (chattr's) of the file or folder at `path`, never through a link; 0 when
// they cannot be read. Asked without opening it: the file may be the database a connection holds,
// and closing a descriptor of it would drop the connection's locks.
int attributeFlagsOf(const QString& path) {
    struct statx about {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, 0, &about) != 0)
        return 0;
    const auto has = [&about](unsigned long long attribute) {
        return (about.stx_attributes_mask & attribute) && (about.stx_attributes & attribute);
    };
    return (has(STATX_ATTR_IMMUTABLE) ? FS_IMMUTABLE_FL : 0) |
           (has(STATX_ATTR_APPEND) ? FS_APPEND_FL : 0);
}

} // namespace

QString systemErrorText(int error, FileAct act) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre na unidade");
    case EDQUOT:
        return QStringLiteral("a cota de espaço do seu usuário nessa unidade acabou");
    case EFBIG:
        return QStringLiteral("o arquivo ficou maior do que a unidade aceita");
    case EIO:
        return deviceFailure(act) + QStringLiteral(" (falha do dispositivo ou da mídia)");
    case EROFS:
        return QStringLiteral("a unidade está protegida contra gravação (somente leitura)");
    case EACCES:
    case EPERM:
        switch (act) {
        case FileAct::Read:
            return QStringLiteral("o seu usuário não tem permissão para lê-lo");
        case FileAct::Write:
            return QStringLiteral("o seu usuário não tem permissão para gravar ou apagar nessa "
                                  "pasta");
        case FileAct::Open:
            return QStringLiteral("o seu usuário não tem permissão para abri-lo (ou para entrar "
                                  "na pasta dele)");
        case FileAct::Lock:
            return QStringLiteral("o seu usuário não tem permissão para abrir o arquivo da trava");
        case FileAct::MakeFolder:
            return QStringLiteral("o seu usuário não tem permissão para criar pastas nessa pasta");
        }
        break;
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome");
    case EEXIST:
        // The program makes new files only under names of its own: one there is not its.
        return QStringLiteral("no lugar dele, ou do arquivo com \".novo\" no fim do nome que o "
                              "programa usa para gravá-lo, há um arquivo, uma pasta ou um atalho "
                              "que não é do programa");
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return QStringLiteral("a unidade não está conectada ou foi retirada");
    case ESTALE:
    case ENOTCONN:
        return QStringLiteral("a unidade (de rede ou removível) não está mais acessível: a "
                              "conexão com ela caiu ou ela foi retirada");
    case ELOOP:
        return QStringLiteral("um atalho (link simbólico) no caminho leva de volta a si mesmo, "
                              "direto ou por outros atalhos");
    case ENAMETOOLONG:
        return QStringLiteral("o caminho é longo demais");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais no sistema");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso por outro programa");
    case ENOMEM:
        return QStringLiteral("falta memória no computador");
    default:
        break;
    }
    return QStringLiteral("o sistema não deixou %1 (erro %2 do sistema de arquivos)")
        .arg(QLatin1String(verbOf(act)))
        .arg(error);
}

bool outOfRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

bool namesItsCause(int error) {
    return outOfRoom(error) || error == EIO || refusesWriting(error) || notThere(error) ||
           error == EMFILE || error == ENFILE;
}

bool refusesPermission(int error) {
    return error == EACCES || error == EPERM;
}

bool refusesWriting(int error) {
    return refusesPermission(error) || error == EROFS;
}

bool notThere(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
        return true;
    default:
        return false;
    }
}

int runTimeErrorOf(int error) {
    if (outOfRoom(error))
        return kDiskFull;
    return refusesPermission(error) ? kPermissionDenied : kPathFileAccessError;
}

QString noRoomOnDiskOf(const QString& folder, bool dataFolder) {
    return QStringLiteral("não há espaço livre no disco da pasta %1\"%2\"")
        .arg(dataFolder ? QStringLiteral("de dados ") : QString(), native(folder));
}

QString noRoomRemedy() {
    return QStringLiteral("Libere espaço nesse disco");
}

namespace {

// The folder `path`, or the nearest one above it that is there: the disk a folder still to be
// made would be on.
QString nearestFolder(const QString& path) {
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(folder).isDir() && folder != QStringLiteral("/"))
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

// Every entry for files (inode) on the disk of `folder` is taken while bytes are left there: a
// file or folder made there is refused as if the disk were full. Disks that keep no count of them
// (a count of 0) never run out.
bool entriesTaken(const QString& folder) {
    return db::fileEntriesTaken(nearestFolder(folder));
}

// No entries for files left on a disk (`where`: "o disco da pasta X"), for a sentence that may go
// on with what the entry was needed for; the remedy says that bytes are left.
QString noEntriesOn(const QString& where) {
    return QStringLiteral("não há entradas livres para arquivos novos (inodes) n%1").arg(where);
}

const char* const kNoEntriesRemedy =
    "Esse disco chegou ao limite de quantidade de arquivos, embora ainda tenha espaço livre: "
    "apague nele arquivos que não servem mais ou use outro disco";

} // namespace

WantOfRoom wantOfRoom(int error, const QString& folder) {
    switch (error) {
    case EDQUOT:
        return WantOfRoom::Quota;
    case EFBIG:
        return WantOfRoom::FileSize;
    case ENOSPC:
        return !folder.isEmpty() && entriesTaken(folder) ? WantOfRoom::Entries : WantOfRoom::Bytes;
    default:
        return WantOfRoom::Bytes;
    }
}

QString noRoomOnDiskOf(const QString& folder, bool dataFolder, int error) {
    const QString where =
        QStringLiteral("o disco da pasta %1\"%2\"")
            .arg(dataFolder ? QStringLiteral("de dados ") : QString(), native(folder));
    switch (wantOfRoom(error, folder)) {
    case WantOfRoom::Quota:
        return QStringLiteral("a cota de espaço do seu usuário n%1 acabou").arg(where);
    case WantOfRoom::FileSize:
        // Room is left: the file would grow past the size one file may have on that disk.
        return QStringLiteral("%1 não aceita arquivos do tamanho necessário").arg(where);
    case WantOfRoom::Entries:
        return noEntriesOn(where);
    case WantOfRoom::Bytes:
        break;
    }
    return noRoomOnDiskOf(folder, dataFolder);
}

QString noRoomRemedy(int error, const QString& folder) {
    switch (wantOfRoom(error, folder)) {
    case WantOfRoom::Quota:
    case WantOfRoom::FileSize:
        return remedyFor(error, FileAct::Write);
    case WantOfRoom::Entries:
        return QString::fromUtf8(kNoEntriesRemedy);
    case WantOfRoom::Bytes:
        break;
    }
    return noRoomRemedy();
}

bool roomOnDiskTells(int error, const QString& folder) {
    return wantOfRoom(error, folder) == WantOfRoom::Bytes;
}

namespace {

QString dataSize(qint64 bytes) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .formattedDataSize(std::max<qint64>(bytes, 0), 1, QLocale::DataSizeSIFormat);
}

} // namespace

QString roomLeftFor(const QString& folder, qint64 needed) {
    const QStorageInfo disk(folder);
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    return QStringLiteral("livres: %1; é preciso pelo menos %2")
        .arg(free < 0 ? QStringLiteral("?") : dataSize(free), dataSize(needed));
}

qint64 roomTakenBy(const QString& folder, std::initializer_list<qint64> bytes) {
    const QStorageInfo disk(folder);
    const qint64 block = disk.isValid() && disk.blockSize() > 0 ? disk.blockSize() : 4096;
    qint64 room = 0;
    for (const qint64 size : bytes)
        room += std::max<qint64>(1, (std::max<qint64>(size, 0) + block - 1) / block) * block;
    return room;
}

QString folderNotConfirmed(const QString& folder, int error) {
    return folderNotConfirmed(folder,
                              error == 0 ? QString() : systemErrorText(error, FileAct::Write));
}

QString folderNotConfirmed(const QString& folder, const QString& cause) {
    return QStringLiteral("o disco não confirmou a gravação da pasta \"%1\"%2")
        .arg(native(folder), cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause));
}

QString notConfirmedRemedy(int error) {
    // A cause the system named has its own remedy; without one, the disk is to be checked.
    return error != 0 && namesItsCause(error) ? remedyFor(error, FileAct::Write)
                                              : QStringLiteral("Verifique o disco dessa pasta");
}

QString notConfirmedWords(const QString& done, const QString& folder, int error,
                          const QString& ifSwitchedOff, const QString& then) {
    return QStringLiteral("%1, mas %2: se o computador for desligado agora, %3\r\n%4 %5.")
        .arg(done, folderNotConfirmed(folder, error), ifSwitchedOff, notConfirmedRemedy(error),
             then);
}

QString asSentence(QString words) {
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// One remedy serves every act: the words before have named what was refused.
QString remedyFor(int error, FileAct /*act*/) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("Libere espaço nessa unidade");
    case EFBIG:
        return QStringLiteral("Use uma unidade que aceite arquivos desse tamanho");
    case EDQUOT:
        return QStringLiteral("Apague arquivos seus que não servem mais nessa unidade ou peça ao "
                              "administrador do computador uma cota maior");
    case EIO:
        return QStringLiteral("Verifique o disco (ou a unidade) dessa pasta");
    case EROFS:
        return QStringLiteral("Libere essa unidade para gravação");
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return QStringLiteral("Conecte essa unidade");
    case ESTALE:
    case ENOTCONN:
        return QStringLiteral("Conecte essa unidade de novo (ou confira a rede, se ela for de "
                              "rede)");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Feche os programas que não estiver usando (ou reinicie o "
                              "computador)");
    case EACCES:
        return QStringLiteral("Peça essa permissão ao administrador do computador");
    case ENOENT:
        return QStringLiteral("Confira essa pasta");
    case EEXIST:
        return QStringLiteral("Tire esse arquivo de lá (mova-o para outra pasta)");
    default:
        // A mark (EPERM) or another refusal: the words before say what it is and who lifts it.
        return QStringLiteral("Corrija isso");
    }
}

namespace {
// A file or folder not found (or no cause known): the file gone from its folder.
bool gone(int error) {
    return error == 0 || error == ENOENT || error == ENOTDIR;
}
} // namespace

QString wrongKeyText(const QString& keyAtFault, bool certain) {
    // The engine refuses a damaged first page as it refuses a key that is not the file's.
    return certain ? keyAtFault
                   : QStringLiteral("ou %1, ou o começo do banco de dados está danificado")
                         .arg(keyAtFault);
}

QString databaseRefusalText(const db::EngineError& error, FileAct act, const QString& folder) {
    using Refusal = db::EngineError::Refusal;
    // "da pasta \"X\"" or "na pasta \"X\"": the data folder by name when the caller knows it.
    const auto thePasta = [&](const char* preposition) {
        return folder.isEmpty()
                   ? QStringLiteral("%1 pasta de dados").arg(QLatin1String(preposition))
                   : QStringLiteral("%1 pasta \"%2\"")
                         .arg(QLatin1String(preposition), QDir::toNativeSeparators(folder));
    };
    // An open the engine refused is an open, whatever the caller was about to do with it.
    if (error.number() == db::kCannotOpenDatabase)
        act = FileAct::Open;
    const auto theDatabase = [](FileAct doing) {
        return doing == FileAct::Write
                   ? QStringLiteral("gravar no banco de dados")
                   : QStringLiteral("%1 o banco de dados").arg(QLatin1String(verbOf(doing)));
    };
    switch (error.refusal()) {
    case Refusal::Replaced:
        return QStringLiteral("o arquivo do banco de dados %1 foi trocado por outro, ou tirado de "
                              "lá, enquanto o programa estava aberto (por uma cópia posta no "
                              "lugar dele, por exemplo): o programa não grava num arquivo que não "
                              "é mais o que ele abriu")
            .arg(thePasta("da"));
    case Refusal::DiskFailure: {
        // The call the engine says failed names the act best: an open or a save fails reading too.
        using Call = db::EngineError::FailedCall;
        const FileAct failing = error.failedCall() == Call::Read    ? FileAct::Read
                                : error.failedCall() == Call::Write ? FileAct::Write
                                                                    : act;
        return QStringLiteral("o disco %1 não permitiu %2 (%3: falha do dispositivo ou da mídia)")
            .arg(thePasta("da"), theDatabase(failing), deviceFailure(failing));
    }
    case Refusal::DiskFull:
        if (error.systemError() == EDQUOT)
            return QStringLiteral("a cota de espaço do seu usuário no disco %1 acabou")
                .arg(thePasta("da"));
        if (error.systemError() == EFBIG)
            return QStringLiteral("o banco de dados ficou maior do que o disco %1 aceita para um "
                                  "arquivo")
                .arg(thePasta("da"));
        if (!folder.isEmpty())
            return noRoomOnDiskOf(folder, false, error.systemError());
        return QStringLiteral("não há espaço livre no disco %1").arg(thePasta("da"));
    case Refusal::ReadOnly:
        if (error.systemError() == EROFS)
            return QStringLiteral("o disco %1 está protegido contra gravação (somente leitura): o "
                                  "sistema não deixa gravar no banco de dados")
                .arg(thePasta("da"));
        return QStringLiteral("o banco de dados (ou a pasta dele) está somente para leitura: o "
                              "sistema não deixa gravar nele");
    case Refusal::NoPermission:
        return QStringLiteral("o seu usuário não tem permissão para %1%2")
            .arg(theDatabase(act),
                 act == FileAct::Write ? QStringLiteral(" (ou na pasta dele)") : QString());
    case Refusal::Busy:
        return QStringLiteral("o banco de dados está em uso por outro programa");
    case Refusal::Damaged:
        return QStringLiteral("o banco de dados está danificado: partes dele não podem mais ser "
                              "lidas");
    case Refusal::WrongKey:
        return QStringLiteral("o banco de dados não abre mais com a chave do programa: %1")
            .arg(wrongKeyText(QStringLiteral("o arquivo da chave foi trocado"), false));
    case Refusal::NotThere:
        // A file or folder not found is told as the file gone, below; a medium not there is so.
        if (!gone(error.systemError()))
            return QStringLiteral("o disco %1 não está conectado ou foi retirado")
                .arg(thePasta("da"));
        break;
    default:
        break;
    }
    // The engine was refused a call on a file for a cause of the system's own (too many files
    // open, say): told by its number's words, never as a file gone.
    if (error.refusal() == Refusal::Other && error.systemError() != 0 &&
        error.failedCall() != db::EngineError::FailedCall::Unknown)
        return QStringLiteral("o sistema não deixou %1 %2: %3")
            .arg(theDatabase(act), thePasta("na"), systemErrorText(error.systemError(), act));
    // A refused open with no cause the system names now: the file is there (else the refusal
    // names no failed call), and the engine could not open it, or the files it keeps beside it,
    // for writing.
    if (act == FileAct::Open && error.refusal() == Refusal::Other &&
        error.failedCall() != db::EngineError::FailedCall::Unknown)
        return QStringLiteral("o sistema não deixou abrir para gravação o banco de dados, ou o "
                              "arquivo que ele cria ao lado dele a cada gravação (com \"-journal\" "
                              "no fim do nome), %1 (o disco dessa pasta pode ter falhado ou ter "
                              "sido desconectado)")
            .arg(thePasta("na"));
    if (act == FileAct::Open)
        return QStringLiteral("o arquivo do banco de dados sumiu %1 ou o sistema não deixou "
                              "abri-lo (outro programa pode tê-lo movido ou apagado, ou o disco "
                              "dessa pasta pode ter sido desconectado)")
            .arg(thePasta("da"));
    // Only where a call on the file failed may the disk be the cause; else the engine refused
    // for a cause of its own, and the file was read and written as it should be.
    if (error.failedCall() != db::EngineError::FailedCall::Unknown)
        return QStringLiteral("o banco de dados não conseguiu %1 o arquivo %2 (o disco dessa "
                              "pasta pode estar com defeito ou ter sido desconectado)")
            .arg(act == FileAct::Read ? QStringLiteral("ler") : QStringLiteral("ler ou gravar"),
                 thePasta("na"));
    return QStringLiteral("o banco de dados recusou %1 por uma causa própria, não por uma falha "
                          "do disco")
        .arg(act == FileAct::Read ? QStringLiteral("a leitura dos dados")
                                  : QStringLiteral("a gravação dos dados"));
}

namespace {
// The remedy, or the restart that replaces it, with what the caller does next (`next`) after it.
QString remedyThen(const QString& remedy, const QString& restart, const QString& next) {
    if (next.isEmpty())
        return restart.isEmpty() ? remedy : restart;
    return restart.isEmpty() ? remedy + QStringLiteral(" e ") + next + QLatin1Char('.')
                             : restart + QLatin1Char('.');
}
} // namespace

QString databaseRemedy(const db::EngineError& error, FileAct act, const QString& next,
                       const QString& folder) {
    using Refusal = db::EngineError::Refusal;
    if (error.number() == db::kCannotOpenDatabase)
        act = FileAct::Open;
    // Damage and a key that no longer opens the file are told by the start, which tells them
    // apart and knows the copies: the program is opened again, whatever the caller was doing.
    QString restart;
    QString remedy;
    switch (error.refusal()) {
    case Refusal::DiskFailure:
        remedy = QStringLiteral("Verifique o disco dessa pasta");
        break;
    case Refusal::DiskFull:
        remedy = noRoomRemedy(error.systemError(), folder);
        break;
    case Refusal::NotThere:
        remedy = gone(error.systemError()) ? QStringLiteral("Confira essa pasta e o seu disco")
                                           : remedyFor(error.systemError(), act);
        break;
    case Refusal::ReadOnly:
        remedy = error.systemError() == EROFS
                     ? remedyFor(EROFS, act)
                     : QStringLiteral("Permita a gravação no banco de dados e na pasta dele");
        break;
    case Refusal::NoPermission:
        remedy = QStringLiteral("Peça essa permissão ao administrador do computador");
        break;
    case Refusal::Busy:
        remedy = QStringLiteral("Feche o outro programa que o usa");
        break;
    case Refusal::Damaged:
        restart = QStringLiteral("Feche o programa e abra-o de novo: ele dirá onde estão as cópias "
                                 "do banco de dados");
        break;
    case Refusal::WrongKey:
        restart = QStringLiteral("Feche o programa e abra-o de novo: ele dirá qual das duas coisas "
                                 "aconteceu e o que fazer");
        break;
    case Refusal::Replaced:
        restart = QStringLiteral("Feche o programa e abra-o de novo, para que ele use o banco de "
                                 "dados que está agora na pasta");
        break;
    default:
        if (error.refusal() == Refusal::Other && error.systemError() != 0 &&
            error.failedCall() != db::EngineError::FailedCall::Unknown)
            remedy = remedyFor(error.systemError(), act);
        else if (act == FileAct::Open && error.refusal() == Refusal::Other &&
                 error.failedCall() != db::EngineError::FailedCall::Unknown)
            remedy = QStringLiteral("Verifique o disco dessa pasta e as permissões dela");
        else if (act == FileAct::Open)
            remedy = QStringLiteral("Confira essa pasta e o seu disco");
        else if (error.failedCall() != db::EngineError::FailedCall::Unknown)
            remedy = QStringLiteral("Verifique o disco dessa pasta");
        else
            // The start checks the whole database and tells what it finds.
            restart = next.isEmpty()
                          ? QStringLiteral("Feche o programa e abra-o de novo, para que ele "
                                           "confira o banco de dados; se a recusa continuar, "
                                           "comunique-a ao suporte")
                          : QStringLiteral("Feche o programa e abra-o de novo, para que ele "
                                           "confira o banco de dados, e %1; se a recusa "
                                           "continuar, comunique-a ao suporte")
                                .arg(next);
        break;
    }
    return remedyThen(remedy, restart, next);
}

QString markAgainstWriting(const QString& path, bool folder) {
    const int flags = attributeFlagsOf(path);
    const char* words =
        flags & FS_IMMUTABLE_FL
            ? (folder
                   ? "está marcada como imutável (atributo i, de chattr +i): o sistema não deixa "
                     "criar, substituir nem apagar arquivos nela"
                   : "está marcado como imutável (atributo i, de chattr +i): o sistema não deixa "
                     "alterá-lo nem substituí-lo, nem mesmo ao administrador")
        : flags & FS_APPEND_FL
            ? (folder
                   ? "só aceita arquivos novos (atributo a, de chattr +a): o sistema não deixa "
                     "substituir arquivos nela"
                   : "só aceita acréscimos no fim (atributo a, de chattr +a): o sistema não deixa "
                     "substituí-lo")
            : nullptr;
    if (!words)
        return {};
    return QStringLiteral("%1. Peça ao administrador do computador que retire essa marca (chattr "
                          "-%2 \"%3\")")
        .arg(QString::fromUtf8(words), QString(QLatin1Char(flags & FS_IMMUTABLE_FL ? 'i' : 'a')),
             native(path));
}

QString ownerInASharedFolder(const QString& file) {
    struct stat folder {};
    struct stat entry {};
    if (::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &folder) != 0 ||
        !(folder.st_mode & S_ISVTX) || ::lstat(QFile::encodeName(file).constData(), &entry) != 0 ||
        entry.st_uid == ::geteuid() || folder.st_uid == ::geteuid())
        return {};
    if (const passwd* owner = ::getpwuid(entry.st_uid))
        return QString::fromLocal8Bit(owner->pw_name);
    return QString::number(entry.st_uid);
}

QString refusedWrite(const QString& name, int error) {
    const QString file = replacedFile(name);
    const QString folder = QFileInfo(file).absolutePath();
    const bool linked = file != QFileInfo(name).absoluteFilePath();
    const QString link =
        linked ? QStringLiteral(
                     "o arquivo \"%1\" é um atalho (link simbólico) para o arquivo \"%2\", e ")
                     .arg(native(name), native(file))
               : QString();
    const QString theFile = linked ? QStringLiteral("esse arquivo")
                                   : QStringLiteral("o arquivo \"%1\"").arg(native(file));
    const QString theFolder =
        QStringLiteral("%1 \"%2\"")
            .arg(linked ? QStringLiteral("a pasta desse arquivo,") : QStringLiteral("a pasta"),
                 native(folder));
    const QString comma = linked ? QStringLiteral(",") : QString();
    switch (error) {
    case EPERM:
    case EACCES: {
        // The file, then its folder: marked immutable or append-only, which not even root
        // may change until the mark is lifted.
        if (const QString mark = markAgainstWriting(file, false); !mark.isEmpty())
            return link + theFile + QLatin1Char(' ') + mark;
        if (const QString mark = markAgainstWriting(folder, true); !mark.isEmpty())
            return link + theFolder + comma + QLatin1Char(' ') + mark;
        if (const QString owner = ownerInASharedFolder(file); !owner.isEmpty())
            return link + QStringLiteral("%1 é do usuário \"%2\", e %3%4 é compartilhada de "
                                         "modo que cada usuário só pode substituir ou apagar os "
                                         "próprios arquivos nela")
                              .arg(theFile, owner, theFolder, comma);
        // A folder on the way the user may not enter: that one refuses, not the file's own
        // (which may not even be there yet).
        if (const QString closed = error == EACCES ? closedFolderAbove(file) : QString();
            !closed.isEmpty())
            return link + QStringLiteral("o seu usuário não tem permissão para entrar na pasta "
                                         "\"%1\", onde fica esse arquivo")
                              .arg(native(closed));
        if (error == EACCES)
            return link +
                   QStringLiteral("o seu usuário não tem permissão para gravar n%1").arg(theFolder);
        return link + QStringLiteral("o sistema não permitiu gravar n%1 (falta de permissão)")
                          .arg(theFolder);
    }
    case EROFS:
        return link + QStringLiteral("%1%2 está numa unidade protegida contra gravação (somente "
                                     "leitura)")
                          .arg(theFolder, comma);
    case ENOSPC:
        if (entriesTaken(folder))
            return link + QStringLiteral("não há entradas livres para arquivos novos (inodes) na "
                                         "unidade d%1, embora ainda haja espaço livre nela")
                              .arg(theFolder);
        return link + QStringLiteral("não há espaço livre na unidade d%1").arg(theFolder);
    case EDQUOT:
        return link + QStringLiteral("a cota de espaço do seu usuário na unidade d%1 acabou")
                          .arg(theFolder);
    case EFBIG:
        return link + QStringLiteral("a unidade d%1 não aceita arquivos do tamanho que %2 teria")
                          .arg(theFolder, linked ? QStringLiteral("esse arquivo")
                                                 : QStringLiteral("o arquivo"));
    default:
        return link + QStringLiteral("%1 não pôde ser gravado: %2")
                          .arg(theFile, systemErrorText(error, FileAct::Write));
    }
}

QString refusedRead(const QString& name, int error) {
    const QString file = replacedFile(name);
    const bool linked = file != QFileInfo(name).absoluteFilePath();
    switch (error) {
    case EPERM:
    case EACCES: {
        // A folder on the way the user may not enter (on the way to where a link leads): that
        // one refuses, not the file's own mode.
        const QString closed = closedFolderAbove(name);
        if (!closed.isEmpty() && linked)
            return QStringLiteral("esse arquivo é um atalho (link simbólico) para \"%1\", e o seu "
                                  "usuário não tem permissão para entrar na pasta \"%2\", onde "
                                  "ele fica")
                .arg(native(file), native(closed));
        if (!closed.isEmpty())
            return QStringLiteral("o seu usuário não tem permissão para entrar na pasta \"%1\", "
                                  "onde fica esse arquivo")
                .arg(native(closed));
        if (linked)
            return QStringLiteral(
                       "esse arquivo é um atalho (link simbólico) para o arquivo \"%1\", "
                       "e o seu usuário não tem permissão para lê-lo")
                .arg(native(file));
        // Another user's file: whose it is, as that user is the one who may let it be read.
        if (struct stat entry{}; ::lstat(QFile::encodeName(file).constData(), &entry) == 0 &&
                                 entry.st_uid != ::geteuid()) {
            const passwd* owner = ::getpwuid(entry.st_uid);
            return QStringLiteral("esse arquivo é do usuário \"%1\", e o seu usuário não tem "
                                  "permissão para lê-lo")
                .arg(owner ? QString::fromLocal8Bit(owner->pw_name)
                           : QString::number(entry.st_uid));
        }
        return QStringLiteral("o seu usuário não tem permissão para ler esse arquivo");
    }
    case ENOENT:
        return QStringLiteral("esse arquivo não está mais na pasta (foi movido ou apagado "
                              "enquanto o programa o lia)");
    case EIO:
        if (QFileInfo(name).isDir())
            return QStringLiteral("o disco dela não permitiu lê-la: %1")
                .arg(systemErrorText(EIO, FileAct::Read));
        return QStringLiteral("o disco dessa pasta não permitiu ler esse arquivo: %1")
            .arg(systemErrorText(EIO, FileAct::Read));
    default:
        return systemErrorText(error, FileAct::Read);
    }
}

QString remedyFor(const QString& name, int error, FileAct act) {
    // Entries for files, not bytes, ran out where the file was to be made.
    if (error == ENOSPC &&
        wantOfRoom(error, QFileInfo(name).isDir() ? name : QFileInfo(name).absolutePath()) ==
            WantOfRoom::Entries)
        return QString::fromUtf8(kNoEntriesRemedy);
    if (!refusesPermission(error))
        return remedyFor(error, act);
    if (act == FileAct::Write && !ownerInASharedFolder(replacedFile(name)).isEmpty())
        return QStringLiteral("Peça a esse usuário (ou ao administrador do computador) que tire "
                              "esse arquivo dessa pasta ou passe a posse dele ao seu usuário");
    // The words before named the folder the user may not enter, or what the user may not do.
    if (!closedFolderAbove(name).isEmpty())
        return QStringLiteral("Peça ao administrador do computador que dê ao seu usuário "
                              "permissão para entrar nessa pasta");
    switch (act) {
    case FileAct::Read:
        return QStringLiteral("Peça ao administrador do computador que dê ao seu usuário "
                              "permissão para ler esse arquivo");
    case FileAct::Open:
        // Opened to be read and written: both are asked for, of the file or of the folder.
        return QStringLiteral("Peça ao dono (ou ao administrador do computador) que dê ao seu "
                              "usuário permissão para ler e gravar %1")
            .arg(QFileInfo(name).isDir() ? QStringLiteral("nessa pasta")
                                         : QStringLiteral("esse arquivo"));
    default:
        return remedyFor(error, act);
    }
}

namespace {

// A folder the system would not make (`folder`, in the folder above it): that folder above, the
// one the new folder was to be made in, is named with why.
QString folderNotMade(const QString& folder, int error) {
    const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
    switch (error) {
    case EPERM:
    case EACCES: {
        if (const QString mark = markAgainstWriting(parent, true); !mark.isEmpty())
            return QStringLiteral("a pasta \"%1\", onde ela seria criada, %2")
                .arg(native(parent), mark);
        if (const QString closed = closedFolderAbove(folder); !closed.isEmpty())
            return QStringLiteral("o seu usuário não tem permissão para entrar na pasta \"%1\", "
                                  "onde ela seria criada")
                .arg(native(closed));
        return QStringLiteral("o seu usuário não tem permissão para criar pastas na pasta \"%1\"")
            .arg(native(parent));
    }
    case EROFS:
        return QStringLiteral("a pasta \"%1\", onde ela seria criada, está numa unidade "
                              "protegida contra gravação (somente leitura)")
            .arg(native(parent));
    case ENOSPC:
        if (entriesTaken(parent))
            return QStringLiteral("não há entradas livres para arquivos novos (inodes) na unidade "
                                  "da pasta \"%1\", onde ela seria criada, embora ainda haja "
                                  "espaço livre nela")
                .arg(native(nearestFolder(parent)));
        return QStringLiteral("não há espaço livre na unidade da pasta \"%1\", onde ela seria "
                              "criada")
            .arg(native(parent));
    case EFBIG:
        // A folder takes no more than a block: the system refused it a size of its own.
        return QStringLiteral("a unidade da pasta \"%1\", onde ela seria criada, não aceita o "
                              "tamanho que ela teria")
            .arg(native(parent));
    case EDQUOT:
        return QStringLiteral("a cota de espaço do seu usuário na unidade da pasta \"%1\", onde "
                              "ela seria criada, acabou")
            .arg(native(parent));
    case EIO:
        return QStringLiteral("o disco da pasta \"%1\" não permitiu criá-la: %2")
            .arg(native(parent), systemErrorText(EIO, FileAct::MakeFolder));
    case ENOTDIR:
        return QStringLiteral("\"%1\" é um arquivo, não uma pasta").arg(native(folder));
    default:
        return QStringLiteral("a pasta \"%1\" não pôde ser criada: %2")
            .arg(native(folder), systemErrorText(error, FileAct::MakeFolder));
    }
}

// A folder the system would not let the program write in (`folder`, which is there): named with
// why.
QString refusedWriteIn(const QString& folder, int error) {
    switch (error) {
    case EPERM:
    case EACCES: {
        if (const QString mark = markAgainstWriting(folder, true); !mark.isEmpty())
            return QStringLiteral("a pasta \"%1\" %2").arg(native(folder), mark);
        if (const QString closed = closedFolderAbove(folder + QStringLiteral("/."));
            !closed.isEmpty())
            return QStringLiteral("o seu usuário não tem permissão para entrar na pasta \"%1\"")
                .arg(native(closed));
        return QStringLiteral("o seu usuário não tem permissão para gravar na pasta \"%1\"")
            .arg(native(folder));
    }
    case EROFS:
        return QStringLiteral("a pasta \"%1\" está numa unidade protegida contra gravação "
                              "(somente leitura)")
            .arg(native(folder));
    case ENOSPC:
        if (entriesTaken(folder))
            return QStringLiteral("não há entradas livres para arquivos novos (inodes) na unidade "
                                  "da pasta \"%1\", embora ainda haja espaço livre nela")
                .arg(native(folder));
        return QStringLiteral("não há espaço livre na unidade da pasta \"%1\"").arg(native(folder));
    case EFBIG:
        return QStringLiteral("a unidade da pasta \"%1\" não aceita arquivos do tamanho que o "
                              "arquivo teria")
            .arg(native(folder));
    case EDQUOT:
        return QStringLiteral("a cota de espaço do seu usuário na unidade da pasta \"%1\" acabou")
            .arg(native(folder));
    case EIO:
        return QStringLiteral("o disco da pasta \"%1\" não permitiu gravar nela: %2")
            .arg(native(folder), systemErrorText(EIO, FileAct::Write));
    default:
        return QStringLiteral("o sistema não deixou gravar na pasta \"%1\": %2")
            .arg(native(folder), systemErrorText(error, FileAct::Write));
    }
}

// The lock file `lock` that could not be made or opened: one there that the user may not open
// is another user's or has had its permissions taken away; one that could not be made is told as
// a file that could not be written in its folder.
QString lockRefused(const QString& lock, int error) {
    struct stat entry {};
    const bool there = ::lstat(QFile::encodeName(lock).constData(), &entry) == 0;
    if (there && refusesPermission(error))
        return systemErrorText(error, FileAct::Lock) +
               QStringLiteral(" (ela pertence a outro usuário ou teve as permissões retiradas)");
    if (there)
        return QStringLiteral("o sistema não deixou abri-la: %1")
            .arg(systemErrorText(error, FileAct::Lock));
    return refusedWrite(lock, error);
}

} // namespace

QString causeOf(const FileFailure& failure) {
    switch (failure.act) {
    case FileAct::Read:
    case FileAct::Open:
        return refusedRead(failure.path, failure.error);
    case FileAct::Write:
        // A write in a folder (a file made there and gone with its failure) names the folder.
        if (QFileInfo(failure.path).isDir())
            return refusedWriteIn(failure.path, failure.error);
        return refusedWrite(failure.path, failure.error);
    case FileAct::MakeFolder:
        return folderNotMade(failure.path, failure.error);
    case FileAct::Lock:
        return lockRefused(failure.path, failure.error);
    }
    return systemErrorText(failure.error, failure.act);
}

QString remedyOf(const FileFailure& failure) {
    switch (failure.act) {
    case FileAct::MakeFolder:
        if (refusesPermission(failure.error) && closedFolderAbove(failure.path).isEmpty() &&
            markAgainstWriting(QFileInfo(QDir::cleanPath(failure.path)).absolutePath(), true)
                .isEmpty())
            return QStringLiteral("Peça ao administrador do computador que dê ao seu usuário "
                                  "permissão para criar pastas nessa pasta");
        break;
    case FileAct::Lock:
        // A lock file the user may not open may be another's live lock, which no table of this
        // computer lists: only whoever knows no program is open on the data removes it.
        if (refusesPermission(failure.error) && QFileInfo(failure.path).isFile())
            return QStringLiteral("Se nenhum programa VEQ estiver aberto sobre esses dados, neste "
                                  "ou em outro computador, apague esse arquivo (ou peça a quem "
                                  "cuida do computador que o apague)");
        break;
    default:
        break;
    }
    return remedyFor(failure.path, failure.error,
                     failure.act == FileAct::Lock ? FileAct::Write : failure.act);
}

QString keyFileRemedy(const QString& keyFile, int error) {
    // The key file's own mode refuses: it is the user's alone, as the program makes it.
    if (refusesPermission(error) && closedFolderAbove(keyFile).isEmpty())
        return QStringLiteral("Peça ao administrador do computador que dê ao seu usuário, e só a "
                              "ele, permissão para ler esse arquivo (chmod 600 \"%1\")")
            .arg(native(replacedFile(keyFile)));
    // Beyond a permission, the file itself may be lost: its copy takes its place. A drive gone
    // or too many files open lose nothing.
    if (refusesPermission(error) || (notThere(error) && error != ENOENT && error != ENOTDIR) ||
        error == EMFILE || error == ENFILE)
        return remedyFor(keyFile, error, FileAct::Read);
    return remedyFor(keyFile, error, FileAct::Read) +
           QStringLiteral("; se esse arquivo não puder mais ser lido, coloque no lugar dele a "
                          "cópia do arquivo da chave que acompanha este banco de dados");
}

QString withItsEngineFiles(const QString& database) {
    return QStringLiteral("o arquivo \"%1\" com o arquivo \"%1-journal\", se estiver ao lado dele "
                          "(é parte dele: uma gravação interrompida o deixou)")
        .arg(native(database));
}

QString ownBackupWayBack(const QString& database) {
    const QFileInfo file(database);
    return QStringLiteral("para voltar a uma cópia de segurança sua, feche o programa, mova para "
                          "outra pasta %1, sem apagá-lo, copie a sua cópia de segurança para a "
                          "pasta \"%2\" com o nome \"%3\" e abra o programa de novo.")
        .arg(withItsEngineFiles(database), native(file.absolutePath()), file.fileName());
}

QString closedFolderAbove(const QString& path) {
    const auto closed = [](const QString& folder) {
        return ::access(QFile::encodeName(folder).constData(), X_OK) != 0 &&
               (errno == EACCES || errno == EPERM);
    };
    // Where a link on the way leads, read from the link itself; empty for anything else.
    const auto leadsTo = [](const QString& entry) {
        QByteArray target(4096, '\0');
        const ssize_t length =
            ::readlink(QFile::encodeName(entry).constData(), target.data(), size_t(target.size()));
        return length <= 0 ? QString() : QFile::decodeName(target.left(length));
    };
    // The names still to walk: a link met on the way, the last name among them, gives way to the
    // names of where it leads, so that the walk passes the folders the system passes.
    QStringList names = QFileInfo(path).absoluteFilePath().split(u'/', Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    if (closed(folder))
        return folder;
    for (int links = 0; !names.isEmpty();) {
        const QString name = names.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            folder = QFileInfo(folder).path();
            continue;
        }
        const QString entry =
            folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
        // As many links as the system follows in one path.
        if (const QString target = leadsTo(entry); !target.isEmpty() && ++links <= 40) {
            names = target.split(u'/', Qt::SkipEmptyParts) + names;
            if (target.startsWith(QLatin1Char('/')))
                folder = QStringLiteral("/");
            continue;
        }
        if (names.isEmpty())
            break; // the file or folder itself, not a folder on the way to it
        if (closed(entry))
            return entry;
        folder = entry;
    }
    return {};
}

} // namespace veq::win
