#include "HeldFixture.h"

#include "forms/EntryForm.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

// The frame around the forms, as the operator works it: a form's title bar and the menu bar.

namespace veq::test {

void clickTitleBarButton(QWidget* form, QStyle::SubControl button, bool pointerMoves) {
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
    if (pointerMoves) {
        QTest::mouseMove(form, form->rect().center());
        QTest::mouseMove(window, at.center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at.center());
    } else {
        // As the window system delivers it: to the frame's window, which passes it on.
        QWindow* frame = window->window()->windowHandle();
        ASSERT_NE(frame, nullptr);
        QTest::mouseClick(frame, Qt::LeftButton, {}, window->mapTo(window->window(), at.center()));
    }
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
    switch (way) {
    case SaveWay::OkClicked:
    case SaveWay::AltO:
    case SaveWay::Enter:
    case SaveWay::KeypadEnter:
        return false;
    default:
        return true;
    }
}

namespace {

// The list's grid: a window of the frame's that stays open when the frame's Sair closes the forms.
class ListStandIn : public QTableWidget {
public:
    ListStandIn() : QTableWidget(3, 2) {
        setObjectName(QStringLiteral("statementList"));
        setWindowTitle(QStringLiteral("Declarações"));
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class MainScreenStandIn : public QWidget {
public:
    MainScreenStandIn(QMdiArea* area) : QWidget(area->window(), Qt::Window), area_(area) {
        setObjectName(QStringLiteral("mainScreen"));
        setWindowTitle(QStringLiteral("Tela Principal"));
        auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
        sair->setGeometry(10, 10, 120, 30);
        connect(sair, &QPushButton::clicked, this, [this] { leave(); });
        resize(300, 200);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_R)
            leave();
    }

private:
    void leave() { ui::unloadMdiChildren(area_); }
    QMdiArea* area_;
};

} // namespace

QMdiSubWindow* statementListIn(QMdiArea* area) {
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QStringLiteral("statementList"))
            return sub;
    QMdiSubWindow* sub = area->addSubWindow(new ListStandIn);
    sub->resize(500, 300);
    sub->show();
    return sub;
}

QWidget* mainScreenBeside(QMdiArea* area) {
    if (auto* shown = area->window()->findChild<QWidget*>(QStringLiteral("mainScreen"),
                                                          Qt::FindDirectChildrenOnly))
        return shown;
    auto* screen = new MainScreenStandIn(area);
    screen->show();
    return screen;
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
    case SaveWay::SairBehindTheList: {
        QMdiSubWindow* list =
            statementListIn(qobject_cast<ui::Form*>(form)->subWindow()->mdiArea());
        list->mdiArea()->setActiveSubWindow(list);
        list->widget()->setFocus();
        settle();
        clickMenuBar(menus, QStringLiteral("&Sair"));
        break;
    }
    case SaveWay::SairMinimised:
        qobject_cast<ui::Form*>(form)->subWindow()->showMinimized();
        settle();
        clickMenuBar(menus, QStringLiteral("&Sair"));
        break;
    case SaveWay::MainScreenSair:
    case SaveWay::MainScreenR: {
        QWidget* screen = mainScreenBeside(qobject_cast<ui::Form*>(form)->subWindow()->mdiArea());
        screen->raise();
        screen->activateWindow();
        QApplication::setActiveWindow(screen);
        settle();
        if (way == SaveWay::MainScreenR) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen,
                            Qt::Key_R);
            settle();
        } else {
            click(screen->findChild<QPushButton*>());
        }
        break;
    }
    }
}

} // namespace veq::test
