#include "StationFixture.h"
#include "common/FieldHelpers.h"

#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::station::frmVurezRespnContt;

namespace {

class ResponsibleTest : public test::StationFixture {
protected:
    frmVurezRespnContt& open() { return show<frmVurezRespnContt>(); }

    static void fillResponsible(frmVurezRespnContt& f) {
        f.txtDRESPN->setText(QStringLiteral("MARIA DA SILVA"));
        f.txtNRG->setText(QStringLiteral("123456789"));
        f.txtDRGORGAO->setText(QStringLiteral("SSP"));
        f.txtIUF->setText(QStringLiteral("SP"));
        f.txtCCPF->setText(QStringLiteral("11144477735"));
        fillValidAddress(*f.block);
    }
    void storeBoth() {
        db().execute(QStringLiteral(
                         "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, DLOGRD, "
                         "DLOGRDCOMPM, CCEP, NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN, NFAX) VALUES "
                         "(?, ?, ?, 'ANA', 'RUA DOIS', 'Null', 1234567, 101, 'AMERICANA', 11, "
                         "3456789, 12345678)"),
                     {kMuncp, kSeqnc, kDate});
        db().execute(QStringLiteral(
                         "INSERT INTO TB_POSTOCONTT (NMUNCP, NSEQNC, AINFRM, DNOMEROTNR, "
                         "DCARGOROTNR, NDDDROTNR, NTELFNROTNR, DNOMEEMERG, DCARGOEMERG, NDDDEMERG, "
                         "NTELFNEMERG, NCELLREMERG) VALUES (?, ?, ?, 'JOAO', 'Gerente', 11, "
                         "1234567, 'PEDRO', 'Frentista', 19, 23456789, 98765432)"),
                     {kMuncp, kSeqnc, kDate});
    }
    QVariant value(const QString& table, const QString& column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    }

    struct Buttons {
        bool incluir, alterar, excluir, ok, cancelar;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttonsOf(frmVurezRespnContt& f) {
        return {f.cmdIncluir->isEnabled(), f.cmdAlterar->isEnabled(), f.cmdExcluir->isEnabled(),
                f.cmdOk->isEnabled(), f.cmdCancelar->isEnabled()};
    }
    static constexpr Buttons kNoRow{true, false, false, false, false};
    static constexpr Buttons kHasRow{false, true, true, false, false};
    static constexpr Buttons kEditing{false, false, false, true, true};
};

TEST_F(ResponsibleTest, OpensOnTheResponsibleSectionWithEverythingLocked) {
    auto& f = open();
    EXPECT_TRUE(f.optOperacao[0]->isChecked());
    EXPECT_FALSE(f.fraResp->isEnabled());
    EXPECT_FALSE(f.fraContt->isEnabled());
    EXPECT_EQ(buttonsOf(f), kNoRow);
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);
    EXPECT_EQ(f.txtVEQ->text(), QStringLiteral("1050012"));
}

TEST_F(ResponsibleTest, IncluirSavesTheResponsiblePerson) {
    auto& f = open();
    test::click(f.cmdIncluir);
    EXPECT_EQ(f.mode(), common::includeOf());
    EXPECT_TRUE(f.fraResp->isEnabled());
    EXPECT_FALSE(f.fraContt->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.txtDRESPN);
    fillResponsible(f);
    f.txtNRG->clear();
    f.txtDRGORGAO->clear();
    f.txtIUF->clear();
    f.txtCCPF->clear();
    dialogs->expectMessage(QStringLiteral("Responsável Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(f.cmdOk);
    EXPECT_EQ(buttonsOf(f), kHasRow);
    EXPECT_FALSE(f.fraResp->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);
    const QString t = QStringLiteral("TB_POSTORESPN");
    EXPECT_EQ(value(t, QStringLiteral("DRESPN")).toString(), QStringLiteral("MARIA DA SILVA"));
    for (const char* column : {"NRG", "DRGORGAO", "IUF", "CCPF", "NFAX", "DEMAIL", "DBAIRR"})
        EXPECT_TRUE(value(t, QString::fromLatin1(column)).isNull()) << column;
    EXPECT_EQ(value(t, QStringLiteral("CCEP")).toInt(), 13465000);
    EXPECT_EQ(value(t, QStringLiteral("NMUNCPRESPN")).toInt(), 101);
    EXPECT_EQ(value(t, QStringLiteral("DMUNCPRESPN")).toString(), QStringLiteral("AMERICANA"));
    EXPECT_EQ(value(t, QStringLiteral("NDDD")).toInt(), 19);
    EXPECT_EQ(value(t, QStringLiteral("NTELFN")).toInt(), 34567890);
    EXPECT_EQ(value(t, QStringLiteral("AINFRM")).toString(), QStringLiteral("2026-03-15"));
}

// The name pasted decomposed (as copied from a PDF) keeps its accents, and a "ß" typed last in the
// UF stays: stored as the boxes show them once upper-cased.
TEST_F(ResponsibleTest, TextsAreStoredAsTheBoxesShowThem) {
    for (const test::Entry how : test::kEveryWholeEntry) {
        SCOPED_TRACE(test::entryName(how));
        db().execute(QStringLiteral("DELETE FROM TB_POSTORESPN"));
        auto& f = open();
        test::click(f.cmdIncluir);
        fillResponsible(f);
        f.txtDRESPN->clear();
        f.txtIUF->clear();
        test::enter(f.txtDRESPN,
                    QStringLiteral("Conceição São João").normalized(QString::NormalizationForm_D),
                    how);
        test::enter(f.txtIUF, QStringLiteral("Cß"), test::Entry::Typed);
        test::leaveTo(f.txtDRESPN);
        EXPECT_EQ(f.txtDRESPN->text(), QStringLiteral("CONCEIÇÃO SÃO JOÃO"));
        EXPECT_EQ(f.txtIUF->text(), QStringLiteral("Cß"));
        dialogs->expectMessage(QStringLiteral("Responsável Incluído com Sucesso"));
        test::click(f.cmdOk);
        const QString t = QStringLiteral("TB_POSTORESPN");
        EXPECT_EQ(value(t, QStringLiteral("DRESPN")).toString(),
                  QStringLiteral("CONCEIÇÃO SÃO JOÃO"));
        EXPECT_EQ(value(t, QStringLiteral("IUF")).toString(), QStringLiteral("Cß"));
        EXPECT_TRUE(dialogs->allShown());
        f.Unload();
    }
}

TEST_F(ResponsibleTest, ResponsibleValidationInItsOrder) {
    using F = frmVurezRespnContt;
    struct Case {
        std::function<void(F&)> mutate;
        QString message;
        std::function<QWidget*(F&)> field;
    } cases[] = {
        {[](F& f) { f.txtDRESPN->setText(QStringLiteral("  ")); },
         QStringLiteral("Preenchimento Obrigatório do Nome do Responsável."),
         [](F& f) { return f.txtDRESPN; }},
        {[](F& f) {
             f.txtDRGORGAO->setText(QStringLiteral(" "));
             f.txtIUF->clear();
         },
         QStringLiteral(
             "Ao Preencher o Campo RG, é Obrigatório o Preenchimento do Órgão Expedidor."),
         [](F& f) { return f.txtDRGORGAO; }},
        {[](F& f) { f.txtIUF->clear(); },
         QStringLiteral("Ao Preencher o Campo RG, é Obrigatório o Preenchimento do Campo UF."),
         [](F& f) { return f.txtIUF; }},
        {[](F& f) { f.txtNRG->clear(); },
         QStringLiteral("Ao Preencher o Campo Órgão Expedidor, é Obrigatório o Preenchimento do "
                        "Campo RG."),
         [](F& f) { return f.txtNRG; }},
        {[](F& f) {
             f.txtNRG->clear();
             f.txtIUF->clear();
         },
         QStringLiteral("Ao Preencher o Campo Órgão Expedidor, é Obrigatório o Preenchimento do "
                        "Campo RG."),
         [](F& f) { return f.txtNRG; }},
        {[](F& f) {
             f.txtNRG->clear();
             f.txtDRGORGAO->clear();
         },
         QStringLiteral("Ao Preencher o Campo UF, é Obrigatório o Preenchimento do Campo RG."),
         [](F& f) { return f.txtNRG; }},
        {[](F& f) { f.txtCCPF->setText(QStringLiteral("11144477736")); },
         QStringLiteral("Preenchimento Inválido do CPF."), [](F& f) { return f.txtCCPF; }},
        {[](F& f) { f.txtCCPF->setText(QStringLiteral("11222333000180")); },
         QStringLiteral("Preenchimento Inválido do CPF."), [](F& f) { return f.txtCCPF; }},
        {[](F& f) { f.block->txtDLOGRD->setText(QStringLiteral(" ")); },
         QStringLiteral("Preenchimento Obrigatório do Endereço."),
         [](F& f) { return f.block->txtDLOGRD; }},
        {[](F& f) {
             f.block->txtNLOGRD->clear();
             f.block->txtDLOGRDCOMPM->setText(QStringLiteral("  "));
         },
         QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"),
         [](F& f) { return f.block->txtNLOGRD; }},
        {[](F& f) { f.block->txtCCEP->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do CEP."),
         [](F& f) { return f.block->txtCCEP; }},
        {[](F& f) { f.block->txtCCEP->setText(QStringLiteral("1346500")); },
         QStringLiteral("Preenchimento Incorrento do CEP."), [](F& f) { return f.block->txtCCEP; }},
        {[](F& f) { f.block->cmbNMUNCP->setEditText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Município."),
         [](F& f) { return f.block->cmbNMUNCP; }},
        {[](F& f) { f.block->txtNDDD->clear(); },
         QStringLiteral("Preenchimento Obrigatório do DDD."),
         [](F& f) { return f.block->txtNDDD; }},
        {[](F& f) { f.block->txtNTELFN->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Telefone do Responsável."),
         [](F& f) { return f.block->txtNTELFN; }},
        {[](F& f) { f.block->txtNTELFN->setText(QStringLiteral("345678")); },
         QStringLiteral("Preenchimento Incorreto do Telefone do Responsável."),
         [](F& f) { return f.block->txtNTELFN; }},
        {[](F& f) { f.block->txtNFAX->setText(QStringLiteral("345678")); },
         QStringLiteral("Preenchimento Incorreto do FAX."), [](F& f) { return f.block->txtNFAX; }},
    };
    auto& f = open();
    test::click(f.cmdIncluir);
    for (const Case& c : cases) {
        // Every field right again before the focus moves off the one that failed.
        f.block->txtNFAX->setText(QString());
        f.block->txtDLOGRDCOMPM->clear();
        fillResponsible(f);
        test::focus(f.block->txtDEMAIL);
        c.mutate(f);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(f.Consistir_Responsavel()) << c.message.toStdString();
        EXPECT_EQ(f.focusWidget(), c.field(f)) << c.message.toStdString();
    }
    // All three identity fields empty, a complement without number, a CNPJ: accepted.
    f.block->txtNFAX->setText(QString());
    fillResponsible(f);
    test::focus(f.block->txtDEMAIL);
    f.txtNRG->clear();
    f.txtDRGORGAO->clear();
    f.txtIUF->clear();
    f.txtCCPF->setText(QStringLiteral("11222333000181"));
    f.block->txtNLOGRD->clear();
    f.block->txtDLOGRDCOMPM->setText(QStringLiteral("FUNDOS"));
    EXPECT_TRUE(f.Consistir_Responsavel());
}

TEST_F(ResponsibleTest, ContactValidationInItsOrder) {
    using F = frmVurezRespnContt;
    auto maskedField = [](ui::MaskEdBox* F::*field, const char* digits) {
        return [field, digits](F& f) { (f.*field)->setText(QString::fromLatin1(digits)); };
    };
    struct Case {
        std::function<void(F&)> mutate;
        QString message;
        std::function<QWidget*(F&)> field;
    } cases[] = {
        {[](F& f) { f.txtDNOMEROTNR->setText(QStringLiteral(" ")); },
         QStringLiteral("Preenchimento Obrigatório do Nome do Contato Rotineiro."),
         [](F& f) { return f.txtDNOMEROTNR; }},
        {[](F& f) { f.txtDCARGOROTNR->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Cargo do Contato Rotineiro."),
         [](F& f) { return f.txtDCARGOROTNR; }},
        {[](F& f) { f.txtNDDDROTNR->clear(); },
         QStringLiteral("Preenchimento Obrigatório do DDD do Contato Rotineiro."),
         [](F& f) { return f.txtNDDDROTNR; }},
        {maskedField(&F::txtNTELFNROTNR, ""),
         QStringLiteral("Preenchimento Obrigatório do Telefone do Contato Rotineiro."),
         [](F& f) { return f.txtNTELFNROTNR; }},
        {[](F& f) { f.txtDNOMEEMERG->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Nome do Contato Emergencial."),
         [](F& f) { return f.txtDNOMEEMERG; }},
        {[](F& f) { f.txtDCARGOEMERG->setText(QStringLiteral("   ")); },
         QStringLiteral("Preenchimento Obrigatório do Cargo do Contato Emergencial."),
         [](F& f) { return f.txtDCARGOEMERG; }},
        {[](F& f) { f.txtNDDDEMERG->clear(); },
         QStringLiteral("Preenchimento Obrigatório do DDD do Contato Emergencial."),
         [](F& f) { return f.txtNDDDEMERG; }},
        {maskedField(&F::txtNTELFNEMERG, ""),
         QStringLiteral("Preenchimento Obrigatório do Telefone do Contato Emergencial."),
         [](F& f) { return f.txtNTELFNEMERG; }},
        {maskedField(&F::txtNTELFNROTNR, "123456"),
         QStringLiteral("Preenchimento Incorreto do Telefone do Contato."),
         [](F& f) { return f.txtNTELFNROTNR; }},
        {maskedField(&F::txtNFAXcontt, "1"),
         QStringLiteral("Preenchimento Incorreto do FAX do Contato."),
         [](F& f) { return f.txtNFAXcontt; }},
        {maskedField(&F::txtNFAXEMERG, "123456"),
         QStringLiteral("Preenchimento Incorreto do FAX Emergencial."),
         [](F& f) { return f.txtNFAXEMERG; }},
        {maskedField(&F::txtNCELLREMERG, "12"),
         QStringLiteral("Preenchimento Incorreto do Celular Emergencial."),
         [](F& f) { return f.txtNCELLREMERG; }},
        {maskedField(&F::txtNPAGEREMERG, "12345"),
         QStringLiteral("Preenchimento Incorreto do Número do Pager."),
         [](F& f) { return f.txtNPAGEREMERG; }},
        {maskedField(&F::txtNTELFNACINM, "123456"),
         QStringLiteral("Preenchimento Incorreto do Telefone de Acionamento."),
         [](F& f) { return f.txtNTELFNACINM; }},
    };
    auto& f = open();
    test::click(f.optOperacao[1]);
    test::click(f.cmdIncluir);
    EXPECT_EQ(f.mode(), common::includeOf(common::Subject::Contacts));
    EXPECT_TRUE(f.fraContt->isEnabled());
    for (const Case& c : cases) {
        for (auto* box :
             {f.txtNFAXcontt, f.txtNFAXEMERG, f.txtNCELLREMERG, f.txtNPAGEREMERG, f.txtNTELFNACINM})
            box->setText(QString());
        fillValidContacts(f);
        test::focus(f.txtDEMAILROTNR);
        c.mutate(f);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(f.Consistir_Contato()) << c.message.toStdString();
        EXPECT_EQ(f.focusWidget(), c.field(f)) << c.message.toStdString();
    }
    f.txtNTELFNACINM->setText(QString());
    // A six-digit emergency telephone passes this validation.
    fillValidContacts(f);
    f.txtNTELFNEMERG->setText(QStringLiteral("123456"));
    EXPECT_TRUE(f.Consistir_Contato());
}

TEST_F(ResponsibleTest, StoredRowsAreShownAsTheFieldsShowThem) {
    storeBoth();
    auto& f = open();
    EXPECT_EQ(buttonsOf(f), kHasRow);
    EXPECT_EQ(f.block->txtCCEP->Text(), QStringLiteral("01234-567"));
    EXPECT_EQ(f.block->txtNDDD->text(), QStringLiteral("011"));
    EXPECT_EQ(f.block->txtNTELFN->Text(), QStringLiteral("__345-6789"));
    EXPECT_EQ(f.block->txtNFAX->Text(), QStringLiteral("_1234-5678"));
    EXPECT_EQ(f.block->txtDLOGRDCOMPM->text(), QString());
    EXPECT_EQ(f.block->txtMUNCPUF->text(), QStringLiteral("SP"));
    EXPECT_EQ(f.txtNDDDEMERG->text(), QStringLiteral("019"));
    EXPECT_EQ(f.txtNTELFNROTNR->Text(), QStringLiteral("__123-4567"));
    EXPECT_EQ(f.txtNFAXcontt->Text(), QStringLiteral("_____-____"));
    EXPECT_EQ(f.txtNDDDACINM->text(), QString());
    EXPECT_EQ(f.txtDEMAILEMERG->text(), QString());
}

TEST_F(ResponsibleTest, ClearingOneSectionLeavesTheOtherAlone) {
    storeBoth();
    auto& f = open();
    // Deleting the responsible person asks first, then empties only its own fields.
    dialogs->expectMessage(QStringLiteral("Deseja excluir o Responsável?"), ui::Yes,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("Responsável Excluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information);
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESPN")), 0);
    EXPECT_EQ(f.block->txtNTELFN->Text(), QStringLiteral("_____-____"));
    EXPECT_EQ(f.txtNTELFNROTNR->Text(), QStringLiteral("__123-4567"));
    EXPECT_EQ(f.txtNCELLREMERG->Text(), QStringLiteral("_9876-5432"));
    EXPECT_EQ(buttonsOf(f), kNoRow);

    // Saving the contacts afterwards writes their stored numbers back unchanged.
    test::click(f.optOperacao[1]);
    EXPECT_EQ(buttonsOf(f), kHasRow);
    test::click(f.cmdAlterar);
    dialogs->expectMessage(QStringLiteral("Pessoas para Contato Alteradas com Sucesso"));
    test::click(f.cmdOk);
    EXPECT_EQ(value(QStringLiteral("TB_POSTOCONTT"), QStringLiteral("NTELFNROTNR")).toInt(),
              1234567);
    EXPECT_EQ(value(QStringLiteral("TB_POSTOCONTT"), QStringLiteral("NCELLREMERG")).toInt(),
              98765432);
    EXPECT_TRUE(value(QStringLiteral("TB_POSTOCONTT"), QStringLiteral("NCELLRROTNR")).isNull());

    // Cancelling an inclusion of the responsible person empties only that section.
    test::click(f.optOperacao[0]);
    test::click(f.cmdIncluir);
    f.txtDRESPN->setText(QStringLiteral("NOVO"));
    test::click(f.cmdCancelar);
    EXPECT_EQ(f.txtDRESPN->text(), QString());
    EXPECT_EQ(f.txtDNOMEROTNR->text(), QStringLiteral("JOAO"));
    EXPECT_EQ(f.txtNTELFNEMERG->Text(), QStringLiteral("_2345-6789"));
}

// A mobile of nine digits is shown whole, saved whole unchanged, and a new one typed is stored
// whole: never the last eight.
TEST_F(ResponsibleTest, NineDigitNumbersAreShownAndStoredWhole) {
    storeBoth();
    db().execute(QStringLiteral("UPDATE TB_POSTOCONTT SET NCELLREMERG = 987654321"));
    db().execute(QStringLiteral("UPDATE TB_POSTORESPN SET NTELFN = 998887777"));
    auto& f = open();
    EXPECT_EQ(f.txtNCELLREMERG->Text(), QStringLiteral("98765-4321"));
    EXPECT_EQ(f.block->txtNTELFN->Text(), QStringLiteral("99888-7777"));

    test::click(f.optOperacao[1]);
    test::click(f.cmdAlterar);
    test::emptyField(f.txtNTELFNEMERG);
    test::type(f.txtNTELFNEMERG, QStringLiteral("912345678"));
    test::leaveTo(f.txtNCELLREMERG);
    EXPECT_EQ(f.txtNTELFNEMERG->Text(), QStringLiteral("91234-5678"));
    dialogs->expectMessage(QStringLiteral("Pessoas para Contato Alteradas com Sucesso"));
    test::click(f.cmdOk);
    EXPECT_EQ(value(QStringLiteral("TB_POSTOCONTT"), QStringLiteral("NCELLREMERG")).toLongLong(),
              987654321);
    EXPECT_EQ(value(QStringLiteral("TB_POSTOCONTT"), QStringLiteral("NTELFNEMERG")).toLongLong(),
              912345678);
    EXPECT_EQ(f.txtNTELFNEMERG->Text(), QStringLiteral("91234-5678"));
    EXPECT_EQ(f.txtNCELLREMERG->Text(), QStringLiteral("98765-4321"));
}

TEST_F(ResponsibleTest, CancelarAfterAlterarShowsTheStoredRowAgain) {
    storeBoth();
    auto& f = open();
    test::click(f.cmdAlterar);
    EXPECT_EQ(f.mode(), common::alterOf());
    f.txtDRESPN->setText(QStringLiteral("EDITADO"));
    f.block->txtDLOGRD->setText(QStringLiteral("OUTRA RUA"));
    test::click(f.cmdCancelar);
    EXPECT_EQ(f.txtDRESPN->text(), QStringLiteral("ANA"));
    EXPECT_EQ(f.block->txtDLOGRD->text(), QStringLiteral("RUA DOIS"));
    EXPECT_EQ(buttonsOf(f), kHasRow);
    EXPECT_FALSE(f.fraResp->isEnabled());
    EXPECT_EQ(value(QStringLiteral("TB_POSTORESPN"), QStringLiteral("DRESPN")).toString(),
              QStringLiteral("ANA"));
}

TEST_F(ResponsibleTest, ContactsAreIncludedAndDeletedAfterTheQuestion) {
    auto& f = open();
    test::click(f.optOperacao[1]);
    test::click(f.cmdIncluir);
    EXPECT_EQ(f.focusWidget(), f.txtDNOMEROTNR);
    fillValidContacts(f);
    f.txtNDDDACINM->setText(QStringLiteral("011"));
    f.txtDEMAILROTNR->setText(QStringLiteral("Joao@Posto.com"));
    dialogs->expectMessage(QStringLiteral("Pessoas para Contato Incluídas com Sucesso"));
    test::click(f.cmdOk);
    const QString t = QStringLiteral("TB_POSTOCONTT");
    EXPECT_EQ(value(t, QStringLiteral("NDDDACINM")).toInt(), 11);
    EXPECT_TRUE(value(t, QStringLiteral("NTELFNACINM")).isNull());
    EXPECT_TRUE(value(t, QStringLiteral("NFAX")).isNull());
    EXPECT_EQ(value(t, QStringLiteral("DEMAILROTNR")).toString(), QStringLiteral("Joao@Posto.com"));
    EXPECT_EQ(buttonsOf(f), kHasRow);

    // No keeps the row and what the form shows.
    const QString question = QStringLiteral("Deseja excluir as Pessoas para Contato?");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(t), 1);
    EXPECT_EQ(f.txtDNOMEROTNR->text(), QStringLiteral("JOAO"));
    EXPECT_EQ(buttonsOf(f), kHasRow);

    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Pessoas para Contato Excluídas com Sucesso"));
    test::click(f.cmdExcluir);
    EXPECT_EQ(count(t), 0);
    EXPECT_EQ(f.txtDNOMEROTNR->text(), QString());
    EXPECT_EQ(buttonsOf(f), kNoRow);
    EXPECT_FALSE(f.fraContt->isEnabled());
}

TEST_F(ResponsibleTest, TheOptionChoosesTheSectionTheButtonsFollow) {
    db().execute(QStringLiteral("INSERT INTO TB_POSTOCONTT (NMUNCP, NSEQNC, AINFRM, DNOMEROTNR, "
                                "DCARGOROTNR, NDDDROTNR, NTELFNROTNR, DNOMEEMERG, DCARGOEMERG, "
                                "NDDDEMERG, NTELFNEMERG) VALUES (?, ?, ?, 'A', 'B', 11, 1234567, "
                                "'C', 'D', 11, 1234567)"),
                 {kMuncp, kSeqnc, kDate});
    auto& f = open();
    EXPECT_EQ(buttonsOf(f), kNoRow);
    test::click(f.optOperacao[1]);
    EXPECT_EQ(buttonsOf(f), kHasRow);
    test::click(f.cmdAlterar);
    EXPECT_EQ(buttonsOf(f), kEditing);
    // Choosing the other section during an edit keeps the edit and its buttons.
    test::click(f.optOperacao[0]);
    EXPECT_EQ(buttonsOf(f), kEditing);
    EXPECT_TRUE(f.fraContt->isEnabled());
    EXPECT_FALSE(f.fraResp->isEnabled());
    // Cancelar gives up that edit; the buttons then follow the option chosen.
    test::click(f.cmdCancelar);
    EXPECT_EQ(buttonsOf(f), kNoRow);
    EXPECT_FALSE(f.fraContt->isEnabled());
}

// A save stores what the operator typed, or says it did not: the option switched during the
// edit keeps it and its OK, and an alteration of a row deleted meanwhile is refused with words,
// what was typed still shown.
struct RespnSave {
    const char* name;
    bool stored;                                      // a responsible person is stored (Alterar)
    std::function<void(frmVurezRespnContt&)> between; // after the typing
    std::function<void(db::Database&)> meanwhile;
    const char* box;
    bool saved;
};

const RespnSave kRespnSaves[] = {
    {"IncluirOptionSwitchedAndBack", false,
     [](frmVurezRespnContt& f) {
         test::click(f.optOperacao[1]);
         test::click(f.optOperacao[0]);
     },
     [](db::Database&) {}, "Responsável Incluído com Sucesso", true},
    {"IncluirOptionLeftOnTheContacts", false,
     [](frmVurezRespnContt& f) { test::click(f.optOperacao[1]); }, [](db::Database&) {},
     "Responsável Incluído com Sucesso", true},
    {"AlterarOfARowDeletedMeanwhile", true, [](frmVurezRespnContt&) {},
     [](db::Database& db) { db.execute(QStringLiteral("DELETE FROM TB_POSTORESPN")); },
     "Os dados desta tela não estão mais gravados nesta declaração (foram excluídos enquanto a "
     "tela estava aberta): nada foi alterado. Anote o que digitou, clique em Cancelar e volte à "
     "lista de declarações para ver o que está gravado.",
     false},
};

class ResponsibleSaveTest
    : public ResponsibleTest,
      public ::testing::WithParamInterface<std::tuple<RespnSave, test::Press>> {};

TEST_P(ResponsibleSaveTest, StoresWhatWasTypedOrSaysItDidNot) {
    const auto& [c, how] = GetParam();
    if (c.stored)
        storeBoth();
    auto& f = open();
    test::click(c.stored ? f.cmdAlterar : f.cmdIncluir);
    forms::AddressBlock& b = *f.block;
    test::select(f.txtDRESPN, test::Selection::AllByKeys);
    QTest::keyClicks(f.txtDRESPN, QStringLiteral("MARIA DA SILVA"));
    // The stored row has no number: it is typed in both.
    test::type(b.txtNLOGRD, QStringLiteral("10"));
    if (!c.stored) {
        test::type(b.txtDLOGRD, QStringLiteral("RUA UM"));
        test::type(b.txtCCEP, QStringLiteral("13465000"));
        test::focus(b.cmbNMUNCP); // the first focus fills the list
        test::choose(b.cmbNMUNCP, QStringLiteral("AMERICANA"));
        test::type(b.txtNDDD, QStringLiteral("019"));
        test::type(b.txtNTELFN, QStringLiteral("34567890"));
    }
    test::type(b.txtDEMAIL, QStringLiteral("maria@posto.com"));
    c.between(f);
    c.meanwhile(db());
    // Back in the field he typed last, the operator saves.
    QTest::mouseClick(b.txtDEMAIL, Qt::LeftButton);
    const auto shown = [&] { return QStringList{f.txtDRESPN->text(), b.txtDEMAIL->text()}; };
    const QStringList typed = shown();
    ASSERT_EQ(typed,
              (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("maria@posto.com")}));
    dialogs->expectMessage(QString::fromUtf8(c.box));
    test::press(f.cmdOk, b.txtDEMAIL, how);
    dialogs->verifyDone();
    const QString t = QStringLiteral("TB_POSTORESPN");
    if (c.saved) {
        EXPECT_EQ(value(t, QStringLiteral("DRESPN")).toString(), typed[0]);
        EXPECT_EQ(value(t, QStringLiteral("DEMAIL")).toString(), typed[1]);
        EXPECT_FALSE(f.fraResp->isEnabled());
    } else {
        EXPECT_EQ(count(t), 0);
        EXPECT_EQ(shown(), typed);
        EXPECT_EQ(buttonsOf(f), kEditing);
        EXPECT_TRUE(f.fraResp->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPress, ResponsibleSaveTest,
                         ::testing::Combine(::testing::ValuesIn(kRespnSaves),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

TEST_F(ResponsibleTest, AFailedSaveCommitsNothingAndKeepsWhatWasTyped) {
    auto& f = open();
    test::click(f.cmdIncluir);
    fillResponsible(f);
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTORESPN "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(f.cmdOk);
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESPN")), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(f.txtDRESPN->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(buttonsOf(f), kEditing);
    EXPECT_TRUE(f.fraResp->isEnabled());
}

TEST_F(ResponsibleTest, FieldRulesOfTheResponsibleAndContactSections) {
    auto& f = open();
    test::click(f.cmdIncluir);
    struct Case {
        QLineEdit* field;
        QString typed, message, shown;
    } cases[] = {
        {f.block->txtCCEP, QString(), QStringLiteral("Preenchimento Obrigatório do CEP."), {}},
        {f.block->txtCCEP,
         QStringLiteral("1234567"),
         common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP")),
         {}},
        {f.block->txtNTELFN, QString(), QString(), QStringLiteral("_____-____")},
        {f.block->txtNTELFN,
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do Telefone do Responsável."),
         {}},
        // A first 0 is refused, and the digits typed right after it with it.
        {f.block->txtNFAX, QStringLiteral("0123456"), QString(), QStringLiteral("_____-____")},
        {f.block->txtNFAX,
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do FAX do Responsável."),
         {}},
        {f.txtCCPF,
         QStringLiteral("12345678901"),
         QStringLiteral("Preenchimento Inválido do CPF."),
         {}},
        {f.txtCCPF, QStringLiteral("11144477735"), QString(), QStringLiteral("11144477735")},
        {f.txtDRESPN, QStringLiteral("maria d'ajuda"), QString(), QStringLiteral("MARIA D`AJUDA")},
        {f.txtNRG, QStringLiteral("12.345-6"), QString(), QStringLiteral("123456")},
    };
    for (const Case& c : cases) {
        test::emptyField(c.field);
        test::type(c.field, c.typed);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        test::leaveTo(f.block->txtDEMAIL);
        const std::string what = (c.field->objectName() + QLatin1Char(' ') + c.typed).toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(f.focusWidget(), f.block->txtDEMAIL) << what;
            EXPECT_EQ(test::shownText(c.field), c.shown) << what;
        } else {
            EXPECT_EQ(f.focusWidget(), c.field) << what;
            if (c.field == f.block->txtCCEP)
                f.block->txtCCEP->setText(QStringLiteral("13465000"));
            else
                test::emptyField(c.field);
            test::leaveTo(f.block->txtDEMAIL);
        }
    }

    // A CEP that does not belong to the chosen municipality: a plain box.
    f.block->txtCCEP->setText(QStringLiteral("16050000"));
    dialogs->expectMessage(QStringLiteral("Preenchimento Inválido do CEP para este Município"),
                           ui::Ok, ui::OkOnly);
    chooseMunicipality(*f.block, QStringLiteral("AMERICANA"));
    EXPECT_EQ(f.focusWidget(), f.block->txtCCEP);
    dialogs->expectMessage(QStringLiteral("Digite o Nome do Município deste Estado"));
    f.block->txtCCEP->setText(QStringLiteral("13465000"));
    chooseMunicipality(*f.block, QStringLiteral("ACRE"));
    EXPECT_EQ(f.block->txtMUNCPUF->text(), QStringLiteral("AC"));

    // Contacts: no number begins with 0 (kept as a number, it would lose the zero): a first 0
    // is refused with words. The cell phone is judged by its length, the fax by its value.
    test::click(f.cmdCancelar);
    test::click(f.optOperacao[1]);
    test::click(f.cmdIncluir);
    test::type(f.txtNCELLREMERG, QStringLiteral("0"));
    EXPECT_EQ(f.txtNCELLREMERG->Text(), QStringLiteral("_____-____"));
    EXPECT_EQ(test::refusalShown(), common::kTelefoneLeadingZeroMessage);
    QTest::keyClick(f.txtNCELLREMERG, Qt::Key_Home);
    test::type(f.txtNCELLREMERG, QStringLiteral("1234567"));
    test::leaveTo(f.txtDEMAILEMERG);
    EXPECT_EQ(f.txtNCELLREMERG->Text(), QStringLiteral("__123-4567"));
    test::type(f.txtNFAXEMERG, QStringLiteral("123456"));
    dialogs->expectMessage(
        QStringLiteral("Preenchimento Incorreto do FAX do Contato Emergencial."));
    test::leaveTo(f.txtDEMAILEMERG);
    EXPECT_EQ(f.focusWidget(), f.txtNFAXEMERG);
    f.txtNFAXEMERG->setText(QString());
    test::type(f.txtNDDDACINM, QStringLiteral("9"));
    dialogs->expectMessage(QStringLiteral("Preenchimento Incorreto do DDD."));
    test::leaveTo(f.txtDEMAILEMERG);
    EXPECT_EQ(f.focusWidget(), f.txtNDDDACINM);
}

} // namespace

namespace {

// The municipality list left empty, by a click into the next field, chooses nothing for the
// operator (the first entry, with a postal-code refusal, it used to); Ok then asks for it.
TEST_F(ResponsibleTest, AMunicipalityListLeftEmptyChoosesNothing) {
    auto& f = open();
    test::click(f.cmdIncluir);
    f.txtDRESPN->setText(QStringLiteral("MARIA DA SILVA"));
    test::focus(f.block->cmbNMUNCP);
    ASSERT_GT(f.block->cmbNMUNCP->count(), 0);
    QTest::mouseClick(f.block->txtNDDD, Qt::LeftButton);
    test::settle();
    EXPECT_TRUE(f.block->txtNDDD->hasFocus());
    EXPECT_EQ(f.block->cmbNMUNCP->currentIndex(), -1);
    EXPECT_EQ(f.block->cmbNMUNCP->currentText(), QString());
    dialogs->verifyDone();
}

// A chosen municipality emptied is refused in words that ask for one; the field stays empty
// with the focus, and choosing again goes on.
TEST_F(ResponsibleTest, EmptyingAChosenMunicipalityAsksForOne) {
    auto& f = open();
    test::click(f.cmdIncluir);
    forms::AddressBlock& b = *f.block;
    b.txtCCEP->setText(QStringLiteral("01310100"));
    test::type(b.cmbNMUNCP, QStringLiteral("sao paulo"));
    QTest::mouseClick(b.txtNDDD, Qt::LeftButton);
    test::settle();
    ASSERT_EQ(b.cmbNMUNCP->currentText(), QStringLiteral("SÃO PAULO"));

    test::focus(b.cmbNMUNCP);
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_Backspace);
    dialogs->expectMessage(
        QStringLiteral("Preenchimento Obrigatório do Município: escolha o município na lista."),
        ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    QTest::mouseClick(b.txtNDDD, Qt::LeftButton);
    test::settle();
    dialogs->verifyDone();
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QString());
    EXPECT_TRUE(b.cmbNMUNCP->hasFocus());

    test::type(b.cmbNMUNCP, QStringLiteral("Sao Paulo"));
    QTest::mouseClick(b.txtNDDD, Qt::LeftButton);
    test::settle();
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QStringLiteral("SÃO PAULO"));
    EXPECT_TRUE(b.txtNDDD->hasFocus());
}

// A name typed into the municipality list is taken as its entry, case and accents aside; a name
// that is no entry is refused and kept: no other municipality is chosen for the operator.
TEST_F(ResponsibleTest, ATypedMunicipalityIsItsEntryOrRefused) {
    struct {
        QString typed;
        bool taken;
    } const cases[] = {{QStringLiteral("sao paulo"), true}, {QStringLiteral("SAO PAOLO"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto& f = open();
        test::click(f.cmdIncluir);
        f.block->txtCCEP->setText(QStringLiteral("01310100"));
        test::type(f.block->cmbNMUNCP, c.typed);
        if (!c.taken)
            dialogs->expectMessage(
                QStringLiteral("Município não encontrado na lista: escolha o município na lista."),
                ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        QTest::mouseClick(f.block->txtNDDD, Qt::LeftButton);
        test::settle();
        dialogs->verifyDone();
        if (c.taken) {
            EXPECT_EQ(f.block->cmbNMUNCP->currentText(), QStringLiteral("SÃO PAULO"));
            EXPECT_EQ(f.block->txtMUNCPUF->text(), QStringLiteral("SP"));
        } else {
            EXPECT_EQ(f.block->cmbNMUNCP->currentText(), QStringLiteral("SAO PAOLO"));
            EXPECT_TRUE(f.block->cmbNMUNCP->hasFocus());
        }
        test::click(f.cmdCancelar);
        f.Unload();
    }
}

} // namespace
