#include "StationFixture.h"
#include "common/FieldHelpers.h"

#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ValueRules.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::station::frmVurezDistr;
using forms::station::frmVurezDistrConsl;

namespace {

const QString kOneDistributor = QStringLiteral("Só Pode Existir uma Distribuidora para este Vurez");

class DistributorTest : public test::StationFixture {
protected:
    frmVurezDistr& openInclude() {
        auto& list = show<frmVurezDistrConsl>();
        test::click(list.cmdIncluir);
        auto& form = ui::instance<frmVurezDistr>();
        EXPECT_TRUE(form.isLoaded());
        return form;
    }
    QString column(const QString& name, int nident) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM TB_POSTODISTRFORNC WHERE NIDENT = ?").arg(name),
                    {nident})
            .toString();
    }
    bool isNull(const QString& name, int nident) {
        return db().scalar(QStringLiteral("SELECT %1 IS NULL FROM TB_POSTODISTRFORNC WHERE "
                                          "NIDENT = ?")
                               .arg(name),
                           {nident})
                   .toInt() == 1;
    }
};

TEST_F(DistributorTest, EmptyListHidesThePanelAndOffersOnlyIncluir) {
    auto& list = show<frmVurezDistrConsl>();
    EXPECT_EQ(list.fgrForn->Rows(), 1);
    EXPECT_FALSE(list.Frame2->isVisible());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    EXPECT_EQ(list.fgrForn->TextMatrix(0, 0),
              QStringLiteral("Razão Social Distribuidora/Fornecedora"));
    EXPECT_EQ(list.fgrForn->ColWidth(0), 3840);
}

TEST_F(DistributorTest, ThePanelShowsTheSelectedRow) {
    addDistributor(kMuncp, kSeqnc, 3, QStringLiteral("SEM NUMERO"), QStringLiteral("F"));
    db().execute(QStringLiteral("UPDATE TB_POSTODISTRFORNC SET NLOGRD = NULL, CCEP = 1234567, "
                                "NDDD = 11, NTELFN = 3456789, NMUNCPDISTRFORNC = 25, "
                                "DMUNCPDISTRFORNC = 'ARACAJU'"));
    auto& list = show<frmVurezDistrConsl>();
    ASSERT_EQ(list.fgrForn->Rows(), 2);
    EXPECT_EQ(list.fgrForn->TextMatrix(1, 1), QStringLiteral("RUA UM"));
    EXPECT_EQ(list.fgrForn->TextMatrix(1, 2), QStringLiteral("SERGIPE"));
    EXPECT_TRUE(list.Frame2->isVisible());
    EXPECT_FALSE(list.Frame2->isEnabled());
    EXPECT_EQ(list.varNIDENT, 3);
    EXPECT_TRUE(list.Option1[1]->isChecked());
    EXPECT_EQ(list.panel->txtNLOGRD->text(), QString());
    EXPECT_EQ(list.panel->txtCCEP->Text(), QStringLiteral("01234-567"));
    EXPECT_EQ(list.panel->txtNDDD->text(), QStringLiteral("011"));
    EXPECT_EQ(list.panel->txtNTELFN->Text(), QStringLiteral("__345-6789"));
    EXPECT_EQ(list.panel->txtNFAX->Text(), QStringLiteral("_____-____"));
    EXPECT_EQ(list.panel->cmbNMUNCP->currentText(), QStringLiteral("ARACAJU"));
    EXPECT_EQ(list.panel->txtMUNCPUF->text(), QStringLiteral("SE"));
}

TEST_F(DistributorTest, IncluirGivesTheFirstFreeIdentAndSelectsTheNewRow) {
    struct Case {
        int otherIdent; // 0: the table is empty
        int expected;
    } cases[] = {{0, 1}, {57, 58}, {2147483647, 1}}; // never past the column's range
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTODISTRFORNC"));
        if (c.otherIdent) {
            makeStatement(200, 1);
            addDistributor(200, 1, c.otherIdent, QStringLiteral("OUTRA"), QStringLiteral("D"));
        }
        addDistributor(kMuncp, kSeqnc, 0, QStringLiteral("AAA PRIMEIRA"), QStringLiteral("F"));
        auto& form = openInclude();
        EXPECT_EQ(form.txtNomeEmpresa->text(), QStringLiteral("POSTO TESTE LTDA"));
        fillValidAddress(*form.block);
        form.block->txtNLOGRD->clear();
        form.block->txtDLOGRDCOMPM->setText(QStringLiteral("LOJA 2"));
        test::leaveTo(form.block->txtDEMAIL);
        dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                               ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        test::click(form.cmdOk);
        auto& list = ui::instance<frmVurezDistrConsl>();
        ASSERT_TRUE(list.isLoaded());
        EXPECT_EQ(column(QStringLiteral("DRAZAOSOCIL"), c.expected),
                  QStringLiteral("DISTRIBUIDORA A"));
        EXPECT_EQ(column(QStringLiteral("IDISTRFORNC"), c.expected), QStringLiteral("D"));
        EXPECT_TRUE(isNull(QStringLiteral("NLOGRD"), c.expected));
        EXPECT_TRUE(isNull(QStringLiteral("NFAX"), c.expected));
        EXPECT_EQ(column(QStringLiteral("DMUNCPDISTRFORNC"), c.expected),
                  QStringLiteral("AMERICANA"));
        EXPECT_EQ(column(QStringLiteral("NDDD"), c.expected), QStringLiteral("19"));
        EXPECT_EQ(list.currentKey(), QVariantList{c.expected});
        EXPECT_EQ(list.varNIDENT, c.expected);
        list.Unload();
        db().execute(QStringLiteral("DELETE FROM TB_POSTODISTRFORNC"));
        db().execute(QStringLiteral("DELETE FROM TB_VUREZ WHERE NMUNCP = 200"));
        db().execute(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP = 200"));
    }
}

TEST_F(DistributorTest, ValidationReportsTheFirstFailingCheck) {
    using Mutation = std::function<void(forms::AddressBlock&)>;
    struct Case {
        Mutation mutate;
        QString message;
        std::function<QWidget*(forms::AddressBlock&)> field;
    } cases[] = {
        {[](auto& b) { b.txtDRAZAOSOCIL->setText(QStringLiteral("  ")); },
         QStringLiteral("Preenchimento Obrigatório da Razão Social"),
         [](auto& b) { return b.txtDRAZAOSOCIL; }},
        {[](auto& b) { b.txtDCONTT->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Nome para Contato"),
         [](auto& b) { return b.txtDCONTT; }},
        {[](auto& b) { b.txtDLOGRD->setText(QStringLiteral(" ")); },
         QStringLiteral("Preenchimento Obrigatório do Endereço"),
         [](auto& b) { return b.txtDLOGRD; }},
        {[](auto& b) {
             b.txtNLOGRD->clear();
             b.txtDLOGRDCOMPM->setText(QStringLiteral("   "));
         },
         QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"),
         [](auto& b) { return b.txtNLOGRD; }},
        {[](auto& b) { b.txtCCEP->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do CEP"), [](auto& b) { return b.txtCCEP; }},
        {[](auto& b) { b.txtCCEP->setText(QStringLiteral("1346500")); },
         common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP.")),
         [](auto& b) { return b.txtCCEP; }},
        {[](auto& b) { b.cmbNMUNCP->setEditText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Município"),
         [](auto& b) { return b.cmbNMUNCP; }},
        {[](auto& b) { b.txtCCEP->setText(QStringLiteral("16050000")); },
         QStringLiteral("CEP Inválido para o Município"), [](auto& b) { return b.txtCCEP; }},
        {[](auto& b) { b.txtNDDD->clear(); }, QStringLiteral("Preenchimento Obrigatório do DDD."),
         [](auto& b) { return b.txtNDDD; }},
        {[](auto& b) { b.txtNTELFN->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Telefone."),
         [](auto& b) { return b.txtNTELFN; }},
        {[](auto& b) { b.txtNTELFN->setText(QStringLiteral("345678")); },
         QStringLiteral("Preenchimento Incorreto do Telefone."),
         [](auto& b) { return b.txtNTELFN; }},
        {[](auto& b) { b.txtNFAX->setText(QStringLiteral("345678")); },
         QStringLiteral("Preenchimento Incorreto do FAX."), [](auto& b) { return b.txtNFAX; }},
        // Everything wrong at once: only the company name is reported.
        {[](auto& b) {
             b.clear();
             b.txtnMuncp->clear();
         },
         QStringLiteral("Preenchimento Obrigatório da Razão Social"),
         [](auto& b) { return b.txtDRAZAOSOCIL; }},
    };
    auto& form = openInclude();
    for (const Case& c : cases) {
        form.block->txtNFAX->setText(QString());
        form.block->txtDLOGRDCOMPM->clear();
        fillValidAddress(*form.block);
        test::focus(form.block->txtDEMAIL);
        c.mutate(*form.block);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(form.Consistir_Distribuidora()) << c.message.toStdString();
        EXPECT_EQ(form.focusWidget(), c.field(*form.block)) << c.message.toStdString();
    }
    // Number empty with a complement of letters passes; a fax of seven digits too.
    fillValidAddress(*form.block);
    form.block->txtNLOGRD->clear();
    form.block->txtDLOGRDCOMPM->setText(QStringLiteral("FUNDOS"));
    form.block->txtNFAX->setText(QStringLiteral("1234567"));
    EXPECT_TRUE(form.Consistir_Distribuidora());
    EXPECT_EQ(count(QStringLiteral("TB_POSTODISTRFORNC")), 0);
}

TEST_F(DistributorTest, OnlyOneDistributorOnClickAndOnOk) {
    addDistributor(kMuncp, kSeqnc, 1, QStringLiteral("A DISTRIBUIDORA"), QStringLiteral("D"));
    auto& form = openInclude();
    // On click: choosing Distribuidora again is refused and turns the row into a supplier.
    test::click(form.Option1[1]);
    EXPECT_EQ(form.tipo(), QStringLiteral("F"));
    dialogs->expectMessage(kOneDistributor, ui::Ok, ui::OkOnly + ui::Critical,
                           QStringLiteral("VEQ"));
    test::click(form.Option1[0]);
    EXPECT_TRUE(form.Option1[1]->isChecked());
    EXPECT_EQ(form.tipo(), QStringLiteral("F"));
    form.Unload();

    // On Ok: the designed "Distribuidora" is refused at the end of the validation.
    auto& again = openInclude();
    EXPECT_TRUE(again.Option1[0]->isChecked());
    fillValidAddress(*again.block);
    test::leaveTo(again.block->txtDEMAIL);
    dialogs->expectMessage(kOneDistributor);
    test::click(again.cmdOk);
    EXPECT_TRUE(again.isLoaded());
    EXPECT_TRUE(again.Option1[1]->isChecked());
    EXPECT_EQ(count(QStringLiteral("TB_POSTODISTRFORNC")), 1);
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"));
    test::click(again.cmdOk);
    EXPECT_EQ(column(QStringLiteral("IDISTRFORNC"), 2), QStringLiteral("F"));
}

TEST_F(DistributorTest, TheDistributorItselfMayBeAlteredAndASupplierMayBecomeTheDistributor) {
    addDistributor(kMuncp, kSeqnc, 1, QStringLiteral("A DISTRIBUIDORA"), QStringLiteral("D"));
    addDistributor(kMuncp, kSeqnc, 2, QStringLiteral("B FORNECEDORA"), QStringLiteral("F"));
    auto& list = show<frmVurezDistrConsl>();
    test::click(list.cmdAlterar); // row 1, the distributor
    auto& form = ui::instance<frmVurezDistr>();
    EXPECT_EQ(form.JaeDistribuidora, QStringLiteral("Sim"));
    EXPECT_FALSE(form.cmdOk->isEnabled());
    test::click(form.Option1[1]);
    test::click(form.Option1[0]); // no message: it is the distributor itself
    EXPECT_EQ(form.tipo(), QStringLiteral("D"));
    test::leaveTo(form.block->txtDCONTT);
    EXPECT_FALSE(form.cmdOk->isEnabled()) << "back to the snapshot";
    test::click(form.cmdFechar);

    // With the distributor gone, a supplier may become it.
    db().execute(QStringLiteral("DELETE FROM TB_POSTODISTRFORNC WHERE NIDENT = 1"));
    list.Unload();
    showHanded(list);
    test::click(list.cmdAlterar);
    EXPECT_TRUE(form.JaeDistribuidora.isEmpty());
    EXPECT_TRUE(form.Option1[1]->isChecked());
    test::click(form.Option1[0]);
    test::leaveTo(form.block->txtDCONTT);
    ASSERT_TRUE(form.cmdOk->isEnabled());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso."));
    test::click(form.cmdOk);
    EXPECT_EQ(column(QStringLiteral("IDISTRFORNC"), 2), QStringLiteral("D"));
    // A home-state municipality is stored by its number alone on an alteration.
    EXPECT_TRUE(isNull(QStringLiteral("DMUNCPDISTRFORNC"), 2));
}

TEST_F(DistributorTest, AlterAndDeleteTouchOnlyTheirOwnRowWhenNamesRepeat) {
    addDistributor(kMuncp, kSeqnc, 5, QStringLiteral("ACME"), QStringLiteral("F"),
                   QStringLiteral("RUA CINCO"));
    addDistributor(kMuncp, kSeqnc, 9, QStringLiteral("ACME"), QStringLiteral("F"),
                   QStringLiteral("RUA NOVE"));
    auto& list = show<frmVurezDistrConsl>();
    ASSERT_EQ(list.fgrForn->Rows(), 3);
    list.fgrForn->setRow(2);
    test::settle();
    EXPECT_EQ(list.varNIDENT, 9);
    EXPECT_EQ(list.panel->txtDLOGRD->text(), QStringLiteral("RUA NOVE"));

    test::click(list.cmdAlterar);
    auto& form = ui::instance<frmVurezDistr>();
    EXPECT_EQ(form.block->txtDLOGRD->text(), QStringLiteral("RUA NOVE"));
    form.block->txtDLOGRD->setText(QStringLiteral("RUA NOVA"));
    test::focus(form.block->txtDLOGRD);
    test::leaveTo(form.block->txtDCONTT);
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso."));
    test::click(form.cmdOk);
    EXPECT_EQ(column(QStringLiteral("DLOGRD"), 9), QStringLiteral("RUA NOVA"));
    EXPECT_EQ(column(QStringLiteral("DLOGRD"), 5), QStringLiteral("RUA CINCO"));

    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrForn->Row(), 2) << "the remembered row";
    list.fgrForn->setRow(1);
    test::settle();
    dialogs->expectMessage(QStringLiteral("Excluir o Item selecionado?"), ui::Yes,
                           ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(list.mode(), common::deleteOf());
    EXPECT_EQ(count(QStringLiteral("TB_POSTODISTRFORNC")), 1);
    EXPECT_EQ(column(QStringLiteral("DLOGRD"), 9), QStringLiteral("RUA NOVA"));
    EXPECT_EQ(list.varNIDENT, 9);
}

TEST_F(DistributorTest, ChangeTrackingCountsTheTypeAndStartsUnchanged) {
    auto& form = openInclude();
    EXPECT_FALSE(form.cmdOk->isEnabled());
    EXPECT_FALSE(form.cmdCancelar->isEnabled());
    EXPECT_TRUE(form.cmdFechar->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.block->txtDRAZAOSOCIL);

    test::type(form.block->txtDRAZAOSOCIL, QStringLiteral("x"));
    test::leaveTo(form.block->txtDCONTT);
    EXPECT_EQ(form.block->txtDRAZAOSOCIL->text(), QStringLiteral("X"));
    EXPECT_TRUE(form.cmdOk->isEnabled());
    EXPECT_FALSE(form.cmdFechar->isEnabled());
    form.block->txtDRAZAOSOCIL->clear();
    test::focus(form.block->txtDRAZAOSOCIL);
    test::leaveTo(form.block->txtDCONTT);
    EXPECT_FALSE(form.cmdOk->isEnabled());

    test::click(form.Option1[1]);
    EXPECT_FALSE(form.cmdOk->isEnabled()) << "only leaving the option runs the test";
    test::leaveTo(form.block->txtDCONTT);
    EXPECT_TRUE(form.cmdOk->isEnabled());
    EXPECT_TRUE(form.cmdCancelar->isEnabled());
}

TEST_F(DistributorTest, FailedInsertKeepsTheEntriesAndWritesNothing) {
    auto& form = openInclude();
    fillValidAddress(*form.block);
    test::leaveTo(form.block->txtDEMAIL);
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTODISTRFORNC "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(form.cmdOk);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.block->txtDRAZAOSOCIL->text(), QStringLiteral("DISTRIBUIDORA A"));
    EXPECT_TRUE(form.cmdOk->isEnabled());
    EXPECT_EQ(count(QStringLiteral("TB_POSTODISTRFORNC")), 0);
    EXPECT_FALSE(db().inTransaction());
}

// ---- the address block's field rules, through the distributor's form ----

TEST_F(DistributorTest, PostalCodeLookupMatchesPrefixesOfTheMunicipality) {
    struct Case {
        const char* cep;
        int nmuncp;
        std::optional<QString> message;
        int agency;
    } cases[] = {
        {"13465-000", 101, QString(), 3},                      // five digits
        {"13470-123", 101, QString(), 3},                      // "1347*"
        {"16050-000", 102, QString(), 4},                      // "160**"
        {"16050-000", 101, QStringLiteral("Cep Inválido"), 0}, // another municipality's prefix
        {"14812-000", 103, QStringLiteral("Cep Inválido"), 0}, // neither 1481* nor 148**
        {"_____-___", 101, QStringLiteral("Cep Inválido"), 0}, // empty mask
        {"99999-999", 25, std::nullopt, 0},                    // another state: not checked
    };
    for (const Case& c : cases) {
        int agency = 0;
        EXPECT_EQ(forms::consscep(QString::fromLatin1(c.cep), c.nmuncp, &agency), c.message)
            << c.cep << " " << c.nmuncp;
        EXPECT_EQ(agency, c.agency) << c.cep;
    }
}

TEST_F(DistributorTest, LeavingTheFieldsChecksAndFormatsThem) {
    auto& form = openInclude();
    forms::AddressBlock& b = *form.block;
    struct Case {
        QLineEdit* field;
        QString typed;
        QString message; // empty: accepted
        QString shown;   // the text after an accepted leave
    } cases[] = {
        {b.txtNDDD, QString(), QString(), QString()},
        {b.txtNDDD, QStringLiteral("1"), QStringLiteral("Preenchimento Incorreto do DDD."), {}},
        {b.txtNDDD, QStringLiteral("09"), QStringLiteral("Preenchimento Incorreto do DDD."), {}},
        {b.txtNDDD, QStringLiteral("0011"), QString(), QStringLiteral("011")},
        {b.txtNDDD, QStringLiteral("1234"), QString(), QStringLiteral("1234")},
        {b.txtNDDD, QStringLiteral("11"), QString(), QStringLiteral("011")},
        {b.txtNTELFN, QString(), QStringLiteral("Preenchimento Obrigatório do Telefone."), {}},
        {b.txtNTELFN,
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do Telefone."),
         {}},
        // A first 0 is refused, and the digits typed right after it with it.
        {b.txtNTELFN,
         QStringLiteral("0123456"),
         QStringLiteral("Preenchimento Obrigatório do Telefone."),
         {}},
        {b.txtNTELFN, QStringLiteral("1234567"), QString(), QStringLiteral("__123-4567")},
        {b.txtNFAX,
         QStringLiteral("123456"),
         QStringLiteral("Preenchimento Incorreto do FAX."),
         {}},
        {b.txtNFAX, QStringLiteral("12345678"), QString(), QStringLiteral("_1234-5678")},
        {b.txtCCEP,
         QString(),
         common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP.")),
         {}},
        {b.txtCCEP,
         QStringLiteral("1346500"),
         common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP.")),
         {}},
        {b.txtCCEP, QStringLiteral("13465000"), QString(), QStringLiteral("13465-000")},
        {b.txtDLOGRD, QStringLiteral("rua d'agua"), QString(), QStringLiteral("RUA D`AGUA")},
        {b.txtDEMAIL, QStringLiteral("Ana@Posto.com"), QString(), QStringLiteral("Ana@Posto.com")},
        // A refused key never lets the next one change the value.
        {b.txtNLOGRD, QStringLiteral("12a-3"), QString(), QStringLiteral("12")},
    };
    for (const Case& c : cases) {
        test::emptyField(c.field);
        test::type(c.field, c.typed);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        test::leaveTo(b.txtDBAIRR);
        const QString what = c.field->objectName() + QLatin1Char(' ') + c.typed;
        if (c.message.isEmpty()) {
            EXPECT_EQ(form.focusWidget(), b.txtDBAIRR) << what.toStdString();
            EXPECT_EQ(test::shownText(c.field), c.shown) << what.toStdString();
        } else {
            EXPECT_EQ(form.focusWidget(), c.field) << what.toStdString();
        }
        // A refused field is put right before the next case.
        if (!c.message.isEmpty()) {
            if (c.field == b.txtCCEP)
                b.txtCCEP->setText(QStringLiteral("13465000"));
            else if (c.field == b.txtNTELFN)
                b.txtNTELFN->setText(QStringLiteral("12345678"));
            else
                test::emptyField(c.field);
            test::leaveTo(b.txtDBAIRR);
        }
    }
}

TEST_F(DistributorTest, ChoosingAMunicipality) {
    auto& form = openInclude();
    forms::AddressBlock& b = *form.block;

    // A home-state municipality with the CEP still empty: no prefix matches.
    dialogs->expectMessage(QStringLiteral("CEP Inválido para o Município"), ui::Ok,
                           ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    chooseMunicipality(b, QStringLiteral("AMERICANA"));
    EXPECT_EQ(b.txtMUNCPUF->text(), QStringLiteral("SP"));
    EXPECT_EQ(b.txtnMuncp->text(), QStringLiteral("101"));
    EXPECT_EQ(form.focusWidget(), b.txtCCEP);
    b.txtCCEP->setText(QStringLiteral("13465000"));

    // Another state: its abbreviation, and the name is typed into the combo.
    dialogs->expectMessage(QStringLiteral("Digite o nome do Município desse Estado"), ui::Ok,
                           ui::OkOnly + ui::Critical);
    chooseMunicipality(b, QStringLiteral("SERGIPE"));
    EXPECT_EQ(b.txtMUNCPUF->text(), QStringLiteral("SE"));
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QString());
    EXPECT_EQ(b.txtnMuncp->text(), QStringLiteral("25"));
    test::type(b.cmbNMUNCP, QStringLiteral("aracaju"));
    test::leaveTo(b.txtNDDD);
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QStringLiteral("ARACAJU"));
    EXPECT_EQ(form.focusWidget(), b.txtNDDD);

    // The name takes what its column holds, 50 characters: typed past them or pasted longer,
    // it is refused with words and keeps what it held.
    const QString sixty =
        QStringLiteral("SAO JOSE DO NORTE DA SERRA DAS ALMAS ANTIGAS E NOVAS DO CEUS");
    ASSERT_EQ(sixty.size(), 60);
    test::focus(b.cmbNMUNCP);
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_A, Qt::ControlModifier);
    test::type(b.cmbNMUNCP, sixty);
    EXPECT_EQ(b.cmbNMUNCP->currentText(), sixty.left(50));
    EXPECT_TRUE(ui::shownRefusal().contains(QStringLiteral("no máximo 50 caracteres")))
        << ui::shownRefusal().toStdString();
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_A, Qt::ControlModifier);
    test::type(b.cmbNMUNCP, QStringLiteral("ITABAIANA"));
    QGuiApplication::clipboard()->setText(sixty);
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_End);
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_V, Qt::ControlModifier);
    test::settle();
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QStringLiteral("ITABAIANA"));
    EXPECT_TRUE(ui::shownRefusal().contains(QStringLiteral("no máximo 50 caracteres")))
        << ui::shownRefusal().toStdString();
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b.cmbNMUNCP, Qt::Key_V, Qt::ControlModifier);
    test::settle();
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QStringLiteral("ITABAIANA"));
    test::leaveTo(b.txtNDDD);

    // A name that is not in the list, with no other state chosen, is refused with words and
    // kept for the operator to correct: no other entry is chosen for them.
    b.txtMUNCPUF->clear();
    b.cmbNMUNCP->setEditText(QString());
    test::type(b.cmbNMUNCP, QStringLiteral("CIDADE NENHUMA"));
    dialogs->expectMessage(
        QStringLiteral("Município não encontrado na lista: escolha o município na lista."), ui::Ok,
        ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::leaveTo(b.txtNDDD);
    EXPECT_EQ(form.focusWidget(), b.cmbNMUNCP);
    EXPECT_EQ(b.cmbNMUNCP->currentText(), QStringLiteral("CIDADE NENHUMA"));
}

} // namespace
