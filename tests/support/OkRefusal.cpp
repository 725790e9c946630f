#include "OkRefusal.h"

#include "platform/db/Database.h"

#include <QAbstractButton>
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

void expectStoredAfterARefusedLetter(DialogScript& dialogs, db::Database& db,
                                     const FieldScene& scene, const QString& before,
                                     const QString& completion, Entry how, const char* column,
                                     const char* table, const QVariant& stored,
                                     const QString& saved) {
    ASSERT_TRUE(scene.ok->isEnabled());
    emptyField(scene.field);
    type(scene.field, before);
    const QString held = shownText(scene.field);
    QToolTip::hideText();
    enter(scene.field, QStringLiteral("w"), how);
    EXPECT_EQ(shownText(scene.field), held) << "the letter changed the field";
    EXPECT_FALSE(QToolTip::text().isEmpty()) << "the letter was refused without a word";
    enter(scene.field, completion, how);

    dialogs->expectMessageContaining(saved);
    click(scene.ok);
    ASSERT_TRUE(dialogs->allShown());
    const QVariant value =
        db.scalar(QStringLiteral("SELECT %1 FROM %2")
                      .arg(QString::fromLatin1(column), QString::fromLatin1(table)));
    ASSERT_FALSE(value.isNull()) << "nothing stored";
    if (stored.typeId() == QMetaType::QDate)
        EXPECT_EQ(value.toDate(), stored.toDate());
    else if (stored.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(value.toDouble(), stored.toDouble());
    else
        EXPECT_EQ(value.toLongLong(), stored.toLongLong());
}

} // namespace veq::test
