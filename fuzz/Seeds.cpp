// Writes the seed corpus of the fuzz targets, from files the program itself writes: the
// submission file of a statement with a row in every table, the per-table files its carry-over
// reads, a settings file the program wrote with a WIN.INI beside it, and the shipped report
// templates. Usage: veq_fuzz_seeds <folder> <report templates folder>
#include "StatementFixture.h"
#include "TestProgramFolder.h"
#include "carryover/CarryOver.h"
#include "carryover/CarryOverTables.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "export/FileSink.h"
#include "export/Merger.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

using namespace veq;

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// The real file system, keeping a copy of every file the carry-over reads back.
class KeepingReads : public exporting::FileSystem {
public:
    std::unique_ptr<exporting::OutputFile> createForOutput(const QString& path) override {
        return real().createForOutput(path);
    }
    bool folderExists(const QString& path) override { return real().folderExists(path); }
    QByteArray readAll(const QString& path) override {
        const QByteArray bytes = real().readAll(path);
        read.push_back({QFileInfo(path).fileName(), bytes});
        return bytes;
    }
    void remove(const QString& path) override { real().remove(path); }
    QString rename(const QString& from, const QString& to) override {
        return real().rename(from, to);
    }
    void flushFolder(const QString& folder) override { real().flushFolder(folder); }

    std::vector<std::pair<QString, QByteArray>> read;

private:
    static exporting::FileSystem& real() { return exporting::realFileSystem(); }
};

void submissionSeeds(test::StatementFixture& statement, const QDir& seeds) {
    const exporting::ExportOutcome exported = exporting::exportStatement({100, 1}, statement.folder());
    if (!exported.ok())
        throw std::runtime_error("export: " + exported.message.toStdString());
    const QString merged = exporting::mergeSubmission(exported.run);
    // A seed the import refuses midway would leave the later tables unreached: it must come back
    // whole, one row in every table.
    const import::FileOutcome back = statement.importSubmission(merged, 101, 1);
    const auto tables = static_cast<int>(core::tablesInMergeOrder().size());
    if (!back.imported || back.rowsInserted != tables || !back.leftOut.empty())
        throw std::runtime_error(QStringLiteral("the submission seed does not import whole: %1 "
                                                "(%2 of %3 rows, %4 left out)")
                                     .arg(back.message)
                                     .arg(back.rowsInserted)
                                     .arg(tables)
                                     .arg(back.leftOut.size())
                                     .toStdString());
    write(seeds.filePath(QFileInfo(merged).fileName()), readFile(merged));
}

void carryOverSeeds(const QDir& seeds) {
    QTemporaryDir work;
    const QString freshPath = QDir(work.path()).filePath(win::kDatabaseFileName);
    if (!QFile::copy(test::TestProgramFolder::keyedDatabasePath(), freshPath) ||
        !QFile::setPermissions(freshPath, QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error("cannot copy the fresh database");
    const auto fresh = db::Database::open(freshPath, test::kTestDatabaseKey);
    KeepingReads files;
    carryover::CarryOverOptions options;
    options.folder = work.path();
    options.fileSystem = &files;
    carryover::carryOver(*fresh, options);
    // The carry-over target takes the table's place in the load order as its first byte.
    const auto& tables = carryover::tablesInLoadOrder();
    for (const auto& [name, bytes] : files.read)
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (name.startsWith(tables[i]->table->name + QLatin1Char('_'), Qt::CaseInsensitive))
                write(seeds.filePath(name), QByteArray(1, static_cast<char>(i)) + bytes);
}

void settingsSeeds(const QDir& seeds) {
    QTemporaryDir work;
    const QString ini = QDir(work.path()).filePath(QStringLiteral("veq.ini"));
    qputenv("VEQ_SETTINGS_FILE", ini.toLocal8Bit());
    // Written as the program writes it; its new file beside it, in the seed's own folder.
    win::Settings::setValues(
        {{QLatin1String(win::SettingKey::SmtpServer), QStringLiteral("smtp.exemplo.com.br")},
         {QLatin1String(win::SettingKey::SmtpPort), QStringLiteral("465")},
         {QLatin1String(win::SettingKey::PdfOutputDir), QStringLiteral("/home/posto/Documentos")}},
        [](const QString& file) { return file + QStringLiteral(".parte"); });
    qunsetenv("VEQ_SETTINGS_FILE");
    write(seeds.filePath(QStringLiteral("veq.ini")), readFile(ini));
    write(seeds.filePath(QStringLiteral("WIN.INI")),
          "[intl]\r\nsDecimal=,\r\nsThousand=.\r\nsShortDate=dd/MM/yyyy\r\n");
}

void reportSeeds(const QDir& templates, const QDir& seeds) {
    for (const QString& name : templates.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        write(seeds.filePath(name), readFile(templates.filePath(name)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: veq_fuzz_seeds <folder> <report templates folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    try {
        QDir(root).removeRecursively();
        for (const char* target : {"submission", "carryover", "settings", "reports"})
            if (!QDir().mkpath(root.filePath(QString::fromLatin1(target))))
                throw std::runtime_error("cannot make the seed folders");
        test::StatementFixture statement;
        statement.insertEveryTable(100, 1);
        submissionSeeds(statement, QDir(root.filePath(QStringLiteral("submission"))));
        carryOverSeeds(QDir(root.filePath(QStringLiteral("carryover"))));
        settingsSeeds(QDir(root.filePath(QStringLiteral("settings"))));
        reportSeeds(QDir(QString::fromLocal8Bit(argv[2])), QDir(root.filePath(QStringLiteral("reports"))));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veq_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
