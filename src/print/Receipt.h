#pragma once

// The receipt of a statement sent by e-mail (template rpt36_protocolo.rpt over its EMPRS row).
//
//   ReceiptResult r = printReceipt(db, {101, 23}, receiptDateTime(...), QString());
//   if (!r.pdfPath.isEmpty()) ...          // no printer: the receipt is that PDF file
//
// It prints on the printer when the machine has one, otherwise into a PDF named for the
// statement in the PdfOutputDir folder. Failures raise (db::EngineError, report::ReportError); a
// job the print service refuses or fails raises ReportError (kOutputFailed) whose description
// says why and names the PDF file that holds the receipt instead.

#include "print/PrintSections.h"

#include <QString>

namespace veq::db {
class Database;
}

namespace veq::print {

struct ReceiptResult {
    int pages = 0;
    QString pdfPath; // empty when printed on the printer
    int jobId = 0;   // the print service's job, when printed on the printer
    // Where the receipt went, for the operator ("Não há impressora instalada: o protocolo foi
    // gravado no arquivo ..."; "Impressora veq: trabalho nº 3 (concluído).").
    QString outcome;
};

// datahora: the date and time the receipt shows ("dd/mm/yyyy HH:MM"); tiporel: the report type
// it shows (empty for none).
ReceiptResult printReceipt(db::Database& db, const StatementKey& key, const QString& datahora,
                           const QString& tiporel);

} // namespace veq::print
