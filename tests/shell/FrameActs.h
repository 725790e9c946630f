#pragma once

// What the operator does in the program's frame, as the tests that drive the real frame and main
// screen do it: the menu bar clicked, a form's window brought back by its title bar, the
// statement list brought up by the menu Arquivo, a field typed over.

#include "Gui.h"

#include "platform/ui/Form.h"
#include "register/frmVEQ.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace veq::test {

// Types over the field's whole text, as the operator does.
inline void typeOver(QLineEdit* field, const QString& text) {
    select(field, Selection::AllByKeys);
    QTest::keyClicks(field, text);
    settle();
}

// Clicks a menu of the frame's menu bar.
inline void clickFrameMenu(QMenu* menu) {
    QMenuBar* bar = shell::mdiFrame().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    settle();
}

// Clicks the frame's Sair.
inline void clickFrameSair() {
    QMenuBar* bar = shell::mdiFrame().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(shell::mdiFrame().zMenuSair).center());
    settle();
}

// The ways the operator closes a form's window in the frame: its close button, Ctrl+F4 (the form
// active), the frame's Sair.
enum class Close { CloseButton, CtrlF4, Sair };

inline void closeForm(ui::Form* form, Close how) {
    switch (how) {
    case Close::CloseButton:
        form->subWindow()->close();
        settle();
        break;
    case Close::CtrlF4:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        settle();
        break;
    case Close::Sair:
        clickFrameSair();
        break;
    }
}

// A click on the window's title bar, as the operator comes back to a form.
inline void clickTitleBar(ui::Form* form) {
    QMdiSubWindow* window = form->subWindow();
    ASSERT_NE(window, nullptr);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, title / 2));
    settle();
}

// The statement list brought up by the menu Arquivo, the menu then closed with Esc.
inline reg::frmVEQ& statementListByMenu() {
    clickFrameMenu(shell::mdiFrame().zMenuArquivo);
    if (QWidget* menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    EXPECT_TRUE(list.isActiveForm());
    return list;
}

} // namespace veq::test
