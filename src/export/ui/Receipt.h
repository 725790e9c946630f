#pragma once

#include "common/ChosenStatement.h"
#include "export/Exporter.h"

#include <QString>
#include <optional>

namespace veq::db {
class Database;
}

namespace veq::exporting::ui {

// One run of the receipt over the statement's EMPRS row.
struct ReceiptRun {
    StatementKey key;
    QString datahora;               // "dd/mm/yyyy HH:MM" of the sending
    std::optional<QString> tiporel; // set (empty) on a resending only
};

// Where a receipt went: the PDF file written in place of the printer (empty when printed), and
// the sentence that tells the operator so.
struct ReceiptOutput {
    QString pdfPath;
    QString outcome;
};

// Prints the receipt of an e-mailed submission.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;
    // Raises report::ReportError or db::EngineError when the receipt cannot be produced.
    virtual ReceiptOutput print(db::Database& db, const ReceiptRun& run) = 0;
};

// The receipt report "rpt36_protocolo.rpt" of the program folder, printed on the printer.
ReceiptPrinter& receiptReport();

// The receipt of a statement's last sending, kept so that it can be printed again with the date
// and time of that sending. It is kept for the statement as the database holds it now (code,
// CNPJ and company name): a statement that later takes the same code does not inherit it. It is
// kept in the file protocolos.ini beside the settings file, written whole by the one replacement
// of files. Empty, or the operator's words when it could not be kept (why, and what it means) or
// the system refused the file part of its access.
QString keepReceipt(db::Database& db, const ReceiptRun& run);
std::optional<ReceiptRun> keptReceipt(db::Database& db, const StatementKey& key);

// The statement list's Imprimir: for a statement whose receipt is kept, asks whether to print
// the receipt instead of the statement, and prints it once the statement is found, after the
// answer, to be still the one chosen (otherwise the words say what happened to it, that nothing
// was printed, and `oQueFazer`). Returns false when the statement is to be printed (no receipt
// kept, or the operator chose the statement).
bool offerReceiptReprint(db::Database& db, const common::ChosenStatement& escolhida,
                         const QString& oQueFazer, ReceiptPrinter& printer = receiptReport());

} // namespace veq::exporting::ui
