#include "common/DatabaseIntegrity.h"

#include "common/DatabaseBackup.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace veq::common {

QString copiesAdvice(const QString& databasePath) {
    const QStringList copies = databaseBackups(databasePath);
    if (copies.isEmpty())
        return QStringLiteral("Não há cópias dele na pasta \"%1\": restaure-o de uma cópia de "
                              "segurança sua e abra o programa de novo.")
            .arg(QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath()));
    return QStringLiteral("A cópia mais recente dele é \"%1\". Para voltar a ela, feche o "
                          "programa, mova o arquivo \"%2\" para outra pasta e abra o programa de "
                          "novo: ele oferecerá restaurar essa cópia.")
        .arg(QDir::toNativeSeparators(copies.last()), QDir::toNativeSeparators(databasePath));
}

QString damagedDatabaseMessage(const QString& databasePath) {
    return QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais "
                          "ser lidas.\r\n%2")
        .arg(QDir::toNativeSeparators(databasePath), copiesAdvice(databasePath));
}

QString engineFailureText(const db::EngineError& error, const QString& folder) {
    if (!error.explanation().isEmpty())
        return error.explanation();
    const QString place = QDir::toNativeSeparators(folder);
    if (error.number() == db::kCannotOpenDatabase)
        return QStringLiteral("o banco de dados não pôde ser aberto: o arquivo sumiu da pasta "
                              "\"%1\" ou o sistema não deixou abri-lo (outro programa pode tê-lo "
                              "movido ou apagado, ou o disco dessa pasta pode ter sido "
                              "desconectado). Confira essa pasta e o seu disco")
            .arg(place);
    return QStringLiteral("o banco de dados não conseguiu ler ou gravar o arquivo na pasta \"%1\" "
                          "(o disco dessa pasta pode estar com defeito ou ter sido desconectado). "
                          "Verifique o disco dessa pasta")
        .arg(place);
}

std::optional<QString> damageReport(db::Database& db) {
    if (db.integrityFault().isEmpty())
        return std::nullopt;
    return damagedDatabaseMessage(db.path());
}

} // namespace veq::common
