#include "FileBytes.h"

#include "common/DatabaseBackup.h"
#include "common/OwnFiles.h"
#include "common/WorkFolder.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::test {
namespace {

const QString kKey = QStringLiteral("chave-de-teste");

class DatabaseBackup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        auto db = db::Database::create(path, kKey);
        db->executeScript(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    }

    static int rows(const QString& database) {
        return db::Database::open(database, kKey)
            ->scalar(QStringLiteral("SELECT count(*) FROM T"))
            .toInt();
    }

    // The record of the copies the program took, beside them.
    QString copiesRecord() const {
        return QDir(dir.path()).filePath(QStringLiteral("VEQ-VUREZ-copias.lst"));
    }

    QDateTime at(int day, int second = 0) const {
        return QDateTime(QDate(2026, 3, day), QTime(10, 0, second));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(DatabaseBackup, TheCopyHoldsRowsStillInAnOpenConnectionsLog) {
    auto open = db::Database::open(path, kKey);
    open->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    open->execute(QStringLiteral("INSERT INTO T VALUES (2)"));

    const QString copy = common::backupDatabase(path, kKey, at(1));

    EXPECT_EQ(QFileInfo(copy).dir().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(QFileInfo(copy).fileName(),
              QStringLiteral("VEQ-VUREZ-copia-0001-20260301-100000.MDB"));
    EXPECT_EQ(rows(copy), 2);
    // The connection goes on writing; the copy stays as it was taken.
    open->execute(QStringLiteral("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(rows(copy), 2);
    EXPECT_EQ(rows(path), 3);
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(DatabaseBackup, ACopyOfWhatTheNewestCopyHoldsIsNotMadeAgain) {
    const QString first = common::backupDatabase(path, kKey, at(1));
    EXPECT_EQ(common::backupDatabase(path, kKey, at(2)), first);
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString second = common::backupDatabase(path, kKey, at(3));
    EXPECT_NE(second, first);
    EXPECT_EQ(rows(second), 1);
    EXPECT_EQ(common::databaseBackups(path), (QStringList{first, second}));
    // Nothing of the work is left beside the copies and their record.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName(),
                     QStringLiteral("VEQ-VUREZ-copias.lst"), QStringLiteral("VEQ-VUREZ.MDB")}));
}

TEST_F(DatabaseBackup, CopiesGoOnlyOnceAnOperationSucceededAndNeverTheOneItTook) {
    QStringList made;
    for (int day = 1; day <= 8; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
    }
    EXPECT_EQ(common::databaseBackups(path), made);

    common::keepNewestBackups(path, made.last());
    EXPECT_EQ(common::databaseBackups(path), made.mid(3));
    // A copy dated earlier than the newest (a clock set back) is still the newest copy: it stays,
    // and the oldest taken goes.
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString taken = common::backupDatabase(path, kKey, QDateTime(QDate(2025, 1, 1), QTime()));
    common::keepNewestBackups(path, taken);
    EXPECT_EQ(common::databaseBackups(path), made.mid(4) + QStringList{taken});
    EXPECT_TRUE(QFile::exists(path));
}

// Pruning runs as an operation ends, even while its failure unwinds: a copies' record that cannot
// be written then stays as it was, raises nothing, and the file in the way is left alone.
TEST_F(DatabaseBackup, PruningRaisesNothingWhenTheCopiesRecordCannotBeWritten) {
    QStringList made;
    for (int day = 1; day <= 6; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
    }
    const QByteArray before = bytesOf(copiesRecord());
    // The name the record is written under beside its place holds a file of the operator's.
    const QString staging = copiesRecord() + QStringLiteral(".novo");
    writeBytes(staging, "anotações do operador\n");
    EXPECT_NO_THROW(common::keepNewestBackups(path, made.last()));

    EXPECT_EQ(common::takenBackups(path), made.mid(1));
    EXPECT_EQ(bytesOf(copiesRecord()), before);
    EXPECT_EQ(bytesOf(staging), QByteArray("anotações do operador\n"));
}

TEST_F(DatabaseBackup, CopiesAreOrderedAsTakenWhateverTheirDatesAndOlderNamesComeFirst) {
    // Copies an earlier version of the program took, named by their date alone: nothing tells
    // them from the operator's own files, and they are never deleted.
    const QDir folder(dir.path());
    const QStringList older{folder.filePath(QStringLiteral("VEQ-VUREZ-copia-20261201-090000.MDB")),
                            folder.filePath(QStringLiteral("VEQ-VUREZ-copia-20270101-090000.MDB"))};
    for (const QString& copy : older)
        ASSERT_TRUE(QFile::copy(path, copy));
    // Files that only look like copies are none.
    for (const char* other :
         {"VEQ-VUREZ-copia-notas.MDB", "VEQ-VUREZ-copia-20261201-090000.MDB.txt",
          "OUTRO-copia-0009-20261201-090000.MDB"})
        ASSERT_TRUE(QFile::copy(path, folder.filePath(QString::fromLatin1(other))));

    // Five copies named in the future (a clock set forward), then one today.
    QStringList made;
    for (int year = 2031; year <= 2035; ++year) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, QDateTime(QDate(year, 1, 1), QTime(8, 0)));
    }
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString today = common::backupDatabase(path, kKey, at(2));
    EXPECT_EQ(QFileInfo(today).fileName(),
              QStringLiteral("VEQ-VUREZ-copia-0006-20260302-100000.MDB"));
    EXPECT_EQ(common::databaseBackups(path), older + made + QStringList{today});

    common::keepNewestBackups(path, today);
    EXPECT_EQ(common::databaseBackups(path), older + made.mid(1) + QStringList{today});
    EXPECT_EQ(rows(common::databaseBackups(path).last()), 6);
}

// However high the numbers have come (a copy named by hand, another program's), the next copy
// takes a number the program reads back, and it stays the newest.
TEST_F(DatabaseBackup, CopiesAreCountedWhateverTheirNumber) {
    for (const char* number : {"999999999999999999", "99999999999999999999999"}) {
        SCOPED_TRACE(number);
        QTemporaryDir other;
        const QString database = QDir(other.path()).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        ASSERT_TRUE(QFile::copy(path, database));
        const QString high = QDir(other.path())
                                 .filePath(QStringLiteral("VEQ-VUREZ-copia-%1-20260301-100000.MDB")
                                               .arg(QString::fromLatin1(number)));
        ASSERT_TRUE(QFile::copy(path, high));
        QStringList taken;
        for (int day = 2; day <= 3; ++day) {
            db::Database::open(database, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
            taken << common::backupDatabase(database, kKey, at(day));
        }
        EXPECT_EQ(common::databaseBackups(database), QStringList{high} + taken);
        EXPECT_EQ(rows(common::databaseBackups(database).last()), 2);
    }
}

// A copy is written in a folder of the program's own: files named like a copy that was cut
// short are the operator's, and the clearing after a kill leaves them.
TEST_F(DatabaseBackup, FilesNamedLikeAnUnfinishedCopyAreNotTheProgramsLeftovers) {
    const QDir folder(dir.path());
    for (const char* name : {"VEQ-VUREZ-copia-0002-20260301-100000.MDB.part",
                             "VEQ-VUREZ-copia-20260301-100000.MDB.part", "VEQ-VUREZ.MDB.part"})
        writeBytes(folder.filePath(QString::fromLatin1(name)), "do operador");
    const QStringList before = contentsOf(dir.path());
    const QString copy = common::backupDatabase(path, kKey, at(1));
    common::clearUnfinishedWork(path);
    QStringList after = contentsOf(dir.path());
    after.removeIf([&](const QString& entry) {
        return entry.startsWith(copy + ' ') || entry.startsWith(copiesRecord() + ' ');
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(common::databaseBackups(path), QStringList{copy});
}

// A copy counts as the program's while it holds the bytes the program wrote. Written over in place
// (the same file, other bytes): no longer counted nor ever deleted, and the operator is told once,
// whatever its write time says (a disk may keep it to the second): a failing disk and a write over
// it look alike. Made again under its name with the same bytes
// (written beside and renamed over it, as rsync does when a backup is copied back), it is still
// the program's copy: counted, and pruned in its turn.
TEST_F(DatabaseBackup, ACopyCountsWhileItHoldsTheBytesTheProgramWrote) {
    QStringList told;
    common::setOperatorNotice([&](const QString& words) { told << words; });
    QStringList made;
    for (int day = 1; day <= 5; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
    }
    // Written over in place: one byte in the middle.
    QByteArray writtenOver = bytesOf(made.at(1));
    writtenOver[writtenOver.size() / 2] = char(writtenOver[writtenOver.size() / 2] ^ 0x5a);
    {
        QFile file(made.at(1));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(writtenOver.size() / 2));
        ASSERT_EQ(file.write(writtenOver.mid(writtenOver.size() / 2, 1)), 1);
    }
    const QByteArray madeAgain = bytesOf(made.at(2));
    writeBytes(made.at(2) + QStringLiteral(".novo"), madeAgain);
    ASSERT_EQ(std::rename(QFile::encodeName(made.at(2) + QStringLiteral(".novo")).constData(),
                          QFile::encodeName(made.at(2)).constData()),
              0);
    EXPECT_EQ(common::takenBackups(path),
              (QStringList{made.at(0), made.at(2), made.at(3), made.at(4)}));

    for (int day = 6; day <= 8; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
    }
    common::keepNewestBackups(path, made.last());
    common::setOperatorNotice({});
    EXPECT_EQ(common::takenBackups(path), made.mid(3));
    EXPECT_EQ(common::databaseBackups(path), QStringList{made.at(1)} + made.mid(3));
    EXPECT_EQ(bytesOf(made.at(1)), writtenOver);
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(made.at(1))));
    EXPECT_TRUE(told.first().contains(QStringLiteral("ou outro programa gravou sobre ela")));
}

// A failing medium changes a copy's bytes and leaves its size and time: the copy is no longer one
// of the program's. It never costs a good copy, is never deleted, and the operator is told once
// which file it is.
TEST_F(DatabaseBackup, ACopyWhoseBytesChangedWithItsSizeAndTimeKeptNeverCostsAGoodCopy) {
    QStringList told;
    common::setOperatorNotice([&](const QString& words) { told << words; });
    QStringList made;
    for (int day = 1; day <= common::kBackupsKept; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
    }
    changeKeepingSizeAndTime(made.first());
    const QByteArray changed = bytesOf(made.first());
    for (int day = 6; day <= 8; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
        common::keepNewestBackups(path, made.last());
    }
    common::setOperatorNotice({});

    EXPECT_EQ(common::takenBackups(path), made.mid(made.size() - common::kBackupsKept));
    for (const QString& copy : common::takenBackups(path))
        EXPECT_GT(rows(copy), 0) << copy.toStdString();
    EXPECT_EQ(common::databaseBackups(path),
              QStringList{made.first()} + made.mid(made.size() - common::kBackupsKept));
    EXPECT_TRUE(bytesOf(made.first()) == changed) << "the changed copy was touched";
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(made.first())))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("não é mais a que ele gravou")))
        << told.first().toStdString();
}

// A file in the record's place that is not the program's record (the operator's own text, a link,
// a folder) is left as it is, and no copy is made that the record could not name: the copy is
// refused with that file named as it is (a link itself, never where it leads) and what to do.
TEST_F(DatabaseBackup, AFileInTheRecordsPlaceThatIsNotTheProgramsIsLeftAloneAndNamed) {
    const QString theirs = QDir(dir.path()).filePath(QStringLiteral("notas.txt"));
    writeBytes(theirs, "notas do operador\n");
    struct Case {
        const char* name;
        std::function<void()> put;
        const char* why;
    } const cases[] = {
        {"a link", [&] { ASSERT_TRUE(QFile::link(theirs, copiesRecord())); },
         "no lugar dele há um atalho (link simbólico), que o programa não segue"},
        {"a file", [&] { writeBytes(copiesRecord(), "cópias: as de segunda-feira\n"); },
         "ele não está como o programa o escreve"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(copiesRecord())); },
         "no lugar dele há uma pasta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.put();
        const QFileInfo before(copiesRecord());
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        try {
            common::backupDatabase(path, kKey, at(1));
            ADD_FAILURE() << "a copy was made that its record does not name";
        } catch (const win::RunTimeError& e) {
            for (const QString& words :
                 {QString::fromUtf8(c.why), QStringLiteral("Tire \"%1\" da pasta \"%2\"")
                                                .arg(QDir::toNativeSeparators(copiesRecord()),
                                                     QDir::toNativeSeparators(dir.path()))})
                EXPECT_TRUE(e.description().contains(words))
                    << e.description().toStdString() << "\n  lacks: " << words.toStdString();
            EXPECT_FALSE(e.description().contains(theirs)) << e.description().toStdString();
        }
        EXPECT_EQ(common::databaseBackups(path), QStringList());
        EXPECT_EQ(QFileInfo(copiesRecord()).isSymLink(), before.isSymLink());
        EXPECT_EQ(QFileInfo(copiesRecord()).isDir(), before.isDir());
        EXPECT_EQ(bytesOf(theirs), QByteArray("notas do operador\n"));
        QStringList names{QStringLiteral("VEQ-VUREZ-copias.lst"), QStringLiteral("VEQ-VUREZ.MDB"),
                          QStringLiteral("notas.txt")};
        names.sort();
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDir::Name),
            names);
        if (before.isDir())
            QDir(copiesRecord()).removeRecursively();
        else
            QFile::remove(copiesRecord());
    }
}

// An empty record, as a power cut leaves the program's own: it is begun anew, the operator is
// told, and the copies taken from then on are recorded and pruned as ever. Those taken before are
// neither counted nor deleted.
TEST_F(DatabaseBackup, AnEmptyRecordIsBegunAnewAndPrunedFromThen) {
    QStringList told;
    common::setOperatorNotice([&](const QString& words) { told << words; });
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString before = common::backupDatabase(path, kKey, at(1));
    writeBytes(copiesRecord(), "");
    QStringList made;
    for (int day = 2; day <= 8; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
        common::keepNewestBackups(path, made.last());
    }
    common::setOperatorNotice({});
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("estava vazio")))
        << told.first().toStdString();
    EXPECT_TRUE(
        told.first().contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(before))))
        << told.first().toStdString();
    EXPECT_EQ(common::takenBackups(path), made.mid(2));
    EXPECT_EQ(common::databaseBackups(path), QStringList{before} + made.mid(2));
}

// The data folder shared as /tmp is (each user may replace or remove only their own files there)
// and the record another user's: a copy is refused with its owner named, the cause and a remedy
// the system allows; nothing is made. Once the record is the operator's, the copy is recorded.
TEST_F(DatabaseBackup, AnotherUsersRecordInASharedFolderIsToldWithItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the record to another user";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    const bool reachable = ::faccessat(AT_FDCWD, QFile::encodeName(dir.path()).constData(),
                                       W_OK | X_OK, AT_EACCESS) == 0;
    ASSERT_EQ(::seteuid(0), 0);
    if (!reachable)
        GTEST_SKIP() << "another user cannot reach " << dir.path().toStdString();
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    common::backupDatabase(path, kKey, at(1));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    for (const QString& copy : common::databaseBackups(path))
        ASSERT_EQ(::chown(QFile::encodeName(copy).constData(), 65534, 65534), 0);
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        if (name != QStringLiteral("VEQ-VUREZ-copias.lst"))
            ASSERT_EQ(::chown(QFile::encodeName(QDir(dir.path()).filePath(name)).constData(), 65534,
                              65534),
                      0);
    // Root's: readable by all (0644) or by root alone (0600).
    for (const unsigned mode : {0644u, 0600u}) {
        SCOPED_TRACE(mode == 0644u ? "readable" : "root's alone");
        ASSERT_EQ(::chmod(QFile::encodeName(copiesRecord()).constData(), mode), 0);
        const QStringList copies = common::databaseBackups(path);
        ASSERT_EQ(::seteuid(65534), 0);
        QString said;
        try {
            common::backupDatabase(path, kKey, at(2));
        } catch (const win::RunTimeError& e) {
            said = e.description();
        }
        ASSERT_EQ(::seteuid(0), 0);
        for (const QString& words :
             {QStringLiteral("\"root\""), QDir::toNativeSeparators(copiesRecord()),
              QStringLiteral("(ou ao administrador do computador)")})
            EXPECT_TRUE(said.contains(words))
                << said.toStdString() << "\n  lacks: " << words.toStdString();
        for (const char* wrong : {"Tire \"", "mova-o", "não tem permissão para gravar ou apagar"})
            EXPECT_FALSE(said.contains(QString::fromUtf8(wrong)))
                << said.toStdString() << "\n  has: " << wrong;
        EXPECT_EQ(common::databaseBackups(path), copies);
    }
    ASSERT_EQ(::chown(QFile::encodeName(copiesRecord()).constData(), 65534, 65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    QString taken;
    try {
        taken = common::backupDatabase(path, kKey, at(3));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_TRUE(common::takenBackups(path).contains(taken));
}

// A record cut by hand or by a failing disk: its whole lines still name the copies they named;
// what is cut names nothing, and the next record written is whole.
TEST_F(DatabaseBackup, ARecordWithACutOrForeignLineKeepsItsWholeLines) {
    QStringList made;
    for (int day = 1; day <= 3; ++day) {
        db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        made << common::backupDatabase(path, kKey, at(day));
    }
    QByteArray record = bytesOf(copiesRecord());
    const qsizetype lastLine = record.lastIndexOf('\n', record.size() - 2) + 1;
    const QByteArray cut = record.left(lastLine) + "lixo que nao e linha\n" +
                           record.mid(lastLine, (record.size() - lastLine) / 2);
    writeBytes(copiesRecord(), cut);
    EXPECT_EQ(common::takenBackups(path), made.mid(0, 2));

    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    made << common::backupDatabase(path, kKey, at(4));
    EXPECT_EQ(common::takenBackups(path), (QStringList{made.at(0), made.at(1), made.at(3)}));
    EXPECT_TRUE(bytesOf(copiesRecord()).endsWith('\n'));
    EXPECT_FALSE(bytesOf(copiesRecord()).contains("lixo"));
}

TEST_F(DatabaseBackup, TwoDifferentCopiesInTheSameSecondBothStay) {
    const QString first = common::backupDatabase(path, kKey, at(1, 5));
    db::Database::open(path, kKey)->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString second = common::backupDatabase(path, kKey, at(1, 5));
    EXPECT_NE(first, second);
    EXPECT_EQ(common::databaseBackups(path), (QStringList{first, second}));
}

// A copy refused because the record of the program's work cannot be written names that record
// and why, not a system text that fits no file the operator sees.
TEST_F(DatabaseBackup, ACopyTheRecordOfTheWorkRefusesNamesTheRecord) {
    const QString staging =
        QDir(dir.path()).filePath(QStringLiteral("trabalho-em-andamento.lst.novo"));
    writeBytes(staging, "anotações do operador\n");
    try {
        common::backupDatabase(path, kKey, at(1));
        ADD_FAILURE() << "no copy can be made unrecorded";
    } catch (const win::RunTimeError& e) {
        EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(staging)))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("não é do programa")))
            << e.description().toStdString();
    }
    EXPECT_TRUE(common::databaseBackups(path).isEmpty());
    EXPECT_EQ(bytesOf(staging), QByteArray("anotações do operador\n"));
}

// A page inside the file that no longer reads (a failing disk): no copy is taken to take a sound
// one's place, and the refusal leads back to the newest copy.
TEST_F(DatabaseBackup, ADamagedDatabaseMakesNoCopy) {
    {
        auto db = db::Database::open(path, kKey);
        db->execute(QStringLiteral("CREATE TABLE L (TEXTO TEXT)"));
        for (int row = 0; row < 2000; ++row)
            db->execute(QStringLiteral("INSERT INTO L VALUES (?)"), {QString(100, QChar(u'a'))});
    }
    const QString good = common::backupDatabase(path, kKey, at(1));
    const QByteArray record = bytesOf(copiesRecord());
    changeKeepingSizeAndTime(path);
    try {
        common::backupDatabase(path, kKey, at(2));
        ADD_FAILURE() << "a copy of a damaged database was taken";
    } catch (const db::EngineError& e) {
        EXPECT_EQ(e.refusal(), db::EngineError::Refusal::Damaged);
        EXPECT_TRUE(e.explanation().startsWith(
            QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais "
                           "ser lidas.\r\nA cópia mais recente dele é \"%2\".")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(good))))
            << e.explanation().toStdString();
    }
    EXPECT_EQ(common::databaseBackups(path), QStringList{good});
    EXPECT_EQ(bytesOf(copiesRecord()), record);
}

TEST_F(DatabaseBackup, AWrongKeyMakesNoCopy) {
    EXPECT_THROW(common::backupDatabase(path, QStringLiteral("outra"), at(1)), db::EngineError);
    EXPECT_TRUE(common::databaseBackups(path).isEmpty());
}

} // namespace
} // namespace veq::test
