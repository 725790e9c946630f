#include "common/ui/ErrorRoutine.h"
#include "CommonFixture.h"
#include "core/TableRegistry.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

#include <QDir>

using namespace veq;
using namespace veq::common;
using veq::test::CommonFixture;

namespace {

const QString kAdvice = QStringLiteral(
    ". O que recomendamos neste caso é Anotar o Numero do Erro, Cancelar a Operacao e "
    "comunicar-se com o Depto de Informática. Voce deseja cancelar esta operação ?");

enum class Kind { Engine, RunTime };

struct ErrorCase {
    const char* name;
    Kind kind;
    int number;
    QString description;
    ui::MsgResult answer;
    QString prompt;
    int style;
    QString title;
    bool resumes;
};

const QString kDupl = QStringLiteral("Tentativa de inserir um registro já existente.");
const QString kDeps = QStringLiteral("Tentativa de excluir um registro que possui dependentes.");
const QString kMaster = QStringLiteral(
    "Tentativa de inserir um registro que não possui um registro mestre correspondente.");
const QString kOther = QStringLiteral("Ocorreu um erro não previsto no banco de dados.");
// Every refusal of the engine is a box of the program's own, under its title.
const QString kTitle = QStringLiteral("VEQ");
const QString kAtencao = QStringLiteral("Atenção");

// An engine error that names no table says what to do in words of the program's own; the
// engine's own text is never shown.
const QString kDuplicateWords = QStringLiteral(
    "Este registro já está cadastrado. Confira a lista e, se preciso, altere o registro que já "
    "existe.");
const QString kDependantWords = QStringLiteral(
    "Outros dados da declaração dependem deste registro. Exclua-os antes e tente de novo.");
const QString kMasterWords = QStringLiteral(
    "O registro principal a que este registro pertence não foi encontrado. Feche a tela, abra-a de "
    "novo e confira os dados.");
QString engineText(const QString& message, const QString& words) {
    return message + QStringLiteral("\r\n") + words;
}
QString refusedText(int number) {
    return kOther + QStringLiteral("\r\nO banco de dados recusou a operação (erro %1). Feche a "
                                   "tela, abra-a de novo e tente outra vez; se a recusa "
                                   "continuar, anote o número do erro e comunique-o ao suporte.")
                        .arg(number);
}
QString question(int number, const QString& description) {
    return QStringLiteral("Anote este Numero : <%1> : ").arg(number) + description;
}

const QString kPk = QStringLiteral("violates primary key");
const QString kBoth = QStringLiteral("FOREIGN KEY and unique index");
const QString kColRef = QStringLiteral("COLUMN REFERENCE constraint");
const QString kFk = QStringLiteral("FOREIGN KEY constraint");
const QString kDisk = QStringLiteral("disk I/O error");
const QString kMismatch = QStringLiteral("Tipo incompatível");

const ErrorCase kCases[] = {
    {"lowercase primary key", Kind::Engine, 3022, kPk, ui::Ok, engineText(kDupl, kDuplicateWords),
     48, kTitle, false},
    {"both words: first row wins", Kind::Engine, 3201, kBoth, ui::Ok,
     engineText(kDupl, kDuplicateWords), 48, kTitle, false},
    {"column reference", Kind::Engine, 3200, kColRef, ui::Ok, engineText(kDeps, kDependantWords),
     48, kTitle, false},
    {"foreign key", Kind::Engine, 3201, kFk, ui::Ok, engineText(kMaster, kMasterWords), 48, kTitle,
     false},
    {"other engine error", Kind::Engine, 3146, kDisk, ui::Ok, refusedText(3146), 48, kTitle, false},
    {"3100 OK resumes", Kind::RunTime, 3100, kDisk, ui::Ok, question(3100, kDisk), 17, kAtencao,
     true},
    {"3100 Cancel ends", Kind::RunTime, 3100, kDisk, ui::Cancel, question(3100, kDisk), 17,
     kAtencao, false},
    {"3101 No resumes", Kind::RunTime, 3101, kDisk, ui::No, question(3101, kDisk) + kAdvice, 20,
     kAtencao, true},
    {"3101 Yes ends", Kind::RunTime, 3101, kDisk, ui::Yes, question(3101, kDisk) + kAdvice, 20,
     kAtencao, false},
    {"3200 No resumes", Kind::RunTime, 3200, kDisk, ui::No, question(3200, kDisk) + kAdvice, 20,
     kAtencao, true},
    {"3200 Yes ends", Kind::RunTime, 3200, kDisk, ui::Yes, question(3200, kDisk) + kAdvice, 20,
     kAtencao, false},
    {"3201 OK resumes", Kind::RunTime, 3201, kDisk, ui::Ok, question(3201, kDisk), 17, kAtencao,
     true},
    {"13 OK resumes", Kind::RunTime, 13, kMismatch, ui::Ok, question(13, kMismatch), 17, kAtencao,
     true},
    {"13 Cancel ends", Kind::RunTime, 13, kMismatch, ui::Cancel, question(13, kMismatch), 17,
     kAtencao, false},
    {"negative number", Kind::RunTime, -2147, kDisk, ui::Ok, question(-2147, kDisk), 17, kAtencao,
     true},
};

std::exception_ptr errorOf(const ErrorCase& c) {
    if (c.kind == Kind::Engine)
        return std::make_exception_ptr(db::EngineError(c.number, c.description));
    return std::make_exception_ptr(win::RunTimeError(c.number, c.description));
}

class TratarErroTest : public CommonFixture {};

TEST_F(TratarErroTest, DecisionTableWithAndWithoutAMarkedTransaction) {
    for (const ErrorCase& c : kCases) {
        for (const bool marked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (marked ? " (marked)" : " (unmarked)"));
            db->begin();
            insertM(1);
            if (marked) {
                state().MarcaTransacao = kInicioTransacao;
                state().ConexaoMarcada = db.get();
            }
            state().ErroGravacao = false;
            state().ContinuarAposErro = !c.resumes;
            ui::showHourglass();
            dialogs->expectMessage(c.prompt, c.answer, c.style, c.title);

            Tratar_Erro(errorOf(c));

            if (c.kind == Kind::Engine) {
                EXPECT_TRUE(dialogs->shown().back().details.isEmpty());
            }
            EXPECT_TRUE(state().ErroGravacao);
            EXPECT_EQ(state().ContinuarAposErro, c.resumes);
            EXPECT_FALSE(ui::hourglassShown());
            EXPECT_EQ(db->inTransaction(), !marked);
            EXPECT_TRUE(state().MarcaTransacao.isEmpty());
            if (marked) {
                EXPECT_EQ(countM(), 0);
            } else {
                EXPECT_EQ(countM(), 1); // the routine leaves an unmarked transaction alone
                db->rollback();
            }
            dialogs->verifyDone();
        }
    }
}

TEST_F(TratarErroTest, CalledInsideACatchItTakesTheErrorBeingHandled) {
    dialogs->expectMessage(question(13, kMismatch), ui::Ok, 17, kAtencao);
    try {
        throw win::RunTimeError(13, kMismatch);
    } catch (...) {
        EXPECT_TRUE(errorTail());
    }
}

TEST_F(TratarErroTest, RealEngineErrorsGetTheirMessages) {
    insertM(1);
    db->execute(QStringLiteral("INSERT INTO D VALUES (1, 1)"));
    struct {
        const char* sql;
        QString message;
    } const cases[] = {
        {"INSERT INTO M VALUES (1, 'y')", kDupl},
        {"DELETE FROM M WHERE K = 1", kDeps},
        {"UPDATE D SET K = 9", QStringLiteral("Tentativa de alterar um registro que não possui um "
                                              "registro mestre correspondente.")},
        {"INSERT INTO D VALUES (9, 1)", kMaster},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs->expectMessageContaining(c.message + QStringLiteral("\r\n"), ui::Ok, 48, kTitle);
        try {
            db->execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error";
        } catch (...) {
            EXPECT_FALSE(errorTail());
        }
        dialogs->verifyDone();
    }
}

// Any other refusal of the engine is said in Portuguese, naming the field as the screens do;
// no name of the database's own and not the engine's text.
TEST_F(TratarErroTest, OtherRefusalsNameTheTableAndTheFieldInPortuguese) {
    // A check named after its column, as the shipped schema names them, and an unnamed one, as
    // a database of an older schema holds them: the engine names only the table then.
    db->executeScript(QStringLiteral(
        "CREATE TABLE TB_POSTOTANQU (NTANQU INTEGER NOT NULL, AINSTL TEXT CONSTRAINT AINSTL CHECK "
        "(AINSTL IS NULL OR AINSTL GLOB '[0-9]*'), ATESTEESTNQ TEXT CHECK (ATESTEESTNQ IS NULL "
        "OR ATESTEESTNQ GLOB '[0-9]*'));"));
    struct {
        const char* sql;
        QString place;
    } const cases[] = {
        {"INSERT INTO TB_POSTOTANQU (NTANQU, AINSTL) VALUES (NULL, '1')",
         QStringLiteral("Não foi possível inserir o registro.\r\nO campo Nº do Tanque precisa ser "
                        "preenchido. Preencha-o e tente de novo.")},
        {"INSERT INTO TB_POSTOTANQU (NTANQU, AINSTL) VALUES (1, 'x')",
         QStringLiteral("Não foi possível inserir o registro.\r\nO valor do campo Data de "
                        "Instalação não é aceito. Verifique o valor informado.")},
        {"INSERT INTO TB_POSTOTANQU (NTANQU, ATESTEESTNQ) VALUES (1, 'x')",
         QStringLiteral("Não foi possível inserir o registro.\r\nO valor de um campo de tanques "
                        "não é aceito. Verifique as datas e horas informadas.")},
        {"UPDATE TB_POSTOTANQU SET AINSTL = 'y'",
         QStringLiteral("Não foi possível alterar o registro.\r\nO valor do campo Data de "
                        "Instalação não é aceito. Verifique o valor informado.")},
    };
    db->execute(QStringLiteral("INSERT INTO TB_POSTOTANQU (NTANQU) VALUES (7)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs->expectMessage(c.place, ui::Ok, 48, kTitle);
        try {
            db->execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error";
        } catch (...) {
            EXPECT_FALSE(errorTail());
        }
        dialogs->verifyDone();
        EXPECT_TRUE(dialogs->shown().back().details.isEmpty());
    }

    // A refusal of the file is no unforeseen error: the first words say what was not done and
    // name the cause.
    using Refusal = db::EngineError::Refusal;
    const QString full = QStringLiteral("Unexpected engine error 13: database or disk is full");
    dialogs->expectMessage(QStringLiteral("Os dados de compartimentos não foram gravados: não há "
                                          "espaço livre no disco da pasta \"%1\". Libere espaço "
                                          "nesse disco e tente de novo.")
                               .arg(QDir::toNativeSeparators(win::dataDir())),
                           ui::Ok, 48, kTitle);
    Tratar_Erro(
        std::make_exception_ptr(db::EngineError(3146, full)
                                    .at(QStringLiteral("TB_POSTOTANQUCOMPR"), {}, Refusal::DiskFull)
                                    .during(db::EngineError::Statement::Insert)));
}

// A key refused names the field the operator typed, never the statement key that leads it, and
// the verb says what the save was doing: the failed statement tells, unless the save says.
TEST_F(TratarErroTest, ADuplicateNamesTheTypedFieldWithTheVerbOfTheSave) {
    db->executeScript(QStringLiteral(
        "CREATE TABLE TB_POSTOBOMBA (NMUNCP INTEGER, NSEQNC INTEGER, ITANQU TEXT, NBOMBA "
        "INTEGER, PRIMARY KEY (NMUNCP, NSEQNC, ITANQU, NBOMBA));"
        "CREATE TABLE TB_POSTORESPN (NMUNCP INTEGER, NSEQNC INTEGER, PRIMARY KEY (NMUNCP, "
        "NSEQNC));"
        "INSERT INTO TB_POSTOBOMBA VALUES (1, 1, 'S', 1), (1, 1, 'S', 2);"
        "INSERT INTO TB_POSTORESPN VALUES (1, 1);"));
    const QString pump = QStringLiteral("Já existe um registro de bombas com o mesmo valor em Nº "
                                        "da Bomba. Informe outro valor e tente de novo.");
    struct {
        const char* sql;
        SaveAction told;
        QString prompt;
    } const cases[] = {
        {"INSERT INTO TB_POSTOBOMBA VALUES (1, 1, 'S', 2)", SaveAction::Unknown,
         kDupl + QStringLiteral("\r\n") + pump},
        {"UPDATE TB_POSTOBOMBA SET NBOMBA = 2 WHERE NBOMBA = 1", SaveAction::Unknown,
         QStringLiteral("Tentativa de alterar um registro para um já existente.\r\n") + pump},
        // An alteration written as a deletion and an insertion is still an alteration.
        {"INSERT INTO TB_POSTOBOMBA VALUES (1, 1, 'S', 2)", SaveAction::Alter,
         QStringLiteral("Tentativa de alterar um registro para um já existente.\r\n") + pump},
        // The statement's one row: no field to blame.
        {"INSERT INTO TB_POSTORESPN VALUES (1, 1)", SaveAction::Unknown,
         kDupl + QStringLiteral("\r\nEste registro de responsáveis já está cadastrado. Confira a "
                                "lista e, se preciso, altere o registro que já existe.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs->expectMessage(c.prompt, ui::Ok, 48, kTitle);
        try {
            db->execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error";
        } catch (...) {
            EXPECT_FALSE(errorTail(std::current_exception(), {{}, c.told}));
        }
        dialogs->verifyDone();
        EXPECT_TRUE(dialogs->shown().back().details.isEmpty());
    }
}

// The aboveground screens keep their rows in the underground tables: a refusal names the field
// as the screen the operator is on shows it ("Reservatório", "Unidade de Abastecimento"), and a
// caption of the table's own still comes first.
TEST_F(TratarErroTest, ARefusalOnAnAbovegroundScreenNamesItsFieldsAsItShowsThem) {
    db->executeScript(QStringLiteral(
        "CREATE TABLE TB_POSTOTANQU (NMUNCP INTEGER, NSEQNC INTEGER, ITANQU TEXT, NTANQU INTEGER, "
        "AINSTL TEXT, PRIMARY KEY (NMUNCP, NSEQNC, ITANQU, NTANQU));"
        "CREATE TABLE TB_POSTOTANQUCOMPR (NMUNCP INTEGER, NSEQNC INTEGER, ITANQU TEXT, NTANQU "
        "INTEGER, NCOMPR INTEGER, PRIMARY KEY (NMUNCP, NSEQNC, ITANQU, NTANQU, NCOMPR));"
        "CREATE TABLE TB_POSTOBOMBATANQU (NMUNCP INTEGER, NSEQNC INTEGER, ITANQU TEXT, NBOMBA "
        "INTEGER, NTANQU INTEGER, NCOMPR INTEGER, PRIMARY KEY (NMUNCP, NSEQNC, ITANQU, NBOMBA, "
        "NTANQU, NCOMPR));"
        "CREATE TABLE TB_POSTOBACIARESRV (NMUNCP INTEGER, NSEQNC INTEGER, NBACIA INTEGER, ITANQU "
        "TEXT, NTANQU INTEGER, PRIMARY KEY (NMUNCP, NSEQNC, NBACIA, ITANQU, NTANQU));"
        "INSERT INTO TB_POSTOTANQU VALUES (1, 1, 'A', 1, NULL);"
        "INSERT INTO TB_POSTOTANQUCOMPR VALUES (1, 1, 'A', 1, 1);"
        "INSERT INTO TB_POSTOBOMBATANQU VALUES (1, 1, 'A', 2, 1, 1);"
        "INSERT INTO TB_POSTOBACIARESRV VALUES (1, 1, 1, 'A', 1);"));
    struct {
        const char* sql;
        Screens screens;
        QString place;
    } const cases[] = {
        {"INSERT INTO TB_POSTOTANQU VALUES (1, 1, 'A', 1, NULL)", Screens::Aboveground,
         QStringLiteral("Já existe um registro de tanques com o mesmo valor em Nº do Reservatório. "
                        "Informe outro valor e tente de novo.")},
        {"INSERT INTO TB_POSTOTANQU VALUES (1, 1, 'A', 1, NULL)", Screens::Underground,
         QStringLiteral(
             "Já existe um registro de tanques com o mesmo valor em Nº do Tanque. Informe "
             "outro valor e tente de novo.")},
        {"INSERT INTO TB_POSTOTANQUCOMPR VALUES (1, 1, 'A', 1, 1)", Screens::Aboveground,
         QStringLiteral("Já existe um registro de compartimentos com os mesmos valores em Nº do "
                        "Reservatório e Nº do Compartimento. Altere um desses valores e tente de "
                        "novo.")},
        {"INSERT INTO TB_POSTOBOMBATANQU VALUES (1, 1, 'A', 2, 1, 1)", Screens::Aboveground,
         QStringLiteral("Já existe um registro de %1 com os mesmos valores em Nº da Unidade de "
                        "Abastecimento, Nº do Reservatório e Nº do Compartimento. Altere um desses "
                        "valores e tente de novo.")
             .arg(core::tableLabel(u"TB_POSTOBOMBATANQU").plural)},
        {"INSERT INTO TB_POSTOBACIARESRV VALUES (1, 1, 1, 'A', 1)", Screens::Aboveground,
         QStringLiteral(
             "Já existe um registro de reservatórios de bacia com os mesmos valores em "
             "Identificação da Bacia de Contenção e Nº Reservatório/Identificação. Altere "
             "um desses valores e tente de novo.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs->expectMessage(kDupl + QStringLiteral("\r\n") + c.place, ui::Ok, 48, kTitle);
        try {
            db->execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error";
        } catch (...) {
            RefusalWords words;
            words.action = SaveAction::Insert;
            words.screens = c.screens;
            EXPECT_FALSE(errorTail(std::current_exception(), words));
        }
        dialogs->verifyDone();
    }
}

TEST_F(TratarErroTest, AFormsOwnWordsComeFirst) {
    const QString own = QStringLiteral("Este Monitoramento já foi cadastrado");
    dialogs->expectMessage(own + QStringLiteral("\r\n") + engineText(kDupl, kDuplicateWords),
                           ui::Ok, 48, kTitle);
    Tratar_Erro(std::make_exception_ptr(db::EngineError(3022, kPk)), {{{3022, own}}});
    dialogs->verifyDone();
    // Only for the refusal it names.
    dialogs->expectMessage(engineText(kMaster, kMasterWords), ui::Ok, 48, kTitle);
    Tratar_Erro(std::make_exception_ptr(db::EngineError(3201, kFk)), {{{3022, own}}});
}

TEST_F(TratarErroTest, EngineNumberedErrorFromElsewhereIsAskedAbout) {
    dialogs->expectMessage(question(3022, kDisk), ui::Ok, 17, kAtencao);
    Tratar_Erro(std::make_exception_ptr(db::EngineError(3022, kDisk, QStringLiteral("VEQ"))));
    EXPECT_TRUE(state().ContinuarAposErro);
}

TEST_F(TratarErroTest, ExplanatoryTextsAreAppendedOnlyWhenPresent) {
    state().TextoErroDAO[201] = QStringLiteral(" [sem mestre]");
    state().TextoErroDAO[267] = QStringLiteral(" [2446]");
    dialogs->expectMessage(question(3201, kDisk) + QStringLiteral(" [sem mestre]"), ui::Ok, 17);
    dialogs->expectMessage(question(2446, kDisk) + QStringLiteral(" [2446]"), ui::Ok, 17);
    dialogs->expectMessage(question(3202, kDisk), ui::Ok, 17);
    dialogs->expectMessage(question(3150, kDisk) + kAdvice, ui::No, 20);
    for (const int number : {3201, 2446, 3202, 3150})
        Tratar_Erro(std::make_exception_ptr(win::RunTimeError(number, kDisk)));
}

TEST_F(TratarErroTest, OtherExceptionsAreAskedAboutWithTheirText) {
    dialogs->expectMessage(question(5, QStringLiteral("bad thing")), ui::Cancel, 17);
    Tratar_Erro(std::make_exception_ptr(std::runtime_error("bad thing")));
    EXPECT_FALSE(state().ContinuarAposErro);
}

TEST_F(TratarErroTest, StepRunnerResumesOnlyWhenTheRoutineSaysSo) {
    struct {
        const char* name;
        std::exception_ptr error;
        ui::MsgResult answer;
        bool completes;
    } const cases[] = {
        {"OK resumes", std::make_exception_ptr(win::RunTimeError(13, kMismatch)), ui::Ok, true},
        {"Cancel ends", std::make_exception_ptr(win::RunTimeError(13, kMismatch)), ui::Cancel, false},
        {"engine error ends", std::make_exception_ptr(db::EngineError(3022, kPk)), ui::Ok, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->expectMessageContaining(QString(), c.answer);
        std::vector<int> ran;
        const bool completed = runSteps({
            [&] { ran.push_back(1); },
            [&] {
                ran.push_back(2);
                std::rethrow_exception(c.error);
            },
            [&] { ran.push_back(3); },
        });
        EXPECT_EQ(completed, c.completes);
        EXPECT_EQ(ran, c.completes ? std::vector<int>({1, 2, 3}) : std::vector<int>({1, 2}));
        dialogs->verifyDone();
    }
}

TEST_F(TratarErroTest, TrappedProcedureEndsAtTheError) {
    dialogs->expectMessageContaining(QStringLiteral("<13>"), ui::Ok);
    bool after = false;
    EXPECT_FALSE(runTrapped([&] {
        throw win::RunTimeError(13, kMismatch);
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(runTrapped([] {}));
}

} // namespace
