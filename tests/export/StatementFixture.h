#pragma once

#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "import/SubmissionImport.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace veq::db {
class Database;
}

namespace veq::test {

// A statement's rows written through the column registry: every column gets a value of its
// kind, the same column name the same value, so that every table's parents line up.
class StatementFixture {
public:
    StatementFixture();
    ~StatementFixture();

    db::Database& db() { return *db_; }
    TestProgramFolder& program() { return program_; }
    QString folder() const { return out_.path(); }
    QString outPath(const QString& name) const;

    static constexpr qlonglong kCnpj = 12345678000195;
    static QString cnpj() { return QStringLiteral("12345678000195"); }

    // The value a column gets unless a row overrides it.
    static QVariant sampleValue(const core::Column& column);
    // Inserts one row of `table` for the statement, the sample values overridden by `values`.
    void insertRow(const QString& table, int nmuncp, int nseqnc,
                   const QMap<QString, QVariant>& values = {});
    // The establishment and its station row.
    void insertStatement(int nmuncp, int nseqnc, const QVariant& status = 1);
    // One row in each of the 41 tables.
    void insertEveryTable(int nmuncp, int nseqnc, const QVariant& status = 1);

    // Imports a submission file into this database under another statement's key, as the
    // import reads it.
    import::FileOutcome importSubmission(const QString& path, int nmuncp, int nseqnc);

    QVariant status(int nmuncp, int nseqnc);
    // The names of the entries in the export folder (files, folders, links), sorted.
    QStringList filesInFolder() const;
    QByteArray read(const QString& name) const;
    // Puts a file of these bytes into the export folder, as an earlier export left it.
    void write(const QString& name, const QByteArray& bytes) const;

private:
    TestProgramFolder program_;
    std::unique_ptr<db::Database> db_;
    QTemporaryDir out_;
};

// The bytes of the per-table file a run wrote for `table` (in the run's own folder, where the
// merge reads it); a failure when it wrote none.
QByteArray writtenFile(const exporting::ExportRun& run, const QString& table);

// The records of a per-table file (split at each CR; a LF right after a CR is dropped).
QList<QByteArray> recordsOf(const QByteArray& file);

} // namespace veq::test
