#include "forms/environment/frmVurezRuidoM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "forms/AddressBlock.h"
#include "forms/Validation.h"
#include "forms/environment/frmVurezRuido.h"
#include "platform/db/Database.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

namespace veq::forms::environment {

const CodeTable& noiseEquipment() {
    static const CodeTable table{
        {QStringLiteral("A"), QStringLiteral("Aspirador")},
        {QStringLiteral("C"), QStringLiteral("Compressor para Serviço")},
        {QStringLiteral("N"), QStringLiteral("Compressor para GNV")},
        {QStringLiteral("G"), QStringLiteral("Gerador")},
        {QStringLiteral("V"), QStringLiteral("Ventilador para secagem de veículos")},
        {QStringLiteral("O"), QStringLiteral("Outros")},
    };
    return table;
}

const CodeTable& controlMeasures() {
    static const CodeTable table = [] {
        const QString layout = QStringLiteral("Adequação de Lay-out");
        const QString isolamento = QStringLiteral("Isolamento Acústico");
        const QString substituicao = QStringLiteral("Substituição de Equipamento");
        const QString base = QStringLiteral("Base Anti-Vibratória");
        return CodeTable{
            {layout, layout},
            {isolamento, isolamento},
            {substituicao, substituicao},
            {base, base},
            {QStringLiteral("12"), layout + QStringLiteral(" e ") + isolamento},
            {QStringLiteral("123"),
             layout + QStringLiteral(", ") + isolamento + QStringLiteral(" e ") + substituicao},
            {QStringLiteral("1234"), layout + QStringLiteral(", ") + isolamento +
                                         QStringLiteral(", ") + substituicao +
                                         QStringLiteral(" e ") + base},
            {QStringLiteral("13"), layout + QStringLiteral(" e ") + substituicao},
            {QStringLiteral("134"),
             layout + QStringLiteral(", ") + substituicao + QStringLiteral(" e ") + base},
            {QStringLiteral("14"), layout + QStringLiteral(" e ") + base},
            {QStringLiteral("124"),
             layout + QStringLiteral(", ") + isolamento + QStringLiteral(" e ") + base},
            {QStringLiteral("23"), isolamento + QStringLiteral(" e ") + substituicao},
            {QStringLiteral("24"), isolamento + QStringLiteral(" e ") + base},
            {QStringLiteral("234"),
             isolamento + QStringLiteral(", ") + substituicao + QStringLiteral(" e ") + base},
            {QStringLiteral("9"), QStringLiteral("Outras")},
            {QStringLiteral("0"), QStringLiteral("Nenhuma")},
        };
    }();
    return table;
}

namespace {

// An hour box's digits as hours and minutes; false when they are no time of day (an hour left
// incomplete included, so that no prompt character reaches the save).
bool validHour(const QString& digits) {
    if (digits.size() < 4)
        return false;
    return digits.left(2).toInt() <= 23 && digits.mid(2, 2).toInt() <= 59;
}

QTime hourOf(const ui::MaskEdBox* box) {
    const QString digits = box->ClipText();
    return QTime(digits.left(2).toInt(), digits.mid(2, 2).toInt());
}

} // namespace

frmVurezRuidoM::frmVurezRuidoM()
    : EnvironmentMaintenance(QStringLiteral("Fontes de Emissão e Sistemas de Controle")) {}

void frmVurezRuidoM::createBody() {
    fraRuido = new QGroupBox(this);
    ui::setGeometryTwips(fraRuido, 172, 540, 9870, 3400);
    lblIdentForm = new QLabel(QStringLiteral("Ruído e Vibrações"), fraRuido);
    ui::setGeometryTwips(lblIdentForm, 240, 120, 4000, 285);
    auto label = [&](const QString& text, double top) {
        auto* l = new QLabel(text, fraRuido);
        ui::setGeometryTwips(l, 240, top, 3000, 285);
    };
    label(QStringLiteral("Equipamento"), 540);
    Picture1 = new QWidget(fraRuido);
    ui::setGeometryTwips(Picture1, 3360, 510, 4200, 360);
    cmbTIPOFONTE = new QComboBox(Picture1);
    ui::setGeometryTwips(cmbTIPOFONTE, 0, 0, 4100, 315);
    fillCombo(cmbTIPOFONTE, noiseEquipment());
    pickListOnly(cmbTIPOFONTE);
    txtDFONTE = new QLineEdit(fraRuido);
    txtDFONTE->setMaxLength(50);
    ui::setGeometryTwips(txtDFONTE, 3360, 960, 6300, 285);
    txtDFONTE->hide();
    label(QStringLiteral("Quantidade "), 1440);
    txtQFONTE = new QLineEdit(fraRuido);
    txtQFONTE->setMaxLength(5);
    ui::setGeometryTwips(txtQFONTE, 3360, 1440, 900, 285);
    label(QStringLiteral("Hora de Início de Funcionamento"), 1920);
    mskHINICIFUNCM = new ui::MaskEdBox(QStringLiteral("##:##"), fraRuido);
    ui::setGeometryTwips(mskHINICIFUNCM, 3360, 1920, 900, 285);
    label(QStringLiteral("Hora de Término de Funcionamento"), 2400);
    mskHTERMNFUNCM = new ui::MaskEdBox(QStringLiteral("##:##"), fraRuido);
    ui::setGeometryTwips(mskHTERMNFUNCM, 3360, 2400, 900, 285);
    label(QStringLiteral("Medida de Controle"), 2880);
    Picture2 = new QWidget(fraRuido);
    ui::setGeometryTwips(Picture2, 3360, 2850, 6400, 360);
    cmbDMEDDACONTR = new QComboBox(Picture2);
    ui::setGeometryTwips(cmbDMEDDACONTR, 0, 0, 6300, 315);
    fillCombo(cmbDMEDDACONTR, controlMeasures());
    pickListOnly(cmbDMEDDACONTR);
    fraRuido->setEnabled(false);

    ui::onKeyPress(txtDFONTE, common::Trocar_Apostrofo);
    connect(txtDFONTE, &QLineEdit::textEdited, this, [this] { VerificaAlteracao(); });
    ui::onKeyPress(txtQFONTE, digitsOnly);
    ui::onValidate(txtQFONTE, [this](bool& cancel) {
        const QString text = txtQFONTE->text();
        if (text.isEmpty())
            return;
        const qlonglong value = text.toLongLong();
        if (value != 0) {
            txtQFONTE->setText(QString::number(value));
            return;
        }
        cancel = true;
        txtQFONTE->clear();
        fieldError(QStringLiteral("O valor da Quantidade deve ser Maior do que Zero"), txtQFONTE);
    });
    for (ui::MaskEdBox* hour : {mskHINICIFUNCM, mskHTERMNFUNCM}) {
        ui::onValidate(hour, [hour](bool& cancel) {
            const QString digits = hour->ClipText();
            if (digits.isEmpty() || validHour(digits))
                return;
            cancel = true;
            fieldError(QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento."),
                       hour);
        });
    }
    connect(cmbTIPOFONTE, &QComboBox::currentTextChanged, this,
            &frmVurezRuidoM::cmbTIPOFONTE_Change);
    setTabOrder(cmbTIPOFONTE, txtDFONTE);
    setTabOrder(txtDFONTE, txtQFONTE);
    setTabOrder(txtQFONTE, mskHINICIFUNCM);
    setTabOrder(mskHINICIFUNCM, mskHTERMNFUNCM);
    setTabOrder(mskHTERMNFUNCM, cmbDMEDDACONTR);
    setTabOrder(cmbDMEDDACONTR, cmdOk);
}

void frmVurezRuidoM::trackFields(ui::ChangeTracker& tracker) {
    tracker.addFields({cmbTIPOFONTE, txtQFONTE});
    tracker.addValue([this] { return mskHINICIFUNCM->ClipText(); });
    tracker.addValue([this] { return mskHTERMNFUNCM->ClipText(); });
    tracker.addField(cmbDMEDDACONTR);
    tracker.addValue([this] { return txtDFONTE->isHidden() ? QString() : txtDFONTE->text(); });
    for (QWidget* hour :
         {static_cast<QWidget*>(mskHINICIFUNCM), static_cast<QWidget*>(mskHTERMNFUNCM)})
        ui::onLostFocus(hour, [this] { VerificaAlteracao(); });
}

void frmVurezRuidoM::cmbTIPOFONTE_Change() {
    const QString code = codeOf(noiseEquipment(), cmbTIPOFONTE->currentText());
    if (code.isEmpty())
        return;
    tag_ = code;
    txtDFONTE->setVisible(code == QStringLiteral("O"));
}

void frmVurezRuidoM::prepareInclude() {
    txtVEQ->clear();
    txtRazaoSocil->clear();
    txtAinfrm->clear();
    cmbTIPOFONTE->setCurrentIndex(-1);
    cmbDMEDDACONTR->setCurrentIndex(-1);
    txtDFONTE->clear();
    txtQFONTE->clear();
    mskHINICIFUNCM->setText(QString());
    mskHTERMNFUNCM->setText(QString());
}

void frmVurezRuidoM::showRecord(const QVariantList& key) {
    const auto& s = common::state();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTORUIDO WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "IFONTE = ?"),
        {s.NMUNCPAtual, s.NSEQNCAtual, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    const QString code = row.field(QStringLiteral("IFONTE")).toString().toUpper();
    cmbTIPOFONTE->setCurrentIndex(cmbTIPOFONTE->findData(
        textOf(noiseEquipment(), code).isEmpty() ? QStringLiteral("O") : code));
    tag_ = code;
    const int quantity = row.field(QStringLiteral("QFONTE")).toInt();
    txtQFONTE->setText(quantity == 0 ? QString() : QString::number(quantity));
    const QTime start = row.field(QStringLiteral("HINICIFUNCM")).toTime();
    const QTime end = row.field(QStringLiteral("HTERMNFUNCM")).toTime();
    mskHINICIFUNCM->setText(start.isValid() ? start.toString(QStringLiteral("HH:mm")) : QString());
    mskHTERMNFUNCM->setText(end.isValid() ? end.toString(QStringLiteral("HH:mm")) : QString());
    cmbDMEDDACONTR->setCurrentIndex(
        cmbDMEDDACONTR->findData(row.field(QStringLiteral("DMEDDACONTR")).toString()));
    if (tag_ == QStringLiteral("O"))
        txtDFONTE->setText(row.field(QStringLiteral("DFONTEOUTRO")).toString());
}

void frmVurezRuidoM::prepare(bool including) {
    fraRuido->setVisible(true);
    fraRuido->setEnabled(true);
    cmbTIPOFONTE->setEnabled(including);
    focusField(including ? static_cast<QWidget*>(cmbTIPOFONTE) : txtQFONTE);
}

bool frmVurezRuidoM::Consistir_Registro() {
    const auto& s = common::state();
    return runChecks({
        {[&] { return cmbTIPOFONTE->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Equipamento"), cmbTIPOFONTE},
        {[&] {
             return including() &&
                    !dbVurez()
                         .query(QStringLiteral("SELECT IFONTE FROM TB_POSTORUIDO WHERE NMUNCP = ? "
                                               "AND NSEQNC = ? AND IFONTE = ?"),
                                {s.NMUNCPAtual, s.NSEQNCAtual, tag_})
                         .isEmpty();
         },
         QStringLiteral("Tipo de Ruído já está cadastrado, preencha com outro equipamento"),
         cmbTIPOFONTE},
        {[&] {
             const QString text = txtQFONTE->text();
             return text.isEmpty() || text.toLongLong() > 32767 || text.toLongLong() < 0;
         },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Equipamentos"), txtQFONTE},
        {[&] { return mskHINICIFUNCM->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Hora de Início de Funcionamento"),
         mskHINICIFUNCM},
        {[&] { return mskHTERMNFUNCM->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Hora de Término de Funcionamento"),
         mskHTERMNFUNCM},
        {[&] { return cmbDMEDDACONTR->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Medida de Controle"), cmbDMEDDACONTR},
        {[&] { return !txtDFONTE->isHidden() && txtDFONTE->text().isEmpty(); },
         QStringLiteral("Preenchimento Necessário da Descrição do Equipamento"), txtDFONTE},
        // An hour that is no time of day never reaches the table.
        {[&] { return !validHour(mskHINICIFUNCM->ClipText()); },
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento."), mskHINICIFUNCM},
        {[&] { return !validHour(mskHTERMNFUNCM->ClipText()); },
         QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento."), mskHTERMNFUNCM},
    });
}

QString frmVurezRuidoM::measureValue() const {
    const QVariant code = cmbDMEDDACONTR->currentData();
    return code.isValid() ? code.toString() : cmbDMEDDACONTR->currentText();
}

QVariantList frmVurezRuidoM::insertRecord(db::Database& db) {
    const auto& s = common::state();
    db.execute(
        QStringLiteral("INSERT INTO TB_POSTORUIDO (NMUNCP, NSEQNC, AINFRM, IFONTE, QFONTE, "
                       "HINICIFUNCM, HTERMNFUNCM, DMEDDACONTR, DFONTEOUTRO) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)"),
        {s.NMUNCPAtual, s.NSEQNCAtual, s.AINFRMAtual, tag_, txtQFONTE->text().toInt(),
         hourOf(mskHINICIFUNCM), hourOf(mskHTERMNFUNCM), measureValue(),
         tag_ == QStringLiteral("O") ? txtDFONTE->text() : QString()});
    return {tag_};
}

void frmVurezRuidoM::updateRecord(db::Database& db) {
    const auto& s = common::state();
    const db::Param key = db::Param::fromVariant(chave.value(0));
    db.execute(QStringLiteral("UPDATE TB_POSTORUIDO SET QFONTE = ?, HINICIFUNCM = ?, "
                              "HTERMNFUNCM = ?, DMEDDACONTR = ? WHERE NMUNCP = ? AND NSEQNC = ? "
                              "AND IFONTE = ?"),
               {txtQFONTE->text().toInt(), hourOf(mskHINICIFUNCM), hourOf(mskHTERMNFUNCM),
                measureValue(), s.NMUNCPAtual, s.NSEQNCAtual, key});
    // The description only for "Outros"; every other kind keeps what it has.
    if (!txtDFONTE->isHidden())
        db.execute(QStringLiteral("UPDATE TB_POSTORUIDO SET DFONTEOUTRO = ? WHERE NMUNCP = ? AND "
                                  "NSEQNC = ? AND IFONTE = ?"),
                   {txtDFONTE->text(), s.NMUNCPAtual, s.NSEQNCAtual, key});
}

ui::Form& frmVurezRuidoM::listForm() {
    return ui::instance<frmVurezRuido>();
}

} // namespace veq::forms::environment
