#pragma once

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace veq::test {

// A small station database of one establishment and its tanks, and a folder for the output.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds tanks 1..count to the statement (odd numbers underground, even ones aboveground),
    // each with two compartments.
    void addTanks(int count);
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // A template text written to the folder and loaded.
    report::ReportTemplate templateOf(const char* json) const;
    // The sample tank report: header, decoded fields, a table and nested groups.
    report::ReportTemplate sample() const;

    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

// The text of a PDF (all pages, or page n alone) through pdftotext; a null text when the tool
// is not installed, so the caller can skip.
QString pdfText(const QString& pdf, int page = 0);
bool havePdfToText();
// The page count of a PDF: form feeds that pdftotext writes after every page.
int pdfPages(const QString& pdf);

} // namespace veq::test
