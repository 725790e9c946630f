// The one owner of the words for a system error and for a database engine's refusal: each act
// has its own verb (a permission to read is not one to write), a failing disk is the disk (never
// a file gone, never damage), and neither the system's nor the engine's English text or bare
// number is left alone.
#include "platform/win/SystemError.h"

#include <QStringList>
#include <cerrno>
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
};

class EngineWords : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineWords, SayWhatTheRefusalMeansAndWhatToDo) {
    const EngineCase& c = GetParam();
    const db::EngineError error = db::EngineError(c.number, QStringLiteral("disk I/O error"))
                                      .at({}, {}, c.refusal)
                                      .failingIn(c.call);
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
     {"não pôde ser aberto", "sumiu da pasta \"/dados/veq\"", "Confira essa pasta e o seu disco"},
     {}},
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
};

INSTANTIATE_TEST_SUITE_P(ByActAndRefusal, EngineWords, ::testing::ValuesIn(kEngineCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
