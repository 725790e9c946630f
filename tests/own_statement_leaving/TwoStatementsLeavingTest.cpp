#include "TwoStatements.h"

#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Controls.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {
namespace {

using namespace Qt::StringLiterals;
using Close = MainScreenFixture::Close;
using forms::protection::frmVurezProtcCatdcSubtr;
using forms::station::frmVurezRespnContt;

// The frame's Sair over two statements typed: A's responsible person and B's establishment
// record, each question answered Sim, Não or Cancelar (a Cancelar ends Sair, the forms after it
// unasked); what stays open is then saved by its Ok.
struct SairAnswers {
    ui::MsgResult form;   // A's responsible person, asked first
    ui::MsgResult record; // B's record
};

const char* answerName(ui::MsgResult answer) {
    return answer == ui::Yes ? "Sim" : answer == ui::No ? "Nao" : "Cancelar";
}

void PrintTo(const SairAnswers& a, std::ostream* os) {
    *os << answerName(a.form) << " / " << answerName(a.record);
}

class SairOverTwoStatements : public TwoStatements,
                              public ::testing::WithParamInterface<SairAnswers> {};

TEST_P(SairOverTwoStatements, EachSaveWritesItsOwnStatement) {
    const SairAnswers answers = GetParam();
    const QStringList restOfA = rowsOf(5);
    const QStringList restOfB = rowsOf(6);
    auto& form = shownOnA<frmVurezRespnContt>();
    click(form.cmdAlterar);
    typeOver(form.txtDRESPN, u"MARIA"_s);
    QTest::keyClick(form.txtDRESPN, Qt::Key_Tab);
    auto& record = ui::instance<reg::frmVEQCadast>();
    click(listOn(kRowB).cmdAlterar);
    ASSERT_TRUE(record.isActiveForm());
    typeOver(record.txtDFANTS, u"POSTO B NOVO"_s);
    QTest::keyClick(record.txtDFANTS, Qt::Key_Tab);

    // Cancelar ends Sair there: the record after it is not asked, and stays as typed.
    const ui::MsgResult recordAnswer = answers.form == ui::Cancel ? ui::Cancel : answers.record;
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, answers.form);
    if (answers.form == ui::Yes)
        dialogs->expectMessage(u"Responsável Alterado com Sucesso"_s);
    if (answers.form != ui::Cancel)
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, answers.record);
    if (recordAnswer == ui::Yes)
        dialogs->expectMessage(u"Confirma Alterações?"_s, ui::Yes);
    clickMenuBar(shell::mdiFrame().zMenuSair);
    dialogs->verifyDone();
    EXPECT_TRUE(shell::mdiFrame().isLoaded() ==
                (answers.form == ui::Cancel || answers.record == ui::Cancel));

    // What was kept open is saved now, by its own Ok.
    if (recordAnswer == ui::Cancel) {
        ASSERT_TRUE(record.isLoaded());
        clickTitleBar(&record);
        dialogs->expectMessage(u"Confirma Alterações?"_s, ui::Yes);
        click(record.cmkOk);
        dialogs->verifyDone();
    }
    if (answers.form == ui::Cancel) {
        ASSERT_TRUE(form.isLoaded());
        clickTitleBar(&form);
        dialogs->expectMessage(u"Responsável Alterado com Sucesso"_s);
        click(form.cmdOk);
        dialogs->verifyDone();
    }

    const auto without = [](QStringList rows, const QString& table) {
        rows.removeIf([&](const QString& row) { return row.startsWith(table + u'|'); });
        return rows;
    };
    EXPECT_EQ(stored("SELECT DRESPN FROM TB_POSTORESPN WHERE NSEQNC = 5"),
              answers.form == ui::No ? u"JOÃO DA SILVA"_s : u"MARIA"_s);
    EXPECT_EQ(stored("SELECT DFANTS FROM EMPRS WHERE NSEQNC = 6"),
              recordAnswer == ui::No ? u"POSTO TESTE"_s : u"POSTO B NOVO"_s);
    // Nothing else of either statement changed: A's establishment is A's, B's person B's.
    EXPECT_EQ(without(rowsOf(5), u"TB_POSTORESPN"_s), without(restOfA, u"TB_POSTORESPN"_s));
    EXPECT_EQ(without(rowsOf(6), u"EMPRS"_s), without(restOfB, u"EMPRS"_s));
}

std::vector<SairAnswers> everyAnswer() {
    std::vector<SairAnswers> all;
    for (ui::MsgResult form : {ui::Yes, ui::No, ui::Cancel})
        for (ui::MsgResult record : {ui::Yes, ui::No, ui::Cancel})
            all.push_back({form, record});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, SairOverTwoStatements, ::testing::ValuesIn(everyAnswer()),
                         [](const auto& info) {
                             return std::string(answerName(info.param.form)) + "Then" +
                                    answerName(info.param.record);
                         });

// The corrosion protection of a tank, its system switched to Não, then its window closed: the
// question comes first; Cancelar keeps the form and stores nothing, then Sim or Não.
struct ProtectionClose {
    bool aboveground;
    Close close;
    ui::MsgResult last; // Sim or Não
};

void PrintTo(const ProtectionClose& c, std::ostream* os) {
    static const char* const ways[] = {"close button", "Ctrl+F4", "Sair"};
    *os << (c.aboveground ? "aboveground / " : "underground / ") << ways[static_cast<int>(c.close)]
        << " / " << answerName(c.last);
}

class ProtectionClosing : public TwoStatements,
                          public ::testing::WithParamInterface<ProtectionClose> {};

TEST_P(ProtectionClosing, AsksBeforeTheChangeIsDropped) {
    const ProtectionClose c = GetParam();
    const char* const tank = c.aboveground ? "A" : "S";
    const QString query =
        u"SELECT SSISTMPROTC || '|' || ifnull(IPROTC, '~') FROM TB_POSTOTANQU "
        u"WHERE NMUNCP = 100 AND NSEQNC = 5 AND ITANQU = '%1' AND NTANQU = 1"_s.arg(
            QLatin1String(tank));
    const QString before = stored(query.toUtf8().constData());
    forms::ListForm* list =
        c.aboveground
            ? static_cast<forms::ListForm*>(&shownOnA<forms::protection::frmVurezProtcCatdcAereo>())
            : &shownOnA<frmVurezProtcCatdcSubtr>();
    click(list->cmdAlterar);
    auto* form = static_cast<forms::protection::frmVurezProtcCatdcM*>(ui::Form::activeForm());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->optSSISTMPROTC[0]->isChecked());
    click(form->optSSISTMPROTC[1]);

    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
    closeForm(form, c.close);
    dialogs->verifyDone();
    ASSERT_TRUE(form->isLoaded());
    EXPECT_TRUE(form->optSSISTMPROTC[1]->isChecked());
    EXPECT_EQ(stored(query.toUtf8().constData()), before);

    clickTitleBar(form);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, c.last);
    if (c.last == ui::Yes)
        dialogs->expectMessage(u"Alterado com Sucesso"_s);
    closeForm(form, c.close);
    dialogs->verifyDone();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(stored(query.toUtf8().constData()), c.last == ui::Yes ? u"N|~"_s : before);
}

std::vector<ProtectionClose> everyClose() {
    std::vector<ProtectionClose> all;
    for (bool aboveground : {false, true})
        for (Close close : {Close::CloseButton, Close::CtrlF4, Close::Sair})
            for (ui::MsgResult last : {ui::Yes, ui::No})
                all.push_back({aboveground, close, last});
    return all;
}

std::string closeName(const ::testing::TestParamInfo<ProtectionClose>& info) {
    static const char* const ways[] = {"CloseButton", "CtrlF4", "Sair"};
    return std::string(info.param.aboveground ? "Aboveground" : "Underground") +
           ways[static_cast<int>(info.param.close)] + "Then" + answerName(info.param.last);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ProtectionClosing, ::testing::ValuesIn(everyClose()),
                         closeName);

} // namespace
} // namespace veq::test
