#include "common/DatabaseIntegrity.h"

#include "common/DatabaseBackup.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace veq::common {

QString copiesNamed(const QStringList& copies) {
    QStringList quoted;
    for (const QString& copy : copies)
        quoted << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(copy));
    if (quoted.size() == 1)
        return QStringLiteral("a cópia ") + quoted.first();
    const QString last = quoted.takeLast();
    return QStringLiteral("as cópias %1 e %2").arg(quoted.join(QStringLiteral(", ")), last);
}

QString copiesAdvice(const QString& databasePath) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath());
    if (databaseBackups(databasePath).isEmpty())
        return QStringLiteral("Não há cópias dele na pasta \"%1\": restaure-o de uma cópia de "
                              "segurança sua e abra o programa de novo.")
            .arg(folder);
    // Never the copy that holds the damaged file's own bytes (the one it was restored from).
    const CopyBack back = copyToGoBackTo(databasePath);
    QStringList why;
    if (!back.same.isEmpty())
        why << copiesNamed(back.same) + (back.same.size() == 1
                                             ? QStringLiteral(" tem o mesmo conteúdo que ele")
                                             : QStringLiteral(" têm o mesmo conteúdo que ele"));
    if (!back.changed.isEmpty())
        why << copiesNamed(back.changed) +
                   (back.changed.size() == 1
                        ? QStringLiteral(" não é mais a que o programa gravou")
                        : QStringLiteral(" não são mais as que o programa gravou"));
    const QString reasons = why.join(QStringLiteral("; "));
    if (back.copy.isEmpty())
        return QStringLiteral("Nenhuma cópia dele na pasta \"%1\" pode servir (%2): restaure-o de "
                              "uma cópia de segurança sua e abra o programa de novo.")
            .arg(folder, reasons);
    const QString copy = QDir::toNativeSeparators(back.copy);
    const QString database = QDir::toNativeSeparators(databasePath);
    if (why.isEmpty())
        return QStringLiteral("A cópia mais recente dele é \"%1\". Para voltar a ela, feche o "
                              "programa, mova o arquivo \"%2\" para outra pasta e abra o programa "
                              "de novo: ele oferecerá restaurar essa cópia.")
            .arg(copy, database);
    // The start offers the newest copy: the newer ones go aside with the database.
    return QStringLiteral("A cópia mais recente dele que pode servir é \"%1\" (%2). Para voltar a "
                          "ela, feche o programa, mova o arquivo \"%3\" e %4 para outra pasta e "
                          "abra o programa de novo: ele oferecerá restaurar essa cópia.")
        .arg(copy, reasons, database, copiesNamed(back.same + back.changed));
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
