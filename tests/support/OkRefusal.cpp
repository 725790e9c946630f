#include "OkRefusal.h"

#include "platform/db/Database.h"
#include "platform/ui/Refusals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace veq::test {

void typeAndExpectRefusal(DialogScript& dialogs, QAbstractButton* ok, QLineEdit* field,
                          const QString& typed, const QString& message, Press how, int style,
                          QWidget* refusedAt) {
    emptyField(field);
    type(field, typed);
    // A key refused as it was typed is told first, once, before any check of the save speaks.
    if (!ui::pendingRefusal(field).isEmpty()) {
        dialogs->expectMessageContaining(QStringLiteral("o que foi digitado não foi aceito"));
        press(ok, field, how);
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    dialogs->expectMessage(message, ui::Ok, style, QStringLiteral("VEQ"));
    press(ok, field, how);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(QApplication::focusWidget(), refusedAt ? refusedAt : field);
}

void enterRefusingALetter(QLineEdit* field, const QString& before, const QString& completion,
                          Entry how) {
    emptyField(field);
    type(field, before);
    const QString held = shownText(field);

    enter(field, QStringLiteral("w"), how);
    EXPECT_EQ(shownText(field), held) << "the letter changed the field";
    EXPECT_FALSE(test::refusalShown().isEmpty()) << "the letter was refused without a word";

    // The operator goes on where he typed (the keys right after a refusal are refused).
    clickAtCaret(field);
    enter(field, completion, how);
}

void enterTwelveDigits(QLineEdit* field, const QString& before, Entry how) {
    const QString twelve = QStringLiteral("123456789012");
    emptyField(field);
    type(field, before);
    enter(field, twelve, how);
    EXPECT_FALSE(test::refusalShown().isEmpty()) << "the digits were cut without a word";
    const QString shown = shownText(field);
    ASSERT_TRUE(shown.startsWith(before)) << shown.toStdString();
    const QString taken = shown.mid(before.size());
    EXPECT_LT(taken.size(), twelve.size()) << shown.toStdString();
    EXPECT_TRUE(twelve.startsWith(taken))
        << "the field holds what was not typed: " << shown.toStdString();
}

void expectPendingToldAtOk(DialogScript& dialogs, QAbstractButton* ok, QLineEdit* field,
                           Entry how) {
    if (how != Entry::Typed)
        return;
    // The click on Ok leaves the field first. A text (a number kept as text) refuses its one key,
    // and a leave that puts another text in ends the entry: nothing is pending there.
    leaveTo(ok);
    if (ui::pendingRefusal(field).isEmpty())
        return;
    dialogs->expectMessageContaining(
        QStringLiteral("o que foi digitado não foi aceito, e o campo ficou com \"%1\"")
            .arg(field->text()));
    click(ok);
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_EQ(QApplication::focusWidget(), field);
}

double shownNumber(const QLineEdit* field) {
    QString text = shownText(field);
    return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

void expectStored(const QVariant& stored, const QVariant& expected) {
    ASSERT_FALSE(stored.isNull()) << "nothing stored";
    switch (expected.typeId()) {
    case QMetaType::QDate:
        EXPECT_EQ(stored.toDate(), expected.toDate());
        break;
    case QMetaType::Double:
        EXPECT_DOUBLE_EQ(stored.toDouble(), expected.toDouble());
        break;
    case QMetaType::QString:
        EXPECT_EQ(stored.toString(), expected.toString());
        break;
    default:
        EXPECT_EQ(stored.toLongLong(), expected.toLongLong());
    }
}

void expectStoredAfterARefusedLetter(DialogScript& dialogs, db::Database& db,
                                     const FieldScene& scene, const QString& before,
                                     const QString& completion, Entry how, const char* column,
                                     const char* table, const QVariant& stored,
                                     const QString& saved) {
    ASSERT_TRUE(scene.ok->isEnabled());
    enterRefusingALetter(scene.field, before, completion, how);

    dialogs->expectMessageContaining(saved);
    click(scene.ok);
    ASSERT_TRUE(dialogs->allShown());
    expectStored(db.scalar(QStringLiteral("SELECT %1 FROM %2")
                               .arg(QString::fromLatin1(column), QString::fromLatin1(table))),
                 stored);
}

} // namespace veq::test
