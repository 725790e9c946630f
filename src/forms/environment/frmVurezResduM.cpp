#include "forms/environment/frmVurezResduM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/environment/frmVurezResdu.h"
#include "platform/db/Database.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::environment {

const CodedEntries& wasteTypes() {
    static const CodedEntries table{
        {QStringLiteral("D"), QStringLiteral("Doméstico")},
        {QStringLiteral("Q"), QStringLiteral("Óleo Queimado")},
        {QStringLiteral("L"), QStringLiteral("Limpeza de Tanque")},
        {QStringLiteral("C"), QStringLiteral("Caixa de Retenção de Sólidos")},
        {QStringLiteral("E"), QStringLiteral("Embalagens")},
        {QStringLiteral("S"), QStringLiteral("Estopa")},
        {QStringLiteral("F"), QStringLiteral("Filtros")},
        {QStringLiteral("O"), QStringLiteral("Outros")},
    };
    return table;
}

const CodedEntries& wasteUnits() {
    static const CodedEntries table{
        {2408, QStringLiteral("kg/mês")},
        {2404, QStringLiteral("kg/ano")},
        {2310, QStringLiteral("L/mês")},
        {2311, QStringLiteral("L/ano")},
    };
    return table;
}

frmVurezResduM::frmVurezResduM()
    : EnvironmentMaintenance(QStringLiteral("Fontes de Emissão e Sistemas de Controle")) {}

void frmVurezResduM::createBody() {
    fraResdu = new QGroupBox(this);
    ui::setGeometryTwips(fraResdu, 172, 540, 9870, 3300);
    lblIdentForm = new QLabel(QStringLiteral("Resíduos"), fraResdu);
    ui::setGeometryTwips(lblIdentForm, 240, 120, 4000, 285);
    auto label = [&](const QString& text, double top) {
        auto* l = new QLabel(text, fraResdu);
        ui::setGeometryTwips(l, 240, top, 2000, 285);
    };
    auto combo = [&](double top, double width) {
        auto* c = choiceList(fraResdu);
        ui::setGeometryTwips(c, 2340, top, width, 315);
        return c;
    };
    label(QStringLiteral("Tipo"), 480);
    cmbTIPORESDU = combo(480, 3400);
    addEntries(cmbTIPORESDU, wasteTypes());
    txtDRESDU = new QLineEdit(fraResdu);
    applyColumnRule(txtDRESDU, u"TB_POSTORESDU", u"DRESDU");
    ui::setGeometryTwips(txtDRESDU, 2340, 870, 3400, 285);
    txtDRESDU->hide();
    ui::onKeyPress(txtDRESDU, common::Trocar_Apostrofo);
    label(QStringLiteral("Quantidade"), 1260);
    txtQRESDU = new QLineEdit(fraResdu);
    applyColumnRule(txtQRESDU, u"TB_POSTORESDU", u"QRESDU");
    ui::setGeometryTwips(txtQRESDU, 2340, 1260, 1800, 285);
    wireQuantity(txtQRESDU);
    label(QStringLiteral("Unidade"), 1740);
    txtCUNIDD = combo(1740, 1400);
    addEntries(txtCUNIDD, wasteUnits());
    label(QStringLiteral("Armazenamento"), 2220);
    cmbARMZN = combo(2220, 6900);
    label(QStringLiteral("Disposição Final"), 2700);
    cmbDISPSFINAL = combo(2700, 6900);
    fraResdu->setEnabled(false);

    connect(cmbTIPORESDU, &QComboBox::currentTextChanged, this,
            &frmVurezResduM::cmbTIPORESDU_Change);
    setTabOrder(cmbTIPORESDU, txtDRESDU);
    setTabOrder(txtDRESDU, txtQRESDU);
    setTabOrder(txtQRESDU, txtCUNIDD);
    setTabOrder(txtCUNIDD, cmbARMZN);
    setTabOrder(cmbARMZN, cmbDISPSFINAL);
    setTabOrder(cmbDISPSFINAL, cmdOk);
}

// Carregar_Tela: the storage and final-disposal lists ("Outra" is never a final disposal).
void frmVurezResduM::loadForm() {
    tag_.clear();
    auto fill = [](QComboBox* combo, const QString& sql) {
        addEntries(combo, dbVurez().query(sql));
    };
    fill(cmbARMZN, QStringLiteral("SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU WHERE "
                                  "ISITCA = 'A' ORDER BY DDESTNRESDU"));
    fill(cmbDISPSFINAL, QStringLiteral("SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU "
                                       "WHERE ISITCA = 'D' AND DDESTNRESDU <> 'Outra' ORDER BY "
                                       "DDESTNRESDU"));
}

void frmVurezResduM::trackFields(ui::ChangeTracker& tracker) {
    tracker.addFields({cmbTIPORESDU, txtQRESDU});
    // The description counts only while it is shown.
    tracker.addValue([this] { return txtDRESDU->isHidden() ? QString() : txtDRESDU->text(); });
    tracker.addFields({txtCUNIDD, cmbARMZN, cmbDISPSFINAL});
    ui::onLostFocus(txtDRESDU, [this] { VerificaAlteracao(); });
}

void frmVurezResduM::cmbTIPORESDU_Change() {
    const QString code = chosenCode(cmbTIPORESDU);
    if (code.isEmpty())
        return;
    tag_ = code;
    // The description belongs to "Outros": it goes with the choice that hides it.
    if (code != QStringLiteral("O"))
        txtDRESDU->clear();
    txtDRESDU->setVisible(code == QStringLiteral("O"));
}

void frmVurezResduM::prepareInclude() {
    for (QComboBox* c : {cmbTIPORESDU, txtCUNIDD, cmbARMZN, cmbDISPSFINAL})
        c->setCurrentIndex(-1);
    txtDRESDU->clear();
    txtQRESDU->clear();
}

void frmVurezResduM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTORESDU WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "IRESDU = ?"),
        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    // The kind is the row's key: chosen, never written.
    const db::Field kind = row.field(QStringLiteral("IRESDU"));
    chooseCode(cmbTIPORESDU, kind.value());
    tag_ = kind.toString();
    showQuantity(txtQRESDU, row.field(QStringLiteral("QRESDU")));
    showCode(txtCUNIDD, row.field(QStringLiteral("CUNIDDMEDDA")));
    showCode(cmbARMZN, row.field(QStringLiteral("CDESTNRESDU")));
    showCode(cmbDISPSFINAL, row.field(QStringLiteral("CDESTNRESDU1")));
    // The description belongs to "Outros"; another kind's stays as stored, unseen.
    if (tag_ == QStringLiteral("O"))
        showText(txtDRESDU, row.field(QStringLiteral("DRESDU")));
    else
        holdShown(txtDRESDU, row.field(QStringLiteral("DRESDU")));
}

void frmVurezResduM::prepare(bool including) {
    prepareFrame(fraResdu, cmbTIPORESDU, including, txtQRESDU);
}

QString frmVurezResduM::takenMessage() const {
    return QStringLiteral("Tipo de Resíduo já está cadastrado, preencha com outro tipo");
}

bool frmVurezResduM::Consistir_Registro() {
    return runChecks({
        {[&] { return cmbTIPORESDU->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Tipo de Resíduo"), cmbTIPORESDU},
        {[&] { return keyTaken(QStringLiteral("TB_POSTORESDU"), QStringLiteral("IRESDU"), tag_); },
         takenMessage(), cmbTIPORESDU},
        {[&] { return txtQRESDU->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Resíduo"), txtQRESDU},
        {[&] { return quantityIsZero(txtQRESDU->text()); }, kQuantityAboveZero, txtQRESDU},
        {[&] { return txtCUNIDD->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Unidade de Medida"), txtCUNIDD},
        {[&] { return cmbARMZN->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Armazenamento"), cmbARMZN},
        {[&] { return cmbDISPSFINAL->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Disposição Final"), cmbDISPSFINAL},
        {[&] { return !txtDRESDU->isHidden() && txtDRESDU->text().isEmpty(); },
         QStringLiteral("Preenchimento Necessário da Descrição do Resíduo"), txtDRESDU},
    });
}

QString frmVurezResduM::description() const {
    return tag_ == QStringLiteral("O") ? txtDRESDU->text() : QString();
}

QVariantList frmVurezResduM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(QStringLiteral("INSERT INTO TB_POSTORESDU (NMUNCP, NSEQNC, AINFRM, IRESDU, DRESDU, "
                              "QRESDU, CUNIDDMEDDA, CDESTNRESDU, CDESTNRESDU1) VALUES (?, ?, ?, ?, "
                              "?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, tag_, description(), quantityValue(txtQRESDU->text()),
                txtCUNIDD->currentData().toInt(), cmbARMZN->currentData().toString(),
                cmbDISPSFINAL->currentData().toString()});
    return {tag_};
}

void frmVurezResduM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    updateOpenedRow(
        db,
        QStringLiteral("UPDATE TB_POSTORESDU SET QRESDU = ?, CUNIDDMEDDA = ?, "
                       "CDESTNRESDU = ?, CDESTNRESDU1 = ?, DRESDU = ? WHERE NMUNCP = ? AND "
                       "NSEQNC = ? AND IRESDU = ?"),
        {kept(txtQRESDU, quantityValue(txtQRESDU->text())),
         kept(txtCUNIDD, txtCUNIDD->currentData().toInt()),
         kept(cmbARMZN, cmbARMZN->currentData().toString()),
         kept(cmbDISPSFINAL, cmbDISPSFINAL->currentData().toString()),
         kept(txtDRESDU, description()), s.NMUNCP, s.NSEQNC,
         db::Param::fromVariant(chave.value(0))});
}

EntryForm& frmVurezResduM::listForm() {
    return ui::instance<frmVurezResdu>();
}

} // namespace veq::forms::environment
