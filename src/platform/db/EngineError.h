#pragma once

#include <QString>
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

private:
    int number_;
    QString description_;
    QString source_;
};

} // namespace veq::db
