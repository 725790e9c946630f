// Builds the shipped station database: the station tables from the column registry, the lookup
// tables of data/lookup-schema.sql, then the lookup rows from the CSV files of data/lookups (one
// file per table, first line the column names, ';' between fields, UTF-8).
#include "core/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: veq_makedb <database file> <data folder>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString dataDir = QString::fromLocal8Bit(argv[2]);
    QFile::remove(output);
    QFile::remove(output + QStringLiteral("-wal"));
    QFile::remove(output + QStringLiteral("-shm"));
    try {
        veq::core::buildDatabase(output, dataDir);
    } catch (const std::exception& e) {
        QFile::remove(output);
        std::fprintf(stderr, "veq_makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
