#include "HeldFixture.h"

#include "forms/CodedList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/HeldValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

namespace veq::test {

namespace {

// What the list offers, as the case names it.
Entries offeredEntries(HeldFixture& f, const CodedListCase& c) {
    if (!c.entries.empty() || !c.offered)
        return c.entries;
    Entries entries;
    const db::Recordset rows = f.db().query(QString::fromUtf8(c.offered));
    for (int r = 0; r < rows.recordCount(); ++r)
        entries.emplace_back(rows.at(r, 1).toString(), rows.at(r, 0).value());
    return entries;
}

bool offered(const QComboBox* list, int index) {
    return list->model()->flags(list->model()->index(index, 0)) & Qt::ItemIsEnabled;
}

// The words of the entries the operator can choose (an entry that only shows a stored code is
// not offered).
QStringList wordsOffered(const QComboBox* list) {
    QStringList words;
    for (int i = 0; i < list->count(); ++i)
        if (offered(list, i))
            words << list->itemText(i);
    return words;
}

// The value of `column` in each row of `table` (the statement's: the only one there is).
QVariantList storedCodes(HeldFixture& f, const CodedListCase& c) {
    const StoredRows rows =
        f.read(QStringLiteral("SELECT %1 FROM %2")
                   .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.table)));
    QVariantList codes;
    for (const auto& row : rows.values)
        codes << row.at(0);
    return codes;
}

// A code as a column stores it: a number as a whole number, a text as the same text.
bool storedAs(const QVariant& stored, const QVariant& code) {
    if (code.typeId() == QMetaType::Int || code.typeId() == QMetaType::LongLong)
        return stored.typeId() == QMetaType::LongLong && stored.toLongLong() == code.toLongLong();
    return stored.typeId() == QMetaType::QString && stored.toString() == code.toString();
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CodedListSave);

TEST_P(CodedListSave, EveryEntryStoresItsCodeAndIsChosenAgainByIt) {
    const CodedListCase& c = GetParam();
    c.store(*this);
    const Entries entries = offeredEntries(*this, c);
    ASSERT_FALSE(entries.empty()) << "a list offers entries";
    const QString table = QString::fromLatin1(c.table);
    const QString column = QString::fromLatin1(c.column);

    // The last entry first: "Outros", whose owner row the save of another owner kind drops, is
    // tried while the row is there.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto& [word, code] = *entry;
        SCOPED_TRACE(word.toStdString());
        // Stored as a code no entry has: choosing the entry changes what the list shows.
        set(table, column, c.unknown);
        const HeldScene scene = c.open(*this);
        QComboBox* list = c.list();
        ASSERT_TRUE(scene.ok && list);
        QStringList words;
        for (const auto& entry : entries)
            words << entry.first;
        ASSERT_EQ(wordsOffered(list).join(u'|').toStdString(), words.join(u'|').toStdString())
            << "the list offers what its column's codes stand for";

        // Chosen, and left with Tab as the operator goes on.
        choose(list, word);
        QTest::keyClick(list, Qt::Key_Tab);
        settle();
        const QVariant expected = c.complete ? c.complete(code) : code;
        saveScene(scene, Press::Mouse);
        const QVariantList stored = storedCodes(*this, c);
        ASSERT_FALSE(stored.isEmpty());
        for (const QVariant& value : stored)
            EXPECT_TRUE(storedAs(value, expected))
                << column.toStdString() << " holds " << value.toString().toStdString() << " ("
                << value.typeName() << ")";
        ui::destroyFormInstances();

        // Opened again, the list shows the entry of the stored code.
        c.open(*this);
        QComboBox* again = c.list();
        EXPECT_EQ(again->currentText().toStdString(), word.toStdString());
        EXPECT_EQ(forms::chosenCode(again).toStdString(), code.toString().toStdString());
        ui::destroyFormInstances();
    }
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CodedListKept);

TEST_P(CodedListKept, ACodeOfNoEntryIsShownAsItselfAndKept) {
    const auto& [c, how] = GetParam();
    c.store(*this);
    set(QString::fromLatin1(c.table), QString::fromLatin1(c.column), c.unknown);
    const StoredRows before = read(QString::fromLatin1(c.rows));
    ASSERT_FALSE(before.values.empty()) << "no row to compare";

    const HeldScene scene = c.open(*this);
    QComboBox* list = c.list();
    ASSERT_TRUE(scene.ok && list);
    const QString shownAs = *c.shownAs ? QString::fromUtf8(c.shownAs) : c.unknown.toString();
    EXPECT_EQ(list->currentText().toStdString(), shownAs.toStdString());
    if (!*c.shownAs) {
        EXPECT_FALSE(offered(list, list->currentIndex()))
            << "a code no entry has is shown, not offered";
    }
    EXPECT_TRUE(ui::unsavableReason(list).isEmpty()) << "nothing to correct: it is kept";
    // A list that is the one field its save writes has nothing else to change.
    if (!scene.other)
        return;

    changeOther(scene);
    ASSERT_TRUE(scene.ok->isEnabled());
    saveScene(scene, how);

    const StoredRows after = read(QString::fromLatin1(c.rows));
    const QString changed = QString::fromLatin1(c.changedColumn);
    const bool changedStored = expectKeptBut(before, after, changed);
    if (before.columns.contains(changed, Qt::CaseInsensitive)) {
        EXPECT_TRUE(changedStored) << "the change to " << c.changedColumn << " was not stored";
    }
}

} // namespace

} // namespace veq::test
