#include "../forms_tanks/TankFixture.h"
#include "FormsFixture.h"
#include "ParamNames.h"

#include "core/TableRegistry.h"
#include "forms/AddressBlock.h"
#include "forms/ListForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "forms/gas/GasEquipList.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "forms/operations/frmVurezMovmn.h"
#include "forms/operations/frmVurezMovmnM.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/protection/frmVurezMontrAmbnt.h"
#include "forms/protection/frmVurezMontrAmbntM.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace veq;
using namespace forms::environment;
using namespace forms::gas;
using namespace forms::operations;
using namespace forms::protection;
using namespace forms::pumps;
using namespace forms::station;
using namespace forms::tanks;

namespace {

// The engine refuses what a maintenance form saves or what its list deletes (another program
// wrote the same key in between, a full disk, a damaged file): the operator reads a Portuguese
// message, in the form's own words where it has them, and finds the form as it was before the
// press, with nothing written.
struct RefusalCase {
    const char* what;
    // Rows of the current statement; the first row of `table` is the one the list deletes. Each
    // statement's first three values are the statement's NMUNCP, NSEQNC and AINFRM.
    QStringList rows;
    forms::ListForm& (*list)();
    // When the row is not an item of the list's own grid (a compartment, a link): how the
    // operator opens the form for a new one (else Incluir), and chooses the one to delete.
    std::function<void(forms::ListForm&)> include;
    std::function<void(forms::ListForm&)> select;
    // What the operator types for a new row after Incluir.
    std::function<void(forms::MaintenanceForm&)> fill;
    // The table the save writes its row to and the deletion deletes from.
    QString table;
    // The line that names it and the fields the operator typed for the key, as the screens
    // name them.
    QString place;
    // The form's own words for a key the statement already has; empty: the fixed message alone.
    QString own;
    // How the operator changes the first row after Alterar; empty: not part of the alteration
    // cases.
    std::function<void(forms::MaintenanceForm&)> alter = {};
    // False where the program numbers the row itself, so that the operator cannot type the key
    // of another.
    bool keyTyped = true;
    // True where the form, once a row is stored, goes on to the next one (the next compartment
    // of the tank): the key is typed again there.
    bool goesOnToTheNext = false;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

template <class F> forms::ListForm& listOf() {
    return ui::instance<F>();
}

// Chooses an option as a click on its box does, whatever the length of its caption.
void clickOption(QAbstractButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    test::settle();
}

// Everything the form shows in its fields, to see that nothing typed was lost.
QStringList contents(QWidget* form) {
    QStringList all;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        all << edit->text();
    for (QComboBox* combo : form->findChildren<QComboBox*>())
        all << combo->currentText();
    for (QListWidget* list : form->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i)
            all << QString::number(list->item(i)->checkState());
    return all;
}

class EngineRefusalTest : public test::FormsFixture,
                          public ::testing::WithParamInterface<RefusalCase> {
protected:
    forms::ListForm& showList() {
        const RefusalCase& c = GetParam();
        for (const QString& sql : c.rows)
            db().execute(sql, {kMuncp, kSeqnc, kDate});
        forms::ListForm& list = c.list();
        showHanded(list);
        return list;
    }
    int rows() { return count(GetParam().table); }
    // Every stored value of the case's table, to see that a refused save changed nothing.
    QStringList stored() {
        const db::Recordset all =
            db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3, 4, 5").arg(GetParam().table));
        QStringList values;
        for (int r = 0; r < all.recordCount(); ++r)
            for (int col = 0; col < static_cast<int>(all.columnNames().size()); ++col)
                values << all.at(r, col).toString();
        return values;
    }
};

TEST_P(EngineRefusalTest, ADuplicateKeyRefusedAtSaveKeepsTheFormAsItWas) {
    const RefusalCase& c = GetParam();
    forms::ListForm& list = showList();
    if (c.include)
        c.include(list);
    else
        test::click(list.cmdIncluir);
    auto* form = dynamic_cast<forms::MaintenanceForm*>(ui::Form::activeForm());
    ASSERT_NE(form, nullptr) << "Incluir opened no form";
    c.fill(*form);
    ASSERT_TRUE(form->cmdOk->isEnabled());
    const QStringList typed = contents(form);
    const common::Mode mode = form->mode();
    const int before = rows();
    // Between the form's own check and its write, the key has come into the table.
    db().execute(QStringLiteral("CREATE TEMP TRIGGER duplicate BEFORE INSERT ON %1 BEGIN "
                                "INSERT INTO %1 SELECT * FROM %1 LIMIT 1; END")
                     .arg(c.table));

    // The form's own words first, then the fixed message and what was refused in Portuguese,
    // under the program's title; the engine's own text nowhere.
    QString prompt = QStringLiteral("Tentativa de inserir um registro já existente.\r\n") + c.place;
    if (!c.own.isEmpty())
        prompt = c.own + QStringLiteral("\r\n") + prompt;
    dialogs->expectMessage(prompt, ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(form->cmdOk);
    dialogs->verifyDone();
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_TRUE(dialogs->shown().back().details.isEmpty());

    ASSERT_TRUE(form->isLoaded()) << "the form stays";
    EXPECT_EQ(ui::Form::activeForm(), form);
    EXPECT_EQ(contents(form), typed);
    EXPECT_EQ(form->mode(), mode);
    EXPECT_TRUE(form->cmdOk->isEnabled()) << "Ok can be pressed again";
    EXPECT_EQ(rows(), before) << "nothing written";
    EXPECT_FALSE(common::state().ErroGravacao);
}

// No name of the database's own reaches the operator: none of the table's columns, nor a
// table's name, stands as a word in the text.
void expectNoRawName(const QString& text, const QString& table) {
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b(TB_|EMPRS\\b)"))))
        << text.toStdString();
    for (const core::Column& column : core::table(table).columns)
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column.name))))
            << column.name.toStdString() << " in: " << text.toStdString();
}

TEST_P(EngineRefusalTest, ARefusedDeletionIsToldInWordsAndKeepsTheListAsItWas) {
    const RefusalCase& c = GetParam();
    forms::ListForm& list = showList();
    ASSERT_GE(list.fgrList->Rows(), 2);
    list.fgrList->setRow(1);
    test::settle();
    if (c.select)
        c.select(list);
    const QVariantList key = list.currentKey();
    const int listed = list.fgrList->Rows();
    const common::Mode mode = list.mode();
    const int before = rows();
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT "
                                "RAISE(ABORT, 'refused'); END")
                     .arg(c.table));

    // What was refused, of which table as the screens speak of it, and how to go on.
    dialogs->expectMessageContaining(QStringLiteral("xcluir o Item"), ui::Yes);
    dialogs->expectMessage(
        QStringLiteral("Não foi possível excluir o registro.\r\nO banco de dados recusou a "
                       "exclusão do registro de %1 (erro 3146). Feche a tela, abra-a de novo e "
                       "tente outra vez; se a recusa continuar, anote o número do erro e "
                       "comunique-o ao suporte.")
            .arg(core::tableLabel(c.table).plural),
        ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    dialogs->verifyDone();
    EXPECT_FALSE(dialogs->shown().back().prompt.contains(QStringLiteral("refused")));
    expectNoRawName(dialogs->shown().back().prompt, c.table);

    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrList->Rows(), listed);
    EXPECT_EQ(list.currentKey(), key);
    EXPECT_TRUE(list.cmdExcluir->isEnabled());
    EXPECT_EQ(list.mode(), mode);
    EXPECT_EQ(rows(), before);
}

const QString kTank = QStringLiteral(
    "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, AINSTL, NMATRL, "
    "QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, ?, 'S', 1, 'TQ1', '2001-02-03', 1, 1, "
    "'P', 'ND', 'A')");

// A pump or dispensing unit numbered 2, whatever its system.
void fillPumpNumberTwo(forms::MaintenanceForm& f) {
    auto& m = dynamic_cast<frmBombaM&>(f);
    test::TankFixture::fillPump(m, QStringLiteral("2"));
    test::focus(m.txtNIDENT);
    test::leaveTo(m.txtNBOMBA);
}

void fillGasItem(GasItemForm& m, const QString& number) {
    m.txtNumero->setText(number);
    m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
    ui::setComboText(m.cmbIPROPR, QStringLiteral("Proprietário"));
    ui::setComboText(m.cmbISITCA, QStringLiteral("Em Uso"));
    test::focus(m.txtNumero);
    test::leaveTo(m.mskAINSTL);
}

void fillGasEquipment(GasEquipForm& m, const QString& number) {
    m.txtNIDENT->setText(QStringLiteral("ID-") + number);
    if (m.txtNBICOS)
        m.txtNBICOS->setText(QStringLiteral("4"));
    fillGasItem(m, number);
}

QString gasItem(const QString& table, const QString& key, const QString& nozzles = {}) {
    return QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, NIDENT, AINSTL, "
                          "%3IPROPR, ISITCA) VALUES (?, ?, ?, 1, 'ID', '2020-01-10', %4'P', 'A')")
        .arg(table, key, nozzles.isEmpty() ? QString() : QStringLiteral("NBICO, "),
             nozzles.isEmpty() ? QString() : nozzles + QStringLiteral(", "));
}

const RefusalCase kCases[] = {
    {"tank",
     {kTank},
     &listOf<frmTanqu>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmTanquM&>(f);
         m.txtNTANQU->setText(QStringLiteral("2"));
         m.txtNIDENT->setText(QStringLiteral("TQ-2"));
         m.mskAINSTL->setText(QStringLiteral("10/05/2000"));
         ui::setComboText(m.cmbNMATRL, QStringLiteral("Aço Carbono - Parede Simples"));
         m.txtQCOMPRT->setText(QStringLiteral("1"));
         ui::setComboText(m.cmbISITCA, QStringLiteral("Em Uso"));
         ui::setComboText(m.cmbIPROPR, QStringLiteral("Proprietário"));
         test::choose(m.cmbitesteestnq, QStringLiteral("Não Realizado"));
         test::leaveTo(m.txtQCOMPRT);
     },
     QStringLiteral("TB_POSTOTANQU"),
     QStringLiteral(
         "Já existe um registro de tanques com o mesmo valor em Nº do Tanque. Informe outro valor "
         "e tente de novo."),
     QStringLiteral("Número de Tanque já está cadastrado, preencha com outro valor"),
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmTanquM&>(f);
         test::emptyField(m.txtNIDENT);
         test::type(m.txtNIDENT, QStringLiteral("NOVO"));
         test::leaveTo(m.txtQCOMPRT);
     }},

    {"compartment",
     {QStringLiteral(
          "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, "
          "AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, ?, 'S', 1, "
          "'TQ1', '2001-02-03', 1, 2, 'P', 'ND', 'A')"),
      QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                     "NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, QRESPRDISTCRECPT) VALUES "
                     "(?, ?, ?, 'S', 1, 1, 1, 15, 101, 4, 12)"),
      QStringLiteral(
          "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, "
          "AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, ?, 'S', 2, "
          "'TQ2', '2001-02-03', 1, 2, 'P', 'ND', 'A')")},
     &listOf<frmTanqu>,
     [](forms::ListForm& l) {
         // A click on the compartments' titles of tank 2 (room for two) offers their Incluir.
         auto& tanks = dynamic_cast<frmTanqu&>(l);
         tanks.fgrList->setRow(2);
         test::settle();
         ui::FlexGrid* compartments = tanks.fgrVurezTanquCompar;
         ASSERT_EQ(compartments->Rows(), 1);
         QHeaderView* titles = compartments->horizontalHeader();
         QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                           QPoint(titles->sectionViewportPosition(0) + 5, titles->height() / 2));
         test::settle();
         test::click(tanks.cmdIncluir);
     },
     [](forms::ListForm& l) {
         auto& tanks = dynamic_cast<frmTanqu&>(l);
         clickOption(tanks.optOperacao[1]);
         tanks.fgrVurezTanquCompar->setRow(1);
         test::settle();
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmTanquM&>(f);
         m.txtNCOMPR->setText(QStringLiteral("1"));
         m.cmbNBOCACARRG->setCurrentIndex(0);
         m.txtQCAPCD->setText(QStringLiteral("15"));
         ui::setComboText(m.cmbNCOMBS, QStringLiteral("Gasolina Comum"));
         m.txtQRESPRALTRA->setText(QStringLiteral("4"));
         m.txtQRESPRDISTCRECPT->setText(QStringLiteral("15"));
         test::focus(m.txtQCAPCD);
         test::leaveTo(m.txtQRESPRALTRA);
     },
     QStringLiteral("TB_POSTOTANQUCOMPR"),
     QStringLiteral("Já existe um registro de compartimentos com os mesmos valores em Nº do Tanque "
                    "e Nº do Compartimento. Altere um desses valores e tente de novo."),
     QStringLiteral("Número do Compartimento já cadastrado"),
     {},
     true,
     true},

    // The aboveground twins keep their rows in the same tables; the refused field is named as
    // their screens show it.
    {"reservoir",
     {QStringLiteral(
         "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, "
         "AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, ?, 'A', 1, "
         "'R1', '2001-02-03', 1, 1, 'P', 'ND', 'A')")},
     &listOf<frmTanquAereo>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmTanquM&>(f);
         test::TankFixture::fillTank(m, QStringLiteral("2"), QStringLiteral("1"));
         test::focus(m.txtNIDENT);
         test::leaveTo(m.txtQCOMPRT);
     },
     QStringLiteral("TB_POSTOTANQU"),
     QStringLiteral(
         "Já existe um registro de tanques com o mesmo valor em Nº do Reservatório. Informe outro "
         "valor e tente de novo."),
     QStringLiteral("Número do Reservatório já está cadastrado, preencha com outro valor")},

    {"dispensing unit",
     {QStringLiteral(
          "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, "
          "AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, ?, 'A', 1, "
          "'R1', '2001-02-03', 1, 1, 'P', 'ND', 'A')"),
      QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, NIDENT, "
                     "AINSTL, NVALVLRETNC, NFILTRO, ITESTEESTNQ, IPROPR) VALUES (?, ?, ?, 'A', 1, "
                     "'U1', '2002-03-04', 1, 1, 'ND', 'P')")},
     &listOf<frmBombaAereo>,
     {},
     {},
     fillPumpNumberTwo,
     QStringLiteral("TB_POSTOBOMBA"),
     QStringLiteral(
         "Já existe um registro de bombas com o mesmo valor em Nº da Unidade de Abastecimento. "
         "Informe outro valor e tente de novo."),
     QStringLiteral("Número da Unidade de Abastecimento já está cadastrado, preencha com outro "
                    "valor")},

    {"pump",
     {kTank,
      QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, NIDENT, "
                     "AINSTL, NVALVLRETNC, NFILTRO, ITESTEESTNQ, IPROPR) VALUES (?, ?, ?, 'S', 1, "
                     "'B1', '2002-03-04', 1, 1, 'ND', 'P')")},
     &listOf<frmBomba>,
     {},
     {},
     fillPumpNumberTwo,
     QStringLiteral("TB_POSTOBOMBA"),
     QStringLiteral(
         "Já existe um registro de bombas com o mesmo valor em Nº da Bomba. Informe outro valor e "
         "tente de novo."),
     QStringLiteral("Número da Bomba já está cadastrado, preencha com outro valor")},

    {"monitoring item",
     {QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT) "
                     "VALUES (?, ?, ?, 'S', 3, 'T3')"),
      QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT) "
                     "VALUES (?, ?, ?, 'S', 5, 'T5')"),
      QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, ITANQU, NMONTR, "
                     "IEQUPM, NEQUPM) VALUES (?, ?, ?, 'S', 1, 'T', 3)")},
     &listOf<frmVurezMontrAmbnt>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezMontrAmbntM&>(f);
         test::choose(m.cmbTIPOMONTR, QStringLiteral("Sensor Intersticial"));
         test::choose(m.cmbTANQU, QStringLiteral("05-T5"));
         test::leaveTo(m.cmbTIPOMONTR);
     },
     QStringLiteral("TB_POSTOMONTRAMBNT"),
     QStringLiteral("Já existe um registro de itens de monitoramento ambiental com os mesmos "
                    "valores em Tipo de Monitoramento e Tanque ou Bomba Monitorado. Altere um "
                    "desses valores e tente de novo."),
     QStringLiteral("Este Monitoramento já foi cadastrado")},

    {"basin",
     {QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, QCONTN, IREVST, "
                     "SDRENG, DDESTN) VALUES (?, ?, ?, 1, 15.5, 'Concreto', 0, NULL)")},
     &listOf<frmBaciaContn>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmBaciaContnM&>(f);
         test::type(m.txtNBACIA, QStringLiteral("7"));
         test::type(m.txtQCONTN, QStringLiteral("120,5"));
         test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
         test::type(m.txtDDESTN, QStringLiteral("CAIXA"));
         test::leaveTo(m.txtNBACIA);
     },
     QStringLiteral("TB_POSTOBACIA"),
     QStringLiteral(
         "Já existe um registro de bacias de contenção com o mesmo valor em Identificação da "
         "Bacia de Contenção. Informe outro valor e tente de novo."),
     QStringLiteral("Número de Bacia já está cadastrado, preencha com outro valor."),
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmBaciaContnM&>(f);
         test::emptyField(m.txtQCONTN);
         test::type(m.txtQCONTN, QStringLiteral("20"));
         test::leaveTo(m.cmbIREVST);
     }},

    {"basin reservoir",
     {QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT) "
                     "VALUES (?, ?, ?, 'A', 2, 'R2')"),
      QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT) "
                     "VALUES (?, ?, ?, 'A', 4, 'R4')"),
      QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, QCONTN, IREVST, "
                     "SDRENG, DDESTN) VALUES (?, ?, ?, 1, 15.5, 'Concreto', 0, NULL)"),
      QStringLiteral("INSERT INTO TB_POSTOBACIARESRV (NMUNCP, NSEQNC, AINFRM, NBACIA, ITANQU, "
                     "NTANQU) VALUES (?, ?, ?, 1, 'A', 2)")},
     &listOf<frmBaciaContn>,
     [](forms::ListForm& l) {
         clickOption(dynamic_cast<frmBaciaContn&>(l).optOperacao[1]);
         test::click(l.cmdIncluir);
     },
     [](forms::ListForm& l) {
         auto& basins = dynamic_cast<frmBaciaContn&>(l);
         clickOption(basins.optOperacao[1]);
         basins.fgr2->setRow(1);
         test::settle();
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmBaciaContnM&>(f);
         test::choose(m.cmbNTANQU, QStringLiteral("4 - R4"));
         test::leaveTo(m.cmdFechar);
     },
     QStringLiteral("TB_POSTOBACIARESRV"),
     QStringLiteral(
         "Já existe um registro de reservatórios de bacia com os mesmos valores em "
         "Identificação da Bacia de Contenção e Nº Reservatório/Identificação. Altere um "
         "desses valores e tente de novo."),
     QStringLiteral("Reservatório já cadastrado, preencha com outro valor.")},

    {"gas battery",
     {QStringLiteral(
         "INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, QCILND, "
         "IPROPR, ISITCA) VALUES (?, ?, ?, 1, '2020-01-10', 4, 'P', 'A')")},
     &listOf<frmVurezGasBatri>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezGasBatriM&>(f);
         m.txtQCILND->setText(QStringLiteral("8"));
         fillGasItem(m, QStringLiteral("2"));
     },
     QStringLiteral("TB_POSTOGASBATRI"),
     QStringLiteral(
         "Já existe um registro de baterias com o mesmo valor em Nº da Bateria. Informe outro "
         "valor e tente de novo."),
     QStringLiteral("Número de Bateria já está cadastrado, preencha com outro valor"),
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezGasBatriM&>(f);
         test::emptyField(m.txtQCILND);
         test::type(m.txtQCILND, QStringLiteral("6"));
         test::leaveTo(m.mskAINSTL);
     }},

    {"gas compressor",
     {gasItem(QStringLiteral("TB_POSTOGASCOMPR"), QStringLiteral("NCOMPR"))},
     &listOf<frmVurezGasCompr>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         fillGasEquipment(dynamic_cast<GasEquipForm&>(f), QStringLiteral("3"));
     },
     QStringLiteral("TB_POSTOGASCOMPR"),
     QStringLiteral(
         "Já existe um registro de compressores com o mesmo valor em Nº do Compressor. Informe "
         "outro valor e tente de novo."),
     QStringLiteral("Número de Compressor já está cadastrado, preencha com outro valor")},

    {"gas dispenser",
     {gasItem(QStringLiteral("TB_POSTOGASBOMBA"), QStringLiteral("NBOMBA"), QStringLiteral("2"))},
     &listOf<frmVurezGasBomba>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         fillGasEquipment(dynamic_cast<GasEquipForm&>(f), QStringLiteral("3"));
     },
     QStringLiteral("TB_POSTOGASBOMBA"),
     QStringLiteral(
         "Já existe um registro de unidades de abastecimento de gás com o mesmo valor em Nº da "
         "Unidade de Abastecimento. Informe outro valor e tente de novo."),
     QStringLiteral("Número de Unidade de Armazenamento já está cadastrado, preencha com outro "
                    "valor")},

    {"gas compressor link",
     {QStringLiteral(
          "INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, QCILND, "
          "IPROPR, ISITCA) VALUES (?, ?, ?, 1, '2020-01-10', 4, 'P', 'A')"),
      QStringLiteral(
          "INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, QCILND, "
          "IPROPR, ISITCA) VALUES (?, ?, ?, 2, '2020-01-10', 4, 'P', 'A')"),
      gasItem(QStringLiteral("TB_POSTOGASCOMPR"), QStringLiteral("NCOMPR")),
      QStringLiteral("INSERT INTO TB_POSTOGASCOMPRBATRI (NMUNCP, NSEQNC, AINFRM, NCOMPR, NBATRI, "
                     "NMATRL) VALUES (?, ?, ?, 1, 1, 11)")},
     &listOf<frmVurezGasCompr>,
     [](forms::ListForm& l) {
         clickOption(dynamic_cast<GasEquipList&>(l).optOperacao[1]);
         test::click(l.cmdIncluir);
     },
     [](forms::ListForm& l) {
         auto& compressors = dynamic_cast<GasEquipList&>(l);
         clickOption(compressors.optOperacao[1]);
         compressors.fgrVurezGasBatri->setRow(1);
         test::settle();
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<GasEquipForm&>(f);
         test::choose(m.cmbNBATRI, QStringLiteral("2"));
         m.cmbDMATRILINHA->setCurrentIndex(0);
         test::leaveTo(m.cmbDMATRILINHA);
         test::leaveTo(m.cmbNBATRI);
     },
     QStringLiteral("TB_POSTOGASCOMPRBATRI"),
     QStringLiteral("Já existe um registro de ligações de bateria a compressor com os mesmos "
                    "valores em Nº do Compressor e Nº da Bateria. Altere um desses valores e tente "
                    "de novo."),
     QStringLiteral("Número de Bateria já está cadastrado, preencha com outro valor")},

    {"gas dispenser link",
     {QStringLiteral(
          "INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, QCILND, "
          "IPROPR, ISITCA) VALUES (?, ?, ?, 1, '2020-01-10', 4, 'P', 'A')"),
      QStringLiteral(
          "INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, QCILND, "
          "IPROPR, ISITCA) VALUES (?, ?, ?, 2, '2020-01-10', 4, 'P', 'A')"),
      gasItem(QStringLiteral("TB_POSTOGASBOMBA"), QStringLiteral("NBOMBA"), QStringLiteral("2")),
      QStringLiteral("INSERT INTO TB_POSTOGASBOMBABATRI (NMUNCP, NSEQNC, AINFRM, NBOMBA, NBATRI, "
                     "NMATRL) VALUES (?, ?, ?, 1, 1, 11)")},
     &listOf<frmVurezGasBomba>,
     [](forms::ListForm& l) {
         clickOption(dynamic_cast<GasEquipList&>(l).optOperacao[1]);
         test::click(l.cmdIncluir);
     },
     [](forms::ListForm& l) {
         auto& dispensers = dynamic_cast<GasEquipList&>(l);
         clickOption(dispensers.optOperacao[1]);
         dispensers.fgrVurezGasBatri->setRow(1);
         test::settle();
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<GasEquipForm&>(f);
         test::choose(m.cmbNBATRI, QStringLiteral("2"));
         m.cmbDMATRILINHA->setCurrentIndex(0);
         test::leaveTo(m.cmbDMATRILINHA);
         test::leaveTo(m.cmbNBATRI);
     },
     QStringLiteral("TB_POSTOGASBOMBABATRI"),
     QStringLiteral("Já existe um registro de ligações de bateria a unidade de abastecimento com "
                    "os mesmos valores em Nº da Unidade de Abastecimento e Nº da Bateria. Altere "
                    "um desses valores e tente de novo."),
     QStringLiteral("Número de Bateria já está cadastrado, preencha com outro valor")},

    {"movement",
     {QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, NSEQNCCOMBS, "
                     "QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, 131, 1, 10, 1201)")},
     &listOf<frmVurezMovmn>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezMovmnM&>(f);
         test::choose(m.cmbNCOMBS, QStringLiteral("Gasolina Aditivada"));
         test::leaveTo(m.txtQCOMBS);
         test::type(m.txtQCOMBS, QStringLiteral("1500"));
         test::choose(m.cmbCUNIDDMEDDA, QStringLiteral("L"));
         test::leaveTo(m.txtQCOMBS);
     },
     QStringLiteral("TB_POSTOMOVMN"),
     QStringLiteral(
         "Já existe um registro de movimentações de combustível com o mesmo valor em Produto. "
         "Informe outro valor e tente de novo."),
     QStringLiteral("Este Produto já está cadastrado.")},

    {"effluent",
     {QStringLiteral("INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, IEFLNTLIQDO, "
                     "QEFLNTLIQDO, NTRATM, NDISPSFINAL) VALUES (?, ?, ?, 'D', 3, 371, 804)")},
     &listOf<frmVurezEflntLiqdo>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezEflntLiqdoM&>(f);
         test::choose(m.cmbTIPOEFLNT, QStringLiteral("Efluentes de Serviço"));
         test::type(m.txtQEFLNT, QStringLiteral("12,5"));
         test::choose(m.cmbSISTMTRATM, QStringLiteral("Biodisco"));
         m.cmbDISPSFINAL->setCurrentIndex(0);
         test::leaveTo(m.txtQEFLNT);
     },
     QStringLiteral("TB_POSTOEFLNTLIQDO"),
     QStringLiteral(
         "Já existe um registro de efluentes líquidos com o mesmo valor em Tipo de Efluente "
         "Líquido. Informe outro valor e tente de novo."),
     QStringLiteral("Tipo de Efluente Líquido já está cadastrado, preencha com outro tipo")},

    {"waste",
     {QStringLiteral("INSERT INTO TB_POSTORESDU (NMUNCP, NSEQNC, AINFRM, IRESDU, QRESDU, "
                     "CUNIDDMEDDA, CDESTNRESDU, CDESTNRESDU1) VALUES (?, ?, ?, 'S', 2.5, 2311, "
                     "'A06', 'D07')")},
     &listOf<frmVurezResdu>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezResduM&>(f);
         test::choose(m.cmbTIPORESDU, QStringLiteral("Embalagens"));
         test::type(m.txtQRESDU, QStringLiteral("1"));
         test::choose(m.txtCUNIDD, QStringLiteral("kg/mês"));
         test::choose(m.cmbARMZN, QStringLiteral("Sacos Plásticos"));
         test::choose(m.cmbDISPSFINAL, QStringLiteral("Reciclagem"));
         test::leaveTo(m.cmbTIPORESDU);
     },
     QStringLiteral("TB_POSTORESDU"),
     QStringLiteral(
         "Já existe um registro de resíduos sólidos com o mesmo valor em Tipo de Resíduo. Informe "
         "outro valor e tente de novo."),
     QStringLiteral("Tipo de Resíduo já está cadastrado, preencha com outro tipo"),
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezResduM&>(f);
         test::emptyField(m.txtQRESDU);
         test::type(m.txtQRESDU, QStringLiteral("3"));
         test::leaveTo(m.txtCUNIDD);
     }},

    {"air emission",
     {QStringLiteral("INSERT INTO TB_POSTOPREVNEMISSAR (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                     "DDISPSCONTR) VALUES (?, ?, ?, 'C', 'VALVULA')")},
     &listOf<frmVurezPrevnEmissAr>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezPrevnEmissArM&>(f);
         test::choose(m.cmbTIPOFONTE, QStringLiteral("Outros"));
         test::type(m.txtDFONTE, QStringLiteral("CHAMINE"));
         test::type(m.txtDDISPSCONTR, QStringLiteral("FILTRO"));
         test::leaveTo(m.txtDFONTE);
     },
     QStringLiteral("TB_POSTOPREVNEMISSAR"),
     QStringLiteral(
         "Já existe um registro de emissões atmosféricas com o mesmo valor em Fonte de Emissão. "
         "Informe outro valor e tente de novo."),
     QStringLiteral("Fonte de emissão já está cadastrada, preencha com outra fonte")},

    {"noise",
     {QStringLiteral("INSERT INTO TB_POSTORUIDO (NMUNCP, NSEQNC, AINFRM, IFONTE, QFONTE, "
                     "HINICIFUNCM, HTERMNFUNCM, DMEDDACONTR) VALUES (?, ?, ?, 'N', 1, '08:00', "
                     "'18:00', 24)")},
     &listOf<frmVurezRuido>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezRuidoM&>(f);
         test::choose(m.cmbTIPOFONTE, QStringLiteral("Outros"));
         test::type(m.txtDFONTE, QStringLiteral("BOMBA"));
         test::type(m.txtQFONTE, QStringLiteral("2"));
         test::type(m.mskHINICIFUNCM, QStringLiteral("0800"));
         test::type(m.mskHTERMNFUNCM, QStringLiteral("1800"));
         test::choose(m.cmbDMEDDACONTR, QStringLiteral("Nenhuma"));
         test::leaveTo(m.txtQFONTE);
     },
     QStringLiteral("TB_POSTORUIDO"),
     QStringLiteral(
         "Já existe um registro de fontes de ruído com o mesmo valor em Equipamento. Informe "
         "outro valor e tente de novo."),
     QStringLiteral("Tipo de Ruído já está cadastrado, preencha com outro equipamento")},

    {"distributor without words of its own",
     {QStringLiteral("INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, "
                     "DRAZAOSOCIL, IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, "
                     "NDDD, NTELFN) VALUES (?, ?, ?, 1, 'DISTRIBUIDORA A', 'D', 'JOSE', 'RUA UM', "
                     "10, 13465000, 101, 19, 34567890)")},
     &listOf<frmVurezDistrConsl>,
     {},
     {},
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezDistr&>(f);
         // The statement has its distributor: a supplier. A click on the box, whatever the
         // length of its caption.
         clickOption(m.Option1[1]);
         forms::AddressBlock& b = *m.block;
         b.txtDRAZAOSOCIL->setText(QStringLiteral("FORNECEDORA B"));
         b.txtDCONTT->setText(QStringLiteral("ANA"));
         b.txtDLOGRD->setText(QStringLiteral("RUA DOIS"));
         b.txtNLOGRD->setText(QStringLiteral("20"));
         b.txtCCEP->setText(QStringLiteral("13465000"));
         b.txtNDDD->setText(QStringLiteral("019"));
         b.txtNTELFN->setText(QStringLiteral("34567890"));
         test::focus(b.cmbNMUNCP); // the first focus fills the list
         const int index = b.cmbNMUNCP->findText(QStringLiteral("AMERICANA"));
         ASSERT_GE(index, 0);
         b.cmbNMUNCP->setCurrentIndex(index);
         b.chooseMunicipality(index);
         test::settle();
         test::leaveTo(b.txtDEMAIL);
     },
     QStringLiteral("TB_POSTODISTRFORNC"),
     QStringLiteral("Este registro de distribuidoras já está cadastrado. Confira a lista e, se "
                    "preciso, altere o registro que já existe."),
     QString(),
     {},
     false},
};

INSTANTIATE_TEST_SUITE_P(Forms, EngineRefusalTest, ::testing::ValuesIn(kCases), test::byWhat);

// The same refusal met by an alteration says "alterar", whatever statement the form wrote it
// with, and keeps the form and the stored row as they were.
class AlterationRefusalTest : public EngineRefusalTest {};

TEST_P(AlterationRefusalTest, ADuplicateKeyRefusedAtAlterationSaysAlterar) {
    const RefusalCase& c = GetParam();
    forms::ListForm& list = showList();
    list.fgrList->setRow(1);
    test::settle();
    test::click(list.cmdAlterar);
    auto* form = dynamic_cast<forms::MaintenanceForm*>(ui::Form::activeForm());
    ASSERT_NE(form, nullptr) << "Alterar opened no form";
    c.alter(*form);
    ASSERT_TRUE(form->cmdOk->isEnabled());
    const QStringList typed = contents(form);
    const QStringList before = stored();
    db().execute(QStringLiteral("CREATE TEMP TRIGGER duplicate BEFORE UPDATE ON %1 BEGIN "
                                "INSERT INTO %1 SELECT * FROM %1 LIMIT 1; END")
                     .arg(c.table));

    dialogs->expectMessage(c.own + QStringLiteral("\r\nTentativa de alterar um registro para um "
                                                  "já existente.\r\n") +
                               c.place,
                           ui::Ok, ui::OkOnly + ui::Exclamation);
    test::click(form->cmdOk);
    dialogs->verifyDone();

    ASSERT_TRUE(form->isLoaded()) << "the form stays";
    EXPECT_EQ(contents(form), typed);
    EXPECT_TRUE(form->cmdOk->isEnabled());
    EXPECT_EQ(stored(), before) << "nothing written";
}

std::vector<RefusalCase> alterationCases() {
    std::vector<RefusalCase> cases;
    for (const RefusalCase& c : kCases)
        if (c.alter)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Forms, AlterationRefusalTest, ::testing::ValuesIn(alterationCases()),
                         test::byWhat);

// The operator types the key of a row the statement already has (the row the same typing stored
// a moment before) and presses Ok: whichever refuses it, the form's own check or the engine, the
// box says so in words under the program's title, Ok alone closes it on Enter, nothing is
// stored and the form keeps what was typed.
class DuplicateKeyTest : public EngineRefusalTest {};

TEST_P(DuplicateKeyTest, TheKeyOfAnotherRowTypedIsRefusedInWordsAndEnterClosesTheBox) {
    const RefusalCase& c = GetParam();
    const auto include = [&c](forms::ListForm& list) -> forms::MaintenanceForm* {
        if (c.include)
            c.include(list);
        else
            test::click(list.cmdIncluir);
        return dynamic_cast<forms::MaintenanceForm*>(ui::Form::activeForm());
    };
    forms::MaintenanceForm* first = include(showList());
    ASSERT_NE(first, nullptr) << "Incluir opened no form";
    c.fill(*first);
    const int before = rows();
    dialogs->expectMessage(kIncluido);
    test::click(first->cmdOk);
    dialogs->verifyDone();
    ASSERT_GT(rows(), before) << "the first row was not stored";

    // The same key typed again: in the form that went on to the next row, or in a new one after
    // the screen was closed and opened again.
    forms::MaintenanceForm* form = first;
    if (!c.goesOnToTheNext) {
        ui::destroyFormInstances();
        forms::ListForm& list = c.list();
        showHanded(list);
        form = include(list);
    }
    ASSERT_NE(form, nullptr) << "Incluir opened no form the second time";
    ASSERT_TRUE(form->isLoaded());
    const QStringList stillStored = stored();
    // A form that checks the key as it is chosen refuses it there; the others at Ok.
    dialogs->expectRealMessageClosedByEnter(QString(), std::nullopt, QStringLiteral("VEQ"));
    c.fill(*form);
    const bool refusedAtField = dialogs->allShown();
    const QStringList typed = contents(form);
    if (!refusedAtField)
        test::click(form->cmdOk);
    dialogs->verifyDone();
    ASSERT_FALSE(dialogs->shown().empty());
    const auto& box = dialogs->shown().back();
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("já "), Qt::CaseInsensitive))
        << box.prompt.toStdString();
    EXPECT_EQ(ui::buttonsOf(box.style), ui::OkOnly);
    EXPECT_TRUE(box.details.isEmpty()) << box.details.toStdString();
    EXPECT_TRUE(box.closedByEnter) << "Enter left the box open";
    expectNoRawName(box.prompt, c.table);

    ASSERT_TRUE(form->isLoaded()) << "the form stays";
    EXPECT_EQ(contents(form), typed);
    EXPECT_EQ(stored(), stillStored) << "nothing written";
    EXPECT_FALSE(common::state().ErroGravacao);
}

std::vector<RefusalCase> typedKeyCases() {
    std::vector<RefusalCase> cases;
    for (const RefusalCase& c : kCases)
        if (c.keyTyped)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Forms, DuplicateKeyTest, ::testing::ValuesIn(typedKeyCases()),
                         test::byWhat);

// A refusal the form cannot foresee (a value missing, a value out of a rule), injected into the
// table the form writes: the operator reads which field of which table, in Portuguese.
class InjectedRefusalTest : public test::FormsFixture {
protected:
    // Rebuilds the table with one more rule on a column, as an older or damaged schema would
    // hold it.
    void addRule(const QString& table, const QString& column, const QString& rule) {
        QString sql = db().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = "
                                                 "'table' AND name = ?"),
                                  {table})
                          .toString();
        const QRegularExpression definition(QStringLiteral("\\b%1 \\w+").arg(column));
        const QRegularExpressionMatch found = definition.match(sql);
        ASSERT_TRUE(found.hasMatch()) << sql.toStdString();
        sql.insert(found.capturedEnd(), QLatin1Char(' ') + rule);
        sql.replace(QStringLiteral("CREATE TABLE %1").arg(table),
                    QStringLiteral("CREATE TABLE injected"));
        db().executeScript(QStringLiteral("PRAGMA foreign_keys = OFF; %2; INSERT INTO injected "
                                          "SELECT * FROM %1; DROP TABLE %1; ALTER TABLE injected "
                                          "RENAME TO %1; PRAGMA foreign_keys = ON;")
                               .arg(table, sql));
    }
};

TEST_F(InjectedRefusalTest, AMissingOrRefusedValueNamesItsFieldAndKeepsTheForm) {
    struct {
        const char* what;
        QString column;
        QString rule;
        QString prompt;
    } const cases[] = {
        {"not null", QStringLiteral("AMANTNULTMA"), QStringLiteral("NOT NULL"),
         QStringLiteral("Não foi possível inserir o registro.\r\nO campo Data da Última "
                        "Manutenção precisa ser preenchido. Preencha-o e tente de novo.")},
        {"check", QStringLiteral("AINSTL"),
         QStringLiteral("CONSTRAINT AINSTL CHECK (AINSTL < '2000-01-01')"),
         QStringLiteral("Não foi possível inserir o registro.\r\nO valor do campo Data de "
                        "Instalação não é aceito. Verifique o valor informado.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        addRule(QStringLiteral("TB_POSTOGASBATRI"), c.column, c.rule);
        auto& list = show<frmVurezGasBatri>();
        test::click(list.cmdIncluir);
        auto& form = ui::instance<frmVurezGasBatriM>();
        ASSERT_TRUE(form.isLoaded());
        test::type(form.txtQCILND, QStringLiteral("8"));
        fillGasItem(form, QStringLiteral("2"));
        const QStringList typed = contents(&form);

        dialogs->expectMessage(c.prompt, ui::Ok, ui::OkOnly + ui::Exclamation,
                               QStringLiteral("VEQ"));
        test::click(form.cmdOk);
        dialogs->verifyDone();

        ASSERT_TRUE(form.isLoaded());
        EXPECT_EQ(contents(&form), typed);
        EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 0);
    }
}

} // namespace
