#include "EnvironmentFixture.h"

#include "forms/Chain.h"
#include "forms/ListForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/SingleRecordForm.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <set>

using namespace veq;
using forms::ChainStep;

namespace {

// Esc on every form where the operator edits a record: the maintenance form behind each list of
// the chain and each single-record form of the chain. With a drop-down list open, Esc closes
// only the list; otherwise it gives up the edit as Cancelar does.
class EscapeOnEveryFormTest : public test::EnvironmentFixture,
                              public ::testing::WithParamInterface<ChainStep> {
protected:
    void SetUp() override {
        EnvironmentFixture::SetUp();
        common::state().Objetivo = 0; // every step of the chain
    }

    // Reaches the step's form along the chain's own navigation and starts editing a record
    // there: Incluir on a list opens its maintenance form; on a single-record form, Incluir,
    // or Alterar when the record exists. Returns the form being edited.
    ui::Form* startEditing(ChainStep step) {
        forms::ChainForm* form = reach(step);
        if (!form)
            return nullptr;
        if (auto* list = dynamic_cast<forms::ListForm*>(form)) {
            test::click(list->cmdIncluir);
            return dynamic_cast<forms::MaintenanceForm*>(ui::Form::activeForm());
        }
        if (auto* record = dynamic_cast<forms::SingleRecordForm*>(form)) {
            test::click(record->cmdIncluir->isEnabled() ? record->cmdIncluir : record->cmdAlterar);
            return record->cmdOk->isEnabled() ? record : nullptr;
        }
        return nullptr;
    }

    // The step's form, reached along the chain's own navigation.
    forms::ChainForm* reach(ChainStep step) {
        ui::Form* first = &show<forms::station::frmVurezRespnContt>();
        if (step != ChainStep::RespnContt && !forms::goTo(*first, step))
            return nullptr;
        test::settle();
        auto* form = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
        return form && form->chainStep() == step ? form : nullptr;
    }

    // Every cell a list's grid shows.
    static QStringList cells(const forms::ListForm& list) {
        QStringList all;
        for (int row = 0; row < list.fgrList->Rows(); ++row)
            for (int col = 0; col < list.fgrList->Cols(); ++col)
                all << list.fgrList->TextMatrix(row, col);
        return all;
    }

    static bool usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

    // The first field of the form, in its order, that the operator can type into.
    static QLineEdit* firstTextField(ui::Form* form) {
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
            if (auto* edit = qobject_cast<QLineEdit*>(w);
                edit && usable(edit) && !edit->isReadOnly() && edit->parent() &&
                !qobject_cast<QComboBox*>(edit->parentWidget()))
                return edit;
        return nullptr;
    }

    // The first drop-down list of the form, in its order, that holds entries to choose from.
    // A list that fills when it gets the focus (the municipalities) is given it to fill.
    static QComboBox* firstDropDown(ui::Form* form) {
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
            auto* combo = qobject_cast<QComboBox*>(w);
            if (!combo || !usable(combo))
                continue;
            if (combo->count() <= 1) {
                test::focus(combo);
                test::settle();
            }
            if (combo->count() > 1)
                return combo;
        }
        return nullptr;
    }

    static int filledLists(ui::Form* form) {
        int filled = 0;
        for (QComboBox* combo : form->findChildren<QComboBox*>())
            filled += combo->count() > 1 ? 1 : 0;
        return filled;
    }

    // What every field of the form holds, to see that nothing typed was lost.
    static QStringList contents(ui::Form* form) {
        QStringList all;
        for (QLineEdit* edit : form->findChildren<QLineEdit*>())
            all << edit->text();
        for (QComboBox* combo : form->findChildren<QComboBox*>())
            all << combo->currentText();
        return all;
    }

    static QPushButton* cancelarOf(ui::Form* form) {
        if (auto* m = dynamic_cast<forms::MaintenanceForm*>(form))
            return m->cmdCancelar;
        if (auto* r = dynamic_cast<forms::SingleRecordForm*>(form))
            return r->cmdCancelar;
        return nullptr;
    }
};

std::string stepName(const ::testing::TestParamInfo<ChainStep>& info) {
    // One form serves the stock control of both kinds of tank.
    const std::string name = forms::chainStepName(info.param).toStdString();
    if (info.param == ChainStep::ContrEstqSubtr)
        return name + "_Subterraneo";
    if (info.param == ChainStep::ContrEstqAereo)
        return name + "_Aereo";
    return name;
}

std::vector<ChainStep> everyFormOfTheChain() {
    std::vector<ChainStep> steps = forms::chainSteps(0);
    steps.erase(steps.begin()); // the statement list edits no record
    return steps;
}

// The forms of the chain that hold one record of the statement; the others are lists, each with
// a maintenance form behind it.
const std::set<ChainStep> kSingleRecordForms = {
    ChainStep::RespnContt,     ChainStep::Vurez,          ChainStep::UsoOcupcSolo,
    ChainStep::ContrEstqSubtr, ChainStep::ContrEstqAereo, ChainStep::AreaServc,
    ChainStep::PrevnAcidn,     ChainStep::Entrg,
};

// The forms whose record has no drop-down list to choose from.
const std::set<ChainStep> kFormsWithoutADropDown = {
    ChainStep::Vurez,          ChainStep::UsoOcupcSolo, ChainStep::ContrEstqSubtr,
    ChainStep::ContrEstqAereo, ChainStep::AreaServc,    ChainStep::PrevnAcidn,
    ChainStep::Entrg,
};

bool holdsOneRecord(ChainStep step) {
    return kSingleRecordForms.count(step) != 0;
}
bool hasNoDropDown(ChainStep step) {
    return kFormsWithoutADropDown.count(step) != 0;
}

std::vector<ChainStep> formsOfTheChainWhere(bool (*kept)(ChainStep)) {
    std::vector<ChainStep> steps;
    for (const ChainStep step : everyFormOfTheChain())
        if (kept(step))
            steps.push_back(step);
    return steps;
}

// Each case below runs on the forms it applies to, so none is skipped.
class EscapeWithADropDownTest : public EscapeOnEveryFormTest {};
class FormWithoutADropDownTest : public EscapeOnEveryFormTest {};
class ClosingAMaintenanceWindowTest : public EscapeOnEveryFormTest {};

TEST_P(EscapeWithADropDownTest, EscWithADropDownOpenClosesOnlyTheList) {
    ui::Form* form = startEditing(GetParam());
    ASSERT_NE(form, nullptr) << "no record being edited";
    const int listsFilledBefore = filledLists(form);
    QComboBox* combo = firstDropDown(form);
    ASSERT_NE(combo, nullptr) << "the form has no drop-down list";
    test::focus(combo);
    // Another entry, as the operator picks it; a list filled only now (the municipalities) is
    // opened holding nothing chosen, as it is found, since its choice asks for more.
    if (filledLists(form) == listsFilledBefore)
        QTest::keyClick(combo, Qt::Key_Down);
    test::settle();
    const QStringList typed = contents(form);
    test::focus(combo);

    QTest::keyClick(combo, Qt::Key_F4);
    test::settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "F4 opened no list";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    test::settle();

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(form->isLoaded()) << "Esc closed the form";
    EXPECT_EQ(ui::Form::activeForm(), form);
    EXPECT_TRUE(cancelarOf(form)->isVisible());
    EXPECT_EQ(contents(form), typed);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), form->window());
    dialogs->verifyDone();
}

// A form taken for one without a drop-down list would leave its lists' Esc untried.
TEST_P(FormWithoutADropDownTest, HasNoDropDownList) {
    ui::Form* form = startEditing(GetParam());
    ASSERT_NE(form, nullptr) << "no record being edited";
    EXPECT_EQ(firstDropDown(form), nullptr)
        << "the form has a drop-down list: its Esc belongs among EscapeWithADropDownTest's forms";
}

// Esc right after typing, before the field is left: what was typed is dropped with the edit.
TEST_P(EscapeOnEveryFormTest, EscWithoutADropDownGivesUpTheEditAsCancelar) {
    const ChainStep step = GetParam();
    ui::Form* form = startEditing(step);
    ASSERT_NE(form, nullptr) << "no record being edited";
    ASSERT_EQ(dynamic_cast<forms::SingleRecordForm*>(form) != nullptr, holdsOneRecord(step))
        << "the form is not of the kind holdsOneRecord() gives";
    QLineEdit* field = firstTextField(form);
    const QString before = field ? field->text() : QString();
    if (field)
        test::type(field, QStringLiteral("1"));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->window(), form->window());

    QTest::keyClick(focused, Qt::Key_Escape);
    test::settle();

    if (auto* record = dynamic_cast<forms::SingleRecordForm*>(form)) {
        // The record is shown again as stored, out of editing.
        ASSERT_TRUE(record->isLoaded());
        EXPECT_FALSE(record->cmdOk->isEnabled());
        EXPECT_FALSE(record->cmdCancelar->isEnabled());
        if (field) {
            EXPECT_EQ(field->text(), before);
        }
    } else {
        // The maintenance form is gone and its list, of the same step, is back.
        EXPECT_FALSE(form->isLoaded());
        auto* list = dynamic_cast<forms::ListForm*>(ui::Form::activeForm());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->chainStep(), step);
    }
    dialogs->verifyDone();
}

// The window's close button and Ctrl+F4 on a maintenance form with nothing typed: the form is
// gone and its list, of the same step, is back with the rows it showed, nothing stored.
TEST_P(ClosingAMaintenanceWindowTest, ClosingAMaintenanceWindowGoesBackToTheList) {
    const ChainStep step = GetParam();
    forms::ChainForm* reached = reach(step);
    ASSERT_NE(reached, nullptr);
    auto* list = dynamic_cast<forms::ListForm*>(reached);
    ASSERT_NE(list, nullptr) << "the form is not a list";
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+F4" : "close button");
        const QStringList shown = cells(*list);
        test::click(list->cmdIncluir);
        auto* form = dynamic_cast<forms::MaintenanceForm*>(ui::Form::activeForm());
        ASSERT_NE(form, nullptr) << "Incluir opened no maintenance form";
        if (byKey) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            ASSERT_EQ(focused->window(), form->window());
            QTest::keyClick(focused, Qt::Key_F4, Qt::ControlModifier);
        } else {
            form->subWindow()->close();
        }
        test::settle();

        EXPECT_FALSE(form->isLoaded());
        auto* back = dynamic_cast<forms::ListForm*>(ui::Form::activeForm());
        ASSERT_NE(back, nullptr) << "the frame was left without the list";
        EXPECT_EQ(back->chainStep(), step);
        EXPECT_EQ(cells(*back), shown);
        dialogs->verifyDone();
        list = back;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, EscapeOnEveryFormTest,
                         ::testing::ValuesIn(everyFormOfTheChain()), stepName);
INSTANTIATE_TEST_SUITE_P(EveryForm, EscapeWithADropDownTest,
                         ::testing::ValuesIn(formsOfTheChainWhere([](ChainStep s) {
                             return !hasNoDropDown(s);
                         })),
                         stepName);
INSTANTIATE_TEST_SUITE_P(EveryForm, FormWithoutADropDownTest,
                         ::testing::ValuesIn(formsOfTheChainWhere(hasNoDropDown)), stepName);
INSTANTIATE_TEST_SUITE_P(EveryForm, ClosingAMaintenanceWindowTest,
                         ::testing::ValuesIn(formsOfTheChainWhere([](ChainStep s) {
                             return !holdsOneRecord(s);
                         })),
                         stepName);

} // namespace
