// The receipt of a statement sent by e-mail, printed into a PDF when there is no printer.
#include "PrintFixture.h"

#include "OperatorAccess.h"

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "common/SharedState.h"
#include "print/Receipt.h"
#include "print/frmImpressao.h"

#include <QPushButton>

#include <QDir>
#include <QFile>
#include <iostream>
#include <sys/stat.h>

namespace veq::test {
namespace {

using ReceiptTest = PrintFixture;

TEST_F(ReceiptTest, ReceiptOfARegistrationToPdf) {
    const print::ReceiptResult r =
        print::printReceipt(*db, kKey, QStringLiteral("13/12/2026 09:05"), QString());
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(r.pdfPath, QDir(pdfDir.path()).filePath(QStringLiteral("Protocolo_VEQ_1010023.pdf")));
    ASSERT_TRUE(QFile::exists(r.pdfPath));
    const QString text = pdfText(r.pdfPath);
    for (const char* part : {"Protocolo de Envio do VEQ", "1010023", "AUTO POSTO TESTE LTDA",
                             "12.345.678/0001-95", "13/12/2026 09:05"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

// The header's "CNPJ/CPF" names each number and keeps them apart, or shows the one there is.
TEST_F(ReceiptTest, HeaderShowsCnpjAndCpfApart) {
    struct Case {
        db::Param cnpj;
        db::Param cpf;
        const char* header;
    };
    const Case cases[] = {
        {12345678000195LL, 98765432101LL, "CNPJ/CPF CNPJ 12.345.678/0001-95 / CPF 987.654.321-01"},
        {12345678000195LL, db::Param(), "CNPJ/CPF CNPJ 12.345.678/0001-95 Protocolo"},
        {db::Param(), 98765432101LL, "CNPJ/CPF CPF 987.654.321-01 Protocolo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        db->execute(QStringLiteral("UPDATE EMPRS SET CCGC = ?, CCPF = ?"), {c.cnpj, c.cpf});
        const print::ReceiptResult r =
            print::printReceipt(*db, kKey, QStringLiteral("13/12/2026 09:05"), QString());
        const QString text = pdfText(r.pdfPath).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.header))) << text.toStdString();
    }
}

TEST_F(ReceiptTest, ReceiptOfAMissingStatementWritesNothing) {
    const print::ReceiptResult r = print::printReceipt(*db, {9, 9}, QString(), QString());
    EXPECT_EQ(r.pages, 0);
    EXPECT_TRUE(r.pdfPath.isEmpty());
    EXPECT_TRUE(QDir(pdfDir.path()).isEmpty());
}

TEST_F(ReceiptTest, StatementListPrintingPrintsTheKeyItIsGiven) {
    DialogScript script;
    script->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
    script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
    print::imprimirMemorial(chosen({101, 23}), {});
    script->verifyDone();
    EXPECT_EQ(common::state().OrigemLista, 1);
    EXPECT_TRUE(QFile::exists(QDir(pdfDir.path()).filePath("Memorial_VEQ_1010023.pdf")));
    EXPECT_FALSE(print::frmImpressao::instance().isVisible());

    // The main screen's printing selection gets the print screen's grid to fill.
    print::frmImpressao& screen = print::frmImpressao::instance();
    EXPECT_EQ(print::mostrarTelaImpressao(), screen.fgrVEQi);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_FALSE(screen.Command6->isEnabled());
    test::click(screen.Command5);
}

struct FileState {
    unsigned mode = 0;
    ino_t inode = 0;
};

FileState stateOf(const QString& path) {
    struct stat about {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &about), 0) << path.toStdString();
    return {unsigned(about.st_mode & 07777), about.st_ino};
}

// The two printouts written as PDF files: the receipt and the memorial.
struct Printout {
    const char* name;
    void (*print)(db::Database&);
};
const Printout kPrintouts[] = {
    {"Protocolo_VEQ_1010023.pdf",
     [](db::Database& db) {
         EXPECT_EQ(print::printReceipt(db, PrintFixture::kKey, QStringLiteral("13/12/2026 09:05"),
                                       QString())
                       .pages,
                   1);
     }},
    {"Memorial_VEQ_1010023.pdf",
     [](db::Database&) {
         DialogScript script;
         script->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
         script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
         print::imprimirMemorial(chosen({101, 23}), {});
         script->verifyDone();
     }},
};

// A PDF printed again replaces the older one (written beside, renamed over it) and keeps who may
// read it: shared with a group as mode 640, it stays 640. A new one has the mode the umask gives.
TEST_F(ReceiptTest, APdfPrintedAgainKeepsTheModeOfTheOneItReplaces) {
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        const mode_t before = ::umask(mask);
        for (const Printout& printout : kPrintouts) {
            SCOPED_TRACE(std::string(printout.name) + " umask " + std::to_string(mask));
            const QString pdf = QDir(pdfDir.path()).filePath(QString::fromLatin1(printout.name));
            QFile::remove(pdf);
            printout.print(*db);
            EXPECT_EQ(stateOf(pdf).mode, 0666u & ~unsigned(mask));

            ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0640), 0);
            const FileState older = stateOf(pdf);
            printout.print(*db);
            const FileState replaced = stateOf(pdf);
            EXPECT_NE(replaced.inode, older.inode) << "the PDF was not written again";
            EXPECT_EQ(replaced.mode, 0640u);
            EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("1010023")));
        }
        ::umask(before);
    }
}

// What the operator gave a PDF to keep it from others or share it (0600, an ACL, an attribute,
// another group with 0640) stays when it is printed again, for the receipt and the memorial.
TEST_F(ReceiptTest, APdfPrintedAgainKeepsTheAccessTheOperatorGaveIt) {
    for (const AccessCase& access : operatorAccessCases()) {
        for (const Printout& printout : kPrintouts) {
            SCOPED_TRACE(std::string(printout.name) + ", " + access.what);
            const QString pdf = QDir(pdfDir.path()).filePath(QString::fromLatin1(printout.name));
            QFile::remove(pdf);
            printout.print(*db);
            if (const QString why = access.give(pdf); !why.isEmpty()) {
                std::cout << "[ SKIPPED  ] " << access.what << ": " << why.toStdString() << '\n';
                break;
            }
            const SeenAccess given = accessSeen(pdf);
            const FileState older = stateOf(pdf);
            printout.print(*db);
            EXPECT_NE(stateOf(pdf).inode, older.inode) << "the PDF was not written again";
            EXPECT_EQ(accessSeen(pdf), given);
            EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("1010023")));
        }
    }
}

} // namespace
} // namespace veq::test
