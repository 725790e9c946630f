// The receipt of a statement sent by e-mail, printed into a PDF when there is no printer.
#include "PrintFixture.h"

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "common/SharedState.h"
#include "print/Receipt.h"
#include "print/frmImpressao.h"

#include <QPushButton>

#include <QDir>
#include <QFile>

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
    print::imprimirMemorial({101, 23});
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

} // namespace
} // namespace veq::test
