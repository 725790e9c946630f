#include "FailingFileSystem.h"
#include "MountedMedium.h"
#include "StatementFixture.h"
#include "export/Exporter.h"
#include "export/Merger.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace veq::exporting;
using veq::test::FailingFileSystem;
using veq::test::StatementFixture;

namespace {

const QString kNotReady = QStringLiteral("Disquete não está na unidade especificada.");
const QString kFull = QStringLiteral("Espaço na unidade especificada como destino é insuficiente.");
const QString kProtected = QStringLiteral("Disquete protegido contra gravação.");

class CountingProgress : public ExportProgress {
public:
    void advance() override { ++value; }
    void reset() override { value = 0; }
    int value = 0;
};

struct FailureCase {
    const char* what;
    FailingFileSystem::At at;
    int nth;
    int error;
    QString message;
};

class Destination : public ::testing::Test {
protected:
    void SetUp() override { f.insertEveryTable(100, 5, 1); }

    void expectNothingExported(const ExportOutcome& outcome, const QString& message) {
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.result, ExportResult::DestinationFailed);
        EXPECT_EQ(outcome.message, message);
        EXPECT_EQ(f.status(100, 5), 1);
        EXPECT_FALSE(QFile::exists(f.outPath(submissionFileName(StatementFixture::cnpj()))));
        // No half-written table is left behind, under its own name or another.
        EXPECT_EQ(f.filesInFolder(), QStringList());
    }

    StatementFixture f;
    CountingProgress progress;
};

TEST_F(Destination, FailuresGiveTheirMessages) {
    const FailureCase cases[] = {
        {"folder gone", FailingFileSystem::At::Create, 3, ENOENT, kNotReady},
        {"medium gone", FailingFileSystem::At::Write, 1, ENODEV, kNotReady},
        {"disk full while writing", FailingFileSystem::At::Write, 4, ENOSPC, kFull},
        {"quota exceeded", FailingFileSystem::At::Write, 2, EDQUOT, kFull},
        {"read-only medium", FailingFileSystem::At::Create, 1, EROFS, kProtected},
        {"folder refusing writes", FailingFileSystem::At::Create, 1, EACCES, kProtected},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        FailingFileSystem fs(c.at, c.nth, c.error);
        ExportOptions options;
        options.fileSystem = &fs;
        options.progress = &progress;
        progress.value = 0;
        expectNothingExported(exportStatement({100, 5}, f.folder(), options), c.message);
        if (c.message == kFull) {
            EXPECT_EQ(progress.value, 0);
        }
    }
}

TEST_F(Destination, AMissingFolderIsADisketteNotInTheDrive) {
    const QString gone = QDir(f.folder()).filePath(QStringLiteral("nao-existe"));
    const ExportOutcome outcome = exportStatement({100, 5}, gone);
    expectNothingExported(outcome, kNotReady);
    EXPECT_TRUE(f.filesInFolder().isEmpty());
}

using veq::test::MountedMedium;

TEST_F(Destination, AReadOnlyMountedMediumIsWriteProtected) {
    const QString at = QDir(f.folder()).filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(at));
    MountedMedium medium(at, "ro,size=64k");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures cover it";
    expectNothingExported(exportStatement({100, 5}, at), kProtected);
}

TEST_F(Destination, AFullMountedMediumIsInsufficientSpace) {
    const QString at = QDir(f.folder()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(at));
    MountedMedium medium(at, "size=8k");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures cover it";
    ExportOptions options;
    options.progress = &progress;
    expectNothingExported(exportStatement({100, 5}, at, options), kFull);
    EXPECT_EQ(progress.value, 0);
}

TEST_F(Destination, AnExportAfterAFailureWritesNormally) {
    FailingFileSystem fs(FailingFileSystem::At::Create, 1, ENOENT);
    ExportOptions options;
    options.fileSystem = &fs;
    ASSERT_FALSE(exportStatement({100, 5}, f.folder(), options).ok());
    const ExportOutcome again = exportStatement({100, 5}, f.folder());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.run.files.size(), 41u);
    EXPECT_EQ(f.status(100, 5), 2);
}

} // namespace
