// The kind lists of the environmental forms store the code their entry carries, whatever the
// entry is called: each entry chosen with the mouse and the keys and saved by a click on Ok
// stores its code, and Alterar shows the row with that entry chosen again.

#include "EnvironmentFixture.h"

#include "forms/EquipmentFields.h"
#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"

#include <QLineEdit>
#include <ostream>

using namespace veq;
using namespace veq::forms::environment;

namespace {

class KindCodes : public test::EnvironmentFixture {
public:
    // Each form's Incluir, the kind chosen (its description typed for "Outros") and the other
    // fields filled; returns the form's Ok.
    QAbstractButton* includeWaste(const QString& kind) {
        test::click(show<frmVurezResdu>().cmdIncluir);
        auto& f = ui::instance<frmVurezResduM>();
        test::focus(f.cmbTIPORESDU);
        test::choose(f.cmbTIPORESDU, kind);
        if (f.txtDRESDU->isVisible())
            test::type(f.txtDRESDU, QStringLiteral("ENTULHO"));
        test::type(f.txtQRESDU, QStringLiteral("1,5"));
        test::focus(f.txtCUNIDD);
        test::choose(f.txtCUNIDD, QStringLiteral("kg/mês"));
        test::choose(f.cmbARMZN, QStringLiteral("Sacos Plásticos"));
        test::choose(f.cmbDISPSFINAL, QStringLiteral("Reciclagem"));
        return f.cmdOk;
    }
    QAbstractButton* includeEffluent(const QString& kind) {
        test::click(show<frmVurezEflntLiqdo>().cmdIncluir);
        auto& f = ui::instance<frmVurezEflntLiqdoM>();
        test::focus(f.cmbTIPOEFLNT);
        test::choose(f.cmbTIPOEFLNT, kind);
        test::type(f.txtQEFLNT, QStringLiteral("12"));
        test::focus(f.cmbSISTMTRATM);
        test::choose(f.cmbSISTMTRATM, QStringLiteral("Biodisco"));
        test::choose(f.cmbDISPSFINAL, QStringLiteral("Sumidouro"));
        return f.cmdOk;
    }
    QAbstractButton* includeAirSource(const QString& kind) {
        test::click(show<frmVurezPrevnEmissAr>().cmdIncluir);
        auto& f = ui::instance<frmVurezPrevnEmissArM>();
        test::focus(f.cmbTIPOFONTE);
        test::choose(f.cmbTIPOFONTE, kind);
        if (f.txtDFONTE->isVisible())
            test::type(f.txtDFONTE, QStringLiteral("CHAMINE"));
        test::type(f.txtDDISPSCONTR, QStringLiteral("FILTRO"));
        return f.cmdOk;
    }
    QAbstractButton* includeNoiseSource(const QString& kind) {
        test::click(show<frmVurezRuido>().cmdIncluir);
        auto& f = ui::instance<frmVurezRuidoM>();
        test::focus(f.cmbTIPOFONTE);
        test::choose(f.cmbTIPOFONTE, kind);
        if (f.txtDFONTE->isVisible())
            test::type(f.txtDFONTE, QStringLiteral("BETONEIRA"));
        test::type(f.txtQFONTE, QStringLiteral("2"));
        test::type(f.mskHINICIFUNCM, QStringLiteral("0800"));
        test::type(f.mskHTERMNFUNCM, QStringLiteral("1800"));
        test::focus(f.cmbDMEDDACONTR);
        test::choose(f.cmbDMEDDACONTR, QStringLiteral("Nenhuma"));
        return f.cmdOk;
    }

    // The kind list of the form Alterar opens for the list's current row.
    QComboBox* alteredKind(forms::ListForm& list, QComboBox* (*kindOf)()) {
        showHanded(list);
        test::click(list.cmdAlterar);
        return kindOf();
    }
};

struct KindList {
    const char* name;
    QAbstractButton* (KindCodes::*include)(const QString& kind);
    forms::ListForm& (*list)();
    QComboBox* (*kindOf)();
    const char* table;
    const char* column;                               // the code stored
    std::vector<std::pair<QString, QString>> entries; // word, code
};

void PrintTo(const KindList& c, std::ostream* os) {
    *os << c.name;
}

const KindList kKindLists[] = {
    {"Waste",
     &KindCodes::includeWaste,
     []() -> forms::ListForm& { return ui::instance<frmVurezResdu>(); },
     [] { return ui::instance<frmVurezResduM>().cmbTIPORESDU; },
     "TB_POSTORESDU",
     "IRESDU",
     {{QStringLiteral("Doméstico"), QStringLiteral("D")},
      {QStringLiteral("Óleo Queimado"), QStringLiteral("Q")},
      {QStringLiteral("Limpeza de Tanque"), QStringLiteral("L")},
      {QStringLiteral("Caixa de Retenção de Sólidos"), QStringLiteral("C")},
      {QStringLiteral("Embalagens"), QStringLiteral("E")},
      {QStringLiteral("Estopa"), QStringLiteral("S")},
      {QStringLiteral("Filtros"), QStringLiteral("F")},
      {QStringLiteral("Outros"), QStringLiteral("O")}}},
    {"Effluent",
     &KindCodes::includeEffluent,
     []() -> forms::ListForm& { return ui::instance<frmVurezEflntLiqdo>(); },
     [] { return ui::instance<frmVurezEflntLiqdoM>().cmbTIPOEFLNT; },
     "TB_POSTOEFLNTLIQDO",
     "IEFLNTLIQDO",
     {{QStringLiteral("Esgoto Doméstico"), QStringLiteral("D")},
      {QStringLiteral("Efluentes de Serviço"), QStringLiteral("S")},
      {QStringLiteral("Drenagem de Tanque"), QStringLiteral("T")}}},
    {"AirSource",
     &KindCodes::includeAirSource,
     []() -> forms::ListForm& { return ui::instance<frmVurezPrevnEmissAr>(); },
     [] { return ui::instance<frmVurezPrevnEmissArM>().cmbTIPOFONTE; },
     "TB_POSTOPREVNEMISSAR",
     "IFONTE",
     {{QStringLiteral("Respiro"), QStringLiteral("R")},
      {QStringLiteral("Bico de Abastecimento"), QStringLiteral("B")},
      {QStringLiteral("Braço de Carregamento"), QStringLiteral("C")},
      {QStringLiteral("Tubo de Descarga"), QStringLiteral("T")},
      {QStringLiteral("Outros"), QStringLiteral("O")}}},
    {"NoiseSource",
     &KindCodes::includeNoiseSource,
     []() -> forms::ListForm& { return ui::instance<frmVurezRuido>(); },
     [] { return ui::instance<frmVurezRuidoM>().cmbTIPOFONTE; },
     "TB_POSTORUIDO",
     "IFONTE",
     {{QStringLiteral("Aspirador"), QStringLiteral("A")},
      {QStringLiteral("Compressor para Serviço"), QStringLiteral("C")},
      {QStringLiteral("Compressor para GNV"), QStringLiteral("N")},
      {QStringLiteral("Gerador"), QStringLiteral("G")},
      {QStringLiteral("Ventilador para secagem de veículos"), QStringLiteral("V")},
      {QStringLiteral("Outros"), QStringLiteral("O")}}},
};

class KindCodesTest : public KindCodes, public ::testing::WithParamInterface<KindList> {};

TEST_P(KindCodesTest, EveryEntryStoresItsCodeAndIsChosenAgainByIt) {
    const KindList& c = GetParam();
    for (const auto& [word, code] : c.entries) {
        SCOPED_TRACE(word.toStdString());
        QAbstractButton* ok = (this->*c.include)(word);
        expectInformation(kIncluido);
        test::click(ok);
        const QString table = QString::fromLatin1(c.table);
        EXPECT_EQ(
            value(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.column), table))
                .toString(),
            code);

        QComboBox* kind = alteredKind(c.list(), c.kindOf);
        EXPECT_EQ(kind->currentText(), word);
        EXPECT_EQ(forms::chosenCode(kind), code);
        ui::Form* altered = ui::Form::activeForm();
        ASSERT_TRUE(altered);
        altered->Unload();
        // The next entry is included anew.
        db().execute(QStringLiteral("DELETE FROM ") + table);
        c.list().Unload();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindList, KindCodesTest, ::testing::ValuesIn(kKindLists),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
