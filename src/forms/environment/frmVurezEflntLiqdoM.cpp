#include "forms/environment/frmVurezEflntLiqdoM.h"

#include "common/SharedState.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/environment/frmVurezEflntLiqdo.h"
#include "platform/db/Database.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::environment {

namespace {

// The treatment systems offered; any other code of the dictionary is never offered.
constexpr int kOfferedTreatments[] = {111, 112, 113, 121, 122, 129, 131, 132, 141,
                                      142, 143, 145, 146, 210, 240, 299, 321, 331,
                                      341, 361, 371, 381, 399, 539, 549, 900};
// Final disposals never offered.
constexpr int kRefusedDisposals[] = {811, 812, 885};

template <class Range> bool contains(const Range& range, int code) {
    for (int c : range)
        if (c == code)
            return true;
    return false;
}

} // namespace

const CodedEntries& effluentTypes() {
    static const CodedEntries table{{QStringLiteral("D"), QStringLiteral("Esgoto Doméstico")},
                                    {QStringLiteral("S"), QStringLiteral("Efluentes de Serviço")},
                                    {QStringLiteral("T"), QStringLiteral("Drenagem de Tanque")}};
    return table;
}

frmVurezEflntLiqdoM::frmVurezEflntLiqdoM()
    : EnvironmentMaintenance(QStringLiteral("Fontes de Emissão e Sistemas de Controle")) {}

void frmVurezEflntLiqdoM::createBody() {
    lblIdentForm = new QLabel(QStringLiteral("Efluentes Líquidos"), this);
    ui::setGeometryTwips(lblIdentForm, 172, 540, 4000, 285);
    fraEflnt = new QGroupBox(this);
    ui::setGeometryTwips(fraEflnt, 172, 900, 9870, 2400);
    auto label = [&](const QString& text, double top) {
        auto* l = new QLabel(text, fraEflnt);
        ui::setGeometryTwips(l, 240, top, 2300, 285);
    };
    label(QStringLiteral("Tipo"), 300);
    cmbTIPOEFLNT = codedList(fraEflnt, effluentTypes());
    ui::setGeometryTwips(cmbTIPOEFLNT, 2640, 300, 3000, 315);
    label(QStringLiteral("Quantidade (m³/mês)"), 780);
    txtQEFLNT = new QLineEdit(fraEflnt);
    applyColumnRule(txtQEFLNT, u"TB_POSTOEFLNTLIQDO", u"QEFLNTLIQDO");
    ui::setGeometryTwips(txtQEFLNT, 2640, 780, 1800, 285);
    label(QStringLiteral("Sistema de Tratamento"), 1260);
    cmbSISTMTRATM = choiceList(fraEflnt);
    ui::setGeometryTwips(cmbSISTMTRATM, 2640, 1260, 6900, 315);
    label(QStringLiteral("Disposição Final"), 1740);
    cmbDISPSFINAL = choiceList(fraEflnt);
    ui::setGeometryTwips(cmbDISPSFINAL, 2640, 1740, 6900, 315);
    fraEflnt->setEnabled(false);

    wireQuantity(txtQEFLNT);
    connect(cmbTIPOEFLNT, &QComboBox::currentTextChanged, this,
            &frmVurezEflntLiqdoM::cmbTIPOEFLNT_Change);
    setTabOrder(cmbTIPOEFLNT, txtQEFLNT);
    setTabOrder(txtQEFLNT, cmbSISTMTRATM);
    setTabOrder(cmbSISTMTRATM, cmbDISPSFINAL);
    setTabOrder(cmbDISPSFINAL, cmdOk);
}

// Carregar_Tela: the two dictionary lists, each in the order of its description.
void frmVurezEflntLiqdoM::loadForm() {
    tag_.clear();
    const db::Recordset treatments =
        dbVurez().query(QStringLiteral("SELECT NTRATM, DTRATM FROM DICNRTRATM ORDER BY DTRATM"));
    for (int i = 0; i < treatments.recordCount(); ++i) {
        const int code = treatments.at(i, QStringLiteral("NTRATM")).toInt();
        if (contains(kOfferedTreatments, code))
            cmbSISTMTRATM->addItem(treatments.at(i, QStringLiteral("DTRATM")).toString(), code);
    }
    const db::Recordset disposals = dbVurez().query(QStringLiteral(
        "SELECT NDISPSFINAL, DDISPSFINAL FROM DICNRDISPSFINAL ORDER BY DDISPSFINAL"));
    for (int i = 0; i < disposals.recordCount(); ++i) {
        const int code = disposals.at(i, QStringLiteral("NDISPSFINAL")).toInt();
        if (!contains(kRefusedDisposals, code))
            cmbDISPSFINAL->addItem(disposals.at(i, QStringLiteral("DDISPSFINAL")).toString(), code);
    }
    cmbSISTMTRATM->setCurrentIndex(-1);
    cmbDISPSFINAL->setCurrentIndex(-1);
}

void frmVurezEflntLiqdoM::trackFields(ui::ChangeTracker& tracker) {
    tracker.addFields({cmbTIPOEFLNT, txtQEFLNT, cmbSISTMTRATM, cmbDISPSFINAL});
}

void frmVurezEflntLiqdoM::cmbTIPOEFLNT_Change() {
    const QString code = chosenCode(cmbTIPOEFLNT);
    if (!code.isEmpty())
        tag_ = code;
}

void frmVurezEflntLiqdoM::prepareInclude() {
    // An inclusion shows every box empty, the header too.
    for (QComboBox* combo : {cmbTIPOEFLNT, cmbSISTMTRATM, cmbDISPSFINAL})
        combo->setCurrentIndex(-1);
    txtQEFLNT->clear();
}

void frmVurezEflntLiqdoM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOEFLNTLIQDO WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "IEFLNTLIQDO = ?"),
        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    // The type is the row's key: chosen, never written.
    const db::Field type = row.field(QStringLiteral("IEFLNTLIQDO"));
    chooseCode(cmbTIPOEFLNT, type.value());
    tag_ = type.toString();
    // A whole quantity comes without its decimals.
    showQuantity(txtQEFLNT, row.field(QStringLiteral("QEFLNTLIQDO")), true);
    showCode(cmbSISTMTRATM, row.field(QStringLiteral("NTRATM")));
    showCode(cmbDISPSFINAL, row.field(QStringLiteral("NDISPSFINAL")));
}

void frmVurezEflntLiqdoM::prepare(bool including) {
    prepareFrame(fraEflnt, cmbTIPOEFLNT, including, txtQEFLNT);
}

QString frmVurezEflntLiqdoM::takenMessage() const {
    return QStringLiteral("Tipo de Efluente Líquido já está cadastrado, preencha com outro tipo");
}

bool frmVurezEflntLiqdoM::Consistir_Registro() {
    return runChecks({
        {[&] { return cmbTIPOEFLNT->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Tipo de Efluente Líquido"), cmbTIPOEFLNT},
        {[&] {
             return keyTaken(QStringLiteral("TB_POSTOEFLNTLIQDO"), QStringLiteral("IEFLNTLIQDO"),
                             tag_);
         },
         takenMessage(), cmbTIPOEFLNT},
        {[&] { return txtQEFLNT->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Efluente Líquido"), txtQEFLNT},
        {[&] { return quantityIsZero(txtQEFLNT->text()); }, kQuantityAboveZero, txtQEFLNT},
        {[&] { return cmbSISTMTRATM->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Sistema de Tratamento"), cmbSISTMTRATM},
        {[&] { return cmbDISPSFINAL->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Disposição Final"), cmbDISPSFINAL},
    });
}

QVariantList frmVurezEflntLiqdoM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(QStringLiteral("INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, "
                              "IEFLNTLIQDO, QEFLNTLIQDO, NTRATM, NDISPSFINAL) VALUES (?, ?, ?, ?, "
                              "?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, tag_, quantityValue(txtQEFLNT->text()),
                codeParam(cmbSISTMTRATM), codeParam(cmbDISPSFINAL)});
    return {tag_};
}

void frmVurezEflntLiqdoM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    updateOpenedRow(db,
                    QStringLiteral("UPDATE TB_POSTOEFLNTLIQDO SET QEFLNTLIQDO = ?, NTRATM = ?, "
                                   "NDISPSFINAL = ? WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                   "IEFLNTLIQDO = ?"),
                    {kept(txtQEFLNT, quantityValue(txtQEFLNT->text())),
                     kept(cmbSISTMTRATM, codeParam(cmbSISTMTRATM)),
                     kept(cmbDISPSFINAL, codeParam(cmbDISPSFINAL)), s.NMUNCP, s.NSEQNC,
                     db::Param::fromVariant(chave.value(0))});
}

EntryForm& frmVurezEflntLiqdoM::listForm() {
    return ui::instance<frmVurezEflntLiqdo>();
}

} // namespace veq::forms::environment
