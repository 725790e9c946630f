#pragma once

#include "export/Exporter.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace veq::db {
class Database;
}

namespace veq::exporting {

// What the recorded purpose of the filling gives the e-mail and the receipt.
struct DispatchPurpose {
    QString suffix; // "(LF)", "(LP)", "(LI)", "(LP/LI)" or empty
    QString title = QStringLiteral("Cadastro");
    bool receipt = false; // a registration, or no purpose recorded
};

// The purpose of a stored IMOVMN; nullopt: the purpose table has no row.
DispatchPurpose purposeOf(const std::optional<QVariant>& imovmn);
// Reads the purpose table (its first row, if any).
DispatchPurpose readPurpose(db::Database& db);

// The statement's status as stored (NULL when it has none).
QVariant readStatus(db::Database& db, const StatementKey& key);
// A first sending: a status below 3. A Null status counts as a resending.
bool isFirstSending(const QVariant& status);

// The export's closing question; it names the submission file written and its folder.
QString questionText(bool firstSending, const QString& submissionPath);
// The CNPJ as 99.999.999/9999-99, taken by position from the file key.
QString cnpjMask(const QString& ccgcExtr);
QString mailSubject(const DispatchPurpose& purpose, bool firstSending);
QString mailText(const DispatchPurpose& purpose, bool firstSending, const QString& razaoSocial,
                 const QString& ccgcExtr);

// After a send: below 3 becomes 3, anything else 4. Raises db::EngineError.
void raiseSentStatus(db::Database& db, const StatementKey& key, bool firstSending);

// An error number as the old Str() wrote it: a blank in place of the plus sign.
QString errorNumberText(int number);

// The receipt's date and time, "dd/mm/yyyy HH:MM" with the regional date separator.
QString receiptDateTime(const QDateTime& when, const Regional& regional);

} // namespace veq::exporting
