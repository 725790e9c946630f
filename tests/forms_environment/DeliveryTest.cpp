#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezEntrg.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace veq;
using forms::environment::frmVurezEntrg;

namespace {

class DeliveryTest : public test::EnvironmentFixture {
protected:
    frmVurezEntrg& open() { return show<frmVurezEntrg>(); }
    void addDelivery(int anexo, int quantidade) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, "
                                    "DCARGO, NRG, IANEXO, NQUANT) VALUES (?, ?, ?, 'JOSE', "
                                    "'DIRETOR', 123456789, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, anexo, quantidade});
    }
    QString stored() {
        return value(QStringLiteral("SELECT DNOME || '/' || DCARGO || '/' || NRG || '/' || "
                                    "IANEXO || '/' || NQUANT || '/' || AINFRM FROM TB_POSTOENTRG"))
            .toString();
    }
    static void fill(frmVurezEntrg& f) {
        f.txtDNOME->setText(QStringLiteral("MARIA"));
        f.txtDCARGO->setText(QStringLiteral("GERENTE"));
        f.txtNRG->setText(QStringLiteral("12345"));
        test::click(f.optANEXO[0]);
        f.txtNQUANT->setText(QStringLiteral("2"));
    }
};

TEST_F(DeliveryTest, OpensEmptyAndSavesTheDeclaration) {
    auto& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Entrega do Quadrivel de Rarevo de Combustíveis"));
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_FALSE(f.cmdAlterar->isEnabled());
    EXPECT_FALSE(f.fra3->isEnabled());
    EXPECT_FALSE(f.optANEXO[0]->isChecked());
    EXPECT_FALSE(f.optANEXO[1]->isChecked());
    EXPECT_FALSE(f.txtNQUANT->isEnabled());

    test::click(f.cmdIncluir);
    EXPECT_EQ(f.mode(), common::includeOf());
    EXPECT_EQ(f.focusWidget(), f.txtDNOME);
    test::type(f.txtDNOME, QStringLiteral("D'AVILA"));
    test::type(f.txtDCARGO, QStringLiteral("SOCIO"));
    // The identity document takes only digits, and more than 32 bits of them.
    test::type(f.txtNRG, QStringLiteral("98a"));
    test::clickAtCaret(f.txtNRG);
    test::type(f.txtNRG, QStringLiteral("7654321 0x"));
    EXPECT_EQ(f.txtNRG->text(), QStringLiteral("9876543210"));
    test::click(f.optANEXO[0]);
    EXPECT_TRUE(f.txtNQUANT->isEnabled());
    test::type(f.txtNQUANT, QStringLiteral("3"));
    // The letter refused at the end of the document is told once by the save.
    dialogs->expectMessageContaining(QStringLiteral("Campo \"RG\": o que foi digitado não foi "
                                                    "aceito, e o campo ficou com \"9876543210\""));
    test::click(f.cmdOk);
    expectInformation(QStringLiteral("Incluído com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("D`AVILA/SOCIO/9876543210/-1/3/2026-03-15"));
    EXPECT_FALSE(f.fra3->isEnabled());
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);

    // Alterar to "Não": the quantity empties and 0 / False are stored, replacing the row.
    test::click(f.cmdAlterar);
    EXPECT_EQ(f.mode(), common::alterOf());
    test::click(f.optANEXO[1]);
    EXPECT_EQ(f.txtNQUANT->text(), QString());
    EXPECT_FALSE(f.txtNQUANT->isEnabled());
    expectInformation(QStringLiteral("Alterado com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("D`AVILA/SOCIO/9876543210/0/0/2026-03-15"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOENTRG")), 1);
}

// The RG is the same document as the responsible person's: written with its punctuation, typed
// or pasted, it is taken as its digits and stored as them.
TEST_F(DeliveryTest, TheRgWrittenWithItsPunctuationIsStoredAsItsDigits) {
    for (const test::Entry how : {test::Entry::Typed, test::Entry::Paste, test::Entry::Drop}) {
        SCOPED_TRACE(test::entryName(how));
        db().execute(QStringLiteral("DELETE FROM TB_POSTOENTRG"));
        auto& f = open();
        test::click(f.cmdIncluir);
        fill(f);
        f.txtNRG->clear();
        test::enter(f.txtNRG, QStringLiteral("12.345.678-9"), how);
        EXPECT_EQ(f.txtNRG->text(), QStringLiteral("123456789"));
        EXPECT_EQ(test::refusalShown(), QString());
        expectInformation(QStringLiteral("Incluído com Sucesso."));
        test::click(f.cmdOk);
        EXPECT_EQ(value(QStringLiteral("SELECT NRG FROM TB_POSTOENTRG")).toLongLong(), 123456789);
        f.Unload();
    }
}

TEST_F(DeliveryTest, LoadsTheStoredAnswer) {
    // Any value but 0 answers "Sim", as a yes/no column reads.
    struct Case {
        int anexo;
        int quantidade;
        bool sim;
        QString shown;
    } cases[] = {{-1, 3, true, QStringLiteral("3")},
                 {0, 0, false, QString()},
                 {1, 2, true, QStringLiteral("2")}};
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOENTRG"));
        addDelivery(c.anexo, c.quantidade);
        auto& f = open();
        EXPECT_EQ(f.optANEXO[0]->isChecked(), c.sim) << c.anexo;
        EXPECT_EQ(f.optANEXO[1]->isChecked(), !c.sim) << c.anexo;
        EXPECT_EQ(f.txtNQUANT->text(), c.shown) << c.anexo;
        EXPECT_EQ(f.txtNRG->text(), QStringLiteral("123456789"));
        EXPECT_FALSE(f.cmdIncluir->isEnabled());
        EXPECT_TRUE(f.cmdExcluir->isEnabled());
        f.Unload();
    }
}

TEST_F(DeliveryTest, ExcluirRemovesTheRowWithoutASuccessBox) {
    addDelivery(-1, 3);
    auto& f = open();
    dialogs->expectMessage(QStringLiteral("Deseja Excluir os Ítens?."), ui::No,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOENTRG")), 1);
    dialogs->expectMessage(QStringLiteral("Deseja Excluir os Ítens?."), ui::Yes);
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOENTRG")), 0);
    EXPECT_EQ(f.txtDNOME->text(), QString());
    EXPECT_FALSE(f.optANEXO[0]->isChecked());
    EXPECT_FALSE(f.optANEXO[1]->isChecked());
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_FALSE(f.cmdExcluir->isEnabled());
}

TEST_F(DeliveryTest, CancelarKeepsTheChosenOption) {
    auto& f = open();
    test::click(f.cmdIncluir);
    fill(f);
    test::click(f.cmdCancelar);
    EXPECT_EQ(f.txtDNOME->text(), QString());
    EXPECT_TRUE(f.optANEXO[0]->isChecked());
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOENTRG")), 0);
}

TEST_F(DeliveryTest, ValidationReportsTheFirstFailingCheckInOrder) {
    auto& f = open();
    test::click(f.cmdIncluir);
    struct Case {
        std::function<void()> spoil;
        QString message;
        int style;
        QWidget* field;
    } cases[] = {
        {[&] {
             f.txtDNOME->clear();
             f.txtNRG->clear();
         },
         QStringLiteral("Preenchimento obrigatório do campo Nome"), ui::OkOnly + ui::Critical,
         f.txtDNOME},
        {[&] { f.txtDCARGO->clear(); },
         QStringLiteral("Preenchimento obrigatório do Cargo do Representante do Empreendimento"),
         ui::OkOnly, f.txtDCARGO},
        {[&] { f.txtNRG->clear(); }, QStringLiteral("Preenchimento obrigatório do campo RG"),
         ui::OkOnly + ui::Critical, f.txtNRG},
        {[&] {
             f.optANEXO[0]->setValue(false);
             f.txtNQUANT->clear();
         },
         QStringLiteral("Preenchimento obrigatório da existência ou não de documentos anexos"),
         ui::OkOnly + ui::Critical, f.optANEXO[1]},
        {[&] { f.txtNQUANT->setText(QStringLiteral("0000")); },
         QStringLiteral("Preenchimento incorreto da quantidade de anexos: com documentos "
                        "anexos, a quantidade é de 1 ou mais."),
         ui::OkOnly + ui::Critical, f.txtNQUANT},
        {[&] { f.txtNQUANT->clear(); },
         QStringLiteral("Preenchimento obrigatório da quantidade de anexos"),
         ui::OkOnly + ui::Critical, f.txtNQUANT},
    };
    for (const Case& c : cases) {
        fill(f);
        c.spoil();
        dialogs->expectMessage(c.message, ui::Ok, c.style);
        test::click(f.cmdOk);
        // The check puts the focus on its field, where it stays.
        EXPECT_EQ(f.focusWidget(), c.field) << c.message.toStdString();
        EXPECT_TRUE(f.cmdOk->isEnabled()) << c.message.toStdString();
        EXPECT_TRUE(c.field->isEnabled()) << c.message.toStdString();
    }
    // A title of its own only on the boxes that set one.
    const auto& shown = dialogs->shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("VEQ"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTOENTRG")), 0);
    // Blanks pass; "Não" stores no quantity.
    fill(f);
    f.txtDNOME->setText(QStringLiteral("  "));
    test::click(f.optANEXO[1]);
    expectInformation(QStringLiteral("Incluído com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(), QStringLiteral("  /GERENTE/12345/0/0/2026-03-15"));
}

} // namespace

namespace {

// A save the engine refuses keeps the stored row, writes nothing and leaves what was typed. The
// box's first words name the cause where it is known (another program holding the database);
// only a refusal of no known cause is called unforeseen, and the engine's own text never shows.
TEST_F(DeliveryTest, AFailedSaveKeepsTheStoredRowAndTheTypedValues) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<db::Database>()> refuse; // what keeps the save out
        QString firstLine;
    } const cases[] = {
        {"UnforeseenRefusal",
         [&] {
             db().execute(QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON TB_POSTOENTRG "
                                         "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
             return std::unique_ptr<db::Database>();
         },
         QStringLiteral("Ocorreu um erro não previsto no banco de dados.")},
        {"DatabaseInUseByAnotherProgram",
         [&] {
             auto other = folder->open();
             other->begin();
             return other;
         },
         QStringLiteral("Nada foi gravado: o banco de dados está em uso por outro "
                        "programa. Feche o outro programa que o usa e tente de novo.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM TB_POSTOENTRG"));
        addDelivery(-1, 3);
        auto& f = open();
        test::click(f.cmdAlterar);
        test::typeAtEnd(f.txtDNOME, QStringLiteral(" NETO"));
        const std::unique_ptr<db::Database> holder = c.refuse();
        dialogs->expectMessageContaining(c.firstLine);
        test::click(f.cmdOk);
        ASSERT_FALSE(dialogs->shown().empty());
        const QString said = dialogs->shown().back().prompt;
        EXPECT_TRUE(said.startsWith(c.firstLine)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("falha injetada"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("locked"))) << said.toStdString();
        if (holder)
            holder->rollback();
        EXPECT_EQ(stored(), QStringLiteral("JOSE/DIRETOR/123456789/-1/3/2026-03-15"));
        EXPECT_EQ(f.txtDNOME->text(), QStringLiteral("JOSE NETO"));
        EXPECT_TRUE(f.cmdOk->isEnabled());
        EXPECT_TRUE(f.fra3->isEnabled());
        EXPECT_FALSE(db().inTransaction());
        db().execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.falha"));
        ui::destroyFormInstances();
    }
}

} // namespace

// "Sim" left by Tab leads into the quantity; left by a click at the end of another field, the
// keys go where the click was and are stored there, as they do after "Não", which leads nowhere.
TEST_F(DeliveryTest, TabFromAnAnswerLeadsOnAndAClickTakesTheKeysWhereItWasMade) {
    struct Case {
        const char* name;
        int option;
        QLineEdit* frmVurezEntrg::*clicked;
        QString typed;  // at the end of the field clicked
        QString stored; // NOME/CARGO/RG/IANEXO/NQUANT
    } const cases[] = {
        {"SimThenNome", 0, &frmVurezEntrg::txtDNOME, QStringLiteral(" SILVA"),
         QStringLiteral("MARIA SILVA/GERENTE/12345/-1/2")},
        {"SimThenCargo", 0, &frmVurezEntrg::txtDCARGO, QStringLiteral(" GERAL"),
         QStringLiteral("MARIA/GERENTE GERAL/12345/-1/2")},
        {"SimThenRg", 0, &frmVurezEntrg::txtNRG, QStringLiteral("6"),
         QStringLiteral("MARIA/GERENTE/123456/-1/2")},
        {"NaoThenCargo", 1, &frmVurezEntrg::txtDCARGO, QStringLiteral(" GERAL"),
         QStringLiteral("MARIA/GERENTE GERAL/12345/0/0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM TB_POSTOENTRG"));
        auto& f = open();
        test::click(f.cmdIncluir);
        test::type(f.txtDNOME, QStringLiteral("MARIA"));
        test::type(f.txtDCARGO, QStringLiteral("GERENTE"));
        test::type(f.txtNRG, QStringLiteral("12345"));
        test::click(f.optANEXO[c.option]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::settle();
        if (c.option == 0) {
            EXPECT_EQ(QApplication::focusWidget(), f.txtNQUANT);
        }

        test::click(f.optANEXO[c.option]);
        QLineEdit* const clicked = f.*c.clicked;
        test::clickAt(clicked, static_cast<int>(clicked->text().size()));
        test::typeWhereTheKeysGo(c.typed);
        EXPECT_EQ(QApplication::focusWidget(), clicked);
        EXPECT_EQ(f.txtNQUANT->text(), QString());
        if (c.option == 0) {
            test::clickAt(f.txtNQUANT, 0);
            test::typeWhereTheKeysGo(QStringLiteral("2"));
        }
        expectInformation(QStringLiteral("Incluído com Sucesso."));
        test::click(f.cmdOk);
        ASSERT_TRUE(dialogs->allShown());
        EXPECT_EQ(stored(), c.stored + QStringLiteral("/2026-03-15"));
        f.Unload();
    }
}
