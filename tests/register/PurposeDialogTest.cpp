#include "RegisterFixture.h"
#include "platform/ui/Controls.h"
#include "register/frmVEQp.h"

#include <QPushButton>
#include <QTest>

#include <functional>

using namespace veq;
using veq::reg::frmVEQp;

namespace {

class PurposeDialogTest : public test::RegisterFixture {
protected:
    frmVEQp& show() {
        auto& dialog = ui::instance<frmVEQp>();
        dialog.Show();
        test::settle();
        return dialog;
    }
    void record(const QString& code, const QDate& first, const QDate& changed = QDate()) {
        common::state().dbform->execute(
            QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR, ADOCMNALTRR) "
                           "VALUES (?, ?, ?)"),
            {code, first, changed});
    }
    struct Row {
        QString code;
        QDate first;
        QDate changed;
    };
    std::vector<Row> rows() {
        const db::Recordset rs = db().query(QStringLiteral("SELECT * FROM TB_VEQpMOVMN"));
        std::vector<Row> out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out.push_back({rs.at(i, QStringLiteral("IMOVMN")).toString(),
                           rs.at(i, QStringLiteral("ADOCMNINCLR")).toDate(),
                           rs.at(i, QStringLiteral("ADOCMNALTRR")).toDate()});
        return out;
    }
    // Which of the five options (Cadastro, LF, LP, LI, LP/LI) are enabled and selected.
    static QString enabled(const frmVEQp& d) {
        QString s;
        for (auto* o : {d.optCadst, d.optLF, d.optLP, d.optLI, d.optLPLI})
            s += o->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static QString selected(const frmVEQp& d) {
        QString s;
        for (auto* o : {d.optCadst, d.optLF, d.optLP, d.optLI, d.optLPLI})
            s += o->value() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    int statusOne() { return count(QStringLiteral("SELECT count(*) FROM EMPRS WHERE CSITU = 1")); }
};

TEST_F(PurposeDialogTest, EmptyTableOffersOnlyCadastroAndContinuarWithoutChoiceWarns) {
    auto& d = show();
    EXPECT_EQ(enabled(d), QStringLiteral("10000"));
    EXPECT_EQ(selected(d), QStringLiteral("00000"));
    dialogs->expectMessage(QStringLiteral("Selecione uma das opções"), ui::Ok, ui::OkOnly,
                           QStringLiteral("Aviso"));
    test::click(d.cmdContnr);
    EXPECT_TRUE(d.isLoaded());
    EXPECT_TRUE(common::state().Objetivo.isEmpty());
    EXPECT_TRUE(rows().empty());
}

TEST_F(PurposeDialogTest, FirstChoiceIsRecordedWithTodayAndChangesNoStatus) {
    struct Case {
        const char* name;
        bool unlock;
        int option; // index in Cadastro, LF, LP, LI, LP/LI
        int objetivo;
        QString code;
    } cases[] = {
        {"Cadastro", false, 0, 0, QStringLiteral("C")},
        {"Licença Prévia after Alterar", true, 2, 2, QStringLiteral("LP")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN"));
        db().execute(QStringLiteral("DELETE FROM TB_VUREZ"));
        db().execute(QStringLiteral("DELETE FROM EMPRS"));
        insertStatement(100, 1, QStringLiteral("A"), 0, QDate(2002, 3, 5), 2);
        auto& d = show();
        if (c.unlock) {
            test::click(d.cmdAltrr);
            EXPECT_FALSE(d.cmdAltrr->isEnabled());
            EXPECT_EQ(enabled(d), QStringLiteral("11111"));
        }
        ui::OptionButton* options[] = {d.optCadst, d.optLF, d.optLP, d.optLI, d.optLPLI};
        test::click(options[c.option]);
        test::click(d.cmdContnr);
        EXPECT_FALSE(d.isLoaded());
        EXPECT_EQ(static_cast<int>(common::state().Objetivo), c.objetivo);
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].code, c.code);
        EXPECT_EQ(r[0].first, QDate::currentDate());
        EXPECT_FALSE(r[0].changed.isValid());
        EXPECT_EQ(statusOne(), 0);
    }
}

TEST_F(PurposeDialogTest, RecordedPurposeIsLockedAndConfirmingItWritesNothing) {
    struct Case {
        QString code;
        bool reselectAfterAlterar;
        QString enabled, selected;
        int objetivo;
    } cases[] = {
        {QStringLiteral("LF"), false, QStringLiteral("01000"), QStringLiteral("01000"), 1},
        {QStringLiteral("C"), false, QStringLiteral("10000"), QStringLiteral("10000"), 0},
        {QStringLiteral("LF"), true, QStringLiteral("11111"), QStringLiteral("01000"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        db().execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN"));
        db().execute(QStringLiteral("DELETE FROM TB_VUREZ"));
        db().execute(QStringLiteral("DELETE FROM EMPRS"));
        insertStatement(100, 1, QStringLiteral("A"), 0, QDate(2002, 3, 5), 2);
        record(c.code, QDate(2002, 3, 5));
        auto& d = show();
        if (c.reselectAfterAlterar) {
            test::click(d.cmdAltrr);
            test::click(d.optLF);
        }
        EXPECT_EQ(enabled(d), c.enabled);
        EXPECT_EQ(selected(d), c.selected);
        test::click(d.cmdContnr);
        EXPECT_EQ(static_cast<int>(common::state().Objetivo), c.objetivo);
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].code, c.code);
        EXPECT_EQ(r[0].first, QDate(2002, 3, 5));
        EXPECT_FALSE(r[0].changed.isValid());
        EXPECT_EQ(statusOne(), 0);
    }
}

TEST_F(PurposeDialogTest, ChangedPurposeKeepsTheFirstDateAndSetsEveryStatementToOne) {
    insertStatement(100, 1, QStringLiteral("A"), 0, QDate(2002, 3, 5), 2);
    insertStatement(101, 1, QStringLiteral("B"), 0, QDate(2002, 3, 5), 4);
    record(QStringLiteral("LF"), QDate(2002, 3, 5));
    auto& d = show();
    test::click(d.cmdAltrr);
    test::click(d.optLPLI);
    test::click(d.cmdContnr);
    EXPECT_EQ(static_cast<int>(common::state().Objetivo), 4);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].code, QStringLiteral("LP/LI"));
    EXPECT_EQ(r[0].first, QDate(2002, 3, 5));
    EXPECT_EQ(r[0].changed, QDate::currentDate());
    EXPECT_EQ(statusOne(), 2);
}

TEST_F(PurposeDialogTest, UnknownRecordedCodeOffersOnlyCadastro) {
    for (const QString& code : {QStringLiteral("lf"), QStringLiteral("X")}) {
        SCOPED_TRACE(code.toStdString());
        db().execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN"));
        record(code, QDate(2002, 3, 5));
        auto& d = show();
        EXPECT_EQ(enabled(d), QStringLiteral("10000"));
        EXPECT_EQ(selected(d), QStringLiteral("00000"));
        d.Unload();
    }
}

// Esc and the window's close box leave the dialog without recording the purpose chosen in it.
TEST_F(PurposeDialogTest, EscAndTheCloseBoxRecordNothing) {
    const std::pair<const char*, std::function<void(frmVEQp&)>> ways[] = {
        {"Esc", [](frmVEQp& d) { QTest::keyClick(d.optLPLI, Qt::Key_Escape); }},
        {"close box", [](frmVEQp& d) { d.close(); }},
    };
    insertStatement(100, 1, QStringLiteral("A"), 0, QDate(2002, 3, 5), 2);
    record(QStringLiteral("LF"), QDate(2002, 3, 5));
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        auto& d = show();
        test::click(d.cmdAltrr);
        test::click(d.optLPLI);
        leave(d);
        test::settle();
        EXPECT_FALSE(d.isLoaded());
        EXPECT_TRUE(common::state().Objetivo.isEmpty());
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].code, QStringLiteral("LF"));
        EXPECT_EQ(statusOne(), 0);
    }
}

// The change of purpose is one transaction: when the new row cannot be written, the old row and
// every status stay as they were.
TEST_F(PurposeDialogTest, FailedRecordingLosesNothing) {
    insertStatement(100, 1, QStringLiteral("A"), 0, QDate(2002, 3, 5), 2);
    record(QStringLiteral("LF"), QDate(2002, 3, 5));
    db().execute(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TB_VEQpMOVMN "
                                "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    auto& d = show();
    test::click(d.cmdAltrr);
    test::click(d.optLP);
    // The trigger's own text is never shown.
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(d.cmdContnr);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].code, QStringLiteral("LF"));
    EXPECT_EQ(statusOne(), 0);
    EXPECT_FALSE(db().inTransaction());
}

} // namespace
