#include "export/ui/Receipt.h"

#include <stdexcept>

namespace veq::exporting::ui {

namespace {

class UnavailableReceipt : public ReceiptPrinter {
public:
    void print(db::Database&, const ReceiptRun&) override {
        throw std::runtime_error("the receipt report is not available");
    }
};

} // namespace

ReceiptPrinter& receiptReport() {
    static UnavailableReceipt instance;
    return instance;
}

} // namespace veq::exporting::ui
