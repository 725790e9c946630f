#include "OkRefusal.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace veq::test {

void typeAndExpectRefusal(DialogScript& dialogs, QAbstractButton* ok, QLineEdit* field,
                          const QString& typed, const QString& message, Press how, int style,
                          QWidget* refusedAt) {
    emptyField(field);
    type(field, typed);
    dialogs->expectMessage(message, ui::Ok, style, QStringLiteral("VEQ"));
    press(ok, field, how);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(QApplication::focusWidget(), refusedAt ? refusedAt : field);
}

} // namespace veq::test
