// The program's records beside the database are read only when they are its own, replaced only
// whole, and a kill at any call of a replacement leaves the record as it was or as it was to be,
// with nothing of it but the program's own staging, which the next write clears.
#include "FileBytes.h"

#include "common/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace veq::test {
namespace {

const QByteArray kHeader = "VEQ: registro de teste. Não altere este arquivo.\n";

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("registro.lst"));
    }
    void TearDown() override { common::setFileCallHook({}); }

    common::RecordFile record() const { return common::RecordFile(path, kHeader); }

    QTemporaryDir dir;
    QString path;
};

using State = common::RecordFile::State;
using Found = common::RecordFile::Found;

struct InPlace {
    const char* name;
    std::function<void(const QString& path)> make;
    State state;
    Found found;
    bool empty;
};

class WhatLiesInItsPlace : public RecordFileTest, public ::testing::WithParamInterface<InPlace> {};

// What was not the program's is never read as a record, nor replaced: a link stays and what it
// leads to keeps its bytes. Nothing, the record or an empty file (as a power cut may leave one)
// is replaced whole.
TEST_P(WhatLiesInItsPlace, IsReadAsItIsAndReplacedOnlyWhenItIsTheRecord) {
    const InPlace& place = GetParam();
    place.make(path);
    const auto entry = [&] {
        struct stat about {};
        ::lstat(QFile::encodeName(path).constData(), &about);
        return std::make_pair(about.st_mode, bytesOf(path));
    };
    const auto before = entry();
    const QByteArray target = bytesOf(path + QStringLiteral(".alvo"));
    const common::RecordFile::Lines read = record().read();
    EXPECT_EQ(read.state, place.state);
    if (place.state == State::NotOurs) {
        EXPECT_EQ(read.found, place.found);
        EXPECT_EQ(read.empty, place.empty);
        EXPECT_TRUE(read.lines.empty());
    }
    const common::Written written = record().replace("a b%20c\n");
    EXPECT_FALSE(QFile::exists(record().stagingPath()));
    if (place.state == State::NotOurs && !place.empty) {
        EXPECT_EQ(written.error, EEXIST);
        EXPECT_EQ(written.taken, path);
        EXPECT_EQ(entry(), before);
        EXPECT_EQ(bytesOf(path + QStringLiteral(".alvo")), target);
        return;
    }
    ASSERT_TRUE(written.ok()) << written.error;
    const common::RecordFile::Lines again = record().read();
    ASSERT_EQ(again.state, State::Read);
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0], (QList<QByteArray>{"a", "b%20c"}));
    EXPECT_EQ(common::RecordFile::nameOf(again.lines[0][1]), QStringLiteral("b c"));
}

INSTANTIATE_TEST_SUITE_P(
    Record, WhatLiesInItsPlace,
    ::testing::Values(
        InPlace{"Nothing", [](const QString&) {}, State::None, Found::File, false},
        InPlace{"TheRecord", [](const QString& p) { writeBytes(p, kHeader + "x 1\ny 2\n"); },
                State::Read, Found::File, false},
        InPlace{"AnEmptyFile", [](const QString& p) { writeBytes(p, ""); }, State::NotOurs,
                Found::File, true},
        InPlace{"AnotherText", [](const QString& p) { writeBytes(p, "anotações do operador\n"); },
                State::NotOurs, Found::File, false},
        InPlace{"ALink",
                [](const QString& p) {
                    writeBytes(p + QStringLiteral(".alvo"), kHeader + "do operador 1\n");
                    QFile::link(p + QStringLiteral(".alvo"), p);
                },
                State::NotOurs, Found::Link, false},
        InPlace{"AFolder", [](const QString& p) { QDir().mkpath(p); }, State::NotOurs,
                Found::Folder, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFileTest, ALastLineCutShortIsNotAmongItsLines) {
    writeBytes(path, kHeader + "inteira 1\ncortad");
    const common::RecordFile::Lines read = record().read();
    ASSERT_EQ(read.state, State::Read);
    EXPECT_TRUE(read.cutShort);
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_EQ(read.lines[0].first(), QByteArray("inteira"));
    // Appending after a cut line would run into it: refused, to be read and written whole.
    EXPECT_EQ(record().append("nova 2\n").error, EBADMSG);
}

TEST_F(RecordFileTest, ALongerRecordThanItsLimitIsNotTheProgramsOwn) {
    writeBytes(path, kHeader + QByteArray(4096, 'x') + '\n');
    EXPECT_EQ(record().read(1024).state, State::NotOurs);
    EXPECT_EQ(record().read(-1).state, State::Read);
}

TEST_F(RecordFileTest, CreateAndAppendOnlyWhereTheyMayAndRemoveOnlyTheRecord) {
    EXPECT_EQ(record().append("a 1\n").error, ENOENT);
    ASSERT_TRUE(record().create("a 1\n").ok());
    EXPECT_EQ(record().create("b 2\n").error, EEXIST);
    ASSERT_TRUE(record().append("b 2\n").ok());
    EXPECT_EQ(bytesOf(path), kHeader + "a 1\nb 2\n");
    ASSERT_TRUE(record().remove().ok());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(record().remove().ok());
}

// A file of somebody else's under the name the record is written under is never removed: nothing
// is written, and the caller is told that name is taken.
TEST_F(RecordFileTest, AStagingNameHeldByAnotherFileStopsTheWriteAndStays) {
    writeBytes(path, kHeader + "velha 1\n");
    writeBytes(record().stagingPath(), "anotações do operador\n");
    const common::Written written = record().replace("nova 2\n");
    EXPECT_EQ(written.error, EEXIST);
    EXPECT_EQ(written.taken, record().stagingPath());
    EXPECT_EQ(bytesOf(path), kHeader + "velha 1\n");
    EXPECT_EQ(bytesOf(record().stagingPath()), QByteArray("anotações do operador\n"));
}

TEST_F(RecordFileTest, AReplacementKeepsTheRecordsMode) {
    writeBytes(path, kHeader + "velha 1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(record().replace("nova 2\n").ok());
    struct stat about {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &about), 0);
    EXPECT_EQ(about.st_mode & 07777, 0640u);
}

// Killed at each call of a replacement in turn: the record is the old one or the new one, whole,
// and the next replacement clears what the kill left.
TEST_F(RecordFileTest, AKillAtAnyCallOfAReplacementLeavesOneWholeRecord) {
    const QByteArray before = kHeader + "velha 1\n";
    const QByteArray after = kHeader + "nova 2\nnova 3\n";
    bool reachedTheEnd = false;
    for (int call = 1; !reachedTheEnd && call < 40; ++call) {
        writeBytes(path, before);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int calls = 0;
            common::setFileCallHook([&](const char*) {
                if (++calls == call)
                    ::raise(SIGKILL);
            });
            (void)record().replace("nova 2\nnova 3\n");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        reachedTheEnd = WIFEXITED(status);
        const QByteArray left = bytesOf(path);
        EXPECT_TRUE(left == before || left == after) << "killed at call " << call;
        ASSERT_TRUE(record().replace("depois 4\n").ok()) << "killed at call " << call;
        EXPECT_FALSE(QFile::exists(record().stagingPath())) << "killed at call " << call;
        EXPECT_EQ(bytesOf(path), kHeader + "depois 4\n");
    }
    EXPECT_TRUE(reachedTheEnd);
}

} // namespace
} // namespace veq::test
