// The import of submission files beside its floor: a bare program that reads and parses the same
// files itself and inserts their rows through SQLCipher directly, with one statement per table
// compiled once and one transaction per file, into a fresh keyed copy of the template that it
// then renames over the operator's database after copying it, as the import does.
//
//   build/bench/ImportBench
//
// Figures, each on a RAM disk and on the disk: a batch of 1,000 small files whose ~65 rows
// spread over all 41 tables (goal on the RAM disk: at most 1.5x the floor's time), the time of one
// file of 100,000 rows, and its peak memory (goal: at most 2x the floor's), each side in a process
// of its own.
#include "BenchSupport.h"
#include "SubmissionLines.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "import/BatchImport.h"
#include "import/FieldReader.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace veq;

namespace {

QString cnpjOf(int n) {
    // Twelve digits from n, then the two check digits.
    const QString base =
        QStringLiteral("%1").arg(10000000 + n, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    auto digit = [](const QString& digits, const std::vector<int>& weights) {
        int sum = 0;
        for (int i = 0; i < digits.size(); ++i)
            sum += digits[i].digitValue() * weights[static_cast<std::size_t>(i)];
        const int rest = sum % 11;
        return QString::number(rest < 2 ? 0 : 11 - rest);
    };
    const QString first = base + digit(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return first + digit(first, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool named(const core::Column& c, const char* name) {
    return c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Row `item` (0-based) of a table, as the export writes it: item numbers run 1, 2… in every
// table, so that each row names items its file holds.
QString rowOf(const core::Table& table, int nseqnc, int item, const QString& cnpj, int file) {
    QStringList fields;
    for (const core::Column& c : table.columns) {
        if (named(c, "NMUNCP"))
            fields << QStringLiteral("100");
        else if (named(c, "NSEQNC"))
            fields << QString::number(nseqnc);
        else if (named(c, "CCGC"))
            fields << cnpj;
        else if (named(c, "CSITU"))
            fields << QStringLiteral("2");
        else if (named(c, "NIDENT")) // unique over the whole table
            fields << QString::number(file * 10 + item + 1);
        else if (c.isWholeNumber())
            fields << QString::number(item + 1);
        else if (named(c, "QEFLNTLIQDO")) // written with a point whatever the region
            fields << QStringLiteral("1.5");
        else if (c.kind == core::ColumnKind::Decimal)
            fields << QStringLiteral("1,5");
        else if (c.kind == core::ColumnKind::Date)
            fields << QStringLiteral("05/03/2002");
        else if (c.kind == core::ColumnKind::Time)
            fields << QStringLiteral("07:30");
        else if (c.kind == core::ColumnKind::YesNo)
            fields << QStringLiteral("-1");
        else // item codes differ by row, as item numbers do
            fields << QString(QChar('A' + item % 26));
    }
    return test::submissionRow(fields);
}

// A submission file: one row in the tables of one row per statement, two in the others, or
// `rows` rows of tanks alone.
QByteArray submission(int file, const QString& cnpj, int tankRows, int* rowCount) {
    QStringList lines;
    for (const core::Table* table : core::tablesInMergeOrder()) {
        const bool onePerStatement = table->primaryKey.size() == 2;
        int rows = onePerStatement ? 1 : 2;
        if (tankRows > 0)
            rows = table->name == QStringLiteral("EMPRS") || table->name == QStringLiteral("TB_VUREZ")
                       ? 1
                   : table->name == QStringLiteral("TB_POSTOTANQU") ? tankRows
                                                                    : 0;
        if (rows == 0)
            continue;
        lines << QLatin1Char('[') + table->name + QLatin1Char(']');
        for (int r = 0; r < rows; ++r)
            lines << rowOf(*table, file, r, cnpj, file);
        *rowCount += rows;
        if (table->name == QStringLiteral("SUGESTOES"))
            lines << QString();
    }
    return test::submissionBytes(lines);
}

struct Batch {
    QString folder;
    QStringList names;
    int rows = 0;
};

Batch writeBatch(const QString& folder, int files, int tankRows = 0) {
    Batch batch;
    batch.folder = folder;
    QDir().mkpath(folder);
    for (int f = 1; f <= files; ++f) {
        const QString cnpj = cnpjOf(f);
        const QString name = QStringLiteral("REUNIDO_%1.TXT").arg(cnpj);
        QFile out(QDir(folder).filePath(name));
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the batch");
        out.write(submission(f, cnpj, tankRows, &batch.rows));
        batch.names << name;
    }
    return batch;
}

// The program: the import screen's batch over every file, then the replace.
void importBatch(const QString& databasePath, const Batch& batch) {
    const QString key = win::databaseKey();
    auto current = db::Database::open(databasePath, key);
    import::ImportBatch run(*current, databasePath, key);
    const QString folder = batch.folder + QLatin1Char('/');
    for (const QString& name : batch.names) {
        const import::ListedFile file = run.examine(folder, name);
        if (file.result != import::ListedFile::Result::Accepted)
            throw std::runtime_error(file.message.toStdString());
        const import::FileOutcome outcome = run.import(file.state);
        if (!outcome.imported)
            throw std::runtime_error(outcome.message.toStdString());
    }
    current.reset();
    run.replace();
}

// Every row of the batch is in the database: neither side may leave any out.
void expectEveryRow(const QString& databasePath, const Batch& batch, const char* side) {
    auto db = db::Database::open(databasePath, win::databaseKey());
    int rows = 0;
    for (const core::Table* table : core::tablesInMergeOrder())
        rows += db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table->name).toInt();
    if (rows != batch.rows)
        throw std::runtime_error(std::string(side) + " stored " + std::to_string(rows) +
                                 " rows of " + std::to_string(batch.rows));
}

// The floor, through SQLCipher alone.
class Bare {
public:
    explicit Bare(const QByteArray& path, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(path.constData(), &db_, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error("the floor cannot open a database");
    }
    ~Bare() { sqlite3_close(db_); }
    void key(const QByteArray& key) { sqlite3_key(db_, key.constData(), key.size()); }
    void run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A field of the file as its column's value, bound to `at`.
void bindField(sqlite3_stmt* stmt, int at, const core::Column& c, const char* f, int n,
               std::string& scratch) {
    if (n == 0 || (n == 4 && std::memcmp(f, "Null", 4) == 0)) {
        sqlite3_bind_null(stmt, at);
        return;
    }
    switch (c.kind) {
    case core::ColumnKind::Int32:
    case core::ColumnKind::Int64:
    case core::ColumnKind::YesNo:
        sqlite3_bind_int64(stmt, at, std::strtoll(std::string(f, n).c_str(), nullptr, 10));
        return;
    case core::ColumnKind::Decimal: {
        scratch.assign(f, n);
        for (char& ch : scratch)
            if (ch == ',')
                ch = '.';
        sqlite3_bind_double(stmt, at, std::strtod(scratch.c_str(), nullptr));
        return;
    }
    case core::ColumnKind::Date: // dd/mm/yyyy -> yyyy-mm-dd
        scratch = std::string(f + 6, 4) + '-' + std::string(f + 3, 2) + '-' + std::string(f, 2);
        sqlite3_bind_text(stmt, at, scratch.c_str(), 10, SQLITE_TRANSIENT);
        return;
    default: { // Windows-1252 to UTF-8
        scratch.clear();
        for (int i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(f[i]);
            if (b < 0x80) {
                scratch += static_cast<char>(b);
            } else {
                scratch += static_cast<char>(0xC0 | (b >> 6));
                scratch += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        sqlite3_bind_text(stmt, at, scratch.data(), static_cast<int>(scratch.size()),
                          SQLITE_TRANSIENT);
    }
    }
}

void floorBatch(const QString& databasePath, const Batch& batch) {
    const QByteArray key = win::databaseKey().toUtf8();
    const QByteArray fresh = (databasePath + QStringLiteral(".piso")).toUtf8();
    QFile::remove(QString::fromUtf8(fresh));
    {
        Bare from(QFile::encodeName(win::templateDatabasePath()),
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(from.handle(), "ATTACH DATABASE ? AS copia KEY ?", -1, &attach,
                           nullptr);
        sqlite3_bind_text(attach, 1, fresh.constData(), fresh.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(attach, 2, key.constData(), key.size(), SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        from.run("SELECT sqlcipher_export('copia'); DETACH DATABASE copia;");
    }
    {
        Bare db(fresh);
        db.key(key);
        db.run("PRAGMA journal_mode = WAL;");
        const auto& order = core::tablesInMergeOrder();
        std::vector<sqlite3_stmt*> inserts;
        for (const core::Table* t : order) {
            QStringList marks;
            for (int i = 0; i < t->columnCount(); ++i)
                marks << QStringLiteral("?");
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(t->name, t->columnNames().join(','), marks.join(','))
                                       .toUtf8();
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr);
            inserts.push_back(stmt);
        }
        std::string scratch;
        for (const QString& name : batch.names) {
            QFile file(QDir(batch.folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("the floor cannot read a file");
            db.run("BEGIN");
            std::size_t place = 0;
            char line[1 << 16];
            for (qint64 n; (n = file.readLine(line, sizeof line)) > 0;) {
                while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
                    --n;
                if (n == 0)
                    continue;
                if (line[0] == '[') {
                    const QByteArray header(line + 1, static_cast<int>(n) - 2);
                    while (order[place]->name.toLatin1() != header)
                        ++place;
                    continue;
                }
                const core::Table& t = *order[place];
                sqlite3_stmt* stmt = inserts[place];
                const char* f = line;
                const char* end = line + n;
                for (int c = 0; c < t.columnCount(); ++c) {
                    const char* sep = static_cast<const char*>(std::memchr(f, '\xac', end - f));
                    const char* stop = sep ? sep : end;
                    bindField(stmt, c + 1, t.columns[static_cast<std::size_t>(c)], f,
                              static_cast<int>(stop - f), scratch);
                    f = sep ? sep + 1 : end;
                }
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    throw std::runtime_error(sqlite3_errmsg(db.handle()));
                sqlite3_reset(stmt);
            }
            db.run("COMMIT");
        }
        for (sqlite3_stmt* stmt : inserts)
            sqlite3_finalize(stmt);
    }
    QFile::remove(databasePath + QStringLiteral(".copia"));
    QFile::copy(databasePath, databasePath + QStringLiteral(".copia"));
    std::rename(fresh.constData(), QFile::encodeName(databasePath).constData());
}

// The operator's database for one place: a keyed copy of the template.
QString operatorDatabase(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(win::kDatabaseFileName);
    if (!QFileInfo::exists(path))
        db::Database::copyWithKey(win::templateDatabasePath(), QString(), path,
                                  win::databaseKey());
    return path;
}

// "--peak program|floor <database> <batch folder> <file name>": one side alone, for its peak
// memory.
int peakRun(char** argv) {
    Batch batch;
    batch.folder = QString::fromLocal8Bit(argv[4]);
    batch.names << QString::fromLocal8Bit(argv[5]);
    const QString database = QString::fromLocal8Bit(argv[3]);
    if (std::strcmp(argv[2], "program") == 0)
        importBatch(database, batch);
    else
        floorBatch(database, batch);
    return 0;
}

void measurePlace(const char* place, const QString& root, bool goals) {
    const QString database = operatorDatabase(QDir(root).filePath(QStringLiteral("dados")));
    const Batch small = writeBatch(QDir(root).filePath(QStringLiteral("pequenos")), 1000);
    importBatch(database, small);
    expectEveryRow(database, small, "the program");
    floorBatch(database, small);
    expectEveryRow(database, small, "the floor");
    const bench::Comparison c = bench::compare(3, [&] { importBatch(database, small); },
                                               [&] { floorBatch(database, small); });
    bench::printTimes(std::string("1,000 small files, ") + place, small.rows, c,
                      goals ? std::optional<double>(1.5) : std::nullopt);

    const Batch big = writeBatch(QDir(root).filePath(QStringLiteral("grande")), 1, 100000);
    importBatch(database, big);
    expectEveryRow(database, big, "the program");
    floorBatch(database, big);
    expectEveryRow(database, big, "the floor");
    const bench::Comparison bigTimes = bench::compare(
        3, [&] { importBatch(database, big); }, [&] { floorBatch(database, big); });
    bench::printTimes(std::string("100,000-row time, ") + place, big.rows, bigTimes);
    const std::vector<std::string> common = {database.toStdString(), big.folder.toStdString(),
                                             big.names.first().toStdString()};
    const long program =
        bench::peakKiBOfChild({"--peak", "program", common[0], common[1], common[2]});
    const long floor = bench::peakKiBOfChild({"--peak", "floor", common[0], common[1], common[2]});
    bench::printPeaks(std::string("100,000-row file, ") + place, big.rows, program, floor,
                      goals ? std::optional<double>(2.0) : std::nullopt);
}

// A suggestion record that lacks its last field, followed by 64,000 lines: refused where its text
// runs past what a suggestion holds, against reading the file's lines once.
void damagedSuggestion(const QString& root) {
    const QString folder = QDir(root).filePath(QStringLiteral("danificado"));
    QDir().mkpath(folder);
    const QString cnpj = cnpjOf(1);
    int rows = 0;
    QByteArray bytes = submission(1, cnpj, 1, &rows);
    bytes += "[SUGESTOES]\r\n100\xac" "1\xacPosto\xacSugest\xe3o sem o campo final\r\n";
    for (int n = 1; n <= 64000; ++n)
        bytes += QStringLiteral("linha %1 de um texto que continua\r\n").arg(n).toLatin1();
    const QString name = QStringLiteral("REUNIDO_%1.TXT").arg(cnpj);
    QFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the damaged file");
    out.close();

    auto db = db::Database::open(operatorDatabase(QDir(root).filePath(QStringLiteral("dados"))),
                                 win::databaseKey());
    import::ImportState state;
    state.DirImp = folder;
    state.NomeArq = name;
    state.key = {100, 1, {}};
    const bench::Comparison c = bench::compare(
        5,
        [&] {
            if (import::EMPRSimp(*db, state).imported)
                throw std::runtime_error("the damaged file was imported");
        },
        [&] {
            QFile file(QDir(folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the damaged file");
            char line[1 << 16];
            while (file.readLine(line, sizeof line) > 0) {
            }
        });
    bench::printTimes("damaged suggestion, lines", 64000, c);
}

} // namespace

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    try {
        if (argc == 6 && std::strcmp(argv[1], "--peak") == 0)
            return peakRun(argv);

        test::TestProgramFolder program;
        bench::printHeading("Import of submission files",
                            "the files read and parsed by hand and inserted through SQLCipher "
                            "alone, one statement per table, one transaction per file, into a "
                            "fresh keyed copy renamed over the database after copying it");
        QTemporaryDir ram(QStringLiteral("/dev/shm/veq-import-bench-XXXXXX"));
        if (ram.isValid())
            measurePlace("RAM disk", ram.path(), true);
        else
            std::printf("no RAM disk (/dev/shm): the goals are measured on the disk\n");
        damagedSuggestion(ram.isValid() ? ram.path() : program.root());
        measurePlace("disk", QDir(program.root()).filePath(QStringLiteral("disco")), !ram.isValid());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
