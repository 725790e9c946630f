#pragma once

// What the tests of the work done on the operator's database through the main screen share (an
// import, with the dated copy it takes): the statements a database holds, a page damaged as a
// failing disk leaves it, an import as the operator runs it, and the program closed.

#include "DatabaseFileFixture.h"
#include "SubmissionLines.h"
#include "app/Wiring.h"
#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/ui/Form.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

namespace veq::test {

class DatabaseWork : public DatabaseFile {
protected:
    void TearDown() override {
        ui::destroyFormInstances();
        app::removeHooks();
        DatabaseFile::TearDown();
    }

    // The names of the statements in the database, in their order.
    static QStringList statements(db::Database& db) {
        const db::Recordset rows =
            db.query(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS ORDER BY NMUNCP, NSEQNC"));
        QStringList names;
        for (int row = 0; row < rows.recordCount(); ++row)
            names << rows.at(row, 0).toString();
        return names;
    }

    // 16 bytes of the file at `path` flipped at `offset`, as a failing disk leaves them.
    static void damageAt(const QString& path, qsizetype offset) {
        QByteArray bytes = bytesOf(path);
        ASSERT_GT(bytes.size(), offset + 16);
        for (qsizetype i = offset; i < offset + 16; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        writeBytes(path, bytes);
    }

    // Importar on the import screen the main screen opens, over a folder with a whole
    // submission file of statement 123/`nseqnc` named `name`, as the operator does it: `boxes`
    // expects what is shown once the operator answers Sim to "Continuar Importação?".
    void importAFolder(int nseqnc, const QString& name, const std::function<void()>& boxes) {
        app::installHooks(*screen);
        QTemporaryDir files;
        ASSERT_TRUE(files.isValid());
        writeBytes(
            QDir(files.path()).filePath(QStringLiteral("REUNIDO_11222333000181.TXT")),
            submissionBytes(submissionHead(123, nseqnc, QStringLiteral("11222333000181"), name)));
        dialogs->expectInput(QStringLiteral("Digite a senha:"),
                             win::Settings::value(win::SettingKey::ImportAccessCode));
        QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
        settle();
        auto& import = ui::instance<import::ui::frmImportacao>();
        ASSERT_TRUE(import.isLoaded());
        auto& chooser = ui::instance<import::ui::frmImportacaoDir>();
        chooser.Load();
        chooser.Dir1->setPath(files.path());
        click(chooser.cmdProcr);
        dialogs->expectMessage(QStringLiteral("Continuar Importação?"), ui::Yes);
        boxes();
        click(import.cmdImprt);
        EXPECT_TRUE(dialogs->allShown());
        click(import.cmdFechr);
    }

    // Ends the running main screen, as the operator closes the program.
    void closeProgram() {
        ui::destroyFormInstances();
        app::removeHooks();
        common::state().dbform.reset();
        screen.reset();
        common::resetState();
    }
};

} // namespace veq::test
