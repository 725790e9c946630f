#include "common/OwnFiles.h"

#include "common/WorkRecord.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace veq::common {

using namespace workrecord;

QString databaseFile(const QString& databasePath,
                     const std::function<bool(const QString&)>& refuseLinkToNothing) {
    bool loop = false;
    const QString target = followLinks(databasePath, &loop);
    const QString path = QFileInfo(databasePath).absoluteFilePath();
    if (loop)
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) que leva de volta "
                           "a si mesmo, direto ou por outros atalhos (um ciclo de atalhos): ele "
                           "não chega a nenhum arquivo.\r\nCorrija o atalho, para que aponte para "
                           "o banco de dados (ou tire-o da pasta, se o banco de dados estiver "
                           "em outro lugar), e abra o programa de novo. Nenhum banco de dados foi "
                           "criado nem alterado.")
                .arg(native(path)));
    struct stat entry {};
    // Behind a folder the user may not enter, the file is neither missing nor on a disk not
    // mounted: that folder is named.
    if (const QString closed =
            target != path && ::lstat(QFile::encodeName(target).constData(), &entry) != 0 &&
                    (errno == EACCES || errno == EPERM)
                ? win::closedFolderAbove(target)
                : QString();
        !closed.isEmpty())
        throw win::RunTimeError(
            win::kPermissionDenied,
            QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) para \"%2\", e o "
                           "seu usuário não tem permissão para entrar na pasta \"%3\", onde ele "
                           "fica.\r\nPeça ao administrador do computador que dê ao seu usuário "
                           "permissão para entrar nessa pasta e abra o programa de novo. Nada foi "
                           "alterado.")
                .arg(native(path), native(target), native(closed)));
    if (refuseLinkToNothing && target != path &&
        ::lstat(QFile::encodeName(target).constData(), &entry) != 0 && refuseLinkToNothing(target))
        throw win::RunTimeError(
            win::kFileNotFound,
            QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) para \"%2\", que "
                           "não existe: talvez o disco ou a pasta onde ele está não esteja "
                           "montado.\r\nConecte esse disco (ou corrija o atalho) e abra o programa "
                           "de novo. Nenhum banco de dados novo foi criado.")
                .arg(native(path), native(target)));
    return target;
}

} // namespace veq::common
