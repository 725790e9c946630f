#pragma once

// Every screen of the program at the smallest screen it supports (1024×768, this test program's
// offscreen screen), each shown with a filled example statement: one row in every table of the
// statement, the values of each column's kind.

#include "FormsFixture.h"

#include <QString>
#include <functional>
#include <vector>

namespace veq::ui {
class Form;
}

namespace veq::shell {
class F1_TelaPrincipal;
}

class QLineEdit;

namespace veq::test {

// Provokes a refusal in the field as the operator would: a letter typed into a field with a rule
// (numbers, masks), a text longer than the field pasted into a text of limited length. The words
// shown, empty when the field refuses neither.
QString provokeRefusal(QLineEdit* field);
// Provokes a refusal in each field of the screen the operator can type into and calls `refused`
// while its words show. A field that refuses nothing is passed by, and so is one a neighbour's
// leave check keeps the focus from (it cannot be typed into).
void forEachRefusal(QWidget& screen, const std::function<void(QLineEdit* field)>& refused);

class ScreensFixture : public FormsFixture {
protected:
    void SetUp() override;

    // The frame takes the screen's available area, as the program's frame does.
    void fillExampleStatement();
    // The statement of the print tests instead (FullStatement.h): many rows in every list, every
    // word of each list's fixed sets, the longest descriptions of the dictionaries.
    void fillFullStatement();
    // The statement the forms are handed from now on, named as stored (as the lists show it).
    void handStored(int nmuncp, int nseqnc);

    // Shows the chain's form of each step (and the maintenance form each list opens for its
    // first row; with `newEntries`, also the one its Incluir opens) and calls `look` with it
    // while it is shown.
    void forEachChainScreen(const std::function<void(const QString& name, QWidget& screen)>& look,
                            bool newEntries = false);
    // The statement list, the establishment record and the purpose dialog.
    void forEachRegisterScreen(const std::function<void(const QString& name, QWidget& screen)>& look);
    // The main screen with each of its panels (selection, export, agencies, suggestions), the
    // print screen and the import screens.
    void forEachMainScreenPanel(const std::function<void(const QString& name, QWidget& screen)>& look);

private:
    void lookAtMainScreen(shell::F1_TelaPrincipal& main,
                          const std::function<void(const QString& name, QWidget& screen)>& look);
};

} // namespace veq::test
