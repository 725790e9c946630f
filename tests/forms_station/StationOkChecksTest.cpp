// Ok of the station forms checks what it stores however it is pressed: a bad value typed last
// and never left is refused with the field's message, nothing is stored, the focus is on the
// field. One table per form, each case crossed with every way of pressing Ok.

#include "StationFixture.h"
#include "OkRefusal.h"

#include "forms/station/frmVurez.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QPushButton>

using namespace veq;
using forms::station::frmVurez;
using forms::station::frmVurezDistr;
using forms::station::frmVurezDistrConsl;
using forms::station::frmVurezRespnContt;

namespace {

template <class F> struct BadValue {
    const char* name;
    std::function<QLineEdit*(F&)> field;
    QString typed;
    QString message;
    // Where the message leaves the focus, when not on the field typed into.
    std::function<QWidget*(F&)> refusedAt = nullptr;
};

template <class F> using OkCase = std::tuple<BadValue<F>, test::Press>;

// Types the bad value into its field, presses Ok as the case says and checks the refusal, then
// that the form is still editing.
template <class F>
void typeAndPressOk(test::DialogScript& dialogs, F& form, QPushButton* ok, const OkCase<F>& param) {
    const auto& [bad, how] = param;
    test::typeAndExpectRefusal(dialogs, ok, bad.field(form), bad.typed, bad.message, how,
                               ui::OkOnly + ui::Critical,
                               bad.refusedAt ? bad.refusedAt(form) : nullptr);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_TRUE(ok->isEnabled());
}

// ---- responsible person and contacts ----

using Respn = frmVurezRespnContt;
struct RespnBadValue : BadValue<Respn> {
    bool contacts = false; // the contacts section, else the responsible person's
};

const RespnBadValue kRespnBadValues[] = {
    {{"IncompleteCep", [](Respn& f) { return f.block->txtCCEP; }, QStringLiteral("1234567"),
      QStringLiteral("Preenchimento Incorreto do CEP")}},
    {{"OneDigitDdd", [](Respn& f) { return f.block->txtNDDD; }, QStringLiteral("5"),
      QStringLiteral("Preenchimento Incorreto do DDD.")}},
    {{"InvalidCpf", [](Respn& f) { return f.txtCCPF; }, QStringLiteral("12345678901"),
      QStringLiteral("Preenchimento Inválido do CPF.")}},
    {{"ShortTelephone", [](Respn& f) { return f.block->txtNTELFN; }, QStringLiteral("123456"),
      QStringLiteral("Preenchimento Incorreto do Telefone do Responsável.")}},
    {{"RoutineContactOneDigitDdd", [](Respn& f) { return f.txtNDDDROTNR; }, QStringLiteral("5"),
      QStringLiteral("Preenchimento Incorreto do DDD.")},
     true},
    {{"EmergencyContactShortTelephone", [](Respn& f) { return f.txtNTELFNEMERG; },
      QStringLiteral("123"),
      QStringLiteral("Preenchimento Incorreto do Telefone do Contato Emergencial.")},
     true},
    {{"AlarmTelephoneDddBelowTen", [](Respn& f) { return f.txtNDDDACINM; }, QStringLiteral("09"),
      QStringLiteral("Preenchimento Incorreto do DDD.")},
     true},
};

class ResponsibleOkChecksTest
    : public test::StationFixture,
      public ::testing::WithParamInterface<std::tuple<RespnBadValue, test::Press>> {};

TEST_P(ResponsibleOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    auto& f = show<Respn>();
    if (bad.contacts)
        test::click(f.optOperacao[1]);
    test::click(f.cmdIncluir);
    if (bad.contacts) {
        fillValidContacts(f);
    } else {
        f.txtDRESPN->setText(QStringLiteral("MARIA DA SILVA"));
        fillValidAddress(*f.block);
    }
    typeAndPressOk<Respn>(dialogs, f, f.cmdOk, {bad, how});
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESPN")), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCONTT")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, ResponsibleOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kRespnBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

// ---- general station data ----

const BadValue<frmVurez> kGeneralBadValues[] = {
    {"NoLandArea", [](frmVurez& f) { return f.txtQAREATERRN; }, QStringLiteral("0"),
     QStringLiteral("Preenchimento Obrigatório da Área Total do Terreno")},
    {"NoHoursADay", [](frmVurez& f) { return f.txtNHORASJORNDDIA; }, QStringLiteral("0"),
     QStringLiteral("Preenchimento Obrigatório do Número de Horas de Jornada de Trabalho.")},
    {"MoreThan24HoursADay", [](frmVurez& f) { return f.txtNHORASJORNDDIA; }, QStringLiteral("25"),
     QStringLiteral("Preenchimento Incorreto do Número de Horas de Jornada de Trabalho.")},
    {"MoreThan31DaysAMonth", [](frmVurez& f) { return f.txtNDIASJORNDMES; }, QStringLiteral("32"),
     QStringLiteral("Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Mês.")},
    {"NoDaysAYear", [](frmVurez& f) { return f.txtNDOASJORNDANO; }, QStringLiteral("0"),
     QStringLiteral("Preenchimento Obrigatório do Número de Dias de Jornada de Trabalho por Ano.")},
    {"IncompleteOpeningTime", [](frmVurez& f) { return f.mskHINICIFUNCM; }, QStringLiteral("123"),
     QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
    {"ImpossibleClosingTime", [](frmVurez& f) { return f.mskHTERMNFUNCM; }, QStringLiteral("2460"),
     QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
    // The administration is empty: the total left by the operators alone is zero.
    {"NoStaff", [](frmVurez& f) { return f.txtQFUNCNOPERC; }, QStringLiteral("0"),
     QStringLiteral("Total de Funcionários Não Pode ser Zero"),
     [](frmVurez& f) { return f.txtQFUNCNADMNS; }},
};

class GeneralDataOkChecksTest : public test::StationFixture,
                                public ::testing::WithParamInterface<OkCase<frmVurez>> {
protected:
    std::string storedRow() {
        const db::Recordset row = db().query(QStringLiteral("SELECT * FROM TB_VUREZ"));
        QStringList values;
        for (int c = 0; c < row.fieldCount(); ++c)
            values << row.at(0, c).toString();
        return values.join(QLatin1Char('|')).toStdString();
    }
};

TEST_P(GeneralDataOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    auto& f = show<frmVurez>();
    const std::string before = storedRow();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    typeAndPressOk(dialogs, f, f.cmdOk, GetParam());
    EXPECT_EQ(storedRow(), before);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, GeneralDataOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kGeneralBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

// ---- distributors and suppliers ----

const BadValue<frmVurezDistr> kDistributorBadValues[] = {
    {"IncompleteCep", [](frmVurezDistr& f) { return f.block->txtCCEP; }, QStringLiteral("1346500"),
     QStringLiteral("Preenchimento Incorreto do CEP.")},
    {"OneDigitDdd", [](frmVurezDistr& f) { return f.block->txtNDDD; }, QStringLiteral("1"),
     QStringLiteral("Preenchimento Incorreto do DDD.")},
    {"ShortTelephone", [](frmVurezDistr& f) { return f.block->txtNTELFN; },
     QStringLiteral("123456"), QStringLiteral("Preenchimento Incorreto do Telefone.")},
    {"ShortFax", [](frmVurezDistr& f) { return f.block->txtNFAX; }, QStringLiteral("12345"),
     QStringLiteral("Preenchimento Incorreto do FAX.")},
};

class DistributorOkChecksTest : public test::StationFixture,
                                public ::testing::WithParamInterface<OkCase<frmVurezDistr>> {};

TEST_P(DistributorOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    auto& list = show<frmVurezDistrConsl>();
    test::click(list.cmdIncluir);
    auto& f = ui::instance<frmVurezDistr>();
    ASSERT_TRUE(f.isLoaded());
    fillValidAddress(*f.block);
    // Leaving a field shows the change and turns Ok on.
    test::focus(f.block->txtDRAZAOSOCIL);
    test::leaveTo(f.block->txtDCONTT);
    ASSERT_TRUE(f.cmdOk->isEnabled());
    typeAndPressOk(dialogs, f, f.cmdOk, GetParam());
    EXPECT_EQ(count(QStringLiteral("TB_POSTODISTRFORNC")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, DistributorOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kDistributorBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

} // namespace
