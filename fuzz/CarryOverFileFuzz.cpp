// The carry-over's reader of a per-table file: the first byte chooses the table, the rest is the
// file. A line that cannot be read or stored stops the load with its reason, never a crash.
#include "FuzzSupport.h"

#include "carryover/CarryOverError.h"
#include "carryover/CarryOverTables.h"
#include "carryover/FileLoader.h"
#include "export/FileSink.h"
#include "platform/db/Database.h"

namespace {

// The file read is the input; nothing is written or deleted.
class InputFile : public veq::exporting::FileSystem {
public:
    explicit InputFile(QByteArray bytes) : bytes_(std::move(bytes)) {}
    std::unique_ptr<veq::exporting::OutputFile> createForOutput(const QString&) override {
        return nullptr;
    }
    bool folderExists(const QString&) override { return true; }
    QByteArray readAll(const QString&) override { return bytes_; }
    void remove(const QString&) override {}
    QString rename(const QString&, const QString&) override { return {}; }
    void flushFolder(const QString&) override {}

private:
    QByteArray bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    using namespace veq;
    if (size == 0)
        return 0;
    const auto& tables = carryover::tablesInLoadOrder();
    const carryover::CarriedTable& table = *tables[data[0] % tables.size()];
    InputFile file(QByteArray(reinterpret_cast<const char*>(data + 1),
                              static_cast<qsizetype>(size - 1)));
    import::RegionalSettings regional;
    regional.shortDate = carryover::kFileDatePattern;
    db::Database& db = fuzz::database();
    db.begin();
    import::RowInserter inserter(db);
    try {
        carryover::loadFile(table, QStringLiteral("table.txt"), {100, 1, QDate(2020, 1, 1)},
                            regional, file, inserter);
    } catch (const carryover::Stop&) {
        // The reason a line is refused: what the carry-over reports.
    }
    db.rollback();
    return 0;
}
