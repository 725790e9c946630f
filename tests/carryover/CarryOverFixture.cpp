#include "CarryOverFixture.h"

#include "RegistryRows.h"
#include "carryover/CarryOverTables.h"
#include "common/SharedState.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>

namespace veq::test {

void CarryOverFixture::SetUp() {
    common::resetState();
    old = program.open();
    freshPath = QDir(program.windowsDir()).filePath(win::kDatabaseFileName);
    ASSERT_TRUE(QFile::copy(TestProgramFolder::keyedDatabasePath(), freshPath));
    QFile::setPermissions(freshPath, QFile::ReadOwner | QFile::WriteOwner);
    common::state().dbDestino =
        db::Database::open(freshPath, win::databaseKey());
}

void CarryOverFixture::TearDown() {
    old.reset();
    common::resetState();
}

db::Database* CarryOverFixture::common_dbDestino() {
    return common::state().dbDestino.get();
}

QVariant CarryOverFixture::sampleValue(const core::Table& table, int index, const Statement& s) {
    const core::Column& c = table.columns.at(static_cast<std::size_t>(index));
    const QString name = c.name.toUpper();
    const bool second = s.withMissingValues;
    if (name == "NMUNCP")
        return s.nmuncp;
    if (name == "NSEQNC")
        return s.nseqnc;
    if (name == "AINFRM" || name == "ACADST")
        return QStringLiteral("2002-03-05"); // 5 March: day and month told apart
    if (table.name == "EMPRS" && name == "CCGC")
        return s.cnpj;
    if (table.name == "EMPRS" && name == "CSITU")
        return s.status;
    if (table.name == "TB_POSTOBALNCHIDRC" && name == "DFONTEABAST" && !second)
        return QStringLiteral(" "); // the total row's single blank

    const import::ColumnRule rule = carryover::columnRule(table.name, c.name);
    const bool optional = !table.primaryKey.contains(c.name, Qt::CaseInsensitive) &&
                          rule.empty == import::EmptyField::Missing;
    if (second && optional && index % 2 == 1)
        return QVariant();

    switch (c.kind) {
    case core::ColumnKind::Text: {
        if (c.length == 1)
            return name == "ITANQU" ? QStringLiteral("S") : QStringLiteral("O");
        const QString text = QString::fromUtf8("Ação São João nº 5 – R€ “é” ") + name;
        return c.length > 0 ? text.left(c.length).trimmed() : text;
    }
    case core::ColumnKind::Int32:
        return qlonglong(qHash(name) % 900 + 100 + s.nseqnc * 1000);
    case core::ColumnKind::Int64:
        return qlonglong(98765432101LL + s.nseqnc);
    case core::ColumnKind::Decimal:
        return second ? 1234.56 : -23.5;
    case core::ColumnKind::Date:
        // A year that a two-digit short date would move by a century.
        return second ? QStringLiteral("1925-01-31") : QStringLiteral("2031-12-25");
    case core::ColumnKind::Time:
        return second ? QStringLiteral("18:00") : QStringLiteral("08:05");
    case core::ColumnKind::YesNo:
        return qlonglong((index + s.nseqnc) % 2 ? -1 : 0);
    }
    return QVariant();
}

void CarryOverFixture::insertRow(db::Database& db, const QString& tableName, const Statement& s,
                                 const QMap<QString, QVariant>& values) {
    const core::Table& t = core::table(tableName);
    insertTableRow(db, t, [&](const core::Column& c, int i) {
        QVariant v = sampleValue(t, i, s);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                v = it.value();
        return db::Param::fromVariant(v);
    });
}

void CarryOverFixture::insertStatement(db::Database& db, const Statement& s) {
    for (const core::Table* t : core::tablesInMergeOrder())
        insertRow(db, t->name, s);
    insertRow(db, QStringLiteral("TB_POSTOTANQU"), s, {{QStringLiteral("ITANQU"), "A"}});
}

void CarryOverFixture::insertPurpose(db::Database& db) {
    db.execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR, ADOCMNALTRR) "
                              "VALUES ('LP/LI', '2001-10-15', NULL)"));
}

QStringList CarryOverFixture::snapshot(db::Database& db) {
    QStringList rows;
    for (const carryover::CarriedTable* carried : carryover::tablesInLoadOrder()) {
        const core::Table& t = *carried->table;
        const QStringList order = t.primaryKey.isEmpty() ? t.columnNames() : t.primaryKey;
        const db::Recordset rs = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                              .arg(t.name, order.join(QLatin1Char(','))));
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.at(r, c).value();
                values << rs.columnNames()[c] + QLatin1Char('=') +
                              QString::fromLatin1(v.isNull() ? "NULL" : v.typeName()) +
                              QLatin1Char(':') + v.toString();
            }
            rows << t.name + QStringLiteral(": ") + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

int CarryOverFixture::rowCount(db::Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

QStringList CarryOverFixture::perTableFiles() const {
    return QDir(program.dataDir())
        .entryList({QStringLiteral("*.TXT"), QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
}

void CarryOverFixture::writeWinIni(const QString& body) {
    QFile ini(QDir(program.windowsDir()).filePath(QStringLiteral("WIN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write(body.toUtf8());
}

} // namespace veq::test
