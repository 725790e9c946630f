#pragma once

#include "FullStatement.h"
#include "TestProgramFolder.h"
#include "common/ChosenStatement.h"
#include "platform/db/Database.h"
#include "print/PrintSections.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace veq::test {

// A program folder with the built database and the report templates, the main screen's
// connection open on it, no printer (output goes to PDF files in pdfDir) and one statement,
// 101/23, with its establishment and station rows.
class PrintFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    using Row = StatementRows::Row;
    // Inserts one row; the statement key is added unless the row names it.
    void insert(const char* table, Row row, print::StatementKey key = kKey);
    // A statement: its EMPRS and TB_VUREZ rows (survey date and opening hour given or Null).
    void addStatement(print::StatementKey key, const QString& company, const QDate& survey,
                      const QString& opening = QStringLiteral("07:00"));
    // Tanks 1..count of a kind and owner type, each with two compartments; an owner row for
    // owner type "O".
    void addTanks(const char* kind, const char* owner, int first, int count,
                  print::StatementKey key = kKey);

    static constexpr print::StatementKey kKey{101, 23};

    TestProgramFolder folder;
    QTemporaryDir pdfDir;
    db::Database* db = nullptr;
};

// The fixture's statement, 101/23, filled so that every printed section has data.
inline void fillEverySection(PrintFixture& f) {
    fillEverySection(StatementRows{f.db, PrintFixture::kKey.NMUNCP, PrintFixture::kKey.NSEQNC});
}

// A statement handed to the printing as a window hands the one it shows (its key, its row read).
inline common::ChosenStatement chosen(print::StatementKey key = PrintFixture::kKey) {
    return common::ChosenStatement(key, {});
}

// Text of a PDF (page n alone, or all pages for 0) through pdftotext.
QString pdfText(const QString& pdf, int page = 0);
// Number of pages of a PDF.
int pdfPages(const QString& pdf);

} // namespace veq::test
