#include "common/DatabaseIntegrity.h"

#include "common/DatabaseBackup.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"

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

QString passedOverWords(const CopyBack& back) {
    struct Cause {
        PassedOver why;
        const char* one;
        const char* many;
    };
    static const Cause causes[] = {
        {PassedOver::SameAsDatabase, " tem o mesmo conteúdo que ele",
         " têm o mesmo conteúdo que ele"},
        {PassedOver::Changed, " não é mais a que o programa gravou",
         " não são mais as que o programa gravou"},
        // Not read: only its size is known.
        {PassedOver::CutShort, " é menor do que o programa a gravou: não é mais a que ele gravou",
         " são menores do que o programa as gravou: não são mais as que ele gravou"},
        {PassedOver::NotRecorded,
         " não foi feita pelo programa (ou ele não a registrou): ele não sabe o que ela contém",
         " não foram feitas pelo programa (ou ele não as registrou): ele não sabe o que elas "
         "contêm"},
        {PassedOver::TakenDamaged,
         " foi feita de um banco de dados que já estava danificado e também está danificada",
         " foram feitas de um banco de dados que já estava danificado e também estão "
         "danificadas"},
    };
    QStringList why;
    for (const Cause& cause : causes) {
        QStringList copies;
        for (const PassedCopy& passed : back.passed)
            if (passed.why == cause.why)
                copies << passed.path;
        if (copies.isEmpty())
            continue;
        // Not recorded because the record cannot be read: that is what is said, not that the
        // program did not take them.
        const QString unread = cause.why == PassedOver::NotRecorded && !back.database.isEmpty()
                                   ? unrecordedForWantOfTheRecord(back.database, copies.size() > 1)
                                   : QString();
        why << copiesNamed(copies) +
                   (!unread.isEmpty()
                        ? unread
                        : QString::fromUtf8(copies.size() == 1 ? cause.one : cause.many));
    }
    return why.join(QStringLiteral("; "));
}

QStringList passedOverCopies(const CopyBack& back) {
    QStringList copies;
    for (const PassedCopy& passed : back.passed)
        copies << passed.path;
    return copies;
}

QString copiesAdvice(const QString& databasePath) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath());
    if (databaseBackups(databasePath).isEmpty())
        return QStringLiteral("Não há cópias dele na pasta \"%1\": %2")
            .arg(folder, win::ownBackupWayBack(databasePath));
    // Only a copy found as the program wrote it, never the one that holds the damaged file's own
    // bytes (the one it was restored from).
    const CopyBack back = copyToGoBackTo(databasePath);
    const QString reasons = passedOverWords(back);
    if (back.copy.isEmpty())
        return QStringLiteral("Nenhuma cópia dele na pasta \"%1\" pode servir (%2): %3")
            .arg(folder, reasons, win::ownBackupWayBack(databasePath));
    const QString copy = QDir::toNativeSeparators(back.copy);
    const QString database = win::withItsEngineFiles(databasePath);
    if (reasons.isEmpty())
        return QStringLiteral("A cópia mais recente dele é \"%1\". Para voltar a ela, feche o "
                              "programa, mova para outra pasta %2 e abra o programa de novo: ele "
                              "oferecerá restaurar essa cópia.")
            .arg(copy, database);
    // The start offers the newest copy: the newer ones go aside with the database.
    return QStringLiteral("A cópia mais recente dele que pode servir é \"%1\" (%2). Para voltar a "
                          "ela, feche o programa, mova para outra pasta %3, e %4, e abra o "
                          "programa de novo: ele oferecerá restaurar essa cópia.")
        .arg(copy, reasons, database, copiesNamed(passedOverCopies(back)));
}

QString damagedDatabaseMessage(const QString& databasePath) {
    return QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais "
                          "ser lidas.\r\n%2")
        .arg(QDir::toNativeSeparators(databasePath), copiesAdvice(databasePath));
}

QString engineFailureText(const db::EngineError& error, win::FileAct act, const QString& folder) {
    if (!error.explanation().isEmpty())
        return error.explanation();
    return win::databaseRefusalText(error, act, folder) + QStringLiteral(". ") +
           win::databaseRemedy(error, act, {}, folder);
}

namespace {

// A read of the database the disk failed.
db::EngineError failedRead() {
    return db::EngineError(db::kUnexpectedEngineError, {})
        .at({}, {}, db::EngineError::Refusal::DiskFailure);
}

} // namespace

QString diskFailureText(const QString& databasePath) {
    return win::databaseRefusalText(failedRead(), win::FileAct::Read,
                                    QFileInfo(databasePath).absolutePath()) +
           QStringLiteral("; a falha é do disco, não do arquivo \"%1\", que não deve ser trocado "
                          "por uma cópia")
               .arg(QDir::toNativeSeparators(databasePath));
}

QString diskFailureMessage(const QString& databasePath) {
    QString words = diskFailureText(databasePath);
    words[0] = words[0].toUpper();
    return words + QStringLiteral(".\r\n") +
           win::databaseRemedy(failedRead(), win::FileAct::Read, QStringLiteral("tente de novo")) +
           QStringLiteral(" O banco de dados não foi alterado.");
}

namespace {

// The engine's full check of the file `db` reads, tables against their indexes; a read the disk
// failed raises db::EngineError, explained by diskFailureMessage() for `databasePath`.
QString faultOf(db::Database& db, const QString& databasePath) {
    try {
        return db.integrityFault(db::Database::Check::Full);
    } catch (db::EngineError& e) {
        if (e.refusal() == db::EngineError::Refusal::DiskFailure && e.explanation().isEmpty())
            e.explained(diskFailureMessage(databasePath));
        throw;
    }
}

} // namespace

void requireSound(db::Database& db, const QString& databasePath) {
    const QString fault = faultOf(db, databasePath.isEmpty() ? db.path() : databasePath);
    if (fault.isEmpty())
        return;
    // The engine's own words stay in the description, for support.
    throw db::EngineError(db::kDamagedDatabase, fault)
        .at({}, {}, db::EngineError::Refusal::Damaged)
        .explained(damagedDatabaseMessage(databasePath.isEmpty() ? db.path() : databasePath));
}

} // namespace veq::common
