#pragma once

#include <QString>
#include <stdexcept>

namespace veq::win {

// Run-time error numbers the program raises itself, as the old run time numbered them.
enum RunTimeErrorNumber : int {
    kInvalidProcedureCall = 5,
    kOverflow = 6,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kFileNotFound = 53,
    kDiskFull = 61,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

inline const QString kRunTimeSource = QStringLiteral("VEQ");

// A run-time error that is not the database engine's: a failed conversion, a file that cannot
// be written, a key that does not fit. The error routine asks the user what to do about it.
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, const QString& description, const QString& source = kRunTimeSource)
        : std::runtime_error(description.toStdString()), number_(number), description_(description),
          source_(source) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }

private:
    int number_;
    QString description_;
    QString source_;
};

} // namespace veq::win
