// A small process for the tests that break into the saving of the e-mail settings from outside
// (strace killing one of its calls, a preloaded library failing one): opens the e-mail settings
// dialog on the settings of the test's installation (found through the environment the test passes
// on), types the five values it is given into its fields with real keys, says "READY", and clicks
// OK when a line comes on its input (arming there the library a test may preload to fail one of the
// saving's calls). It then says what the operator saw: "NOTICE <words>" for each box, then "SAVED"
// when the dialog closed, or "REFUSED <words>" with the words it showed.
//
//   mail_settings_ok <server> <port> <sender> <user> <mailbox>
#include "SaidLine.h"
#include "export/ui/MailSettingsDialog.h"
#include "platform/mail/MailSession.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace veq;

namespace {

using test::oneLine;
using test::say;

// The boxes the dialog shows, said on the output and answered with OK.
class SaidDialogs : public ui::Dialogs {
public:
    ui::MsgResult msgBox(const QString& prompt, int, const QString&) override {
        say(QStringLiteral("NOTICE ") + oneLine(prompt));
        return ui::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// Types `text` over what the field holds, as the operator does: Ctrl+A, then the keys.
void typeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 6)
        return 2;
    ui::setDialogs(std::make_unique<SaidDialogs>());
    exporting::ui::MailSettingsDialog dialog(mail::MailSettings::fromSettings());
    dialog.show();
    QLineEdit* const fields[] = {dialog.txtServidor, dialog.txtPorta, dialog.txtRemetente,
                                 dialog.txtUsuario, dialog.txtCaixaOrgao};
    for (int i = 0; i < 5; ++i)
        typeOver(fields[i], QString::fromLocal8Bit(argv[i + 1]));
    QApplication::processEvents();
    say(QStringLiteral("READY"));
    std::string line;
    std::getline(std::cin, line);
    // A test that preloads a library failing one call of the saving counts the calls from here.
    using Arm = void (*)();
    if (const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "veq_fail_arm")))
        arm();
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    QApplication::processEvents();
    say(dialog.isVisible() ? QStringLiteral("REFUSED ") + oneLine(dialog.lblAviso->text())
                           : QStringLiteral("SAVED"));
    return 0;
}
