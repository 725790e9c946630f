#include "StatementsFixture.h"

namespace veq::test {
namespace {

const Stored kPostoB{100, 6, "POSTO B", 1310100};

class ListFollowsTheRecord : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        store(kPostoB);
    }
    static QString dateShownFor(reg::frmVEQ& list, int nmuncp, int nseqnc) {
        for (int row = 1; row < list.fgrVEQ->Rows(); ++row)
            if (list.chaveDaLinha(row) == common::StatementKey{nmuncp, nseqnc})
                return list.fgrVEQ->TextMatrix(row, 3);
        return QStringLiteral("no row");
    }
};

// The list brought up by Arquivo while the record is altered shows, once the record is saved,
// the date the record stored.
TEST_F(ListFollowsTheRecord, ShowsTheDateTheRecordStored) {
    auto& record = alterFromList(kPostoA.nmuncp, kPostoA.nseqnc);
    auto& list = listByMenu();
    EXPECT_EQ(dateShownFor(list, 100, 5), QStringLiteral("05/03/2002"));
    clickTitleBar(&record);
    select(record.mskACADST, Selection::AllByKeys);
    QTest::keyClicks(record.mskACADST, QStringLiteral("06042003"));
    QTest::keyClick(record.mskACADST, Qt::Key_Tab);
    settle();
    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    click(record.cmkOk);
    dialogs->verifyDone();
    ASSERT_FALSE(record.isLoaded());
    ASSERT_TRUE(list.isActiveForm());
    EXPECT_EQ(stored(QStringLiteral("SELECT ACADST FROM EMPRS WHERE NSEQNC = 5")),
              QStringLiteral("2003-04-06"));
    EXPECT_EQ(dateShownFor(list, 100, 5), QStringLiteral("06/04/2003"));
}

struct Case {
    const char* name;
    bool incluir;         // the list's Incluir, else Alterar of POSTO B
    ui::MsgResult answer; // to the question over POSTO A's record typed
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ListGoesOn : public ListFollowsTheRecord, public ::testing::WithParamInterface<Case> {};

// The list's Alterar and Incluir, with POSTO A's record typed behind the list, ask first; Sim saves
// it and Não leaves it, and either way the list goes on to open what was asked.
TEST_P(ListGoesOn, AfterTheQuestionOverATypedRecord) {
    auto& record = alterFromList(kPostoA.nmuncp, kPostoA.nseqnc);
    typeOver(record.txtDFANTS, QStringLiteral("A NOVO"));
    auto& list = listByMenu();
    clickRowOf(list, kPostoB.nmuncp, kPostoB.nseqnc);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, GetParam().answer);
    if (GetParam().answer == ui::Yes)
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    click(GetParam().incluir ? list.cmdIncluir : list.cmdAlterar);
    dialogs->verifyDone();

    EXPECT_EQ(stored(QStringLiteral("SELECT coalesce(DFANTS, '') FROM EMPRS WHERE NSEQNC = 5")),
              GetParam().answer == ui::Yes ? QStringLiteral("A NOVO") : QString());
    ASSERT_TRUE(record.isLoaded());
    EXPECT_TRUE(record.isActiveForm());
    EXPECT_FALSE(list.isLoaded());
    if (GetParam().incluir) {
        EXPECT_EQ(record.windowTitle(), QStringLiteral("Quadrivel de Empreendimento - Inclusão"));
        EXPECT_EQ(record.txtDRAZAOSOCIL->text(), QString());
    } else {
        EXPECT_EQ(record.windowTitle(), QStringLiteral("Quadrivel de Empreendimento - Alteração"));
        EXPECT_EQ(record.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO B"));
        EXPECT_EQ(record.txtnSeqnc->text(), QStringLiteral("6"));
    }
    EXPECT_FALSE(record.cmkOk->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, ListGoesOn,
                         ::testing::Values(Case{"AlterarAnsweredSim", false, ui::Yes},
                                           Case{"AlterarAnsweredNao", false, ui::No},
                                           Case{"IncluirAnsweredSim", true, ui::Yes},
                                           Case{"IncluirAnsweredNao", true, ui::No}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
