#pragma once

#include "EstablishmentEntry.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "common/SharedState.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "register/RegisterHooks.h"
#include "register/frmVEQCadast.h"

#include <QComboBox>
#include <QLineEdit>

#include <QDate>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace veq::test {

// A fresh program folder with the built database, both connections of the register open, an
// MDI frame registered for the forms, and a scripted dialog service.
class RegisterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        common::resetState();
        reg::registerHooks() = {};
        common::state().dbVurez = folder.open();
        common::state().dbform = folder.open();
        common::state().OrdemRazao = true;
        area = new QMdiArea;
        frame.setCentralWidget(area);
        frame.resize(1000, 700);
        ui::setMdiAreaProvider([this] {
            if (!frame.isVisible())
                frame.show();
            return area;
        });
    }
    void TearDown() override {
        ui::destroyFormInstances();
        ui::setMdiAreaProvider(nullptr);
        reg::registerHooks() = {};
        ui::restorePointer();
        common::resetState();
    }

    db::Database& db() { return *common::state().dbVurez; }

    // An establishment with its station row, as the register writes them.
    void insertStatement(int nmuncp, int nseqnc, const QString& name, long long cnpj = 0,
                         const QDate& acadst = QDate(2002, 3, 5), std::optional<int> csitu = 1) {
        db().execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CCEP, "
                                    "CCGC, ACADST, CSITU) VALUES (?, ?, ?, 'RUA A', 1310100, ?, "
                                    "?, ?)"),
                     {nmuncp, nseqnc, name, cnpj, acadst, csitu});
        db().execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR) "
                                    "VALUES (?, ?, ?, 'R', 'BR')"),
                     {nmuncp, nseqnc, acadst});
    }
    // A freshly loaded record form for a new establishment, shown in the frame.
    static reg::frmVEQCadast& newForm() {
        auto& f = ui::instance<reg::frmVEQCadast>();
        if (f.isLoaded())
            f.Unload();
        f.operation = common::Operation::Include; // as the statement list hands it over
        f.Show();
        settle();
        return f;
    }
    int count(const QString& sql, const db::Params& params = {}) {
        return db().scalar(sql, params).toInt();
    }

    // Types a whole new establishment, field after field in tab order.
    static void typeEstablishment(reg::frmVEQCadast& f) { typeNewEstablishment(f); }

    TestProgramFolder folder;
    QMainWindow frame;
    QMdiArea* area = nullptr;
    DialogScript dialogs;
};

} // namespace veq::test
