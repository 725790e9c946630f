#include "OkRefusal.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QToolTip>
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

void enterAfterARefusedLetter(QLineEdit* field, const QString& before, const QString& completion,
                              Entry how) {
    emptyField(field);
    type(field, before);
    const QString held = shownText(field);
    QToolTip::hideText();
    enter(field, QStringLiteral("w"), how);
    EXPECT_EQ(shownText(field), held) << "the letter changed the field";
    EXPECT_FALSE(QToolTip::text().isEmpty()) << "the letter was refused without a word";
    enter(field, completion, how);
}

void expectStored(const QVariant& stored, const QVariant& expected) {
    ASSERT_FALSE(stored.isNull()) << "nothing stored";
    if (expected.typeId() == QMetaType::QDate)
        EXPECT_EQ(stored.toDate(), expected.toDate());
    else if (expected.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(stored.toDouble(), expected.toDouble());
    else
        EXPECT_EQ(stored.toLongLong(), expected.toLongLong());
}

} // namespace veq::test
