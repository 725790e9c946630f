#pragma once

// What the program's own work left beside a database: the folders it makes for its work and its
// record of work in progress (with the record being written beside it, and one set aside). A
// test that puts the operator's own folders of such names there leaves them out itself.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace veq::test {

inline QStringList workLeftBeside(const QString& databasePath) {
    return QFileInfo(databasePath)
        .dir()
        .entryList({QStringLiteral("transferencia-*"), QStringLiteral("trabalho-em-andamento*")},
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace veq::test
