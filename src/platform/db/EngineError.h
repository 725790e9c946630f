#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace veq::db {

// Error numbers the error routine tells apart, as the old engine numbered them.
enum EngineErrorNumber : int {
    kDuplicateKey = 3022,
    kRowHasDependants = 3200,
    kNoMasterRow = 3201,
    kUnexpectedEngineError = 3146,
    kCannotOpenDatabase = 3051,
    kWrongKey = 3031,
    kDamagedDatabase = 3049,
};

// The source every engine error carries, so that the error routine recognises the engine.
inline const QString kEngineSource = QStringLiteral("DAO.Database");

// An error raised by the database engine. The description never holds a secret.
class EngineError : public std::runtime_error {
public:
    EngineError(int number, const QString& description, const QString& source = kEngineSource)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description), source_(source) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }

    // The table the failed statement wrote to and, when the engine named one, the column it
    // refused; empty when unknown. For the operator's message.
    const QString& table() const { return table_; }
    const QString& column() const { return column_; }
    // Every column the engine named, in its order (a key of several columns names them all).
    const QStringList& columns() const { return columns_; }
    // What the failed statement did.
    enum class Statement { Other, Insert, Update, Delete };
    Statement statement() const { return statement_; }
    // The kind of refusal, for a message in the operator's words. The five after Busy come from
    // a file that cannot be read: no permission, a damaged file, a key that does not open it, a
    // disk that fails to read or write it (the file itself may be whole), a file, folder or disk
    // that is not there (a medium pulled out, not mounted). Replaced: the file under the
    // database's name is no longer the one the connection writes (Database::begin()).
    enum class Refusal {
        Other,
        MissingValue,
        InvalidValue,
        DiskFull,
        ReadOnly,
        Busy,
        NoPermission,
        Damaged,
        WrongKey,
        DiskFailure,
        NotThere,
        Replaced
    };
    Refusal refusal() const { return refusal_; }
    // What the engine was doing with the file when the system failed it, where the engine said:
    // a disk that fails to read is told as a read, whatever the statement was for. Other: a call
    // on the file failed that is neither (an open, a lock, a map); Unknown: none did, or none is
    // known to have (the engine refused for a cause of its own).
    enum class FailedCall { Unknown, Read, Write, Other };
    FailedCall failedCall() const { return failedCall_; }
    EngineError& failingIn(FailedCall call) {
        failedCall_ = call;
        return *this;
    }
    // The system's error number behind a failed call on the file (errno), where the engine kept
    // one; 0 otherwise.
    int systemError() const { return systemError_; }
    EngineError& withSystemError(int error) {
        systemError_ = error;
        return *this;
    }
    EngineError& at(QString table, QString column = {}, Refusal refusal = Refusal::Other) {
        table_ = std::move(table);
        column_ = std::move(column);
        refusal_ = refusal;
        columns_ = column_.isEmpty() ? QStringList() : QStringList{column_};
        return *this;
    }
    EngineError& naming(QStringList columns) {
        columns_ = std::move(columns);
        column_ = columns_.isEmpty() ? QString() : columns_.constLast();
        return *this;
    }
    EngineError& during(Statement statement) {
        statement_ = statement;
        return *this;
    }
    // What the program was doing when the engine refused, in the operator's words (the
    // description stays the engine's own text, for support).
    const QString& explanation() const { return explanation_; }
    EngineError& explained(QString explanation) {
        explanation_ = std::move(explanation);
        return *this;
    }

private:
    int number_;
    QString description_;
    QString source_;
    QString table_;
    QString column_;
    QStringList columns_;
    QString explanation_;
    Statement statement_ = Statement::Other;
    Refusal refusal_ = Refusal::Other;
    FailedCall failedCall_ = FailedCall::Unknown;
    int systemError_ = 0;
};

} // namespace veq::db
