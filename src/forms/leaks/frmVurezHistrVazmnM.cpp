#include "forms/leaks/frmVurezHistrVazmnM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::leaks {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The action and its situation are stored as their words.
CodedEntries storedAsWords(const QStringList& words) {
    CodedEntries entries;
    for (const QString& word : words)
        entries.push_back({word, word});
    return entries;
}

const CodedEntries& actionEntries() {
    static const CodedEntries entries = storedAsWords(
        {QStringLiteral("Substituição"), QStringLiteral("Desativação"),
         QStringLiteral("Impermeabilização"), QStringLiteral("Reparo"), QStringLiteral("Nenhuma")});
    return entries;
}

const CodedEntries& situationEntries() {
    static const CodedEntries entries =
        storedAsWords({QStringLiteral("Finalizada"), QStringLiteral("Em Andamento"),
                       QStringLiteral("Suspensa"), QStringLiteral("Abandonada")});
    return entries;
}

} // namespace

frmVurezHistrVazmnM::frmVurezHistrVazmnM(const LeakKind& kind)
    : MaintenanceForm(kind.maintenanceCaption), kind_(kind) {}

frmVurezHistrVazmn& frmVurezHistrVazmnSubtrM::leakList() {
    return ui::instance<frmVurezHistrVazmnSubtr>();
}

frmVurezHistrVazmn& frmVurezHistrVazmnAereoM::leakList() {
    return ui::instance<frmVurezHistrVazmnAereo>();
}

EntryForm& frmVurezHistrVazmnM::listForm() {
    return leakList();
}

void frmVurezHistrVazmnM::createBody() {
    lblIdentForm = new QLabel(QStringLiteral("Histórico de Vazamento"), this);
    QFont bold = lblIdentForm->font();
    bold.setBold(true);
    lblIdentForm->setFont(bold);
    ui::setGeometryTwips(lblIdentForm, 240, 480, 4000, 285);

    fraBomba = new QGroupBox(this);
    ui::setGeometryTwips(fraBomba, 172, 840, 9870, 5580);

    // Each field sits in a picture box of its own: disabling the box disables the field.
    double row = 240;
    auto field = [&](QWidget*& container, const QString& caption, double left, double width) {
        container = new QWidget(fraBomba);
        ui::setGeometryTwips(container, left, row, width, 600);
        auto* label = new QLabel(caption, container);
        ui::setGeometryTwips(label, 0, 0, width, 255);
        return container;
    };
    auto combo = [](QWidget* container, double width) {
        auto* c = new QComboBox(container);
        // Its text read-only: nothing can be typed, a value is picked from the list.
        c->setEditable(true);
        c->lineEdit()->setReadOnly(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        ui::setGeometryTwips(c, 0, 270, width, 315);
        return c;
    };

    field(picAVAZMN, QStringLiteral("Data"), 240, 1500);
    mskAVAZMN = common::maskedBox(common::kDateMask, picAVAZMN);
    mskAVAZMN->setMaxLength(10);
    ui::setGeometryTwips(mskAVAZMN, 0, 270, 1300, 315);
    field(picILOCAL, QStringLiteral("Local"), 2040, 3000);
    cmbILOCAL = combo(picILOCAL, 2800);
    addEntries(cmbILOCAL, kind_.locations());
    row += 720;
    field(picNTANQU, kind_.tankLabel, 240, 2400);
    cmbNTANQU = combo(picNTANQU, 2200);
    field(picNCOMPR, QStringLiteral("Nº Compartimento"), 2880, 2400);
    cmbNCOMPR = combo(picNCOMPR, 2200);
    field(picNBOMBA, kind_.pumpLabel, 5520, 2600);
    cmbNBOMBA = combo(picNBOMBA, 2200);
    row += 720;
    field(picNCOMBS, QStringLiteral("Produto Vazado"), 240, 4600);
    cmbNCOMBS = combo(picNCOMBS, 4400);
    field(picDLOCAL, QStringLiteral("Outros Equipamentos"), 5040, 4400);
    txtDLOCAL = new QLineEdit(picDLOCAL);
    applyColumnRule(txtDLOCAL, u"TB_POSTOVAZMN", u"DLOCAL");
    ui::setGeometryTwips(txtDLOCAL, 0, 270, 4200, 315);
    row += 720;
    field(Picture2, QStringLiteral("Ação Decorrente"), 240, 4600);
    cmbDOBSRV = combo(Picture2, 4400);
    addEntries(cmbDOBSRV, actionEntries());
    field(Picture1, QStringLiteral("Situação da Ação"), 5040, 4400);
    cmbDACAOSITCA = combo(Picture1, 4200);
    addEntries(cmbDACAOSITCA, situationEntries());
    for (QComboBox* c :
         {cmbILOCAL, cmbNTANQU, cmbNCOMPR, cmbNBOMBA, cmbNCOMBS, cmbDOBSRV, cmbDACAOSITCA}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        ui::onKeyPress(c, this, &frmVurezHistrVazmnM::discardKey);
    }

    Frame1 = new QGroupBox(this);
    ui::setGeometryTwips(Frame1, 5520, 6480, 4520, 600);
    double left = 120;
    for (QPushButton* b : {cmdOk, cmdCancelar, cmdFechar}) {
        b->setParent(Frame1);
        ui::setGeometryTwips(b, left, 180, 1320, 375);
        left += 1440;
    }
    cmdCancelar->setEnabled(false);

    connect(cmbILOCAL, &QComboBox::activated, this, &frmVurezHistrVazmnM::cmbILOCAL_Click);
    connect(cmbNTANQU, &QComboBox::activated, this, &frmVurezHistrVazmnM::cmbNTANQU_Click);
    connect(cmbNCOMPR, &QComboBox::activated, this, &frmVurezHistrVazmnM::cmbNCOMPR_Click);
    connect(cmbNBOMBA, &QComboBox::activated, this, &frmVurezHistrVazmnM::cmbNBOMBA_Click);
    ui::onKeyPress(mskAVAZMN, this, &frmVurezHistrVazmnM::mskAVAZMN_KeyPress);
    ui::onValidate(mskAVAZMN, this, &frmVurezHistrVazmnM::mskAVAZMN_Validate);
    ui::onLostFocus(mskAVAZMN, this, &frmVurezHistrVazmnM::mskAVAZMN_LostFocus);
    ui::onKeyPress(txtDLOCAL, this, &frmVurezHistrVazmnM::txtDLOCAL_KeyPress);
    setStandardTabOrder(false);
}

void frmVurezHistrVazmnM::trackFields(ui::ChangeTracker& t) {
    // The date is tracked as a value, not as a field: leaving it runs its own checks first and
    // the change test only for an accepted date.
    t.addValue([this] { return mskAVAZMN->Text(); });
    t.addFields({cmbILOCAL, cmbNTANQU, cmbNCOMPR, cmbNBOMBA, cmbNCOMBS, txtDLOCAL, cmbDOBSRV,
                 cmbDACAOSITCA});
}

void frmVurezHistrVazmnM::loadForm() {
    ui::BusyCursor busy;
    CodigoLocal.clear();
    common::runSteps({
        [this] {
            if (mode().includes() || mode().alters())
                fillTanks();
        },
        [this] { fillPumps(); },
        [this] {
            for (QWidget* box : {picNTANQU, picNCOMPR, picNBOMBA, picDLOCAL})
                box->setEnabled(false);
        },
    });
}

void frmVurezHistrVazmnM::Form_Activate() {
    // The snapshot taken at the first activation leaves the buttons as they are (Ok stays
    // enabled until the first change test runs).
    const bool ok = cmdOk->isEnabled();
    const bool cancelar = cmdCancelar->isEnabled();
    const bool fechar = cmdFechar->isEnabled();
    MaintenanceForm::Form_Activate();
    if (!isLoaded())
        return;
    cmdOk->setEnabled(ok);
    cmdCancelar->setEnabled(cancelar);
    cmdFechar->setEnabled(fechar);
}

void frmVurezHistrVazmnM::prepare(bool including) {
    Q_UNUSED(including);
    {
        ui::BusyCursor busy;
        if (picAVAZMN->isEnabled() && mskAVAZMN->isEnabled())
            mskAVAZMN->setFocus(Qt::OtherFocusReason);
    }
    if (!mode().alters())
        return;
    // Altering: the key of the event stays as it is.
    for (QWidget* box :
         {picAVAZMN, picILOCAL, picNTANQU, picNCOMPR, picNBOMBA, picNCOMBS, picDLOCAL})
        box->setEnabled(false);
    const QString where = location();
    if (where == QLatin1String("T")) {
        picNCOMPR->setEnabled(true);
        picNCOMBS->setEnabled(true);
        if (!unnamedChosen(cmbNTANQU) && cmbNCOMPR->isEnabled())
            cmbNCOMPR->setFocus(Qt::OtherFocusReason);
        else
            cmbNCOMBS->setFocus(Qt::OtherFocusReason);
    } else if (where == QLatin1String("O")) {
        // The free text as the stored event holds it.
        const ShownStatement& s = statement();
        const db::Recordset rs = dbVurez().query(
            QStringLiteral("SELECT DLOCAL FROM TB_POSTOVAZMN WHERE NMUNCP = ? AND NSEQNC = ? "
                           "AND ITANQU = ? AND AVAZMN = ? AND ILOCAL = ? AND NTANQU = ? "
                           "AND NCOMPR = ? AND NBOMBA = ?"),
            {s.NMUNCP, s.NSEQNC, kind_.itanqu, db::Param::fromVariant(chave.value(0)),
             db::Param::fromVariant(chave.value(1)), db::Param::fromVariant(chave.value(2)),
             db::Param::fromVariant(chave.value(3)), db::Param::fromVariant(chave.value(4))});
        if (rs.isEmpty())
            txtDLOCAL->clear();
        else
            showText(txtDLOCAL, rs.field(QStringLiteral("DLOCAL")));
        picDLOCAL->setEnabled(true);
        picNCOMBS->setEnabled(true);
        cmbNCOMBS->setFocus(Qt::OtherFocusReason);
    } else {
        cmbDOBSRV->setFocus(Qt::OtherFocusReason);
    }
}

void frmVurezHistrVazmnM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const db::Recordset rs = dbVurez().query(
        QStringLiteral("SELECT v.*, d.DCOMBS FROM TB_POSTOVAZMN v "
                       "LEFT JOIN DICNRCOMBS d ON d.NCOMBS = v.NCOMBS "
                       "WHERE v.NMUNCP = ? AND v.NSEQNC = ? AND v.ITANQU = ? AND v.AVAZMN = ? "
                       "AND v.ILOCAL = ? AND v.NTANQU = ? AND v.NCOMPR = ? AND v.NBOMBA = ?"),
        {s.NMUNCP, s.NSEQNC, kind_.itanqu, db::Param::fromVariant(key.value(0)),
         db::Param::fromVariant(key.value(1)), db::Param::fromVariant(key.value(2)),
         db::Param::fromVariant(key.value(3)), db::Param::fromVariant(key.value(4))});
    if (rs.isEmpty())
        return;
    const QString code = rs[QStringLiteral("ILOCAL")].toString();
    mskAVAZMN->setText(rs[QStringLiteral("AVAZMN")].toDate().toString(kDateFormat));
    // The location first (it empties and refills the equipment lists), then pump, tank and
    // compartment, each preparing the list of the next. A tank event's tank 0 and a pump event's
    // pump 0 read "Não Identificado"; any other 0 is empty.
    // A code of no location of this kind is shown as stored, opening nothing.
    choose(cmbILOCAL, code);
    showNumber(cmbNBOMBA, rs[QStringLiteral("NBOMBA")].toInt(), code == QLatin1String("B"));
    showNumber(cmbNTANQU, rs[QStringLiteral("NTANQU")].toInt(), code == QLatin1String("T"));
    showNumber(cmbNCOMPR, rs[QStringLiteral("NCOMPR")].toInt(), false);
    // What an alteration may write is held: written back as stored while untouched. A product
    // the lists do not offer shows its name, or its code when the dictionary lacks it, as the
    // list shows it; 0 is none.
    const db::Field product = rs.field(QStringLiteral("NCOMBS"));
    chooseCode(cmbNCOMBS, product.toInt() == 0 ? QVariant() : product.value(),
               rs.field(QStringLiteral("DCOMBS")).toString());
    holdShown(cmbNCOMBS, product);
    showCode(cmbDOBSRV, rs.field(QStringLiteral("DACAO")));
    showCode(cmbDACAOSITCA, rs.field(QStringLiteral("DACAOSITCA")));
    holdShown(cmbNCOMPR, rs.field(QStringLiteral("NCOMPR")));
}

void frmVurezHistrVazmnM::setField(QComboBox* combo, const QString& text) {
    if (combo->currentText() == text)
        return;
    ui::setComboText(combo, text);
    if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    runChange(combo);
}

void frmVurezHistrVazmnM::showNumber(QComboBox* combo, int number, bool unnamed) {
    // Equipment no longer in its register (or not offered here) is shown as stored, and stored
    // again as it was.
    choose(combo, number != 0 || unnamed ? QVariant(number) : QVariant(),
           number == 0 ? kNaoIdentificado : QString());
}

void frmVurezHistrVazmnM::choose(QComboBox* combo, const QVariant& code, const QString& word) {
    const int index = combo->currentIndex();
    const QVariant chosen = combo->currentData();
    chooseCode(combo, code, word);
    if (combo->currentIndex() != index || combo->currentData() != chosen)
        runChange(combo);
}

void frmVurezHistrVazmnM::runChange(QComboBox* combo) {
    if (combo == cmbILOCAL)
        cmbILOCAL_Change();
    else if (combo == cmbNTANQU)
        cmbNTANQU_Change();
    else if (combo == cmbNCOMPR)
        cmbNCOMPR_Change();
    else if (combo == cmbNBOMBA)
        cmbNBOMBA_Change();
}

void frmVurezHistrVazmnM::mskAVAZMN_KeyPress(int& keyAscii) {
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    if (!digit && keyAscii != 8)
        keyAscii = 0;
}

void frmVurezHistrVazmnM::mskAVAZMN_Validate(bool& cancel) {
    if (mskAVAZMN->isBlank())
        return;
    const QDate date = leakDate();
    QString message;
    if (!date.isValid())
        message = common::dateIncorrectMessage(
            QStringLiteral("Preenchimento Incorreto da Data do Vazamento"));
    else if (QDate::currentDate().daysTo(date) > 0)
        message = QStringLiteral("Data do Vazamento não deve ser maior que a Data Atual.");
    if (message.isEmpty())
        return;
    cancel = true;
    fieldError(message, mskAVAZMN);
}

void frmVurezHistrVazmnM::mskAVAZMN_LostFocus() {
    if (mskAVAZMN->isBlank())
        return;
    VerificaAlteracao();
}

void frmVurezHistrVazmnM::txtDLOCAL_KeyPress(int& keyAscii) {
    common::Trocar_Apostrofo(keyAscii);
}

QString frmVurezHistrVazmnM::location() const {
    return cmbILOCAL->currentIndex() < 0 ? QString() : cmbILOCAL->currentData().toString();
}

int frmVurezHistrVazmnM::chosenNumber(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

bool frmVurezHistrVazmnM::unnamedChosen(const QComboBox* combo) {
    return combo->currentIndex() >= 0 && combo->currentData().toInt() == 0;
}

QDate frmVurezHistrVazmnM::leakDate() const {
    return common::typedDate(mskAVAZMN->Text());
}

int frmVurezHistrVazmnM::tank() const {
    return chosenNumber(cmbNTANQU);
}

int frmVurezHistrVazmnM::compartment() const {
    return chosenNumber(cmbNCOMPR);
}

int frmVurezHistrVazmnM::pump() const {
    return chosenNumber(cmbNBOMBA);
}

} // namespace veq::forms::leaks
