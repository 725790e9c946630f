#include "ScreensFixture.h"

#include "common/SharedState.h"
#include "core/TableRegistry.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "forms/ListForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/SingleRecordForm.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/ValueRules.h"

#include <QAbstractButton>
#include <QApplication>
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
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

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
        forEachRefusal(screen, [&](QLineEdit* field) {
            ++refusalsSeen;
            const QLabel* note = refusalWordsBeside(field);
            ASSERT_NE(note, nullptr) << where;
            EXPECT_TRUE(inSight(area, note))
                << where << '.' << field->objectName().toStdString() << ": its words out of sight";
            EXPECT_TRUE(inSight(area, field)) << where << '.' << field->objectName().toStdString();
        });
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

// The form of a step of the chain, reached from the form shown now as Continuar and Voltar go.
// The first form is handed `statement`, as the statement list's Continuar hands it.
ui::Form* openStep(forms::ChainStep step, const common::ChosenStatement& statement) {
    auto* current = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
    if (current && current->chainStep() == step)
        return current;
    if (!current) {
        auto& first = ui::instance<forms::station::frmVurezRespnContt>();
        first.receiveStatement(statement);
        first.Show();
        settle();
        current = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
        if (!current || current->chainStep() == step)
            return current;
    }
    forms::goTo(*current, step);
    settle();
    return ui::Form::activeForm();
}

// A change the operator makes to the record being edited: a letter at the end of a text field,
// else a check box turned, else the next entry of a list, else 5 typed over a number; the first
// that `changed` sees as a change.
struct Change {
    QWidget* field = nullptr;
    QString shown; // what the field shows once changed
};

QString shownBy(QWidget* field);

Change changeRecord(
    QWidget& screen, const std::function<bool()>& changed = [] { return true; }) {
    std::vector<QWidget*> texts, checks, lists, numbers;
    for (QWidget* w = screen.nextInFocusChain(); w && w != &screen; w = w->nextInFocusChain()) {
        if (!screen.isAncestorOf(w) || !w->isVisible() || !w->isEnabled())
            continue;
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            if (field->isReadOnly() || qobject_cast<QComboBox*>(field->parentWidget()) ||
                field->text().size() + 1 >= field->maxLength() || !field->inputMask().isEmpty())
                continue;
            if (!ui::hasValueRule(field))
                texts.push_back(field);
            else
                numbers.push_back(field);
        } else if (auto* box = qobject_cast<QAbstractButton*>(w);
                   box && box->isCheckable() && !qobject_cast<QPushButton*>(w)) {
            checks.push_back(box);
        } else if (auto* list = qobject_cast<QComboBox*>(w); list && list->count() > 1) {
            lists.push_back(list);
        }
    }
    for (const auto* kind : {&texts, &checks, &lists, &numbers}) {
        for (QWidget* w : *kind) {
            if (auto* field = qobject_cast<QLineEdit*>(w); field && kind == &texts) {
                typeAtEnd(field, QStringLiteral("K"));
            } else if (field) {
                // A number typed over the one shown.
                focus(field);
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, QStringLiteral("5"));
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                focus(list);
                QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down
                                                                               : Qt::Key_Up);
            } else {
                focus(w);
                QTest::keyClick(w, Qt::Key_Space);
            }
            settle();
            if (changed())
                return {w, shownBy(w)};
        }
    }
    return {};
}

QString shownBy(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->currentText();
    if (auto* box = qobject_cast<QAbstractButton*>(field))
        return box->isChecked() ? u"1"_s : u"0"_s;
    return {};
}

struct LeaveCase {
    const char* name;
    bool forward; // Continuar, else Voltar
    ui::MsgResult answer;
};

class LeavingAnEdit : public Keys, public ::testing::WithParamInterface<LeaveCase> {};

// Continuar and Voltar over a record typed and not saved, on every form that edits its record in
// place, ask as closing the form does: "Sim" saves it and goes on (or, refused by the form's
// check, stays with it), "Não" goes on without it, "Cancelar" stays with it as typed.
TEST_P(LeavingAnEdit, ContinuarAndVoltarAskAndEachAnswerDoesWhatItSays) {
    const LeaveCase c = GetParam();
    dialogs->answerEveryMessage();
    common::state().Objetivo = 0;
    int asked = 0, saved = 0;
    for (const forms::ChainStep step : forms::chainSteps(0)) {
        if (step == forms::ChainStep::StatementList)
            continue;
        if (!(c.forward ? forms::nextStep(step) : forms::previousStep(step)) &&
            step != forms::ChainStep::Entrg)
            continue;
        auto* record = dynamic_cast<forms::SingleRecordForm*>(openStep(step, chosenStatement));
        if (!record)
            continue;
        const std::string name = forms::chainStepName(step).toStdString();
        beginEdit(*record);
        const QString before = everythingStored(db());
        const Change change = changeRecord(*record);
        if (!change.field) {
            ADD_FAILURE() << name << ": nothing to change";
            continue;
        }
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, c.answer,
                               ui::YesNoCancel + ui::Question + ui::DefaultButton3,
                               QStringLiteral("VEQ"));
        QPushButton* button = c.forward ? record->cmdContinuar : record->cmdVoltar;
        if (step == forms::ChainStep::Entrg && !c.forward)
            button = record->cmdVoltar;
        click(button);
        ++asked;
        EXPECT_TRUE(dialogs->allShown()) << name << ": not asked";
        const QString after = everythingStored(db());
        switch (c.answer) {
        case ui::Cancel:
            EXPECT_TRUE(record->isLoaded()) << name;
            EXPECT_EQ(ui::Form::activeForm(), record) << name;
            EXPECT_EQ(shownBy(change.field).toUpper(), change.shown.toUpper()) << name;
            EXPECT_TRUE(record->cmdOk->isEnabled()) << name << ": no longer editing";
            EXPECT_EQ(after, before) << name;
            click(record->cmdCancelar);
            break;
        case ui::No:
            EXPECT_FALSE(record->isLoaded()) << name << ": still shown";
            EXPECT_EQ(after, before) << name;
            break;
        default:
            if (record->isLoaded() && ui::Form::activeForm() == record) {
                // Refused by the form's own check (the example statement's values): nothing
                // stored, the record as typed.
                EXPECT_EQ(after, before) << name;
                EXPECT_EQ(shownBy(change.field).toUpper(), change.shown.toUpper()) << name;
                click(record->cmdCancelar);
            } else {
                ++saved;
                EXPECT_NE(after, before) << name << ": nothing stored";
            }
            break;
        }
    }
    EXPECT_GE(asked, 7);
    if (c.answer == ui::Yes) {
        EXPECT_GE(saved, asked / 2) << "saved " << saved << " of " << asked;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySingleRecordForm, LeavingAnEdit,
                         ::testing::Values(LeaveCase{"ContinuarSim", true, ui::Yes},
                                           LeaveCase{"ContinuarNao", true, ui::No},
                                           LeaveCase{"ContinuarCancelar", true, ui::Cancel},
                                           LeaveCase{"VoltarSim", false, ui::Yes},
                                           LeaveCase{"VoltarNao", false, ui::No},
                                           LeaveCase{"VoltarCancelar", false, ui::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the operator closes the window: Ctrl+F4 from the field just changed, or the window's close
// button.
enum class Closing { CtrlF4, CloseButton };

class ClosingAnEdit : public Keys,
                      public ::testing::WithParamInterface<std::tuple<ui::MsgResult, Closing>> {};

// Closing a maintenance form's window over a record typed and not saved asks the same question:
// "Sim" presses its Ok (saved, back at the list; or refused by its check, or on to the record's
// next part, staying), "Não" goes back to the list without it, "Cancelar" stays with it.
TEST_P(ClosingAnEdit, TheQuestionIsAskedAndEachAnswerDoesWhatItSays) {
    const ui::MsgResult answer = std::get<0>(GetParam());
    const Closing closing = std::get<1>(GetParam());
    dialogs->answerEveryMessage();
    int asked = 0, saved = 0;
    QStringList unchanged;
    const auto look = [&](const QString& name, QWidget& screen) {
        auto* m = dynamic_cast<forms::MaintenanceForm*>(&screen);
        if (!m || !m->subWindow())
            return;
        const std::string where = name.toStdString();
        const QString before = everythingStored(db());
        const Change change = changeRecord(
            *m, [m] { return !m->isLoaded() || (m->tracker && m->tracker->differs()); });
        ASSERT_TRUE(m->isLoaded()) << where << ": the change left the form";
        if (!change.field) {
            unchanged << name;
            return;
        }
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, answer,
                               ui::YesNoCancel + ui::Question + ui::DefaultButton3,
                               QStringLiteral("VEQ"));
        if (closing == Closing::CtrlF4)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        else
            m->subWindow()->close();
        settle();
        ++asked;
        EXPECT_TRUE(dialogs->allShown()) << where << ": not asked";
        const QString after = everythingStored(db());
        switch (answer) {
        case ui::Cancel:
            EXPECT_TRUE(m->isLoaded()) << where;
            EXPECT_EQ(shownBy(change.field).toUpper(), change.shown.toUpper()) << where;
            EXPECT_EQ(after, before) << where;
            break;
        case ui::No:
            EXPECT_FALSE(m->isLoaded()) << where;
            EXPECT_NE(dynamic_cast<forms::ListForm*>(ui::Form::activeForm()), nullptr)
                << where << ": not back at the list";
            EXPECT_EQ(after, before) << where;
            break;
        default:
            if (!m->isLoaded()) {
                ++saved;
                EXPECT_NE(after, before) << where << ": left, nothing stored";
            }
            break;
        }
    };
    forEachChainScreen(look);
    // Two forms whose own change test stands still for what the operator can type here (a tank's
    // protection, a monitoring item whose verification says "nao").
    EXPECT_GE(asked, 14) << "nothing typed changed " << unchanged.join(u' ').toStdString();
    EXPECT_LE(unchanged.size(), 2) << unchanged.join(u' ').toStdString();
    // The example statement's values refuse some saves (each then stays, as typed).
    if (answer == ui::Yes) {
        EXPECT_GE(saved, 3) << "saved " << saved << " of " << asked;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMaintenanceForm, ClosingAnEdit,
                         ::testing::Combine(::testing::Values(ui::Yes, ui::No, ui::Cancel),
                                            ::testing::Values(Closing::CtrlF4,
                                                              Closing::CloseButton)),
                         [](const auto& info) {
                             const ui::MsgResult answer = std::get<0>(info.param);
                             const Closing closing = std::get<1>(info.param);
                             return std::string(answer == ui::Yes  ? "Sim"
                                                : answer == ui::No ? "Nao"
                                                                   : "Cancelar") +
                                    (closing == Closing::CtrlF4 ? "ByCtrlF4" : "ByCloseButton");
                         });

} // namespace
} // namespace veq::test
