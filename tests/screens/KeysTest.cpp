#include "ScreensFixture.h"

#include "core/TableRegistry.h"
#include "forms/EntryForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/SingleRecordForm.h"
#include "forms/station/frmVurezDistr.h"
#include "platform/ui/ValueRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace veq::test {
namespace {

class Keys : public ScreensFixture {};

// The letter Alt presses a caption's control with ("&Ok": O), or none.
QChar acceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

// The controls of a screen that each accelerator reaches, whatever their state now: buttons,
// options and check boxes by their captions, fields by the captions that lead to them.
QMap<QChar, QStringList> acceleratorsOf(const QWidget& screen) {
    QMap<QChar, QStringList> found;
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        if (const QChar letter = acceleratorOf(button->text()); !letter.isNull())
            found[letter] << button->text();
    for (const QLabel* label : screen.findChildren<QLabel*>())
        if (const QChar letter = acceleratorOf(label->text()); !letter.isNull() && label->buddy())
            found[letter] << label->text();
    for (const QGroupBox* frame : screen.findChildren<QGroupBox*>())
        if (const QChar letter = acceleratorOf(frame->title()); !letter.isNull())
            found[letter] << frame->title();
    return found;
}

// Each accelerator presses one control of a form, in every state of the form (Alt+C on a form
// with Cancelar and Continuar pressed neither).
TEST_F(Keys, EveryAcceleratorIsUniqueOnItsForm) {
    std::set<QString> seen;
    const auto look = [&](const QString& name, QWidget& screen) {
        seen.insert(name);
        const QMap<QChar, QStringList> found = acceleratorsOf(screen);
        for (auto it = found.begin(); it != found.end(); ++it)
            EXPECT_EQ(it.value().size(), 1)
                << name.toStdString() << ": Alt+" << QString(it.key()).toStdString() << " on "
                << it.value().join(u", "_s).toStdString();
    };
    forEachChainScreen(look, true);
    forEachRegisterScreen(look);
    EXPECT_GE(seen.size(), 29u);
}

// Every row of every table of the statements, as text: what a test compares before and after.
QString everythingStored(db::Database& db) {
    QStringList all;
    for (const core::Table* table : core::tablesInMergeOrder()) {
        const db::Recordset rows = db.query(QStringLiteral("SELECT * FROM ") + table->name);
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < rows.fieldCount(); ++c)
                values << rows.at(r, c).toString();
            all << table->name + u':' + values.join(u'|');
        }
    }
    all.sort();
    return all.join(u'\n');
}

// What the screen's fields show, one entry per field.
QStringList fieldTexts(QWidget& screen) {
    QStringList texts;
    for (const QLineEdit* field : screen.findChildren<QLineEdit*>())
        texts << field->displayText();
    for (const QComboBox* list : screen.findChildren<QComboBox*>())
        texts << list->currentText();
    return texts;
}

QPushButton* buttonCaptioned(QWidget& screen, const QStringList& captions) {
    for (QPushButton* button : screen.findChildren<QPushButton*>())
        if (captions.contains(button->text()) && button->isVisibleTo(&screen))
            return button;
    return nullptr;
}

// The first field of a screen the operator types into, in its tab order.
QLineEdit* firstTypedField(QWidget& screen) {
    for (QWidget* w = screen.nextInFocusChain(); w && w != &screen; w = w->nextInFocusChain()) {
        auto* field = qobject_cast<QLineEdit*>(w);
        if (field && screen.isAncestorOf(field) && field->isVisible() && field->isEnabled() &&
            !field->isReadOnly() && !qobject_cast<QComboBox*>(field->parentWidget()))
            return field;
    }
    return nullptr;
}

// Puts a form that edits in place into its edit, as Alterar (or Incluir) does.
void beginEdit(QWidget& screen) {
    auto* record = dynamic_cast<forms::SingleRecordForm*>(&screen);
    if (!record)
        return;
    if (record->cmdAlterar->isEnabled() && record->cmdAlterar->isVisible())
        click(record->cmdAlterar);
    else if (record->cmdIncluir->isEnabled() && record->cmdIncluir->isVisible())
        click(record->cmdIncluir);
}

// A box that only shows a text (the header's code, company and date, a distributor's own company,
// a count) takes no key: a click on it, then letters typed, puts the letters into no field, and
// Ok stores none of them.
TEST_F(Keys, AClickOnAReadOnlyBoxThenLettersStoreNothingAnywhere) {
    dialogs->answerEveryMessage();
    QStringList boxesSeen;
    bool headerSeen = false, distributorsCompanySeen = false;
    const auto look = [&](const QString& name, QWidget& screen) {
        beginEdit(screen);
        const auto* entry = qobject_cast<forms::EntryForm*>(&screen);
        const auto* distributor = qobject_cast<forms::station::frmVurezDistr*>(&screen);
        if (QLineEdit* first = firstTypedField(screen))
            focus(first);
        for (QLineEdit* box : screen.findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isReadOnly() ||
                qobject_cast<QComboBox*>(box->parentWidget()))
                continue;
            const QString boxName =
                name + u'.' +
                (box->objectName().isEmpty() ? QStringLiteral("(%1,%2)")
                                                   .arg(box->mapTo(&screen, QPoint(0, 0)).x())
                                                   .arg(box->mapTo(&screen, QPoint(0, 0)).y())
                                             : box->objectName());
            boxesSeen << boxName;
            headerSeen = headerSeen || (entry && box == entry->txtRazaoSocil);
            distributorsCompanySeen =
                distributorsCompanySeen || (distributor && box == distributor->txtNomeEmpresa);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            settle();
            // Typed where the keyboard is now, as the operator's keys go.
            QWidget* keys = QApplication::focusWidget();
            ASSERT_NE(keys, nullptr) << boxName.toStdString();
            EXPECT_TRUE(keys == box || keys == &screen || !screen.isAncestorOf(keys) ||
                        !qobject_cast<QLineEdit*>(keys))
                << boxName.toStdString() << ": the keys go to " << keys->metaObject()->className()
                << ' ' << keys->objectName().toStdString();
            QTest::keyClicks(keys, QStringLiteral("qz7"));
            settle();
            const QString shown = fieldTexts(screen).join(u'|');
            EXPECT_FALSE(shown.contains(u"qz7"_s, Qt::CaseInsensitive))
                << boxName.toStdString() << ": " << shown.toStdString();
        }
        if (QPushButton* ok = buttonCaptioned(screen, {u"&OK"_s, u"&Ok"_s}); ok && ok->isEnabled())
            click(ok);
        if (QPushButton* cancel = buttonCaptioned(screen, {u"&Cancelar"_s});
            cancel && cancel->isEnabled())
            click(cancel);
    };
    forEachChainScreen(look);
    forEachRegisterScreen(look);
    EXPECT_TRUE(headerSeen);
    EXPECT_TRUE(distributorsCompanySeen);
    EXPECT_GT(boxesSeen.size(), 100);
    EXPECT_FALSE(everythingStored(db()).contains(u"qz7"_s, Qt::CaseInsensitive));
}

// The frame restored to a size smaller than the screen (800×600, 700×520 on 1024×768): every
// form shows whole, its Ok and Cancelar (or Fechar) in sight, and every refusal's words too.
class SmallFrame : public Keys, public ::testing::WithParamInterface<QSize> {};

// Whether the widget shows whole inside what the frame's area shows.
bool inSight(QMdiArea* area, const QWidget* widget) {
    QWidget* view = area->viewport();
    return view->rect().contains(QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()));
}

TEST_P(SmallFrame, EveryFormItsButtonsAndEveryRefusalShowInsideTheFrame) {
    dialogs->answerEveryMessage();
    frame->showNormal();
    frame->setGeometry(QRect(QPoint(40, 30), GetParam()));
    settle();
    int refusalsSeen = 0;
    const auto look = [&](const QString& name, QWidget& screen) {
        const std::string where = name.toStdString();
        settle();
        for (const QStringList& captions :
             {QStringList{u"&OK"_s, u"&Ok"_s}, QStringList{u"&Cancelar"_s, u"&Fechar"_s}}) {
            QPushButton* button = buttonCaptioned(screen, captions);
            if (!button)
                continue;
            EXPECT_TRUE(inSight(area, button))
                << where << ": " << button->text().toStdString() << " out of sight";
        }
        beginEdit(screen);
        for (QLineEdit* field : screen.findChildren<QLineEdit*>()) {
            if (!field->isVisible() || !field->isEnabled() || field->isReadOnly() ||
                qobject_cast<QComboBox*>(field->parentWidget()))
                continue;
            focus(field);
            QTest::keyClick(field, Qt::Key_End);
            if (ui::hasValueRule(field)) {
                QTest::keyClick(field, Qt::Key_X);
            } else if (field->maxLength() < 32767) {
                QGuiApplication::clipboard()->setText(QString(field->maxLength() + 1, u'X'));
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            }
            settle();
            if (ui::shownRefusal().isEmpty() || !field->hasFocus())
                continue;
            ++refusalsSeen;
            const auto* note = screen.findChild<QLabel*>(QStringLiteral("veqRefusalNote"));
            ASSERT_NE(note, nullptr) << where;
            EXPECT_TRUE(inSight(area, note))
                << where << '.' << field->objectName().toStdString() << ": its words out of sight";
            EXPECT_TRUE(inSight(area, field)) << where << '.' << field->objectName().toStdString();
        }
        if (QPushButton* cancel = buttonCaptioned(screen, {u"&Cancelar"_s});
            cancel && cancel->isEnabled())
            click(cancel);
    };
    forEachChainScreen(look, true);
    forEachRegisterScreen(look);
    EXPECT_GT(refusalsSeen, 50);
    // The frame holds the forms on the screen.
    EXPECT_TRUE(
        QGuiApplication::primaryScreen()->availableGeometry().contains(frame->frameGeometry()));
}

INSTANTIATE_TEST_SUITE_P(RestoredOn1024x768, SmallFrame,
                         ::testing::Values(QSize(800, 600), QSize(700, 520)), [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
} // namespace veq::test
