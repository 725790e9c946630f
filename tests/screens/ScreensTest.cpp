#include "LayoutCheck.h"
#include "ScreensFixture.h"

#include "forms/EntryForm.h"
#include "forms/SingleRecordForm.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HelpWindow.h"
#include "shell/F1_TelaPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <set>

using namespace Qt::StringLiterals;

namespace veq::test {
namespace {

class Screens : public ScreensFixture {};

void expectFramedWhole(const QString& name, QWidget& screen);

// Every form of the chain and each maintenance form its list opens, at 1024×768, with a
// filled statement: every caption fits, every child shows, every grid's headers and codes show.
TEST_F(Screens, EveryChainFormShowsEveryCaptionAndValueWhole) {
    std::set<QString> seen;
    forEachChainScreen([&](const QString& name, QWidget& screen) {
        seen.insert(name);
        const QStringList problems = layoutProblems(&screen);
        EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << ":\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
        expectFramedWhole(name, screen);
    });
    EXPECT_GE(seen.size(), 29u);
}

// Whatever the operation, every form of the chain heads itself with the statement it is part of.
TEST_F(Screens, EveryChainFormShowsItsStatementInItsHeaderWhateverTheOperation) {
    std::set<QString> seen;
    forEachChainScreen(
        [&](const QString& name, QWidget& screen) {
            const auto* form = qobject_cast<forms::EntryForm*>(&screen);
            ASSERT_TRUE(form) << name.toStdString();
            seen.insert(name);
            EXPECT_EQ(form->txtVEQ->text(), u"1050012"_s) << name.toStdString();
            // The example statement's company name, as stored and as the lists show it.
            EXPECT_EQ(form->txtRazaoSocil->text(), u"Ação drazaosocil"_s) << name.toStdString();
            EXPECT_EQ(form->txtAinfrm->text(), u"15/03/2026"_s) << name.toStdString();
        },
        /*newEntries=*/true);
    EXPECT_TRUE(seen.contains(u"frmVurezEflntLiqdoM-Incluir"_s));
    EXPECT_TRUE(seen.contains(u"frmVurezEflntLiqdoM"_s));
}

// Each form's window inside the frame: the program's icon, its whole title in its title bar,
// and no maximise button (its layout has one size).
void expectFramedWhole(const QString& name, QWidget& screen) {
    const auto* form = qobject_cast<ui::Form*>(&screen);
    if (!form || !form->subWindow())
        return;
    const QMdiSubWindow* sub = form->subWindow();
    EXPECT_EQ(sub->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey())
        << name.toStdString();
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint) << name.toStdString();
    QFont bold = sub->font();
    bold.setBold(true);
    // The title, the icon and the two buttons left (minimise, close).
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(sub->windowTitle()) + 3 * 20, sub->width())
        << name.toStdString() << ": " << sub->windowTitle().toStdString();
}

// The statement list, the establishment record and the purpose dialog, with a filled statement.
TEST_F(Screens, EveryRegisterFormShowsEveryCaptionAndValueWhole) {
    int seen = 0;
    forEachRegisterScreen([&](const QString& name, QWidget& screen) {
        ++seen;
        const QStringList problems = layoutProblems(&screen);
        EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << ":\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
    });
    EXPECT_EQ(seen, 3);
}

// The main screen and each of its panels, the print screen and the import screens.
TEST_F(Screens, TheMainScreenAndItsPanelsShowEveryCaptionAndValueWhole) {
    int seen = 0;
    forEachMainScreenPanel([&](const QString& name, QWidget& screen) {
        ++seen;
        const QStringList problems = layoutProblems(&screen);
        EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << ":\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
        // The agencies show a good part of their list.
        if (name == QStringLiteral("TelaPrincipal-Agencias")) {
            const auto& main = static_cast<const shell::F1_TelaPrincipal&>(screen);
            EXPECT_GT(main.fgr1->rowCount(), 6);
        }
    });
    EXPECT_GE(seen, 8);
}

// The same screens with the full statement: many rows in each list, every word of its fixed sets
// and the dictionaries' longest descriptions, every column's values and headings still whole.
TEST_F(Screens, WithTheFullStatementEveryScreenShowsItsCodesWhole) {
    fillFullStatement();
    std::set<QString> seen;
    const auto look = [&](const QString& name, QWidget& screen) {
        seen.insert(name);
        const QStringList problems = layoutProblems(&screen);
        EXPECT_TRUE(problems.isEmpty())
            << name.toStdString() << ":\n  " << problems.join(QStringLiteral("\n  ")).toStdString();
    };
    forEachChainScreen(look);
    forEachRegisterScreen(look);
    forEachMainScreenPanel(look);
    EXPECT_GE(seen.size(), 29u + 3u + 8u);
}

// The other controls the words of a refusal in `field` cover on `screen`.
QStringList controlsCovered(QWidget& screen, QLineEdit* field) {
    const QLabel* note = refusalWordsBeside(field);
    if (!note)
        return {QStringLiteral("(no words shown)")};
    const QRect words(note->mapTo(&screen, QPoint(0, 0)), note->size());
    QStringList covered;
    for (QWidget* other : screen.findChildren<QWidget*>()) {
        if (other == note || other == field || other->isWindow() || !other->isVisible() ||
            other->focusPolicy() == Qt::NoFocus || other->isAncestorOf(field) ||
            field->isAncestorOf(other))
            continue;
        if (QRect(other->mapTo(&screen, QPoint(0, 0)), other->size()).intersects(words))
            covered << other->objectName() + u' ' +
                           QString::fromLatin1(other->metaObject()->className());
    }
    return covered;
}

// Wherever a field's refusal shows its words, at 1024×768, they cover no other control: beside
// the field where there is room, else in the nearest free place of the form, else on a line at
// its foot.
TEST_F(Screens, TheWordsOfARefusalCoverNoOtherControl) {
    dialogs->answerEveryMessage();
    QStringList fieldsSeen;
    const auto look = [&](const QString& name, QWidget& screen) {
        // A record form opens its fields with Alterar; Cancelar gives them back unchanged.
        auto* record = dynamic_cast<forms::SingleRecordForm*>(&screen);
        const bool unlocked = record && record->cmdAlterar && record->cmdAlterar->isEnabled() &&
                              record->cmdAlterar->isVisible();
        if (unlocked)
            click(record->cmdAlterar);
        forEachRefusal(screen, [&](QLineEdit* field) {
            const QRect at(field->mapTo(&screen, QPoint(0, 0)), field->size());
            const QString fieldName =
                name + u'.' +
                (field->objectName().isEmpty() ? QStringLiteral("(%1,%2)").arg(at.x()).arg(at.y())
                                               : field->objectName());
            fieldsSeen << fieldName;
            const QStringList covered = controlsCovered(screen, field);
            EXPECT_TRUE(covered.isEmpty()) << fieldName.toStdString() << " covers "
                                           << covered.join(QStringLiteral(", ")).toStdString();
        });
        if (unlocked && record->cmdCancelar && record->cmdCancelar->isEnabled())
            click(record->cmdCancelar);
    };
    forEachChainScreen(look, true);
    forEachRegisterScreen(look);
    EXPECT_TRUE(fieldsSeen.contains(QStringLiteral("frmVurez.txtQAREACONST")))
        << fieldsSeen.join(QStringLiteral(" ")).toStdString();
}

// The manual has a part for every screen, where F1 opens it.
TEST_F(Screens, TheManualHasAPartForEveryScreen) {
    QFile manual(QFileInfo(TestProgramFolder::builtDatabasePath()).dir().filePath(
        ui::kManualFileName));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
    const QString html = QString::fromUtf8(manual.readAll());
    const auto expectPart = [&](const QString&, QWidget& screen) {
        const auto* form = qobject_cast<ui::Form*>(&screen);
        const QString topic = form ? form->helpTopic() : ui::kMainScreenTopic;
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(topic))) << topic.toStdString();
    };
    forEachChainScreen(expectPart);
    forEachRegisterScreen(expectPart);
}

// The screens target: each screen as the operator sees it, as a picture in VEQ_SCREENS_DIR.
// Among the tests (no folder named) the pictures go to a temporary folder: every screen, empty
// and filled, still has to render and be written.
TEST_F(Screens, Render) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QString folder = qEnvironmentVariable("VEQ_SCREENS_DIR");
    if (folder.isEmpty())
        folder = temporary.path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto save = [&](const QString& name, QWidget& screen) {
        EXPECT_TRUE(screen.window()->grab().save(QDir(folder).filePath(name + u".png"_s)));
    };
    forEachChainScreen(save);
    forEachRegisterScreen(save);
    forEachMainScreenPanel(save);
    // The lists again with the full statement, as "<screen>-full.png".
    fillFullStatement();
    const auto saveFull = [&](const QString& name, QWidget& screen) {
        save(name + u"-full"_s, screen);
    };
    forEachChainScreen(saveFull);
    forEachRegisterScreen(saveFull);
    forEachMainScreenPanel(saveFull);
}

} // namespace
} // namespace veq::test
