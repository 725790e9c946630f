// The log ("-wal") a version of the program before 1.5 kept its saves in, left beside the database
// by a crash, met by this version's first start, and read once by the rules that version wrote it
// under (its record "VEQ-VUREZ-estado.lst" ties each log to the file it was written on):
// - tied to the file as it lies (whatever the file's mode or times now): read in without a word,
//   nothing kept, the record and the log gone;
// - no record of that version's (none, or a file of the operator's in its place): read in after the
//   file and the log are kept whole, with words that say so; the way back they give, followed
//   literally, opens the file as it lay; a file of the operator's is never written over nor
//   removed;
// - tied to another file (a backup copied over the file after the crash): the file opens as it
//   is, the log and its index are set aside byte for byte, named, and give their saves back beside
//   the file they were written on;
// - damaged in its middle: the saves before the damage read in, the log kept whole and named with
//   the saves only it holds.
// And that version's Sair killed inside the copy of its log into the file (its record marking the
// copy under way, with what it could not touch or without; or unable to mark it): this version's
// first start never opens a half-copied file, and every save is there.
#include "CrashFixture.h"
#include "FailedCalls.h"

#include <climits>
#include <set>
#include <utime.h>

namespace veq::test {
namespace {

quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

// The log's frames, while they carry its header's salt: where each begins, its page, whether it
// ends a save.
struct Frame {
    qsizetype at;
    quint32 page;
    bool endsASave;
};

std::vector<Frame> framesOf(const QByteArray& log) {
    std::vector<Frame> frames;
    const qsizetype size = 24 + qsizetype(bigEndianAt(log, 8));
    for (qsizetype at = 32; at + size <= log.size() && log.mid(at + 8, 8) == log.mid(16, 8);
         at += size)
        frames.push_back({at, bigEndianAt(log, at), bigEndianAt(log, at + 4) != 0});
    return frames;
}

class EarlierLog : public CrashFixture {
protected:
    // A start in this process; its boxes' words, every box answered.
    bool start(QStringList& told) {
        const size_t before = dialogs->shown().size();
        dialogs->answerEveryMessage();
        load();
        told = shownSince(before);
        return bool(common::state().dbform);
    }
    // The database opened whole, with the saves 303/1..`saves`; the program closed again.
    void expectOpenedWith(int saves) {
        ASSERT_TRUE(common::state().dbform);
        auto& db = *common::state().dbform;
        EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString());
        EXPECT_EQ(savedOneByOne(db), oneTo(saves));
        closeTheProgram();
    }
    // Nothing of the log or its index left beside the database, nor that version's record.
    void expectNothingBeside(bool recordGone = true) {
        for (const QString& file : {wal(), shm(), journal()})
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        if (recordGone) {
            EXPECT_FALSE(QFileInfo::exists(earlierRecordPath()));
        }
    }
};

// Tied by its record to the file as it lies: read in without a word.
struct Tied {
    const char* name;
    std::function<void(const QString& database)> after; // what the operator did then
};

class ATiedLog : public EarlierLog, public ::testing::WithParamInterface<Tied> {};

TEST_P(ATiedLog, IsReadInWithoutAWord) {
    const QByteArray file = earlierVersionKilled(1, 24);
    earlierRecord({"diario " + logSalt() + ' ' + file});
    if (GetParam().after)
        GetParam().after(database());
    QStringList told;
    ASSERT_TRUE(start(told));
    EXPECT_EQ(told, QStringList());
    expectOpenedWith(24);
    expectNothingBeside();
    EXPECT_EQ(interrupted(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Each, ATiedLog,
    ::testing::Values(Tied{"AsTheCrashLeftIt", {}},
                      // Nothing is decided by a file's mode or times.
                      Tied{"TheFileChmodedAfterTheCrash",
                           [](const QString& database) {
                               ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0640), 0);
                           }},
                      Tied{"TheFileTouchedAfterTheCrash",
                           [](const QString& database) {
                               ASSERT_EQ(::utime(QFile::encodeName(database).constData(), nullptr),
                                         0);
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// No record of that version's to tie the log: read in after the file and the log are kept whole;
// the words say so and give the way back, which, followed literally, opens the file as it lay.
struct Untied {
    const char* name;
    QByteArray record; // what lies in the record's place; empty: nothing
};

class AnUntiedLog : public EarlierLog, public ::testing::WithParamInterface<Untied> {};

TEST_P(AnUntiedLog, IsReadInAfterTheFileAndTheLogAreKeptAndTheWayBackWorks) {
    earlierVersionKilled(1, 24);
    if (!GetParam().record.isEmpty())
        writeBytes(earlierRecordPath(), GetParam().record);
    const QByteArray fileAsItLay = bytesOf(database());
    const QByteArray logAsItLay = bytesOf(wal());
    QStringList told;
    ASSERT_TRUE(start(told));
    expectOpenedWith(24);
    expectNothingBeside(GetParam().record.isEmpty());
    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(bytesOf(kept[0]) == fileAsItLay);
    EXPECT_TRUE(kept[1].endsWith(QLatin1String(".MDB-wal"))) << kept[1].toStdString();
    EXPECT_TRUE(bytesOf(kept[1]) == logAsItLay);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("o registro dessa versão não diz que elas foram "
                                                "feitas neste banco de dados. Elas foram lidas "
                                                "nele")))
        << told[0].toStdString();
    // A file of the operator's in the record's place is his: never written over nor removed.
    if (!GetParam().record.isEmpty()) {
        EXPECT_EQ(bytesOf(earlierRecordPath()), GetParam().record);
    }

    // The way back, followed literally.
    const QString wayBack =
        QStringLiteral("feche o programa sem lançar dados, dê ao arquivo \"%1\" "
                       "o nome \"VEQ-VUREZ.MDB\" (sem o arquivo \"%2\") e abra "
                       "o programa de novo.")
            .arg(native(kept[0]), native(kept[1]));
    ASSERT_TRUE(told[0].endsWith(wayBack)) << told[0].toStdString();
    ASSERT_EQ(
        ::rename(QFile::encodeName(kept[0]).constData(), QFile::encodeName(database()).constData()),
        0);
    ASSERT_TRUE(start(told));
    EXPECT_EQ(told, QStringList());
    expectOpenedWith(0);
    EXPECT_EQ(interrupted(), QStringList{kept[1]});
}

INSTANTIATE_TEST_SUITE_P(Each, AnUntiedLog,
                         ::testing::Values(Untied{"WithoutARecord", {}},
                                           Untied{"AFileOfTheOperatorsInTheRecordsPlace",
                                                  "anotações do operador\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tied to another file: the operator's backup copied over the file after the crash (as a new file,
// or written over it in place). The backup opens as it is; the log and its index go aside byte for
// byte, named, and beside the file they were written on give every save back.
class ALogOfAnotherFile : public EarlierLog, public ::testing::WithParamInterface<bool> {};

TEST_P(ALogOfAnotherFile, IsSetAsideAndTheBackupOpensAsItIs) {
    addStatement(100, 1, QStringLiteral("POSTO DA CÓPIA"));
    const QByteArray backup = bytesOf(database());
    const Rows ofTheBackup = rowsOfFile(database());
    const QByteArray file = earlierVersionKilled(1, 24);
    earlierRecord({"diario " + logSalt() + ' ' + file});
    const QByteArray asTheCrashLeftIt = bytesOf(database());
    const QByteArray logBytes = bytesOf(wal());
    const QByteArray indexBytes = bytesOf(shm());
    if (GetParam()) {
        writeBytes(database(), backup);
    } else {
        ASSERT_TRUE(QFile::remove(database()));
        writeBytes(database(), backup);
    }

    QStringList told;
    ASSERT_TRUE(start(told));
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    EXPECT_TRUE(rowsOf(*common::state().dbform) == ofTheBackup);
    closeTheProgram();
    expectNothingBeside();
    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(kept[0].endsWith(QLatin1String(".MDB-shm")));
    EXPECT_TRUE(bytesOf(kept[0]) == indexBytes);
    EXPECT_TRUE(kept[1].endsWith(QLatin1String(".MDB-wal")));
    EXPECT_TRUE(bytesOf(kept[1]) == logBytes);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("o registro dessa versão diz que elas foram feitas "
                                                "em outro banco de dados")))
        << told[0].toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(told[0].contains(native(name))) << told[0].toStdString();

    // No later start touches them.
    ASSERT_TRUE(start(told));
    EXPECT_EQ(told, QStringList());
    closeTheProgram();
    EXPECT_EQ(interrupted(), kept);

    // Beside the file it was written on, under the name the words give, every save comes back.
    const QString back = QDir(folder.root()).filePath(QStringLiteral("de-volta"));
    ASSERT_TRUE(QDir().mkpath(back));
    const QString written = QDir(back).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    writeBytes(written, asTheCrashLeftIt);
    ASSERT_TRUE(QFile::copy(kept[1], written + QStringLiteral("-wal")));
    EXPECT_EQ(savedOneByOne(*db::Database::open(written, kTestDatabaseKey)), oneTo(24));
}

INSTANTIATE_TEST_SUITE_P(Each, ALogOfAnotherFile, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WrittenInPlace" : "CopiedAsANewFile");
});

// Damaged in its middle (a frame of its eleventh save changed): the ten saves before the damage are
// read in, after the file and the log are kept whole; the words name the copy that alone holds the
// saves after the damage.
TEST_F(EarlierLog, DamagedInItsMiddleIsReadUpToTheDamageAndKeptWhole) {
    const QByteArray file = earlierVersionKilled(1, 24);
    earlierRecord({"diario " + logSalt() + ' ' + file});
    QByteArray log = bytesOf(wal());
    const std::vector<Frame> frames = framesOf(log);
    std::vector<size_t> ends;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].endsASave)
            ends.push_back(i);
    ASSERT_GE(ends.size(), 24u);
    // The saves of the switch to the log, if any, come first.
    const size_t eleventh = ends[ends.size() - 24 + 9] + 1;
    for (qsizetype i = frames[eleventh].at + 24 + 200; i < frames[eleventh].at + 24 + 216; ++i)
        log[i] = char(~log[i]);
    writeBytes(wal(), log);
    const QByteArray fileAsItLay = bytesOf(database());

    QStringList told;
    ASSERT_TRUE(start(told));
    expectOpenedWith(10);
    expectNothingBeside();
    const QStringList kept = interrupted();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(bytesOf(kept[0]) == fileAsItLay);
    EXPECT_TRUE(bytesOf(kept[1]) == log) << "the copy is not the log as it was";
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("desse arquivo, depois de um trecho danificado "
                                                "dele, não puderam ser lidas: só a cópia \"%1\" as "
                                                "guarda")
                                     .arg(native(kept[1]))))
        << told[0].toStdString();
}

// That version's Sair killed inside the copy of its log into the file, at each call that changes
// the file: the record marks the copy under way ("gravando"), with what the copy could not touch
// or without; or, unable to be written then (a full disk), still ties the log to the file as it
// was before the copy. This version's first start opens every save, the database whole.
struct Cut {
    const char* name;
    enum class Mark { Bare, WithWhatItCannotTouch, None } mark;
};

void PrintTo(const Cut& c, std::ostream* out) {
    *out << c.name;
}

class SairCutInsideItsCopy : public EarlierLog, public ::testing::WithParamInterface<Cut> {
protected:
    void TearDown() override {
        if (earlier.state() != QProcess::NotRunning) {
            earlier.kill();
            earlier.waitForFinished();
        }
        EarlierLog::TearDown();
    }
    QByteArray tell(const QByteArray& lines, int acts) {
        if (!lines.isEmpty())
            earlier.write(lines);
        QByteArray said;
        while (said.count("DONE") < acts && earlier.waitForReadyRead(60000))
            said += earlier.readAllStandardOutput();
        EXPECT_EQ(said.count("DONE"), acts) << said.toStdString();
        EXPECT_FALSE(said.contains("FAILED")) << said.toStdString();
        return said;
    }
    // The record's mark of the copy under way: the log's salt, its frames, the file's pages, and
    // the digest of the file's pages none of the frames names.
    QByteArray mark() const {
        const QByteArray log = bytesOf(wal());
        const QByteArray file = bytesOf(database());
        const qsizetype pageSize = qsizetype(bigEndianAt(log, 8));
        const std::vector<Frame> frames = framesOf(log);
        std::set<quint32> named;
        for (const Frame& frame : frames)
            named.insert(frame.page);
        const qsizetype pages = file.size() / pageSize;
        QCryptographicHash untouched(QCryptographicHash::Sha256);
        for (qsizetype page = 1; page <= pages; ++page)
            if (!named.count(quint32(page)))
                untouched.addData(file.mid((page - 1) * pageSize, pageSize));
        return "gravando " + logSalt() + ' ' + QByteArray::number(qsizetype(frames.size())) + ' ' +
               QByteArray::number(pages) + ' ' + untouched.result().toHex();
    }

    QProcess earlier;
};

TEST_P(SairCutInsideItsCopy, NeverOpensAHalfCopiedFileAndLosesNoSave) {
    const Cut& c = GetParam();
    const Files before = dataFiles();
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(QStringLiteral("killed at the %1th call").arg(n).toStdString());
        putBack(before);
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), "change", EIO, n, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"), database());
        earlier.setProcessEnvironment(environment);
        earlier.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("EarlierActing")});
        QByteArray said;
        while (!said.contains("OPEN") && earlier.waitForReadyRead(60000))
            said += earlier.readAllStandardOutput();
        ASSERT_TRUE(said.contains("OPEN")) << said.toStdString();
        QByteArray saves;
        for (int save = 1; save <= 24; ++save)
            saves += "Save " + QByteArray::number(save) + '\n';
        tell(saves, 24);
        // The record as that version wrote it before the copy: the log tied to the file as it was.
        QList<QByteArray> record{"diario " + logSalt() + ' ' + sha256(bytesOf(database()))};
        if (c.mark == Cut::Mark::Bare)
            record << "gravando";
        else if (c.mark == Cut::Mark::WithWhatItCannotTouch)
            record << mark();
        earlierRecord(record);
        earlier.write("Close\n");
        earlier.closeWriteChannel();
        ASSERT_TRUE(earlier.waitForFinished(60000));
        if (earlier.exitStatus() != QProcess::CrashExit)
            break;

        QStringList told;
        ASSERT_TRUE(start(told)) << told.join('\n').toStdString();
        expectOpenedWith(24);
        expectNothingBeside();
        // Words that leave the saves out are never said of a file that holds them.
        EXPECT_FALSE(told.join(' ').contains(QStringLiteral("Elas não foram lidas")))
            << told.join('\n').toStdString();
    }
    EXPECT_GT(n, 2) << "the close changed the file once or not at all";
}

INSTANTIATE_TEST_SUITE_P(Each, SairCutInsideItsCopy,
                         ::testing::Values(Cut{"MarkedBare", Cut::Mark::Bare},
                                           Cut{"MarkedWithWhatItCannotTouch",
                                               Cut::Mark::WithWhatItCannotTouch},
                                           // The record could not be written at Sair (a full disk).
                                           Cut{"Unmarked", Cut::Mark::None}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
