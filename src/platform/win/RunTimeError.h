#pragma once

#include "platform/win/FileFailure.h"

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
    // The call on a file or folder the system refused, when that is what the error tells (its
    // number 0 otherwise): for a caller that words it anew for its own act (SystemError.h).
    const FileFailure& systemFailure() const { return failure_; }
    RunTimeError& failing(FileFailure failure) {
        failure_ = std::move(failure);
        return *this;
    }

private:
    int number_;
    QString description_;
    QString source_;
    FileFailure failure_;
};

} // namespace veq::win
