#pragma once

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

// Prints the receipt of an e-mailed submission.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;
    virtual void print(db::Database& db, const ReceiptRun& run) = 0;
};

// The receipt report "rpt36_protocolo.rpt" of the program folder, printed on the printer.
ReceiptPrinter& receiptReport();

} // namespace veq::exporting::ui
