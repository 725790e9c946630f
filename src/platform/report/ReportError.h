#pragma once

#include "platform/win/FileFailure.h"

#include <QString>
#include <stdexcept>

namespace veq::report {

// Error numbers of the report control, so that the error routine can show one.
enum ReportErrorNumber : int {
    kCannotOpenTemplate = 20504, // missing or unreadable template file
    kBadTemplate = 20515,        // a template that does not follow the format
    kBadFormula = 20516,         // a formula text that is not name = 'text'
    kMissingParameter = 20520,   // a run parameter the template needs was not given
    kBadValue = 20525,           // a field or column the template names is not in the query
    kNoPrinter = 20530,          // no printer on this machine
    kOutputFailed = 20535,       // the printer or the PDF file refused the output
};

inline const QString kReportSource = QStringLiteral("VEQ.Relatorio");

// A failure of the report control: raised to the caller, whose error handling reports it.
class ReportError : public std::runtime_error {
public:
    ReportError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return kReportSource; }
    // The call on the output's file or folder the system refused (a failing or full disk), when
    // that is what ended the output (its number 0 otherwise): the output is lost, and nothing
    // more can be printed into it.
    const win::FileFailure& systemFailure() const { return failure_; }
    ReportError& failing(win::FileFailure failure) {
        failure_ = std::move(failure);
        return *this;
    }

private:
    int number_;
    QString description_;
    win::FileFailure failure_;
};

} // namespace veq::report
