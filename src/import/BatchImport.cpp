#include "import/BatchImport.h"

#include "common/CgcCpf.h"
#include "common/DatabaseBackup.h"
#include "common/DatabaseIntegrity.h"
#include "common/DatabaseReplacement.h"
#include "common/StatementKey.h"
#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "import/RowImport.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"
#include "platform/db/OwnFile.h"
#include "platform/win/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace veq::import {

namespace {

bool allDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

ListedFile refused(ListedFile file, const QString& message) {
    file.result = ListedFile::Result::Refused;
    file.message = message;
    return file;
}

QString corrupted(const QString& name) {
    return QStringLiteral(
               "O Arquivo %1 possui dados que não podem ser importados por este sistema, "
               "possivelmente podem estar corrompidos.")
        .arg(name);
}

// A key number: 1 to common::kMaiorChave, as every statement key of the program.
bool keyNumber(const QString& text, int* value) {
    long long number = 0;
    if (!parseWholeNumber(text, &number) || number < 1 || number > common::kMaiorChave)
        return false;
    *value = static_cast<int>(number);
    return true;
}

ListedFile skipped(ListedFile file) {
    file.result = ListedFile::Result::Skipped;
    file.message = QStringLiteral("%1 (não é um arquivo de envio completo: falta a seção [TB_VUREZ] "
                                  "do estabelecimento)")
                       .arg(file.state.NomeArq);
    return file;
}

// How many lines the establishment section of a submission file may take before its station
// section: its header, repeated perhaps, empty lines and the row.
constexpr int kEstablishmentSectionLines = 64;

QString noSequenceLeft(const QString& name) {
    return QStringLiteral("O Arquivo %1 não foi importado: todos os números de VEQ, de 1 a %2, "
                          "já estão em uso.")
        .arg(name)
        .arg(common::kMaiorChave);
}

// A free NSEQNC for a statement whose own is taken: the highest plus one, or, once that would
// pass the key limit, the lowest free one; 0 when none is left.
int freeSequence(db::Database& db) {
    const int next = core::nextStatementSequence(db);
    if (next >= 1 && next <= common::kMaiorChave)
        return next;
    return db
        .scalar(QStringLiteral("SELECT MIN(n) FROM (SELECT 1 AS n UNION ALL SELECT NSEQNC + 1 "
                               "FROM EMPRS) WHERE n BETWEEN 1 AND ? AND n NOT IN (SELECT "
                               "NSEQNC FROM EMPRS WHERE NSEQNC IS NOT NULL)"),
                {common::kMaiorChave})
        .toInt();
}

} // namespace

QStringList listTextFiles(const QString& folder) {
    QDir dir(folder);
    QStringList names =
        dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList accepted;
    for (const QString& name : names) {
        if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            accepted << name;
    }
    std::sort(accepted.begin(), accepted.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return accepted;
}

bool cnpjCheckDigitsValid(const QString& cnpj) {
    return cnpj.size() == 14 && allDigits(cnpj) && common::Consistir_CGCCPF(cnpj);
}

ListedFile readListedFile(const QString& dirImp, const QString& nomeArq) {
    ListedFile file;
    file.state.DirImp = dirImp;
    file.state.NomeArq = nomeArq;

    FileLines lines(1 << 16);
    if (!lines.open(QDir(dirImp).filePath(nomeArq)))
        return refused(file, unreadable(nomeArq, lines.failure()));
    QStringList fields;
    int establishmentLine = 0;
    QStringList station;
    try {
        // The establishment row: the first line that is not the "[EMPRS]" header.
        for (;;) {
            if (lines.atEnd())
                return refused(file, QStringLiteral("O Arquivo %1 está vazio.").arg(nomeArq));
            const QString line = lines.readLine();
            if (line.isEmpty()) {
                file.result = ListedFile::Result::PassedOver;
                return file;
            }
            fields = splitFields(line);
            if (fields.first().trimmed() != QStringLiteral("[EMPRS]"))
                break;
        }
        establishmentLine = lines.lineNumber();
        // The station section comes next: a file without it is no whole submission file.
        while (!lines.atEnd() && lines.lineNumber() < kEstablishmentSectionLines) {
            const QString line = lines.readLine();
            if (line != QStringLiteral("[TB_VUREZ]"))
                continue;
            while (!lines.atEnd() && station.isEmpty()) {
                const QString row = lines.readLine();
                if (!row.isEmpty())
                    station = splitFields(row);
            }
            break;
        }
    } catch (const MalformedLine& e) {
        return refused(file, QStringLiteral("O Arquivo %1 não foi importado: linha %2, %3.")
                                 .arg(nomeArq)
                                 .arg(lines.lineNumber())
                                 .arg(e.description()));
    } catch (const win::RunTimeError& e) {
        return refused(file, unreadable(nomeArq, e.systemFailure()));
    }
    if (station.isEmpty() || fields.first().startsWith(QLatin1Char('[')))
        return skipped(file);

    const auto field = [&fields](int number) {
        return number <= fields.size() ? fields[number - 1] : QString();
    };
    if (!keyNumber(field(1), &file.state.key.NMUNCP) ||
        !keyNumber(field(2), &file.state.key.NSEQNC))
        return refused(file, corrupted(nomeArq));
    if (station.size() < 2 || station[0] != field(1) || station[1] != field(2))
        return refused(file, QStringLiteral("O Arquivo %1 não foi importado: a seção [TB_VUREZ] "
                                            "é de outro VEQ (%2/%3) que o da empresa (%4/%5).")
                                 .arg(nomeArq, station.value(0), station.value(1), field(1),
                                      field(2)));
    // Every field of the row against its column, so that the refusal gives the real reason.
    try {
        readRow(core::table(u"EMPRS"), fields, file.state.key, RegionalSettings::current());
    } catch (const MalformedLine& e) {
        return refused(file, QStringLiteral("O Arquivo %1 não foi importado: linha %2, %3.")
                                 .arg(nomeArq)
                                 .arg(establishmentLine)
                                 .arg(e.description()));
    }
    file.state.companyName = field(4);
    const QString ccgc = field(13);

    // The CNPJ: the row's own, or, for the stand-in number, the one in the file's name.
    long long number = 0;
    const bool standIn = parseWholeNumber(ccgc, &number) && number == kCnpjFromFileName;
    if (!standIn) {
        file.state.CNPJImp = allDigits(ccgc) && ccgc.size() < 14
                                 ? QString(14 - ccgc.size(), QLatin1Char('0')) + ccgc
                                 : ccgc;
    } else {
        file.state.cnpjFromName = true;
        file.state.CNPJImp = nomeArq.size() > 12 ? nomeArq.mid(8, nomeArq.size() - 12) : QString();
    }
    if (file.state.CNPJImp.isEmpty() || file.state.CNPJImp == kNull ||
        (file.state.cnpjFromName &&
         (file.state.CNPJImp.size() != 14 || !allDigits(file.state.CNPJImp))))
        return refused(file, corrupted(nomeArq));
    if (!file.state.cnpjFromName && !cnpjCheckDigitsValid(file.state.CNPJImp))
        return refused(
            file, QStringLiteral("O Arquivo %1 possui o CNPJ inválido, não poderá ser importado")
                      .arg(nomeArq));
    file.result = ListedFile::Result::Accepted;
    return file;
}

ListedFile examineListedFile(db::Database& db, const QString& dirImp, const QString& nomeArq) {
    ListedFile file = readListedFile(dirImp, nomeArq);
    if (file.result != ListedFile::Result::Accepted)
        return file;

    const qlonglong cnpj = file.state.CNPJImp.toLongLong();
    const db::Recordset same = db.query(
        QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE CCGC = ? LIMIT 1"), {cnpj});
    if (!same.isEmpty() && cnpj == 0)
        return refused(file, QStringLiteral("O Arquivo %1 não foi importado: falta o CNPJ da "
                                            "empresa %2 (campo CCGC), e o CNPJ em branco já é "
                                            "usado por outra empresa importada, %3. Informe o "
                                            "CNPJ no cadastro da empresa, exporte o VEQ de novo "
                                            "e importe o arquivo novo.")
                                 .arg(nomeArq, file.state.companyName,
                                      same.at(0, 0).toString()));
    if (!same.isEmpty())
        return refused(file, QStringLiteral("Empresa %1 com CNPJ %2 já cadastrada. O Arquivo %3 "
                                            "não foi importado: outro arquivo do diretório já "
                                            "trouxe essa empresa. Deixe no diretório um só "
                                            "arquivo de cada empresa.")
                                 .arg(file.state.companyName, file.state.CNPJImp, nomeArq));

    // A key already taken gives the statement a free sequence number.
    if (!db.query(QStringLiteral("SELECT 1 FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                  {file.state.key.NMUNCP, file.state.key.NSEQNC})
             .isEmpty()) {
        file.state.key.NSEQNC = freeSequence(db);
        if (file.state.key.NSEQNC == 0)
            return refused(file, noSequenceLeft(nomeArq));
    }
    return file;
}

ImportBatch::ImportBatch(db::Database& current, const QString& databasePath, const QString& key)
    : databasePath_(databasePath), key_(key) {
    // Told before any file is read: the database is replaced only after its dated copy, and no
    // copy is taken of a damaged one.
    common::requireSound(current);
    // Nor when the file under the database's name is no longer the one the program opened (a copy
    // put in its place meanwhile).
    db::requireOwnFile(current);
    replacement_ = std::make_unique<common::DatabaseReplacement>(databasePath, key);
    db_ = db::Database::openToBuild(replacement_->path(), key);
    // The tables that belong to no statement keep their rows.
    for (const core::Table& table : core::allTables()) {
        if (table.mergePosition > 0)
            continue;
        const QString columns = table.columnNames().join(QStringLiteral(", "));
        QStringList marks;
        for (int i = 0; i < table.columnCount(); ++i)
            marks << QStringLiteral("?");
        db::PreparedStatement insert(*db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(table.name, columns, marks.join(',')));
        db::Cursor rows =
            current.cursor(QStringLiteral("SELECT %1 FROM %2").arg(columns, table.name));
        db::TransactionGuard transaction(*db_);
        while (rows.next()) {
            db::Params values;
            for (int c = 0; c < table.columnCount(); ++c)
                values.push_back(db::Param::fromVariant(rows.value(c)));
            insert.execute(values);
        }
        transaction.commit();
    }
    session_ = std::make_unique<ImportSession>(*db_);
    session_->folder = folder();
}

ImportBatch::~ImportBatch() {
    // The statements and the connection go before the file they are on.
    session_.reset();
    db_.reset();
}

QString ImportBatch::folder() const {
    return QFileInfo(replacement_->databasePath()).absolutePath();
}

ListedFile ImportBatch::examine(const QString& dirImp, const QString& nomeArq) {
    return examineListedFile(*db_, dirImp, nomeArq);
}

FileOutcome ImportBatch::import(const ImportState& state,
                                const std::function<void()>& sectionPassed) {
    FileOutcome outcome = EMPRSimp(*session_, state, sectionPassed);
    if (outcome.imported)
        ++imported_;
    return outcome;
}

QString ImportBatch::replace() {
    session_.reset();
    db_->finishBuilding();
    db_.reset(); // its log folded into the file and removed
    const QString copy = common::backupDatabase(databasePath_, key_);
    common::Swapped swapped;
    try {
        swapped = replacement_->swap();
    } catch (...) {
        // A failed replacement keeps no more copies than one that succeeded.
        common::keepNewestBackups(databasePath_, copy);
        throw;
    }
    folderError_ = swapped.folderError;
    ownership_ = swapped.ownership;
    common::keepNewestBackups(databasePath_, copy);
    return copy;
}

} // namespace veq::import
