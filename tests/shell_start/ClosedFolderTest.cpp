// A program folder some folders below one the operator may not enter: the start ends, in a few
// seconds, with the box that names that folder, and makes nothing. Root enters any folder: there
// the test runs again as another user.
#include "DatabaseFileFixture.h"

#include <QElapsedTimer>

namespace veq::test {
namespace {

class ClosedFolderAbove : public DatabaseFile, public ::testing::WithParamInterface<int> {};

TEST_P(ClosedFolderAbove, EndsTheStartWithTheBoxThatNamesIt) {
    if (runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    // The program folder GetParam() folders below the closed one.
    const QString closed = QDir(folder.root()).filePath(QStringLiteral("fechada"));
    QString program = closed;
    for (int level = 1; level < GetParam(); ++level)
        program = QDir(program).filePath(QStringLiteral("nivel-%1").arg(level));
    program = QDir(program).filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString templatePath =
        QDir(program).filePath(QFileInfo(folder.templatePath()).fileName());
    ASSERT_TRUE(QFile::copy(folder.templatePath(), templatePath));
    qputenv("VEQ_PROGRAM_DIR", program.toLocal8Bit());
    const QByteArray before = bytesOf(folder.databasePath());
    const QStringList entries = dataFolder();
    ASSERT_TRUE(QFile::setPermissions(closed, QFile::WriteOwner));
    struct Reopened {
        QString folder;
        ~Reopened() {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } reopened{closed};

    dialogs->expectMessage(
        QStringLiteral(
            "O programa VEQ não pode ler o banco de dados do programa \"%1\", sem o qual "
            "ele não pode criar, atualizar nem conferir o banco de dados \"%2\": o seu "
            "usuário não tem permissão para entrar na pasta \"%3\", onde fica esse "
            "arquivo.\r\nPeça ao administrador do computador que dê ao seu usuário permissão "
            "para entrar nessa pasta (ou que instale o programa de novo numa "
            "pasta que o seu usuário possa ler) e abra o programa de novo. Nenhum banco "
            "de dados foi criado nem alterado.")
            .arg(native(templatePath), native(folder.databasePath()), native(closed)),
        ui::Ok, ui::OkOnly | ui::Critical);
    QElapsedTimer took;
    took.start();
    load();
    EXPECT_LT(took.elapsed(), 10000) << "the start took long to name the closed folder";
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before);
    EXPECT_EQ(dataFolder(), entries);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClosedFolderAbove, ::testing::Values(2, 5), [](const auto& info) {
    return "ProgramFolder" + std::to_string(info.param) + "LevelsBelow";
});

} // namespace
} // namespace veq::test
