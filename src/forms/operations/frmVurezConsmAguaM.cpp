#include "forms/operations/frmVurezConsmAguaM.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/operations/Records.h"
#include "forms/operations/frmVurezConsmAgua.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::operations {

namespace {

void label(const QString& text, QWidget* parent, double left, double width) {
    auto* l = new QLabel(text, parent);
    ui::setGeometryTwips(l, left, 300, width, 240);
}

} // namespace

const CodedEntries& waterSources() {
    static const CodedEntries entries{{QStringLiteral("1P"), QStringLiteral("Poços")},
                                      {QStringLiteral("2S"), QStringLiteral("Superficial")},
                                      {QStringLiteral("3R"), QStringLiteral("Rede")},
                                      {QStringLiteral("4O"), QStringLiteral("Outros")}};
    return entries;
}

frmVurezConsmAguaM::frmVurezConsmAguaM()
    : MaintenanceForm(QStringLiteral("Informacões Sobre Utilização de Água")) {}

EntryForm& frmVurezConsmAguaM::listForm() {
    return ui::instance<frmVurezConsmAgua>();
}

void frmVurezConsmAguaM::createBody() {
    fra1 = new QGroupBox(QStringLiteral("Consumo Mensal de Água (m³/mês)"), this);
    ui::setGeometryTwips(fra1, 172, 480, 9870, 1200);

    label(QStringLiteral("Fonte de Abastecimento"), fra1, 120, 2000);
    picIFONTEABAST = new QWidget(fra1);
    ui::setGeometryTwips(picIFONTEABAST, 120, 540, 2000, 330);
    cmbIFONTEABAST = codedList(picIFONTEABAST, waterSources());
    ui::setGeometryTwips(cmbIFONTEABAST, 0, 0, 2000, 315);

    // The number is never shown nor typed: it is the system's.
    picNFONTEABASTIDENT = new QWidget(fra1);
    ui::setGeometryTwips(picNFONTEABASTIDENT, 2160, 540, 10, 330);
    txtNFONTEABASTIDENT = new QLineEdit(picNFONTEABASTIDENT);
    txtNFONTEABASTIDENT->setReadOnly(true);
    picNFONTEABASTIDENT->setEnabled(false);
    picNFONTEABASTIDENT->hide();

    label(QStringLiteral("Identificação"), fra1, 2220, 3600);
    txtDFONTEABAST = new QLineEdit(fra1);
    ui::setGeometryTwips(txtDFONTEABAST, 2220, 540, 3600, 315);
    applyColumnRule(txtDFONTEABAST, u"TB_POSTOBALNCHIDRC", u"DFONTEABAST");

    label(QStringLiteral("Sanitário"), fra1, 5940, 1200);
    txtQCONSMSANTR = new QLineEdit(fra1);
    ui::setGeometryTwips(txtQCONSMSANTR, 5940, 540, 1200, 315);
    label(QStringLiteral("Comercial"), fra1, 7260, 1200);
    txtQCONSMCOMRC = new QLineEdit(fra1);
    ui::setGeometryTwips(txtQCONSMCOMRC, 7260, 540, 1200, 315);
    label(QStringLiteral("Total"), fra1, 8580, 1150);
    picTotal = new QWidget(fra1);
    ui::setGeometryTwips(picTotal, 8580, 540, 1150, 330);
    txtTotal = new QLineEdit(picTotal);
    txtTotal->setReadOnly(true); // the sum, shown only
    ui::setGeometryTwips(txtTotal, 0, 0, 1150, 315);
    picTotal->setEnabled(false);
    fra1->setEnabled(false);

    connect(cmbIFONTEABAST, &QComboBox::currentTextChanged, this,
            &frmVurezConsmAguaM::cmbIFONTEABAST_Click);
    ui::onKeyPress(txtDFONTEABAST, [](int& key) {
        if (key == '\'')
            key = 0;
    });
    applyColumnRule(txtQCONSMSANTR, u"TB_POSTOBALNCHIDRC", u"QCONSMSANTR");
    applyColumnRule(txtQCONSMCOMRC, u"TB_POSTOBALNCHIDRC", u"QCONSMCOMRC");
    for (QLineEdit* field : {txtQCONSMSANTR, txtQCONSMCOMRC}) {
        connect(field, &QLineEdit::textChanged, this, &frmVurezConsmAguaM::showTotal);
    }
    setTabOrder(cmbIFONTEABAST, txtDFONTEABAST);
    setTabOrder(txtDFONTEABAST, txtQCONSMSANTR);
    setTabOrder(txtQCONSMSANTR, txtQCONSMCOMRC);
}

void frmVurezConsmAguaM::trackFields(ui::ChangeTracker& t) {
    t.addFields({cmbIFONTEABAST, txtNFONTEABASTIDENT, txtDFONTEABAST, txtQCONSMSANTR,
                 txtQCONSMCOMRC, txtTotal});
}

void frmVurezConsmAguaM::prepare(bool including) {
    ui::BusyCursor busy;
    if (including) {
        fra1->setEnabled(true);
        focusField(cmbIFONTEABAST);
    } else if (mode().alters()) {
        fra1->setEnabled(true);
        picIFONTEABAST->setEnabled(false);
        picNFONTEABASTIDENT->setEnabled(false);
        focusField(txtDFONTEABAST);
    }
}

void frmVurezConsmAguaM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT DFONTEABAST, QCONSMSANTR, QCONSMCOMRC, QCONSMSANTR + QCONSMCOMRC "
                       "AS Total FROM TB_POSTOBALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "IFONTEABAST = ? AND NFONTEABASTIDENT = ?"),
        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0)),
         db::Param::fromVariant(key.value(1))});
    if (row.isEmpty())
        return;
    // Choosing the source proposes a number, which the row's own number then replaces.
    chooseCode(cmbIFONTEABAST, key.value(0));
    IFONTEABAST = key.value(0).toString();
    txtNFONTEABASTIDENT->setText(key.value(1).toString());
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    showText(txtDFONTEABAST, row.field(QStringLiteral("DFONTEABAST")));
    showNumber(txtQCONSMSANTR, row.field(QStringLiteral("QCONSMSANTR")));
    showNumber(txtQCONSMCOMRC, row.field(QStringLiteral("QCONSMCOMRC")));
    txtTotal->setText(quantityText(row.field(QStringLiteral("Total"))));
}

void frmVurezConsmAguaM::cmbIFONTEABAST_Click() {
    common::runTrapped([this] {
        const QString code = chosenCode(cmbIFONTEABAST);
        if (code.isEmpty())
            return;
        IFONTEABAST = code;
        txtNFONTEABASTIDENT->setText(QString::number(nextFonteNumber(dbVurez(), IFONTEABAST)));
    });
}

// The total follows the quantities as they change, however they are changed and left: an empty
// quantity counts as none; one that is no number yet (a lone comma) leaves the total as it was.
void frmVurezConsmAguaM::showTotal() {
    const QString sanitarioText = txtQCONSMSANTR->text();
    const QString comercialText = txtQCONSMCOMRC->text();
    if (sanitarioText.isEmpty() && comercialText.isEmpty()) {
        txtTotal->clear();
        return;
    }
    double sanitario = 0;
    double comercial = 0;
    if ((sanitarioText.isEmpty() || quantityValue(sanitarioText, sanitario)) &&
        (comercialText.isEmpty() || quantityValue(comercialText, comercial)))
        txtTotal->setText(quantityText(sanitario + comercial));
}

bool frmVurezConsmAguaM::Consistir_Agua() {
    return runChecks({
        {[&] { return cmbIFONTEABAST->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Fonte de Abastecimento."), cmbIFONTEABAST},
        {[&] { return txtDFONTEABAST->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Identificação."), txtDFONTEABAST},
        {[&] { return txtQCONSMSANTR->text().isEmpty() && txtQCONSMCOMRC->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório de um dos Campos: Consumo Sanitário em m³/mes "
                        "ou Consumo Comercial em m³/mes."),
         txtQCONSMSANTR},
        {[&] { return quantityMalformed(txtQCONSMSANTR->text()); },
         QStringLiteral("Preenchimento Incorreto do Consumo Sanitário."), txtQCONSMSANTR},
        {[&] { return quantityMalformed(txtQCONSMCOMRC->text()); },
         QStringLiteral("Preenchimento Incorreto do Consumo Comercial."), txtQCONSMCOMRC},
    });
}

QVariantList frmVurezConsmAguaM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int number = wholeNumberIn(txtNFONTEABASTIDENT);
    tellAfterSave(Gravar_TotalAgua(db, statement(), [&] {
        db.execute(QStringLiteral("INSERT INTO TB_POSTOBALNCHIDRC (NMUNCP, NSEQNC, AINFRM, "
                                  "IFONTEABAST, NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, "
                                  "QCONSMCOMRC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {s.NMUNCP, s.NSEQNC, s.AINFRM, IFONTEABAST, number, txtDFONTEABAST->text(),
                    quantityParam(txtQCONSMSANTR->text()), quantityParam(txtQCONSMCOMRC->text())});
    }));
    return {IFONTEABAST, number};
}

void frmVurezConsmAguaM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    tellAfterSave(Gravar_TotalAgua(db, statement(), [&] {
        updateOpenedRow(db,
                        QStringLiteral("UPDATE TB_POSTOBALNCHIDRC SET DFONTEABAST = ?, "
                                       "QCONSMSANTR = ?, QCONSMCOMRC = ? WHERE NMUNCP = ? AND "
                                       "NSEQNC = ? AND IFONTEABAST = ? AND NFONTEABASTIDENT = ?"),
                        {kept(txtDFONTEABAST, txtDFONTEABAST->text()),
                         kept(txtQCONSMSANTR, quantityParam(txtQCONSMSANTR->text())),
                         kept(txtQCONSMCOMRC, quantityParam(txtQCONSMCOMRC->text())), s.NMUNCP,
                         s.NSEQNC, db::Param::fromVariant(chave.value(0)),
                         db::Param::fromVariant(chave.value(1))});
    }));
}

} // namespace veq::forms::operations
