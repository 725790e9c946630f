#pragma once

// What the tests of the operator's database file and of its dated copies share: a start in a
// process of its own (under strace where a test breaks into it), the restore question's words,
// the data folder's entries and who owns a file.

#include "FileBytes.h"
#include "ShellFixture.h"
#include "Tracer.h"

#include <QProcess>
#include <grp.h>
#include <sys/stat.h>

namespace veq::test {

inline const QString kCopiesRecord = QStringLiteral("VEQ-VUREZ-copias.lst");

struct Ownership {
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    bool operator==(const Ownership&) const = default;
};

inline void PrintTo(const Ownership& o, std::ostream* os) {
    *os << std::oct << o.mode << std::dec << ' ' << o.owner << ':' << o.group;
}

inline Ownership ownershipOf(const QString& path) {
    struct stat about {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &about), 0) << path.toStdString();
    return {unsigned(about.st_mode & 07777), about.st_uid, about.st_gid};
}

// A group other than the test's own: "daemon" on Debian.
inline gid_t anotherGroup() {
    const group* found = ::getgrnam("daemon");
    return found ? found->gr_gid : 1;
}

inline QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

class DatabaseFile : public ShellFixture {
protected:
    // The database shared with a group, as an administrator shares it: mode 640, another group.
    Ownership shareWithAnotherGroup(const QString& path) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), anotherGroup()), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        return ownershipOf(path);
    }

    // The start as a process of its own, run whole (under strace with `strace` arguments, if
    // any); what it printed.
    static QString startInProcess(const QStringList& straceArguments, QProcess& start) {
        start.setProcessChannelMode(QProcess::MergedChannels);
        if (straceArguments.isEmpty())
            start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Whole")});
        else
            startTraced(start,
                        QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} +
                            (straceArguments.contains(QStringLiteral("-o"))
                                 ? QStringList()
                                 : QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null")}) +
                            straceArguments,
                        QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Whole")});
        EXPECT_TRUE(start.waitForFinished(60000));
        return QString::fromUtf8(start.readAll());
    }

    // The program in a process of its own, killed (SIGKILL) with the database open, as a crash or a
    // power cut leaves it: `how` as start_until_killed takes it ("Held", "HeldWriting",
    // "HeldSaving"). False when it never had the database open.
    static bool killedWithTheDatabaseOpen(const char* how) {
        QProcess start;
        start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QString::fromLatin1(how)});
        QByteArray said;
        while (!said.contains("OPEN") && start.waitForReadyRead(60000))
            said += start.readAllStandardOutput();
        EXPECT_TRUE(said.contains("OPEN"))
            << said.toStdString() << start.readAllStandardError().toStdString();
        start.kill();
        return start.waitForFinished() && said.contains("OPEN");
    }

    // The start's question for a missing database whose newest copy is `copy`, with the words
    // `caveat` (ending in a line break) before the question itself.
    QString restoreQuestion(const QString& copy, const QString& caveat = {}) const {
        return QStringLiteral("O banco de dados \"%1\" não existe, mas há cópias dele na pasta "
                              "\"%2\". A mais recente é \"%3\", de %4.\r\n%5Deseja restaurar essa "
                              "cópia?\r\n(Não: o programa abre sem banco de dados e nenhum banco "
                              "de dados novo é criado.)")
            .arg(native(folder.databasePath()), native(folder.dataDir()), native(copy),
                 QFileInfo(copy).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                 caveat);
    }

    // The restore of `copy`, which the program no longer finds as it wrote it (`why`), asked with
    // its caveat and answered No: the start then closes with the same words.
    void expectCopyAnsweredNo(const QString& copy, const QString& why) {
        dialogs->expectMessage(
            restoreQuestion(copy,
                            QStringLiteral("Atenção: %1 Se ela for restaurada, o banco de dados "
                                           "ficará só para o seu usuário (permissões 0600, sem "
                                           "ACL): as permissões, o grupo e a ACL que ele tinha não "
                                           "voltam, pois só uma cópia que o programa fez e que "
                                           "continua como ele a gravou os guarda. Nenhuma outra "
                                           "cópia dele na pasta pode servir em vez dela.\r\n")
                                .arg(why)),
            ui::No, ui::YesNo | ui::Question);
        dialogs->expectMessageContaining(QStringLiteral("Atenção: ") + why, ui::Ok,
                                         ui::OkOnly | ui::Critical);
    }

    // True once every box expected was shown, waiting for those the main screen shows once it is
    // drawn (a page inside found damaged, beside the operator); a minute bounds a box never shown.
    bool allBoxesShown() {
        return QTest::qWaitFor([this] { return dialogs->allShown(); }, 60000);
    }

    // The copies' record as an earlier version wrote it, which took its copies without the
    // engine's check: no line bears the mark of a copy taken of a sound database. `damaged`, one
    // of those copies, is first made one of a database damaged already (16 bytes inside it
    // changed, its size and time kept), its line naming the bytes it holds.
    void asAnEarlierVersionRecordedThem(const QString& damaged = {}) {
        if (!damaged.isEmpty())
            changeKeepingSizeAndTime(damaged);
        const QString record = QDir(folder.dataDir()).filePath(kCopiesRecord);
        QList<QByteArray> lines = bytesOf(record).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QList<QByteArray> fields = lines[i].split(' ');
            if (fields.size() < 10)
                continue; // after the last line
            ASSERT_EQ(fields.size(), 11) << lines[i].toStdString();
            if (fields.first() == QFileInfo(damaged).fileName().toUtf8())
                fields[4] =
                    QCryptographicHash::hash(bytesOf(damaged), QCryptographicHash::Sha256).toHex();
            lines[i] = fields.mid(0, 10).join(' ');
        }
        writeBytes(record, lines.join('\n'));
    }

    // The files the start set aside (another file's log and its index), by name.
    QStringList setAside() const {
        QStringList aside;
        for (const QString& name :
             QDir(folder.dataDir())
                 .entryList({QStringLiteral("VEQ-VUREZ-interrompido-*")}, QDir::Files, QDir::Name))
            aside << QDir(folder.dataDir()).filePath(name);
        return aside;
    }
    // The log and its index set aside byte for byte (`wal`, `shm`: their bytes before the start),
    // each named in the last box shown; the files set aside.
    QStringList expectLogSetAsideWhole(const QByteArray& wal, const QByteArray& shm) {
        const QStringList aside = setAside();
        EXPECT_EQ(aside.size(), 2) << aside.join(' ').toStdString();
        if (aside.size() != 2)
            return aside;
        EXPECT_TRUE(aside[1].endsWith(QLatin1String(".MDB-wal"))) << aside[1].toStdString();
        EXPECT_TRUE(aside[0].endsWith(QLatin1String(".MDB-shm"))) << aside[0].toStdString();
        EXPECT_TRUE(bytesOf(aside[1]) == wal) << "the log changed";
        EXPECT_TRUE(bytesOf(aside[0]) == shm) << "the log's index changed";
        const QString told = dialogs->shown().back().prompt;
        for (const QString& name : aside)
            EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(native(name))))
                << told.toStdString();
        return aside;
    }

    // Every entry of the data folder but the lock of the running start.
    QStringList dataFolder() const {
        QStringList entries = contentsOf(folder.dataDir());
        entries.removeIf([](const QString& entry) {
            return entry.contains(QLatin1Char('/') + shell::kLockFileName + QLatin1Char(' '));
        });
        return entries;
    }
};

} // namespace veq::test
