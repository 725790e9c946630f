#include "ScreensFixture.h"

#include "core/TableRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextEdit>
#include <set>

namespace veq::test {
namespace {

// Older imports and the original program's database keep a missing text as the word "Null",
// written in whatever case the file had it.
class StoredNullWord : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        storeTheWordForEveryText();
        settle();
    }

    // Every text of the statement that names no row (no key, no relation) holds the word.
    void storeTheWordForEveryText() {
        static const QString kSpellings[] = {QStringLiteral("Null"), QStringLiteral("NULL"),
                                             QStringLiteral("null")};
        int n = 0;
        for (const core::Table* table : core::tablesInMergeOrder()) {
            QStringList naming = table->primaryKey + table->existenceKey + table->uniqueColumns;
            for (const core::ForeignKey& fk : table->foreignKeys)
                naming += fk.columns;
            for (const core::Column& column : table->columns) {
                if (!column.isText() || naming.contains(column.name, Qt::CaseInsensitive))
                    continue;
                db().execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table->name, column.name),
                             {kSpellings[n++ % 3]});
            }
        }
    }
};

// What a screen shows of the word: "widget: text" for each visible widget that shows it.
QStringList wordShown(QWidget& screen) {
    static const QRegularExpression word(QStringLiteral("\\bnull\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList shown;
    const auto check = [&](QWidget* widget, const QString& text) {
        if (widget->isVisibleTo(&screen) && word.match(text).hasMatch())
            shown << QStringLiteral("%1 %2: %3")
                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                              widget->objectName(), text);
    };
    for (QLineEdit* field : screen.findChildren<QLineEdit*>())
        check(field, field->text());
    for (QComboBox* list : screen.findChildren<QComboBox*>())
        check(list, list->currentText());
    for (QLabel* label : screen.findChildren<QLabel*>())
        check(label, label->text());
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        check(button, button->text());
    for (QPlainTextEdit* memo : screen.findChildren<QPlainTextEdit*>())
        check(memo, memo->toPlainText());
    for (QTextEdit* memo : screen.findChildren<QTextEdit*>())
        check(memo, memo->toPlainText());
    for (QTableWidget* grid : screen.findChildren<QTableWidget*>())
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c))
                    check(grid, QStringLiteral("[%1,%2] %3").arg(r).arg(c).arg(item->text()));
    return shown;
}

// Every screen opened on such a statement: the chain's forms and the maintenance form each list
// opens, the statement list and the establishment record, the main screen's panels.
TEST_F(StoredNullWord, NoScreenShowsIt) {
    std::set<QString> seen;
    const auto look = [&](const QString& name, QWidget& screen) {
        seen.insert(name);
        const QStringList shown = wordShown(screen);
        EXPECT_TRUE(shown.isEmpty())
            << name.toStdString() << ":\n  " << shown.join(QStringLiteral("\n  ")).toStdString();
    };
    forEachChainScreen(look);
    forEachRegisterScreen(look);
    forEachMainScreenPanel(look);
    EXPECT_GE(seen.size(), 29u + 3u + 8u);
}

} // namespace
} // namespace veq::test
