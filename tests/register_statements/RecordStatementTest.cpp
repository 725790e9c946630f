#include "ParamNames.h"
#include "StatementsFixture.h"

#include "platform/db/Param.h"

namespace veq::test {
namespace {

using forms::station::frmVurezRespnContt;

// What comes between the record of POSTO B typed and its save, while another statement's forms
// are open.
enum class Between {
    // The frame's Sair: POSTO A's responsible person, typed, is saved by its question's Sim; the
    // record's question is answered Cancelar and the record stays, active.
    OtherFormsLeaveQuestionSave,
    // The list's Continuar into POSTO A's chain, then the record's title bar.
    ContinuarIntoAnotherStatement,
    // The list's Excluir of a third statement, then the record's title bar.
    ExcluirOfAnotherStatement,
};

// How the record is saved: Ok (Alt+O, Enter, a click), or its question's Sim when it is closed by
// its window's close button, Ctrl+F4 or the frame's Sair.
enum class Save { Ok, CloseButton, CtrlF4, Sair };

struct Case {
    const char* name;
    int nmuncpB; // POSTO B's municipality: POSTO A's (100) or another one (101)
    Between between;
    Save save;
    Press press = Press::Mouse; // for Ok
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RecordWritesItsOwnStatement : public StatementsFixture,
                                    public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        store(postoB());
        store(kPostoC);
    }
    static Stored postoB() {
        return {GetParam().nmuncpB, 6, "POSTO B", GetParam().nmuncpB == 100 ? 1310100 : 13465000};
    }
    inline static const Stored kPostoC{100, 7, "POSTO C", 1310100};

    void comeBetween(reg::frmVEQCadast& record) {
        switch (GetParam().between) {
        case Between::OtherFormsLeaveQuestionSave:
            dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
            dialogs->expectMessage(QStringLiteral("Responsável Alterado com Sucesso"));
            dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
            clickMenuBar(frame().zMenuSair);
            dialogs->verifyDone();
            ASSERT_TRUE(frame().isLoaded());
            ASSERT_FALSE(ui::instance<frmVurezRespnContt>().isLoaded());
            break;
        case Between::ContinuarIntoAnotherStatement:
            continueInto(kPostoC.nmuncp, kPostoC.nseqnc);
            clickTitleBar(&record);
            break;
        case Between::ExcluirOfAnotherStatement: {
            auto& list = listByMenu();
            clickRowOf(list, kPostoC.nmuncp, kPostoC.nseqnc);
            dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "),
                                             ui::Yes);
            click(list.cmdExcluir);
            dialogs->verifyDone();
            ASSERT_EQ(stored(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NSEQNC = 7")),
                      QStringLiteral("0"));
            clickTitleBar(&record);
            break;
        }
        }
        ASSERT_TRUE(record.isLoaded());
        ASSERT_TRUE(record.isActiveForm());
    }

    void save(reg::frmVEQCadast& record) {
        const Save how = GetParam().save;
        if (how != Save::Ok)
            dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        switch (how) {
        case Save::Ok:
            press(record.cmkOk, record.txtDFANTS, GetParam().press);
            break;
        case Save::CloseButton:
            record.subWindow()->close();
            break;
        case Save::CtrlF4:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
            break;
        case Save::Sair:
            clickMenuBar(frame().zMenuSair);
            break;
        }
        settle();
        dialogs->verifyDone();
    }
};

// The record of POSTO B, altered and saved whatever came between, writes POSTO B's rows and
// status, and nothing of POSTO A's or of any other statement.
TEST_P(RecordWritesItsOwnStatement, AndNoOther) {
    const Stored b = postoB();
    // POSTO A's responsible person open, typed where its Sim is what comes between.
    auto& responsible = continueInto(kPostoA.nmuncp, kPostoA.nseqnc);
    if (GetParam().between == Between::OtherFormsLeaveQuestionSave) {
        click(responsible.cmdAlterar);
        typeOver(responsible.txtDRESPN, QStringLiteral("MARIA"));
    }
    // POSTO B's record typed, not saved.
    auto& record = alterFromList(b.nmuncp, b.nseqnc);
    ASSERT_EQ(record.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO B"));
    typeOver(record.txtDFANTS, QStringLiteral("POSTO B NOVO"));

    comeBetween(record);
    const QString postoA = rowsOf(kPostoA.nmuncp, kPostoA.nseqnc);
    focus(record.txtDFANTS);
    save(record);

    EXPECT_FALSE(record.isLoaded());
    EXPECT_EQ(stored(QStringLiteral("SELECT DFANTS || '|' || DRAZAOSOCIL || '|' || CSITU FROM "
                                    "EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                     {b.nmuncp, b.nseqnc}),
              QStringLiteral("POSTO B NOVO|POSTO B|1"));
    EXPECT_EQ(rowsOf(kPostoA.nmuncp, kPostoA.nseqnc), postoA);
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(NMUNCP || '/' || NSEQNC) FROM EMPRS "
                                    "WHERE DFANTS IS NOT NULL OR CSITU <> 2")),
              QStringLiteral("%1/6").arg(b.nmuncp));
    if (frame().isLoaded()) {
        // What is left of the frame closes without saving anything more.
        dialogs->answerEveryMessage();
        frame().close();
        settle();
    }
}

std::vector<Case> everyCase() {
    struct Path {
        const char* name;
        Save save;
        Press press;
    };
    const Path paths[] = {
        {"OkClicked", Save::Ok, Press::Mouse},
        {"AltO", Save::Ok, Press::Accelerator},
        {"Enter", Save::Ok, Press::Enter},
        {"CloseButtonSim", Save::CloseButton, Press::Mouse},
        {"CtrlF4Sim", Save::CtrlF4, Press::Mouse},
        {"SairSim", Save::Sair, Press::Mouse},
    };
    const struct {
        const char* name;
        int nmuncpB;
        Between between;
    } betweens[] = {
        {"OtherFormSavedBySair", 100, Between::OtherFormsLeaveQuestionSave},
        {"OtherFormSavedBySairOtherMunicipality", 101, Between::OtherFormsLeaveQuestionSave},
        {"ContinuarIntoAnother", 100, Between::ContinuarIntoAnotherStatement},
        {"ExcluirOfAnother", 100, Between::ExcluirOfAnotherStatement},
    };
    static std::vector<std::string> names;
    names.clear();
    names.reserve(std::size(paths) * std::size(betweens));
    std::vector<Case> cases;
    for (const auto& b : betweens)
        for (const Path& p : paths) {
            names.push_back(std::string(b.name) + "Then" + p.name);
            cases.push_back({names.back().c_str(), b.nmuncpB, b.between, p.save, p.press});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, RecordWritesItsOwnStatement, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
