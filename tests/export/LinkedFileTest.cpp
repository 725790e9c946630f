// Every file the program replaces that the operator made a symbolic link to a file elsewhere
// (absolute, relative, through a chain of links, or to a file not there yet): the program writes
// into the file the link leads to, which keeps its mode, owner, group, ACL and attributes; the
// link stays as the operator made it, and neither its folder nor the file's gets anything else.
#include "FileBytes.h"
#include "Frozen.h"
#include "Gui.h"
#include "MountedMedium.h"
#include "OperatorAccess.h"
#include "PrintFixture.h"
#include "ScriptedDialogs.h"
#include "WorkLeft.h"

#include "export/Merger.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/MailSettingsDialog.h"
#include "export/ui/Receipt.h"
#include "platform/mail/MailSession.h"
#include "platform/report/ReportError.h"
#include "platform/win/Settings.h"
#include "print/Receipt.h"
#include "print/frmImpressao.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include <sys/stat.h>

namespace veq::test {
namespace {

class LinkedFile : public PrintFixture {
public:
    void SetUp() override {
        PrintFixture::SetUp();
        // The files the links lead to on a medium of their own where one can be mounted.
        medium = std::make_unique<MountedMedium>(elsewhere.path(), "size=16m,mode=0755");
    }
    void TearDown() override {
        medium.reset();
        PrintFixture::TearDown();
    }

    QTemporaryDir exportDir;
    QTemporaryDir elsewhere;
    std::unique_ptr<MountedMedium> medium;
};

// One file the program replaces: where it is, how the program comes to write it as the operator
// makes it, and how its new bytes begin; and the same act when the file cannot be written, with
// the words the operator is shown then.
struct Replaced {
    const char* what;
    QString (*name)(LinkedFile&);
    void (*write)(LinkedFile&);
    QByteArray older;
    QByteArray written; // what the new file holds
    QString (*refused)(LinkedFile&);
};

// Every box shown, one after the other.
QString boxesShown(DialogScript& script) {
    QStringList prompts;
    for (const ScriptedDialogs::Shown& box : script->shown())
        prompts << box.prompt;
    return prompts.join(QStringLiteral("\n"));
}

// The e-mail settings dialog filled in and confirmed as the operator does it.
void fillMailSettings(exporting::ui::MailSettingsDialog& dialog) {
    dialog.show();
    const std::pair<QLineEdit*, const char*> typed[] = {
        {dialog.txtServidor, "smtp.depois.com.br"},
        {dialog.txtPorta, "465"},
        {dialog.txtRemetente, "posto@depois.com.br"},
        {dialog.txtUsuario, "posto"},
        {dialog.txtCaixaOrgao, "veq@depois.gov.br"}};
    for (const auto& [field, text] : typed) {
        select(field, Selection::AllByCtrlA);
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    click(dialog.cmdOk);
}

QString inSettingsFolder(const QString& name) {
    return QFileInfo(win::Settings::iniPath()).dir().filePath(name);
}

const Replaced kReplaced[] = {
    {"the submission file",
     [](LinkedFile& f) {
         return QDir(f.exportDir.path()).filePath(QStringLiteral("REUNIDO_12345678000195.TXT"));
     },
     [](LinkedFile& f) {
         const exporting::ExportOutcome outcome =
             exporting::exportStatement({101, 23}, f.exportDir.path());
         ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
         exporting::mergeSubmission(outcome.run);
     },
     "[EMPRS]\r\no envio de antes\r\n", "[EMPRS]\r\n101",
     [](LinkedFile& f) {
         const exporting::ExportOutcome outcome =
             exporting::exportStatement({101, 23}, f.exportDir.path());
         EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
         DialogScript script;
         script->answerEveryMessage();
         exporting::ui::ExportPanel panel;
         panel.folder = f.exportDir.path();
         panel.dbform = f.db;
         panel.escolhida = chosen({101, 23});
         exporting::ui::ReunirArquivos(outcome.run, panel);
         return boxesShown(script);
     }},
    {"the memorial printed as PDF",
     [](LinkedFile& f) {
         return QDir(f.pdfDir.path()).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));
     },
     [](LinkedFile&) {
         DialogScript script;
         script->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
         script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
         print::imprimirMemorial(chosen({101, 23}), {});
         script->verifyDone();
     },
     "%PDF-1.4 o memorial de antes\n%%EOF\n", "%PDF-",
     [](LinkedFile&) {
         DialogScript script;
         script->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
         script->answerEveryMessage();
         print::imprimirMemorial(chosen({101, 23}), {});
         return boxesShown(script);
     }},
    {"the receipt printed as PDF",
     [](LinkedFile& f) {
         return QDir(f.pdfDir.path()).filePath(QStringLiteral("Protocolo_VEQ_1010023.pdf"));
     },
     [](LinkedFile& f) {
         EXPECT_EQ(
             print::printReceipt(*f.db, {101, 23}, QStringLiteral("13/12/2026 09:05"), {}).pages,
             1);
     },
     "%PDF-1.4 o protocolo de antes\n%%EOF\n", "%PDF-",
     [](LinkedFile& f) {
         // What the dispatch shows of a receipt that could not be written.
         try {
             print::printReceipt(*f.db, {101, 23}, QStringLiteral("13/12/2026 09:05"), {});
         } catch (const report::ReportError& e) {
             return e.description();
         }
         return QString();
     }},
    {"the settings file, from the e-mail settings dialog",
     [](LinkedFile&) { return win::Settings::iniPath(); },
     [](LinkedFile&) {
         exporting::ui::MailSettingsDialog dialog(mail::MailSettings::fromSettings());
         fillMailSettings(dialog);
         EXPECT_FALSE(dialog.isVisible()) << dialog.lblAviso->text().toStdString();
     },
     "[General]\nDO_OPERADOR=antes\n", "AGENCY_MAILBOX=veq@depois.gov.br\n",
     [](LinkedFile&) {
         exporting::ui::MailSettingsDialog dialog(mail::MailSettings::fromSettings());
         fillMailSettings(dialog);
         EXPECT_TRUE(dialog.isVisible());
         return dialog.lblAviso->text();
     }},
    {"the record of the receipts, protocolos.ini",
     [](LinkedFile&) { return inSettingsFolder(QStringLiteral("protocolos.ini")); },
     [](LinkedFile& f) {
         EXPECT_EQ(exporting::ui::keepReceipt(
                       *f.db, {{101, 23}, QStringLiteral("13/12/2026 09:05"), std::nullopt}),
                   QString());
     },
     "[VEQ_9_9]\ndatahora=01/01/2020 08:00\n", "datahora=13/12/2026 09:05\n",
     [](LinkedFile& f) {
         return exporting::ui::keepReceipt(
             *f.db, {{101, 23}, QStringLiteral("13/12/2026 09:05"), std::nullopt});
     }},
};

// How the operator made the link: what it holds, given where the link is and its file.
struct LinkKind {
    const char* what;
    QString (*make)(const QString& link, const QString& file); // the link's text
    bool fileThere;                                            // the file it leads to exists
};

// Makes a symbolic link at `link` holding `text`.
void makeLink(const QString& text, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(link).constData()),
              0)
        << link.toStdString();
}

const LinkKind kKinds[] = {
    {"absolute", [](const QString&, const QString& file) { return file; }, true},
    {"relative",
     [](const QString& link, const QString& file) {
         return QFileInfo(link).dir().relativeFilePath(file);
     },
     true},
    {"a chain of two, the second relative",
     [](const QString&, const QString& file) {
         const QString bridge = file + QStringLiteral(".ponte");
         makeLink(QFileInfo(file).fileName(), bridge);
         return bridge;
     },
     true},
    // Writing through such a link makes the file where it points, as an editor or the shell
    // does; the link is never replaced by a file of its own.
    {"to a file not there yet", [](const QString&, const QString& file) { return file; }, false},
};

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Gives the file mode 0640, an ACL and an attribute of the operator's; empty when given, else
// why they cannot be given here.
QString shareTheFile(const QString& file) {
    if (::chmod(QFile::encodeName(file).constData(), 0640) != 0)
        return QStringLiteral("chmod failed");
    for (const AccessCase& access : operatorAccessCases())
        if (std::string(access.what) == "an ACL u:nobody:r" ||
            std::string(access.what) == "an attribute user.x")
            if (const QString why = access.give(file); !why.isEmpty())
                return why;
    return {};
}

TEST_F(LinkedFile, TheProgramWritesIntoTheFileTheLinkLeadsToAndTheLinkStays) {
    if (!medium->mounted())
        std::cout << "[   NOTE   ] no medium can be mounted here: the files the links lead to "
                     "are on the same disk\n";
    for (const Replaced& replaced : kReplaced) {
        for (const LinkKind& kind : kKinds) {
            SCOPED_TRACE(std::string(replaced.what) + ", a link " + kind.what);
            const QString name = replaced.name(*this);
            const QString file =
                QDir(elsewhere.path())
                    .filePath(QStringLiteral("alvo-") + QFileInfo(name).fileName());
            QFile::remove(name);
            for (const QString& entry : entriesOf(elsewhere.path()))
                QFile::remove(QDir(elsewhere.path()).filePath(entry));
            std::optional<SeenAccess> given;
            if (kind.fileThere) {
                writeBytes(file, replaced.older);
                if (const QString why = shareTheFile(file); !why.isEmpty())
                    std::cout << "[ SKIPPED  ] the access of the file: " << why.toStdString()
                              << '\n';
                else
                    given = accessSeen(file);
            }
            const QString text = kind.make(name, file);
            makeLink(text, name);
            const QStringList linkFolder = entriesOf(QFileInfo(name).absolutePath());
            const QStringList fileFolder = entriesOf(elsewhere.path());

            replaced.write(*this);

            struct stat link {};
            ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &link), 0);
            EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
            char held[4096] = {};
            const ssize_t size = ::readlink(QFile::encodeName(name).constData(), held, sizeof held);
            EXPECT_EQ(QString::fromLocal8Bit(held, int(std::max<ssize_t>(size, 0))), text);
            EXPECT_TRUE(bytesOf(file).contains(replaced.written))
                << bytesOf(file).left(200).toStdString();
            if (given) {
                EXPECT_EQ(accessSeen(file), *given);
            }
            EXPECT_EQ(entriesOf(QFileInfo(name).absolutePath()), linkFolder);
            QStringList made = fileFolder;
            if (!kind.fileThere)
                made << QFileInfo(file).fileName();
            made.sort();
            EXPECT_EQ(entriesOf(elsewhere.path()), made);
            EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
            QFile::remove(name);
            if (HasFailure())
                return;
        }
    }
}

// The file a link leads to, or its folder, marked immutable (chattr +i), which not even root may
// change: the file stays byte for byte as it was, the link stays, nothing of the program's is left
// beside either, and the words name what refused and why, never a want of permission.
TEST_F(LinkedFile, AFileOrFolderTheSystemKeepsFromChangeIsNamedWithWhyAndLeftAsItWas) {
    for (const bool folderMarked : {false, true}) {
        for (const Replaced& replaced : kReplaced) {
            SCOPED_TRACE(std::string(replaced.what) + (folderMarked ? ", its folder" : ", itself"));
            // On the disk: a medium of its own (tmpfs) may not keep the attribute.
            QTemporaryDir onDisk;
            const QString name = replaced.name(*this);
            const QString file =
                QDir(onDisk.path()).filePath(QStringLiteral("alvo-") + QFileInfo(name).fileName());
            QFile::remove(name);
            writeBytes(file, replaced.older);
            makeLink(file, name);
            const QStringList linkFolder = entriesOf(QFileInfo(name).absolutePath());
            const QStringList fileFolder = entriesOf(onDisk.path());
            QString words;
            {
                Frozen frozen(folderMarked ? onDisk.path() : file);
                if (!frozen.frozen())
                    GTEST_SKIP() << "the file system of " << onDisk.path().toStdString()
                                 << " does not keep the immutable attribute here (chattr +i "
                                    "needs root and a file system that keeps it)";
                words = replaced.refused(*this);
            }
            const QString marked =
                folderMarked
                    ? QStringLiteral("a pasta \"%1\" está marcada como imutável (atributo i, de "
                                     "chattr +i): o sistema não deixa criar, substituir nem apagar "
                                     "arquivos nela. Peça ao administrador do computador que "
                                     "retire essa marca (chattr -i \"%1\")")
                          .arg(QDir::toNativeSeparators(onDisk.path()))
                    : QStringLiteral("o arquivo \"%1\" é um atalho (link simbólico) para o arquivo "
                                     "\"%2\", e esse arquivo está marcado como imutável (atributo "
                                     "i, de chattr +i): o sistema não deixa alterá-lo nem "
                                     "substituí-lo, nem mesmo ao administrador. Peça ao "
                                     "administrador do computador que retire essa marca (chattr "
                                     "-i \"%2\")")
                          .arg(QDir::toNativeSeparators(name), QDir::toNativeSeparators(file));
            EXPECT_TRUE(words.contains(marked)) << words.toStdString();
            EXPECT_FALSE(words.contains(QStringLiteral("permissão"))) << words.toStdString();
            EXPECT_EQ(bytesOf(file), replaced.older);
            EXPECT_TRUE(QFileInfo(name).isSymLink());
            EXPECT_EQ(entriesOf(QFileInfo(name).absolutePath()), linkFolder);
            EXPECT_EQ(entriesOf(onDisk.path()), fileFolder);
            EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
            QFile::remove(name);
            if (HasFailure())
                return;
        }
    }
}

} // namespace
} // namespace veq::test
