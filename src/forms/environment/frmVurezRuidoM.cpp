#include "forms/environment/frmVurezRuidoM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/FieldWidgets.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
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

const CodedEntries& noiseEquipment() {
    static const CodedEntries table{
        {QStringLiteral("A"), QStringLiteral("Aspirador")},
        {QStringLiteral("C"), QStringLiteral("Compressor para Serviço")},
        {QStringLiteral("N"), QStringLiteral("Compressor para GNV")},
        {QStringLiteral("G"), QStringLiteral("Gerador")},
        {QStringLiteral("V"), QStringLiteral("Ventilador para secagem de veículos")},
        {QStringLiteral("O"), QStringLiteral("Outros")},
    };
    return table;
}

const CodedEntries& controlMeasures() {
    static const CodedEntries table = [] {
        const QString layout = QStringLiteral("Adequação de Lay-out");
        const QString isolamento = QStringLiteral("Isolamento Acústico");
        const QString substituicao = QStringLiteral("Substituição de Equipamento");
        const QString base = QStringLiteral("Base Anti-Vibratória");
        return CodedEntries{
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

// The most pieces of equipment of a kind a statement declares.
constexpr long long kMostEquipment = 32767;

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
    : SourceMaintenance(QStringLiteral("Fontes de Emissão e Sistemas de Controle"),
                        QStringLiteral("TB_POSTORUIDO"), noiseEquipment()) {}

void frmVurezRuidoM::createBody() {
    fraRuido = new QGroupBox(this);
    ui::setGeometryTwips(fraRuido, 172, 540, 9870, 3400);
    auto label = [&](const QString& text, double top) {
        auto* l = new QLabel(text, fraRuido);
        ui::setGeometryTwips(l, 240, top, 3000, 285);
    };
    label(QStringLiteral("Equipamento"), 540);
    createKindFields(fraRuido, QStringLiteral("Ruído e Vibrações"), 3360, 4200, 6300);
    // The description of "Outros" has no label of its own: its words name it so.
    txtDFONTE->setAccessibleName(QStringLiteral("Descrição do Equipamento"));
    label(QStringLiteral("Quantidade "), 1440);
    txtQFONTE = new QLineEdit(fraRuido);
    applyColumnRule(txtQFONTE, u"TB_POSTORUIDO", u"QFONTE");
    ui::setGeometryTwips(txtQFONTE, 3360, 1440, 900, 285);
    label(QStringLiteral("Hora de Início de Funcionamento"), 1920);
    mskHINICIFUNCM = common::maskedBox(common::kTimeMask, fraRuido);
    ui::setGeometryTwips(mskHINICIFUNCM, 3360, 1920, 900, 285);
    label(QStringLiteral("Hora de Término de Funcionamento"), 2400);
    mskHTERMNFUNCM = common::maskedBox(common::kTimeMask, fraRuido);
    ui::setGeometryTwips(mskHTERMNFUNCM, 3360, 2400, 900, 285);
    label(QStringLiteral("Medida de Controle"), 2880);
    Picture2 = new QWidget(fraRuido);
    ui::setGeometryTwips(Picture2, 3360, 2850, 6400, 360);
    cmbDMEDDACONTR = codedList(Picture2, controlMeasures());
    ui::setGeometryTwips(cmbDMEDDACONTR, 0, 0, 6300, 315);
    fraRuido->setEnabled(false);

    connect(txtDFONTE, &QLineEdit::textEdited, this, [this] { VerificaAlteracao(); });
    ui::onValidate(txtQFONTE, [this](bool& cancel) {
        const QString text = txtQFONTE->text();
        if (text.isEmpty())
            return;
        const long long value = wholeNumberIn(txtQFONTE);
        if (value != 0) {
            txtQFONTE->setText(QString::number(value));
            return;
        }
        cancel = true;
        txtQFONTE->clear();
        fieldError(kQuantityAboveZero, txtQFONTE);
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

void frmVurezRuidoM::clearFields() {
    cmbDMEDDACONTR->setCurrentIndex(-1);
    txtQFONTE->clear();
    mskHINICIFUNCM->setText(QString());
    mskHTERMNFUNCM->setText(QString());
}

void frmVurezRuidoM::showFields(const db::Recordset& row) {
    showNumber(txtQFONTE, row.field(QStringLiteral("QFONTE")), Zero::Empty);
    showTime(mskHINICIFUNCM, row.field(QStringLiteral("HINICIFUNCM")));
    showTime(mskHTERMNFUNCM, row.field(QStringLiteral("HTERMNFUNCM")));
    showCode(cmbDMEDDACONTR, row.field(QStringLiteral("DMEDDACONTR")));
}

void frmVurezRuidoM::prepare(bool including) {
    prepareFrame(fraRuido, cmbTIPOFONTE, including, txtQFONTE);
}

QString frmVurezRuidoM::takenMessage() const {
    return QStringLiteral("Tipo de Ruído já está cadastrado, preencha com outro equipamento");
}

bool frmVurezRuidoM::Consistir_Registro() {
    return runChecks({
        {[&] { return cmbTIPOFONTE->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Equipamento"), cmbTIPOFONTE},
        {[&] { return kindTaken(); }, takenMessage(), cmbTIPOFONTE},
        {[&] { return txtQFONTE->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Equipamentos"), txtQFONTE},
        // A full box is never called empty: the words say what is wrong with what it shows.
        {[&] { return wholeNumberIn(txtQFONTE) > kMostEquipment; },
         QStringLiteral("Preenchimento Incorreto da Quantidade de Equipamentos: %1 é mais do que "
                        "os %2 que ela pode ter.")
             .arg(txtQFONTE->text())
             .arg(kMostEquipment),
         txtQFONTE},
        {[&] { return wholeNumberIn(txtQFONTE) == 0; }, kQuantityAboveZero, txtQFONTE},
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
    return chosenCode(cmbDMEDDACONTR);
}

QVariantList frmVurezRuidoM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(
        QStringLiteral("INSERT INTO TB_POSTORUIDO (NMUNCP, NSEQNC, AINFRM, IFONTE, QFONTE, "
                       "HINICIFUNCM, HTERMNFUNCM, DMEDDACONTR, DFONTEOUTRO) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)"),
        {s.NMUNCP, s.NSEQNC, s.AINFRM, tipoTag(), wholeNumberIn(txtQFONTE), hourOf(mskHINICIFUNCM),
         hourOf(mskHTERMNFUNCM), measureValue(), otherDescription()});
    return {tipoTag()};
}

void frmVurezRuidoM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const db::Param key = db::Param::fromVariant(chave.value(0));
    updateOpenedRow(
        db,
        QStringLiteral("UPDATE TB_POSTORUIDO SET QFONTE = ?, HINICIFUNCM = ?, "
                       "HTERMNFUNCM = ?, DMEDDACONTR = ? WHERE NMUNCP = ? AND NSEQNC = ? "
                       "AND IFONTE = ?"),
        {kept(txtQFONTE, wholeNumberIn(txtQFONTE)), kept(mskHINICIFUNCM, hourOf(mskHINICIFUNCM)),
         kept(mskHTERMNFUNCM, hourOf(mskHTERMNFUNCM)), kept(cmbDMEDDACONTR, measureValue()),
         s.NMUNCP, s.NSEQNC, key});
    // The description only for "Outros"; every other kind keeps what it has.
    if (!txtDFONTE->isHidden())
        db.execute(QStringLiteral("UPDATE TB_POSTORUIDO SET DFONTEOUTRO = ? WHERE NMUNCP = ? AND "
                                  "NSEQNC = ? AND IFONTE = ?"),
                   {kept(txtDFONTE, txtDFONTE->text()), s.NMUNCP, s.NSEQNC, key});
}

EntryForm& frmVurezRuidoM::listForm() {
    return ui::instance<frmVurezRuido>();
}

} // namespace veq::forms::environment
