#pragma once

#include "import/SubmissionImport.h"

#include <QString>
#include <QStringList>

namespace veq::db {
class Database;
}

namespace veq::import {

// The CNPJ of the establishment rows that name no CNPJ of their own: the CNPJ is then taken from
// the file's name.
inline constexpr long long kCnpjFromFileName = 12345678901230LL;

// What the batch makes of one listed file before it imports anything.
struct ListedFile {
    enum class Result {
        Accepted,   // the file is to be imported
        PassedOver, // its first line is empty: nothing to import, no box
        Refused,    // not importable; `message` says why (critical box titled "VEQ")
    };
    Result result = Result::Refused;
    QString message;
    ImportState state;
};

// The "*.txt" files of a folder (any letter case), in the order of the folder's file list.
QStringList listTextFiles(const QString& folder);

// Reads the establishment row of a listed file and decides on it without the database: the key
// and CNPJ must be there, every field must suit its column, a CNPJ of the row must have right
// check digits.
ListedFile readListedFile(const QString& dirImp, const QString& nomeArq);

// readListedFile, then the database's checks: an establishment with that CNPJ must not be in
// EMPRS yet; a key already taken gets the next free NSEQNC. Queries run on `db`; the file's
// name is only ever a file name (never part of SQL).
ListedFile examineListedFile(db::Database& db, const QString& dirImp, const QString& nomeArq);

// The mod-11 check digits of a 14-digit CNPJ.
bool cnpjCheckDigitsValid(const QString& cnpj);

} // namespace veq::import
