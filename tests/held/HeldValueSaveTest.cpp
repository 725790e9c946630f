#include "HeldFixture.h"

#include "common/FieldHelpers.h"
#include "platform/db/Param.h"
#include "platform/db/Recordset.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <string>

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

StoredRows HeldFixture::read(const QString& sql, const db::Params& params) {
    const db::Recordset rows = db().query(sql, params);
    StoredRows stored{rows.columnNames(), {}};
    for (int r = 0; r < rows.recordCount(); ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < rows.fieldCount(); ++c)
            row.push_back(rows.at(r, c).value());
        stored.values.push_back(row);
    }
    return stored;
}

StoredRows HeldFixture::storeAndRead(void (*store)(HeldFixture&), const StoredValue& over,
                                     const char* rows) {
    store(*this);
    if (over.table)
        set(QString::fromLatin1(over.table), QString::fromLatin1(over.column), over.value);
    return read(QString::fromLatin1(rows));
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

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HeldValueSave);

TEST_P(HeldValueSave, KeepsWhatTheOperatorDidNotChangeOrRefusesIt) {
    const auto& [c, how] = GetParam();
    const StoredRows before = storeAndRead(c.store, c.held, c.rows);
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

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedKeySave);

TEST_P(RefusedKeySave, StoresTheFieldAsItWas) {
    const auto& [c, how] = GetParam();
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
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
    const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const int end = field->hasSelectedText() ? field->selectionEnd() : field->cursorPosition();
    QTest::keyClicks(field, QString::fromUtf8(c.key));
    settle();
    const QString words = refusalShown();
    EXPECT_FALSE(words.isEmpty()) << "the key was refused without a word";
    EXPECT_EQ(field->displayText(), shown);
    QTest::keyClicks(field, QStringLiteral("5"));
    settle();
    if (ui::hasValueRule(field)) {
        // In a number the digit typed right after it is the rest of the number refused, refused
        // with it.
        EXPECT_EQ(field->displayText(), shown);
        EXPECT_EQ(refusalShown(), words + u' ' + ui::kHeldKeysWords);
    } else {
        // In a text the one character is refused: the next is typed where the operator typed,
        // and he undoes it.
        EXPECT_EQ(field->displayText(), shown.left(start) + u'5' + shown.mid(end));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->displayText(), shown);
    }

    if (!scene.success.isEmpty())
        dialogs->expectMessage(scene.success);
    click(scene.ok);
    dialogs->verifyDone();

    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    expectKeptBut(before, after, QString::fromLatin1(c.changedColumn));
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TypedSequenceSave);

TEST_P(TypedSequenceSave, StoresWhatTheOperatorMeant) {
    const TypedSequenceCase& c = GetParam();
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";

    const HeldScene scene = c.open(*this);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_TRUE(scene.ok && field);
    focus(field);
    switch (c.start) {
    case TypedSequenceCase::OverAll:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case TypedSequenceCase::AtStart:
        QTest::keyClick(field, Qt::Key_Home);
        break;
    case TypedSequenceCase::AtEnd:
        QTest::keyClick(field, Qt::Key_End);
        break;
    }
    for (size_t run = 0; run < c.runs.size(); ++run) {
        if (run > 0)
            pauseTyping(); // he reads the words
        QTest::keyClicks(field, c.runs[run]);
        settle();
        if (run == 0) {
            EXPECT_EQ(refusalShown().isEmpty(), !c.refused) << refusalShown().toStdString();
        }
    }
    saveScene(scene, Press::Mouse);

    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    expectKeptBut(before, after, QString::fromLatin1(c.column));
    const qsizetype column = after.columns.indexOf(QString::fromLatin1(c.column));
    ASSERT_GE(column, 0);
    EXPECT_EQ(after.values[0][static_cast<size_t>(column)].toString().toStdString(),
              c.stored.toStdString());
}

// How the operator puts the caret before a place, or starts a selection there.
enum class Where { CaretByKeys, CaretByMouse, SelectionByKeys, SelectionByMouse };

const char* whereName(Where where) {
    switch (where) {
    case Where::CaretByKeys:
        return "caret by keys";
    case Where::CaretByMouse:
        return "caret by mouse";
    case Where::SelectionByKeys:
        return "selection by keys";
    case Where::SelectionByMouse:
        return "selection by mouse";
    }
    return "";
}

// The first place of the mask at or after `from`, -1 when none is.
int placeFrom(const QString& mask, int from) {
    for (int i = std::max(from, 0); i < mask.size(); ++i)
        if (mask.at(i) == u'#')
            return i;
    return -1;
}

// Whether the box's first digit, as it would show `shown`, is a 0.
bool beginsWithZero(const QString& mask, const QString& shown) {
    for (int i = 0; i < mask.size(); ++i)
        if (mask.at(i) == u'#' && shown.at(i).isDigit())
            return shown.at(i) == u'0';
    return false;
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TelephoneZeroSave);

TEST_P(TelephoneZeroSave, KeepsTheNumberAndSaysWhy) {
    const auto& [c, digits] = GetParam();
    const qlonglong number = digits == 9 ? 345678901LL : 34567890LL;
    const StoredRows before = storeAndRead(c.store, {c.table, c.column, number}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";

    const HeldScene scene = c.open(*this);
    auto* box = qobject_cast<ui::MaskEdBox*>(c.field());
    ASSERT_TRUE(scene.ok && scene.other && box);
    auto* other = qobject_cast<QLineEdit*>(scene.other);
    ASSERT_NE(other, nullptr);
    // Another field changed, so that Ok saves the record.
    focus(other);
    QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
    type(other, scene.typed);

    focus(box);
    const QString mask = box->Mask();
    const QString shown = box->displayText();
    ASSERT_EQ(box->ClipText(), QString::number(number));
    const QString noRoom =
        digits == 9 ? ui::tooManyDigitsMessage(9, false) : ui::noPlaceAfterCaretMessage();
    const QString held = u' ' + ui::kHeldKeysWords;
    for (int at = 0; at <= shown.size(); ++at) {
        for (const Where where : {Where::CaretByKeys, Where::CaretByMouse, Where::SelectionByKeys,
                                  Where::SelectionByMouse}) {
            const bool selects =
                where == Where::SelectionByKeys || where == Where::SelectionByMouse;
            if (selects && at == shown.size())
                continue;
            SCOPED_TRACE(std::string(whereName(where)) + " at " + std::to_string(at));
            const int last = selects ? std::min(at + 3, static_cast<int>(shown.size())) : at;
            switch (where) {
            case Where::CaretByKeys:
            case Where::SelectionByKeys:
                QTest::keyClick(box, Qt::Key_Home);
                for (int i = 0; i < at && box->cursorPosition() < at; ++i)
                    QTest::keyClick(box, Qt::Key_Right);
                for (int i = at; i < last && box->cursorPosition() < last; ++i)
                    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
                break;
            case Where::CaretByMouse:
                clickAt(box, at);
                break;
            case Where::SelectionByMouse:
                dragOver(box, at, last);
                break;
            }
            settle();
            // (The caret steps over the mask's literal: the selection may end after it.)
            const int start =
                box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
            const int end = box->hasSelectedText() ? box->selectionEnd() : box->cursorPosition();
            ASSERT_EQ(box->hasSelectedText(), selects);
            SCOPED_TRACE("from " + std::to_string(start) + " to " + std::to_string(end));

            // What the box shows after each key, as its places take them; the words expected.
            QString expected = shown;
            for (int i = start; i < end; ++i)
                if (mask.at(i) == u'#')
                    expected[i] = ui::MaskEdBox::kPrompt;
            QString words;
            int taken = 0;
            const int zeroAt = placeFrom(mask, start);
            if (zeroAt < 0) {
                expected = shown;
                words = noRoom + held;
            } else if (QString withZero = expected;
                       (withZero[zeroAt] = u'0', beginsWithZero(mask, withZero))) {
                expected = shown;
                words = common::kTelefoneLeadingZeroMessage + held;
            } else {
                // Each key that changed the box is one edit to undo (a 0 over a 0 is none).
                taken += withZero != shown ? 1 : 0;
                expected = withZero;
                if (const int fiveAt = placeFrom(mask, zeroAt + 1); fiveAt < 0) {
                    words = noRoom;
                } else {
                    taken += expected.at(fiveAt) != u'5' ? 1 : 0;
                    expected[fiveAt] = u'5';
                }
            }

            QTest::keyClicks(box, QStringLiteral("05"));
            settle();
            EXPECT_EQ(box->displayText().toStdString(), expected.toStdString());
            EXPECT_EQ(refusalShown().toStdString(), words.toStdString());
            // The digits taken are the operator's to undo.
            for (int i = 0; i < taken; ++i)
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            settle();
            ASSERT_EQ(box->displayText().toStdString(), shown.toStdString());
        }
    }

    saveScene(scene, Press::Mouse);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    expectKeptBut(before, after, QString::fromLatin1(c.changedColumn));
}

} // namespace

} // namespace veq::test
