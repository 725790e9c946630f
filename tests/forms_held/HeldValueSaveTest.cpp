#include "HeldFixture.h"

#include "platform/db/Param.h"
#include "platform/db/Recordset.h"
#include "platform/ui/HeldValues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QTest>

namespace veq::test {

void HeldFixture::set(const QString& table, const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE NMUNCP = ? AND NSEQNC = ?").arg(table, column),
         {value});
}

void HeldFixture::exec(const QString& sql, const QVariantList& more) {
    db::Params params;
    // An UPDATE names the statement last, an INSERT first.
    const bool update = sql.startsWith(QStringLiteral("UPDATE"));
    if (!update) {
        params.push_back(kMuncp);
        params.push_back(kSeqnc);
    }
    for (const QVariant& value : more)
        params.push_back(db::Param::fromVariant(value));
    if (update) {
        params.push_back(kMuncp);
        params.push_back(kSeqnc);
    }
    db().execute(sql, params);
}

void HeldFixture::openRegisterConnection() {
    common::state().dbform = folder->open();
    common::state().OrdemRazao = true;
}

StoredRows HeldFixture::read(const QString& sql) {
    const db::Recordset rows = db().query(sql);
    StoredRows stored{rows.columnNames(), {}};
    for (int r = 0; r < rows.recordCount(); ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < rows.fieldCount(); ++c)
            row.push_back(rows.at(r, c).value());
        stored.values.push_back(row);
    }
    return stored;
}

std::vector<std::tuple<RefusedKeyCase, Selection>>
everySelectionOf(const std::vector<RefusedKeyCase>& cases) {
    std::vector<std::tuple<RefusedKeyCase, Selection>> all;
    for (const RefusedKeyCase& c : cases)
        for (const Selection how : kEverySelection)
            if (!(QString::fromUtf8(c.key) == u"," && selectsAll(how)))
                all.emplace_back(c, how);
    return all;
}

namespace {

// A value as the engine gave it, its kind included, for a failed comparison.
std::string shown_(const QVariant& value) {
    if (value.isNull())
        return "Null";
    return std::string(value.typeName()) + " " + value.toString().toStdString();
}

// The captions a form shows: its labels' texts and its boxes' and options' own, as read (no
// accelerator mark, no colon after), and the names given to the few fields without a label.
QStringList captionsOn(const QWidget* form) {
    QStringList captions;
    const auto add = [&](QString text) {
        text = text.remove(QLatin1Char('&')).trimmed();
        while (text.endsWith(QLatin1Char(':')))
            text = text.chopped(1).trimmed();
        captions << text;
    };
    for (const QLabel* label : form->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
        add(button->text());
    for (const QWidget* field : form->findChildren<QWidget*>())
        if (!field->accessibleName().isEmpty())
            captions << field->accessibleName();
    return captions;
}

bool sameBytes(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

} // namespace

void HeldFixture::changeOther(const HeldScene& scene) {
    focus(scene.other);
    if (auto* box = qobject_cast<QLineEdit*>(scene.other)) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        type(box, scene.typed);
        ASSERT_EQ(box->text(), scene.typed);
    } else if (auto* list = qobject_cast<QComboBox*>(scene.other)) {
        choose(list, scene.typed);
    } else {
        QTest::keyClick(scene.other, Qt::Key_Space);
    }
    settle();
    QTest::keyClick(scene.other, Qt::Key_Tab);
    settle();
}

void HeldFixture::saveScene(const HeldScene& scene, Press how) {
    if (!scene.question.isEmpty())
        dialogs->expectMessage(scene.question, ui::Yes);
    if (!scene.success.isEmpty())
        dialogs->expectMessage(scene.success);
    press(scene.ok, QApplication::focusWidget(), how);
    dialogs->verifyDone();
}

bool HeldFixture::expectKeptBut(const StoredRows& before, const StoredRows& after,
                                const QString& changed) {
    EXPECT_EQ(after.values.size(), before.values.size());
    bool changedStored = false;
    for (size_t r = 0; r < before.values.size() && r < after.values.size(); ++r) {
        for (size_t col = 0; col < before.values[r].size(); ++col) {
            const QString& name = before.columns.at(static_cast<qsizetype>(col));
            const QVariant& was = before.values[r][col];
            const QVariant& now = after.values[r][col];
            if (name.compare(changed, Qt::CaseInsensitive) == 0) {
                changedStored = changedStored || !sameBytes(was, now);
                continue;
            }
            EXPECT_TRUE(sameBytes(was, now))
                << name.toStdString() << " was " << shown_(was) << ", now " << shown_(now);
        }
    }
    return changedStored;
}

namespace {

TEST_P(HeldValueSave, KeepsWhatTheOperatorDidNotChangeOrRefusesIt) {
    const auto& [c, how] = GetParam();
    c.store(*this);
    if (c.held.table)
        set(QString::fromLatin1(c.held.table), QString::fromLatin1(c.held.column), c.held.value);
    const StoredRows before = read(QString::fromLatin1(c.rows));
    ASSERT_FALSE(before.values.empty()) << "no row to compare";

    const HeldScene scene = c.open(*this);
    QWidget* held = c.field();
    ASSERT_TRUE(scene.ok && scene.other && held);

    // The change to another field, and the field left with Tab.
    changeOther(scene);
    ASSERT_TRUE(scene.ok->isEnabled());

    if (c.outcome == HeldOutcome::Kept && !scene.question.isEmpty())
        dialogs->expectMessage(scene.question, ui::Yes);
    if (c.outcome == HeldOutcome::Kept && !scene.success.isEmpty())
        dialogs->expectMessage(scene.success);
    if (c.outcome == HeldOutcome::Refused)
        dialogs->expectMessageContaining(QString::fromUtf8(c.words), ui::Ok,
                                         ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    if (c.outcome == HeldOutcome::Checked)
        dialogs->expectMessageContaining(QString::fromUtf8(c.words));
    press(scene.ok, QApplication::focusWidget(), how);
    dialogs->verifyDone();

    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    const QString changed = QString::fromLatin1(c.changedColumn);
    // Refused: nothing changes, the column the change fills neither.
    const bool changedStored =
        expectKeptBut(before, after, c.outcome == HeldOutcome::Kept ? changed : QString());
    if (c.outcome == HeldOutcome::Kept) {
        if (before.columns.contains(changed, Qt::CaseInsensitive)) {
            EXPECT_TRUE(changedStored) << "the change to " << c.changedColumn << " was not stored";
        }
        return;
    }
    if (c.outcome == HeldOutcome::Checked)
        return;
    // Refused: the words name the field by the caption the operator reads for it on the form.
    ASSERT_FALSE(dialogs->shown().empty());
    const QString words = dialogs->shown().back().prompt;
    static const QRegularExpression named(QStringLiteral("^Campo \"([^\"]+)\": "));
    const QRegularExpressionMatch caption = named.match(words);
    ASSERT_TRUE(caption.hasMatch()) << words.toStdString();
    EXPECT_TRUE(captionsOn(held->window()).contains(caption.captured(1)))
        << caption.captured(1).toStdString();
    // The field keeps the focus and its mark, the words in its tooltip.
    EXPECT_EQ(QApplication::focusWidget(), held);
    EXPECT_FALSE(ui::unsavableReason(held).isEmpty());
    EXPECT_EQ(held->toolTip(), ui::unsavableReason(held));
    if (c.corrected.isEmpty())
        return;

    // The operator types a value over it, and Ok stores what was typed.
    auto* box = qobject_cast<QLineEdit*>(held);
    ASSERT_TRUE(box);
    const QPalette plain = scene.other->palette();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    type(box, c.corrected);
    EXPECT_TRUE(ui::unsavableReason(box).isEmpty()) << shownText(box).toStdString();
    EXPECT_EQ(box->palette().color(QPalette::Base), plain.color(QPalette::Base));
    saveScene(scene, how);
    const StoredRows saved = read(QString::fromLatin1(c.rows));
    const qsizetype column = saved.columns.indexOf(QString::fromLatin1(c.column));
    ASSERT_GE(column, 0);
    ASSERT_FALSE(saved.values.empty());
    EXPECT_TRUE(sameBytes(saved.values[0][static_cast<size_t>(column)], c.correctedStored))
        << shown_(saved.values[0][static_cast<size_t>(column)]);
}

TEST_P(RefusedKeySave, StoresTheFieldAsItWas) {
    const auto& [c, how] = GetParam();
    c.store(*this);
    if (c.value.table)
        set(QString::fromLatin1(c.value.table), QString::fromLatin1(c.value.column), c.value.value);
    const StoredRows before = read(QString::fromLatin1(c.rows));
    ASSERT_FALSE(before.values.empty()) << "no row to compare";

    const HeldScene scene = c.open(*this);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_TRUE(scene.ok && scene.other && field);
    // Another field changed, so that Ok saves the record.
    focus(scene.other);
    auto* other = qobject_cast<QLineEdit*>(scene.other);
    ASSERT_NE(other, nullptr);
    QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
    type(other, scene.typed);

    select(field, how);
    const QString shown = field->displayText();
    QTest::keyClicks(field, QString::fromUtf8(c.key));
    settle();
    const QString words = refusalShown();
    EXPECT_FALSE(words.isEmpty()) << "the key was refused without a word";
    EXPECT_EQ(field->displayText(), shown);
    QTest::keyClicks(field, QStringLiteral("5"));
    settle();
    EXPECT_EQ(field->displayText(), shown);
    EXPECT_EQ(refusalShown(), words);

    if (!scene.success.isEmpty())
        dialogs->expectMessage(scene.success);
    click(scene.ok);
    dialogs->verifyDone();

    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    expectKeptBut(before, after, QString::fromLatin1(c.changedColumn));
}

} // namespace

} // namespace veq::test
