#include "StatementsFixture.h"

#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"

#include <QMdiArea>

namespace veq::test {
namespace {

using forms::environment::frmVurezPrevnAcidn;
using forms::protection::frmBaciaContn;
using forms::protection::frmBaciaContnM;
using forms::station::frmVurezRespnContt;

const Stored kPostoB{100, 24, "POSTO B", 1310100};

const QString kNotDeleted =
    QStringLiteral("O VEQ não foi excluído: uma tela dele com dados digitados e não gravados "
                   "ficou aberta. Grave ou abandone esses dados e clique em Excluir de novo.");

// The form F of POSTO GAMA opened beside its responsible person, handed the statement that form
// holds, as a form of the chain hands it.
template <class F> F& besideResponsible() {
    return ShellFixture::shownOn<F>(ui::instance<frmVurezRespnContt>().statement());
}

// One of POSTO GAMA's forms open when its statement is deleted: how it is opened (POSTO GAMA's
// responsible person is open first), and what is typed in it ("" for nothing).
struct OpenForm {
    const char* name;
    std::function<ui::Form&()> open;
    std::function<QLineEdit*(ui::Form&)> field;
    const char* typed;
    const char* saved; // the box of its save, for Sim
};

const OpenForm kBasinList{"BasinList",
                          []() -> ui::Form& { return besideResponsible<frmBaciaContn>(); },
                          [](ui::Form&) { return static_cast<QLineEdit*>(nullptr); }, "", ""};
const OpenForm kBasin{"Basin",
                      []() -> ui::Form& {
                          click(besideResponsible<frmBaciaContn>().cmdAlterar);
                          return ui::instance<frmBaciaContnM>();
                      },
                      [](ui::Form& f) { return static_cast<frmBaciaContnM&>(f).txtQCONTN; }, "42",
                      "Alterado com Sucesso"};
const OpenForm kResponsible{
    "Responsible",
    []() -> ui::Form& {
        auto& form = ui::instance<frmVurezRespnContt>();
        click(form.cmdAlterar);
        return form;
    },
    [](ui::Form& f) { return static_cast<frmVurezRespnContt&>(f).txtDRESPN; }, "MARIA",
    "Responsável Alterado com Sucesso"};
const OpenForm kAccidents{
    "AccidentPrevention",
    []() -> ui::Form& {
        auto& form = besideResponsible<frmVurezPrevnAcidn>();
        click(form.cmdIncluir);
        return form;
    },
    [](ui::Form& f) { return static_cast<frmVurezPrevnAcidn&>(f).txtNAUTOVISTR; }, "5", ""};
const OpenForm kRecord{
    "EstablishmentRecord",
    []() -> ui::Form& { return StatementsFixture::alterFromList(kGama.nmuncp, kGama.nseqnc); },
    [](ui::Form& f) { return static_cast<reg::frmVEQCadast&>(f).txtDFANTS; }, "GAMA NOVO", ""};

struct Case {
    OpenForm form;
    ui::MsgResult answer; // to the question over what was typed (none when nothing was)
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.form.name << " " << c.answer;
}

class DeletionClosesForms : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoB);
        store(kGama);
    }

    // The list's Excluir of POSTO GAMA, answered Sim, and the boxes expected after it.
    reg::frmVEQ& deleteGama(const std::function<void()>& thenExpect = {}) {
        auto& list = listByMenu();
        clickRowOf(list, kGama.nmuncp, kGama.nseqnc);
        dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::Yes);
        if (thenExpect)
            thenExpect();
        click(list.cmdExcluir);
        return list;
    }

    int rowsOfGama(const char* table) {
        return stored(QStringLiteral("SELECT count(*) FROM %1 WHERE NMUNCP = 100 AND NSEQNC = 25")
                          .arg(QLatin1String(table)))
            .toInt();
    }
};

class DeletionOfAStatementWithAFormOpen : public DeletionClosesForms,
                                          public ::testing::WithParamInterface<Case> {};

// Excluir closes the statement's forms first, asking over what was typed: Não and Sim let the
// deletion go on, Cancelar keeps the form as typed and the statement whole, and says so.
TEST_P(DeletionOfAStatementWithAFormOpen, ClosesItFirst) {
    const OpenForm& f = GetParam().form;
    continueInto(kGama.nmuncp, kGama.nseqnc);
    ui::Form& form = f.open();
    ASSERT_TRUE(form.isLoaded());
    QLineEdit* field = f.field(form);
    const bool typed = *f.typed != '\0';
    if (typed)
        typeOver(field, QString::fromUtf8(f.typed));
    const QString typedText = typed ? field->text() : QString();

    const ui::MsgResult answer = GetParam().answer;
    auto& list = deleteGama([&] {
        // Asked before anything is deleted.
        if (typed)
            dialogs
                ->expectMessage(ui::kLeaveUnsavedQuestion, answer,
                                ui::YesNoCancel + ui::Question + ui::DefaultButton3,
                                QStringLiteral("VEQ"))
                .whileShown([this] { EXPECT_EQ(rowsOfGama("EMPRS"), 1); });
        if (typed && answer == ui::Yes) {
            if (*f.saved)
                dialogs->expectMessage(QString::fromUtf8(f.saved));
            else
                dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        }
        if (answer == ui::Cancel)
            dialogs->expectMessage(kNotDeleted, ui::Ok, ui::OkOnly + ui::Exclamation,
                                   QStringLiteral("VEQ"));
    });
    dialogs->verifyDone();

    const bool deleted = answer != ui::Cancel;
    EXPECT_EQ(rowsOfGama("EMPRS"), deleted ? 0 : 1);
    EXPECT_EQ(rowsOfGama("TB_POSTOBACIA"), deleted ? 0 : 1);
    EXPECT_EQ(form.isLoaded(), !deleted);
    if (!deleted) {
        EXPECT_EQ(field->text(), typedText);
    }
    EXPECT_EQ(list.fgrVEQ->Rows() - 1, deleted ? 1 : 2);
    dialogs->answerEveryMessage();
}

std::vector<Case> everyCase() {
    return {
        {kBasinList, ui::No},    {kBasin, ui::No},       {kBasin, ui::Cancel},
        {kBasin, ui::Yes},       {kResponsible, ui::No}, {kResponsible, ui::Cancel},
        {kResponsible, ui::Yes}, {kAccidents, ui::No},   {kAccidents, ui::Cancel},
        {kRecord, ui::No},       {kRecord, ui::Cancel},  {kRecord, ui::Yes},
    };
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const char* answer = info.param.answer == ui::Yes  ? "AnsweredSim"
                         : info.param.answer == ui::No ? "AnsweredNao"
                                                       : "AnsweredCancelar";
    return std::string(info.param.form.name) + (*info.param.form.typed ? answer : "Untyped");
}

INSTANTIATE_TEST_SUITE_P(GamasForms, DeletionOfAStatementWithAFormOpen,
                         ::testing::ValuesIn(everyCase()), caseName);

// POSTO GAMA deleted with its forms open, then a new establishment that takes its code: nothing of
// GAMA's forms is left to write into the new statement, which holds only what its record stored.
TEST_F(DeletionClosesForms, TheCodeTakenAgainReceivesNothingOfTheOldForms) {
    continueInto(kGama.nmuncp, kGama.nseqnc);
    auto& basins = besideResponsible<frmBaciaContn>();
    auto& accidents = kAccidents.open();
    typeOver(kAccidents.field(accidents), QStringLiteral("5"));
    auto& list = deleteGama([this] { dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No); });
    dialogs->verifyDone();
    for (ui::Form* gama : {static_cast<ui::Form*>(&basins), &accidents,
                           static_cast<ui::Form*>(&ui::instance<frmVurezRespnContt>())})
        EXPECT_FALSE(gama->isLoaded()) << gama->windowTitle().toStdString();

    click(list.cmdIncluir);
    auto& record = ui::instance<reg::frmVEQCadast>();
    ASSERT_TRUE(record.isActiveForm());
    typeNewEstablishment(record, QStringLiteral("POSTO NOVO"));
    click(record.cmkOk);
    ASSERT_FALSE(record.isLoaded());
    ASSERT_EQ(stored(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 100 AND "
                                    "NSEQNC = 25")),
              QStringLiteral("POSTO NOVO"));
    for (const char* table : {"TB_POSTOBACIA", "TB_POSTOPREVNACIDN", "TB_POSTORESPN"})
        EXPECT_EQ(rowsOfGama(table), 0) << table;
    // The frame holds the list alone: no form of GAMA's to come back to.
    EXPECT_EQ(frame().area()->subWindowList().size(), 1);
}

// The forms of another statement are neither asked about nor closed: POSTO B's record, typed, stays
// as it was typed.
TEST_F(DeletionClosesForms, AnotherStatementsFormStaysAsTyped) {
    continueInto(kGama.nmuncp, kGama.nseqnc);
    auto& basins = besideResponsible<frmBaciaContn>();
    auto& record = alterFromList(kPostoB.nmuncp, kPostoB.nseqnc);
    typeOver(record.txtDFANTS, QStringLiteral("B NOVO"));
    deleteGama();
    dialogs->verifyDone();
    EXPECT_EQ(rowsOfGama("EMPRS"), 0);
    EXPECT_FALSE(basins.isLoaded());
    EXPECT_FALSE(ui::instance<frmVurezRespnContt>().isLoaded());
    ASSERT_TRUE(record.isLoaded());
    EXPECT_EQ(record.txtDFANTS->text(), QStringLiteral("B NOVO"));
    EXPECT_TRUE(record.cmkOk->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM EMPRS WHERE DFANTS IS NULL")),
              QStringLiteral("1"));
    dialogs->answerEveryMessage();
}

} // namespace
} // namespace veq::test
