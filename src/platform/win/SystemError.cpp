#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace veq::win {

QString systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre na unidade");
    case EDQUOT:
        return QStringLiteral("a cota de espaço do usuário nessa unidade acabou");
    case EFBIG:
        return QStringLiteral("o arquivo ficou maior do que a unidade aceita");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação na unidade (falha do dispositivo ou "
                              "da mídia)");
    case EROFS:
        return QStringLiteral("a unidade está protegida contra gravação (somente leitura)");
    case EACCES:
    case EPERM:
        return QStringLiteral("o usuário não tem permissão para gravar ou apagar nessa pasta");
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
    return QStringLiteral("o sistema recusou a operação (erro %1 do sistema de arquivos)")
        .arg(error);
}

QString remedyFor(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Libere espaço nessa unidade");
    case EIO:
        return QStringLiteral("Verifique o disco (ou a unidade) dessa pasta");
    case EROFS:
        return QStringLiteral("Libere essa unidade para gravação (ou escolha outra pasta)");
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
