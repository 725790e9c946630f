#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace veq::test {

const char* givingUpName(GivingUp how) {
    switch (how) {
    case GivingUp::ByItsButton:
        return "ByItsButton";
    case GivingUp::ByEsc:
        return "ByEsc";
    case GivingUp::ByTheClose:
        return "ByTheClose";
    }
    return "";
}

namespace {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GivingUpSilently);

TEST_P(GivingUpSilently, NoCheckSpeaksAndTheFormGivesUp) {
    const auto& [c, how] = GetParam();
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ui::Form& form = c.enter(*this);
    QWidget* const field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(form.isAncestorOf(field));
    QAbstractButton* button = c.button();
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();

    switch (how) {
    case GivingUp::ByItsButton:
        click(button);
        break;
    case GivingUp::ByEsc:
        QTest::keyClick(field, Qt::Key_Escape);
        settle();
        break;
    case GivingUp::ByTheClose:
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
        clickTitleBarButton(&form, QStyle::SC_TitleBarCloseButton);
        break;
    }
    dialogs->verifyDone();
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    if (c.staysOnCancelar && how != GivingUp::ByTheClose) {
        ASSERT_TRUE(form.isLoaded());
        EXPECT_FALSE(button->isEnabled()) << "the edit goes on";
    } else {
        EXPECT_FALSE(form.isLoaded());
    }
}

} // namespace

} // namespace veq::test
