// Ok of the station forms checks what it stores however it is pressed: a bad value typed last
// and never left is refused with the field's message, nothing is stored, the focus is on the
// field. One table per form, each case crossed with every way of pressing Ok. Then what a number,
// date or time field of these forms stores is what its rule admits, however it was entered.

#include "OkRefusal.h"
#include "StationFixture.h"
#include "common/FieldHelpers.h"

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
      common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP"))}},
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
    // A box holding a zero is never called empty: the words say what is wrong with it.
    {"NoLandArea", [](frmVurez& f) { return f.txtQAREATERRN; }, QStringLiteral("0"),
     QStringLiteral("Preenchimento Incorreto da Área Total do Terreno: a área é de 1 m² ou mais.")},
    {"NoHoursADay", [](frmVurez& f) { return f.txtNHORASJORNDDIA; }, QStringLiteral("0"),
     QStringLiteral("Preenchimento Incorreto do Número de Horas de Jornada de Trabalho. Informe "
                    "um número de 1 a 24.")},
    {"MoreThan24HoursADay", [](frmVurez& f) { return f.txtNHORASJORNDDIA; }, QStringLiteral("25"),
     QStringLiteral("Preenchimento Incorreto do Número de Horas de Jornada de Trabalho.")},
    {"MoreThan31DaysAMonth", [](frmVurez& f) { return f.txtNDIASJORNDMES; }, QStringLiteral("32"),
     QStringLiteral("Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Mês.")},
    {"NoDaysAYear", [](frmVurez& f) { return f.txtNDOASJORNDANO; }, QStringLiteral("0"),
     QStringLiteral("Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Ano. "
                    "Informe um número de 1 a 365.")},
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
     common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP."))},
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

// ---- what a field stores ----

// What a number, time or code field stores is what its rule admits, however the characters
// reach it: typed, typed with Alt held, committed by an input method, pasted or dropped. A
// letter is refused with words and changes nothing (never a 0 stored from it); "." is the decimal
// comma of an area ("300.5" is 300,5, never 3005); twelve digits in a field of fewer are
// refused, never cut to what fits nor stored as a largest value.
class StationFieldValues : public test::StationFixture {
public:
    // The general data being altered, with valid values and a land large enough for any area.
    frmVurez& generalData() {
        auto& f = show<frmVurez>();
        test::click(f.cmdAlterar);
        fillValidGeneralData(f);
        f.txtQAREATERRN->setText(QStringLiteral("100000"));
        return f;
    }

    // A new responsible person, valid but for the field under test.
    Respn& responsible() {
        auto& f = show<Respn>();
        test::click(f.cmdIncluir);
        f.txtDRESPN->setText(QStringLiteral("MARIA DA SILVA"));
        f.txtNRG->setText(QStringLiteral("123456789"));
        f.txtDRGORGAO->setText(QStringLiteral("SSP"));
        f.txtIUF->setText(QStringLiteral("SP"));
        fillValidAddress(*f.block);
        return f;
    }

    // A new distributor, valid but for the field under test.
    frmVurezDistr& distributor() {
        test::click(show<frmVurezDistrConsl>().cmdIncluir);
        auto& f = ui::instance<frmVurezDistr>();
        fillValidAddress(*f.block);
        // Leaving a field shows the change and turns Ok on.
        test::focus(f.block->txtDRAZAOSOCIL);
        test::leaveTo(f.block->txtDCONTT);
        return f;
    }
};

struct StationScene {
    QPushButton* ok;
    QLineEdit* field;
};

struct FieldValue {
    const char* name;
    StationScene (*open)(StationFieldValues&);
    QString before;     // typed key by key into the emptied field
    QString completion; // then given the way under test, after a refused letter
    const char* stored; // SELECT of the stored value
    QVariant value;
};

void PrintTo(const FieldValue& c, std::ostream* os) {
    *os << c.name;
}

template <QLineEdit* frmVurez::*field> StationScene general(StationFieldValues& t) {
    auto& f = t.generalData();
    return {f.cmdOk, f.*field};
}
template <auto field> StationScene respn(StationFieldValues& t) {
    auto& f = t.responsible();
    return {f.cmdOk, field(f)};
}
template <auto field> StationScene distr(StationFieldValues& t) {
    auto& f = t.distributor();
    return {f.cmdOk, field(f)};
}

QLineEdit* respnRg(Respn& f) {
    return f.txtNRG;
}
QLineEdit* respnCpf(Respn& f) {
    return f.txtCCPF;
}
QLineEdit* respnDdd(Respn& f) {
    return f.block->txtNDDD;
}
QLineEdit* respnTelephone(Respn& f) {
    return f.block->txtNTELFN;
}
QLineEdit* distrNumber(frmVurezDistr& f) {
    return f.block->txtNLOGRD;
}
QLineEdit* distrCep(frmVurezDistr& f) {
    return f.block->txtCCEP;
}
QLineEdit* distrFax(frmVurezDistr& f) {
    return f.block->txtNFAX;
}

const FieldValue kFieldValues[] = {
    {"OutdoorAreaThousands", general<&frmVurez::txtQAREAARLIVRE>, QStringLiteral("1"),
     QStringLiteral(".300,5"), "SELECT QAREAARLIVRE FROM TB_VUREZ", 1300.5},
    {"LandAreaComma", general<&frmVurez::txtQAREATERRN>, QStringLiteral("1000"),
     QStringLiteral(",25"), "SELECT QAREATERRN FROM TB_VUREZ", 1000.25},
    {"BuiltArea", general<&frmVurez::txtQAREACONST>, QStringLiteral("4"), QStringLiteral("0"),
     "SELECT QAREACONST FROM TB_VUREZ", 40},
    {"HoursADay", general<&frmVurez::txtNHORASJORNDDIA>, QStringLiteral("2"), QStringLiteral("4"),
     "SELECT NHORASJORNDDIA FROM TB_VUREZ", 24},
    {"DaysAYear", general<&frmVurez::txtNDOASJORNDANO>, QStringLiteral("36"), QStringLiteral("5"),
     "SELECT NDIASJORNDANO FROM TB_VUREZ", 365},
    {"OperationStaff", general<&frmVurez::txtQFUNCNOPERC>, QStringLiteral("1"), QStringLiteral("2"),
     "SELECT QFUNCNOPERC FROM TB_VUREZ", 12},
    {"OpeningTime",
     [](StationFieldValues& t) -> StationScene {
         auto& f = t.generalData();
         return {f.cmdOk, f.mskHINICIFUNCM};
     },
     QStringLiteral("073"), QStringLiteral("0"), "SELECT HINICIFUNCM FROM TB_VUREZ",
     QStringLiteral("07:30")},
    {"ResponsibleRg", respn<respnRg>, QStringLiteral("123"), QStringLiteral("45"),
     "SELECT NRG FROM TB_POSTORESPN", 12345},
    {"ResponsibleCpf", respn<respnCpf>, QStringLiteral("1114447"), QStringLiteral("7735"),
     "SELECT CCPF FROM TB_POSTORESPN", 11144477735LL},
    {"ResponsibleDdd", respn<respnDdd>, QStringLiteral("01"), QStringLiteral("9"),
     "SELECT NDDD FROM TB_POSTORESPN", 19},
    {"ResponsibleTelephone", respn<respnTelephone>, QStringLiteral("3456"), QStringLiteral("7891"),
     "SELECT NTELFN FROM TB_POSTORESPN", 34567891},
    {"DistributorNumber", distr<distrNumber>, QStringLiteral("1"), QStringLiteral("05"),
     "SELECT NLOGRD FROM TB_POSTODISTRFORNC", 105},
    {"DistributorCep", distr<distrCep>, QStringLiteral("1346"), QStringLiteral("5001"),
     "SELECT CCEP FROM TB_POSTODISTRFORNC", 13465001},
    {"DistributorFax", distr<distrFax>, QStringLiteral("3456"), QStringLiteral("7892"),
     "SELECT NFAX FROM TB_POSTODISTRFORNC", 34567892},
};

// The fields of fewer than twelve digits that are no masked box (a mask holds its own length).
const FieldValue kTwelveDigits[] = {
    {"LandArea",
     general<&frmVurez::txtQAREATERRN>,
     QStringLiteral("300"),
     {},
     "SELECT QAREATERRN FROM TB_VUREZ",
     {}},
    {"HoursADay",
     general<&frmVurez::txtNHORASJORNDDIA>,
     QStringLiteral("1"),
     {},
     "SELECT NHORASJORNDDIA FROM TB_VUREZ",
     {}},
    {"DaysAYear",
     general<&frmVurez::txtNDOASJORNDANO>,
     QStringLiteral("1"),
     {},
     "SELECT NDIASJORNDANO FROM TB_VUREZ",
     {}},
    {"AdministrationStaff",
     general<&frmVurez::txtQFUNCNADMNS>,
     QStringLiteral("1"),
     {},
     "SELECT QFUNCNADMNS FROM TB_VUREZ",
     {}},
    {"ResponsibleDdd",
     respn<respnDdd>,
     QStringLiteral("019"),
     {},
     "SELECT NDDD FROM TB_POSTORESPN",
     {}},
    {"DistributorNumber",
     distr<distrNumber>,
     QStringLiteral("1"),
     {},
     "SELECT NLOGRD FROM TB_POSTODISTRFORNC",
     {}},
};

class StationFieldValueTest
    : public StationFieldValues,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {
protected:
    void pressOkAndExpectStored(const StationScene& scene, const char* select,
                                const QVariant& expected) {
        dialogs->expectMessageContaining(QStringLiteral("com Sucesso"));
        test::click(scene.ok);
        ASSERT_TRUE(dialogs->allShown());
        test::expectStored(db().scalar(QString::fromLatin1(select)), expected);
    }
};

TEST_P(StationFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    const StationScene scene = c.open(*this);
    test::enterRefusingALetter(scene.field, c.before, c.completion, how);
    pressOkAndExpectStored(scene, c.stored, c.value);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, StationFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

class StationTwelveDigitsTest : public StationFieldValueTest {};

TEST_P(StationTwelveDigitsTest, RefusesTwelveDigitsAndStoresWhatItShows) {
    const auto& [c, how] = GetParam();
    const StationScene scene = c.open(*this);
    test::enterTwelveDigits(scene.field, c.before, how);
    test::expectPendingToldAtOk(dialogs, scene.ok, scene.field, how);
    const double shown = test::shownNumber(scene.field);
    pressOkAndExpectStored(scene, c.stored, shown);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, StationTwelveDigitsTest,
                         ::testing::Combine(::testing::ValuesIn(kTwelveDigits),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
