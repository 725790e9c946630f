#include "ShellFixture.h"

#include "common/SuggestionText.h"
#include "common/ui/StatementRows.h"
#include "export/Exporter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextRules.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace veq::test {
namespace {

using Panels = ShellFixture;

QString header(const QTableWidget* grid, int column) {
    return grid->horizontalHeaderItem(column) ? grid->horizontalHeaderItem(column)->text()
                                              : QString();
}

// Agencies.

TEST_F(Panels, TheAgenciesListShowsTheHeadOfficeFirstAndTheListedAgenciesByName) {
    {
        auto db = folder.open();
        // An agency numbered above the count is not listed, though its name sorts first.
        db->execute(QStringLiteral("INSERT INTO REGNL (NREGNL, DRESMDREGNL) VALUES (99, 'AAA')"));
    }
    ASSERT_TRUE(load());
    screen->PnAviso[0]->show();
    clickLabel(screen->lblAgenc);
    const QTableWidget* grid = screen->fgr1;
    EXPECT_TRUE(screen->PnAviso[1]->isVisible());
    EXPECT_FALSE(screen->PnAviso[0]->isVisible());
    ASSERT_EQ(grid->columnCount(), 9);
    const QStringList headers = {"Agência", "Endereço", "Número",     "Bairro", "CEP",
                                 "DDD",     "Telefone", "DDD do Fax", "Fax"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(header(grid, c), headers.at(c));

    // Agencies 0 to 46 less 0, 1, 2, 8 and 20, after the head office.
    ASSERT_EQ(grid->rowCount(), 42);
    const QStringList sede = {"SEDE",      "AV. DOS BANDEIRANTES",
                              "1200",      "ALTO DE PINHEIROS",
                              "05459-000", "011",
                              "3133-0000", "011",
                              "3133-0100"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(cell(grid, 0, c), sede.at(c)) << c;
    EXPECT_EQ(cell(grid, 1, 0), QStringLiteral("AMERICANA"));
    QStringList names;
    for (int r = 1; r < grid->rowCount(); ++r)
        names << cell(grid, r, 0);
    for (const char* never : {"AAA", "NÃO DEFINIDA", "DIRETORIA DE CONTROLE", "LABORATÓRIO CENTRAL",
                              "CENTRO DE TREINAMENTO", "SEDE"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(never))) << never;
    const int araraquara = names.indexOf(QStringLiteral("ARARAQUARA")) + 1;
    ASSERT_GT(araraquara, 0);
    EXPECT_EQ(cell(grid, araraquara, 7), QString()); // no fax
    EXPECT_EQ(cell(grid, araraquara, 8), QString());

    // Opening it again reads the table afresh.
    folder.open()->execute(
        QStringLiteral("UPDATE REGNL SET DRESMDREGNL = 'MATRIZ' WHERE NREGNL = 1"));
    clickLabel(screen->lblAgenc);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("MATRIZ"));
    EXPECT_EQ(grid->rowCount(), 42);
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    EXPECT_FALSE(screen->PnAviso[1]->isVisible());
}

// Suggestions.

class Suggestions : public ShellFixture {
protected:
    void open(int row) {
        clickLabel(screen->lblSugestoes);
        ASSERT_TRUE(screen->Frame1->isVisible());
        chooseRow(screen->fgrVEQ, row);
        QTest::mouseClick(screen->Command2, Qt::LeftButton);
        settle();
        ASSERT_TRUE(screen->PnAviso[0]->isVisible());
    }
    void write(const QString& text) {
        screen->Text1->setPlainText(text);
        QTest::mouseClick(screen->cmdInsere, Qt::LeftButton);
        settle();
    }
    QVariant stored(int nmuncp, int nseqnc) {
        return folder.open()->scalar(
            QStringLiteral("SELECT SUGESTAO FROM SUGESTOES WHERE NMUNCP = ? AND NSEQNC = ?"),
            {nmuncp, nseqnc});
    }
};

const QString kDeleteQuestion = QStringLiteral("Deseja Excluir a Sugestão deste VEQ?");

TEST_F(Suggestions, StatementsSharingACompanyNameKeepTheirOwnSuggestions) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    addStatement(101, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());

    open(0); // 100/1
    EXPECT_EQ(cell(screen->fgrVEQ, 0, 0), QStringLiteral("100"));
    EXPECT_EQ(header(screen->fgrVEQ, 1), QStringLiteral("Razão Social"));
    EXPECT_TRUE(screen->Text1->toPlainText().isEmpty());
    EXPECT_FALSE(screen->cmdExcluir->isEnabled());
    dialogs->expectMessage(QStringLiteral("O campo não pode estar em branco."), ui::Ok,
                           ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    write(QString());
    EXPECT_FALSE(stored(100, 1).isValid());
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."), ui::Ok,
                           ui::OkOnly | ui::Information, QStringLiteral("VEQ"));
    write(QStringLiteral("BOM"));
    EXPECT_EQ(stored(100, 1).toString(), QStringLiteral("BOM"));
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("BOM"));
    EXPECT_TRUE(screen->cmdExcluir->isEnabled());
    EXPECT_EQ(folder.open()->scalar(QStringLiteral(
                  "SELECT DRAZAOSOCIL || '/' || COD FROM SUGESTOES WHERE NMUNCP = 100")),
              QStringLiteral("POSTO X/0"));

    open(1); // 101/1, same company name: its own, empty suggestion
    EXPECT_TRUE(screen->Text1->toPlainText().isEmpty());
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    write(QStringLiteral("RUIM"));

    open(0);
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("BOM"));
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi alterada com Sucesso."), ui::Ok,
                           ui::OkOnly | ui::Information, QStringLiteral("VEQ"));
    write(QStringLiteral("   ")); // blanks are text
    EXPECT_EQ(stored(100, 1).toString(), QStringLiteral("   "));
    EXPECT_EQ(stored(101, 1).toString(), QStringLiteral("RUIM"));

    open(1);
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("RUIM"));
    // Excluir/Limpar asks first; Não keeps the suggestion and the text shown.
    dialogs->expectMessage(kDeleteQuestion, ui::No, ui::YesNo | ui::Question,
                           QStringLiteral("VEQ"));
    QTest::mouseClick(screen->cmdExcluir, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(101, 1).toString(), QStringLiteral("RUIM"));
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("RUIM"));
    EXPECT_TRUE(screen->cmdExcluir->isEnabled());
    dialogs->expectMessage(kDeleteQuestion, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi excluída com Sucesso."), ui::Ok,
                           ui::OkOnly | ui::Information, QStringLiteral("VEQ"));
    QTest::mouseClick(screen->cmdExcluir, Qt::LeftButton);
    settle();
    EXPECT_FALSE(stored(101, 1).isValid());
    EXPECT_EQ(stored(100, 1).toString(), QStringLiteral("   "));
    EXPECT_FALSE(screen->cmdExcluir->isEnabled());
}

TEST_F(Suggestions, AChangeThatFindsNoRowIsNotReportedAsDone) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    write(QStringLiteral("BOM"));
    // Deleted elsewhere while shown: the delete finds nothing to delete.
    folder.open()->execute(QStringLiteral("DELETE FROM SUGESTOES"));
    dialogs->expectMessage(kDeleteQuestion, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Não há sugestão deste VEQ a excluir."), ui::Ok,
                           ui::OkOnly | ui::Critical);
    QTest::mouseClick(screen->cmdExcluir, Qt::LeftButton);
    settle();
}

// The panel's filter is a rule of its box: typed, committed, pasted or dropped, an apostrophe
// becomes a backquote, a vertical bar is left out and a line break becomes a blank, the operator
// told with words beside the box; the words go with his next edit the box takes, and the
// suggestion is stored as the box shows it.
struct FilteredCase {
    const char* name;
    const char* given;
    const char* shown;
    QString words;
};
const QString kLineBreakWords = QStringLiteral(
    "A sugestão é guardada numa linha só: a quebra de linha foi trocada por um espaço.");
const FilteredCase kFiltered[] = {
    {"Apostrophe", "D'", "D`",
     QStringLiteral(
         "A sugestão não guarda o apóstrofo ('): ele foi trocado pelo acento grave (`).")},
    {"Bar", "A|", "A",
     QStringLiteral("A sugestão não guarda a barra vertical (|): ela foi retirada.")},
    {"BarAlone", "|", "",
     QStringLiteral("A sugestão não guarda a barra vertical (|): ela foi retirada.")},
    {"LineBreak", "PRAZO\n", "PRAZO ", kLineBreakWords},
    {"CarriageReturnAndLineFeed", "PRAZO\r\n", "PRAZO ", kLineBreakWords},
    {"CarriageReturn", "PRAZO\r", "PRAZO ", kLineBreakWords},
};

class SuggestionFilter : public Suggestions,
                         public ::testing::WithParamInterface<std::tuple<FilteredCase, Entry>> {
protected:
    // A line break typed is the Enter key.
    void give(const QString& text, Entry how) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n?|\n"));
        const qsizetype at = text.indexOf(lineBreak);
        if (how != Entry::Typed || at < 0) {
            enter(screen->Text1, text, how);
            return;
        }
        enter(screen->Text1, text.left(at), how);
        QTest::keyClick(screen->Text1, Qt::Key_Return);
        settle();
    }
};

TEST_P(SuggestionFilter, IsMetHoweverTheTextComesAndTold) {
    const auto& [c, how] = GetParam();
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    enter(screen->Text1, QStringLiteral("BOA "), Entry::Typed);
    give(QString::fromUtf8(c.given), how);
    const QString shown = QStringLiteral("BOA ") + QString::fromUtf8(c.shown);
    EXPECT_EQ(screen->Text1->toPlainText(), shown);
    EXPECT_EQ(refusalShown(), c.words);
    // Typed on, the text is taken: the words spoke of the edit before.
    type(screen->Text1, QStringLiteral("AGUA"));
    EXPECT_EQ(refusalShown(), QString());
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    QTest::mouseClick(screen->cmdInsere, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(100, 1).toString(), shown + QStringLiteral("AGUA"));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SuggestionFilter,
                         ::testing::Combine(::testing::ValuesIn(kFiltered),
                                            ::testing::ValuesIn(kEveryEntry)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    entryName(std::get<1>(info.param));
                         });

// Tab in the suggestion moves on to the next control, as in any text box: nothing is put into the
// suggestion, nothing is said, and Ctrl+Z still undoes what was typed.
TEST_F(Suggestions, TabMovesOnAndPutsNothingIn) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    type(screen->Text1, QStringLiteral("BOM"));
    QTest::keyClick(screen->Text1, Qt::Key_Tab);
    settle();
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("BOM"));
    // On to the panel's next control.
    EXPECT_NE(QApplication::focusWidget(), screen->Text1);
    EXPECT_TRUE(screen->PnAviso[0]->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(refusalShown(), QString());
    EXPECT_TRUE(dialogs->shown().empty());
    focus(screen->Text1);
    QTest::keyClick(screen->Text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(screen->Text1->toPlainText(), QString());
    QTest::keyClick(screen->Text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    QTest::mouseClick(screen->cmdInsere, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(100, 1).toString(), QStringLiteral("BOM"));
}

// A suggestion longer than the program keeps (a paste, say) is refused, whatever the panel held.
TEST_F(Suggestions, ASuggestionLongerThanTheProgramKeepsIsRefusedAndNothingStored) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    dialogs->expectMessage(QStringLiteral("A sugestão tem 65536 caracteres, mais do que os 65535 "
                                          "que o VEQ guarda. Encurte o texto e grave de novo."),
                           ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    write(QString(65536, QLatin1Char('x')));
    EXPECT_FALSE(stored(100, 1).isValid());
    EXPECT_EQ(screen->Text1->toPlainText().size(), 65536);
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    write(QString(65535, QLatin1Char('x')));
    EXPECT_EQ(stored(100, 1).toString().size(), 65535);
}

// A suggestion typed over two lines is shown and kept on one line, so that it exports as one
// record.
TEST_F(Suggestions, ASuggestionOfTwoLinesIsStoredAndExportedAsOneRecord) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    type(screen->Text1, QStringLiteral("MAIS PRAZO"));
    QTest::keyClick(screen->Text1, Qt::Key_Return);
    EXPECT_EQ(refusalShown(), kLineBreakWords);
    QTest::keyClicks(screen->Text1, QStringLiteral("POR FAVOR"));
    // Shown as it is stored.
    ASSERT_EQ(screen->Text1->toPlainText(), QStringLiteral("MAIS PRAZO POR FAVOR"));
    dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
    QTest::mouseClick(screen->cmdInsere, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(100, 1).toString(), QStringLiteral("MAIS PRAZO POR FAVOR"));

    QTemporaryDir out;
    const exporting::ExportOutcome exported = exporting::exportStatement({100, 1}, out.path());
    ASSERT_TRUE(exported.ok());
    const auto suggestions = std::find_if(
        exported.run.files.cbegin(), exported.run.files.cend(),
        [](const exporting::WrittenFile& written) { return written.table == "SUGESTOES"; });
    ASSERT_NE(suggestions, exported.run.files.cend());
    QFile file(suggestions->path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One record: the text on one line, the record's end after it.
    EXPECT_TRUE(bytes.startsWith("100\xAC"
                                 "1\xAC"
                                 "POSTO X\xAC"
                                 "MAIS PRAZO POR FAVOR\xAC"
                                 "0\r"))
        << bytes.toHex(' ').toStdString();

    // Read back on the screen, one line.
    open(0);
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("MAIS PRAZO POR FAVOR"));
}

// What the submission file cannot carry never reaches a suggestion.
TEST_F(Suggestions, APastedSuggestionKeepsOnlyWhatTheFileCarries) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("A¬B ✓ C"));
    focus(screen->Text1);
    dialogs->expectMessage(ui::kDroppedCharactersMessage);
    QTest::keyClick(screen->Text1, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("AB  C"));
}

// An accent given first after its letter ("Ja", then U+0303 and "o"), however it comes, composes
// with it: the suggestion is stored as the panel shows it ("Jão"), with no words, whether the
// panel has room or holds one character short of what the program keeps, which the text given is
// a character longer than.
TEST_F(Suggestions, AnAccentGivenAfterItsLetterIsStoredComposedEveryWay) {
    addStatement(100, 1, QStringLiteral("POSTO X"));
    ASSERT_TRUE(load());
    open(0);
    struct Case {
        const char* before;
        const char* given;
        const char* shown;
    };
    const Case cases[] = {
        {"São Ja", "\u0303o", "São Jão"},
        {"Cafe", "\u0301s", "Cafés"},
        {"Esperanc", "\u0327a", "Esperança"},
    };
    QString saved = QStringLiteral("Sua sugestão foi cadastrada com Sucesso.");
    for (const bool oneShort : {false, true}) {
        for (const Case& c : cases) {
            const QString shown = QString::fromUtf8(c.shown);
            // Words and blanks up to one character short of the longest suggestion kept.
            const qsizetype room = common::kSuggestionMaxLength - shown.size();
            const QString filler =
                oneShort ? QStringLiteral("muito bom ").repeated(room / 10 + 1).left(room)
                         : QString();
            for (const Entry how : kEveryEntry) {
                SCOPED_TRACE(std::string(c.shown) + " " + entryName(how) +
                             (oneShort ? " one short" : " with room"));
                focus(screen->Text1);
                QTest::keyClick(screen->Text1, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(screen->Text1, Qt::Key_Delete);
                if (oneShort)
                    enter(screen->Text1, filler, Entry::Paste);
                enter(screen->Text1, QString::fromUtf8(c.before), Entry::Typed);
                enter(screen->Text1, QString::fromUtf8(c.given), how);
                ASSERT_EQ(screen->Text1->toPlainText(), filler + shown);
                EXPECT_EQ(refusalShown(), QString());
                dialogs->expectMessage(saved);
                QTest::mouseClick(screen->cmdInsere, Qt::LeftButton);
                settle();
                EXPECT_EQ(stored(100, 1).toString(), filler + shown);
                EXPECT_TRUE(dialogs->allShown());
                saved = QStringLiteral("Sua sugestão foi alterada com Sucesso.");
            }
        }
    }
}

TEST_F(Suggestions, WithoutStatementsOnlyTheMessageIsShown) {
    ASSERT_TRUE(load());
    dialogs->expectMessage(QStringLiteral("É necessário cadastrar o VEQ"), ui::Ok,
                           ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    clickLabel(screen->lblSugestoes);
    EXPECT_FALSE(screen->Frame1->isVisible());
}

// Export panel.

class ExportPanel : public ShellFixture {
protected:
    void open() {
        addStatement(100, 5, QStringLiteral("POSTO B"), 1);
        ASSERT_TRUE(load());
        clickLabel(screen->lblGerco);
        chooseRow(screen->fgrVEQ, 0);
        QTest::mouseClick(screen->Command2, Qt::LeftButton);
        settle();
        ASSERT_TRUE(screen->Picture6->isVisible());
    }

    // A key typed as the operator types it: an open pop-up (a completion list) has the
    // keyboard, else the focused control.
    static void typeKey(Qt::Key key, const QString& text = {}) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
        settle();
    }
    static void typeText(const QString& text) {
        for (const QChar ch : text)
            typeKey(static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch));
    }
};

// Letters typed into the folder box (it only shows the folder) reach none of the main screen's
// own keys: no screen opens and the program goes on.
TEST_F(ExportPanel, LettersTypedIntoTheFolderBoxDoNothing) {
    open();
    const QString folder = screen->Dir1->text();
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    QTest::mouseClick(screen->Dir1, Qt::LeftButton);
    settle();
    ASSERT_TRUE(screen->Dir1->hasFocus());
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        SCOPED_TRACE(letter);
        QTest::keyClick(screen->Dir1, letter);
        QTest::keyClick(screen->Dir1, letter, Qt::ShiftModifier);
        settle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(ended.count(), 0);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_TRUE(screen->Picture6->isVisible());
        EXPECT_EQ(screen->Dir1->text(), folder);
    }
    // The box still lets its text be copied.
    QTest::keyClick(screen->Dir1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(screen->Dir1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder);
}

// The folder chooser takes a path typed into it as any chooser does: its completion list gets
// the keys typed while it is open, Esc closes the list alone, and Enter chooses the folder.
TEST_F(ExportPanel, TheFolderChooserTakesAPathTypedIntoIt) {
    open();
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("saida/sub")));
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("saidas")));
    const QString wanted = QDir(base.path()).filePath(QStringLiteral("saida"));

    QString typed;
    bool listShown = false;
    bool listClosedByEsc = false;
    bool chooserOpenAfterEsc = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!chooser || !chooser->isVisible())
            return;
        poll.stop();
        // The window manager activates the box it shows.
        QApplication::setActiveWindow(chooser);
        settle();
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!box) {
            ADD_FAILURE() << "the chooser opens with no box to type in";
            chooser->reject();
            return;
        }
        box->selectAll();
        typeText(base.path() + QStringLiteral("/sai"));
        listShown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
        typeText(QStringLiteral("da"));
        typed = box->text();
        if (QApplication::activePopupWidget()) {
            typeKey(Qt::Key_Escape);
            listClosedByEsc = QApplication::activePopupWidget() == nullptr;
        }
        chooserOpenAfterEsc = chooser->isVisible();
        typeKey(Qt::Key_Return);
        if (chooser->isVisible())
            chooser->reject();
    });
    poll.start();
    dialogs->expectRealFolderChooser();
    QTest::mouseClick(screen->cmdPasta, Qt::LeftButton);
    settle();

    EXPECT_EQ(typed.toStdString(), wanted.toStdString());
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(listClosedByEsc);
    EXPECT_TRUE(chooserOpenAfterEsc);
    EXPECT_EQ(screen->Dir1->text().toStdString(), wanted.toStdString());
}

TEST_F(Panels, TheConfirmedRowsKeyIsTheStatementExported) {
    addStatement(100, 5, QStringLiteral("POSTO B"), 1);
    addStatement(7, 12, QStringLiteral("POSTO A"), 7);
    std::vector<shell::ExportRequest> requests;
    shell::hooks().exportStatement = [&](const shell::ExportRequest& r) {
        requests.push_back(r);
        r.hidePanel();
        return false;
    };
    ASSERT_TRUE(load());
    clickLabel(screen->lblGerco);
    const QTableWidget* grid = screen->fgrVEQ;
    ASSERT_EQ(grid->rowCount(), 2);
    const QStringList expected[] = {{"POSTO A", "7", "12", "7"},
                                    {"POSTO B", "100", "5", "A EXPORTAR"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cell(grid, r, c), expected[r].at(c));
    EXPECT_EQ(header(grid, 3), QStringLiteral("Situação"));
    EXPECT_TRUE(screen->lblSelecioneVEQ->isVisible());
    EXPECT_FALSE(screen->Command2->isEnabled());

    chooseRow(screen->fgrVEQ, 1);
    EXPECT_TRUE(screen->Command2->isEnabled());
    EXPECT_FALSE(screen->lblSelecioneVEQ->isVisible());
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    EXPECT_TRUE(screen->Picture6->isVisible());
    EXPECT_FALSE(screen->Frame1->isVisible());
    EXPECT_TRUE(screen->cmdExportar->isEnabled());

    // The folder is chosen in the folder box; its files are listed.
    QTemporaryDir target;
    QFile file(QDir(target.path()).filePath(QStringLiteral("ja-estava.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs->expectFolder(target.path());
    QTest::mouseClick(screen->cmdPasta, Qt::LeftButton);
    EXPECT_EQ(screen->Dir1->text(), target.path());
    ASSERT_EQ(screen->File1->count(), 1);

    // With OrigemLista left at 1 the panel still exports the row confirmed in it.
    common::state().OrigemLista = 1;
    QTest::mouseClick(screen->cmdExportar, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].escolhida.key(), (common::StatementKey{100, 5}));
    EXPECT_EQ(requests[0].escolhida.RazaoSocial, QStringLiteral("POSTO B"));
    EXPECT_EQ(requests[0].folder, target.path());
    EXPECT_EQ(requests[0].pBar1, screen->pBar1);
    EXPECT_FALSE(screen->Picture6->isVisible());

    // The label again: OrigemLista back to 0, and the statement confirmed still the one chosen,
    // in its new place once another stored meanwhile sorts before it.
    addStatement(8, 1, QStringLiteral("POSTO AB"), 1);
    clickLabel(screen->lblGerco);
    EXPECT_EQ(common::state().OrigemLista, 0);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(cell(grid, 2, 0), QStringLiteral("POSTO B"));
    EXPECT_TRUE(screen->Command2->isEnabled());
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    QTest::mouseClick(screen->cmdExportar, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].escolhida.key(), (common::StatementKey{100, 5}));
}

TEST_F(Panels, ACancelledFolderChoiceKeepsTheFolder) {
    ASSERT_TRUE(load());
    const QString before = screen->exportFolder();
    dialogs->expectFolder(QString());
    EXPECT_FALSE(screen->frmSelDir());
    EXPECT_EQ(screen->exportFolder(), before);
}

TEST_F(Panels, AFolderThatCannotBeReadAsksForTheDiskette) {
    ASSERT_TRUE(load());
    dialogs->expectFolder(QStringLiteral("/no/such/folder"));
    dialogs->expectMessage(QStringLiteral("Insira o Disquete"), ui::Ok, ui::OkOnly | ui::Critical);
    screen->frmSelDir();
    EXPECT_EQ(screen->exportFolder(), QDir::currentPath());
}

TEST_F(Panels, WithoutStatementsTheExportFrameShowsOnlyItsHeader) {
    ASSERT_TRUE(load());
    dialogs->expectMessage(QStringLiteral("É necessário cadastrar o VEQ"), ui::Ok,
                           ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    clickLabel(screen->lblGerco);
    EXPECT_TRUE(screen->Frame1->isVisible());
    EXPECT_EQ(screen->fgrVEQ->rowCount(), 0);
}

// Printing selection.

TEST_F(Panels, ThePrintingListCarriesEachStatementsKey) {
    addStatement(5, 12, QStringLiteral("POSTO B"));
    addStatement(100, 1, QStringLiteral("POSTO A"));
    ui::FlexGrid fgrVEQi;
    shell::hooks().showPrintingScreen = [&] { return &fgrVEQi; };
    ASSERT_TRUE(load());
    common::state().OrigemLista = 1;
    clickLabel(screen->lblImprimir);
    EXPECT_EQ(common::state().OrigemLista, 0);
    EXPECT_FALSE(ui::hourglassShown());
    ASSERT_EQ(fgrVEQi.rowCount(), 2);
    EXPECT_EQ(cell(&fgrVEQi, 1, 0), QStringLiteral("POSTO B"));
    EXPECT_EQ(cell(&fgrVEQi, 1, 1), QStringLiteral("5"));
    EXPECT_EQ(cell(&fgrVEQi, 1, 2), QStringLiteral("12"));
    EXPECT_EQ(common::rowKey(&fgrVEQi, 1), (common::StatementKey{5, 12}));
    EXPECT_EQ(common::rowKey(&fgrVEQi, 0), (common::StatementKey{100, 1}));
    EXPECT_EQ(header(&fgrVEQi, 2), QStringLiteral("Sequência"));
}

// With nothing to print, the print screen says why and closes: left open, it sat unseen behind
// the main screen, where the box had opened.
TEST_F(Panels, WithoutStatementsThePrintingScreenSaysSoAndCloses) {
    QWidget printScreen;
    auto* fgrVEQi = new ui::FlexGrid(&printScreen);
    shell::hooks().showPrintingScreen = [&] {
        printScreen.show();
        return fgrVEQi;
    };
    ASSERT_TRUE(load());
    dialogs->expectMessage(QStringLiteral("É necessário cadastrar o VEQ"), ui::Ok,
                           ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    clickLabel(screen->lblImprimir);
    EXPECT_EQ(fgrVEQi->rowCount(), 0);
    EXPECT_FALSE(printScreen.isVisible());
    EXPECT_FALSE(ui::hourglassShown());
}

} // namespace
} // namespace veq::test
