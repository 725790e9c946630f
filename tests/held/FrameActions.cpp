#include "HeldFixture.h"

#include "forms/EntryForm.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QTest>

// The frame around the forms, as the operator works it: a form's title bar and the menu bar.

namespace veq::test {

void clickTitleBarButton(QWidget* form, QStyle::SubControl button) {
    QMdiSubWindow* window = qobject_cast<ui::Form*>(form)->subWindow();
    ASSERT_NE(window, nullptr);
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.titleBarFlags = window->windowFlags();
    bar.titleBarState = window->windowState();
    bar.subControls = QStyle::SC_All;
    bar.rect = QRect(0, 0, window->width(),
                     window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    const QRect at = window->style()->subControlRect(QStyle::CC_TitleBar, &bar, button, window);
    ASSERT_FALSE(at.isEmpty());
    // (The pointer comes from the form: the window follows its way onto a button.)
    QTest::mouseMove(form, form->rect().center());
    QTest::mouseMove(window, at.center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at.center());
    settle();
}

QMenuBar* frameMenus(QMainWindow* frame, QMdiArea* area) {
    QMenuBar* bar = frame->menuBar();
    if (bar->actions().isEmpty()) {
        bar->addMenu(QStringLiteral("&Arquivo"))->addAction(QStringLiteral("&1 Formulário"));
        QObject::connect(bar->addAction(QStringLiteral("&Sair")), &QAction::triggered, area,
                         [area] { ui::unloadMdiChildren(area); });
    }
    return bar;
}

void clickMenuBar(QMenuBar* bar, const QString& caption) {
    for (QAction* action : bar->actions())
        if (action->text() == caption) {
            const QPoint at = bar->actionGeometry(action).center();
            QTest::mouseMove(bar, at);
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
            settle();
            return;
        }
    ADD_FAILURE() << "no entry " << caption.toStdString();
}

bool asksFirst(SaveWay way) {
    return way == SaveWay::CloseButton || way == SaveWay::CtrlF4 || way == SaveWay::Sair ||
           way == SaveWay::Continuar;
}

void saveBy(SaveWay way, QWidget* form, QAbstractButton* ok, QMenuBar* menus) {
    switch (way) {
    case SaveWay::OkClicked:
        press(ok, QApplication::focusWidget(), Press::Mouse);
        break;
    case SaveWay::AltO:
        press(ok, QApplication::focusWidget(), Press::Accelerator);
        break;
    case SaveWay::Enter:
        press(ok, QApplication::focusWidget(), Press::Enter);
        break;
    case SaveWay::Continuar: {
        auto* step = qobject_cast<forms::ChainForm*>(form);
        if (!step) {
            ADD_FAILURE() << "the form has no Continuar";
            break;
        }
        press(step->cmdContinuar, QApplication::focusWidget(), Press::Mouse);
        break;
    }
    case SaveWay::KeypadEnter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        settle();
        break;
    case SaveWay::CloseButton:
        clickTitleBarButton(form, QStyle::SC_TitleBarCloseButton);
        break;
    case SaveWay::CtrlF4:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        settle();
        break;
    case SaveWay::Sair:
        clickMenuBar(menus, QStringLiteral("&Sair"));
        break;
    }
}

} // namespace veq::test
