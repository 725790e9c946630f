// The order the keyboard goes through the fields of every entry of the chain: a new entry (or,
// where the statement's one record exists already, its alteration) starts in the form's first
// field, and Tab goes from field to field as the operator reads the form: down the rows, left to
// right along a row.

#include "ScreensFixture.h"

#include "core/TableRegistry.h"
#include "forms/AddressBlock.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veq::test {
namespace {

// The example statement with telephones and coordinates the forms take as they are (its
// one-digit area codes are refused on leaving, which would hold Tab in the field).
class TabOrder : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        for (const core::Table* table : core::tablesInMergeOrder())
            for (const core::Column& column : table->columns) {
                const char* value =
                    column.name.startsWith(u"NDDD"_s) ? "11"
                    : column.name.startsWith(u"NTELFN"_s) || column.name.startsWith(u"NFAX"_s) ||
                            column.name == u"NTELEX"_s || column.name.startsWith(u"NCELL"_s) ||
                            column.name == u"NPAGER"_s
                        ? "32345678"
                        : nullptr;
                if (value)
                    db().execute(u"UPDATE %1 SET %2 = ?"_s.arg(table->name, column.name),
                                 {QString::fromLatin1(value).toInt()});
            }
        // Coordinates are optional; the example's are no place in the state.
        db().execute(u"UPDATE EMPRS SET QLATTD = NULL, QLONGT = NULL"_s);
    }
};

// The fields the operator types into or chooses from (push buttons and grids are no fields).
bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QListWidget*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) ||
           (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QPushButton*>(w));
}

bool takesTab(const QWidget* w, const QWidget* form) {
    return w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !qobject_cast<const QComboBox*>(w->parentWidget());
}

// Tab enters a group of options at its chosen one (the arrow keys move within the group): the
// group's other options are not Tab's to reach.
bool reachedThroughItsGroup(const QWidget* option, const QList<QWidget*>& visited) {
    if (!qobject_cast<const QRadioButton*>(option))
        return false;
    return std::any_of(visited.begin(), visited.end(), [&](const QWidget* w) {
        return qobject_cast<const QRadioButton*>(w) && w->parentWidget() == option->parentWidget();
    });
}

// A combo box's own line edit is the combo box.
QWidget* fieldOf(QWidget* w) {
    if (w && qobject_cast<QComboBox*>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

QRect placeOf(const QWidget* w, const QWidget* form) {
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

// Fields whose tops lie this close are one row; a row's fields are read left to right.
constexpr int kRowTolerance = 8;

// The fields as the form is read: rows from the top (a field whose top lies within the
// tolerance of a row's first top is on that row), each row from the left.
QList<QWidget*> inReadingOrder(QList<QWidget*> fields, const QWidget* form) {
    std::stable_sort(fields.begin(), fields.end(), [&](const QWidget* a, const QWidget* b) {
        return placeOf(a, form).top() < placeOf(b, form).top();
    });
    QList<QWidget*> ordered;
    for (qsizetype first = 0; first < fields.size();) {
        const int rowTop = placeOf(fields[first], form).top();
        qsizetype end = first;
        while (end < fields.size() && placeOf(fields[end], form).top() <= rowTop + kRowTolerance)
            ++end;
        QList<QWidget*> row = fields.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(), [&](const QWidget* a, const QWidget* b) {
            return placeOf(a, form).left() < placeOf(b, form).left();
        });
        ordered << row;
        first = end;
    }
    return ordered;
}

// The field's name as the operator reads it: its own caption, else the label at its left on its
// row, else the label just above it.
QString nameOf(const QWidget* w, const QWidget* form) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return u"\"%1\""_s.arg(b->text().remove(u'&'));
    const QRect at = placeOf(w, form);
    const QLabel* best = nullptr;
    int bestDistance = 1 << 30;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(form) || label->text().isEmpty())
            continue;
        const QRect l = placeOf(label, form);
        int distance = -1;
        if (std::abs(l.center().y() - at.center().y()) <= at.height() && l.right() <= at.left() + 4)
            distance = at.left() - l.right();
        else if (l.bottom() <= at.top() + 4 && l.left() < at.right() && l.right() > at.left())
            distance = 1000 + at.top() - l.bottom();
        if (distance >= 0 && distance < bestDistance) {
            best = label;
            bestDistance = distance;
        }
    }
    const QString kind = QString::fromLatin1(w->metaObject()->className()).section(u':', -1);
    if (!best)
        return u"%1 at %2,%3"_s.arg(kind).arg(at.left()).arg(at.top());
    return u"%1 \"%2\""_s.arg(kind, best->text().remove(u'&').simplified());
}

// Presses the form's button with this caption when it can be pressed; the form then active.
ui::Form* pressOn(ui::Form& form, const QString& caption) {
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == caption && button->isEnabled() && button->isVisibleTo(&form)) {
            click(button);
            return ui::Form::activeForm();
        }
    return nullptr;
}

// The fields Tab is to visit, in reading order.
QList<QWidget*> fieldsOf(ui::Form& form) {
    QList<QWidget*> fields;
    for (QWidget* w : form.findChildren<QWidget*>())
        if (isField(w) && takesTab(w, &form))
            fields << w;
    return inReadingOrder(fields, &form);
}

bool sameOptionGroup(const QWidget* a, const QWidget* b) {
    return a == b ||
           (qobject_cast<const QRadioButton*>(a) && qobject_cast<const QRadioButton*>(b) &&
            a->parentWidget() == b->parentWidget());
}

// Where a new entry starts: the form's first field.
QStringList startProblems(ui::Form& form) {
    const QList<QWidget*> fields = fieldsOf(form);
    if (fields.isEmpty())
        return {u"no field to type into"_s};
    QWidget* at = fieldOf(QApplication::focusWidget());
    if (at && sameOptionGroup(at, fields.first()))
        return {};
    return {u"a new entry starts in %1, not in the first field %2"_s.arg(
        at && at->window() == form.window() ? nameOf(at, &form) : u"no field"_s,
        nameOf(fields.first(), &form))};
}

// From the first field, each Tab that goes back up or leftwards, and each field Tab never
// reaches before it leaves the fields for the buttons.
QStringList tabProblems(ui::Form& form) {
    const QList<QWidget*> fields = fieldsOf(form);
    if (fields.isEmpty())
        return {};
    QStringList problems;
    focus(fields.first());
    QWidget* at = fieldOf(QApplication::focusWidget());
    QList<QWidget*> visited;
    for (int step = 0; at && fields.contains(at) && !visited.contains(at) && step < 80; ++step) {
        visited << at;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* next = fieldOf(QApplication::focusWidget());
        if (fields.contains(next) && !visited.contains(next) &&
            fields.indexOf(next) < fields.indexOf(at))
            problems << u"Tab from %1 goes back to %2"_s.arg(nameOf(at, &form),
                                                             nameOf(next, &form));
        at = next;
    }
    for (QWidget* field : fields)
        if (!visited.contains(field) && !reachedThroughItsGroup(field, visited))
            problems << u"Tab never reaches %1"_s.arg(nameOf(field, &form));
    return problems;
}

QString classNameOf(const QWidget& w) {
    return QString::fromLatin1(w.metaObject()->className()).section(u':', -1);
}

// Leaves an entry as the operator does, with Esc (a second Esc where the first only gave up a
// change), back on the form it was opened from.
void leaveEntry(ui::Form& entry, ui::Form& from) {
    for (int i = 0; i < 2 && ui::Form::activeForm() == &entry && entry.isLoaded(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        if (&entry == &from)
            break;
    }
    if (ui::Form::activeForm() != &from) {
        if (&entry != &from && entry.isLoaded())
            entry.Unload();
        // Back on the form it was opened from, handed the statement as going back hands it.
        auto* opened = dynamic_cast<forms::EntryForm*>(&entry);
        auto* opener = dynamic_cast<forms::EntryForm*>(&from);
        if (opened && opener)
            opened->handOverTo(*opener);
        from.Show();
        settle();
    }
}

// Every entry of the chain: a new one (Incluir, where the form offers it) starts in the form's
// first field; in a filled one (Alterar, whose values pass every field's check) Tab goes through
// the fields in reading order and reaches each of them.
TEST_F(TabOrder, EveryEntryStartsInItsFirstFieldAndTabReadsTheForm) {
    QStringList problems;
    int entries = 0;
    forEachChainScreen([&](const QString& name, QWidget& screen) {
        auto* form = dynamic_cast<forms::ChainForm*>(&screen);
        if (!form) // a maintenance form: reached through its list below
            return;
        for (const QString& caption : {u"&Incluir"_s, u"&Alterar"_s}) {
            ui::Form* entry = pressOn(*form, caption);
            if (!entry)
                continue;
            ++entries;
            const QString entryName = entry == form ? name : classNameOf(*entry);
            QStringList found;
            if (caption == u"&Incluir"_s)
                found << startProblems(*entry);
            if (caption == u"&Alterar"_s)
                found << tabProblems(*entry);
            for (const QString& problem : found)
                problems << u"%1 (%2): %3"_s.arg(entryName, QString(caption).remove(u'&'), problem);
            leaveEntry(*entry, *form);
        }
        // A list whose options say what the entry is for (tank or compartment, responsible or
        // contacts): each option's new entry. The list is built anew each time it shows again.
        const auto optionsOf = [](ui::Form& list) {
            QList<QRadioButton*> options;
            for (QRadioButton* option : list.findChildren<QRadioButton*>())
                if (option->isEnabled() && option->isVisibleTo(&list))
                    options << option;
            return options;
        };
        const qsizetype count = optionsOf(*form).size();
        for (qsizetype i = 0; i < count; ++i) {
            const QList<QRadioButton*> options = optionsOf(*form);
            if (i >= options.size())
                break;
            const QString option = options[i]->text();
            QTest::mouseClick(options[i], Qt::LeftButton, {}, QPoint(6, options[i]->height() / 2));
            settle();
            if (ui::Form* entry = pressOn(*form, u"&Incluir"_s)) {
                ++entries;
                for (const QString& problem : startProblems(*entry))
                    problems << u"%1 (Incluir, %2): %3"_s.arg(
                        entry == form ? name : classNameOf(*entry), option, problem);
                leaveEntry(*entry, *form);
            }
        }
        // The first option again, as the list opens.
        if (const QList<QRadioButton*> options = optionsOf(*form); !options.isEmpty()) {
            QTest::mouseClick(options[0], Qt::LeftButton, {}, QPoint(6, options[0]->height() / 2));
            settle();
        }
    });
    EXPECT_GE(entries, 25);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();
}

// The establishment record, as the statement list's Alterar opens it.
TEST_F(TabOrder, TheEstablishmentRecordReadsInOrder) {
    QStringList problems;
    bool seen = false;
    forEachRegisterScreen([&](const QString& name, QWidget& screen) {
        auto* form = qobject_cast<ui::Form*>(&screen);
        if (name != u"frmVEQCadast"_s || !form)
            return;
        seen = true;
        problems = tabProblems(*form);
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();
}

// Where the design gives the order outright, Tab keeps it: the responsible's section goes from the
// name through the documents and the address to the telephones and e-mail.
TEST_F(TabOrder, TheResponsibleSectionKeepsItsDesignedOrder) {
    ui::unloadMdiChildren(area);
    auto& form = show<forms::station::frmVurezRespnContt>();
    ASSERT_NE(pressOn(form, u"&Alterar"_s), nullptr);
    const forms::AddressBlock& b = *form.block;
    const QList<QWidget*> designed = {
        form.txtDRESPN, form.txtNRG, form.txtDRGORGAO, form.txtIUF, form.txtCCPF,
        b.txtDLOGRD,    b.txtNLOGRD, b.txtDLOGRDCOMPM, b.txtCCEP,   b.txtDBAIRR,
        b.cmbNMUNCP,    b.txtNDDD,   b.txtNTELFN,      b.txtNFAX,   b.txtDEMAIL};
    focus(designed.first());
    QStringList expected;
    QStringList visited;
    for (QWidget* field : designed) {
        expected << nameOf(field, &form);
        visited << nameOf(fieldOf(QApplication::focusWidget()), &form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    EXPECT_EQ(visited.join(u" → "_s).toStdString(), expected.join(u" → "_s).toStdString());
}

} // namespace
} // namespace veq::test
