#include "HeldFixture.h"

#include "common/FieldHelpers.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace veq::test {

namespace {

using namespace Qt::StringLiterals;

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MaskedBoxSave);

// Characters no place of a masked box takes, by kind: those counted as digits that are none of 0
// to 9 (the superscripts the Brazilian keyboard types with AltGr and 1, 2 or 3, a fullwidth three,
// an Arabic-Indic three, digits beyond the first 65,536, a fraction); characters that show nothing
// (a zero-width space, a soft hyphen, direction marks, the joiner a Persian layout's Shift+Space
// types); a mark without its letter; spaces of other widths; signs and marks of other scripts that
// look like a minus or a comma; a symbol.
const QString kOtherDigits[] = {u"¹"_s,
                                u"²"_s,
                                u"³"_s,
                                u"３"_s,
                                u"٣"_s,
                                QString::fromUcs4(U"\U0001D7D1"),
                                QString::fromUcs4(U"\U000104A2"),
                                u"½"_s};
const QString kNoPlaceTakes[] = {u"\u200B"_s, u"\u00AD"_s, u"\u200E"_s, u"\u200C"_s,
                                 u"\u0301"_s, u"\u00A0"_s, u"\u2003"_s, u"\u2212"_s,
                                 u"\u066B"_s, u"\uFF0C"_s, u"©"_s};

// How such a character reaches the box.
enum class Way { TypedAtCaret, TypedOverSelection, Committed, Pasted, Dropped };
constexpr Way kEveryWay[] = {Way::TypedAtCaret, Way::TypedOverSelection, Way::Committed,
                             Way::Pasted, Way::Dropped};

const char* wayName(Way way) {
    switch (way) {
    case Way::TypedAtCaret:
        return "typed at the caret";
    case Way::TypedOverSelection:
        return "typed over a selection";
    case Way::Committed:
        return "committed by an input method";
    case Way::Pasted:
        return "pasted";
    case Way::Dropped:
        return "dropped";
    }
    return "";
}

// Where a value given whole goes: pasted with the caret before the box's first place, before its
// third place or over its second and third, or dropped before its third.
enum class Where { AtStart, AtCaret, OverSelection, Dropped };
constexpr Where kEveryWhere[] = {Where::AtStart, Where::AtCaret, Where::OverSelection,
                                 Where::Dropped};

const char* whereName(Where where) {
    switch (where) {
    case Where::AtStart:
        return "pasted at the start";
    case Where::AtCaret:
        return "pasted at a caret";
    case Where::OverSelection:
        return "pasted over a selection";
    case Where::Dropped:
        return "dropped";
    }
    return "";
}

// A value given whole as a field of the box's mask writes it, and what the box then shows; none
// shown: refused with words that say so (`words`, or else the value quoted).
struct Written {
    QString given;
    QString shown;
    QString words = {};
};

// The values of each mask, the last one taken the value saved.
std::vector<Written> writtenFor(const QString& mask, const QString& ownValue) {
    if (mask == common::kTimeMask)
        return {{u"1:3"_s, {}},          {u"123:45"_s, {}},       {u"1:30:00"_s, {}},
                {u"8:45"_s, u"08:45"_s}, {u"1:30"_s, u"01:30"_s}, {u"2:15"_s, u"02:15"_s}};
    if (mask == common::kDateMask)
        return {{u"7/8"_s, {}},
                {u"7/8/05"_s, {}},
                {u"7/8/2005/1"_s, {}},
                {u"17/8/2004"_s, u"17/08/2004"_s},
                {u"7/8/2005"_s, u"07/08/2005"_s}};
    // A telephone is its digits, as many as its places.
    if (mask == common::kTelefoneMask)
        return {{u"93456-78912"_s, {}, u"no máximo 9 algarismos"_s},
                {u"3456-7891"_s, u"34567-891_"_s},
                {u"93456-7891"_s, u"93456-7891"_s}};
    // A CEP: its groups whole, its own value written again.
    return {{u"1346-5001"_s, {}}, {u"13465-0011"_s, {}}, {ownValue, ownValue}};
}

// Puts the caret where the case's try begins: before the box's third place (Home, then two steps
// right: the caret steps over a literal there), over its second and third, or at its start.
void placeCaret(QLineEdit* box, int stepsRight, bool selectTwo) {
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < stepsRight; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    for (int i = 0; selectTwo && i < 2; ++i)
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
}

// The digits of a stored value as the box shows them.
QString storedDigits(const StoredRows& rows, const QString& column, const QString& mask) {
    const qsizetype at = rows.columns.indexOf(column);
    if (at < 0 || rows.values.empty())
        return u"(no such column)"_s;
    const QVariant& stored = rows.values[0][static_cast<size_t>(at)];
    if (mask == common::kDateMask)
        return stored.toDate().toString(u"ddMMyyyy"_s);
    if (mask == common::kTimeMask)
        return stored.toTime().toString(u"HHmm"_s);
    return stored.toString();
}

} // namespace

// The case's box in its form opened on its stored rows, another field changed, the box focused.
ui::MaskEdBox* MaskedBoxSave::openBox(StoredRows& before, HeldScene& scene) {
    const MaskedBoxCase& c = GetParam();
    before = storeAndRead(c.store, c.value, c.rows);
    scene = c.open(*this);
    changeOther(scene);
    auto* box = qobject_cast<ui::MaskEdBox*>(c.field());
    if (!box || !box->isEnabled() || box->isReadOnly())
        return nullptr;
    focus(box);
    return box;
}

void MaskedBoxSave::saveAndExpectShownStored(const StoredRows& before, const HeldScene& scene,
                                             const ui::MaskEdBox* box) {
    const MaskedBoxCase& c = GetParam();
    if (!ui::pendingRefusal(box).isEmpty()) {
        dialogs->expectMessageContaining(kToldAtTheSave);
        press(scene.ok, QApplication::focusWidget(), Press::Mouse);
        dialogs->verifyDone();
    }
    const QString digitsShown = box->ClipText();
    saveScene(scene, Press::Mouse);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    const QStringList columns = QString::fromLatin1(c.columns).split(u',');
    expectKeptBut(before, after, columns + QStringList{QString::fromLatin1(c.changedColumn)});
    EXPECT_EQ(storedDigits(after, columns.first(), box->Mask()).toStdString(),
              digitsShown.toStdString());
}

namespace {

// A character no place takes, however it comes, at a caret or over a selection: refused with words
// that name it, before the box changes; the box, its value and its selection as they were, and an
// undo then a redo bring back nothing it kept out. The save stores the digits the box shows.
TEST_P(MaskedBoxSave, ACharacterNoPlaceTakesIsRefusedHoweverItComes) {
    StoredRows before;
    HeldScene scene;
    ui::MaskEdBox* box = openBox(before, scene);
    ASSERT_NE(box, nullptr) << "no row, form or box to edit";
    const QString shown = box->displayText();
    ASSERT_FALSE(box->ClipText().isEmpty());

    std::vector<QString> characters(std::begin(kOtherDigits), std::end(kOtherDigits));
    characters.insert(characters.end(), std::begin(kNoPlaceTakes), std::end(kNoPlaceTakes));
    for (const QString& character : characters) {
        const bool otherDigit = std::find(std::begin(kOtherDigits), std::end(kOtherDigits),
                                          character) != std::end(kOtherDigits);
        for (const Way way : kEveryWay) {
            SCOPED_TRACE(ui::characterNamed(character).toStdString() + " " + wayName(way));
            // Each try begins afresh: the box left (its words go) and entered again.
            focus(scene.other);
            focus(box);
            placeCaret(box, 2, way == Way::TypedOverSelection);
            const QString selected = box->selectedText();
            switch (way) {
            case Way::TypedAtCaret:
            case Way::TypedOverSelection:
                typeKey(box, character);
                break;
            case Way::Committed:
                enter(box, character, Entry::InputMethod);
                break;
            case Way::Pasted:
                enter(box, character, Entry::Paste);
                break;
            case Way::Dropped:
                enter(box, character, Entry::Drop);
                break;
            }
            settle();
            EXPECT_EQ(box->displayText().toStdString(), shown.toStdString());
            EXPECT_EQ(box->selectedText().toStdString(), selected.toStdString());
            const QString words = refusalShown();
            EXPECT_TRUE(words.contains(ui::characterNamed(character)) &&
                        (!otherDigit || words.contains(u"de 0 a 9"_s)))
                << words.toStdString();
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(box->displayText().toStdString(), shown.toStdString());
        }
    }
    saveAndExpectShownStored(before, scene, box);
}

// Bare digits given in one act (pasted, dropped) at the box's first place, nothing selected: a
// whole value of the field replaces the one shown and is stored; fewer digits are refused with
// words, the box as it was, never laid over the old value with its last digits left behind.
TEST_P(MaskedBoxSave, BareDigitsAtTheFirstPlaceAreAWholeValueOrRefused) {
    StoredRows before;
    HeldScene scene;
    ui::MaskEdBox* box = openBox(before, scene);
    ASSERT_NE(box, nullptr) << "no row, form or box to edit";
    const QString mask = box->Mask();
    // A whole value of the field, as bare digits: a telephone of 7 digits (fewer than its
    // places), the others a digit for every place (a CEP its own, which its town's check takes).
    const bool telephone = mask == common::kTelefoneMask;
    const QString whole = telephone                   ? u"3456789"_s
                          : mask == common::kDateMask ? u"07082005"_s
                          : mask == common::kTimeMask ? u"1330"_s
                                                      : box->ClipText();
    const QString wholeShown = telephone                   ? u"34567-89__"_s
                               : mask == common::kDateMask ? u"07/08/2005"_s
                               : mask == common::kTimeMask ? u"13:30"_s
                                                           : box->displayText();
    // Fewer digits than a whole value: a telephone's 5, the others all but their last.
    const QString fewer = telephone ? u"34567"_s : whole.chopped(1);
    for (const Entry how : {Entry::Paste, Entry::ShiftInsert, Entry::MenuPaste, Entry::Drop}) {
        SCOPED_TRACE(entryName(how));
        focus(scene.other);
        focus(box);
        const QString was = box->displayText();
        ASSERT_FALSE(box->isBlank());
        placeCaret(box, 0, false);
        enter(box, fewer, how);
        settle();
        EXPECT_EQ(box->displayText().toStdString(), was.toStdString());
        EXPECT_TRUE(refusalShown().contains(u"não é um valor inteiro"_s))
            << refusalShown().toStdString();
        placeCaret(box, 0, false);
        enter(box, whole, how);
        settle();
        EXPECT_EQ(box->displayText().toStdString(), wholeShown.toStdString());
    }
    saveAndExpectShownStored(before, scene, box);
}

TEST_P(MaskedBoxSave, AValueGivenWholeIsReadByTheFieldsRule) {
    StoredRows before;
    HeldScene scene;
    ui::MaskEdBox* box = openBox(before, scene);
    ASSERT_NE(box, nullptr) << "no row, form or box to edit";

    for (const auto& [given, shown, words] : writtenFor(box->Mask(), box->displayText())) {
        for (const Where where : kEveryWhere) {
            SCOPED_TRACE(given.toStdString() + " " + whereName(where));
            focus(scene.other);
            focus(box);
            const QString was = box->displayText();
            placeCaret(box,
                       where == Where::AtStart         ? 0
                       : where == Where::OverSelection ? 1
                                                       : 3,
                       where == Where::OverSelection);
            enter(box, given, where == Where::Dropped ? Entry::Drop : Entry::Paste);
            settle();
            if (shown.isEmpty()) {
                EXPECT_EQ(box->displayText().toStdString(), was.toStdString());
                EXPECT_TRUE(refusalShown().contains(words.isEmpty() ? u'"' + given + u'"' : words))
                    << refusalShown().toStdString();
            } else {
                EXPECT_EQ(box->displayText().toStdString(), shown.toStdString());
                EXPECT_EQ(refusalShown().toStdString(), "");
            }
        }
    }
    saveAndExpectShownStored(before, scene, box);
}

} // namespace

} // namespace veq::test
