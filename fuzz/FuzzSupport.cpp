#include "FuzzSupport.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace veq::fuzz {

QString folder() {
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::abort();
    }
    return dir.path();
}

QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

db::Database& database() {
    static const std::unique_ptr<db::Database> db = [] {
        const QString path = QDir(folder()).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        if (!QFile::copy(QStringLiteral(VEQ_BUILT_DATABASE), path)) {
            std::fprintf(stderr, "cannot copy %s\n", VEQ_BUILT_DATABASE);
            std::abort();
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return db::Database::open(path, QString());
    }();
    return *db;
}

} // namespace veq::fuzz
