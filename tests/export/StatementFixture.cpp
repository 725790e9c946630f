#include "StatementFixture.h"

#include "RegistryRows.h"
#include "import/SubmissionImport.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace veq::test {

namespace {

// Blanks at both ends and an accented letter (trimmed, and in Windows-1252, in the file), within
// the column's width, so that the statement exports and imports back whole.
QString sampleText(const QString& name, int width) {
    const QString text = QStringLiteral(" ") + name + QStringLiteral(" AÇÃO ");
    if (width == 0 || text.size() <= width)
        return text;
    return QStringLiteral(" ") + name.left(width - 3) + QStringLiteral("Ç ");
}

} // namespace

StatementFixture::StatementFixture() : db_(program_.open()) {}
StatementFixture::~StatementFixture() = default;

QString StatementFixture::outPath(const QString& name) const {
    return QDir(out_.path()).filePath(name);
}

QVariant StatementFixture::sampleValue(const core::Column& c) {
    const QString name = c.name.toUpper();
    switch (c.kind) {
    case core::ColumnKind::Text:
        if (c.length == 1)
            return name == QStringLiteral("ITANQU") ? QStringLiteral("S") : QStringLiteral("X");
        if (c.length == 2)
            return QStringLiteral("SP");
        return sampleText(name, c.length);
    case core::ColumnKind::Int32:
        return qlonglong(qHash(name) % 900 + 100);
    case core::ColumnKind::Int64:
        return name == QStringLiteral("CCGC") ? kCnpj : qlonglong(98765432101);
    case core::ColumnKind::Decimal:
        return 12.5;
    case core::ColumnKind::Date:
        return QStringLiteral("2024-03-05");
    case core::ColumnKind::Time:
        return QStringLiteral("08:30");
    case core::ColumnKind::YesNo:
        return qlonglong(-1);
    }
    return QVariant();
}

void StatementFixture::insertRow(const QString& tableName, int nmuncp, int nseqnc,
                                 const QMap<QString, QVariant>& values) {
    insertTableRow(*db_, core::table(tableName), [&](const core::Column& c, int) {
        QVariant v = sampleValue(c);
        if (c.name.compare(QStringLiteral("NMUNCP"), Qt::CaseInsensitive) == 0)
            v = nmuncp;
        else if (c.name.compare(QStringLiteral("NSEQNC"), Qt::CaseInsensitive) == 0)
            v = nseqnc;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                v = it.value();
        return db::Param::fromVariant(v);
    });
}

void StatementFixture::insertStatement(int nmuncp, int nseqnc, const QVariant& status) {
    insertRow(QStringLiteral("EMPRS"), nmuncp, nseqnc, {{QStringLiteral("CSITU"), status}});
    insertRow(QStringLiteral("TB_VUREZ"), nmuncp, nseqnc);
}

void StatementFixture::insertEveryTable(int nmuncp, int nseqnc, const QVariant& status) {
    for (const core::Table* t : core::tablesInMergeOrder()) {
        if (t->name == QStringLiteral("EMPRS"))
            insertRow(t->name, nmuncp, nseqnc, {{QStringLiteral("CSITU"), status}});
        else
            insertRow(t->name, nmuncp, nseqnc);
    }
}

import::FileOutcome StatementFixture::importSubmission(const QString& path, int nmuncp,
                                                       int nseqnc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        import::FileOutcome refused;
        refused.message = QStringLiteral("cannot read ") + path;
        return refused;
    }
    import::TextLines lines = import::TextLines::fromBytes(file.readAll());
    return import::importSubmission(*db_, lines, QFileInfo(path).fileName(),
                                    import::ImportKey{nmuncp, nseqnc, {}},
                                    import::RegionalSettings{});
}

QVariant StatementFixture::status(int nmuncp, int nseqnc) {
    return db_->scalar(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                       {nmuncp, nseqnc});
}

QStringList StatementFixture::filesInFolder() const {
    return QDir(out_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

void StatementFixture::write(const QString& name, const QByteArray& bytes) const {
    QFile f(outPath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
}

QByteArray StatementFixture::read(const QString& name) const {
    QFile f(outPath(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name.toStdString();
        return {};
    }
    return f.readAll();
}

QByteArray writtenFile(const exporting::ExportRun& run, const QString& table) {
    for (const exporting::WrittenFile& written : run.files) {
        if (written.table != table)
            continue;
        QFile f(written.path);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        ADD_FAILURE() << "cannot read " << written.path.toStdString();
        return {};
    }
    ADD_FAILURE() << "the run wrote no file of " << table.toStdString();
    return {};
}

QList<QByteArray> recordsOf(const QByteArray& file) {
    QList<QByteArray> records;
    qsizetype start = 0;
    while (start < file.size()) {
        const qsizetype cr = file.indexOf('\r', start);
        if (cr < 0) {
            records << file.mid(start);
            break;
        }
        records << file.mid(start, cr - start);
        start = cr + 1;
        if (start < file.size() && file.at(start) == '\n')
            ++start;
    }
    return records;
}

} // namespace veq::test
