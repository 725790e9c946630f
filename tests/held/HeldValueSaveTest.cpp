#include "HeldFixture.h"

#include "common/FieldHelpers.h"
#include "platform/db/Param.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/ValueRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionTitleBar>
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

std::vector<Between> everyBetween() {
    std::vector<Between> every;
    for (int kind = Between::WindowSwitch; kind < Between::InTheField; ++kind)
        every.push_back({static_cast<Between::Kind>(kind)});
    for (const Idle idle : kEveryIdle)
        every.push_back({Between::InTheField, idle});
    return every;
}

std::string betweenName(const Between& what) {
    switch (what.kind) {
    case Between::WindowSwitch:
        return "AnotherWindow";
    case Between::ProgramMinimised:
        return "TheProgramMinimisedAndWhatTheWindowSystemSends";
    case Between::FormMinimised:
        return "TheFormMinimisedInTheFrame";
    case Between::Box:
        return "ABox";
    case Between::Menu:
        return "AMenuOpenedWithTheMouse";
    case Between::AnotherFormSaved:
        return "AnotherFormSaved";
    case Between::AnotherFormsRefusal:
        return "AnotherFormsRefusal";
    case Between::Background:
        return "AClickOnTheForm";
    case Between::TitleBar:
        return "AClickOnTheTitleBar";
    case Between::Caption:
        return "AClickOnTheCaption";
    case Between::Words:
        return "AClickOnTheWords";
    case Between::Drag:
        return "ADragPassingOver";
    case Between::KeyHeld:
        return "TheKeyHeldDown";
    case Between::InTheField:
        return idleName(what.idle);
    }
    return "";
}

const char* unseenName(Unseen how) {
    return how == Unseen::Minimised ? "Minimised" : "BehindAnother";
}

const char* saveWayName(SaveWay how) {
    switch (how) {
    case SaveWay::OkClicked:
        return "SavedByOk";
    case SaveWay::AltO:
        return "SavedByAltO";
    case SaveWay::Enter:
        return "SavedByEnter";
    case SaveWay::CloseButton:
        return "ClosedByItsButton";
    case SaveWay::CtrlF4:
        return "ClosedByCtrlF4";
    case SaveWay::Sair:
        return "LeftBySair";
    case SaveWay::KeypadEnter:
        return "SavedByKeypadEnter";
    case SaveWay::Continuar:
        return "LeftByContinuar";
    case SaveWay::SairBehindTheList:
        return "LeftBySairBehindTheList";
    case SaveWay::SairMinimised:
        return "LeftBySairMinimised";
    case SaveWay::MainScreenSair:
        return "LeftByTheMainScreensSair";
    case SaveWay::MainScreenR:
        return "LeftByTheMainScreensR";
    }
    return "";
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
        // As typed, or a masked box by the digits typed ("1900" shown as "19:00").
        const auto* masked = qobject_cast<const ui::MaskEdBox*>(box);
        ASSERT_TRUE(box->text() == scene.typed || (masked && masked->ClipText() == scene.typed))
            << box->text().toStdString();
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
    return expectKeptBut(before, after, QStringList{changed});
}

bool HeldFixture::expectKeptBut(const StoredRows& before, const StoredRows& after,
                                const QStringList& changed) {
    EXPECT_EQ(after.values.size(), before.values.size());
    bool changedStored = false;
    for (size_t r = 0; r < before.values.size() && r < after.values.size(); ++r) {
        for (size_t col = 0; col < before.values[r].size(); ++col) {
            const QString& name = before.columns.at(static_cast<qsizetype>(col));
            const QVariant& was = before.values[r][col];
            const QVariant& now = after.values[r][col];
            if (changed.contains(name, Qt::CaseInsensitive)) {
                changedStored = changedStored || !sameBytes(was, now);
                continue;
            }
            EXPECT_TRUE(sameBytes(was, now))
                << name.toStdString() << " was " << shown_(was) << ", now " << shown_(now);
        }
    }
    return changedStored;
}

QString storedText(const StoredRows& rows, const char* column) {
    const qsizetype at = rows.columns.indexOf(QString::fromLatin1(column));
    if (at < 0 || rows.values.empty())
        return QStringLiteral("(no such column)");
    return rows.values[0][static_cast<size_t>(at)].toString();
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
    const bool number = ui::hasValueRule(field);
    if (number) {
        // In a number the digit typed after it is the rest of the number refused, refused with
        // it.
        EXPECT_EQ(field->displayText(), shown);
        EXPECT_EQ(refusalShown(), words + u' ' + ui::kHeldKeysWords);
    } else {
        // In a text the one character is refused: the next is typed where the operator typed,
        // and he undoes it.
        EXPECT_EQ(field->displayText(), shown.left(start) + u'5' + shown.mid(end));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->displayText(), shown);
    }

    // The number's entry refused is told once by the save, which stores nothing then.
    if (number) {
        dialogs->expectMessageContaining(kToldAtTheSave);
        click(scene.ok);
        dialogs->verifyDone();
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

namespace {

// In the case's form (opened), changes its other field (so that Ok saves; else the test changes it
// later) and puts the caret in the field where the sequence is typed; returns the field.
QLineEdit* startSequence(const HeldScene& scene, const TypedSequenceCase& c,
                         bool otherFirst = true) {
    auto* field = qobject_cast<QLineEdit*>(c.field());
    auto* other = qobject_cast<QLineEdit*>(scene.other);
    if (!scene.ok || !field || !other)
        return nullptr;
    if (otherFirst) {
        focus(other);
        QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
        type(other, scene.typed);
    }
    focus(field);
    placeCaret(field, c.start);
    if (!c.pasted.isEmpty()) {
        // What the test put on the clipboard for later stays there.
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString kept = clipboard->text();
        clipboard->setText(c.pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        settle();
        clipboard->setText(kept);
    }
    return field;
}

// Then types the sequence into the field at the pace.
QLineEdit* typeSequence(const HeldScene& scene, const TypedSequenceCase& c, qint64 pace) {
    QLineEdit* field = startSequence(scene, c);
    if (!field)
        return nullptr;
    // Key by key: a refusal is told as its key is typed. A number's refused entry keeps its words;
    // those of a text's one character go with the keys taken after it.
    bool told = false;
    for (const QChar key : c.typed) {
        typeAtPace(field, QString(key), pace);
        told = told || !refusalShown().isEmpty();
    }
    EXPECT_EQ(told, c.refused);
    EXPECT_EQ(refusalShown().isEmpty(), !c.pending) << refusalShown().toStdString();
    return field;
}

} // namespace

TEST_P(TypedSequenceSave, SavedAtOnceKeepsWhatWasTakenAndSaysWhatWasNot) {
    const auto& [c, pace] = GetParam();
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    QLineEdit* field = typeSequence(scene, c, pace);
    ASSERT_NE(field, nullptr);
    const QString words = refusalShown();

    // A Tab at once: the words of an entry still pending stay on the screen, whatever the field
    // shows of its value as it is left ("12," as "12,00").
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    // What the field kept, as the save names it: as the box shows it ("3456-7890").
    const auto* masked = qobject_cast<const ui::MaskEdBox*>(field);
    const QString kept = masked ? masked->shownValue() : field->text();
    if (c.pending) {
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(refusalShown(), words);
        // The save tells what was not taken and what the field kept, stores nothing, and gives
        // the field the focus.
        dialogs->expectMessageContaining(kToldAtTheSave + QStringLiteral(" com \"%1\".").arg(kept));
        press(scene.ok, QApplication::focusWidget(), Press::Mouse);
        dialogs->verifyDone();
        EXPECT_EQ(QApplication::focusWidget(), field);
        expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    }
    // Saved again: what the field took.
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.kept.toStdString());
}

TEST_P(TypedSequenceSave, ContinuedAsTheWordsSayStoresTheNumberTyped) {
    const auto& [c, pace] = GetParam();
    if (c.act == TypedSequenceCase::None)
        GTEST_SKIP() << "nothing refused in a number: nothing to go on from";
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    QLineEdit* field = typeSequence(scene, c, pace);
    ASSERT_NE(field, nullptr);

    switch (c.act) {
    case TypedSequenceCase::None:
        break;
    case TypedSequenceCase::Delete:
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    case TypedSequenceCase::SelectAll:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case TypedSequenceCase::Click:
        clickAtCaret(field);
        break;
    }
    typeAtPace(field, c.then, pace);
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

namespace {

// The label the operator reads the field's caption on.
QLabel* captionLabelOf(QWidget* field) {
    const QString caption = ui::captionOnScreen(field);
    for (QLabel* label : field->window()->findChildren<QLabel*>()) {
        QString text = label->text().remove(u'&').trimmed();
        while (text.endsWith(u':'))
            text = text.chopped(1).trimmed();
        if (text == caption && label->isVisible())
            return label;
    }
    return nullptr;
}

// A place of the form where none of its controls nor captions shows.
QPoint backgroundOf(const QWidget* form) {
    for (int y = 4; y < form->height(); y += 4)
        for (int x = 4; x < form->width(); x += 4)
            if (!form->childAt(x, y))
                return {x, y};
    return {};
}

// The window made the active one, as the window system makes it when the operator switches to it
// (or when a box over it closes).
void activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    settle();
}

// The form's window made inactive by another program's and activated again: the focus leaves the
// window and comes back to the field it was in. With `minimised`, the program's window is
// minimised meanwhile (the window system gives the keys to another window) and restored.
void switchWindowsAndBack(QWidget* form, bool minimised) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("Outro programa"));
    other.resize(320, 200);
    other.show();
    if (minimised)
        form->window()->showMinimized();
    activate(&other);
    EXPECT_EQ(QApplication::activeWindow(), &other);
    if (minimised) {
        EXPECT_TRUE(form->window()->isMinimized());
        form->window()->showNormal();
    }
    activate(form->window());
}

// Clicks the title bar of the form's window in the frame, beside its title.
void clickTitleBar(QWidget* form) {
    QMdiSubWindow* window = qobject_cast<ui::Form*>(form)->subWindow();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      QPoint(window->width() / 3, form->mapTo(window, QPoint()).y() / 2));
    settle();
}

// Another form of the program, opened in the frame beside the form under test: a number of a few
// digits, judged as every number field is, and Ok, which saves it as every save does (telling a
// refused entry of its own first) and closes the form.
class AnotherForm : public ui::Form {
public:
    AnotherForm() {
        setMdiChild(true);
        setWindowTitle(QStringLiteral("Outro formulário"));
    }
    QLineEdit* txtNumber = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    void createControls() override {
        auto* caption = new QLabel(QStringLiteral("Quantidade:"), this);
        caption->setGeometry(10, 14, 80, 20);
        txtNumber = new QLineEdit(this);
        txtNumber->setGeometry(95, 12, 80, 24);
        ui::applyDigitsRule(txtNumber, 4);
        cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
        cmdOk->setGeometry(200, 10, 80, 28);
        connect(cmdOk, &QPushButton::clicked, this, [this] {
            if (ui::recheckFields(this))
                Unload();
        });
        resize(300, 130);
    }
};

// Opens the other form in the frame's far corner, clear of the title bar of the form under test.
AnotherForm& openAnotherForm(QMdiArea* area) {
    auto& other = ui::instance<AnotherForm>();
    other.Show();
    settle();
    QMdiSubWindow* window = other.subWindow();
    window->move(area->viewport()->width() - window->width(),
                 area->viewport()->height() - window->height());
    settle();
    return other;
}

// Then a refused entry of its own typed there ("62," in its whole number), its words shown.
AnotherForm& openAnotherFormRefusing(QMdiArea* area, qint64 pace) {
    AnotherForm& other = openAnotherForm(area);
    typeAtPace(other.txtNumber, QStringLiteral("62,"), pace);
    EXPECT_EQ(ui::shownRefusal(other.txtNumber).isEmpty(), false)
        << "the other form refused nothing";
    return other;
}

// A text dragged from elsewhere over the field, along it and out of it again, never dropped.
void dragAcross(QLineEdit* field) {
    QMimeData data;
    data.setText(QStringLiteral("99"));
    const int middle = field->height() / 2;
    QDragEnterEvent enter(QPoint(2, middle), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(field, &enter);
    for (const int x : {field->width() / 3, field->width() / 2, field->width() - 3}) {
        QDragMoveEvent move(QPoint(x, middle), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field, &move);
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(field, &leave);
}

// What else the window system sends a field and its windows while the operator does nothing in
// the field: the pointer moving over it, resting on it and going away, the wheel turned over it;
// the frame moved and resized and put back; the desktop's look, font, locale and language
// changing, the windows blocked by a box and unblocked, asked to lay out and repaint.
void windowSystemEvents(QLineEdit* field, QWidget* form) {
    QTest::mouseMove(field, QPoint(field->width() / 2, field->height() / 2));
    const QPoint resting(4, field->height() / 2);
    QHelpEvent tip(QEvent::ToolTip, resting, field->mapToGlobal(resting));
    QApplication::sendEvent(field, &tip);
    wheel(field, 1);
    QTest::mouseMove(form, backgroundOf(form));
    QWidget* frame = form->window();
    const QRect was = frame->geometry();
    frame->setGeometry(was.adjusted(15, 10, -25, -20));
    settle();
    frame->setGeometry(was);
    for (const QEvent::Type type :
         {QEvent::ApplicationPaletteChange, QEvent::ApplicationFontChange, QEvent::StyleChange,
          QEvent::ThemeChange, QEvent::LocaleChange, QEvent::LanguageChange, QEvent::WindowBlocked,
          QEvent::WindowUnblocked, QEvent::LayoutRequest, QEvent::UpdateRequest})
        for (QWidget* w : {static_cast<QWidget*>(field), form, form->parentWidget(), frame}) {
            QEvent event(type);
            QApplication::sendEvent(w, &event);
        }
    frame->repaint();
    settle();
}

// The words the operator sees beside the field: its refusal's, shown in its form.
std::string wordsSeenBeside(QWidget* field) {
    const QLabel* note = refusalWordsBeside(field);
    return note ? note->text().toStdString() : std::string();
}

} // namespace

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedEntryBetween);

// A sequence refused in a number, and something between the refused key and the keys typed after
// it that is no act in the field: the field, its caret and its words stay as they were (shown
// again with the field), the focus comes back to it, the keys after it are refused with it, and
// the save tells once what was not taken and stores nothing; saved again, the field's value.
TEST_P(RefusedEntryBetween, RefusesTheKeysAfterItStill) {
    const auto& [c, between, pace] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    QLineEdit* field = startSequence(scene, c);
    ASSERT_NE(field, nullptr);
    QWidget* form = ui::formOf(field);
    ASSERT_NE(qobject_cast<ui::Form*>(form), nullptr);

    // The keys up to the refused one, that one held down when its repeats come between.
    qsizetype next = 0;
    while (next < c.typed.size() && refusalShown().isEmpty()) {
        const QChar key = c.typed.at(next++);
        pressKeyAtPace(field, key, pace);
        if (between.kind == Between::KeyHeld && !refusalShown().isEmpty())
            repeatKey(field, QTest::asciiToKey(key.toLatin1()), QString(key), 3);
        releaseKey(field, key);
    }
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "no key was refused";
    const QString shown = field->displayText();
    const int caret = field->cursorPosition();
    const QString selected = field->selectedText();

    switch (between.kind) {
    case Between::WindowSwitch:
        switchWindowsAndBack(form, false);
        break;
    case Between::ProgramMinimised:
        switchWindowsAndBack(form, true);
        windowSystemEvents(field, form);
        break;
    case Between::FormMinimised:
        clickTitleBarButton(form, QStyle::SC_TitleBarMinButton);
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(wordsSeenBeside(field).empty());
        clickTitleBarButton(form, QStyle::SC_TitleBarNormalButton);
        break;
    case Between::Box:
        dialogs->expectRealMessageClosedByEnter(QStringLiteral("sobre o formulário"));
        ui::MsgBox(QStringLiteral("Uma janela do programa sobre o formulário."),
                   ui::OkOnly + ui::Information);
        dialogs->verifyDone();
        activate(form->window());
        break;
    case Between::Menu: {
        clickMenuBar(menus, QStringLiteral("&Arquivo"));
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "the menu did not open";
        QTest::keyClick(menu, Qt::Key_Escape);
        settle();
        break;
    }
    case Between::AnotherFormSaved: {
        AnotherForm& other = openAnotherForm(area);
        typeAtPace(other.txtNumber, QStringLiteral("75"), pace);
        click(other.cmdOk);
        EXPECT_FALSE(other.isLoaded());
        break;
    }
    case Between::AnotherFormsRefusal: {
        AnotherForm& other = openAnotherFormRefusing(area, pace);
        const std::string otherWords = wordsSeenBeside(other.txtNumber);
        dialogs->expectMessageContaining(kToldAtTheSave);
        click(other.cmdOk);
        dialogs->verifyDone();
        clickTitleBar(form);
        EXPECT_EQ(wordsSeenBeside(other.txtNumber), otherWords);
        break;
    }
    case Between::Background:
        QTest::mouseClick(form, Qt::LeftButton, {}, backgroundOf(form));
        break;
    case Between::TitleBar:
        clickTitleBar(form);
        break;
    case Between::Caption: {
        QLabel* caption = captionLabelOf(field);
        ASSERT_NE(caption, nullptr) << ui::captionOnScreen(field).toStdString();
        QTest::mouseClick(caption, Qt::LeftButton);
        break;
    }
    case Between::Words: {
        QLabel* note = refusalWordsBeside(field);
        ASSERT_NE(note, nullptr);
        clickWhereShown(note);
        break;
    }
    case Between::Drag:
        dragAcross(field);
        break;
    case Between::KeyHeld:
        break;
    case Between::InTheField:
        doIdle(field, between.idle);
        break;
    }
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->displayText().toStdString(), shown.toStdString());
    EXPECT_EQ(field->cursorPosition(), caret);
    EXPECT_EQ(field->selectedText().toStdString(), selected.toStdString());
    EXPECT_EQ(wordsSeenBeside(field), words.toStdString());

    // The keys after it are the rest of the number refused, said to be.
    typeAtPace(field, c.typed.mid(next), pace);
    EXPECT_EQ(field->displayText().toStdString(), shown.toStdString());
    if (next < c.typed.size()) {
        EXPECT_EQ(wordsSeenBeside(field), (words + u' ' + ui::kHeldKeysWords).toStdString());
    }

    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    EXPECT_FALSE(wordsSeenBeside(field).empty());
    dialogs->expectMessageContaining(kToldAtTheSave);
    press(scene.ok, QApplication::focusWidget(), Press::Mouse);
    dialogs->verifyDone();
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.kept.toStdString());
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedEntryUnseen);

// A sequence refused in a number, the form then minimised in the frame or put behind another, and
// saved: the entry told once, nothing stored, the form shown with the field, its words and the
// focus, the value it kept selected; the number typed next replaces it and is stored.
TEST_P(RefusedEntryUnseen, EverySaveTellsItOnce) {
    const auto& [c, unseenSave] = GetParam();
    // Named, not bound: a lambda below takes them, which clang 14 refuses of a binding.
    const Unseen unseen = unseenSave.unseen;
    const SaveWay way = unseenSave.way;
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    // The sequence is the form's change: the other field is changed once the entry is told.
    QLineEdit* field = startSequence(scene, c, false);
    ASSERT_NE(field, nullptr);
    typeAtPace(field, c.typed, 50);
    QWidget* form = ui::formOf(field);
    ASSERT_NE(qobject_cast<ui::Form*>(form), nullptr);
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "no key was refused";

    if (unseen == Unseen::Minimised)
        clickTitleBarButton(form, QStyle::SC_TitleBarMinButton);
    else
        openAnotherFormRefusing(area, 50);
    ASSERT_TRUE(unseen == Unseen::Behind || !field->isVisible()) << "the form was not minimised";

    // Ok, Alt+O and Enter are pressed on the form in sight: restored, or clicked by its title bar
    // (Ok is clicked where it shows); Ctrl+F4 goes to the window in front of the keys.
    const auto inSight = [&] {
        if (unseen == Unseen::Minimised)
            clickTitleBarButton(form, QStyle::SC_TitleBarNormalButton);
        else
            clickTitleBar(form);
    };
    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    // The box is the active window while it shows; once it is gone, the window system gives the
    // keys back to the form's window, after the save has gone on.
    QWidget box;
    box.setWindowTitle(QStringLiteral("VEQ"));
    dialogs->expectMessageContaining(kToldAtTheSave).whileShown([&box] {
        box.show();
        activate(&box);
    });
    if ((way == SaveWay::OkClicked && unseen == Unseen::Minimised) || way == SaveWay::AltO ||
        way == SaveWay::Enter || (way == SaveWay::CtrlF4 && unseen == Unseen::Behind))
        inSight();
    saveBy(way, form, scene.ok, menus);
    dialogs->verifyDone();
    box.hide();
    activate(form->window());
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    ASSERT_TRUE(qobject_cast<ui::Form*>(form)->isLoaded());
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(wordsSeenBeside(field), words.toStdString());
    // The value kept is selected, as the words say: the number typed next replaces it.
    EXPECT_EQ(field->selectedText().toStdString(), field->displayText().toStdString());
    typeAtPace(field, c.then, 50);
    EXPECT_EQ(refusalShown().toStdString(), "");

    changeOther(scene);
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedEntryGivenNothing);

TEST_P(RefusedEntryGivenNothing, TheRestIsRefusedAndEverySaveTellsIt) {
    const auto& [c, given, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    readyToGiveNothing(given, QStringLiteral("x"));
    QLineEdit* field = startSequence(scene, c);
    ASSERT_NE(field, nullptr);
    QWidget* form = ui::formOf(field);

    // The keys up to the refused one, then what puts nothing in.
    qsizetype next = 0;
    while (next < c.typed.size() && refusalShown().isEmpty()) {
        const QChar key = c.typed.at(next++);
        pressKeyAtPace(field, key, 50);
        releaseKey(field, key);
    }
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "no key was refused";
    ASSERT_LT(next, c.typed.size()) << "nothing typed after the refused key";
    const QString shown = field->displayText();
    const int caret = field->cursorPosition();
    giveNothing(field, given, QStringLiteral("x"));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->displayText().toStdString(), shown.toStdString());
    EXPECT_EQ(field->cursorPosition(), caret);
    EXPECT_TRUE(wordsSeenBeside(field).ends_with(words.toStdString())) << wordsSeenBeside(field);

    // The rest of the number is refused with it.
    typeAtPace(field, c.typed.mid(next), 50);
    EXPECT_EQ(field->displayText().toStdString(), shown.toStdString());
    EXPECT_EQ(wordsSeenBeside(field), (words + u' ' + ui::kHeldKeysWords).toStdString());

    // Every way of saving tells it once and stores nothing.
    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(kToldAtTheSave);
    saveBy(way, form, scene.ok, menus);
    dialogs->verifyDone();
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    ASSERT_TRUE(qobject_cast<ui::Form*>(form)->isLoaded());
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Saved again: what the field kept.
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.kept.toStdString());
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedEntryLeftAndBack);

TEST_P(RefusedEntryLeftAndBack, EverySaveTellsItOnce) {
    const auto& [c, way, back] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    QLineEdit* field = typeSequence(scene, c, 50);
    ASSERT_NE(field, nullptr);
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "no key was refused";

    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    ASSERT_NE(QApplication::focusWidget(), field);
    if (back == ComesBack::ByShiftTab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    EXPECT_EQ(wordsSeenBeside(field), words.toStdString());

    // Once the box that tells it is gone, the window system gives the keys to another window of
    // the program (the main screen): the save gives them back to the form's.
    QWidget mainScreen;
    mainScreen.setWindowTitle(QStringLiteral("VEQ"));
    mainScreen.resize(320, 200);
    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(kToldAtTheSave).whileShown([&mainScreen] {
        mainScreen.show();
        activate(&mainScreen);
    });
    saveBy(way, ui::formOf(field), scene.ok, menus);
    dialogs->verifyDone();
    settle();
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    EXPECT_EQ(QApplication::activeWindow(), field->window());
    EXPECT_EQ(QApplication::focusWidget(), field);
    mainScreen.hide();
    // The value kept selected, as the field shows it for typing: the number typed at once
    // replaces it.
    EXPECT_EQ(field->selectedText().toStdString(), field->displayText().toStdString());
    typeAtPace(field, c.then, 50);
    EXPECT_EQ(refusalShown().toStdString(), "");
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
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

} // namespace

OpenedTelephone TelephoneZeroSave::openOn(qlonglong number) {
    const TelephoneBoxCase& c = std::get<0>(GetParam());
    OpenedTelephone opened{storeAndRead(c.store, {c.table, c.column, number}, c.rows),
                           c.open(*this)};
    auto* box = qobject_cast<ui::MaskEdBox*>(c.field());
    auto* other = qobject_cast<QLineEdit*>(opened.scene.other);
    if (opened.before.values.empty() || !opened.scene.ok || !box || !other)
        return opened;
    focus(other);
    QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
    type(other, opened.scene.typed);
    focus(box);
    opened.box = box;
    opened.other = other;
    return opened;
}

namespace {

TEST_P(TelephoneZeroSave, KeepsTheNumberAndSaysWhy) {
    const auto& [c, digits] = GetParam();
    const qlonglong number = digits == 9 ? 345678901LL : 34567890LL;
    const auto [before, scene, box, other] = openOn(number);
    ASSERT_NE(box, nullptr) << "no row, form or box";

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
                words = refusedKeyWords(noRoom) + held;
            } else if (QString withZero = expected;
                       (withZero[zeroAt] = u'0', beginsWithZero(mask, withZero))) {
                expected = shown;
                words = common::kTelefoneLeadingZeroMessage + held;
            } else {
                // Each key that changed the box is one edit to undo (a 0 over a 0 is none).
                taken += withZero != shown ? 1 : 0;
                expected = withZero;
                if (const int fiveAt = placeFrom(mask, zeroAt + 1); fiveAt < 0) {
                    words = refusedKeyWords(noRoom);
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

    // The last digits typed (after the number's end) were refused: the save tells it once.
    dialogs->expectMessageContaining(kToldAtTheSave);
    press(scene.ok, QApplication::focusWidget(), Press::Mouse);
    dialogs->verifyDone();
    saveScene(scene, Press::Mouse);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    expectKeptBut(before, after, QString::fromLatin1(c.changedColumn));
}

// A whole number given to the box replaces the one it shows, stored with 9 digits or with 8
// (shown in the last places): 8 digits pasted with the caret at its first place, and 8 digits typed
// once the box is entered by Tab (its value selected, as a plain box's is). A digit typed after
// Home takes the first place alone, as before. Ok stores the number given.
TEST_P(TelephoneZeroSave, ANumberGivenWholeReplacesTheOneShown) {
    const auto& [c, digits] = GetParam();
    const qlonglong number = digits == 9 ? 904567891LL : 30567891LL;
    const auto [before, scene, box, other] = openOn(number);
    ASSERT_NE(box, nullptr) << "no row, form or box";

    const QString shown = box->displayText();
    ASSERT_EQ(box->ClipText(), QString::number(number));
    QTest::keyClick(box, Qt::Key_Home);
    QGuiApplication::clipboard()->setText(QStringLiteral("23456789"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(box->ClipText().toStdString(), "23456789");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(box->displayText().toStdString(), shown.toStdString());

    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, QStringLiteral("8"));
    settle();
    EXPECT_EQ(box->displayText().toStdString(), (u'8' + shown.mid(1)).toStdString());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(box->displayText().toStdString(), shown.toStdString());

    // Out of the box and into it again by Tab.
    QTest::keyClick(box, Qt::Key_Tab, Qt::ShiftModifier);
    settle();
    ASSERT_NE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectionStart(), 0);
    EXPECT_EQ(box->selectionLength(), shown.size());
    QTest::keyClicks(box, QStringLiteral("34567890"));
    settle();
    EXPECT_EQ(box->ClipText().toStdString(), "34567890");
    EXPECT_EQ(refusalShown().toStdString(), "");

    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(), "34567890");
}

} // namespace

} // namespace veq::test

namespace veq::test {
namespace {

// How the operator takes a telephone's first digit out with something other than a typed key.
enum class Removal {
    CtrlX,
    ShiftDelete,
    Recortar,
    Excluir,
    CtrlBackspace,
    CtrlDelete,
    CtrlK,
    DragOut,
    Undo,
    DeleteHeld,
    BackspaceHeld
};

const char* removalName(Removal how) {
    switch (how) {
    case Removal::CtrlX:
        return "Ctrl+X";
    case Removal::ShiftDelete:
        return "Shift+Delete";
    case Removal::Recortar:
        return "Recortar";
    case Removal::Excluir:
        return "Excluir";
    case Removal::CtrlBackspace:
        return "Ctrl+Backspace";
    case Removal::CtrlDelete:
        return "Ctrl+Delete";
    case Removal::CtrlK:
        return "Ctrl+K";
    case Removal::DragOut:
        return "drag out";
    case Removal::Undo:
        return "undo";
    case Removal::DeleteHeld:
        return "Delete held down";
    case Removal::BackspaceHeld:
        return "Backspace held down";
    }
    return "";
}

// Clicks the entry of the box's context menu whose caption is `caption`.
void clickMenuEntry(QLineEdit* box, const QString& caption) {
    const QPoint inside(box->width() / 2, box->height() / 2);
    QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &opening);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu opened";
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != caption)
            continue;
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
        return;
    }
    menu->close();
    ADD_FAILURE() << "the context menu has no " << caption.toStdString();
}

} // namespace

// The number stored with a 0 as its second digit (904567890, 30567890): its first digit taken out
// by every way but a typed key. Each way that would leave the 0 first is refused with the words
// of a typed leading 0, the box as it was (a key held down refused with its repeats); the others
// (Ctrl+Delete takes the whole word, Ctrl+K all after the caret, a drag out copies, undo brings
// back the number whole) never leave one. Ok then stores the number the box shows, digit for digit.
TEST_P(TelephoneZeroSave, AZeroLeftFirstByAnyEditIsRefused) {
    const auto& [c, digits] = GetParam();
    const qlonglong number = digits == 9 ? 904567890LL : 30567890LL;
    const auto [before, scene, box, other] = openOn(number);
    ASSERT_NE(box, nullptr) << "no row, form or box";

    const QString shown = box->displayText();
    ASSERT_EQ(box->ClipText(), QString::number(number));
    int first = 0;
    while (first < shown.size() && !shown.at(first).isDigit())
        ++first;
    const QString words = common::kTelefoneLeadingZeroMessage;
    const bool ctrlKBound = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine)
                                .contains(QKeySequence(Qt::CTRL | Qt::Key_K));

    for (const Removal how :
         {Removal::CtrlX, Removal::ShiftDelete, Removal::Recortar, Removal::Excluir,
          Removal::CtrlBackspace, Removal::CtrlDelete, Removal::CtrlK, Removal::DragOut,
          Removal::Undo, Removal::DeleteHeld, Removal::BackspaceHeld}) {
        SCOPED_TRACE(removalName(how));
        // Each try begins afresh: the box left (its words go) and entered again.
        focus(other);
        focus(box);
        ASSERT_EQ(box->displayText(), shown);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < first; ++i)
            QTest::keyClick(box, Qt::Key_Right);
        if (how == Removal::CtrlBackspace || how == Removal::BackspaceHeld)
            QTest::keyClick(box, Qt::Key_Right); // the caret after the first digit
        else if (how != Removal::DeleteHeld)
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier); // the first digit selected
        bool refused = true;
        switch (how) {
        case Removal::CtrlX:
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
            break;
        case Removal::ShiftDelete:
            QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
            break;
        case Removal::Recortar:
            clickMenuEntry(box, QLineEdit::tr("Cu&t"));
            break;
        case Removal::Excluir:
            clickMenuEntry(box, QLineEdit::tr("Delete"));
            break;
        case Removal::CtrlBackspace:
            QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
            break;
        case Removal::CtrlDelete:
            // It takes the caret's word whole ("90456"): the digits after it come first.
            QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
            settle();
            refused = false;
            EXPECT_EQ(box->displayText().toStdString(),
                      (QString(ui::MaskEdBox::kPrompt).repeated(5) + shown.mid(5)).toStdString());
            break;
        case Removal::CtrlK:
            // Where Ctrl+K deletes, it deletes from the caret to the end.
            QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
            settle();
            refused = false;
            EXPECT_EQ(box->displayText().toStdString(),
                      (ctrlKBound ? shown.left(first + 1) +
                                        QString(ui::MaskEdBox::kPrompt).repeated(4 - first) +
                                        QStringLiteral("-____")
                                  : shown)
                          .toStdString());
            break;
        case Removal::DragOut: {
            // Pressed on the digit selected and dragged onto the other field: the digit is
            // copied out (Qt's line edits drag a copy; the test platform drops nowhere).
            refused = false;
            const QPoint caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            const QPoint onDigit = caret - QPoint(3, 0);
            const QPoint away = box->mapFromGlobal(other->mapToGlobal(other->rect().center()));
            QTest::mousePress(box, Qt::LeftButton, {}, onDigit);
            QTest::mouseMove(box, (onDigit + away) / 2);
            QTest::mouseMove(box, away);
            QTest::mouseRelease(box, Qt::LeftButton, {}, away);
            break;
        }
        case Removal::Undo:
            // A digit typed over the first, then undone (and once more): the number comes back
            // whole, never its first digit alone taken out.
            refused = false;
            QTest::keyClicks(box, QStringLiteral("8"));
            settle();
            EXPECT_EQ(box->displayText().at(first), u'8');
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            break;
        case Removal::DeleteHeld:
        case Removal::BackspaceHeld: {
            // Refused as it goes down; its repeats, the same key held, too.
            const Qt::Key key = how == Removal::DeleteHeld ? Qt::Key_Delete : Qt::Key_Backspace;
            QTest::keyPress(box, key);
            settle();
            repeatKey(box, key, QString(), 5);
            QTest::keyRelease(box, key);
            break;
        }
        }
        settle();
        if (refused) {
            EXPECT_EQ(box->displayText().toStdString(), shown.toStdString());
            EXPECT_EQ(refusalShown().toStdString(), words.toStdString());
        } else {
            // Taken, it leaves no 0 first; the operator undoes it.
            EXPECT_FALSE(beginsWithZero(box->Mask(), box->displayText()));
            EXPECT_NE(refusalShown(), words);
            if (box->displayText() != shown)
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box->displayText().toStdString(), shown.toStdString());
        }
        pauseTyping();
    }

    // What Ok stores is the number shown.
    const QString digitsShown = box->ClipText();
    saveScene(scene, Press::Mouse);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    ASSERT_EQ(after.values.size(), before.values.size());
    expectKeptBut(before, after, QString::fromLatin1(c.changedColumn));
    const qsizetype column = after.columns.indexOf(QString::fromLatin1(c.column));
    ASSERT_GE(column, 0);
    EXPECT_EQ(after.values[0][static_cast<size_t>(column)].toString(), digitsShown);
}

} // namespace veq::test
