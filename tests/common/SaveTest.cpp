#include "common/ui/Save.h"
#include "CommonFixture.h"
#include "platform/win/RunTimeError.h"
#include "common/ui/ErrorRoutine.h"

using namespace veq;
using namespace veq::common;
using veq::test::CommonFixture;

namespace {

const QString kSuccess = QStringLiteral("Incluído com Sucesso");

class SaveTest : public CommonFixture {
protected:
    // The save of a form: three statements, the second of which may fail; a success message
    // after the commit.
    std::vector<int> runSave(Marked marked, const std::function<void()>& second) {
        std::vector<int> ran;
        Save save(*db, marked);
        save.step([&] {
            ran.push_back(1);
            insertM(10);
        });
        save.step([&] {
            ran.push_back(2);
            second();
        });
        save.step([&] {
            ran.push_back(3);
            insertM(30);
        });
        if (save.commit())
            ui::MsgBox(kSuccess, ui::Information);
        lastStopped = save.stopped();
        return ran;
    }
    void expectNothingLeft() {
        EXPECT_EQ(countM(), 0);
        EXPECT_FALSE(db->inTransaction());
        EXPECT_FALSE(state().ErroGravacao);
        EXPECT_TRUE(state().MarcaTransacao.isEmpty());
        EXPECT_EQ(state().ConexaoMarcada, nullptr);
        EXPECT_FALSE(ui::hourglassShown());
    }
    bool lastStopped = false;
};

TEST_F(SaveTest, CommitsEveryStatementAndThenReportsSuccess) {
    for (const Marked marked : {Marked::No, Marked::Yes}) {
        db->execute(QStringLiteral("DELETE FROM M"));
        dialogs->expectMessage(kSuccess, ui::Ok, ui::Information);
        const auto ran = runSave(marked, [&] { insertM(20); });
        EXPECT_EQ(ran, std::vector<int>({1, 2, 3}));
        EXPECT_EQ(countM(), 3);
        EXPECT_FALSE(db->inTransaction());
        EXPECT_TRUE(state().MarcaTransacao.isEmpty());
        dialogs->verifyDone();
    }
}

TEST_F(SaveTest, MarksItsTransactionOnlyWhenAskedTo) {
    {
        Save save(*db, Marked::Yes);
        EXPECT_EQ(state().MarcaTransacao, kInicioTransacao);
        EXPECT_EQ(state().ConexaoMarcada, db.get());
        EXPECT_TRUE(save.commit());
    }
    Save save(*db, Marked::No);
    EXPECT_TRUE(state().MarcaTransacao.isEmpty());
    EXPECT_TRUE(db->inTransaction());
}

// Whatever the user answers, a save whose second statement fails writes nothing, runs no later
// statement, leaves no transaction open and reports no success.
TEST_F(SaveTest, FailedSecondStatementCommitsNothingWhateverTheAnswer) {
    struct Case {
        const char* name;
        std::function<void(db::Database&)> fail;
        QString boxPart;
        ui::MsgResult answer;
        bool stops;
    };
    const Case cases[] = {
        {"duplicate key",
         [](db::Database& d) { d.execute(QStringLiteral("INSERT INTO M VALUES (10, 'y')")); },
         QStringLiteral("Tentativa de inserir um registro já existente."), ui::Ok, true},
        {"no master row",
         [](db::Database& d) { d.execute(QStringLiteral("INSERT INTO D VALUES (99, 1)")); },
         QStringLiteral("não possui um registro mestre"), ui::Ok, true},
        {"conversion, OK",
         [](db::Database&) { throw win::RunTimeError(13, QStringLiteral("Tipo incompatível")); },
         QStringLiteral("<13>"), ui::Ok, false},
        {"conversion, Cancel",
         [](db::Database&) { throw win::RunTimeError(13, QStringLiteral("Tipo incompatível")); },
         QStringLiteral("<13>"), ui::Cancel, true},
        {"3150, No", [](db::Database&) { throw win::RunTimeError(3150, QStringLiteral("x")); },
         QStringLiteral("<3150>"), ui::No, false},
        {"3150, Yes", [](db::Database&) { throw win::RunTimeError(3150, QStringLiteral("x")); },
         QStringLiteral("<3150>"), ui::Yes, true},
    };
    for (const Case& c : cases) {
        for (const Marked marked : {Marked::No, Marked::Yes}) {
            SCOPED_TRACE(std::string(c.name) + (marked == Marked::Yes ? " (marked)" : ""));
            ui::showHourglass();
            dialogs->expectMessageContaining(c.boxPart, c.answer);
            const auto ran = runSave(marked, [&] { c.fail(*db); });
            EXPECT_EQ(ran, std::vector<int>({1, 2}));
            EXPECT_EQ(lastStopped, c.stops);
            expectNothingLeft();
            dialogs->verifyDone();
        }
    }
}

TEST_F(SaveTest, AFailedCommitRollsBackAndReportsNoSuccess) {
    for (const Marked marked : {Marked::No, Marked::Yes}) {
        SCOPED_TRACE(marked == Marked::Yes ? "marked" : "unmarked");
        dialogs->expectMessageContaining(
            QStringLiteral("Tentativa de inserir um registro que não possui um registro mestre"),
            ui::Ok, 48);
        // The deferred reference is only checked when the transaction commits.
        const auto ran =
            runSave(marked, [&] { db->execute(QStringLiteral("INSERT INTO L VALUES (77)")); });
        EXPECT_EQ(ran, std::vector<int>({1, 2, 3}));
        expectNothingLeft();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM L")).toInt(), 0);
        dialogs->verifyDone();
    }
}

TEST_F(SaveTest, AStepWhoseOwnTrapReportedAnErrorStopsTheSave) {
    dialogs->expectMessageContaining(QStringLiteral("<13>"), ui::Ok);
    const auto ran = runSave(Marked::No, [] {
        runTrapped([] { throw win::RunTimeError(13, QStringLiteral("Tipo incompatível")); });
    });
    EXPECT_EQ(ran, std::vector<int>({1, 2}));
    expectNothingLeft();
}

TEST_F(SaveTest, ASaveLeftWithoutCommitIsRolledBack) {
    try {
        Save save(*db, Marked::Yes);
        save.step([&] { insertM(1); });
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    expectNothingLeft();
}

TEST_F(SaveTest, ATransactionAlreadyOpenIsReportedAndLeftToItsOwner) {
    db->begin();
    insertM(5);
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."), ui::Ok);
    {
        Save save(*db, Marked::No);
        EXPECT_FALSE(save.step([&] { insertM(6); }));
        EXPECT_FALSE(save.commit());
    }
    EXPECT_TRUE(db->inTransaction());
    db->commit();
    EXPECT_EQ(countM(), 1);
}

TEST_F(SaveTest, RemainsUsableForTheNextSaveAfterAFailure) {
    dialogs->expectMessageContaining(QStringLiteral("já existente"), ui::Ok);
    runSave(Marked::Yes, [&] { insertM(10); });
    dialogs->expectMessage(kSuccess, ui::Ok);
    EXPECT_EQ(runSave(Marked::Yes, [&] { insertM(20); }), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(countM(), 3);
}

} // namespace
