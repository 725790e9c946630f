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
    if (target != path && ::lstat(QFile::encodeName(target).constData(), &entry) != 0) {
        const int error = errno;
        if (win::refusesPermission(error) && !win::closedFolderAbove(target).isEmpty())
            throw win::RunTimeError(
                win::kPermissionDenied,
                QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2.\r\n%3 e abra "
                               "o programa de novo. Nada foi alterado.")
                    .arg(native(path), win::refusedRead(path, error),
                         win::remedyFor(path, error, win::FileAct::Open)));
    }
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
