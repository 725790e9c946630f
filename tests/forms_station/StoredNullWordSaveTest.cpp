#include "StationFixture.h"

#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"

#include <QPushButton>

using namespace veq;
using forms::station::frmVurezDistr;
using forms::station::frmVurezDistrConsl;
using forms::station::frmVurezRespnContt;

namespace {

// Older imports and the original program's database keep a missing text as the word "Null", in
// whatever case the file had it. The forms show such a text empty; Ok on them stores a missing
// value there, never the word, and a required text that was missing is refused by its name.
class StoredNullWordSave : public test::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        db().execute(
            QStringLiteral(
                "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, NRG, DRGORGAO, "
                "IUF, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, NMUNCPRESPN, "
                "DMUNCPRESPN, NDDD, NTELFN, DEMAIL) VALUES (?, ?, ?, 'ANA', 123456789, "
                "'SSP', 'SP', 'RUA DOIS', 12, 'LOJA 1', 'CENTRO', 13465000, 101, NULL, "
                "19, 34567890, 'ana@teste.com.br')"),
            {kMuncp, kSeqnc, kDate});
        db().execute(
            QStringLiteral("INSERT INTO TB_POSTOCONTT (NMUNCP, NSEQNC, AINFRM, DNOMEROTNR, "
                           "DCARGOROTNR, NDDDROTNR, NTELFNROTNR, DEMAILROTNR, DNOMEEMERG, "
                           "DCARGOEMERG, NDDDEMERG, NTELFNEMERG, DEMAILEMERG) VALUES (?, ?, ?, "
                           "'JOAO', 'Gerente', 11, 1234567, 'joao@teste.com.br', 'PEDRO', "
                           "'Frentista', 19, 23456789, 'pedro@teste.com.br')"),
            {kMuncp, kSeqnc, kDate});
        addDistributor(kMuncp, kSeqnc, 1, QStringLiteral("DISTRIBUIDORA A"), QStringLiteral("D"));
    }

    void storeWord(const QString& table, const QString& column, const QString& word) {
        db().execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column), {word});
    }
    QVariant stored(const QString& table, const QString& column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    }

    // The responsible person's or the contacts' section, altered and saved as it shows.
    frmVurezRespnContt& openSection(int section) {
        auto& f = show<frmVurezRespnContt>();
        test::click(f.optOperacao[section]);
        test::click(f.cmdAlterar);
        return f;
    }
    // The distributor's record, altered with one change elsewhere so that Ok is on.
    frmVurezDistr& openDistributor() {
        auto& list = show<frmVurezDistrConsl>();
        test::click(list.cmdAlterar);
        auto& form = ui::instance<frmVurezDistr>();
        test::focus(form.block->txtDCONTT);
        test::type(form.block->txtDCONTT, QStringLiteral("X"));
        test::leaveTo(form.block->txtDLOGRD);
        return form;
    }
};

struct MissingText {
    const char* name;
    const char* table;
    const char* column;
    const char* word;
    int section;                 // 0 responsible, 1 contacts, 2 the distributor's record
    const char* saved = nullptr; // what is stored instead: missing unless given
};
void PrintTo(const MissingText& c, std::ostream* os) {
    *os << c.name;
}

class StoredNullWordSaved : public StoredNullWordSave,
                            public ::testing::WithParamInterface<MissingText> {};

TEST_P(StoredNullWordSaved, ShowsEmptyAndIsStoredAsMissing) {
    const MissingText& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const QString column = QString::fromLatin1(c.column);
    storeWord(table, column, QString::fromLatin1(c.word));
    QPushButton* ok = nullptr;
    if (c.section == 2) {
        ok = openDistributor().cmdOk;
        dialogs->expectMessage(QStringLiteral("Alterado com Sucesso."));
    } else {
        ok = openSection(c.section).cmdOk;
        dialogs->expectMessage(c.section == 0
                                   ? QStringLiteral("Responsável Alterado com Sucesso")
                                   : QStringLiteral("Pessoas para Contato Alteradas com Sucesso"));
    }
    ASSERT_TRUE(ok->isEnabled());
    test::click(ok);
    EXPECT_TRUE(dialogs->allShown());
    if (c.saved)
        EXPECT_EQ(stored(table, column).toString(), QString::fromUtf8(c.saved));
    else
        EXPECT_TRUE(stored(table, column).isNull())
            << stored(table, column).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredNullWordSaved,
    ::testing::Values(
        MissingText{"EmergencyEmail", "TB_POSTOCONTT", "DEMAILEMERG", "Null", 1},
        MissingText{"RoutineEmail", "TB_POSTOCONTT", "DEMAILROTNR", "NULL", 1},
        MissingText{"ResponsibleComplement", "TB_POSTORESPN", "DLOGRDCOMPM", "null", 0},
        MissingText{"ResponsibleDistrict", "TB_POSTORESPN", "DBAIRR", "Null", 0},
        MissingText{"ResponsibleEmail", "TB_POSTORESPN", "DEMAIL", "Null", 0},
        // The name the responsible's record shows comes from the municipality's number; left
        // untouched, the name stays missing as it was.
        MissingText{"ResponsibleMunicipalityName", "TB_POSTORESPN", "DMUNCPRESPN", "Null", 0},
        MissingText{"DistributorMunicipalityName", "TB_POSTODISTRFORNC", "DMUNCPDISTRFORNC", "Null",
                    2},
        MissingText{"DistributorEmail", "TB_POSTODISTRFORNC", "DEMAIL", "NULL", 2},
        MissingText{"DistributorComplement", "TB_POSTODISTRFORNC", "DLOGRDCOMPM", "Null", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored municipality named by the word shows the municipality its number names, and keeps it.
TEST_F(StoredNullWordSave, TheDistributorsMunicipalityShowsByItsNumber) {
    storeWord(QStringLiteral("TB_POSTODISTRFORNC"), QStringLiteral("DMUNCPDISTRFORNC"),
              QStringLiteral("Null"));
    auto& form = openDistributor();
    EXPECT_EQ(form.block->cmbNMUNCP->currentText(), QStringLiteral("AMERICANA"));
    EXPECT_EQ(form.block->txtMUNCPUF->text(), QStringLiteral("SP"));
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso."));
    test::click(form.cmdOk);
    EXPECT_EQ(
        stored(QStringLiteral("TB_POSTODISTRFORNC"), QStringLiteral("NMUNCPDISTRFORNC")).toInt(),
        101);
}

struct MissingRequiredText {
    const char* name;
    const char* table;
    const char* column;
    int section;
    const char* refusal;
};
void PrintTo(const MissingRequiredText& c, std::ostream* os) {
    *os << c.name;
}

class StoredNullWordRequired : public StoredNullWordSave,
                               public ::testing::WithParamInterface<MissingRequiredText> {};

// The value was missing: Ok says which field to fill, the form stays as it was and nothing is
// stored.
TEST_P(StoredNullWordRequired, OkNamesTheFieldToFill) {
    const MissingRequiredText& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const QString column = QString::fromLatin1(c.column);
    storeWord(table, column, QStringLiteral("Null"));
    QPushButton* ok = c.section == 2 ? openDistributor().cmdOk : openSection(c.section).cmdOk;
    dialogs->expectMessage(QString::fromUtf8(c.refusal), ui::Ok, ui::OkOnly + ui::Critical,
                           QStringLiteral("VEQ"));
    test::click(ok);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(ok->isEnabled()) << "the form is no longer being edited";
    EXPECT_EQ(stored(table, column).toString(), QStringLiteral("Null"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredNullWordRequired,
    ::testing::Values(
        MissingRequiredText{"ResponsibleName", "TB_POSTORESPN", "DRESPN", 0,
                            "Preenchimento Obrigatório do Nome do Responsável."},
        MissingRequiredText{"IssuerOfTheRG", "TB_POSTORESPN", "DRGORGAO", 0,
                            "Ao Preencher o Campo RG, é Obrigatório o Preenchimento do Órgão "
                            "Expedidor."},
        MissingRequiredText{"EmergencyContactName", "TB_POSTOCONTT", "DNOMEEMERG", 1,
                            "Preenchimento Obrigatório do Nome do Contato Emergencial."},
        MissingRequiredText{"DistributorStreet", "TB_POSTODISTRFORNC", "DLOGRD", 2,
                            "Preenchimento Obrigatório do Endereço"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
