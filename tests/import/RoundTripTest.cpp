#include "ImportFixture.h"
#include "RegistryRows.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "import/BatchImport.h"
#include "import/RowImport.h"

#include <QFileInfo>

using namespace veq;
using namespace veq::import;

namespace {

// A statement with one row in every table, exported by the export and read back by the import,
// comes back the same, column by column.
class RoundTripTest : public veq::test::ImportFixture {
protected:
    void fillStatement() {
        for (const core::Table* table : core::tablesInMergeOrder())
            test::insertTableRow(*db, *table, [](const core::Column& column, int) {
                return test::roundTripValue(column);
            });
    }

    QStringList snapshot() const {
        QStringList rows;
        for (const core::Table* table : core::tablesInMergeOrder()) {
            auto rs = db->query("SELECT * FROM " + table->name);
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values;
                for (int c = 0; c < rs.fieldCount(); ++c)
                    values << rs.columnNames()[c] + "=" + rs.at(r, c).toString();
                rows << table->name + ": " + values.join("|");
            }
        }
        return rows;
    }
};

TEST_F(RoundTripTest, EveryTableComesBackAsItWasExported) {
    fillStatement();
    exporting::ExportOptions options;
    options.databasePath = folder.databasePath();
    const auto exported = exporting::exportStatement({123, 45}, importDir.path(), options);
    ASSERT_TRUE(exported.ok()) << exported.message.toStdString();
    const QString submission = exporting::mergeSubmission(exported.run);
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), static_cast<int>(core::tablesInMergeOrder().size()));

    LimpaTabelas(*db);
    const ListedFile file = examineListedFile(*db, dirImp(), QFileInfo(submission).fileName());
    ASSERT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
    const FileOutcome outcome = EMPRSimp(*db, file.state);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();

    const QStringList after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
}

} // namespace
