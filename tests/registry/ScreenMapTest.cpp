#include "core/TableRegistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The tables a screen writes, as the screen map names them: the backquoted names in the last
// cell of each row of its tables.
QStringList tablesNamedAsWritten(const QString& map) {
    QStringList names;
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    for (const QString& line : map.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|')) || line.startsWith(QStringLiteral("|---")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (cells.isEmpty())
            continue;
        for (auto m = quoted.globalMatch(cells.last()); m.hasNext();)
            names << m.next().captured(1);
    }
    return names;
}

TEST(ScreenMap, EveryTableAScreenWritesIsATableOfTheRegistry) {
    QFile file(QStringLiteral(VEQ_SCREEN_MAP));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << VEQ_SCREEN_MAP;
    const QStringList names = tablesNamedAsWritten(QString::fromUtf8(file.readAll()));
    ASSERT_GT(names.size(), 40) << "the screen map's tables were not found";
    for (const QString& name : names)
        EXPECT_NE(veq::core::findTable(name), nullptr)
            << name.toStdString() << " is no table of the registry";
    EXPECT_TRUE(names.contains(QStringLiteral("TB_VEQpMOVMN")))
        << "the purpose dialog's table is missing from the map";
}

TEST(ScreenMap, AnUnknownTableInTheMapIsFound) {
    const QStringList names = tablesNamedAsWritten(
        QStringLiteral("| title | class | writes |\n|---|---|---|\n"
                       "| Selecione | `reg::frmVEQp` | `TB_VEQ`, `EMPRS` (status) |\n"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("TB_VEQ"), QStringLiteral("EMPRS")}));
    EXPECT_EQ(veq::core::findTable(names.first()), nullptr);
}

} // namespace
