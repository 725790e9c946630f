#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/ui/MaskEdBox.h"

#include <QGroupBox>
#include <QLineEdit>

using namespace veq;
using forms::environment::frmVurezPrevnEmissAr;
using forms::environment::frmVurezPrevnEmissArM;
using forms::environment::frmVurezRuido;
using forms::environment::frmVurezRuidoM;

namespace {

class AirEmissionTest : public test::EnvironmentFixture {
protected:
    void addSource(const QString& code, const QString& device, const QString& description) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOPREVNEMISSAR (NMUNCP, NSEQNC, AINFRM, "
                                    "IFONTE, DFONTEOUTRO, DDISPSCONTR) VALUES (?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, code, description, device});
    }
    QString rows() {
        return value(QStringLiteral("SELECT group_concat(IFONTE || '/' || DFONTEOUTRO || '/' || "
                                    "DDISPSCONTR || '/' || AINFRM, ';') FROM TB_POSTOPREVNEMISSAR"))
            .toString();
    }
};

TEST_F(AirEmissionTest, IncluirAlterarExcluir) {
    addSource(QStringLiteral("C"), QStringLiteral("VALVULA"), QString());
    auto& list = show<frmVurezPrevnEmissAr>();
    EXPECT_EQ(list.fraDescr->title(), QStringLiteral("Emissões Atmosféricas"));
    EXPECT_EQ(rowTexts(list, 1), (QStringList{QStringLiteral("Braço de Carregamento"),
                                              QStringLiteral("VALVULA"), QString()}));

    // Include "Outros" with its description.
    test::click(list.cmdIncluir);
    auto& form = ui::instance<frmVurezPrevnEmissArM>();
    EXPECT_EQ(form.mode(), common::includeOf());
    test::focus(form.cmbTIPOFONTE);
    test::choose(form.cmbTIPOFONTE, QStringLiteral("Outros"));
    EXPECT_FALSE(form.txtDFONTE->isHidden());
    test::type(form.txtDFONTE, QStringLiteral(" CHAMINE' "));
    test::type(form.txtDDISPSCONTR, QStringLiteral("FILTRO"));
    test::leaveTo(form.txtDFONTE);
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(rows(), QStringLiteral("C//VALVULA/2026-03-15;O/ CHAMINE` /FILTRO/2026-03-15"));
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.currentKey(), QVariantList{QStringLiteral("O")});

    // Alter the braço de carregamento: its own code, type locked.
    list.fgrList->setRow(1);
    test::click(list.cmdAlterar);
    ASSERT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.cmbTIPOFONTE->isEnabled());
    EXPECT_TRUE(form.txtDFONTE->isHidden());
    EXPECT_EQ(form.txtDDISPSCONTR->text(), QStringLiteral("VALVULA"));
    form.txtDDISPSCONTR->clear();
    test::type(form.txtDDISPSCONTR, QStringLiteral("VALVULA PV"));
    test::leaveTo(form.cmdFechar);
    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(rows(), QStringLiteral("C//VALVULA PV/2026-03-15;O/ CHAMINE` /FILTRO/2026-03-15"));

    // Delete the second row.
    list.fgrList->setRow(2);
    expectDeletion(QStringLiteral("Outros - FILTRO - CHAMINE`"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(rows(), QStringLiteral("C//VALVULA PV/2026-03-15"));
}

TEST_F(AirEmissionTest, ValidationReportsTheFirstFailingCheckInOrder) {
    addSource(QStringLiteral("R"), QStringLiteral("X"), QString());
    auto& list = show<frmVurezPrevnEmissAr>();
    test::click(list.cmdIncluir);
    auto& form = ui::instance<frmVurezPrevnEmissArM>();
    const auto fill = [&] {
        test::choose(form.cmbTIPOFONTE, QStringLiteral("Outros"));
        form.txtDFONTE->setText(QStringLiteral("D"));
        form.txtDDISPSCONTR->setText(QStringLiteral("C"));
    };
    const Check cases[] = {
        {[&] {
             form.cmbTIPOFONTE->setCurrentIndex(-1);
             form.txtDDISPSCONTR->clear();
         },
         QStringLiteral("Preenchimento Obrigatório da Fonte de emissão"),
         [&] { return form.cmbTIPOFONTE; }},
        {[&] { test::choose(form.cmbTIPOFONTE, QStringLiteral("Respiro")); },
         QStringLiteral("Fonte de emissão já está cadastrada, preencha com outra fonte"),
         [&] { return form.cmbTIPOFONTE; }},
        {[&] { form.txtDDISPSCONTR->setText(QStringLiteral("   ")); },
         QStringLiteral("Preenchimento Obrigatório do Dispositivo de Controle"),
         [&] { return form.txtDDISPSCONTR; }},
        {[&] { form.txtDFONTE->setText(QStringLiteral(" ")); },
         QStringLiteral("Preenchimento Necessário da Descrição da Fonte de emissão"),
         [&] { return form.txtDFONTE; }},
    };
    for (const Check& c : cases) {
        fill();
        test::focus(form.cmdFechar);
        c.spoil();
        expectCritical(c.message);
        EXPECT_FALSE(form.Consistir_Registro()) << c.message.toStdString();
        EXPECT_EQ(form.focusWidget(), c.field()) << c.message.toStdString();
    }
    fill();
    EXPECT_TRUE(form.Consistir_Registro());
}

class NoiseTest : public test::EnvironmentFixture {
protected:
    void addSource(const QString& code, int quantity, const QString& measure,
                   const QString& description = QString()) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTORUIDO (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                                    "DFONTEOUTRO, QFONTE, HINICIFUNCM, HTERMNFUNCM, DMEDDACONTR) "
                                    "VALUES (?, ?, ?, ?, ?, ?, '07:30', '22:00', ?)"),
                     {kMuncp, kSeqnc, kDate, code, description, quantity, measure});
    }
    QString row(const QString& code) {
        return value(QStringLiteral("SELECT IFONTE || '/' || DFONTEOUTRO || '/' || QFONTE || '/' "
                                    "|| HINICIFUNCM || '/' || HTERMNFUNCM || '/' || DMEDDACONTR "
                                    "FROM TB_POSTORUIDO WHERE IFONTE = ?"),
                     {code})
            .toString();
    }
    static void fill(frmVurezRuidoM& form) {
        test::choose(form.cmbTIPOFONTE, QStringLiteral("Outros"));
        form.txtDFONTE->setText(QStringLiteral("BOMBA"));
        form.txtQFONTE->setText(QStringLiteral("2"));
        form.mskHINICIFUNCM->setText(QStringLiteral("0800"));
        form.mskHTERMNFUNCM->setText(QStringLiteral("1800"));
        test::choose(form.cmbDMEDDACONTR, QStringLiteral("Nenhuma"));
    }
};

TEST_F(NoiseTest, TheListDecodesEquipmentAndMeasures) {
    addSource(QStringLiteral("A"), 3, QStringLiteral("124"));
    addSource(QStringLiteral("G"), 0, QStringLiteral("Isolamento Acústico"));
    addSource(QStringLiteral("X"), 1, QStringLiteral("9"));
    auto& list = show<frmVurezRuido>();
    ASSERT_EQ(list.fgrList->Rows(), 4);
    EXPECT_EQ(list.fraDescr->title(), QStringLiteral("Ruídos e Vibrações"));
    EXPECT_EQ(list.fgrList->TextMatrix(0, 2), QStringLiteral("Hora Início de Funcionamento"));
    EXPECT_EQ(rowTexts(list, 1),
              (QStringList{QStringLiteral("Aspirador"), QStringLiteral("3"),
                           QStringLiteral("07:30"), QStringLiteral("22:00"),
                           QStringLiteral("Adequação de Lay-out, Isolamento Acústico e Base "
                                          "Anti-Vibratória")}));
    EXPECT_EQ(rowTexts(list, 2),
              (QStringList{QStringLiteral("Gerador"), QString(), QStringLiteral("07:30"),
                           QStringLiteral("22:00"), QStringLiteral("Isolamento Acústico")}));
    EXPECT_EQ(rowTexts(list, 3).first(), QStringLiteral("Outros"));
    EXPECT_EQ(rowTexts(list, 3).last(), QStringLiteral("Outras"));
}

// A time a file brought with its seconds is listed in hours and minutes, as the form shows it.
TEST_F(NoiseTest, ATimeWithSecondsIsListedInHoursAndMinutes) {
    addSource(QStringLiteral("A"), 3, QStringLiteral("124"));
    db().execute(QStringLiteral("UPDATE TB_POSTORUIDO SET HINICIFUNCM = '07:30:15', "
                                "HTERMNFUNCM = '17:45:10'"));
    auto& list = show<frmVurezRuido>();
    ASSERT_EQ(list.fgrList->Rows(), 2);
    EXPECT_EQ(list.fgrList->TextMatrix(1, 2), QStringLiteral("07:30"));
    EXPECT_EQ(list.fgrList->TextMatrix(1, 3), QStringLiteral("17:45"));
}

TEST_F(NoiseTest, IncluirAlterarExcluir) {
    auto& list = show<frmVurezRuido>();
    test::click(list.cmdIncluir);
    auto& form = ui::instance<frmVurezRuidoM>();
    EXPECT_EQ(form.mode(), common::includeOf());
    test::focus(form.cmbTIPOFONTE);
    test::choose(form.cmbTIPOFONTE, QStringLiteral("Compressor para GNV"));
    test::type(form.txtQFONTE, QStringLiteral("0a"));
    test::clickAtCaret(form.txtQFONTE);
    test::type(form.txtQFONTE, QStringLiteral("07"));
    test::type(form.mskHINICIFUNCM, QStringLiteral("0600"));
    test::type(form.mskHTERMNFUNCM, QStringLiteral("2359"));
    test::choose(form.cmbDMEDDACONTR, QStringLiteral("Isolamento Acústico e Base Anti-Vibratória"));
    test::leaveTo(form.txtQFONTE);
    EXPECT_EQ(form.txtQFONTE->text(), QStringLiteral("7"));
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("N")), QStringLiteral("N//7/06:00/23:59/24"));
    EXPECT_EQ(list.currentKey(), QVariantList{QStringLiteral("N")});

    // Alter: the measure list shows the stored code's item; a change of hours and measure.
    test::click(list.cmdAlterar);
    ASSERT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.cmbTIPOFONTE->isEnabled());
    EXPECT_EQ(form.cmbDMEDDACONTR->currentText(),
              QStringLiteral("Isolamento Acústico e Base Anti-Vibratória"));
    EXPECT_EQ(form.mskHINICIFUNCM->Text(), QStringLiteral("06:00"));
    test::focus(form.txtQFONTE);
    test::leaveTo(form.mskHINICIFUNCM);
    EXPECT_FALSE(form.cmdOk->isEnabled());
    form.mskHTERMNFUNCM->setText(QStringLiteral("0500")); // earlier than the start: accepted
    test::choose(form.cmbDMEDDACONTR, QStringLiteral("Substituição de Equipamento"));
    test::leaveTo(form.mskHTERMNFUNCM);
    test::leaveTo(form.txtQFONTE);
    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("N")), QStringLiteral("N//7/06:00/05:00/Substituição de "
                                                       "Equipamento"));

    expectDeletion(
        QStringLiteral("Compressor para GNV - 7 - 06:00 - 05:00 - Substituição de Equipamento"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTORUIDO")), 0);
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
}

TEST_F(NoiseTest, FieldChecksOnLeaving) {
    auto& list = show<frmVurezRuido>();
    test::click(list.cmdIncluir);
    auto& form = ui::instance<frmVurezRuidoM>();
    struct Case {
        QWidget* field;
        QString typed;
        QString message; // empty: accepted
    } cases[] = {
        {form.txtQFONTE, QStringLiteral("00"),
         QStringLiteral("O valor da Quantidade deve ser Maior do que Zero")},
        {form.mskHINICIFUNCM, QStringLiteral("2400"),
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
        {form.mskHINICIFUNCM, QStringLiteral("0760"),
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
        {form.mskHTERMNFUNCM, QStringLiteral("12"),
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
        {form.mskHINICIFUNCM, QStringLiteral("0000"), QString()},
    };
    for (const Case& c : cases) {
        test::type(c.field, c.typed);
        if (!c.message.isEmpty())
            expectCritical(c.message);
        test::leaveTo(form.cmbDMEDDACONTR);
        const bool refused = !c.message.isEmpty();
        EXPECT_EQ(form.focusWidget() == c.field, refused) << c.typed.toStdString();
        // A refused field is emptied so that the next case can leave it.
        if (auto* mask = qobject_cast<ui::MaskEdBox*>(c.field))
            mask->setText(QString());
        EXPECT_EQ(form.txtQFONTE->text(), QString());
    }
}

TEST_F(NoiseTest, ValidationReportsTheFirstFailingCheckInOrder) {
    addSource(QStringLiteral("V"), 1, QStringLiteral("0"));
    auto& list = show<frmVurezRuido>();
    test::click(list.cmdIncluir);
    auto& form = ui::instance<frmVurezRuidoM>();
    const Check cases[] = {
        {[&] {
             form.cmbTIPOFONTE->setCurrentIndex(-1);
             form.txtQFONTE->clear();
         },
         QStringLiteral("Preenchimento Obrigatório do Equipamento"),
         [&] { return form.cmbTIPOFONTE; }},
        {[&] {
             test::choose(form.cmbTIPOFONTE, QStringLiteral("Ventilador para secagem de veículos"));
         },
         QStringLiteral("Tipo de Ruído já está cadastrado, preencha com outro equipamento"),
         [&] { return form.cmbTIPOFONTE; }},
        // A full box is never called empty: the words say what is wrong with what it shows.
        {[&] { form.txtQFONTE->setText(QStringLiteral("99999")); },
         QStringLiteral("Preenchimento Incorreto da Quantidade de Equipamentos: 99999 é mais do "
                        "que os 32767 que ela pode ter."),
         [&] { return form.txtQFONTE; }},
        {[&] { form.mskHINICIFUNCM->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Hora de Início de Funcionamento"),
         [&] { return form.mskHINICIFUNCM; }},
        {[&] { form.mskHTERMNFUNCM->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Hora de Término de Funcionamento"),
         [&] { return form.mskHTERMNFUNCM; }},
        {[&] { form.cmbDMEDDACONTR->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório da Medida de Controle"),
         [&] { return form.cmbDMEDDACONTR; }},
        {[&] { form.txtDFONTE->clear(); },
         QStringLiteral("Preenchimento Necessário da Descrição do Equipamento"),
         [&] { return form.txtDFONTE; }},
    };
    for (const Check& c : cases) {
        fill(form);
        test::focus(form.cmdFechar);
        c.spoil();
        expectCritical(c.message);
        EXPECT_FALSE(form.Consistir_Registro()) << c.message.toStdString();
        EXPECT_EQ(form.focusWidget(), c.field()) << c.message.toStdString();
    }
    fill(form);
    EXPECT_TRUE(form.Consistir_Registro());
}

} // namespace

namespace {

// Opening an "Outros" source and leaving its fields unchanged keeps Ok off; the description
// counts only for "Outros".
TEST_F(NoiseTest, AnUnchangedOutrosAlterationKeepsOkOff) {
    addSource(QStringLiteral("O"), 4, QStringLiteral("0"), QStringLiteral("COMPRESSOR VELHO"));
    auto& list = show<frmVurezRuido>();
    test::click(list.cmdAlterar);
    auto& form = ui::instance<frmVurezRuidoM>();
    ASSERT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.txtDFONTE->isHidden());
    EXPECT_EQ(form.txtDFONTE->text(), QStringLiteral("COMPRESSOR VELHO"));
    test::focus(form.txtDFONTE);
    test::leaveTo(form.txtQFONTE);
    test::leaveTo(form.mskHINICIFUNCM);
    EXPECT_FALSE(form.cmdOk->isEnabled());
    EXPECT_TRUE(form.cmdFechar->isEnabled());
    test::typeAtEnd(form.txtDFONTE, QStringLiteral("!"));
    EXPECT_TRUE(form.cmdOk->isEnabled());
    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(row(QStringLiteral("O")), QStringLiteral("O/COMPRESSOR VELHO!/4/07:30/22:00/0"));
}

TEST_F(AirEmissionTest, AnUnchangedOutrosAlterationKeepsOkOff) {
    addSource(QStringLiteral("O"), QStringLiteral("LAVADOR"), QStringLiteral("FORNO"));
    auto& list = show<frmVurezPrevnEmissAr>();
    EXPECT_EQ(rowTexts(list, 1), (QStringList{QStringLiteral("Outros"), QStringLiteral("LAVADOR"),
                                              QStringLiteral("FORNO")}));
    test::click(list.cmdAlterar);
    auto& form = ui::instance<frmVurezPrevnEmissArM>();
    EXPECT_EQ(form.txtDFONTE->text(), QStringLiteral("FORNO"));
    test::focus(form.txtDFONTE);
    test::leaveTo(form.txtDDISPSCONTR);
    test::leaveTo(form.txtDFONTE);
    EXPECT_FALSE(form.cmdOk->isEnabled());
    test::click(form.cmdFechar);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
}

} // namespace
