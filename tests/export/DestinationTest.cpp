#include "FailingFileSystem.h"
#include "MountedMedium.h"
#include "StatementFixture.h"
#include "export/Exporter.h"
#include "export/Merger.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace veq::exporting;
using veq::test::FailingFileSystem;
using veq::test::MountedMedium;
using veq::test::StatementFixture;

namespace {

// The first words of each cause's message; every message names the folder after them.
const QString kNotReady = QStringLiteral("A pasta \"");
const QString kNotWritten = QStringLiteral("Não foi possível gravar na pasta \"");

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
    QString cause;     // the cause, after the folder
    bool full = false; // no room: the progress starts again
};

class Destination : public ::testing::Test {
protected:
    void SetUp() override { f.insertEveryTable(100, 5, 1); }

    void expectNothingExported(const ExportOutcome& outcome, const QString& folder,
                               const QString& message, const QString& cause = QString()) {
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.result, ExportResult::DestinationFailed);
        EXPECT_TRUE(outcome.message.startsWith(message + QDir::toNativeSeparators(folder) +
                                               QLatin1Char('"')))
            << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(cause)) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.endsWith(QStringLiteral("e exporte novamente.")))
            << outcome.message.toStdString();
        EXPECT_EQ(f.status(100, 5), 1);
        EXPECT_FALSE(QFile::exists(f.outPath(submissionFileName(StatementFixture::cnpj()))));
        // No half-written table is left behind, under its own name or another, nor any folder
        // of the run's work.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot),
                  QStringList());
    }

    StatementFixture f;
    CountingProgress progress;
};

TEST_F(Destination, FailuresGiveTheirMessages) {
    const FailureCase cases[] = {
        {"folder gone", FailingFileSystem::At::Create, 3, ENOENT, kNotReady,
         QStringLiteral("não está disponível: o arquivo ou a pasta não existe")},
        {"medium gone", FailingFileSystem::At::Write, 1, ENODEV, kNotReady,
         QStringLiteral("a unidade não está conectada")},
        {"disk full while writing", FailingFileSystem::At::Write, 4, ENOSPC, kNotWritten,
         QStringLiteral("não há espaço livre na unidade da pasta \"%1\". Libere espaço"), true},
        {"quota exceeded", FailingFileSystem::At::Write, 2, EDQUOT, kNotWritten,
         QStringLiteral("a cota de espaço do seu usuário na unidade da pasta \"%1\" acabou"), true},
        {"read-only medium", FailingFileSystem::At::Create, 1, EROFS, kNotWritten,
         QStringLiteral("a pasta \"%1\" está numa unidade protegida contra gravação")},
        {"folder refusing writes", FailingFileSystem::At::Create, 1, EACCES, kNotWritten,
         QStringLiteral("não tem permissão para gravar na pasta \"%1\"")},
        {"failing device", FailingFileSystem::At::Write, 2, EIO, kNotWritten,
         QStringLiteral("o disco da pasta \"%1\" não permitiu gravar nela: erro de gravação na "
                        "unidade")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        FailingFileSystem fs(c.at, c.nth, c.error);
        ExportOptions options;
        options.fileSystem = &fs;
        options.progress = &progress;
        progress.value = 0;
        // The export folder the operator chose is the one named, never the run's own inside it.
        expectNothingExported(exportStatement({100, 5}, f.folder(), options), f.folder(), c.message,
                              c.cause.contains(QStringLiteral("%1"))
                                  ? c.cause.arg(QDir::toNativeSeparators(f.folder()))
                                  : c.cause);
        if (c.full) {
            EXPECT_EQ(progress.value, 0);
        }
    }
}

TEST_F(Destination, AMissingFolderIsADisketteNotInTheDrive) {
    const QString gone = QDir(f.folder()).filePath(QStringLiteral("nao-existe"));
    const ExportOutcome outcome = exportStatement({100, 5}, gone);
    expectNothingExported(outcome, gone, kNotReady);
    EXPECT_TRUE(f.filesInFolder().isEmpty());
}

TEST_F(Destination, AReadOnlyMountedMediumIsRefused) {
    const QString at = QDir(f.folder()).filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(at));
    MountedMedium medium(at, "ro,size=64k");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures cover it";
    expectNothingExported(exportStatement({100, 5}, at), at, kNotWritten,
                          QStringLiteral("protegida contra gravação"));
}

TEST_F(Destination, AFullMountedMediumIsInsufficientSpace) {
    const QString at = QDir(f.folder()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(at));
    MountedMedium medium(at, "size=8k");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures cover it";
    ExportOptions options;
    options.progress = &progress;
    expectNothingExported(exportStatement({100, 5}, at, options), at, kNotWritten,
                          QStringLiteral("não há espaço livre"));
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
}

} // namespace
