// The one owner of the words for a system error and for a database engine's refusal: each act
// has its own verb (a permission to read is not one to write), a failing disk is the disk (never
// a file gone, never damage), and neither the system's nor the engine's English text or bare
// number is left alone.
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace veq::test {
namespace {

using win::FileAct;

// Each of `says` is in the words, none of `never`.
void expectWords(const QString& words, const QStringList& says, const QStringList& never) {
    for (const QString& part : says)
        EXPECT_TRUE(words.contains(part))
            << words.toStdString() << "\n  lacks: " << part.toStdString();
    for (const QString& part : never)
        EXPECT_FALSE(words.contains(part))
            << words.toStdString() << "\n  has: " << part.toStdString();
}

struct SystemCase {
    const char* name;
    int error;
    FileAct act;
    QStringList says;  // each in the words
    QStringList never; // none in the words
};

class SystemWords : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemWords, SayTheActAndTheCause) {
    const SystemCase& c = GetParam();
    const QString words = win::systemErrorText(c.error, c.act);
    expectWords(words, c.says, c.never);
}

const SystemCase kSystemCases[] = {
    // A file the user may not read is no folder the user may not write in.
    {"ReadRefused", EACCES, FileAct::Read, {"permissão para lê-lo"}, {"gravar", "apagar"}},
    {"WriteRefused", EACCES, FileAct::Write, {"permissão para gravar", "nessa pasta"}, {"ler"}},
    {"OpenRefused", EACCES, FileAct::Open, {"permissão para abri-lo"}, {"gravar", "apagar"}},
    {"LockRefused",
     EPERM,
     FileAct::Lock,
     {"permissão para abrir o arquivo da trava"},
     {"gravar", "apagar"}},
    // The disk, with what it failed to do.
    {"ReadFailedByTheDisk",
     EIO,
     FileAct::Read,
     {"erro de leitura na unidade", "falha do dispositivo"},
     {"gravação"}},
    {"WriteFailedByTheDisk", EIO, FileAct::Write, {"erro de gravação na unidade"}, {"leitura"}},
    // A number the program has no words for is told with what was refused, never alone.
    {"UnknownNumber", 1234, FileAct::Read, {"o sistema não deixou ler", "1234"}, {}},
};

INSTANTIATE_TEST_SUITE_P(ByActAndError, SystemWords, ::testing::ValuesIn(kSystemCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EngineCase {
    const char* name;
    int number;
    db::EngineError::Refusal refusal;
    db::EngineError::FailedCall call;
    FileAct act;
    QStringList says;
    QStringList never;
    // The system's error the engine kept behind the refusal (0: none).
    int systemError = 0;
};

class EngineWords : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineWords, SayWhatTheRefusalMeansAndWhatToDo) {
    const EngineCase& c = GetParam();
    const db::EngineError error = db::EngineError(c.number, QStringLiteral("disk I/O error"))
                                      .at({}, {}, c.refusal)
                                      .failingIn(c.call)
                                      .withSystemError(c.systemError);
    const QString words = win::databaseRefusalText(error, c.act, QStringLiteral("/dados/veq")) +
                          QStringLiteral(". ") +
                          win::databaseRemedy(error, c.act, QStringLiteral("tente de novo"));
    expectWords(words, c.says, c.never);
    // The engine's own English text, and its number, stay out.
    EXPECT_FALSE(words.contains(QStringLiteral("disk I/O"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QString::number(c.number))) << words.toStdString();
}

using Refusal = db::EngineError::Refusal;
using Call = db::EngineError::FailedCall;

const EngineCase kEngineCases[] = {
    // A disk that fails at an open is the disk: the file did not vanish.
    {"DiskFailingAtAnOpen",
     db::kCannotOpenDatabase,
     Refusal::DiskFailure,
     Call::Read,
     FileAct::Open,
     {"o disco da pasta \"/dados/veq\" não permitiu ler o banco de dados", "erro de leitura",
      "Verifique o disco dessa pasta e tente de novo."},
     {"sumiu", "desconectado", "danificado"}},
    // What the engine says failed names the act, whatever the statement was for.
    {"DiskFailingToReadDuringASave",
     db::kUnexpectedEngineError,
     Refusal::DiskFailure,
     Call::Read,
     FileAct::Write,
     {"não permitiu ler o banco de dados"},
     {"gravar"}},
    {"DiskFailingToWrite",
     db::kUnexpectedEngineError,
     Refusal::DiskFailure,
     Call::Write,
     FileAct::Write,
     {"não permitiu gravar no banco de dados", "erro de gravação"},
     {"ler"}},
    // An open refused for no cause of its own kind: the file is gone or not let open.
    {"FileGoneAtAnOpen",
     db::kCannotOpenDatabase,
     Refusal::Other,
     Call::Unknown,
     FileAct::Read,
     {"o arquivo do banco de dados sumiu da pasta \"/dados/veq\"",
      "Confira essa pasta e o seu disco"},
     {}},
    // Outside an open, the disk may be at fault only where a call on the file failed; a refusal
    // of the engine's own is never told as a disk that may be failing.
    {"FileCallFailedOutsideAnOpen",
     db::kUnexpectedEngineError,
     Refusal::Other,
     Call::Other,
     FileAct::Write,
     {"não conseguiu ler ou gravar o arquivo na pasta \"/dados/veq\"", "pode estar com defeito",
      "Verifique o disco dessa pasta e tente de novo."},
     {}},
    {"RefusedForACauseOfItsOwn",
     db::kUnexpectedEngineError,
     Refusal::Other,
     Call::Unknown,
     FileAct::Read,
     {"recusou a leitura dos dados por uma causa própria, não por uma falha do disco",
      "Feche o programa e abra-o de novo", "e tente de novo; se a recusa continuar"},
     {"defeito", "desconectado", "Verifique o disco"}},
    // A key that no longer opens the file is either: never damage alone, never the disk.
    {"KeyNoLongerOpensIt",
     db::kWrongKey,
     Refusal::WrongKey,
     Call::Unknown,
     FileAct::Read,
     {"a chave", "ou o começo do banco de dados está danificado", "abra-o de novo"},
     {"disco", "tente de novo"}},
    {"NoPermissionToRead",
     db::kUnexpectedEngineError,
     Refusal::NoPermission,
     Call::Unknown,
     FileAct::Read,
     {"permissão para ler o banco de dados"},
     {"gravar"}},
    {"FullDisk",
     db::kUnexpectedEngineError,
     Refusal::DiskFull,
     Call::Write,
     FileAct::Write,
     {"não há espaço livre no disco da pasta \"/dados/veq\"", "Libere espaço"},
     {}},
    // The error the system gave is the cause: the user's quota is no full disk.
    {"UsersQuota",
     db::kUnexpectedEngineError,
     Refusal::DiskFull,
     Call::Write,
     FileAct::Write,
     {"a cota de espaço do seu usuário no disco da pasta \"/dados/veq\" acabou", "cota maior"},
     {"não há espaço livre", "Libere espaço"},
     EDQUOT},
    {"FileTooLarge",
     db::kUnexpectedEngineError,
     Refusal::DiskFull,
     Call::Write,
     FileAct::Write,
     {"ficou maior do que o disco da pasta \"/dados/veq\" aceita",
      "Use uma unidade que aceite arquivos desse tamanho"},
     {"não há espaço livre", "Libere espaço"},
     EFBIG},
    {"DiskNotConnected",
     db::kUnexpectedEngineError,
     Refusal::NotThere,
     Call::Write,
     FileAct::Write,
     {"o disco da pasta \"/dados/veq\" não está conectado ou foi retirado", "Conecte essa unidade"},
     {"sumiu", "suporte"},
     ENODEV},
    // An open refused for a cause of the system's own, or with none it names now: never a file
    // gone.
    {"TooManyFilesAtAnOpen",
     db::kCannotOpenDatabase,
     Refusal::Other,
     Call::Read,
     FileAct::Read,
     {"o sistema não deixou abrir o banco de dados na pasta \"/dados/veq\": há arquivos abertos "
      "demais no sistema",
      "Feche os programas que não estiver usando"},
     {"sumiu"},
     EMFILE},
    {"EngineFilesRefusedAtAnOpen",
     db::kCannotOpenDatabase,
     Refusal::Other,
     Call::Read,
     FileAct::Read,
     {"o sistema não deixou abrir para gravação o banco de dados, ou o arquivo que ele cria ao "
      "lado dele a cada gravação (com \"-journal\" no fim do nome)",
      "Verifique o disco dessa pasta e as permissões dela"},
     {"sumiu", "-wal"}},
    // The file under the database's name is no longer the one the program opened.
    {"ReplacedWhileOpen",
     db::kCannotOpenDatabase,
     Refusal::Replaced,
     Call::Unknown,
     FileAct::Write,
     {"foi trocado por outro, ou tirado de lá, enquanto o programa estava aberto",
      "Feche o programa e abra-o de novo"},
     {"danificad", "espaço"}},
};

INSTANTIATE_TEST_SUITE_P(ByActAndRefusal, EngineWords, ::testing::ValuesIn(kEngineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The words for a file the system refused, named as the operator knows it: the file itself, or
// a link and the file it leads to. (A folder the user may not enter is named where the test runs
// as a user root is not: tests/shell_causes.)
struct FileCase {
    const char* name;
    bool throughLink; // the name is a link to the file
    int error;
    FileAct act;
    QStringList says; // {file}, {link}, {folder}: the paths
    QStringList never;
};

class FileWords : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileWords, NameTheFileAndTheCause) {
    const FileCase& c = GetParam();
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("chave.key"));
    const QString link = QDir(folder.path()).filePath(QStringLiteral("atalho.key"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ASSERT_TRUE(QFile::link(file, link));
    const QString name = c.throughLink ? link : file;
    const QString words = (c.act == FileAct::Write ? win::refusedWrite(name, c.error)
                                                   : win::refusedRead(name, c.error)) +
                          QStringLiteral(". ") + win::remedyFor(name, c.error, c.act);
    const auto placed = [&](QStringList parts) {
        for (QString& part : parts)
            part.replace(QStringLiteral("{file}"), QDir::toNativeSeparators(file))
                .replace(QStringLiteral("{link}"), QDir::toNativeSeparators(link))
                .replace(QStringLiteral("{folder}"), QDir::toNativeSeparators(folder.path()));
        return parts;
    };
    expectWords(words, placed(c.says), placed(c.never));
}

const FileCase kFileCases[] = {
    // A read the user may not make asks for that permission, never to write; through a link,
    // both the link and the file are named.
    {"ReadRefused",
     false,
     EACCES,
     FileAct::Read,
     {"o seu usuário não tem permissão para ler esse arquivo",
      "Peça ao administrador do computador que dê ao seu usuário permissão para ler esse "
      "arquivo"},
     {"gravar", "chmod"}},
    {"ReadRefusedThroughALink",
     true,
     EACCES,
     FileAct::Read,
     {"esse arquivo é um atalho (link simbólico) para o arquivo \"{file}\", e o seu usuário não "
      "tem permissão para lê-lo"},
     {"gravar"}},
    {"GoneWhileRead",
     false,
     ENOENT,
     FileAct::Read,
     {"não está mais na pasta", "Confira essa pasta"},
     {"disco", "permissão"}},
    {"ReadFailedByTheDisk",
     false,
     EIO,
     FileAct::Read,
     {"o disco dessa pasta não permitiu ler esse arquivo", "erro de leitura na unidade",
      "Verifique o disco"},
     {"gravação", "sumiu", "danificad"}},
    {"WriteWithoutRoom",
     false,
     ENOSPC,
     FileAct::Write,
     {"não há espaço livre na unidade da pasta \"{folder}\"", "Libere espaço nessa unidade"},
     {"permissão"}},
    // A file past the size one file may have on the disk: that, with no room told.
    {"WriteTooLargeForTheDisk",
     false,
     EFBIG,
     FileAct::Write,
     {"a unidade da pasta \"{folder}\" não aceita arquivos do tamanho que o arquivo teria",
      "Use uma unidade que aceite arquivos desse tamanho"},
     {"espaço", "permissão"}},
    // A drive of the network, or one pulled out, no longer reached; too many files open.
    {"ReadOnADriveNoLongerReached",
     false,
     ENOTCONN,
     FileAct::Read,
     {"a unidade (de rede ou removível) não está mais acessível", "Conecte essa unidade de novo"},
     {"permissão", "erro 107", "disco"}},
    {"ReadOnAStaleDrive",
     false,
     ESTALE,
     FileAct::Read,
     {"a unidade (de rede ou removível) não está mais acessível", "Conecte essa unidade de novo"},
     {"permissão", "erro 116"}},
    {"ReadWithTooManyFilesOpen",
     false,
     EMFILE,
     FileAct::Read,
     {"há arquivos abertos demais no sistema",
      "Feche os programas que não estiver usando (ou reinicie o computador)"},
     {"permissão", "Corrija isso", "disco"}},
    {"WriteRefusedThroughALink",
     true,
     EACCES,
     FileAct::Write,
     {"o arquivo \"{link}\" é um atalho (link simbólico) para o arquivo \"{file}\"",
      "permissão para gravar na pasta desse arquivo, \"{folder}\""},
     {"ler"}},
};

INSTANTIATE_TEST_SUITE_P(ByFileAndError, FileWords, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The owner's other sentences for what the system did or did not do to a folder or a file.
struct SentenceCase {
    const char* name;
    std::function<QString()> words;
    QStringList says;
    QStringList never;
};

class OtherWords : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(OtherWords, NameTheFolderAndTheCause) {
    const SentenceCase& c = GetParam();
    expectWords(c.words(), c.says, c.never);
}

const SentenceCase kSentenceCases[] = {
    // A folder whose new entry the disk did not confirm: the disk, by its failure in Portuguese.
    {"FolderNotConfirmedByTheDisk",
     [] { return win::folderNotConfirmed(QStringLiteral("/dados/veq"), EIO); },
     {"o disco não confirmou a gravação da pasta \"/dados/veq\" (erro de gravação na unidade"},
     {"Input/output", "sumiu"}},
    {"FolderNotConfirmedWithNoCauseTold",
     [] { return win::folderNotConfirmed(QStringLiteral("/dados/veq"), 0); },
     {"o disco não confirmou a gravação da pasta \"/dados/veq\""},
     {"(", "erro"}},
    // No room: the data folder named as the operator knows it, and what to do.
    {"NoRoomInTheDataFolder",
     [] {
         return win::asSentence(win::noRoomOnDiskOf(QStringLiteral("/dados/veq"), true)) +
                QStringLiteral(". ") + win::noRoomRemedy();
     },
     {"Não há espaço livre no disco da pasta de dados \"/dados/veq\". Libere espaço nesse disco"},
     {"permissão", "defeito"}},
    // A file past the size one file may have there: no room is told, nor measured.
    {"FileTooLargeForTheDataFolder",
     [] {
         return win::asSentence(win::noRoomOnDiskOf(QStringLiteral("/dados/veq"), true, EFBIG)) +
                QStringLiteral(". ") + win::noRoomRemedy(EFBIG, QStringLiteral("/dados/veq")) +
                (win::roomOnDiskTells(EFBIG, QStringLiteral("/dados/veq"))
                     ? QStringLiteral(" (a room measured)")
                     : QString());
     },
     {"O disco da pasta de dados \"/dados/veq\" não aceita arquivos do tamanho necessário. Use "
      "uma unidade que aceite arquivos desse tamanho"},
     {"espaço", "room measured"}},
    // A folder not made for a file past what the disk takes: never no room.
    {"FolderRefusedForItsSize",
     [] {
         const win::FileFailure failure{FileAct::MakeFolder, QStringLiteral("/tmp/veq-nova"),
                                        EFBIG};
         return win::causeOf(failure) + QStringLiteral(". ") + win::remedyOf(failure);
     },
     {"a unidade da pasta \"/tmp\", onde ela seria criada, não aceita o tamanho que ela teria",
      "Use uma unidade que aceite arquivos desse tamanho"},
     {"espaço", "permissão"}},
};

INSTANTIATE_TEST_SUITE_P(ByWhatWasDone, OtherWords, ::testing::ValuesIn(kSentenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
