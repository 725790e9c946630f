#include "forms/environment/frmVurezEntrg.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/AddressBlock.h"
#include "forms/Chain.h"
#include "forms/ColumnLimits.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace veq::forms::environment {

frmVurezEntrg::frmVurezEntrg()
    : EnvironmentRecordForm(ChainStep::Entrg,
                            QStringLiteral("Entrega do Quadrivel de Rarevo de Combustíveis"),
                            WithExcluir) {
    // A refused field keeps the focus after OK, where the operator mends it.
    focusContinuarAfterRefusal_ = false;
}

void frmVurezEntrg::createBody() {
    fra3 = new QGroupBox(this);
    ui::setGeometryTwips(fra3, 172, 480, 9870, 2700);
    auto label = [&](const QString& text, double left, double top, double width) {
        auto* l = new QLabel(text, fra3);
        ui::setGeometryTwips(l, left, top, width, 285);
    };
    // A field limited by the column it fills.
    auto text = [&](QStringView column, double left, double top, double width) {
        auto* box = new QLineEdit(fra3);
        applyColumnRule(box, u"TB_POSTOENTRG", column);
        ui::setGeometryTwips(box, left, top, width, 285);
        return box;
    };
    label(QStringLiteral("Nome :"), 240, 300, 1200);
    txtDNOME = text(u"DNOME", 1500, 300, 7000);
    label(QStringLiteral("Cargo :"), 240, 720, 1200);
    txtDCARGO = text(u"DCARGO", 1500, 720, 7000);
    label(QStringLiteral("RG :"), 240, 1140, 1200);
    txtNRG = text(u"NRG", 1500, 1140, 1800);
    // The same identity document as the responsible person's: written with its punctuation
    // ("12.345.678-9"), it is taken as its digits.
    applyDocumentColumnRule(txtNRG, u"TB_POSTOENTRG", u"NRG");
    label(QStringLiteral("Anexos"), 240, 1620, 1200);
    auto* anexos = new QWidget(fra3);
    ui::setGeometryTwips(anexos, 1500, 1590, 2000, 345);
    optANEXO[0] = new ui::OptionButton(QStringLiteral("Sim"), anexos, 0);
    ui::setGeometryTwips(optANEXO[0], 0, 30, 800, 285);
    optANEXO[1] = new ui::OptionButton(QStringLiteral("Não"), anexos, 1);
    ui::setGeometryTwips(optANEXO[1], 900, 30, 800, 285);
    label(QStringLiteral("Quantidade:"), 3720, 1620, 1200);
    txtNQUANT = text(u"NQUANT", 4980, 1620, 900);
    txtNQUANT->setEnabled(false);

    lblDeclaracao = new QLabel(
        QStringLiteral("Declaro para os devidos fins de direito, sob pena de responsabilidade "
                       "civil e criminal, que as informações prestadas são a mais pura expressão "
                       "da verdade."),
        this);
    lblDeclaracao->setWordWrap(true);
    ui::setGeometryTwips(lblDeclaracao, 292, 3360, 9600, 900);

    ui::onKeyPress(txtDNOME, common::Trocar_Apostrofo);
    ui::onKeyPress(txtDCARGO, common::Trocar_Apostrofo);
    for (ui::OptionButton* option : optANEXO)
        connect(option, &ui::OptionButton::Click, this,
                [this, option] { optANEXO_Click(option->index()); });
    // Leaving "Sim" leads into the quantity; leaving "Não" keeps the quantity locked.
    ui::onLostFocus(optANEXO[0], [this] {
        txtNQUANT->setEnabled(true);
        leadTo(txtNQUANT);
    });
    ui::onLostFocus(optANEXO[1], [this] { txtNQUANT->setEnabled(false); });

    setTabOrder(txtDNOME, txtDCARGO);
    setTabOrder(txtDCARGO, txtNRG);
    setTabOrder(txtNRG, optANEXO[0]);
    setTabOrder(optANEXO[0], optANEXO[1]);
    setTabOrder(optANEXO[1], txtNQUANT);
}

QList<QWidget*> frmVurezEntrg::editingFrames() const {
    return {fra3};
}

QWidget* frmVurezEntrg::firstField() const {
    return txtDNOME;
}

void frmVurezEntrg::optANEXO_Click(int index) {
    if (index == 0) {
        txtNQUANT->setEnabled(true);
    } else {
        txtNQUANT->clear();
        txtNQUANT->setEnabled(false);
    }
}

// Without a row the options keep the choice they had.
void frmVurezEntrg::clearRecord() {
    for (QLineEdit* box : {txtDNOME, txtDCARGO, txtNRG, txtNQUANT}) {
        box->clear();
        forgetShown(box);
    }
    for (ui::OptionButton* option : optANEXO)
        forgetShown(option);
    hasRow_ = false;
}

void frmVurezEntrg::loadRecord() {
    clearRecord();
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOENTRG WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.NMUNCP, s.NSEQNC});
    if (row.isEmpty())
        return;
    // Any value but 0 answers "Sim", as a yes/no column reads; the value itself is kept while
    // the answer stays.
    const db::Field anexo = row.field(QStringLiteral("IANEXO"));
    const bool sim = anexo.toYesNo();
    if (!optANEXO[sim ? 0 : 1]->isChecked())
        optANEXO[sim ? 0 : 1]->setValue(true);
    for (ui::OptionButton* option : optANEXO)
        holdShown(option, anexo);
    showText(txtDNOME, row.field(QStringLiteral("DNOME")));
    showText(txtDCARGO, row.field(QStringLiteral("DCARGO")));
    showNumber(txtNRG, row.field(QStringLiteral("NRG")));
    showNumber(txtNQUANT, row.field(QStringLiteral("NQUANT")), Zero::Empty);
    hasRow_ = true;
}

bool frmVurezEntrg::validateRecord() {
    if (txtDNOME->text().isEmpty()) {
        fieldError(QStringLiteral("Preenchimento obrigatório do campo Nome"), txtDNOME);
        return false;
    }
    if (txtDCARGO->text().isEmpty()) {
        // A plain box under the program's own title.
        fieldError(QStringLiteral("Preenchimento obrigatório do Cargo do Representante do "
                                  "Empreendimento"),
                   txtDCARGO, 0);
        return false;
    }
    if (txtNRG->text().isEmpty()) {
        fieldError(QStringLiteral("Preenchimento obrigatório do campo RG"), txtNRG);
        return false;
    }
    if (!optANEXO[0]->isChecked() && !optANEXO[1]->isChecked()) {
        fieldError(QStringLiteral("Preenchimento obrigatório da existência ou não de documentos "
                                  "anexos"),
                   optANEXO[1]);
        return false;
    }
    if (optANEXO[0]->isChecked() && txtNQUANT->text().isEmpty()) {
        fieldError(QStringLiteral("Preenchimento obrigatório da quantidade de anexos"), txtNQUANT);
        return false;
    }
    // A full box is never called empty: a count of none is wrong, not missing.
    if (optANEXO[0]->isChecked() && wholeNumberIn(txtNQUANT) <= 0) {
        fieldError(QStringLiteral("Preenchimento incorreto da quantidade de anexos: com documentos "
                                  "anexos, a quantidade é de 1 ou mais."),
                   txtNQUANT);
        return false;
    }
    return true;
}

// Every save replaces the statement's one row.
void frmVurezEntrg::writeRecord(db::Database& db, Operation) {
    deleteRecord(db);
    const ShownStatement& s = statement();
    db.execute(QStringLiteral("INSERT INTO TB_POSTOENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, "
                              "NRG, IANEXO, NQUANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, kept(txtDNOME, txtDNOME->text()),
                kept(txtDCARGO, txtDCARGO->text()), kept(txtNRG, wholeNumberIn(txtNRG)),
                kept(QList<QAbstractButton*>(optANEXO.begin(), optANEXO.end()),
                     db::Param::yesNo(optANEXO[0]->isChecked())),
                kept(txtNQUANT, optANEXO[0]->isChecked() ? wholeNumberIn(txtNQUANT) : 0)});
}

int frmVurezEntrg::deleteRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int rows =
        db.execute(QStringLiteral("DELETE FROM TB_POSTOENTRG WHERE NMUNCP = ? AND NSEQNC = ?"),
                   {s.NMUNCP, s.NSEQNC});
    if (rows > 0 && operation() == Operation::Delete)
        for (ui::OptionButton* option : optANEXO)
            option->setValue(false);
    return rows;
}

QString frmVurezEntrg::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir os Ítens?.");
}

void frmVurezEntrg::cmdContinuar_Click() {
    if (!mayLeaveEntry())
        return;
    common::runTrapped([this] {
        ui::BusyCursor busy;
        if (!Unload())
            return;
        forms::leaveChain();
    });
}

} // namespace veq::forms::environment
