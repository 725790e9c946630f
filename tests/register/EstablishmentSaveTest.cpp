#include "RegisterFixture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veq;
using veq::reg::frmVEQ;
using veq::reg::frmVEQCadast;

namespace {

class EstablishmentSaveTest : public test::RegisterFixture {
protected:
    frmVEQ& showList() {
        auto& list = ui::instance<frmVEQ>();
        list.Show();
        test::settle();
        return list;
    }
    frmVEQCadast& openIncluir() {
        test::click(showList().cmdIncluir);
        auto& f = ui::instance<frmVEQCadast>();
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Quadrivel de Empreendimento - Inclusão"));
        return f;
    }
    db::Recordset row(const QString& table, int nmuncp, int nseqnc) {
        return db().query(
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(table),
            {nmuncp, nseqnc});
    }
    static int selectedSeq(const frmVEQ& l) {
        return l.chaveDaLinha(l.fgrVEQ->Row()).value_or(common::StatementKey{}).NSEQNC;
    }
};

// A new establishment, typed into the real form, creates its statement with the next sequence
// of the whole table, its station row and status 1, and the list comes back on it.
TEST_F(EstablishmentSaveTest, InsertionCreatesTheStatementAndTheListSelectsIt) {
    insertStatement(101, 41, QStringLiteral("ZULU"));
    insertStatement(100, 7, QStringLiteral("AAA"));
    auto& f = openIncluir();
    EXPECT_EQ(f.TipodoVurez, QStringLiteral("R"));
    typeEstablishment(f);
    ASSERT_TRUE(f.cmkOk->isEnabled());
    test::click(f.cmkOk);

    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(ui::instance<frmVEQ>().escolhida().key(), (common::StatementKey{100, 42}));
    const db::Recordset e = row(QStringLiteral("EMPRS"), 100, 42);
    ASSERT_EQ(e.recordCount(), 1);
    EXPECT_EQ(e[QStringLiteral("DRAZAOSOCIL")].toString(), QStringLiteral("POSTO D`OURO"));
    EXPECT_FALSE(e[QStringLiteral("DFANTS")].isNull());
    EXPECT_EQ(e[QStringLiteral("DFANTS")].toString(), QString());
    EXPECT_TRUE(e[QStringLiteral("NLOGRD")].isNull());
    EXPECT_EQ(e[QStringLiteral("DLOGRDCOMPM")].toString(), QStringLiteral(" "));
    EXPECT_EQ(e[QStringLiteral("CCEP")].toLongLong(), 1310100);
    EXPECT_EQ(e[QStringLiteral("NDDD")].toInt(), 11);
    EXPECT_EQ(e[QStringLiteral("NTELFN")].toLongLong(), 1234567);
    EXPECT_TRUE(e[QStringLiteral("NTELEX")].isNull());
    EXPECT_EQ(e[QStringLiteral("CCGC")].toLongLong(), 11222333000181LL);
    EXPECT_TRUE(e[QStringLiteral("DATIVD")].isNull());
    EXPECT_EQ(e[QStringLiteral("ACADST")].toDate(), QDate(2002, 3, 5));
    EXPECT_EQ(e[QStringLiteral("QLATTD")].toLongLong(), 231234);
    EXPECT_EQ(e[QStringLiteral("QLONGT")].toLongLong(), 463015);
    EXPECT_EQ(e[QStringLiteral("DEMAIL")].toString(), QStringLiteral("posto@mail.com"));
    EXPECT_EQ(e[QStringLiteral("NINSCRESTDL")].toLongLong(), 123);
    EXPECT_TRUE(e[QStringLiteral("NINSCRMUNCP")].isNull());
    EXPECT_EQ(e[QStringLiteral("CIBGE")].toInt(), 6109001);
    EXPECT_EQ(e[QStringLiteral("CSITU")].toInt(), 1);

    const db::Recordset v = row(QStringLiteral("TB_VUREZ"), 100, 42);
    ASSERT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v[QStringLiteral("AINFRM")].toDate(), QDate::currentDate());
    EXPECT_EQ(v[QStringLiteral("IESTBL")].toString(), QStringLiteral("R"));
    EXPECT_EQ(v[QStringLiteral("DBANDR")].toString(), QStringLiteral("BR"));
    EXPECT_EQ(v[QStringLiteral("NANP")].toString(), QStringLiteral("SP1234567"));
    EXPECT_EQ(v[QStringLiteral("NANPANTRR")].value().typeId(), QMetaType::QString);
    EXPECT_EQ(v[QStringLiteral("NANPANTRR")].toString(), QStringLiteral("01234567"));
    for (const char* zero : {"ICLASSABNT", "QAREATERRN", "QFUNCNADMNS", "QFUNCNOPERC",
                             "NHORASJORNDDIA", "NDIASJORNDMES", "NDIASJORNDANO"}) {
        EXPECT_FALSE(v[QLatin1String(zero)].isNull()) << zero;
        EXPECT_EQ(v[QLatin1String(zero)].toInt(), 0) << zero;
    }
    for (const char* null : {"HINICIFUNCM", "HTERMNFUNCM", "ILOCLZATIVD"})
        EXPECT_TRUE(v[QLatin1String(null)].isNull()) << null;
    EXPECT_EQ(v[QStringLiteral("AINICIATIVD")].toDate(), QDate(2002, 3, 5));
    EXPECT_EQ(v[QStringLiteral("ALEVNT")].toDate(), QDate(2020, 1, 1));

    auto& l = ui::instance<frmVEQ>();
    ASSERT_TRUE(l.isLoaded());
    EXPECT_EQ(selectedSeq(l), 42);
    EXPECT_EQ(l.fgrVEQ->TextMatrix(l.fgrVEQ->Row(), 0), QStringLiteral("1000042"));
}

// A save that fails leaves both tables as they were and the form open with what was typed.
TEST_F(EstablishmentSaveTest, FailedInsertionKeepsTheFormAndWritesNothing) {
    db().execute(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TB_VUREZ "
                                "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    auto& f = openIncluir();
    typeEstablishment(f);
    // The trigger's own text is never shown.
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados.\r\nO banco de dados "
                       "recusou a gravação dos dados de "),
        ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(f.cmkOk);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO D`OURO"));
    EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(f.mskALEVNT->Text(), QStringLiteral("01/01/2020"));
    EXPECT_TRUE(f.txtnSeqnc->text().isEmpty());
    EXPECT_TRUE(f.declaracao().isEmpty());
    EXPECT_TRUE(ui::instance<frmVEQ>().escolhida().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TB_VUREZ")), 0);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(EstablishmentSaveTest, SequenceAbove32767IsRefused) {
    insertStatement(101, 32767, QStringLiteral("ULTIMO"));
    auto& f = openIncluir();
    typeEstablishment(f);
    dialogs->expectMessageContaining(QStringLiteral("32767"), ui::Cancel);
    test::click(f.cmkOk);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 1);
}

// Where the CNPJ is optional, a field left without digits reads as blank and is stored as 0.
TEST_F(EstablishmentSaveTest, UntouchedCnpjIsStoredAsZeroWhereOptional) {
    common::state().Objetivo = 2;
    auto& f = openIncluir();
    typeEstablishment(f);
    test::focus(f.txtcCnpj);
    f.txtcCnpj->clear();
    test::leaveTo(f.txtNANP);
    EXPECT_EQ(f.txtcCnpj->text(), QString());
    test::click(f.cmkOk);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CCGC FROM EMPRS")).toLongLong(), 0);
}

class AlterationTest : public EstablishmentSaveTest {
protected:
    void SetUp() override {
        EstablishmentSaveTest::SetUp();
        db().execute(QStringLiteral(
            "INSERT INTO EMPRS (NMUNCP, NSEQNC, DFANTS, DRAZAOSOCIL, DLOGRD, NLOGRD, CCEP, NDDD, "
            "NTELFN, NTELEX, CCGC, ACADST, QLATTD, QLONGT, CSITU) VALUES (100, 12, NULL, "
            "'POSTO VELHO', 'RUA B', 0, 1310100, 11, 1234567, NULL, 11222333000181, "
            "'2002-03-05', 231234, 463015, 3)"));
        db().execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR, "
                                    "NANPANTRR, ALEVNT) VALUES (100, 12, '2002-03-05', 'I', 'BR', "
                                    "'00123', NULL)"));
    }
    frmVEQCadast& openAlterar() {
        test::click(showList().cmdAlterar);
        auto& f = ui::instance<frmVEQCadast>();
        EXPECT_TRUE(f.isLoaded());
        return f;
    }
};

TEST_F(AlterationTest, StoredStatementIsLoadedIntoTheForm) {
    auto& f = openAlterar();
    EXPECT_EQ(f.txtnMuncp->text(), QStringLiteral("100"));
    EXPECT_EQ(f.txtnSeqnc->text(), QStringLiteral("12"));
    EXPECT_EQ(f.txtDFANTS->text(), QString());
    EXPECT_EQ(f.txtNLOGRD->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtCCEP->Text(), QStringLiteral("01310-100"));
    EXPECT_EQ(f.txtndddemprs->text(), QStringLiteral("011"));
    EXPECT_EQ(f.txtntelfnemprs->Text(), QStringLiteral("__123-4567"));
    EXPECT_EQ(f.txtNFAX->Text(), QStringLiteral("_____-____"));
    EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(f.txtqLattd->text(), QStringLiteral("23:12:34"));
    EXPECT_EQ(f.mskACADST->Text(), QStringLiteral("05/03/2002"));
    EXPECT_EQ(f.mskALEVNT->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(f.cmbDMUNCP->currentText(), QStringLiteral("SÃO PAULO"));
    EXPECT_TRUE(f.Option1[1]->value());
    EXPECT_EQ(f.TipodoVurez, QStringLiteral("I"));
    EXPECT_EQ(f.txtNANPANTRR->text(), QStringLiteral("00123"));
    EXPECT_FALSE(f.picDMUNCP->isEnabled());
    EXPECT_FALSE(f.cmkOk->isEnabled());
    // The record holds its statement as the list chose it.
    EXPECT_EQ(f.declaracao().key(), (common::StatementKey{100, 12}));
    EXPECT_EQ(f.declaracao().CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(f.declaracao().AINFRM, QDate(2002, 3, 5));
}

// Long stored texts show from their start when the record opens, and again once the operator
// has typed at the end of one and left it.
TEST_F(AlterationTest, LongStoredTextsShowFromTheirStart) {
    const QString name =
        QStringLiteral("AUTO POSTO E CONVENIÊNCIA BANDEIRANTES DE SÃO JOSÉ DO CAMPOS");
    const QString street = QStringLiteral("AVENIDA PROFESSOR DOUTOR ANTÔNIO CARLOS MAGAL");
    ASSERT_EQ(name.size(), 60);
    db().execute(QStringLiteral("UPDATE EMPRS SET DFANTS = ?, DLOGRD = ?"), {name, street});
    auto& f = openAlterar();
    test::settle();
    ASSERT_EQ(f.txtDFANTS->text(), name);
    ASSERT_EQ(f.txtDLOGRD->text(), street);
    ASSERT_GT(f.txtDFANTS->fontMetrics().horizontalAdvance(name), f.txtDFANTS->width());
    for (QLineEdit* field : {f.txtDFANTS, f.txtDLOGRD, f.txtDRAZAOSOCIL})
        EXPECT_TRUE(test::showsTextFromStart(field)) << field->text().toStdString();

    QTest::mouseClick(f.txtDFANTS, Qt::LeftButton, {},
                      QPoint(f.txtDFANTS->width() - 8, f.txtDFANTS->height() / 2));
    QTest::keyClick(f.txtDFANTS, Qt::Key_End);
    QTest::keyClick(f.txtDFANTS, Qt::Key_Backspace);
    QTest::keyClicks(f.txtDFANTS, QStringLiteral("X"));
    QTest::keyClick(f.txtDFANTS, Qt::Key_Tab);
    test::settle();
    ASSERT_NE(QApplication::focusWidget(), f.txtDFANTS);
    EXPECT_EQ(f.txtDFANTS->text(), name.chopped(1) + QStringLiteral("X"));
    EXPECT_TRUE(test::showsTextFromStart(f.txtDFANTS));
}

// The texts are stored as their boxes show them: a name pasted decomposed (as copied from a PDF
// or a web page) keeps its accents, and a complement as long as its box with a "ß" typed last
// keeps it, upper-cased where the declaration carries the upper case.
TEST_F(AlterationTest, TextsAreStoredAsTheBoxesShowThem) {
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ALEVNT = '2020-01-01'"));
    const QString name = QStringLiteral("Ação & Cia. São João Ltda.");
    for (const test::Entry how : test::kEveryWholeEntry) {
        SCOPED_TRACE(test::entryName(how));
        // The name is put back with the list left: the list opened again shows it as stored (one
        // left showing another name refuses Alterar).
        if (auto& list = ui::instance<frmVEQ>(); list.isLoaded())
            test::click(list.cmdVoltar);
        ASSERT_FALSE(ui::instance<frmVEQ>().isLoaded());
        db().execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO VELHO', "
                                    "DLOGRDCOMPM = NULL"));
        auto& f = openAlterar();
        test::emptyField(f.txtDRAZAOSOCIL);
        test::enter(f.txtDRAZAOSOCIL, name.normalized(QString::NormalizationForm_D), how);
        test::emptyField(f.txtDLOGRDCOMPM);
        test::enter(f.txtDLOGRDCOMPM, QStringLiteral("Conceição São Joß"), test::Entry::Typed);
        test::leaveTo(f.txtDBAIRR);
        EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("AÇÃO & CIA. SÃO JOÃO LTDA."));
        EXPECT_EQ(f.txtDLOGRDCOMPM->text(), QStringLiteral("CONCEIÇÃO SÃO JOß"));
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        test::click(f.cmkOk);
        EXPECT_FALSE(f.isLoaded());
        const db::Recordset e = row(QStringLiteral("EMPRS"), 100, 12);
        EXPECT_EQ(e[QStringLiteral("DRAZAOSOCIL")].toString(),
                  QStringLiteral("AÇÃO & CIA. SÃO JOÃO LTDA."));
        EXPECT_EQ(e[QStringLiteral("DLOGRDCOMPM")].toString(), QStringLiteral("CONCEIÇÃO SÃO JOß"));
        EXPECT_TRUE(dialogs->allShown());
    }
}

// An accent given first after its letter in a complement one character short of its box, however
// it comes (pasted from a PDF with a no-break space after it), composes with its letter: nothing is
// cut, and the only words are that the blank was taken off a pasted text's end.
TEST_F(AlterationTest, AnAccentGivenAfterItsLetterIsStoredWithItNothingCut) {
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ALEVNT = '2020-01-01'"));
    for (const test::Entry how : test::kEveryEntry) {
        SCOPED_TRACE(test::entryName(how));
        db().execute(QStringLiteral("UPDATE EMPRS SET DLOGRDCOMPM = NULL"));
        // Typed or committed, there is no blank to take off: it would not fit.
        const bool pasted = how != test::Entry::Typed && how != test::Entry::InputMethod;
        auto& f = openAlterar();
        test::emptyField(f.txtDLOGRDCOMPM);
        test::enter(f.txtDLOGRDCOMPM, QStringLiteral("Conceição São Ja"), test::Entry::Typed);
        if (pasted)
            dialogs->expectMessage(ui::kTrimmedPasteMessage);
        test::enter(f.txtDLOGRDCOMPM,
                    QStringLiteral("\u0303o") + (pasted ? QStringLiteral("\u00A0") : QString()),
                    how);
        EXPECT_EQ(f.txtDLOGRDCOMPM->text(), QStringLiteral("Conceição São Jão"));
        EXPECT_EQ(ui::shownRefusal(), QString());
        test::leaveTo(f.txtDBAIRR);
        EXPECT_EQ(f.txtDLOGRDCOMPM->text(), QStringLiteral("CONCEIÇÃO SÃO JÃO"));
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        test::click(f.cmkOk);
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(row(QStringLiteral("EMPRS"), 100, 12)[QStringLiteral("DLOGRDCOMPM")].toString(),
                  QStringLiteral("CONCEIÇÃO SÃO JÃO"));
        EXPECT_TRUE(dialogs->allShown());
    }
}

// The question comes before anything is written: No keeps the stored rows and the form.
TEST_F(AlterationTest, ConfirmaAlteracoesIsAskedBeforeWriting) {
    auto& f = openAlterar();
    test::focus(f.txtDBANDR);
    f.txtDBANDR->setText(QStringLiteral("ipiranga"));
    test::type(f.mskALEVNT, QStringLiteral("01012020"));
    test::leaveTo(f.txtDFANTS);
    ASSERT_TRUE(f.cmkOk->isEnabled());

    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::No, ui::YesNo + ui::Question,
                           QStringLiteral("VEQ"));
    test::click(f.cmkOk);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(row(QStringLiteral("TB_VUREZ"), 100, 12)[QStringLiteral("DBANDR")].toString(),
              QStringLiteral("BR"));
    EXPECT_EQ(row(QStringLiteral("EMPRS"), 100, 12)[QStringLiteral("CSITU")].toInt(), 3);

    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    test::click(f.cmkOk);
    EXPECT_FALSE(f.isLoaded());
    const db::Recordset v = row(QStringLiteral("TB_VUREZ"), 100, 12);
    EXPECT_EQ(v[QStringLiteral("DBANDR")].toString(), QStringLiteral("IPIRANGA"));
    EXPECT_EQ(v[QStringLiteral("IESTBL")].toString(), QStringLiteral("I"));
    EXPECT_EQ(v[QStringLiteral("NANPANTRR")].toString(), QStringLiteral("00123"));
    EXPECT_EQ(v[QStringLiteral("ALEVNT")].toDate(), QDate(2020, 1, 1));
    const db::Recordset e = row(QStringLiteral("EMPRS"), 100, 12);
    EXPECT_EQ(e[QStringLiteral("CSITU")].toInt(), 1);
    EXPECT_TRUE(e[QStringLiteral("DFANTS")].isNull());
    EXPECT_EQ(e[QStringLiteral("NLOGRD")].toInt(), 0);
    EXPECT_FALSE(e[QStringLiteral("NLOGRD")].isNull());
    EXPECT_EQ(e[QStringLiteral("QLATTD")].toLongLong(), 231234);
    EXPECT_TRUE(ui::instance<frmVEQ>().isLoaded());
}

// A character moved from the company name to the fantasy name after it is an edit: Ok turns on
// and both are stored.
TEST_F(AlterationTest, ACharacterMovedToTheNextFieldIsAnEditAndIsStored) {
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ALEVNT = '2020-01-01'"));
    db().execute(QStringLiteral("UPDATE EMPRS SET DFANTS = 'X'"));
    auto& f = openAlterar();
    ASSERT_FALSE(f.cmkOk->isEnabled());
    test::emptyField(f.txtDRAZAOSOCIL);
    test::type(f.txtDRAZAOSOCIL, QStringLiteral("POSTO VELH"));
    test::emptyField(f.txtDFANTS);
    test::type(f.txtDFANTS, QStringLiteral("OX"));
    test::leaveTo(f.txtDBANDR);
    EXPECT_TRUE(f.cmkOk->isEnabled()) << "the edit is not seen";

    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    test::click(f.cmkOk);
    EXPECT_FALSE(f.isLoaded());
    const db::Recordset e = row(QStringLiteral("EMPRS"), 100, 12);
    EXPECT_EQ(e[QStringLiteral("DRAZAOSOCIL")].toString(), QStringLiteral("POSTO VELH"));
    EXPECT_EQ(e[QStringLiteral("DFANTS")].toString(), QStringLiteral("OX"));
}

// Imported or partial data: the establishment without its station row.
TEST_F(AlterationTest, AStatementWithoutItsStationRowOpensWithItsEstablishmentAndSavesTheRow) {
    db().execute(QStringLiteral("DELETE FROM TB_VUREZ"));
    auto& f = openAlterar();
    EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO VELHO"));
    EXPECT_EQ(f.cmbDMUNCP->currentText(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11.222.333/0001-81"));
    test::click(f.Option1[1]);
    test::focus(f.txtDBANDR);
    test::type(f.txtDBANDR, QStringLiteral("BR"));
    // The survey date lives in the station row: the form asks for it.
    test::type(f.mskALEVNT, QStringLiteral("01012020"));
    test::leaveTo(f.txtDFANTS);
    ASSERT_TRUE(f.cmkOk->isEnabled());
    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    test::click(f.cmkOk);
    EXPECT_FALSE(f.isLoaded());
    const db::Recordset v = row(QStringLiteral("TB_VUREZ"), 100, 12);
    ASSERT_EQ(v.recordCount(), 1) << "the station row is created";
    EXPECT_EQ(v[QStringLiteral("DBANDR")].toString(), QStringLiteral("BR"));
    EXPECT_EQ(v[QStringLiteral("IESTBL")].toString(), QStringLiteral("I"));
    EXPECT_EQ(v[QStringLiteral("ALEVNT")].toDate(), QDate(2020, 1, 1));
    EXPECT_EQ(row(QStringLiteral("EMPRS"), 100, 12)[QStringLiteral("CSITU")].toInt(), 1);
}

TEST_F(AlterationTest, CancelarClosesWithoutSaving) {
    auto& f = openAlterar();
    test::type(f.txtDBANDR, QStringLiteral("x"));
    test::leaveTo(f.txtDLOGRD);
    ASSERT_TRUE(f.cmdCancelar->isEnabled());
    test::click(f.cmdCancelar);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(row(QStringLiteral("TB_VUREZ"), 100, 12)[QStringLiteral("DBANDR")].toString(),
              QStringLiteral("BR"));
    EXPECT_TRUE(ui::instance<frmVEQ>().isLoaded());
}

} // namespace

namespace {

enum class GivingUp { Cancelar, AltC, Esc, Close };

const char* givingUpName(GivingUp way) {
    switch (way) {
    case GivingUp::Cancelar:
        return "Cancelar clicked";
    case GivingUp::AltC:
        return "Alt+C";
    case GivingUp::Esc:
        return "Esc";
    case GivingUp::Close:
        return "window closed";
    }
    return "";
}

} // namespace

// Cancelar clicked, Alt+C, Esc and the window's close (its question answered Não) give up a new
// or an altered record from a field whose check on leaving would refuse what it holds (an empty
// CEP entered, a short one, a short fax, a state registration of zeros, a survey date empty or
// wrong), as from any other field: no check speaks, nothing is stored, the list is back.
TEST_F(AlterationTest, GivingUpLeavesFromAFieldWhoseCheckWouldRefuse) {
    struct Field {
        const char* name;
        QLineEdit* (*box)(frmVEQCadast&);
        QString typed;
    };
    const auto cep = [](frmVEQCadast& f) -> QLineEdit* { return f.txtCCEP; };
    const Field fields[] = {
        {"empty CEP", cep, QString()},
        {"short CEP", cep, QStringLiteral("0131010")},
        {"short fax", [](frmVEQCadast& f) -> QLineEdit* { return f.txtNFAX; },
         QStringLiteral("12345")},
        {"zero registration", [](frmVEQCadast& f) { return f.txtNINSCRESTDL; },
         QStringLiteral("000")},
        {"empty survey date", [](frmVEQCadast& f) -> QLineEdit* { return f.mskALEVNT; }, QString()},
        {"wrong survey date", [](frmVEQCadast& f) -> QLineEdit* { return f.mskALEVNT; },
         QStringLiteral("31132002")},
    };
    for (const bool altering : {false, true}) {
        for (const Field& field : fields) {
            // An altered record: the CEP emptied, with every way; a new one: every field.
            if (altering && field.box != fields[0].box)
                continue;
            for (const GivingUp way :
                 {GivingUp::Cancelar, GivingUp::AltC, GivingUp::Esc, GivingUp::Close}) {
                SCOPED_TRACE(std::string(altering ? "Alteração, " : "Inclusão, ") + field.name +
                             ", " + givingUpName(way));
                auto& f = altering ? openAlterar() : openIncluir();
                if (altering)
                    test::typeAtEnd(f.txtDBANDR, QStringLiteral("X"));
                else
                    test::type(f.txtDRAZAOSOCIL, QStringLiteral("POSTO NOVO"));
                QLineEdit* const box = field.box(f);
                test::clickAt(box, 0);
                test::select(box, test::Selection::AllByKeys);
                QTest::keyClick(box, Qt::Key_Delete);
                test::typeWhereTheKeysGo(field.typed);
                ASSERT_EQ(QApplication::focusWidget(), box);
                switch (way) {
                case GivingUp::Cancelar:
                    test::click(f.cmdCancelar);
                    break;
                case GivingUp::AltC:
                    test::press(f.cmdCancelar, box, test::Press::Accelerator);
                    break;
                case GivingUp::Esc:
                    QTest::keyClick(box, Qt::Key_Escape);
                    test::settle();
                    break;
                case GivingUp::Close:
                    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
                    f.subWindow()->close();
                    test::settle();
                    break;
                }
                EXPECT_TRUE(dialogs->allShown());
                EXPECT_FALSE(f.isLoaded());
                EXPECT_TRUE(ui::instance<frmVEQ>().isVisible());
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 1);
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS WHERE CCEP = 1310100 "
                                               "AND NTELEX IS NULL")),
                          1);
                EXPECT_EQ(
                    row(QStringLiteral("TB_VUREZ"), 100, 12)[QStringLiteral("DBANDR")].toString(),
                    QStringLiteral("BR"));
            }
        }
    }
}

// Complemento opens holding the form's one blank (an untouched box keeps it). The operator's entry
// takes its place wherever the caret stood (after the blank, clicked at the end; before it,
// clicked at the start; the box entered by Tab), however the text comes: the box shows what was
// typed, and the save stores it so.
TEST_F(AlterationTest, ComplementosBlankGivesWayToWhatIsTyped) {
    // The blank as an earlier save stored it gives way as the form's own does.
    db().execute(QStringLiteral("UPDATE EMPRS SET DLOGRDCOMPM = ' '"));
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ALEVNT = '2020-01-01'"));
    {
        auto& f = openAlterar();
        ASSERT_EQ(f.txtDLOGRDCOMPM->text(), QStringLiteral(" "));
        test::clickAt(f.txtDLOGRDCOMPM, 1);
        test::typeWhereTheKeysGo(QStringLiteral("LOJA 2"));
        test::leaveTo(f.txtDBAIRR);
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        test::click(f.cmkOk);
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(row(QStringLiteral("EMPRS"), 100, 12)[QStringLiteral("DLOGRDCOMPM")].toString(),
                  QStringLiteral("LOJA 2"));
    }
    enum class Caret { AfterTheBlank, BeforeTheBlank, ByTab };
    // A complement as long as the box takes: the blank never counts toward it.
    const QString full = QStringLiteral("CONJUNTO 12 LOJA2");
    for (const Caret caret : {Caret::AfterTheBlank, Caret::BeforeTheBlank, Caret::ByTab}) {
        for (const test::Entry how : test::kEveryEntry) {
            for (const QString& text : {QStringLiteral("LOJA 2"), full}) {
                SCOPED_TRACE(std::string(caret == Caret::AfterTheBlank    ? "after the blank, "
                                         : caret == Caret::BeforeTheBlank ? "before the blank, "
                                                                          : "by Tab, ") +
                             test::entryName(how) + ", " + text.toStdString());
                const bool saving = how == test::Entry::Typed;
                auto& f = saving ? openIncluir() : newForm();
                if (saving)
                    typeEstablishment(f);
                ASSERT_EQ(f.txtDLOGRDCOMPM->text(), QStringLiteral(" "));
                ASSERT_EQ(f.txtDLOGRDCOMPM->maxLength(), full.size());
                if (caret == Caret::ByTab) {
                    test::focus(f.txtNLOGRD);
                    QTest::keyClick(f.txtNLOGRD, Qt::Key_Tab);
                    test::settle();
                } else {
                    test::clickAt(f.txtDLOGRDCOMPM, caret == Caret::AfterTheBlank ? 1 : 0);
                }
                ASSERT_EQ(QApplication::focusWidget(), f.txtDLOGRDCOMPM);
                test::enter(f.txtDLOGRDCOMPM, text, how);
                EXPECT_EQ(f.txtDLOGRDCOMPM->text(), text);
                if (!saving) {
                    f.Unload();
                    continue;
                }
                test::leaveTo(f.txtDBAIRR);
                test::click(f.cmkOk);
                EXPECT_FALSE(f.isLoaded());
                EXPECT_EQ(
                    db().scalar(QStringLiteral("SELECT DLOGRDCOMPM FROM EMPRS WHERE NSEQNC <> "
                                               "12"))
                        .toString(),
                    text);
                db().execute(QStringLiteral("DELETE FROM TB_VUREZ WHERE NSEQNC <> 12"));
                db().execute(QStringLiteral("DELETE FROM EMPRS WHERE NSEQNC <> 12"));
            }
        }
    }
    // One character more than the box takes is refused whole, with words; the form's blank stays.
    auto& f = newForm();
    test::clickAt(f.txtDLOGRDCOMPM, 1);
    test::enter(f.txtDLOGRDCOMPM, full + QLatin1Char('X'), test::Entry::Paste);
    EXPECT_EQ(f.txtDLOGRDCOMPM->text(), QStringLiteral(" "));
    EXPECT_TRUE(ui::shownRefusal(f.txtDLOGRDCOMPM).contains(QStringLiteral("17")))
        << ui::shownRefusal(f.txtDLOGRDCOMPM).toStdString();
    f.Unload();
}

// Enter typed in the statement list opens the selected statement. The Enter that answered a box
// over the record form goes down in the box: its release, reaching the list that took the form's
// place, opens no record.
TEST_F(AlterationTest, EnterOpensAStatementOnlyWhenItWentDownInTheList) {
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ALEVNT = '2020-01-01'"));
    for (const bool typedInTheList : {true, false}) {
        SCOPED_TRACE(typedInTheList ? "typed in the list" : "released after a box");
        if (typedInTheList) {
            auto& l = showList();
            test::focus(l.fgrVEQ);
            QTest::keyClick(l.fgrVEQ, Qt::Key_Return);
        } else {
            auto& f = openAlterar();
            test::typeAtEnd(f.txtDBANDR, QStringLiteral("X"));
            test::leaveTo(f.txtDFANTS);
            dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
            test::press(f.cmkOk, f.txtDFANTS, test::Press::Enter);
            ASSERT_FALSE(f.isLoaded());
            ASSERT_EQ(QApplication::focusWidget(), ui::instance<frmVEQ>().fgrVEQ);
            QTest::keyRelease(frame.windowHandle(), Qt::Key_Return);
        }
        test::settle();
        auto& f = ui::instance<frmVEQCadast>();
        EXPECT_EQ(f.isLoaded(), typedInTheList);
        if (f.isLoaded())
            test::click(f.cmdFechar);
    }
    EXPECT_EQ(row(QStringLiteral("TB_VUREZ"), 100, 12)[QStringLiteral("DBANDR")].toString(),
              QStringLiteral("BRX"));
}
