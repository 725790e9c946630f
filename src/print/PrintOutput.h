#pragma once

// Where a printout goes: the printer when the machine has one, otherwise a PDF file named for
// the statement in the folder of the setting PdfOutputDir (the user's documents folder unless
// set), so that the operator can find it. A job the print service refuses or fails leaves its
// pages in that same PDF file. The PDF file is written in a work folder of the program's own
// beside it (beside the file a link at its name leads to; recorded with the operator's database,
// so that a start clears what a killed printout left) and renamed into place once whole.

#include "platform/report/PrintJob.h"

#include <QString>
#include <functional>
#include <memory>

namespace veq::common {
class PartFiles;
}

namespace veq::print {

struct Output {
    Output();
    ~Output();
    Output(Output&&) noexcept;
    Output& operator=(Output&&) noexcept;

    // The work folders the PDF file is written in before it takes its name (beside the file it
    // replaces); they go with the output, after the job (which closes its file first).
    std::shared_ptr<common::PartFiles> work;
    std::unique_ptr<report::PrintJob> job;
    // The print service as it was when the output opened: Ready for a printer job, else why
    // the pages go to the PDF file.
    report::PrintService service = report::PrintService::Ready;
    QString pdfPath; // the PDF file of the output, or of a printer job that fails
};

// Opens the output of one printout. documentName names the printer job; pdfFileName the file
// written when there is no printer. A folder that cannot be made raises ReportError.
Output openOutput(const QString& documentName, const QString& pdfFileName);

// Completes the output. A printer job is handed to the print service and followed on a worker
// thread behind a window with Cancelar, so that the screen keeps answering while the service
// takes the job; `what` names the printout in that window ("o memorial"). Raises as
// PrintJob::finish().
const report::PrintResult& finishOutput(Output& out, const QString& what);

// What became of a finished output, in lines for the operator's closing box; `what` names the
// printout ("o memorial", "o protocolo"). Examples:
//   "Impressora veq: trabalho nº 12 (concluído)."
//   "Não há impressora instalada neste computador, por isso o memorial foi gravado em PDF no
//    arquivo\r\n/home/.../Memorial.pdf\r\n\r\nAbra o arquivo ..."
//   "A impressão falhou: a impressora veq não está aceitando trabalhos.\r\nO memorial foi ..."
//   "Impressão cancelada: o trabalho nº 12 foi retirado da fila da impressora veq.\r\nO ..."
QString outcomeText(const Output& out, const report::PrintResult& result, const QString& what);
// Whether the pages reached their output (printed or accepted by the print service, or
// written to the PDF file the operator was told of).
bool delivered(const report::PrintResult& result);

// Replaces the test for a printer (tests use it so that nothing reaches a real printer): false
// is a machine without a printer; an empty function restores the real test.
void setPrinterProbe(std::function<bool()> probe);

} // namespace veq::print
