#include "StationFixture.h"

#include "forms/station/frmVurez.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ValueRules.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::station::frmVurez;

namespace {

class GeneralDataTest : public test::StationFixture {
protected:
    QVariant vurez(const QString& column) {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM TB_VUREZ WHERE NMUNCP = ? AND NSEQNC = ?").arg(column),
            {chosenStatement.NMUNCP, chosenStatement.NSEQNC});
    }
    QList<int> services() {
        QList<int> codes;
        const db::Recordset rows = db().query(
            QStringLiteral("SELECT NCOMRCSERVC FROM TB_POSTOCOMRCSERVC ORDER BY NCOMRCSERVC"));
        for (int r = 0; r < rows.recordCount(); ++r)
            codes << rows.at(r, 0).toInt();
        return codes;
    }
    static bool framesLocked(frmVurez& f) {
        for (QWidget* frame :
             {static_cast<QWidget*>(f.fraClassi), static_cast<QWidget*>(f.fraAreas),
              static_cast<QWidget*>(f.fra1), static_cast<QWidget*>(f.fraNumeroFun),
              static_cast<QWidget*>(f.fraJornadadeTrabalho),
              static_cast<QWidget*>(f.fraLocalizacaodaAtividade),
              static_cast<QWidget*>(f.fraComerServ)})
            if (frame->isEnabled())
                return false;
        return true;
    }
};

TEST_F(GeneralDataTest, ANewStatementOpensOnAlterarAndAMarkedOneOnIncluir) {
    auto& f = show<frmVurez>();
    EXPECT_FALSE(f.cmdIncluir->isEnabled());
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
    EXPECT_FALSE(f.cmdOk->isEnabled());
    EXPECT_TRUE(framesLocked(f));
    EXPECT_TRUE(f.optClasse[0]->isChecked());
    EXPECT_TRUE(f.optLocAtiv[0]->isChecked());
    EXPECT_EQ(f.txtQAREATERRN->text(), QString());
    EXPECT_EQ(f.txtNHORASJORNDDIA->text(), QString());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);
    f.Unload();

    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ILOCLZATIVD = 'N'"));
    auto& marked = show<frmVurez>();
    EXPECT_TRUE(marked.cmdIncluir->isEnabled());
    EXPECT_FALSE(marked.cmdAlterar->isEnabled());
}

TEST_F(GeneralDataTest, ValidationInItsOrder) {
    using F = frmVurez;
    struct Case {
        std::function<void(F&)> mutate;
        QString message;
        std::function<QWidget*(F&)> field;
    } cases[] = {
        {[](F& f) { f.txtQAREATERRN->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Área Total do Terreno."),
         [](F& f) { return f.txtQAREATERRN; }},
        {[](F& f) { f.txtQAREACONST->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Área Construída."),
         [](F& f) { return f.txtQAREACONST; }},
        {[](F& f) { f.txtQAREAARLIVRE->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Área de Atividade ao Ar Livre."),
         [](F& f) { return f.txtQAREAARLIVRE; }},
        {[](F& f) { f.txtQAREAARLIVRE->setText(QStringLiteral("100,9")); },
         QStringLiteral("A Área Livre não deve ser maior que a Área do Terreno."),
         [](F& f) { return f.txtQAREAARLIVRE; }},
        {[](F& f) { f.txtNHORASJORNDDIA->clear(); },
         QStringLiteral(
             "Preenchimento Obrigatório do Número de Horas de Jornada de Trabalho por Dia."),
         [](F& f) { return f.txtNHORASJORNDDIA; }},
        {[](F& f) { f.txtNHORASJORNDDIA->setText(QStringLiteral("25")); },
         QStringLiteral(
             "Número de Horas de Jornada de Trabalho por Dia não pode ser maior que 24."),
         [](F& f) { return f.txtNHORASJORNDDIA; }},
        {[](F& f) { f.txtNDIASJORNDMES->clear(); },
         QStringLiteral(
             "Preenchimento Obrigatório do Número de Dias de Jornada de Trabalho por Mês."),
         [](F& f) { return f.txtNDIASJORNDMES; }},
        {[](F& f) { f.txtNDIASJORNDMES->setText(QStringLiteral("32")); },
         QStringLiteral("Número de Dias de Jornada de Trabalho por Mês não pode ser maior que 31."),
         [](F& f) { return f.txtNDIASJORNDMES; }},
        {[](F& f) { f.txtNDOASJORNDANO->clear(); },
         QStringLiteral(
             "Preenchimento Obrigatório do Número de Dias de Jornada de Trabalho por Ano."),
         [](F& f) { return f.txtNDOASJORNDANO; }},
        {[](F& f) { f.txtNDOASJORNDANO->setText(QStringLiteral("366")); },
         QStringLiteral(
             "Número de Dias de Jornada de Trabalho por Ano não pode ser maior que 365."),
         [](F& f) { return f.txtNDOASJORNDANO; }},
        {[](F& f) { f.mskHINICIFUNCM->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Hora Início de Funcionamento."),
         [](F& f) { return f.mskHINICIFUNCM; }},
        {[](F& f) { f.mskHTERMNFUNCM->setText(QString()); },
         QStringLiteral("Preenchimento Obrigatório da Hora Término de Funcionamento."),
         [](F& f) { return f.mskHTERMNFUNCM; }},
        {[](F& f) { f.txtQFUNCNOPERC->clear(); },
         QStringLiteral("Preenchimento Obrigatório do Número de Funcionários Administrativos."),
         [](F& f) { return f.txtQFUNCNADMNS; }},
        {[](F& f) {
             f.Check1[17]->setValue(1);
             f.txtDCOMRCSERVC->clear();
         },
         QStringLiteral("Preenchimento Obrigatório do Comércio e Serviços Agregados."),
         [](F& f) { return f.txtDCOMRCSERVC; }},
    };
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    for (const Case& c : cases) {
        fillValidGeneralData(f);
        test::focus(f.cmdAlterar->isEnabled() ? f.txtQAREACONST : f.txtQAREACONST);
        c.mutate(f);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(f.Consistir_Vurez()) << c.message.toStdString();
        EXPECT_EQ(f.focusWidget(), c.field(f)) << c.message.toStdString();
        // Put the failing field right before the focus leaves it.
        fillValidGeneralData(f);
        test::focus(f.txtQAREACONST);
    }
    fillValidGeneralData(f);
    EXPECT_TRUE(f.Consistir_Vurez()) << "limits, equal areas and one staff count pass";
}

// The save tells an hour's refused entry quoting the hour as its box shows it, "06:00".
TEST_F(GeneralDataTest, AnHoursRefusedEntryIsToldAsTheBoxShowsIt) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    test::focus(f.mskHINICIFUNCM);
    QTest::keyClick(f.mskHINICIFUNCM, Qt::Key_Home);
    QTest::keyClick(f.mskHINICIFUNCM, Qt::Key_X);
    ASSERT_EQ(f.mskHINICIFUNCM->Text(), QStringLiteral("06:00"));
    ASSERT_FALSE(test::refusalShown().isEmpty());
    dialogs->expectMessageContaining(QStringLiteral("o campo ficou com \"06:00\""));
    test::click(f.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(f.focusWidget(), f.mskHINICIFUNCM);
}

// A mark refused over a selection changes nothing: Tab into Construída selects ",5"; "." is
// refused and so is the "5" typed right after it (the decimals it began), so ",5" stays and is
// stored as 0,5, never as 5. The same with "," "5" over a whole number.
TEST_F(GeneralDataTest, AMarkRefusedOverASelectionChangesNothingStored) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    f.txtQAREACONST->setText(QStringLiteral(",5"));
    f.txtQFUNCNADMNS->setText(QStringLiteral("12"));
    test::focus(f.txtQAREATERRN);
    QTest::keyClick(f.txtQAREATERRN, Qt::Key_Tab);
    ASSERT_EQ(f.focusWidget(), f.txtQAREACONST);
    ASSERT_EQ(f.txtQAREACONST->selectedText(), QStringLiteral(",5"));
    QTest::keyClicks(f.txtQAREACONST, QStringLiteral(".5"));
    EXPECT_EQ(f.txtQAREACONST->text(), QStringLiteral(",5"));
    EXPECT_EQ(f.txtQAREACONST->selectedText(), QStringLiteral(",5"));
    EXPECT_EQ(test::refusalShown(),
              test::refusedKeyWords(ui::misplacedThousandsMessage()) + u' ' + ui::kHeldKeysWords);

    test::focus(f.txtQFUNCNADMNS);
    QTest::keyClick(f.txtQFUNCNADMNS, Qt::Key_Home);
    QTest::keyClick(f.txtQFUNCNADMNS, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(f.txtQFUNCNADMNS, QStringLiteral(",5"));
    EXPECT_EQ(f.txtQFUNCNADMNS->text(), QStringLiteral("12"));
    EXPECT_EQ(test::refusalShown(),
              test::refusedKeyWords(ui::kNoDecimalsMessage) + u' ' + ui::kHeldKeysWords);

    // Each field whose entry was refused is told once by a save, which stores nothing then.
    dialogs->expectMessageContaining(QStringLiteral("Campo \"Construída\": o que foi digitado "
                                                    "não foi aceito, e o campo ficou com \",5\""));
    test::click(f.cmdOk);
    EXPECT_EQ(f.focusWidget(), f.txtQAREACONST);
    dialogs->expectMessageContaining(QStringLiteral("o campo ficou com \"12\""));
    test::click(f.cmdOk);
    EXPECT_EQ(f.focusWidget(), f.txtQFUNCNADMNS);
    dialogs->expectMessage(QStringLiteral("Dados Alterados com Sucesso."), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(f.cmdOk);
    EXPECT_DOUBLE_EQ(vurez(QStringLiteral("QAREACONST")).toDouble(), 0.5);
    EXPECT_EQ(vurez(QStringLiteral("QFUNCNADMNS")).toInt(), 12);
}

// A point after a zero in the land area is a decimal typed with the wrong mark: refused at the
// point with the reader's words, the digits after it held, never read as 502 (nor told as a free
// area larger than the land's); the save tells it and stores nothing.
TEST_F(GeneralDataTest, ALandAreaWithAPointAfterAZeroIsRefusedAtThePoint) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    const QVariant stored = vurez(QStringLiteral("QAREATERRN"));
    test::emptyField(f.txtQAREATERRN);
    test::type(f.txtQAREATERRN, QStringLiteral("0.502"));
    EXPECT_EQ(f.txtQAREATERRN->text(), QStringLiteral("0"));
    EXPECT_EQ(test::refusalShown(),
              test::refusedKeyWords(ui::misplacedThousandsMessage()) + u' ' + ui::kHeldKeysWords);
    dialogs->expectMessageContaining(QStringLiteral("o campo ficou com \"0\""));
    test::click(f.cmdOk);
    dialogs->verifyDone();
    EXPECT_EQ(f.focusWidget(), f.txtQAREATERRN);
    EXPECT_EQ(vurez(QStringLiteral("QAREATERRN")), stored);
}

TEST_F(GeneralDataTest, OkSavesTheRowAndItsServicesAndLocksTheForm) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    EXPECT_EQ(f.mode(), common::alterOf());
    EXPECT_EQ(f.focusWidget(), f.txtQAREATERRN);
    EXPECT_FALSE(f.fraClassi->isEnabled() == false) << "no wells: the class may be chosen";
    fillValidGeneralData(f);
    test::click(f.optClasse[2]);
    test::click(f.optLocAtiv[1]);
    for (int code : {1, 5})
        clickBox(f.Check1[code]);
    clickBox(f.Check1[17]);
    EXPECT_TRUE(f.txtDCOMRCSERVC->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.txtDCOMRCSERVC);
    test::type(f.txtDCOMRCSERVC, QStringLiteral("Loja d'agua"));
    dialogs->expectMessage(QStringLiteral("Dados Alterados com Sucesso."), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(f.cmdOk);

    EXPECT_EQ(vurez(QStringLiteral("ICLASSABNT")).toInt(), 2);
    EXPECT_DOUBLE_EQ(vurez(QStringLiteral("QAREATERRN")).toDouble(), 100.5);
    EXPECT_DOUBLE_EQ(vurez(QStringLiteral("QAREACONST")).toDouble(), 40);
    EXPECT_EQ(vurez(QStringLiteral("QFUNCNADMNS")).toInt(), 0);
    EXPECT_EQ(vurez(QStringLiteral("QFUNCNOPERC")).toInt(), 5);
    EXPECT_EQ(vurez(QStringLiteral("HINICIFUNCM")).toString(), QStringLiteral("06:00"));
    EXPECT_EQ(vurez(QStringLiteral("HTERMNFUNCM")).toString(), QStringLiteral("23:59"));
    EXPECT_EQ(vurez(QStringLiteral("NDIASJORNDANO")).toInt(), 365);
    EXPECT_EQ(vurez(QStringLiteral("ILOCLZATIVD")).toString(), QStringLiteral("R"));
    EXPECT_EQ(services(), (QList<int>{1, 5, 17}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DCOMRCSERVC FROM TB_POSTOCOMRCSERVC WHERE "
                                         "NCOMRCSERVC = 17"))
                  .toString(),
              QStringLiteral("Loja d`agua"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT DCOMRCSERVC IS NULL FROM TB_POSTOCOMRCSERVC "
                                           "WHERE NCOMRCSERVC = 1"))
                    .toBool());
    EXPECT_TRUE(framesLocked(f));
    EXPECT_FALSE(f.cmdIncluir->isEnabled());
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
    EXPECT_FALSE(f.cmdOk->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);

    // Shown again as stored; an Alterar without touching the location keeps it.
    f.Unload();
    auto& again = show<frmVurez>();
    EXPECT_EQ(again.txtQAREATERRN->text(), QStringLiteral("100,5"));
    EXPECT_EQ(again.txtQFUNCNADMNS->text(), QString());
    EXPECT_EQ(again.txtTotal->text(), QString());
    EXPECT_EQ(again.mskHINICIFUNCM->Text(), QStringLiteral("06:00"));
    EXPECT_TRUE(again.optLocAtiv[1]->isChecked());
    EXPECT_TRUE(again.Check1[17]->value());
    EXPECT_FALSE(again.txtDCOMRCSERVC->isEnabled());
    test::click(again.cmdAlterar);
    EXPECT_EQ(again.LocalAtividade, QStringLiteral("R"));
    dialogs->expectMessage(QStringLiteral("Dados Alterados com Sucesso."));
    test::click(again.cmdOk);
    EXPECT_EQ(vurez(QStringLiteral("ILOCLZATIVD")).toString(), QStringLiteral("R"));
}

TEST_F(GeneralDataTest, RowAndServicesAreOneSave) {
    db().execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                "NCOMRCSERVC) VALUES (?, ?, ?, 3)"),
                 {kMuncp, kSeqnc, kDate});
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    clickBox(f.Check1[3]); // unticked
    clickBox(f.Check1[8]);
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOCOMRCSERVC "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(f.cmdOk);
    EXPECT_EQ(vurez(QStringLiteral("QAREATERRN")).toDouble(), 0) << "the row's update is undone";
    EXPECT_EQ(services(), QList<int>{3}) << "the services' delete is undone";
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(f.txtQAREATERRN->text(), QStringLiteral("100,5"));
    EXPECT_TRUE(f.Check1[8]->value());
    EXPECT_TRUE(f.cmdOk->isEnabled());
    EXPECT_TRUE(f.fraAreas->isEnabled());
}

// The services stored are the boxes shown, whatever another window changed in the stored rows
// while the form was open; a service the operator left as loaded is written back as it was read.
TEST_F(GeneralDataTest, TheSavedServicesAreWhatTheBoxesShow) {
    for (const auto& [code, date, description] :
         {std::tuple{2, "2020-01-31", "LAVAGEM A SECO"}, std::tuple{3, "2026-03-15", ""},
          std::tuple{17, "2020-01-31", "LOJA"}})
        db().execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                    "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, QString::fromLatin1(date), code,
                      db::Param::textOrNull(QString::fromLatin1(description))});
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    // (The valid data unticks Outros: ticked again with its description as loaded, it is as
    // loaded.)
    clickBox(f.Check1[17]);
    test::type(f.txtDCOMRCSERVC, QStringLiteral("LOJA"));
    {
        auto other = folder->open();
        other->execute(QStringLiteral("DELETE FROM TB_POSTOCOMRCSERVC WHERE NCOMRCSERVC = 2"));
        other->execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                      "NCOMRCSERVC) VALUES (?, ?, ?, 9)"),
                       {kMuncp, kSeqnc, kDate});
    }
    clickBox(f.Check1[3]); // unticked
    clickBox(f.Check1[5]);
    dialogs->expectMessage(QStringLiteral("Dados Alterados com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(NCOMRCSERVC || ':' || AINFRM || ':' "
                                         "|| ifnull(DCOMRCSERVC, '~'), ' ') FROM (SELECT * FROM "
                                         "TB_POSTOCOMRCSERVC ORDER BY NCOMRCSERVC)"))
                  .toString()
                  .toStdString(),
              "2:2020-01-31:LAVAGEM A SECO 5:2026-03-15:~ 17:2020-01-31:LOJA");
}

TEST_F(GeneralDataTest, WellsLockTheClassAtThree) {
    makeStatement(102, 7); // a municipality supplied by wells
    setCurrent(102, 7);
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET ICLASSABNT = 1, ILOCLZATIVD = 'N' WHERE "
                                "NMUNCP = 102"));
    auto& f = show<frmVurez>();
    EXPECT_TRUE(f.optClasse[3]->isChecked());
    test::click(f.cmdIncluir);
    EXPECT_EQ(f.ClasseABNT, 3);
    EXPECT_FALSE(f.fraClassi->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.txtQAREATERRN);
    EXPECT_EQ(f.LocalAtividade, QStringLiteral("U"));
    fillValidGeneralData(f);
    dialogs->expectMessage(QStringLiteral("Dados Incluídos com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(vurez(QStringLiteral("ICLASSABNT")).toInt(), 3);
    EXPECT_EQ(vurez(QStringLiteral("ILOCLZATIVD")).toString(), QStringLiteral("U"));
}

TEST_F(GeneralDataTest, CancelarShowsTheStoredDataAgain) {
    db().execute(QStringLiteral("UPDATE TB_VUREZ SET QAREATERRN = 250, NHORASJORNDDIA = 8"));
    db().execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, ?, 17, 'LOJA')"),
                 {kMuncp, kSeqnc, kDate});
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    f.txtQAREATERRN->setText(QStringLiteral("999"));
    clickBox(f.Check1[2]);
    clickBox(f.Check1[17]);
    EXPECT_EQ(f.txtDCOMRCSERVC->text(), QString()) << "unticking Outros empties its text";
    test::click(f.cmdCancelar);
    EXPECT_EQ(f.txtQAREATERRN->text(), QStringLiteral("250"));
    EXPECT_FALSE(f.Check1[2]->value());
    EXPECT_TRUE(f.Check1[17]->value());
    EXPECT_EQ(f.txtDCOMRCSERVC->text(), QStringLiteral("LOJA"));
    EXPECT_TRUE(framesLocked(f));
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
}

// The description belongs to "Outros": unticked, it goes with the box and is never stored.
TEST_F(GeneralDataTest, TheOutrosDescriptionGoesWithItsBox) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    clickBox(f.Check1[17]);
    test::type(f.txtDCOMRCSERVC, QStringLiteral("LOJA"));
    clickBox(f.Check1[17]);
    EXPECT_FALSE(f.txtDCOMRCSERVC->isEnabled());
    EXPECT_EQ(f.txtDCOMRCSERVC->text(), QString());
    clickBox(f.Check1[3]);
    dialogs->expectMessage(QStringLiteral("Dados Alterados com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_EQ(services(), QList<int>{3});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TB_POSTOCOMRCSERVC WHERE "
                                         "DCOMRCSERVC IS NOT NULL"))
                  .toInt(),
              0);
}

TEST_F(GeneralDataTest, FieldRulesOnLeaving) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    fillValidGeneralData(f);
    struct Case {
        QLineEdit* field;
        QString typed, message;
    } cases[] = {
        {f.txtNHORASJORNDDIA, QStringLiteral("24"), QString()},
        {f.txtNHORASJORNDDIA, QStringLiteral("25"),
         QStringLiteral("Preenchimento Incorreto do Número de Horas de Jornada de Trabalho.")},
        // A full box is never called empty: a zero is wrong, not missing.
        {f.txtNHORASJORNDDIA, QStringLiteral("0"),
         QStringLiteral("Preenchimento Incorreto do Número de Horas de Jornada de Trabalho. "
                        "Informe um número de 1 a 24.")},
        {f.txtNHORASJORNDDIA, QString(),
         QStringLiteral("Preenchimento Obrigatório do Número de Horas de Jornada de Trabalho.")},
        {f.txtNDIASJORNDMES, QString(),
         QStringLiteral(
             "Preenchimento Obrigatório do Número de Dias de Jornada de Trabalho por Mês.")},
        {f.txtNDIASJORNDMES, QStringLiteral("32"),
         QStringLiteral(
             "Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Mês.")},
        {f.txtNDOASJORNDANO, QStringLiteral("366"),
         QStringLiteral(
             "Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Ano.")},
        {f.txtNDOASJORNDANO, QStringLiteral("365"), QString()},
        {f.mskHINICIFUNCM, QStringLiteral("2359"), QString()},
        {f.mskHINICIFUNCM, QStringLiteral("0000"), QString()},
        {f.mskHINICIFUNCM, QStringLiteral("2400"),
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
        {f.mskHTERMNFUNCM, QStringLiteral("1260"),
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
        {f.mskHTERMNFUNCM, QStringLiteral("123"),
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.")},
        {f.mskHTERMNFUNCM, QString(), QString()},
        {f.txtQAREATERRN, QStringLiteral("0,5"),
         QStringLiteral(
             "Preenchimento Incorreto da Área Total do Terreno: a área é de 1 m² ou mais.")},
        {f.txtQAREATERRN, QString(),
         QStringLiteral("Preenchimento Obrigatório da Área Total do Terreno")},
        {f.txtQAREATERRN, QStringLiteral("1,5"), QString()},
        // The letter never arrives, nor the digit typed right after it.
        {f.txtNDIASJORNDMES, QStringLiteral("3a1"), QString()},
        {f.txtNDIASJORNDMES, QStringLiteral("31"), QString()},
    };
    for (const Case& c : cases) {
        test::emptyField(c.field);
        test::type(c.field, c.typed);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        test::leaveTo(f.txtQAREACONST);
        const std::string what = (c.field->objectName() + QLatin1Char(' ') + c.typed).toStdString();
        EXPECT_EQ(f.focusWidget(), c.message.isEmpty() ? f.txtQAREACONST : c.field) << what;
        if (!c.message.isEmpty()) {
            fillValidGeneralData(f);
            test::leaveTo(f.txtQAREACONST);
        }
    }
    EXPECT_EQ(f.txtNDIASJORNDMES->text(), QStringLiteral("31"));
}

// A third decimal is most often a thousands separator taken for the decimal mark: the words say
// which mark is which, so that following them never gives a number a thousand times too large.
TEST_F(GeneralDataTest, AThirdDecimalIsRefusedWithWordsThatTellTheMarksApart) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    test::type(f.txtQAREATERRN, QStringLiteral("100"));
    test::type(f.txtQAREAARLIVRE, QStringLiteral("12,345"));
    EXPECT_EQ(f.txtQAREAARLIVRE->text(), QStringLiteral("12,34"));
    EXPECT_EQ(test::refusalShown().toStdString(),
              "Digite no máximo 2 casas decimais, depois da vírgula (exemplo: 12,34). O ponto "
              "separa os milhares: 12.345 é doze mil trezentos e quarenta e cinco. Para digitar "
              "de novo, apague ou selecione o número, ou clique onde quer digitar.");
}

TEST_F(GeneralDataTest, AreasTakeTwoDecimalsAndStaffAddUp) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    // The land area is required before the focus can leave it.
    test::type(f.txtQAREATERRN, QStringLiteral("100"));
    // The comma marks the decimals; a second mark and a third decimal are refused aloud.
    test::type(f.txtQAREAARLIVRE, QStringLiteral("300,5"));
    EXPECT_EQ(f.txtQAREAARLIVRE->text(), QStringLiteral("300,5"));
    test::type(f.txtQAREACONST, QStringLiteral("12,3,"));
    EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::kOneDecimalMarkMessage));
    // The digits typed after the refused mark are refused with it, however slowly, until the
    // operator acts as the words say (here the caret moved: End where it stands moves nothing).
    test::type(f.txtQAREACONST, QStringLiteral("5"));
    EXPECT_EQ(f.txtQAREACONST->text(), QStringLiteral("12,3"));
    EXPECT_EQ(test::refusalShown(),
              test::refusedKeyWords(ui::kOneDecimalMarkMessage) + u' ' + ui::kHeldKeysWords);
    QTest::keyClick(f.txtQAREACONST, Qt::Key_End);
    test::type(f.txtQAREACONST, QStringLiteral("5"));
    EXPECT_EQ(f.txtQAREACONST->text(), QStringLiteral("12,3"));
    QTest::keyClick(f.txtQAREACONST, Qt::Key_Home);
    QTest::keyClick(f.txtQAREACONST, Qt::Key_End);
    test::type(f.txtQAREACONST, QStringLiteral("45"));
    EXPECT_EQ(f.txtQAREACONST->text(), QStringLiteral("12,34"));
    EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::tooManyDecimalsMessage(2)));

    test::type(f.txtQFUNCNOPERC, QStringLiteral("5"));
    test::leaveTo(f.txtQFUNCNADMNS);
    EXPECT_EQ(f.txtTotal->text(), QString()) << "no total without the administrative count";
    test::type(f.txtQFUNCNADMNS, QStringLiteral("2"));
    test::leaveTo(f.txtQFUNCNOPERC);
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("7"));

    f.txtQFUNCNOPERC->clear();
    f.txtQFUNCNADMNS->setText(QStringLiteral("0"));
    dialogs->expectMessage(QStringLiteral("Total de Funcionários Não Pode ser Zero"));
    test::leaveTo(f.txtQAREACONST);
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(f.focusWidget(), f.txtQFUNCNADMNS);
}

} // namespace

// The operation staff emptied to a total of none says so as it is left: Tab then leads into the
// administrative staff; a click at the end of another field takes the keys there.
// Giving the edit up from a staff count that would make the total zero says nothing of the total:
// Cancelar, Alt+C and Esc leave at once, and the stored data shows again.
TEST_F(GeneralDataTest, GivingUpFromANoStaffTotalSaysNothing) {
    enum class Way { Click, AltC, Esc };
    for (const Way way : {Way::Click, Way::AltC, Way::Esc}) {
        SCOPED_TRACE(way == Way::Click ? "Cancelar clicked" : way == Way::AltC ? "Alt+C" : "Esc");
        auto& f = show<frmVurez>();
        test::click(f.cmdAlterar);
        test::type(f.txtQAREATERRN, QStringLiteral("100"));
        test::type(f.txtQFUNCNOPERC, QStringLiteral("5"));
        test::type(f.txtQFUNCNADMNS, QStringLiteral("0"));
        test::select(f.txtQFUNCNOPERC, test::Selection::AllByKeys);
        test::typeWhereTheKeysGo(QStringLiteral("0"));
        switch (way) {
        case Way::Click:
            test::click(f.cmdCancelar);
            break;
        case Way::AltC:
            test::press(f.cmdCancelar, f.txtQFUNCNOPERC, test::Press::Accelerator);
            break;
        case Way::Esc:
            QTest::keyClick(f.txtQFUNCNOPERC, Qt::Key_Escape);
            test::settle();
            break;
        }
        EXPECT_TRUE(framesLocked(f));
        EXPECT_TRUE(f.cmdAlterar->isEnabled());
        EXPECT_TRUE(f.txtQFUNCNOPERC->text().isEmpty()) << f.txtQFUNCNOPERC->text().toStdString();
        f.close();
        test::settle();
    }
}

TEST_F(GeneralDataTest, ATotalOfNoStaffLeadsOnByTabButNotOverAClick) {
    auto& f = show<frmVurez>();
    test::click(f.cmdAlterar);
    test::type(f.txtQAREATERRN, QStringLiteral("100"));
    test::type(f.txtQFUNCNOPERC, QStringLiteral("5"));
    test::type(f.txtQFUNCNADMNS, QStringLiteral("0"));
    for (const bool byTab : {true, false}) {
        SCOPED_TRACE(byTab ? "Tab" : "click");
        test::select(f.txtQFUNCNOPERC, test::Selection::AllByKeys);
        test::typeWhereTheKeysGo(QStringLiteral("0"));
        dialogs->expectMessage(QStringLiteral("Total de Funcionários Não Pode ser Zero"));
        if (byTab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            test::settle();
            EXPECT_EQ(QApplication::focusWidget(), f.txtQFUNCNADMNS);
        } else {
            test::clickAt(f.txtQAREACONST, 0);
            test::typeWhereTheKeysGo(QStringLiteral("12"));
            EXPECT_EQ(QApplication::focusWidget(), f.txtQAREACONST);
            EXPECT_EQ(f.txtQAREACONST->text(), QStringLiteral("12"));
            EXPECT_EQ(f.txtQFUNCNADMNS->text(), QStringLiteral("0"));
        }
        ASSERT_TRUE(dialogs->allShown());
        EXPECT_EQ(f.txtTotal->text(), QStringLiteral("0"));
        test::select(f.txtQFUNCNOPERC, test::Selection::AllByKeys);
        test::typeWhereTheKeysGo(QStringLiteral("5"));
        test::leaveTo(f.txtQFUNCNADMNS);
        EXPECT_EQ(f.txtTotal->text(), QStringLiteral("5"));
    }
}
