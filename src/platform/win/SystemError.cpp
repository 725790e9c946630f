#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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
    }
    return "usar";
}

// A failing device, as what the act was doing when it failed.
QString deviceFailure(FileAct act) {
    switch (act) {
    case FileAct::Read:
        return QStringLiteral("erro de leitura na unidade");
    case FileAct::Write:
        return QStringLiteral("erro de gravação na unidade");
    default:
        return QStringLiteral("erro de leitura ou gravação na unidade");
    }
}

} // namespace

QString systemErrorText(int error, FileAct act) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre na unidade");
    case EDQUOT:
        return QStringLiteral("a cota de espaço do usuário nessa unidade acabou");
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
        }
        break;
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome");
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
        return QStringLiteral("a unidade não está conectada ou foi retirada");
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

QString remedyFor(int error, FileAct act) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Libere espaço nessa unidade");
    case EIO:
        return QStringLiteral("Verifique o disco (ou a unidade) dessa pasta");
    case EROFS:
        return act == FileAct::Write || act == FileAct::Lock
                   ? QStringLiteral("Libere essa unidade para gravação (ou escolha outra pasta)")
                   : QStringLiteral("Libere essa unidade para gravação");
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
        return QStringLiteral("Conecte essa unidade");
    case EACCES:
        return QStringLiteral("Peça essa permissão ao administrador do computador");
    default:
        // A mark (EPERM) or another refusal: the words before say what it is and who lifts it.
        return QStringLiteral("Corrija isso");
    }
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
        return QStringLiteral("não há espaço livre no disco %1").arg(thePasta("da"));
    case Refusal::ReadOnly:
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
        return QStringLiteral("a chave do programa não abre mais o banco de dados: ou o arquivo "
                              "da chave foi trocado, ou o começo do banco de dados está "
                              "danificado");
    default:
        break;
    }
    if (act == FileAct::Open)
        return QStringLiteral("o banco de dados não pôde ser aberto: o arquivo sumiu %1 ou o "
                              "sistema não deixou abri-lo (outro programa pode tê-lo movido ou "
                              "apagado, ou o disco dessa pasta pode ter sido desconectado)")
            .arg(thePasta("da"));
    return QStringLiteral("o banco de dados não conseguiu %1 o arquivo %2 (o disco dessa pasta "
                          "pode estar com defeito ou ter sido desconectado)")
        .arg(act == FileAct::Read ? QStringLiteral("ler") : QStringLiteral("ler ou gravar"),
             thePasta("na"));
}

QString databaseRemedy(const db::EngineError& error, FileAct act, const QString& next) {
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
        remedy = QStringLiteral("Libere espaço nesse disco");
        break;
    case Refusal::ReadOnly:
        remedy = QStringLiteral("Permita a gravação no banco de dados e na pasta dele");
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
    default:
        remedy = act == FileAct::Open ? QStringLiteral("Confira essa pasta e o seu disco")
                                      : QStringLiteral("Verifique o disco dessa pasta");
        break;
    }
    if (next.isEmpty())
        return restart.isEmpty() ? remedy : restart;
    return restart.isEmpty() ? remedy + QStringLiteral(" e ") + next + QLatin1Char('.')
                             : restart + QLatin1Char('.');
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
