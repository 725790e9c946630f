// The system's error behind a refused call on the database's files reaches the operator's words:
// a form's save that the disk refuses (each cause a disk gives), a start that meets the user's
// quota, an open of the engine's files refused, and a disk that refuses the log's open for writing
// as the frame opens its connection. The calls fail in this very process
// (support/FailFileCalls.cpp, linked into this program), as such a disk fails them.
#include "FailedCalls.h"
#include "FullStatement.h"
#include "ShellFixture.h"

#include "common/EarlierLog.h"
#include "forms/station/frmVurezRespnContt.h"

#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::test {
namespace {

using forms::station::frmVurezRespnContt;

const QString kStoredName = QStringLiteral("JOÃO DA SILVA");
const QString kTypedName = QStringLiteral("MARIA");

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
    QString log() const { return folder.databasePath() + QStringLiteral("-wal"); }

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

class SaveRefusedByTheDisk : public SaveCauses, public ::testing::WithParamInterface<Cause> {};

// The disk refuses every write of the log as the operator's Ok saves: one box, its first words
// what was not saved, then the cause the system gave and what to do about it; nothing stored. The
// disk mended, the next Ok saves.
TEST_P(SaveRefusedByTheDisk, IsToldByItsCauseAndTheNextSaveWorks) {
    const Cause& c = GetParam();
    auto& form = typedName();
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    int failed = 0;
    {
        FailingCallsHere failing("write", c.error, log());
        click(form.cmdOk);
        failed = failing.failed();
    }
    ASSERT_GT(failed, 0) << "the save wrote nothing to the log";
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    // The commit refused: nothing of the save is stored.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Nada foi gravado: "))) << said.toStdString();
    expectWords(said, c.says, c.never);
    expectNoForeignWords(said);
    EXPECT_EQ(storedName(), kStoredName);

    click(form.cmdOk);
    EXPECT_EQ(storedName(), kTypedName);
    const QStringList after = shownSince(before + 1);
    EXPECT_EQ(after, QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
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

INSTANTIATE_TEST_SUITE_P(ByCause, SaveRefusedByTheDisk, ::testing::ValuesIn(kSaveCauses),
                         [](const auto& info) { return std::string(info.param.name); });

// The record beside the database refuses its write as the operator's Ok saves into a log not begun
// yet (the record names each log before the engine begins it): nothing stored, told by its cause
// as the disk's refusal of the save is; the disk mended, the next Ok saves, and the log it began is
// the file's own at the next start.
class SaveRefusedByTheRecord : public SaveCauses, public ::testing::WithParamInterface<Cause> {
protected:
    // The program closed (its log copied into the file and removed) and started again: the first
    // save of the session begins a new log.
    void startAgain() {
        ui::destroyFormInstances();
        app::removeHooks();
        screen.reset();
        common::resetState();
        ASSERT_FALSE(QFileInfo::exists(log()));
        ASSERT_TRUE(load());
        app::installHooks(*screen);
    }
};

TEST_P(SaveRefusedByTheRecord, IsToldByItsCauseAndTheNextSaveWorks) {
    const Cause& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAgain());
    auto& form = typedName();
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    int failed = 0;
    {
        FailingCallsHere failing(
            "write", c.error,
            QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-estado.lst*")));
        click(form.cmdOk);
        failed = failing.failed();
    }
    ASSERT_GT(failed, 0) << "the save began no log";
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Nada foi gravado: "))) << said.toStdString();
    expectWords(said, c.says, c.never);
    expectNoForeignWords(said);
    EXPECT_EQ(storedName(), kStoredName);

    click(form.cmdOk);
    EXPECT_EQ(storedName(), kTypedName);
    EXPECT_EQ(shownSince(before + 1),
              QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
}

INSTANTIATE_TEST_SUITE_P(ByCause, SaveRefusedByTheRecord,
                         ::testing::Values(kSaveCauses[0], kSaveCauses[4]),
                         [](const auto& info) { return std::string(info.param.name); });

// The data folder is shared as /tmp is (each user may replace or remove only their own files
// there) and the record beside the database is another user's: the operator's save into a new log
// is refused, the words name the record and its owner, not the database; nothing is stored. Once
// the record is the operator's, the next Ok saves.
TEST_F(SaveRefusedByTheRecord, OfAnotherUserInASharedFolderIsToldAsSuch) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    ASSERT_NO_FATAL_FAILURE(startAgain());
    auto& form = typedName();
    const QString record = common::earlierLogRecordPath(folder.databasePath());
    for (QString up = folder.dataDir(); up.startsWith(folder.root());
         up = QFileInfo(up).absolutePath())
        ASSERT_EQ(::chmod(QFile::encodeName(up).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.dataDir()).constData(), 01777), 0);
    // A folder for temporary files only root may enter cannot be shared.
    ASSERT_EQ(::seteuid(65534), 0);
    const bool reachable = ::faccessat(AT_FDCWD, QFile::encodeName(folder.dataDir()).constData(),
                                       W_OK | X_OK, AT_EACCESS) == 0;
    ASSERT_EQ(::seteuid(0), 0);
    if (!reachable)
        GTEST_SKIP() << "another user cannot reach " << folder.dataDir().toStdString();
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    // The operator ("nobody") saves; the record stays root's.
    ASSERT_EQ(::seteuid(65534), 0);
    click(form.cmdOk);
    ASSERT_EQ(::seteuid(0), 0);
    const QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Nada foi gravado: "))) << said.toStdString();
    expectWords(
        said,
        {QStringLiteral("o arquivo \"%1\" é do usuário \"root\", e a pasta \"%2\" é "
                        "compartilhada de modo que cada usuário só pode substituir ou "
                        "apagar os próprios arquivos nela")
             .arg(QDir::toNativeSeparators(record), QDir::toNativeSeparators(folder.dataDir())),
         QStringLiteral("Peça a esse usuário (ou ao administrador do computador) que tire "
                        "esse arquivo dessa pasta ou passe a posse dele ao seu usuário")},
        {QStringLiteral("gravar no banco de dados"), QStringLiteral("espaço")});
    expectNoForeignWords(said);
    EXPECT_EQ(storedName(), kStoredName);

    ASSERT_EQ(::chown(QFile::encodeName(record).constData(), 65534, 65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    click(form.cmdOk);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(storedName(), kTypedName);
    EXPECT_EQ(shownSince(before + 1),
              QStringList{QStringLiteral("Responsável Alterado com Sucesso")});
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

// Every open of the log refused as the frame opens its connection (the main screen's connection
// holds the log).
TEST_P(FrameOpenRefused, IsToldByItsErrorAndTheFrameOpensOnceMended) {
    expectToldByItsError(log());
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

// The disk refuses the log's open for writing as the frame opens its connection: once (a disk
// that hiccups), the engine opens the log for reading only and the connection is opened again,
// which writes; the operator is told, and the save works. Refused on and on, the frame tells
// that and stays closed (no frame whose every save is refused); the disk mended, the frame opens
// and its save works.
TEST_F(SaveCauses, ALogOpenedOnlyForReadingIsToldAndOpenedAgain) {
    dialogs->answerEveryMessage();
    size_t before = dialogs->shown().size();
    {
        FailingCallsHere failing("openw", EIO, log(), 1, false);
        openFrame();
        EXPECT_EQ(failing.failed(), 1);
    }
    QStringList told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    expectWords(told.first(),
                {QStringLiteral("só deixou abrir para leitura o arquivo \"%1\"")
                     .arg(QDir::toNativeSeparators(log())),
                 QStringLiteral("O programa abriu o banco de dados de novo, e as gravações "
                                "funcionam"),
                 QStringLiteral("verifique o disco dessa pasta")},
                {QStringLiteral("Permita a gravação")});
    ASSERT_TRUE(shell::mdiFrame().isLoaded());
    auto& form = typedName();
    click(form.cmdOk);
    EXPECT_EQ(storedName(), kTypedName);
    ui::destroyFormInstances();
    shell::destroyMdiFrame();
    common::state().dbVurez.reset();

    before = dialogs->shown().size();
    {
        FailingCallsHere failing("openw", EIO, log());
        openFrame();
        EXPECT_GE(failing.failed(), 2);
    }
    told = shownSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    expectWords(told.first(),
                {QStringLiteral("para o Preenchimento do Memorial: o sistema não deixou abrir "
                                "para gravação o banco de dados"),
                 QStringLiteral("Verifique o disco dessa pasta")},
                {QStringLiteral("Permita a gravação"), QStringLiteral("sumiu")});
    expectNoForeignWords(told.first());
    EXPECT_FALSE(shell::mdiFrame().isLoaded());
    auto& again = typedName();
    typeOver(again.txtDRESPN, QStringLiteral("ANA"));
    click(again.cmdOk);
    EXPECT_EQ(storedName(), QStringLiteral("ANA"));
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
