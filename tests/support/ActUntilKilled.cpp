// The program as the operator runs it (its main screen, frame and forms, offscreen), in a process
// of its own that a test kills at a call of its files: what a power cut leaves in the middle of an
// act. It starts on the test's installation (found through the environment the test passes on),
// does one act unarmed, then arms the library that fails file calls (FailFileCalls.cpp, preloaded,
// VEQ_FAIL_KILL) and does the same act again once a line comes on its input, with real keys and
// clicks. Every box shown is said on the output as "BOX <words>" (a question answered Sim, any
// other box Ok), each act's end as "DONE <n>", and the program's end as "END".
//
//   act_until_killed Form           the responsible person of statement 100/5 altered with the
//                                   form's Ok: "MARIA", then "JOSEFA"
//   act_until_killed Establishment  a new establishment included with the record's Ok: "POSTO
//                                   UM", then "POSTO DOIS"
//   act_until_killed Deletion       statements deleted in the statement list, with Excluir and
//                                   Sim: the first listed, then the next first
//   act_until_killed Sair           the form's save ("MARIA") and then Sair, armed
#include "EstablishmentEntry.h"
#include "Gui.h"
#include "SaidLine.h"
#include "app/Wiring.h"
#include "common/ChosenStatement.h"
#include "common/SharedState.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"
#include "shell/ShellHooks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace veq;

namespace {

using test::oneLine;
using test::say;

class SaidDialogs : public ui::Dialogs {
public:
    ui::MsgResult msgBox(const QString& prompt, int style, const QString&) override {
        say(QStringLiteral("BOX ") + oneLine(prompt));
        return (style & 7) == ui::YesNo || (style & 7) == ui::YesNoCancel ? ui::Yes : ui::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

void arm() {
    using Arm = void (*)();
    if (const auto armed = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "veq_fail_arm")))
        armed();
}

void typeOver(QLineEdit* field, const QString& text) {
    test::select(field, test::Selection::AllByKeys);
    QTest::keyClicks(field, text);
    test::settle();
}

// The statement list, as the main screen opens the frame with it.
reg::frmVEQ& statementList() {
    if (!shell::mdiFrame().isLoaded()) {
        shell::hooks().showStatementList();
        test::settle();
    }
    return ui::instance<reg::frmVEQ>();
}

void saveResponsible(const QString& name) {
    statementList();
    auto& form = ui::instance<forms::station::frmVurezRespnContt>();
    if (!form.isLoaded()) {
        // Handed as the statement list hands it: its name and CNPJ as stored.
        const db::Recordset stored = common::state().dbVurez->query(QStringLiteral(
            "SELECT DRAZAOSOCIL, CCGC FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5"));
        form.receiveStatement(common::ChosenStatement(
            {100, 5}, stored.at(0, 0).toString(), stored.at(0, 1).toString(), QDate(2002, 3, 5)));
        form.Show();
        test::settle();
    }
    test::click(form.cmdAlterar);
    typeOver(form.txtDRESPN, name);
    test::click(form.cmdOk);
}

void includeEstablishment(const QString& name) {
    auto& list = statementList();
    test::click(list.cmdIncluir);
    auto& record = ui::instance<reg::frmVEQCadast>();
    test::typeNewEstablishment(record, name);
    test::click(record.cmkOk);
}

void deleteFirstListed() {
    auto& list = statementList();
    test::clickGrid(list.fgrVEQ, 1);
    test::click(list.cmdExcluir);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QByteArray mode = argv[1];
    ui::setDialogs(std::make_unique<SaidDialogs>());
    int result = 0;
    {
        shell::F1_TelaPrincipal screen;
        if (!screen.Load())
            return 3;
        screen.show();
        app::installHooks(screen);
        test::settle();
        QObject::connect(&screen, &shell::F1_TelaPrincipal::programEnded, [] { say("END"); });
        const auto act = [&](int n) {
            if (mode == "Form" || mode == "Sair")
                saveResponsible(n == 1 ? QStringLiteral("MARIA") : QStringLiteral("JOSEFA"));
            else if (mode == "Establishment")
                includeEstablishment(n == 1 ? QStringLiteral("POSTO UM")
                                            : QStringLiteral("POSTO DOIS"));
            else if (mode == "Deletion")
                deleteFirstListed();
            else
                result = 2;
            say(QStringLiteral("DONE %1").arg(n));
        };
        act(1);
        // The test looks at the database between the two acts, then lets the second begin.
        std::string go;
        std::getline(std::cin, go);
        if (mode == "Sair") {
            arm();
            QTest::mouseClick(screen.lblSair, Qt::LeftButton, {}, screen.lblSair->rect().center());
            test::settle();
        } else {
            arm();
            act(2);
        }
        app::removeHooks();
        ui::destroyFormInstances();
        shell::destroyMdiFrame();
    }
    common::resetState();
    return result;
}
