// The system's error behind a refused call on the database's files reaches the operator's words:
// a form's save that the disk refuses (each cause a disk gives, on the journal the engine makes for
// each save or on the file itself), a journal the system refuses to make, a start that meets the
// user's quota, an open of the database refused as the frame opens its connection. The calls fail
// in this very process (support/FailFileCalls.cpp, linked into this program), as such a disk fails
// them.
#include "FailedCalls.h"
#include "FileBytes.h"
#include "FullStatement.h"
#include "ShellFixture.h"

#include "forms/station/frmVurezRespnContt.h"

#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace veq::test {
namespace {

using forms::station::frmVurezRespnContt;

const QString kStoredName = QStringLiteral("JOÃO DA SILVA");
const QString kTypedName = QStringLiteral("MARIA");
// The first words of a refused save: of the change of the form's row, of its commit.
const QString kRowNotSaved = QStringLiteral("Os dados de responsáveis não foram gravados: ");
const QString kNothingSaved = QStringLiteral("Nada foi gravado: ");

// What the operator reads for a cause, and the words of the causes it is not.
struct Cause {
    const char* name;
    int error;
    QStringList says;
    QStringList never;
};

// Words that no refusal of the disk is told with: the engine's, an unforeseen error, a file gone.
void expectNoForeignWords(const QString& said) {
    for (const char* foreign :
         {"Anote este", "não previsto", "suporte", "sumiu", "Unexpected", "disk I/O", "database"})
        EXPECT_FALSE(said.contains(QLatin1String(foreign))) << said.toStdString();
    // No number of the engine's or the system's to note down.
    static const QRegularExpression number(QStringLiteral("erro \\d"));
    EXPECT_FALSE(said.contains(number)) << said.toStdString();
}

void expectWords(const QString& said, const QStringList& says, const QStringList& never) {
    for (const QString& words : says)
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    for (const QString& words : never)
        EXPECT_FALSE(said.contains(words))
            << said.toStdString() << "\n  has: " << words.toStdString();
}

class SaveCauses : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        auto db = folder.open();
        storePostoA(*db);
        fillEverySection({db.get(), 100, 5});
    }

    QString storedName() {
        return folder.open()
            ->scalar(QStringLiteral(
                "SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND NSEQNC = 5"))
            .toString();
    }
    QString journal() const { return folder.databasePath() + QStringLiteral("-journal"); }

    // The responsible person's form on statement A, its name typed over and not yet saved.
    frmVurezRespnContt& typedName() {
        auto& form = shownOnPostoA<frmVurezRespnContt>();
        click(form.cmdAlterar);
        typeOver(form.txtDRESPN, kTypedName);
        return form;
    }

    // The boxes shown since `before`.
    QStringList shownSince(size_t before) {
        QStringList told;
        for (size_t i = before; i < dialogs->shown().size(); ++i)
            told << dialogs->shown()[i].prompt;
        return told;
    }
};

// Where the disk refuses the writes of a save: the journal the engine makes beside the database for
// each save, or the database file itself once the journal is whole.
enum class Refusing { Journal, File };

class SaveRefusedByTheDisk : public SaveCauses,
                             public ::testing::WithParamInterface<std::tuple<Cause, Refusing>> {};

// The disk refuses every write of the save's journal, or of the file itself, as the operator's Ok
// saves: one box, its first words what was not saved, then the cause the system gave and what to
// do about it; nothing stored. The disk mended, the next Ok saves, and nothing is left beside the
// file.
TEST_P(SaveRefusedByTheDisk, IsToldByItsCauseAndTheNextSaveWorks) {
    const auto& [c, at] = GetParam();
    auto& form = typedName();
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    int failed = 0;
    {
        FailingCallsHere failing("write", c.error,
                                 at == Refusing::Journal ? journal() : folder.databasePath());
        click(form.cmdOk);
        failed = failing.failed();
    }
    ASSERT_GT(failed, 0) << "the save wrote nothing there";
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    // Nothing of the save is stored: the journal is written as the row is changed, the file as
    // the save is committed.
    EXPECT_TRUE(said.startsWith(at == Refusing::Journal ? kRowNotSaved : kNothingSaved))
        << said.toStdString();
    expectWords(said, c.says, c.never);
    expectNoForeignWords(said);
    EXPECT_EQ(storedName(), kStoredName);

    click(form.cmdOk);
    EXPECT_EQ(storedName(), kTypedName);
    const QStringList after = shownSince(before + 1);
    EXPECT_EQ(after, QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

const Cause kSaveCauses[] = {
    {"EDQUOT",
     EDQUOT,
     {QStringLiteral("a cota de espaço do seu usuário no disco da pasta"),
      QStringLiteral("peça ao administrador do computador uma cota maior")},
     {QStringLiteral("não há espaço livre"), QStringLiteral("livres:")}},
    {"EROFS",
     EROFS,
     {QStringLiteral("está protegido contra gravação (somente leitura)"),
      QStringLiteral("Libere essa unidade para gravação")},
     {QStringLiteral("Permita a gravação"), QStringLiteral("permissão")}},
    {"EFBIG",
     EFBIG,
     {QStringLiteral("o banco de dados ficou maior do que o disco da pasta"),
      QStringLiteral("Use uma unidade que aceite arquivos desse tamanho")},
     {QStringLiteral("não há espaço livre"), QStringLiteral("permissão")}},
    {"ENODEV",
     ENODEV,
     {QStringLiteral("não está conectado ou foi retirado"), QStringLiteral("Conecte essa unidade")},
     {QStringLiteral("espaço"), QStringLiteral("permissão")}},
    {"ENOSPC",
     ENOSPC,
     {QStringLiteral("não há espaço livre no disco da pasta"),
      QStringLiteral("Libere espaço nesse disco")},
     {QStringLiteral("cota"), QStringLiteral("permissão")}},
    {"EIO",
     EIO,
     {QStringLiteral("não permitiu gravar no banco de dados"),
      QStringLiteral("falha do dispositivo ou da mídia"), QStringLiteral("Verifique o disco")},
     {QStringLiteral("espaço"), QStringLiteral("permissão"), QStringLiteral("somente")}},
    {"EACCES",
     EACCES,
     {QStringLiteral("o seu usuário não tem permissão para gravar no banco de dados"),
      QStringLiteral("Peça essa permissão ao administrador do computador")},
     {QStringLiteral("espaço"), QStringLiteral("falha do dispositivo")}},
};

INSTANTIATE_TEST_SUITE_P(ByCause, SaveRefusedByTheDisk,
                         ::testing::Combine(::testing::ValuesIn(kSaveCauses),
                                            ::testing::Values(Refusing::Journal, Refusing::File)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Refusing::Journal ? "_Journal"
                                                                                  : "_File");
                         });

// The system refuses to make the journal of the operator's save (a disk with no room for a new
// file, the user's quota of files): nothing stored, told by its cause as a refused write of the
// save is; the disk mended, the next Ok saves.
class JournalRefused : public SaveCauses, public ::testing::WithParamInterface<Cause> {};

TEST_P(JournalRefused, IsToldByItsCauseAndTheNextSaveWorks) {
    const Cause& c = GetParam();
    auto& form = typedName();
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    int failed = 0;
    {
        // A disk that refuses every new file in the data folder.
        FailingCallsHere failing("openw", c.error, folder.dataDir() + QStringLiteral("*"));
        click(form.cmdOk);
        failed = failing.failed();
    }
    ASSERT_GT(failed, 0) << "the save made no journal";
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    EXPECT_TRUE(said.startsWith(kRowNotSaved)) << said.toStdString();
    expectWords(said, c.says, c.never);
    expectNoForeignWords(said);
    EXPECT_EQ(storedName(), kStoredName);

    click(form.cmdOk);
    EXPECT_EQ(storedName(), kTypedName);
    EXPECT_EQ(shownSince(before + 1),
              QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
}

INSTANTIATE_TEST_SUITE_P(ByCause, JournalRefused, ::testing::Values(kSaveCauses[0], kSaveCauses[4]),
                         [](const auto& info) { return std::string(info.param.name); });

// The data folder is shared as /tmp is (each user may replace or remove only their own files
// there) and a file named like the journal of a save is another user's: the operator's save is
// refused, the words name that file and its owner, not the database; nothing is stored. Once the
// file is the operator's, the next Ok saves, and the journal is gone after it.
TEST_F(JournalRefused, OfAnotherUserInASharedFolderIsToldAsSuch) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    auto& form = typedName();
    for (QString up = folder.dataDir(); up.startsWith(folder.root());
         up = QFileInfo(up).absolutePath())
        ASSERT_EQ(::chmod(QFile::encodeName(up).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.dataDir()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.databasePath()).constData(), 0666), 0);
    // A folder for temporary files only root may enter cannot be shared.
    ASSERT_EQ(::seteuid(65534), 0);
    const bool reachable = ::faccessat(AT_FDCWD, QFile::encodeName(folder.dataDir()).constData(),
                                       W_OK | X_OK, AT_EACCESS) == 0;
    ASSERT_EQ(::seteuid(0), 0);
    if (!reachable)
        GTEST_SKIP() << "another user cannot reach " << folder.dataDir().toStdString();
    // Root's file, empty, under the journal's name.
    writeBytes(journal(), QByteArray());
    ASSERT_EQ(::chmod(QFile::encodeName(journal()).constData(), 0644), 0);
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    // The operator ("nobody") saves.
    ASSERT_EQ(::seteuid(65534), 0);
    click(form.cmdOk);
    ASSERT_EQ(::seteuid(0), 0);
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    EXPECT_TRUE(said.startsWith(kRowNotSaved)) << said.toStdString();
    expectWords(
        said,
        {QStringLiteral("o arquivo \"%1\" é do usuário \"root\", e a pasta \"%2\" é "
                        "compartilhada de modo que cada usuário só pode substituir ou "
                        "apagar os próprios arquivos nela")
             .arg(QDir::toNativeSeparators(journal()), QDir::toNativeSeparators(folder.dataDir())),
         QStringLiteral("Peça a esse usuário (ou ao administrador do computador) que tire "
                        "esse arquivo dessa pasta ou passe a posse dele ao seu usuário")},
        {QStringLiteral("espaço")});
    expectNoForeignWords(said);
    EXPECT_EQ(storedName(), kStoredName);

    ASSERT_EQ(::chown(QFile::encodeName(journal()).constData(), 65534, 65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    click(form.cmdOk);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(storedName(), kTypedName);
    EXPECT_EQ(shownSince(before + 1),
              QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

class FrameOpenRefused : public SaveCauses, public ::testing::WithParamInterface<Cause> {
protected:
    // The frame opened while the system refuses every open of the files whose path matches
    // `pattern` (every file when empty) with the case's error: the words name the system's cause,
    // never a file gone nor the disk; the frame stays closed. The disk mended, the frame opens
    // and its save works.
    void expectToldByItsError(const QString& pattern) {
        const Cause& c = GetParam();
        dialogs->answerEveryMessage();
        const size_t before = dialogs->shown().size();
        {
            FailingCallsHere failing("open", c.error, pattern);
            openFrame();
            EXPECT_GT(failing.failed(), 0);
        }
        const QStringList told = shownSince(before);
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
        const QString& said = told.first();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" "
                                                   "para o Preenchimento do Memorial: ")
                                        .arg(QDir::toNativeSeparators(folder.databasePath()))))
            << said.toStdString();
        expectWords(said, c.says, c.never);
        if (c.error != EIO) {
            expectWords(said, {},
                        {QStringLiteral("pode ter falhado"), QStringLiteral("Verifique")});
        }
        expectNoForeignWords(said);
        EXPECT_FALSE(shell::mdiFrame().isLoaded());

        auto& form = typedName();
        click(form.cmdOk);
        EXPECT_EQ(storedName(), kTypedName);
    }
};

// Every open of the database file refused as the frame opens its connection (the main screen's
// connection has it open).
TEST_P(FrameOpenRefused, IsToldByItsErrorAndTheFrameOpensOnceMended) {
    expectToldByItsError(folder.databasePath());
}

// Every open of any file refused as the frame opens its connection: a process out of open files,
// a drive gone, whichever file the engine opens first.
TEST_P(FrameOpenRefused, EveryOpenRefusedIsToldByItsError) {
    expectToldByItsError({});
}

const Cause kOpenCauses[] = {
    {"EMFILE",
     EMFILE,
     {QStringLiteral("há arquivos abertos demais no sistema"),
      QStringLiteral("Feche os programas que não estiver usando")},
     {QStringLiteral("espaço"), QStringLiteral("permissão")}},
    {"EIO",
     EIO,
     {QStringLiteral("falha do dispositivo ou da mídia"), QStringLiteral("Verifique o disco")},
     {QStringLiteral("espaço"), QStringLiteral("permissão")}},
    {"ENODEV",
     ENODEV,
     {QStringLiteral("não está conectado ou foi retirado"), QStringLiteral("Conecte essa unidade")},
     {QStringLiteral("espaço"), QStringLiteral("permissão")}},
    {"ENOTCONN",
     ENOTCONN,
     {QStringLiteral("a unidade (de rede ou removível) não está mais acessível"),
      QStringLiteral("Conecte essa unidade de novo")},
     {QStringLiteral("espaço"), QStringLiteral("permissão")}},
    {"EACCES",
     EACCES,
     {QStringLiteral("o seu usuário não tem permissão para abrir o banco de dados"),
      QStringLiteral("Peça essa permissão")},
     {QStringLiteral("espaço"), QStringLiteral("falha do dispositivo")}},
};

INSTANTIATE_TEST_SUITE_P(ByCause, FrameOpenRefused, ::testing::ValuesIn(kOpenCauses),
                         [](const auto& info) { return std::string(info.param.name); });

// The disk refuses the database file's open for writing once as the frame opens its connection (a
// disk that hiccups): the engine would open it for reading only, and every save of the frame would
// be refused as a read-only database. The frame tells that and stays closed; opened again, it
// saves.
TEST_F(SaveCauses, ADatabaseOpenedOnlyForReadingIsToldAndTheFrameOpensAgain) {
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    {
        FailingCallsHere failing("openw", EIO, folder.databasePath(), 1, false);
        openFrame();
        EXPECT_EQ(failing.failed(), 1);
    }
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    expectWords(told.first(),
                {QStringLiteral("para o Preenchimento do Memorial: o sistema não deixou abrir "
                                "para gravação o banco de dados"),
                 QStringLiteral("Verifique o disco dessa pasta")},
                {QStringLiteral("somente para leitura"), QStringLiteral("Permita a gravação"),
                 QStringLiteral("sumiu")});
    expectNoForeignWords(told.first());
    EXPECT_FALSE(shell::mdiFrame().isLoaded());

    auto& form = typedName();
    ASSERT_TRUE(shell::mdiFrame().isLoaded());
    click(form.cmdOk);
    EXPECT_EQ(storedName(), kTypedName);
    EXPECT_EQ(shownSince(before + 1),
              QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
}

// A start that meets the user's quota preparing the database for this version (a re-key): told
// as the quota, never as a full disk with the room the disk has left.
class StartCauses : public ShellFixture {};

TEST_F(StartCauses, TheUsersQuotaIsToldAsSuch) {
    keyDatabaseTheOldWay();
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    bool started = true;
    {
        FailingCallsHere failing("write", EDQUOT,
                                 QStringLiteral("*/transferencia-*/") +
                                     QFileInfo(folder.databasePath()).fileName() +
                                     QStringLiteral("*"));
        screen = std::make_unique<shell::F1_TelaPrincipal>();
        started = screen->Load();
        EXPECT_GT(failing.failed(), 0);
    }
    // Without its database the program opens with none.
    EXPECT_FALSE(started && common::state().dbform);
    QStringList told;
    for (size_t i = before; i < dialogs->shown().size(); ++i)
        told << dialogs->shown()[i].prompt;
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    expectWords(told.first(),
                {QStringLiteral("A cota de espaço do seu usuário no disco da pasta de dados "
                                "\"%1\" acabou")
                     .arg(QDir::toNativeSeparators(win::dataDir())),
                 QStringLiteral("preparar o banco de dados"),
                 QStringLiteral("peça ao administrador do computador uma cota maior")},
                {QStringLiteral("Não há espaço livre"), QStringLiteral("livres:")});
    expectNoForeignWords(told.first());
}

} // namespace
} // namespace veq::test
