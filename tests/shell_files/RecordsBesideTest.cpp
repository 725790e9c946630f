// The files the program keeps beside the database, as the operator meets them: a record of
// another user's in a folder the users of one database share, a file of the operator's named like
// the first database's mark, and a disk out of entries for files. Each is told by its true cause
// and owner, with a remedy the system allows, and no start removes a file the program did not
// make.
#include "DatabaseWorkFixture.h"
#include "MountedMedium.h"

#include "print/PrintOutput.h"
#include "register/frmVEQ.h"

#include <QStorageInfo>
#include <fcntl.h>
#include <unistd.h>

namespace veq::test {
namespace {

const QByteArray kWorkHeader =
    "VEQ: registro das pastas e arquivos de trabalho que o programa cria; ao abrir, ele apaga o "
    "que um trabalho interrompido deixou. Não altere nem apague este arquivo.\n";

class RecordsBeside : public DatabaseWork {
protected:
    void TearDown() override {
        print::setPrinterProbe({});
        qunsetenv("VEQ_PDF_OUTPUT_DIR");
        qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
        DatabaseWork::TearDown();
    }

    QString workRecord() const {
        return QDir(folder.dataDir()).filePath(QStringLiteral("trabalho-em-andamento.lst"));
    }

    // The statement list's Imprimir, answered Yes, to a PDF file in `pdf`: what was told after.
    QStringList printToPdf(const QString& pdf) {
        qputenv("VEQ_PDF_OUTPUT_DIR", pdf.toLocal8Bit());
        print::setPrinterProbe([] { return false; });
        app::installHooks(*screen);
        shell::hooks().showStatementList();
        settle();
        auto& list = ui::instance<reg::frmVEQ>();
        const size_t before = dialogs->shown().size() + 1;
        dialogs->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
        dialogs->answerEveryMessage();
        QTest::mouseClick(list.cmdImprm, Qt::LeftButton);
        settle();
        QStringList told;
        for (size_t i = before; i < dialogs->shown().size(); ++i)
            told << dialogs->shown()[i].prompt;
        return told;
    }
};

void expectWords(const QString& said, const QStringList& says, const QStringList& never) {
    for (const QString& words : says)
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    for (const QString& words : never)
        EXPECT_FALSE(said.contains(words))
            << said.toStdString() << "\n  has: " << words.toStdString();
}

// The data folder shared as /tmp is (every user writes in it, each may move or remove only their
// own files), every file in it the operator's ("nobody") but the record of the work, root's and
// for root alone. The start tells whose it is, why it cannot be moved aside and whom to ask; the
// printing to a PDF file, which records its work there, is refused with the same cause, never as
// a failing disk.
TEST_F(RecordsBeside, AnotherUsersWorkRecordInASharedFolderNamesItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the record to another user";
    storePostoA(*folder.open());
    for (QString up = folder.dataDir(); up != QStringLiteral("/") && up.startsWith(folder.root());
         up = QFileInfo(up).absolutePath())
        ASSERT_EQ(::chmod(QFile::encodeName(up).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.dataDir()).constData(), 01777), 0);
    for (const QString& dir : {folder.programDir(), folder.windowsDir()}) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
            ASSERT_EQ(::chmod(QFile::encodeName(file.filePath()).constData(), 0644), 0);
    }
    for (const QString& name : QDir(folder.dataDir()).entryList(QDir::Files))
        ASSERT_EQ(::chown(QFile::encodeName(QDir(folder.dataDir()).filePath(name)).constData(),
                          65534, 65534),
                  0);
    writeBytes(workRecord(), kWorkHeader);
    ASSERT_EQ(::chmod(QFile::encodeName(workRecord()).constData(), 0600), 0);
    const QString pdf = QDir(folder.root()).filePath(QStringLiteral("pdf"));
    ASSERT_TRUE(QDir().mkpath(pdf));
    ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0777), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    const bool reachable = ::faccessat(AT_FDCWD, QFile::encodeName(folder.dataDir()).constData(),
                                       W_OK | X_OK, AT_EACCESS) == 0;
    ASSERT_EQ(::seteuid(0), 0);
    if (!reachable)
        GTEST_SKIP() << "another user cannot reach " << folder.dataDir().toStdString();

    const QString owner =
        QStringLiteral("o arquivo \"%1\" é do usuário \"root\", e a pasta \"%2\" é compartilhada "
                       "de modo que cada usuário só pode substituir ou apagar os próprios "
                       "arquivos nela")
            .arg(native(workRecord()), native(folder.dataDir()));
    const QString ask = QStringLiteral("Peça a esse usuário (ou ao administrador do computador) "
                                       "que tire esse arquivo dessa pasta ou passe a posse dele "
                                       "ao seu usuário");
    const QStringList never = {
        QStringLiteral("mova-o para outro lugar"),
        QStringLiteral("não tem permissão para gravar ou apagar nessa pasta"),
        QStringLiteral("falha do dispositivo"), QStringLiteral("Verifique o disco")};
    dialogs->answerEveryMessage();
    ASSERT_EQ(::seteuid(65534), 0);
    const bool started = load();
    QStringList printed;
    if (started)
        printed = printToPdf(pdf);
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_TRUE(started);
    ASSERT_FALSE(dialogs->shown().empty());
    expectWords(
        dialogs->shown().front().prompt,
        {native(workRecord()), QStringLiteral("esse arquivo é do usuário \"root\""), owner, ask},
        never);
    ASSERT_FALSE(printed.isEmpty());
    expectWords(printed.first(), {QStringLiteral("Impressão não concluída."), owner, ask}, never);
    EXPECT_EQ(QDir(pdf).entryList(QDir::Files), QStringList());
    closeProgram();
}

// An empty file of the operator's named like the first database's mark is not the mark: with the
// key file there and no database, the start asks whether the disk is missing, as it does with no
// such file, and leaves the file.
TEST_F(RecordsBeside, AnEmptyFileNamedLikeTheFirstDatabasesMarkIsNotTheMark) {
    qunsetenv("VEQ_DATABASE_KEY");
    win::makeDatabaseKey();
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    const QString named =
        QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-em-criacao.lst"));
    writeBytes(named, "");
    dialogs->expectMessageContaining(QStringLiteral("Deseja criar um banco de dados novo, vazio, "
                                                    "nessa pasta?"),
                                     ui::Yes, ui::YesNo | ui::Question | ui::DefaultButton2);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(common::state().dbform);
    closeProgram();
    EXPECT_TRUE(QFileInfo(named).isFile());
    EXPECT_EQ(bytesOf(named), QByteArray());
}

// A disk whose entries for files (inodes) are all taken while bytes are left (a real one: a small
// tmpfs, where the machine lets the test mount it): the export to it, and the export and the
// import whose record of the work lies on it, tell it as such with what to do, never as a disk
// with no room.
enum class NoEntriesFor { ExportToIt, ExportWithTheDataOnIt, ImportWithTheDataOnIt };

struct NoEntriesCase {
    const char* name;
    NoEntriesFor act;
};

class NoEntriesLeft : public RecordsBeside, public ::testing::WithParamInterface<NoEntriesCase> {};

TEST_P(NoEntriesLeft, IsToldAsTheLimitOfFiles) {
    const NoEntriesCase& c = GetParam();
    const QString disk = QDir(folder.root()).filePath(QStringLiteral("disco"));
    ASSERT_TRUE(QDir().mkpath(disk));
    MountedMedium medium(disk, "size=64m,nr_inodes=64");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (it needs root)";
    storePostoA(*folder.open());
    if (c.act != NoEntriesFor::ExportToIt) {
        const QString data = QDir(disk).filePath(QStringLiteral("dados"));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(
            QFile::copy(folder.databasePath(), QDir(data).filePath(win::kDatabaseFileName)));
        qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    }
    ASSERT_TRUE(load());
    for (int n = 0; n < 1000; ++n) {
        QFile small(QDir(disk).filePath(QStringLiteral("arquivo-%1").arg(n)));
        if (!small.open(QIODevice::WriteOnly))
            break;
    }
    ASSERT_GT(QStorageInfo(disk).bytesAvailable(), 8 << 20);
    const QString exportFolder = c.act == NoEntriesFor::ExportToIt
                                     ? disk
                                     : QDir(folder.root()).filePath(QStringLiteral("envio"));
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    const size_t before = dialogs->shown().size();
    if (c.act == NoEntriesFor::ImportWithTheDataOnIt) {
        importAFolder(7, QStringLiteral("POSTO IMPORTADO"), [&] {
            dialogs->expectMessageContaining(QStringLiteral("O banco de dados não foi alterado."));
        });
    } else {
        app::installHooks(*screen);
        shell::hooks().showStatementList();
        settle();
        dialogs->expectFolder(exportFolder);
        dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
        dialogs->expectMessageContaining(QStringLiteral("exporte novamente"));
        QTest::mouseClick(ui::instance<reg::frmVEQ>().cmdExprt, Qt::LeftButton);
        settle();
    }
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_GT(dialogs->shown().size(), before);
    expectWords(dialogs->shown().back().prompt,
                {QStringLiteral("entradas livres para arquivos novos (inodes)"),
                 QStringLiteral("chegou ao limite de quantidade de arquivos")},
                {QStringLiteral("não há espaço livre"), QStringLiteral("Não há espaço livre"),
                 QStringLiteral("Libere espaço"), QStringLiteral("falha do dispositivo")});
    closeProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Each, NoEntriesLeft,
    ::testing::Values(NoEntriesCase{"ExportToIt", NoEntriesFor::ExportToIt},
                      NoEntriesCase{"ExportWithTheDataOnIt", NoEntriesFor::ExportWithTheDataOnIt},
                      NoEntriesCase{"ImportWithTheDataOnIt", NoEntriesFor::ImportWithTheDataOnIt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
