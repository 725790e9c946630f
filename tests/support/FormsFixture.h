#pragma once

// Fixture for the data-entry forms: a fresh program folder with the built database opened as
// the shared connection dbVurez, a statement (its EMPRS and TB_VUREZ rows, as the register
// creates them) that show() hands the form it opens as the statement list does, an MDI area
// standing in for the frame, and scripted dialogs.
//
//     class MyFormTest : public veq::test::FormsFixture {};
//     TEST_F(MyFormTest, Saves) {
//         auto& form = show<frmVurezResdu>();          // shown inside the test's MDI area
//         dialogs->expectMessage(u"Incluído com Sucesso"_s);
//         ...
//         EXPECT_EQ(count(u"TB_POSTORESDU"_s), 1);
//     }

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "common/Mode.h"
#include "common/SharedState.h"
#include "core/StatementRelations.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Form.h"

#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <type_traits>

namespace veq::common {
// A failed comparison of modes names them in words.
inline void PrintTo(Mode mode, std::ostream* os) {
    *os << '"' << modeText(mode).toStdString() << '"';
}
} // namespace veq::common

namespace veq::test {

class FormsFixture : public ::testing::Test {
protected:
    // The boxes that close a save or a deletion of the lists and their entry forms.
    inline static const QString kIncluido = QStringLiteral("Incluído com Sucesso");
    inline static const QString kAlterado = QStringLiteral("Alterado com Sucesso");
    inline static const QString kExcluido = QStringLiteral("Excluído com Sucesso");

    void SetUp() override {
        // A test before this one may have put stand-ins into the chain.
        forms::restoreChainForms();
        common::resetState();
        folder = std::make_unique<TestProgramFolder>();
        common::state().dbVurez = folder->open();
        frame = std::make_unique<QMainWindow>();
        area = new QMdiArea(frame.get());
        frame->setCentralWidget(area);
        frame->resize(1200, 800);
        frame->show();
        ui::setMdiAreaProvider([this] { return area; });
        makeStatement(kMuncp, kSeqnc);
        setCurrent(kMuncp, kSeqnc);
    }

    void TearDown() override {
        // Every test that writes leaves a statement whose rows name only items that exist.
        if (common::state().dbVurez) {
            const QStringList orphans = core::rowsNamingAbsentItems(db());
            EXPECT_TRUE(orphans.isEmpty() || orphansExpected)
                << orphans.join(QLatin1Char('\n')).toStdString();
        }
        ui::destroyFormInstances();
        forms::restoreChainForms();
        ui::setMdiAreaProvider(nullptr);
        frame.reset();
        ui::restorePointer();
        common::resetState();
        folder.reset();
    }

    // A statement as the register leaves it: its establishment and its TB_VUREZ row.
    void makeStatement(int nmuncp, int nseqnc) {
        db().execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                    "VALUES (?, ?, ?, 1)"),
                     {nmuncp, nseqnc, QStringLiteral("POSTO TESTE LTDA")});
        db().execute(QStringLiteral(
                         "INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, ICLASSABNT, QAREATERRN, "
                         "QFUNCNADMNS, QFUNCNOPERC, NHORASJORNDDIA, NDIASJORNDMES, NDIASJORNDANO) "
                         "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
                     {nmuncp, nseqnc, kDate});
    }

    // The statement show() hands the forms it opens from now on.
    void setCurrent(int nmuncp, int nseqnc) {
        chosenStatement = common::ChosenStatement({nmuncp, nseqnc},
                                                  QStringLiteral("POSTO TESTE LTDA"), {}, kDate);
    }

    db::Database& db() { return *common::state().dbVurez; }
    int count(const QString& table) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    template <class F> F& show() {
        F& form = ui::instance<F>();
        if constexpr (std::is_base_of_v<forms::EntryForm, F>)
            form.receiveStatement(chosenStatement);
        form.Show();
        settle();
        return form;
    }
    // The same for a form at hand.
    forms::EntryForm& showHanded(forms::EntryForm& form) {
        form.receiveStatement(chosenStatement);
        form.Show();
        settle();
        return form;
    }

    static constexpr int kMuncp = 105;
    static constexpr int kSeqnc = 12;
    inline static const QDate kDate{2026, 3, 15};

    common::ChosenStatement chosenStatement;

    // Set by a test that builds rows naming absent items on purpose (imported data).
    bool orphansExpected = false;

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<QMainWindow> frame;
    QMdiArea* area = nullptr;
    DialogScript dialogs;
};

} // namespace veq::test
