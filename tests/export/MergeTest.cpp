#include "FailingFileSystem.h"
#include "OperatorAccess.h"
#include "StatementFixture.h"
#include "export/ExportTables.h"
#include "export/Exporter.h"
#include "export/Merger.h"

#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

using namespace veq::exporting;
using veq::test::FailingFileSystem;
using veq::test::StatementFixture;
using veq::test::writtenFile;

namespace {

struct LineCase {
    QByteArray in;
    QByteArray out;
};

TEST(MergeLines, EveryLineEndsWithCrLf) {
    const LineCase cases[] = {
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\nb\r", "a\r\nb\r\n"},
        {"a\nb\r", "a\nb\r\n"},   // a line feed alone belongs to the line
        {"x\r\r\n", "x\r\n\r\n"}, // a suggestion record and its empty line
        {"1\xAC"
         "2\xAC\r",
         "1\xAC"
         "2\xAC\r\n"}, // the oil-change record keeps its last 0xAC
        {"\r", "\r\n"},
        {"", ""},
        {"no end", "no end\r\n"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(linesWithCrLf(c.in), c.out) << c.in.toStdString();
}

TEST(MergeOrder, IsTheExportOrderWithTheDeliveryBeforeTheSuggestions) {
    const QStringList& order = mergeOrder();
    ASSERT_EQ(order.size(), 41);
    EXPECT_EQ(order.first(), QStringLiteral("EMPRS"));
    EXPECT_EQ(order.at(38), QStringLiteral("TB_POSTORUIDO"));
    EXPECT_EQ(order.at(39), QStringLiteral("TB_POSTOENTRG"));
    EXPECT_EQ(order.last(), QStringLiteral("SUGESTOES"));
    QStringList exportOrder;
    for (const RecordFormat& f : exportFormats())
        exportOrder << f.table;
    exportOrder.removeOne(QStringLiteral("TB_POSTOENTRG"));
    exportOrder.insert(39, QStringLiteral("TB_POSTOENTRG"));
    EXPECT_EQ(order, exportOrder);
}

class Merge : public ::testing::Test {
protected:
    ExportRun exportRun(int nseqnc = 5) {
        ExportOutcome outcome = exportStatement({100, nseqnc}, f.folder());
        EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
        return outcome.run;
    }
    QString submission() const { return submissionFileName(StatementFixture::cnpj()); }

    StatementFixture f;
};

TEST_F(Merge, JoinsTheFilesInMergeOrderAndLeavesOnlyTheSubmissionFile) {
    f.insertEveryTable(100, 5);
    const ExportRun run = exportRun();
    QByteArray expected;
    for (const QString& table : mergeOrder())
        expected += "[" + table.toLatin1() + "]\r\n" + linesWithCrLf(writtenFile(run, table));

    const QString path = mergeSubmission(run);
    EXPECT_EQ(path, f.outPath(submission()));
    EXPECT_EQ(f.filesInFolder(), QStringList{submission()});
    const QByteArray merged = f.read(submission());
    EXPECT_EQ(merged, expected);
    EXPECT_LT(merged.indexOf("[TB_POSTORUIDO]"), merged.indexOf("[TB_POSTOENTRG]"));
    EXPECT_LT(merged.indexOf("[TB_POSTOENTRG]"), merged.indexOf("[SUGESTOES]"));
    EXPECT_TRUE(merged.endsWith("\r\n\r\n")); // the suggestion's record and its empty line
}

TEST_F(Merge, AStatementWithTwoTablesGivesTwoSections) {
    f.insertStatement(100, 5);
    const ExportRun run = exportRun();
    const QByteArray emprs = writtenFile(run, QStringLiteral("EMPRS"));
    const QByteArray vurez = writtenFile(run, QStringLiteral("TB_VUREZ"));
    ASSERT_TRUE(emprs.endsWith('\r') && vurez.endsWith('\r'));
    mergeSubmission(run);
    EXPECT_EQ(f.read(submission()),
              "[EMPRS]\r\n" + emprs.chopped(1) + "\r\n[TB_VUREZ]\r\n" + vurez.chopped(1) + "\r\n");
}

// Files of tables' names in the folder (the operator's, or another statement's of the same CNPJ)
// are not the run's: they neither enter the submission nor change.
TEST_F(Merge, FilesOfTheSameNamesInTheFolderNeitherEnterTheSubmissionNorChange) {
    f.insertStatement(100, 5);
    const QByteArray stale[] = {"EMPRS de outro VEQ\r", "TB_POSTOTANQU de outro VEQ\r"};
    const QString names[] = {QStringLiteral("EMPRS_12345678000195.TXT"),
                             QStringLiteral("TB_POSTOTANQU_12345678000195.TXT")};
    for (int i = 0; i < 2; ++i)
        f.write(names[i], stale[i]);

    mergeSubmission(exportRun(5));
    const QByteArray merged = f.read(submission());
    EXPECT_FALSE(merged.contains("[TB_POSTOTANQU]"));
    EXPECT_FALSE(merged.contains("de outro VEQ"));
    EXPECT_TRUE(merged.startsWith("[EMPRS]\r\n100\xAC"
                                  "5\xAC"));
    EXPECT_EQ(f.filesInFolder(), (QStringList{names[0], submission(), names[1]}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f.read(names[i]), stale[i]);
}

// A run whose files are gone (its merge done, or its export failed) has nothing to merge: the
// older submission file stays.
TEST_F(Merge, ARunWithoutItsFilesIsRefusedAndChangesNothing) {
    f.insertStatement(100, 5);
    const ExportRun merged = exportRun();
    mergeSubmission(merged);
    f.write(submission(), "[EMPRS]\r\nO ENVIO ANTERIOR\r\n");
    const ExportRun failed =
        exportStatement({100, 99}, f.folder()).run; // no such statement: nothing written
    for (const ExportRun* run : {&merged, &failed}) {
        EXPECT_THROW(mergeSubmission(*run), DestinationError);
        EXPECT_EQ(f.filesInFolder(), QStringList{submission()});
        EXPECT_EQ(f.read(submission()), "[EMPRS]\r\nO ENVIO ANTERIOR\r\n");
    }
}

TEST_F(Merge, ReplacesAnExistingSubmissionFile) {
    f.insertStatement(100, 5);
    QFile old(f.outPath(submission()));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'z'));
    old.close();
    mergeSubmission(exportRun());
    EXPECT_FALSE(f.read(submission()).contains('z'));
}

// The submission file carries the establishment's data: what the operator gave it to keep it
// from others (0600, an ACL, an attribute, another group) stays through the next export and
// merge, and through a merge that fails, which leaves it byte for byte as it was.
TEST_F(Merge, TheSubmissionFileKeepsTheAccessTheOperatorGaveIt) {
    f.insertStatement(100, 5);
    const QByteArray older = "[EMPRS]\r\nO ENVIO ANTERIOR\r\n";
    for (const veq::test::AccessCase& access : veq::test::operatorAccessCases()) {
        SCOPED_TRACE(access.what);
        QFile::remove(f.outPath(submission()));
        f.write(submission(), older);
        if (const QString why = access.give(f.outPath(submission())); !why.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << access.what << ": " << why.toStdString() << '\n';
            continue;
        }
        const veq::test::SeenAccess given = veq::test::accessSeen(f.outPath(submission()));

        FailingFileSystem failing(FailingFileSystem::At::Rename, 1, EIO);
        EXPECT_THROW(mergeSubmission(exportRun(), failing), DestinationError);
        EXPECT_EQ(f.read(submission()), older);
        EXPECT_EQ(veq::test::accessSeen(f.outPath(submission())), given);

        QString refused;
        mergeSubmission(exportRun(), realFileSystem(), nullptr, &refused);
        EXPECT_TRUE(f.read(submission()).startsWith("[EMPRS]\r\n100"));
        EXPECT_EQ(veq::test::accessSeen(f.outPath(submission())), given);
        EXPECT_EQ(refused, QString());
        EXPECT_EQ(f.filesInFolder(), QStringList{submission()});
    }
}

struct MergeFault {
    const char* what;
    FailingFileSystem::At at;
    int nth;
    int error;
    DestinationFailure failure;
};

TEST_F(Merge, AFaultLeavesTheOlderSubmissionFileAsItWasAndNothingElse) {
    const MergeFault faults[] = {
        {"device fails at the first section", FailingFileSystem::At::Write, 1, EIO,
         DestinationFailure::Other},
        {"device fails halfway", FailingFileSystem::At::Write, 40, EIO, DestinationFailure::Other},
        {"medium fills up", FailingFileSystem::At::Write, 20, ENOSPC, DestinationFailure::Full},
        {"flush to the medium fails", FailingFileSystem::At::Flush, 1, EIO,
         DestinationFailure::Other},
        {"rename refused", FailingFileSystem::At::Rename, 1, EACCES, DestinationFailure::Refused},
    };
    f.insertEveryTable(100, 5);
    const QByteArray older = "[EMPRS]\r\nO ENVIO ANTERIOR\r\n";
    for (const MergeFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        f.write(submission(), older);
        const ExportRun run = exportRun();
        FailingFileSystem failing(fault.at, fault.nth, fault.error);
        try {
            mergeSubmission(run, failing);
            ADD_FAILURE() << "merged in spite of the fault";
        } catch (const DestinationError& e) {
            EXPECT_EQ(e.failure(), fault.failure);
        }
        EXPECT_EQ(f.read(submission()), older);
        EXPECT_EQ(f.filesInFolder(), QStringList{submission()});
    }
}

} // namespace

namespace {

TEST(FolderPath, AFolderEndingInASeparatorGetsNoSecondOne) {
    EXPECT_EQ(pathInFolder(QStringLiteral("/media/disquete/"), QStringLiteral("EMPRS_1.TXT")),
              QStringLiteral("/media/disquete/EMPRS_1.TXT"));
    EXPECT_EQ(pathInFolder(QStringLiteral("/tmp/veq"), QStringLiteral("EMPRS_1.TXT")),
              QStringLiteral("/tmp/veq/EMPRS_1.TXT"));
    EXPECT_EQ(submissionFileName(QString()), QStringLiteral("REUNIDO_.TXT"));
}

} // namespace
