#pragma once

#include "SubmissionLines.h"
#include "TestProgramFolder.h"
#include "import/FieldReader.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace veq::test {

// A fresh station database and an empty import folder; submission files are written as the bytes
// the export writes (Windows-1252, 0xAC separators, CR LF unless told otherwise).
class ImportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = folder.open();
        ASSERT_TRUE(importDir.isValid());
    }

public:
    static QString row(const QStringList& fields) { return submissionRow(fields); }

    static QByteArray bytes(const QStringList& lines, const char* ending = "\r\n") {
        return submissionBytes(lines, ending);
    }

    QString write(const QString& name, const QByteArray& content) const {
        const QString path = QDir(importDir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString dirImp() const { return importDir.path() + QLatin1Char('/'); }

    static QString establishment(int nmuncp, int nseqnc, const QString& cnpj, const QString& name,
                                 const QString& acadst = QStringLiteral("05/03/2002")) {
        return establishmentRow(nmuncp, nseqnc, cnpj, name, acadst);
    }

    // The establishment and station sections that open a whole submission file.
    static QStringList head(int nmuncp, int nseqnc, const QString& cnpj, const QString& name,
                            const QString& acadst = QStringLiteral("05/03/2002")) {
        return submissionHead(nmuncp, nseqnc, cnpj, name, acadst);
    }

    static QString tank(int ntanqu, const QString& ainstl = QStringLiteral("25/12/2001"),
                        const QString& ntanquText = QString()) {
        return tankRow(123, 45, ntanquText.isEmpty() ? QString::number(ntanqu) : ntanquText,
                       ainstl);
    }

    static QString compartment(int ntanqu, int ncompr) {
        return row({"123", "45", "05/03/2002", "S", QString::number(ntanqu),
                    QString::number(ncompr), "1", "15000", "101", "Null", "Null"});
    }

    static QString distributor(int nident) {
        return row({"123", "45", "05/03/2002", QString::number(nident), "Distribuidora", "D",
                    "Contato", "Rua B", "5", "Null", "Null", "Null", "Null", "Null", "Null", "Null",
                    "Null", "Null"});
    }

protected:
    int count(const QString& table, int nseqnc = -1) const {
        if (nseqnc < 0)
            return db->scalar("SELECT COUNT(*) FROM " + table).toInt();
        return db->scalar("SELECT COUNT(*) FROM " + table + " WHERE NSEQNC = ?", {nseqnc}).toInt();
    }

    TestProgramFolder folder;
    std::unique_ptr<db::Database> db;
    QTemporaryDir importDir;
};

} // namespace veq::test
