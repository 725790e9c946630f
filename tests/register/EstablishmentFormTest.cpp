#include "RegisterFixture.h"
#include "common/FieldHelpers.h"
#include "common/ui/FieldWidgets.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace veq;
using veq::reg::frmVEQ;
using veq::reg::frmVEQCadast;

namespace {

const int kCritical = ui::OkOnly + ui::Critical;
const QString kAnpIncorreto =
    QStringLiteral("Preenchimento Incorreto do Registro ANP\r\nDigite a sigla do estado seguida "
                   "do número do registro, por exemplo SP1234567.");

class EstablishmentFormTest : public test::RegisterFixture {
protected:
    static void chooseMunicipality(frmVEQCadast& f, const QString& name, bool quietly) {
        test::focus(f.cmbDMUNCP);
        const int index = f.cmbDMUNCP->findText(name);
        ASSERT_GE(index, 0);
        if (quietly) {
            const QSignalBlocker block(f.cmbDMUNCP);
            f.cmbDMUNCP->setCurrentIndex(index);
        } else {
            f.cmbDMUNCP->setCurrentIndex(index);
        }
        test::settle();
    }
    // Every field valid, set from code (no leave checks run).
    void fillValid(frmVEQCadast& f) {
        chooseMunicipality(f, QStringLiteral("SÃO PAULO"), true);
        f.txtDRAZAOSOCIL->setText(QStringLiteral("POSTO A"));
        f.txtDBANDR->setText(QStringLiteral("BR"));
        f.txtDLOGRD->setText(QStringLiteral("RUA A"));
        f.txtNLOGRD->setText(QStringLiteral("12"));
        f.txtCCEP->setText(QStringLiteral("01310100"));
        f.txtndddemprs->setText(QStringLiteral("011"));
        f.txtntelfnemprs->setText(QStringLiteral("32345678"));
        f.txtcCnpj->setText(QStringLiteral("11222333000181"));
        common::Aplicar_Mascara(f.txtcCnpj);
        f.txtNANP->setText(QStringLiteral("SP1234567"));
        f.mskACADST->setText(QStringLiteral("05032002"));
        f.mskALEVNT->setText(QStringLiteral("01012020"));
        test::focus(f.cmdFechar);
    }
    static QString typedDate(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }
};

// ---------------------------------------------------------------------------------------------
// Consistir_Dados: the first failing check, in order, shows its message and takes the focus.

struct ValidationCase {
    const char* name;
    std::function<void(frmVEQCadast&)> change;
    QString message; // empty: passes
    int style;
    std::function<QWidget*(frmVEQCadast&)> focus;
    int objetivo = 0;
};

QWidget* none(frmVEQCadast&) {
    return nullptr;
}

// The CNPJ as the field shows it once left (its display mask widens the field).
void setCnpj(frmVEQCadast& f, const QString& shown) {
    f.txtcCnpj->setMaxLength(18);
    f.txtcCnpj->setText(shown);
}

TEST_F(EstablishmentFormTest, ConsistirDadosStopsAtTheFirstFailingCheckInOrder) {
    const QString coords = QStringLiteral(
        "Ao preencher um dos campos de Coordenadas Geográficas, é Obrigatório o preenchimento dos "
        "campos restantes de Coordenadas Geográficas");
    const std::vector<ValidationCase> cases = {
        {"all valid", [](frmVEQCadast&) {}, {}, 0, none},
        {"company name blank and postal code empty: the name wins",
         [](frmVEQCadast& f) {
             f.txtDRAZAOSOCIL->setText(QStringLiteral("   "));
             f.txtCCEP->setText(QString());
         },
         QStringLiteral("Preenchimento Obrigatório da Razão Social"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtDRAZAOSOCIL; }},
        {"brand", [](frmVEQCadast& f) { f.txtDBANDR->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Bandeira"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtDBANDR; }},
        {"street", [](frmVEQCadast& f) { f.txtDLOGRD->setText(QStringLiteral(" ")); },
         QStringLiteral("Preenchimento Obrigatório do Nome do Logradouro"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtDLOGRD; }},
        {"number and complement blank",
         [](frmVEQCadast& f) {
             f.txtNLOGRD->setText(QString());
             f.txtDLOGRDCOMPM->setText(QStringLiteral(" "));
         },
         QStringLiteral("Preencher Número do Logradouro ou Complemento"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtNLOGRD; }},
        {"complement without number passes",
         [](frmVEQCadast& f) {
             f.txtNLOGRD->setText(QString());
             f.txtDLOGRDCOMPM->setText(QStringLiteral("APTO 12"));
         },
         {},
         0,
         none},
        {"postal code empty", [](frmVEQCadast& f) { f.txtCCEP->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do CEP."), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtCCEP; }},
        {"postal code of seven digits", [](frmVEQCadast& f) { f.txtCCEP->setText("0131010"); },
         QStringLiteral("Preenchimento Incorreto do CEP\r\nO CEP tem 8 dígitos: digite-o completo, "
                        "por exemplo 01310-100."),
         kCritical, [](frmVEQCadast& f) -> QWidget* { return f.txtCCEP; }},
        {"postal code of another municipality",
         [](frmVEQCadast& f) { f.txtCCEP->setText("99999999"); },
         QStringLiteral("CEP Inválido para o Município"), ui::OkOnly,
         [](frmVEQCadast& f) -> QWidget* { return f.txtCCEP; }},
        {"municipality blank",
         [](frmVEQCadast& f) {
             f.cmbDMUNCP->setCurrentIndex(-1);
             f.cmbDMUNCP->setEditText(QString());
         },
         QStringLiteral("Preenchimento Obrigatório do Município"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.cmbDMUNCP; }},
        {"area code", [](frmVEQCadast& f) { f.txtndddemprs->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Número do DDD."), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtndddemprs; }},
        {"telephone empty", [](frmVEQCadast& f) { f.txtntelfnemprs->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório do Número do Telefone."), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtntelfnemprs; }},
        {"telephone of six digits", [](frmVEQCadast& f) { f.txtntelfnemprs->setText("123456"); },
         QStringLiteral("Preenchimento Incorreto do Telefone"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtntelfnemprs; }},
        {"telephone of seven digits passes",
         [](frmVEQCadast& f) { f.txtntelfnemprs->setText("1234567"); },
         {},
         0,
         none},
        {"fax of five digits", [](frmVEQCadast& f) { f.txtNFAX->setText("12345"); },
         QStringLiteral("Preenchimento Incorreto do FAX"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtNFAX; }},
        {"CNPJ required for a registration", [](frmVEQCadast& f) { f.txtcCnpj->setText({}); },
         QStringLiteral("Preenchimento Obrigatório do campo CNPJ"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtcCnpj; }},
        {"CNPJ required for an operating licence", [](frmVEQCadast& f) { f.txtcCnpj->setText({}); },
         QStringLiteral("Preenchimento Obrigatório do campo CNPJ"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtcCnpj; }, 1},
        {"CNPJ optional for a preliminary licence",
         [](frmVEQCadast& f) { f.txtcCnpj->setText({}); },
         {},
         0,
         none,
         2},
        {"CNPJ starting with five zeros",
         [](frmVEQCadast& f) { setCnpj(f, QStringLiteral("00.000.000/0001-91")); },
         QStringLiteral("Preenchimento Inválido do campo CNPJ"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtcCnpj; }},
        {"CNPJ of thirteen digits, whatever the purpose",
         [](frmVEQCadast& f) { setCnpj(f, QStringLiteral("1.222.333/0001-81")); },
         QStringLiteral("Preenchimento Incorreto do código de CNPJ"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtcCnpj; }, 3},
        {"CNPJ with wrong check digits",
         [](frmVEQCadast& f) { setCnpj(f, QStringLiteral("11.222.333/0001-82")); },
         QStringLiteral("Preenchimento Incorreto do código de CNPJ"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtcCnpj; }},
        {"CNPJ with letters never passes",
         [](frmVEQCadast& f) { setCnpj(f, QStringLiteral("AB.CDE.FGH/IJKL-MN")); },
         QStringLiteral("Preenchimento Incorreto do código de CNPJ"), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.txtcCnpj; }, 2},
        {"latitude without longitude",
         [](frmVEQCadast& f) { f.txtqLattd->setText(QStringLiteral("23:45:30")); }, coords,
         kCritical, [](frmVEQCadast& f) -> QWidget* { return f.txtqLattd; }},
        {"longitude without latitude",
         [](frmVEQCadast& f) { f.txtqLongt->setText(QStringLiteral("46:30:00")); }, coords,
         kCritical, [](frmVEQCadast& f) -> QWidget* { return f.txtqLattd; }},
        {"ANP starting with digits", [](frmVEQCadast& f) { f.txtNANP->setText("12ABC"); },
         QStringLiteral("Os dois primeiros dígitos do Registro ANP devem ser siglas de UF\r\n"
                        "Digite a sigla do estado seguida do número do registro, por exemplo "
                        "SP1234567."),
         ui::OkOnly + ui::Information, [](frmVEQCadast& f) -> QWidget* { return f.txtNANP; }},
        {"ANP without number", [](frmVEQCadast& f) { f.txtNANP->setText("SPABC"); }, kAnpIncorreto,
         kCritical, [](frmVEQCadast& f) -> QWidget* { return f.txtNANP; }},
        {"ANP blanks for a registration", [](frmVEQCadast& f) { f.txtNANP->setText("   "); },
         kAnpIncorreto, kCritical, [](frmVEQCadast& f) -> QWidget* { return f.txtNANP; }},
        {"ANP blanks for an operating licence pass",
         [](frmVEQCadast& f) { f.txtNANP->setText("   "); },
         {},
         0,
         none,
         1},
        {"start of activities", [](frmVEQCadast& f) { f.mskACADST->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Data de Início das Atividades no Local."),
         kCritical, [](frmVEQCadast& f) -> QWidget* { return f.mskACADST; }},
        {"survey date", [](frmVEQCadast& f) { f.mskALEVNT->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Data de Levantamento."), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.mskALEVNT; }},
        {"survey tomorrow",
         [](frmVEQCadast& f) { f.mskALEVNT->setText(typedDate(QDate::currentDate().addDays(1))); },
         QStringLiteral("Data de Levantamento não deve ser maior que a Data Atual."), kCritical,
         [](frmVEQCadast& f) -> QWidget* { return f.mskALEVNT; }},
        {"survey today passes",
         [](frmVEQCadast& f) { f.mskALEVNT->setText(typedDate(QDate::currentDate())); },
         {},
         0,
         none},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        common::state().Objetivo = c.objetivo;
        auto& f = newForm();
        fillValid(f);
        c.change(f);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, c.style, QStringLiteral("VEQ"));
        f.Consistir_Dados();
        test::settle();
        dialogs->verifyDone();
        EXPECT_EQ(f.DadosConsistidos, c.message.isEmpty());
        if (QWidget* field = c.focus(f)) {
            EXPECT_TRUE(field->hasFocus())
                << "focus on "
                << (QApplication::focusWidget()
                        ? QApplication::focusWidget()->metaObject()->className()
                        : "nothing");
        }
        f.DadosConsistidos = false;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 0);
}

// The new establishment's municipality and CNPJ go to the record's save.
TEST_F(EstablishmentFormTest, PassingValidationHandsOverMunicipalityAndCnpj) {
    auto& f = newForm();
    fillValid(f);
    f.Consistir_Dados();
    EXPECT_TRUE(f.DadosConsistidos);
    EXPECT_EQ(f.txtnMuncp->text(), QStringLiteral("100"));
    EXPECT_EQ(f.CCGCCadast, QStringLiteral("11222333000181"));
}

TEST_F(EstablishmentFormTest, PostalCodeOutsideTheAgencyRegionIsRefused) {
    db().execute(
        QStringLiteral("INSERT INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (100, '3500*', 39)"));
    auto& f = newForm();
    fillValid(f);
    f.txtCCEP->setText(QStringLiteral("35000100"));
    dialogs->expectMessage(QStringLiteral("CEP Inválido - Não pertence a Regional "), ui::Ok,
                           ui::OkOnly);
    f.Consistir_Dados();
    EXPECT_FALSE(f.DadosConsistidos);
    EXPECT_TRUE(f.txtCCEP->hasFocus());
}

} // namespace
