// The program killed with saves in its log, 24 of them one by one (303/1 to 303/24), and the start
// that follows. A log damaged in its middle, or in its header (its salt, magic or page size), has
// whole saves after the damage that the engine never reads: a copy of it is kept byte for byte
// under a name the words give, with the saves read and those only the copy holds; the same log
// whole gives every save back, and nothing is said. A file damaged elsewhere that takes the log
// holds its last saves alone: the words for the damage say to keep it, and the way back moves it
// aside with its log and the log's index.
#include "DatabaseFileFixture.h"

#include <algorithm>
#include <set>

namespace veq::test {
namespace {

quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

// The log's frames: where each begins, its page number and whether it ends a save.
struct Frame {
    qsizetype at;
    quint32 page;
    bool endsASave;
};

std::vector<Frame> framesOf(const QByteArray& log) {
    std::vector<Frame> frames;
    const qsizetype size = 24 + qsizetype(bigEndianAt(log, 8));
    for (qsizetype at = 32; at + size <= log.size(); at += size)
        frames.push_back({at, bigEndianAt(log, at), bigEndianAt(log, at + 4) != 0});
    return frames;
}

// The frames that end a save, by their place among the frames.
std::vector<size_t> saveEnds(const std::vector<Frame>& frames) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].endsASave)
            ends.push_back(i);
    return ends;
}

// 16 bytes inside the page the frame holds, inverted.
void damageFrame(QByteArray& log, const Frame& frame) {
    for (qsizetype i = frame.at + 24 + 200; i < frame.at + 24 + 216; ++i)
        log[i] = char(~log[i]);
}

class LogAfterACrash : public DatabaseFile {
protected:
    QString database() const { return folder.databasePath(); }
    QString log() const { return folder.databasePath() + QStringLiteral("-wal"); }

    // The statements of the 24 saves the database holds, by their sequence.
    static QList<int> savedRows() {
        const db::Recordset rows = common::state().dbform->query(
            QStringLiteral("SELECT NSEQNC FROM EMPRS WHERE NMUNCP = 303 ORDER BY 1"));
        QList<int> found;
        for (int i = 0; i < rows.recordCount(); ++i)
            found << rows.at(i, 0).toInt();
        return found;
    }

    QStringList keptBeside() const {
        QStringList kept;
        for (const QString& name :
             QDir(folder.dataDir())
                 .entryList({QStringLiteral("VEQ-VUREZ-interrompido-*")}, QDir::Files, QDir::Name))
            kept << QDir(folder.dataDir()).filePath(name);
        return kept;
    }
};

struct Damage {
    const char* name;
    int savesBefore; // of the 24, before the damaged frame; -1: the log is whole
    // Else the bytes of the log's header inverted, where its frames are whole: the engine reads
    // none of them.
    int headerAt = -1;
    int headerBytes = 0;
};

class DamagedLog : public LogAfterACrash, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedLog, IsKeptWholeAndNamedWithTheSavesOnlyItHolds) {
    const Damage& c = GetParam();
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWritingMany"));
    QByteArray bytes = bytesOf(log());
    const std::vector<Frame> frames = framesOf(bytes);
    const std::vector<size_t> ends = saveEnds(frames);
    ASSERT_GE(ends.size(), 24u);
    // The saves of the log before the 24, if any, come first.
    const size_t before = ends.size() - 24;
    const bool inTheHeader = c.headerAt >= 0;
    const bool damaged = c.savesBefore >= 0 || inTheHeader;
    // The first frame damaged, and the saves that end whole after it.
    const size_t first = c.savesBefore <= 0 ? 0 : ends[before + size_t(c.savesBefore) - 1] + 1;
    const auto after = inTheHeader ? qsizetype(ends.size())
                                   : std::count_if(ends.begin(), ends.end(),
                                                   [&](size_t end) { return end > first; });
    if (damaged) {
        if (inTheHeader)
            for (int i = c.headerAt; i < c.headerAt + c.headerBytes; ++i)
                bytes[i] = char(~bytes[i]);
        else
            damageFrame(bytes, frames[first]);
        writeBytes(log(), bytes);
        dialogs->expectMessageContaining(
            QStringLiteral(
                "O arquivo \"%1\", ao lado do banco de dados \"%2\", guardava alterações "
                "gravadas que ainda não estavam nele (o programa que as gravou foi "
                "interrompido sem fechá-lo), mas uma parte dele está danificada.")
                .arg(native(log()), native(database())),
            ui::Ok, ui::OkOnly | ui::Exclamation);
    }
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    const int read = inTheHeader ? 0 : damaged ? c.savesBefore : 24;
    QList<int> expected;
    for (int n = 1; n <= read; ++n)
        expected << n;
    EXPECT_EQ(savedRows(), expected);
    screen.reset();
    common::resetState();

    const QStringList kept = keptBeside();
    if (!damaged) {
        EXPECT_EQ(kept, QStringList());
        return;
    }
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    EXPECT_TRUE(kept[0].endsWith(QLatin1String(".MDB-wal"))) << kept[0].toStdString();
    EXPECT_TRUE(bytesOf(kept[0]) == bytes) << "the copy is not the log as it was";
    // The words name the copy and say which saves were read and which it alone holds.
    const QString told = dialogs->shown().front().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("com o nome \"%1\"").arg(native(kept[0]))))
        << told.toStdString();
    const int allRead = c.savesBefore <= 0 ? 0 : int(before) + c.savesBefore;
    EXPECT_TRUE(told.contains(allRead == 0
                                  ? QStringLiteral("Nenhuma gravação dele pôde ser lida")
                                  : QStringLiteral("As %1 primeiras gravações dele, de "
                                                   "antes da parte danificada, foram lidas")
                                        .arg(allRead)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("As gravações feitas por último antes da interrupção "
                                             "(pelo menos %1)")
                                  .arg(after)))
        << told.toStdString();

    // No later start touches the copy.
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    screen.reset();
    common::resetState();
    EXPECT_EQ(keptBeside(), kept);
    EXPECT_TRUE(bytesOf(kept[0]) == bytes);
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedLog,
                         ::testing::Values(Damage{"Whole", -1}, Damage{"AtItsFirstFrame", 0},
                                           Damage{"AfterTenSaves", 10},
                                           Damage{"ItsHeadersSalt", -1, 16, 8},
                                           Damage{"ItsHeadersMagic", -1, 0, 4},
                                           Damage{"ItsHeadersPageSize", -1, 8, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page of the file damaged after the crash, the log beside it: the file is no longer the one
// the log was begun on, and being damaged it may be that one changed by the disk or another put in
// its place, so the log is not read into it. It is set aside byte for byte and named with what is
// known, and the check of the whole file that follows the main screen tells the damage, with the
// way back to a copy that moves the file aside.
TEST_F(LogAfterACrash, ADamagedFileKeepsTheLogAsideWhole) {
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWritingMany"));
    const QByteArray bytes = bytesOf(log());
    const qsizetype pageSize = qsizetype(bigEndianAt(bytes, 8));
    std::set<quint32> inTheLog;
    for (const Frame& frame : framesOf(bytes))
        inTheLog.insert(frame.page);
    // The file's last page that the log does not hold and that the engine's open does not read
    // (the schema's): the start accepts the file.
    const QByteArray whole = bytesOf(database());
    QString fault;
    for (quint32 page = quint32(whole.size() / pageSize); page > 1 && fault.isEmpty(); --page) {
        if (inTheLog.count(page))
            continue;
        QByteArray file = whole;
        for (qsizetype i = (page - 1) * pageSize + 200; i < (page - 1) * pageSize + 216; ++i)
            file[i] = char(~file[i]);
        writeBytes(database(), file);
        try {
            fault = db::Database::integrityFaultAsItLies(database(), kTestDatabaseKey);
        } catch (const db::EngineError&) {
            // a page the open reads
        }
    }
    ASSERT_NE(fault, QString());

    dialogs->expectMessageContaining(
        QStringLiteral(
            "O arquivo \"%1\", que estava ao lado do banco de dados \"%2\", guarda "
            "alterações gravadas que não estão no banco de dados (o programa que as "
            "gravou foi interrompido sem fechá-lo), e o programa não tem como saber se "
            "foram gravadas neste banco de dados, alterado depois disso por algo que não "
            "é este programa (uma versão anterior dele, outro computador, uma falha do "
            "disco)")
            .arg(native(log()), native(database())),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    dialogs->expectMessageContaining(
        QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais ser "
                       "lidas.\r\n")
            .arg(native(database())),
        ui::Ok, ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(savedRows().size(), 0);
    const QString told = dialogs->shown().back().prompt;
    EXPECT_TRUE(told.contains(
        QStringLiteral("mova para outra pasta o arquivo \"%1\"").arg(native(database()))))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("As últimas alterações"))) << told.toStdString();
    screen.reset();
    common::resetState();
    const QStringList kept = keptBeside();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(bytesOf(kept[1]) == bytes) << "the log changed";
    EXPECT_TRUE(dialogs->shown().front().prompt.contains(native(kept[1])));
}

// A damaged log's copy kept and named, then the program killed before its close copied the log
// into the file: the next start finds the same log and names the copy it has, no second one.
TEST_F(LogAfterACrash, ADamagedLogIsCopiedOnceWhateverTheKillsAfter) {
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWritingMany"));
    QByteArray bytes = bytesOf(log());
    const std::vector<Frame> frames = framesOf(bytes);
    const std::vector<size_t> ends = saveEnds(frames);
    ASSERT_GE(ends.size(), 24u);
    damageFrame(bytes, frames[ends[ends.size() - 24 + 9] + 1]);
    writeBytes(log(), bytes);
    const QString damaged =
        QStringLiteral("O arquivo \"%1\", ao lado do banco de dados \"%2\", guardava alterações "
                       "gravadas que ainda não estavam nele")
            .arg(native(log()), native(database()));
    const QStringList files{
        database(), log(), database() + QStringLiteral("-shm"),
        QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-estado.lst"))};
    for (int start = 0; start < 2; ++start) {
        dialogs->expectMessageContaining(damaged, ui::Ok, ui::OkOnly | ui::Exclamation);
        ASSERT_TRUE(load());
        ASSERT_TRUE(allBoxesShown());
        // As a kill before the close's checkpoint leaves them.
        std::vector<QByteArray> crashed;
        for (const QString& file : files)
            crashed.push_back(bytesOf(file));
        screen.reset();
        common::resetState();
        for (size_t i = 0; i < size_t(files.size()); ++i) {
            QFile::remove(files[qsizetype(i)]);
            if (!crashed[i].isEmpty())
                writeBytes(files[qsizetype(i)], crashed[i]);
        }
        const QStringList kept = keptBeside();
        ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
        EXPECT_TRUE(bytesOf(kept[0]) == bytes);
        EXPECT_TRUE(dialogs->shown().back().prompt.contains(native(kept[0])));
    }
}

} // namespace
} // namespace veq::test
