#include "export/ui/Receipt.h"

#include "print/Receipt.h"

namespace veq::exporting::ui {

namespace {

// The printing's receipt over the template of the program folder: on the printer, or into a
// PDF file when the machine has none.
class ReceiptReport : public ReceiptPrinter {
public:
    void print(db::Database& db, const ReceiptRun& run) override {
        print::printReceipt(db, {run.key.nmuncp, run.key.nseqnc}, run.datahora,
                            run.tiporel.value_or(QString()));
    }
};

} // namespace

ReceiptPrinter& receiptReport() {
    static ReceiptReport instance;
    return instance;
}

} // namespace veq::exporting::ui
