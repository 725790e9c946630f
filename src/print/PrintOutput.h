#pragma once

// Where a printout goes: the printer when the machine has one, otherwise a PDF file named for
// the statement in the folder of the setting PdfOutputDir (the user's documents folder unless
// set), so that the operator can find it.

#include "platform/report/PrintJob.h"

#include <QString>
#include <functional>
#include <memory>

namespace veq::print {

struct Output {
    std::unique_ptr<report::PrintJob> job;
    QString pdfPath; // the file written; empty when the pages go to the printer
};

// Opens the output of one printout. documentName names the printer job; pdfFileName the file
// written when there is no printer. A folder that cannot be made or a printer that refuses the
// job raise ReportError.
Output openOutput(const QString& documentName, const QString& pdfFileName);

// Replaces the test for a printer (tests use it so that nothing reaches a real printer);
// an empty function restores the real test.
void setPrinterProbe(std::function<bool()> probe);

} // namespace veq::print
