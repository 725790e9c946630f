#pragma once

// What the tests of a program stopped in the middle of its work share: the data folder's files as a
// kill left them (taken and put back), the rows the database holds, and the files the start kept
// whole under dated names.

#include "DatabaseFileFixture.h"

#include <QDirIterator>
#include <map>
#include <sstream>

namespace veq::test {

// The files and folders below a folder, by their path in it ("name/" for a folder), with the
// bytes of each file.
using Files = std::map<QString, QByteArray>;

// What the operator stored: every row of every table, each table's rows sorted.
using Rows = std::map<QString, QStringList>;

class CrashFixture : public DatabaseFile {
protected:
    QString database() const { return folder.databasePath(); }
    QString journal() const { return folder.databasePath() + QStringLiteral("-journal"); }
    QString wal() const { return folder.databasePath() + QStringLiteral("-wal"); }
    QString shm() const { return folder.databasePath() + QStringLiteral("-shm"); }

    // Every file and folder of the data folder now.
    Files dataFiles() const {
        Files files;
        const QDir data(folder.dataDir());
        QDirIterator it(folder.dataDir(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).isDir())
                files[data.relativeFilePath(path) + QLatin1Char('/')] = {};
            else
                files[data.relativeFilePath(path)] = bytesOf(path);
        }
        return files;
    }
    // Makes the data folder hold `files` and nothing else.
    void putBack(const Files& files) const {
        QDir data(folder.dataDir());
        for (const QString& entry : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)) {
            const QString path = data.filePath(entry);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        for (const auto& [name, bytes] : files) {
            if (name.endsWith(QLatin1Char('/'))) {
                ASSERT_TRUE(data.mkpath(name)) << name.toStdString();
                continue;
            }
            ASSERT_TRUE(data.mkpath(QFileInfo(name).path())) << name.toStdString();
            writeBytes(data.filePath(name), bytes);
        }
    }
    // The names of the entries that differ between two takes of the folder.
    static std::string changedBetween(const Files& before, const Files& after) {
        std::ostringstream changed;
        for (const auto& [name, bytes] : before) {
            const auto now = after.find(name);
            if (now == after.end())
                changed << " gone:" << name.toStdString();
            else if (now->second != bytes)
                changed << " changed:" << name.toStdString();
        }
        for (const auto& [name, bytes] : after)
            if (!before.count(name))
                changed << " new:" << name.toStdString();
        return changed.str();
    }

    static Rows rowsOf(db::Database& db) {
        Rows rows;
        const db::Recordset tables = db.query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        for (int t = 0; t < tables.recordCount(); ++t) {
            const QString table = tables.at(t, 0).toString();
            const db::Recordset found = db.query(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
            QStringList lines;
            for (int r = 0; r < found.recordCount(); ++r) {
                QStringList values;
                for (int c = 0; c < int(found.columnNames().size()); ++c) {
                    const QVariant value = found.at(r, c).value();
                    values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
                }
                lines << values.join(QLatin1Char('|'));
            }
            lines.sort();
            rows[table] = lines;
        }
        return rows;
    }
    // The rows of the database file at `path` read alone, as a copy of it would be.
    static Rows rowsOfFile(const QString& path, const QString& key = kTestDatabaseKey) {
        return rowsOf(*db::Database::openAsItLies(path, key));
    }
    // The tables whose rows differ.
    static std::string tablesChanged(const Rows& a, const Rows& b) {
        std::string changed;
        for (const auto& [table, lines] : a) {
            const auto other = b.find(table);
            if (other == b.end() || other->second != lines)
                changed += ' ' + table.toStdString();
        }
        for (const auto& [table, lines] : b)
            if (!a.count(table))
                changed += ' ' + table.toStdString();
        return changed;
    }

    // The files the start kept whole under dated names, by name.
    QStringList interrupted() const {
        QStringList kept;
        for (const QString& name :
             QDir(folder.dataDir())
                 .entryList({QStringLiteral("VEQ-VUREZ-interrompido-*")}, QDir::Files, QDir::Name))
            kept << QDir(folder.dataDir()).filePath(name);
        return kept;
    }

    // The boxes shown since the `from`-th, their words.
    QStringList shownSince(size_t from) {
        QStringList told;
        for (size_t i = from; i < dialogs->shown().size(); ++i)
            told << dialogs->shown()[i].prompt;
        return told;
    }

    // The start closed, as the program ends.
    void closeTheProgram() {
        screen.reset();
        common::resetState();
    }

    // The statements 303/n the database holds, by their sequence.
    static QList<int> savedOneByOne(db::Database& db) {
        const db::Recordset rows =
            db.query(QStringLiteral("SELECT NSEQNC FROM EMPRS WHERE NMUNCP = 303 ORDER BY NSEQNC"));
        QList<int> found;
        for (int i = 0; i < rows.recordCount(); ++i)
            found << rows.at(i, 0).toInt();
        return found;
    }
    static QList<int> oneTo(int last) {
        QList<int> numbers;
        for (int n = 1; n <= last; ++n)
            numbers << n;
        return numbers;
    }

    // A version of the program before 1.5, which kept its saves in the engine's log ("-wal"),
    // killed after saving statements 303/`first` to 303/`last` one by one (as it wrote them: no
    // count of the program's saves): the file as the log was begun on it, the log and its index.
    // The file's digest then, for that version's record.
    QByteArray earlierVersionKilled(int first, int last, const QString& path = {}) {
        const QString file = path.isEmpty() ? database() : path;
        const QStringList files{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
        std::vector<QByteArray> crashed;
        {
            auto db = db::Database::openAsItIs(file, kTestDatabaseKey);
            db->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
            for (int n = first; n <= last; ++n)
                db->executeScript(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                                 "CSITU) VALUES (303, %1, 'POSTO GRAVADO %1', 1)")
                                      .arg(n));
            for (const QString& name : files)
                crashed.push_back(bytesOf(name));
        }
        for (int i = 0; i < files.size(); ++i)
            writeBytes(files[i], crashed[size_t(i)]);
        return sha256(crashed[0]);
    }
    static QByteArray sha256(const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    // The salt of the log's header, as that version named the log.
    QByteArray logSalt() const { return bytesOf(wal()).mid(16, 8).toHex(); }
    // That version's record beside the database: its first line, then `lines`.
    void earlierRecord(const QList<QByteArray>& lines) const {
        QByteArray record = "VEQ: o banco de dados como o programa o deixou por último, para ler "
                            "nele só o arquivo \"-wal\" gravado nele. Não altere nem apague este "
                            "arquivo.\n";
        for (const QByteArray& line : lines)
            record += line + '\n';
        writeBytes(earlierRecordPath(), record);
    }
    QString earlierRecordPath() const {
        return QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-estado.lst"));
    }
};

} // namespace veq::test
