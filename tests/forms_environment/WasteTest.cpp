#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "platform/ui/ValueRules.h"

#include <QLineEdit>
#include <QTest>

using namespace veq;
using forms::environment::frmVurezResdu;
using forms::environment::frmVurezResduM;

namespace {

class WasteTest : public test::EnvironmentFixture {
protected:
    void addWaste(const QString& code, double quantity, int unit, const QString& storage,
                  const QString& disposal, const QString& description = QString()) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTORESDU (NMUNCP, NSEQNC, AINFRM, IRESDU, "
                                    "DRESDU, QRESDU, CUNIDDMEDDA, CDESTNRESDU, CDESTNRESDU1) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, code, description, quantity, unit, storage, disposal});
    }
    QString row(const QString& code) {
        return value(QStringLiteral("SELECT IRESDU || '/' || DRESDU || '/' || QRESDU || '/' || "
                                    "CUNIDDMEDDA || '/' || CDESTNRESDU || '/' || CDESTNRESDU1 || "
                                    "'/' || AINFRM FROM TB_POSTORESDU WHERE IRESDU = ?"),
                     {code})
            .toString();
    }
    frmVurezResduM& openInclude() {
        auto& list = show<frmVurezResdu>();
        test::click(list.cmdIncluir);
        return ui::instance<frmVurezResduM>();
    }
    static void fill(frmVurezResduM& form, const QString& type) {
        test::choose(form.cmbTIPORESDU, type);
        form.txtQRESDU->setText(QStringLiteral("1,00"));
        test::choose(form.txtCUNIDD, QStringLiteral("kg/mês"));
        test::choose(form.cmbARMZN, QStringLiteral("Sacos Plásticos"));
        test::choose(form.cmbDISPSFINAL, QStringLiteral("Reciclagem"));
    }
};

TEST_F(WasteTest, TheListDecodesTypesUnitsAndDestinations) {
    addWaste(QStringLiteral("S"), 2.5, 2311, QStringLiteral("A06"), QStringLiteral("D07"));
    addWaste(QStringLiteral("Q"), 10, 2408, QStringLiteral("A02"), QStringLiteral("D02"));
    // A destination missing from the dictionary is shown as its code.
    addWaste(QStringLiteral("F"), 1, 2404, QStringLiteral("A77"), QStringLiteral("D02"));
    auto& list = show<frmVurezResdu>();
    ASSERT_EQ(list.fgrList->Rows(), 4);
    EXPECT_EQ(list.fgrList->TextMatrix(1, 3), QStringLiteral("A77"));
    EXPECT_EQ(list.fgrList->TextMatrix(0, 3), QStringLiteral("Armazenamento"));
    EXPECT_EQ(rowTexts(list, 2),
              (QStringList{QStringLiteral("Óleo Queimado"), QStringLiteral("10,00"),
                           QStringLiteral("kg/mês"), QStringLiteral("Tanque de Óleo Usado"),
                           QStringLiteral("Rerrefino")}));
    EXPECT_EQ(
        rowTexts(list, 3),
        (QStringList{QStringLiteral("Estopa"), QStringLiteral("2,50"), QStringLiteral("L/ano"),
                     QStringLiteral("Sacos Plásticos"), QStringLiteral("Reciclagem")}));

    // The waste of the unknown destination can be deleted like any other.
    list.fgrList->setRow(1);
    expectDeletion(QStringLiteral("Filtros - 1,00 - kg/ano - A77 - Rerrefino"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESDU")), 2);
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM TB_POSTORESDU WHERE IRESDU = 'F'")).toInt(), 0);
}

TEST_F(WasteTest, IncluirOutrosWritesItsDescriptionAndCodes) {
    auto& form = openInclude();
    EXPECT_EQ(form.mode(), common::includeOf());
    EXPECT_EQ(form.cmbDISPSFINAL->findText(QStringLiteral("Outra")), -1);
    EXPECT_TRUE(form.txtDRESDU->isHidden());
    test::focus(form.cmbTIPORESDU);
    test::choose(form.cmbTIPORESDU, QStringLiteral("Outros"));
    EXPECT_FALSE(form.txtDRESDU->isHidden());
    test::type(form.txtDRESDU, QStringLiteral("Pneu's velhos xyz"));
    EXPECT_EQ(form.txtDRESDU->text(), QStringLiteral("Pneu`s velhos x")); // 15 characters
    test::choose(form.txtCUNIDD, QStringLiteral("L/ano"));
    test::choose(form.cmbARMZN, QStringLiteral("Contêiner Fechado"));
    test::choose(form.cmbDISPSFINAL, QStringLiteral("Aterro Sanitário"));
    test::type(form.txtQRESDU, QStringLiteral("1234,5"));
    test::leaveTo(form.txtCUNIDD);
    EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("1234,50"));
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("O")),
              QStringLiteral("O/Pneu`s velhos x/1234.5/2311/A03/D06/2026-03-15"));
    auto& list = ui::instance<frmVurezResdu>();
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.currentKey(), QVariantList{QStringLiteral("O")});
    EXPECT_EQ(list.fgrList->TextMatrix(list.fgrList->Row(), 0), QStringLiteral("Outros"));
}

TEST_F(WasteTest, AnotherTypeAfterOutrosStoresNoDescription) {
    auto& form = openInclude();
    test::choose(form.cmbTIPORESDU, QStringLiteral("Outros"));
    form.txtDRESDU->setText(QStringLiteral("ALGO"));
    fill(form, QStringLiteral("Embalagens"));
    EXPECT_TRUE(form.txtDRESDU->isHidden());
    test::focus(form.txtQRESDU);
    test::leaveTo(form.cmbARMZN);
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("E")), QStringLiteral("E//1.0/2408/A06/D07/2026-03-15"));
}

TEST_F(WasteTest, AlterarUpdatesTheRowOfItsType) {
    addWaste(QStringLiteral("O"), 3, 2404, QStringLiteral("A01"), QStringLiteral("D01"),
             QStringLiteral("LAMPADAS"));
    auto& list = show<frmVurezResdu>();
    test::click(list.cmdAlterar);
    auto& form = ui::instance<frmVurezResduM>();
    EXPECT_EQ(form.mode(), common::alterOf());
    EXPECT_FALSE(form.cmbTIPORESDU->isEnabled());
    EXPECT_EQ(form.txtDRESDU->text(), QStringLiteral("LAMPADAS"));
    EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("3,00"));
    EXPECT_EQ(form.txtCUNIDD->currentText(), QStringLiteral("kg/ano"));
    // Leaving a field unchanged keeps Ok off.
    test::focus(form.txtDRESDU);
    test::leaveTo(form.txtQRESDU);
    EXPECT_FALSE(form.cmdOk->isEnabled());
    form.txtDRESDU->setText(QStringLiteral("LAMPADAS LED"));
    test::choose(form.cmbDISPSFINAL, QStringLiteral("Incineração"));
    test::focus(form.txtDRESDU);
    test::leaveTo(form.txtQRESDU);
    ASSERT_TRUE(form.cmdOk->isEnabled());
    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("O")),
              QStringLiteral("O/LAMPADAS LED/3.0/2404/A01/D04/2026-03-15"));
}

TEST_F(WasteTest, ExcluirDeletesTheTypeOfTheSelectedRow) {
    addWaste(QStringLiteral("O"), 3, 2404, QStringLiteral("A01"), QStringLiteral("D01"),
             QStringLiteral("X"));
    addWaste(QStringLiteral("D"), 3, 2404, QStringLiteral("A01"), QStringLiteral("D01"));
    auto& list = show<frmVurezResdu>();
    ASSERT_EQ(list.fgrList->TextMatrix(2, 0), QStringLiteral("Outros"));
    list.fgrList->setRow(2);
    expectDeletion(
        QStringLiteral("Outros - 3,00 - kg/ano - Tambores em Área Coberta - Coleta Pública"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(IRESDU) FROM TB_POSTORESDU")).toString(),
              QStringLiteral("D"));
    EXPECT_EQ(list.fgrList->Row(), 1) << "the first row chosen once the chosen one went";
    EXPECT_TRUE(list.cmdExcluir->isEnabled());
}

TEST_F(WasteTest, ValidationReportsTheFirstFailingCheckInOrder) {
    addWaste(QStringLiteral("F"), 1, 2404, QStringLiteral("A01"), QStringLiteral("D01"));
    auto& form = openInclude();
    const Check cases[] = {
        {[&] {
             form.cmbTIPORESDU->setCurrentIndex(-1);
             form.txtQRESDU->clear();
         },
         QStringLiteral("Preenchimento Obrigatório do Tipo de Resíduo"),
         [&] { return form.cmbTIPORESDU; }},
        {[&] { test::choose(form.cmbTIPORESDU, QStringLiteral("Filtros")); },
         QStringLiteral("Tipo de Resíduo já está cadastrado, preencha com outro tipo"),
         [&] { return form.cmbTIPORESDU; }},
        {[&] { form.txtQRESDU->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Resíduo"),
         [&] { return form.txtQRESDU; }},
        {[&] { form.txtCUNIDD->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório da Unidade de Medida"),
         [&] { return form.txtCUNIDD; }},
        {[&] { form.cmbARMZN->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório do Armazenamento"),
         [&] { return form.cmbARMZN; }},
        {[&] { form.cmbDISPSFINAL->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório da Disposição Final"),
         [&] { return form.cmbDISPSFINAL; }},
        {[&] {
             test::choose(form.cmbTIPORESDU, QStringLiteral("Outros"));
             form.txtDRESDU->clear();
         },
         QStringLiteral("Preenchimento Necessário da Descrição do Resíduo"),
         [&] { return form.txtDRESDU; }},
    };
    for (const Check& c : cases) {
        fill(form, QStringLiteral("Estopa"));
        test::focus(form.cmdFechar);
        c.spoil();
        expectCritical(c.message);
        EXPECT_FALSE(form.Consistir_Registro()) << c.message.toStdString();
        EXPECT_EQ(form.focusWidget(), c.field()) << c.message.toStdString();
    }
    // A description of blanks passes.
    fill(form, QStringLiteral("Outros"));
    form.txtDRESDU->setText(QStringLiteral("  "));
    EXPECT_TRUE(form.Consistir_Registro());
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESDU")), 1);
}

TEST_F(WasteTest, FecharLeavesWithoutSaving) {
    auto& form = openInclude();
    fill(form, QStringLiteral("Estopa"));
    test::focus(form.txtQRESDU);
    test::leaveTo(form.cmbARMZN);
    EXPECT_TRUE(form.cmdCancelar->isEnabled());
    EXPECT_FALSE(form.cmdFechar->isEnabled());
    test::click(form.cmdCancelar);
    EXPECT_FALSE(form.isLoaded());
    auto& list = ui::instance<frmVurezResdu>();
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESDU")), 0);
}

} // namespace

namespace {

TEST_F(WasteTest, AFailedInclusionKeepsTheFormOpenWithWhatWasTyped) {
    db().execute(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TB_POSTORESDU "
                                "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    auto& form = openInclude();
    fill(form, QStringLiteral("Estopa"));
    test::focus(form.txtQRESDU);
    test::leaveTo(form.cmbARMZN);
    // The trigger's own text is never shown.
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados.\r\nO banco de dados "
                       "recusou a gravação dos dados de resíduos sólidos (erro 3146)."));
    test::click(form.cmdOk);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.cmbTIPORESDU->currentText(), QStringLiteral("Estopa"));
    EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("1,00"));
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESDU")), 0);
    EXPECT_FALSE(db().inTransaction());
}

} // namespace

namespace {

// A quantity is held as a double, which keeps 15 digits exactly: 13 before the comma and 2 after
// are typed and stored as they are; a 14th digit before the comma is refused with words.
TEST_F(WasteTest, AQuantityOfFifteenDigitsIsStoredAsTypedAndAWiderOneIsRefused) {
    auto& form = openInclude();
    fill(form, QStringLiteral("Embalagens"));
    form.txtQRESDU->clear();
    test::type(form.txtQRESDU, QStringLiteral("12345678901234"));
    EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("1234567890123"));
    EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::tooManyDigitsMessage(13, true)));
    test::clickAtCaret(form.txtQRESDU);
    test::type(form.txtQRESDU, QStringLiteral(",99"));
    test::leaveTo(form.txtCUNIDD);
    EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("1234567890123,99"));
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(
        value(QStringLiteral("SELECT QRESDU FROM TB_POSTORESDU WHERE IRESDU = 'E'")).toDouble(),
        1234567890123.99);
}

} // namespace

namespace {

// A quantity given whole by a drop is taken as Ctrl+V takes it: into an empty field, and over the
// whole quantity selected, "1.500,25" is 1500,25.
TEST_F(WasteTest, ADroppedQuantityIsTakenAsAPastedOne) {
    auto& form = openInclude();
    fill(form, QStringLiteral("Embalagens"));
    for (const test::Entry how : {test::Entry::Paste, test::Entry::Drop}) {
        SCOPED_TRACE(test::entryName(how));
        form.txtQRESDU->clear();
        test::enter(form.txtQRESDU, QStringLiteral("1.500,25"), how);
        EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("1.500,25"));
        EXPECT_EQ(test::refusalShown(), QString());
        form.txtQRESDU->setText(QStringLiteral("100,00"));
        test::focus(form.txtQRESDU);
        QTest::keyClick(form.txtQRESDU, Qt::Key_A, Qt::ControlModifier);
        test::enter(form.txtQRESDU, QStringLiteral("1.500,25"), how);
        EXPECT_EQ(form.txtQRESDU->text(), QStringLiteral("1.500,25"));
        EXPECT_EQ(test::refusalShown(), QString());
    }
    test::leaveTo(form.txtCUNIDD);
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT QRESDU FROM TB_POSTORESDU")).toDouble(), 1500.25);
}

} // namespace
