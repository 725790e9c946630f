#include "forms/AddressBlock.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "core/TableRegistry.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/EntryForm.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueRules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

namespace veq::forms {

QString AddressRules::cepShortMessage() const {
    return common::cepIncorrectMessage(cepShort);
}

AddressRules AddressRules::distributor() {
    AddressRules r;
    r.telefoneRequired = QStringLiteral("Preenchimento Obrigatório do Telefone.");
    return r;
}

AddressRules AddressRules::responsible() {
    AddressRules r;
    r.companyFields = false;
    r.streetCaption = QStringLiteral("Endereço:");
    r.otherStatePrompt = QStringLiteral("Digite o Nome do Município deste Estado");
    r.cepMismatch = QStringLiteral("Preenchimento Inválido do CEP para este Município");
    r.cepMismatchStyle = ui::OkOnly;
    r.cepMismatchTitle = ui::kApplicationTitle;
    r.cepEmpty = QStringLiteral("Preenchimento Obrigatório do CEP.");
    r.cepShort = QStringLiteral("Preenchimento Incorreto do CEP");
    r.telefoneWrong = QStringLiteral("Preenchimento Incorreto do Telefone do Responsável.");
    r.faxWrong = QStringLiteral("Preenchimento Incorreto do FAX do Responsável.");
    return r;
}

AddressRules AddressRules::owner(bool plainBoxes) {
    AddressRules r;
    r.cepEmpty = QStringLiteral("Preenchimento Obrigatório do CEP.");
    if (plainBoxes) {
        r.otherStateStyle = ui::OkOnly;
        r.cepMismatchStyle = ui::OkOnly;
    }
    return r;
}

std::optional<QString> consscep(const QString& cepText, int nmuncp, int* agency) {
    if (nmuncp < 100)
        return std::nullopt;
    const db::Recordset rows =
        dbVurez().query(QStringLiteral("SELECT NMUNCP, CCEP, NREGNL FROM CEP WHERE NMUNCP = ? AND "
                                       "(CCEP = ? OR CCEP = ? OR CCEP = ?)"),
                        {nmuncp, cepText.left(4) + QStringLiteral("*"),
                         cepText.left(3) + QStringLiteral("**"), cepText.left(5)});
    if (rows.isEmpty())
        return QStringLiteral("Cep Inválido");
    if (agency)
        *agency = rows.at(0, QStringLiteral("NREGNL")).toInt();
    return QString();
}

void showTelefone(ui::MaskEdBox* box, const QString& digits) {
    box->showRightAligned(digits);
}

void showDDD(QLineEdit* box, const db::Field& stored) {
    const bool whole = !stored.isNull() && stored.toDouble() == stored.toLongLong();
    if (whole && stored.toLongLong() >= 0) {
        box->setText(formatDDD(stored.toString()));
        holdShown(box, stored);
    } else {
        // A fraction or a sign is shown whole, for its rule to mark.
        showNumber(box, stored);
    }
}

QString formatDDD(const QString& text) {
    if (text.isEmpty())
        return text;
    return QStringLiteral("%1").arg(common::typedWhole(text).value_or(0), 3, 10, QLatin1Char('0'));
}

void digitsOnly(int& keyAscii) {
    if (keyAscii == common::kKeyBackspace)
        return;
    if (keyAscii < common::kKeyZero || keyAscii > common::kKeyNine)
        keyAscii = 0;
}

void numberField(QLineEdit* box) {
    ui::applyDigitsRule(box, box->maxLength());
    ui::onKeyPress(box, digitsOnly);
}

bool phoneRefused(const QString& digits, PhoneTest test) {
    if (digits.isEmpty())
        return false;
    return test == PhoneTest::Value ? common::typedWhole(digits).value_or(0) <= 999999
                                    : digits.size() <= 6;
}

bool dddWrong(const QString& text) {
    return !text.isEmpty() && (text.size() <= 1 || common::typedWhole(text).value_or(0) < 10);
}

void wireDDD(QLineEdit* box, const QString& message, int style, bool required) {
    // A box limited by its column is a number field already, of its column's digits.
    if (!ui::hasValueRule(box))
        numberField(box);
    ui::onValidate(box, [box, message, style, required](bool& cancel) {
        const QString text = box->text();
        if (text.isEmpty() && !required)
            return;
        if (text.isEmpty() || dddWrong(text)) {
            cancel = true;
            fieldError(message, box, style);
            return;
        }
        ui::showAnewAsOneEdit(box, formatDDD(text));
    });
}

void wirePhone(ui::MaskEdBox* box, PhoneTest test, const QString& message) {
    ui::onKeyPress(box, digitsOnly);
    ui::onValidate(box, [box, test, message](bool& cancel) {
        const QString digits = box->ClipText();
        if (phoneRefused(digits, test)) {
            cancel = true;
            fieldError(message, box);
            return;
        }
        showTelefone(box, digits);
    });
}

namespace {

// A box the program fills and the operator never types into.
QLineEdit* shownBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// A box limited by the column of the block's table that it fills.
QLineEdit* columnBox(QWidget* parent, QStringView table, QStringView column) {
    auto* box = new QLineEdit(parent);
    applyColumnRule(box, table, column);
    return box;
}

void label(QWidget* parent, const QString& caption, double left, double top, double width) {
    auto* l = new QLabel(caption, parent);
    ui::setGeometryTwips(l, left, top + 30, width, 240);
}

// The column of `table` that keeps a municipality's name as typed (DMUNCP...).
QString municipalityNameColumn(QStringView table) {
    for (const core::Column& column : core::table(table).columns)
        if (column.isText() && column.name.startsWith(QLatin1String("DMUNCP")))
            return column.name;
    throw std::logic_error("no municipality name in " + table.toString().toStdString());
}

long long valueOf(const QString& digits) {
    return common::typedWhole(digits).value_or(0);
}

} // namespace

AddressBlock::AddressBlock(QWidget* frame, QStringView table, AddressRules rules, double top)
    : QObject(frame), rules_(std::move(rules)) {
    constexpr double row = 360;
    double y = top;
    if (rules_.companyFields) {
        label(frame, QStringLiteral("Razão Social:"), 120, y, 2560);
        txtDRAZAOSOCIL = columnBox(frame, table, u"DRAZAOSOCIL");
        ui::setGeometryTwips(txtDRAZAOSOCIL, 2700, y, 6660, 285);
        y += row;
        label(frame, QStringLiteral("Nome para contato:"), 120, y, 2560);
        txtDCONTT = columnBox(frame, table, u"DCONTT");
        ui::setGeometryTwips(txtDCONTT, 2700, y, 6660, 285);
        y += row;
    }
    label(frame, rules_.streetCaption, 120, y, 2560);
    txtDLOGRD = columnBox(frame, table, u"DLOGRD");
    ui::setGeometryTwips(txtDLOGRD, 2700, y, 4260, 285);
    label(frame, QStringLiteral("Número:"), 7060, y, 800);
    txtNLOGRD = columnBox(frame, table, u"NLOGRD");
    txtNLOGRD->setAlignment(Qt::AlignRight);
    ui::setGeometryTwips(txtNLOGRD, 7900, y, 900, 285);
    y += row;
    label(frame, QStringLiteral("Complemento:"), 120, y, 2560);
    txtDLOGRDCOMPM = columnBox(frame, table, u"DLOGRDCOMPM");
    ui::setGeometryTwips(txtDLOGRDCOMPM, 2700, y, 2000, 285);
    label(frame, QStringLiteral("CEP:"), 4800, y, 500);
    txtCCEP = new ui::MaskEdBox(QStringLiteral("#####-###"), frame);
    ui::setGeometryTwips(txtCCEP, 5340, y, 1200, 285);
    label(frame, QStringLiteral("Bairro:"), 6640, y, 700);
    txtDBAIRR = columnBox(frame, table, u"DBAIRR");
    ui::setGeometryTwips(txtDBAIRR, 7380, y, 2000, 285);
    y += row;
    label(frame, QStringLiteral("Município:"), 120, y, 2560);
    picDMUNCP = new QWidget(frame);
    ui::setGeometryTwips(picDMUNCP, 2700, y, 3900, 315);
    // The number of the municipality chosen, stored beside its name.
    txtnMuncp = shownBox(frame);
    txtnMuncp->hide();
    cmbNMUNCP = new QComboBox(picDMUNCP);
    typedNameList(cmbNMUNCP,
                  {txtnMuncp, [this] { return takesAnyName(); }, [this] { fillMunicipalities(); }});
    cmbNMUNCP->setCompleter(nullptr);
    // The name of a municipality of another state is typed here and stored as typed: it takes
    // no more than its column holds, refused whole with words beyond it (TextRules.h).
    applyColumnRule(cmbNMUNCP->lineEdit(), table, municipalityNameColumn(table));
    nameLimit_ = cmbNMUNCP->lineEdit()->maxLength();
    // A longer stored name shortened within the limit takes no more than the limit again.
    connect(cmbNMUNCP->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& now) {
        if (now.size() <= nameLimit_ && cmbNMUNCP->lineEdit()->maxLength() != nameLimit_)
            cmbNMUNCP->lineEdit()->setMaxLength(nameLimit_);
    });
    ui::setGeometryTwips(cmbNMUNCP, 0, 0, 3900, 315);
    label(frame, QStringLiteral("UF:"), 6700, y, 400);
    Picture1 = new QWidget(frame);
    ui::setGeometryTwips(Picture1, 7140, y, 600, 285);
    txtMUNCPUF = shownBox(Picture1);
    ui::setGeometryTwips(txtMUNCPUF, 0, 0, 600, 285);
    Picture1->setEnabled(false); // display only
    y += row;
    label(frame, QStringLiteral("Tel.:"), 120, y, 600);
    txtNDDD = columnBox(frame, table, u"NDDD");
    txtNDDD->setAlignment(Qt::AlignRight);
    ui::setGeometryTwips(txtNDDD, 760, y, 600, 285);
    txtNTELFN = common::telephoneBox(frame);
    ui::setGeometryTwips(txtNTELFN, 1440, y, 1200, 285);
    label(frame, QStringLiteral("Fax:"), 2800, y, 500);
    txtNFAX = common::telephoneBox(frame);
    ui::setGeometryTwips(txtNFAX, 3340, y, 1200, 285);
    label(frame, QStringLiteral("Correio Eletrônico:"), 4700, y, 1700);
    txtDEMAIL = columnBox(frame, table, u"DEMAIL");
    ui::setGeometryTwips(txtDEMAIL, 6440, y, 2940, 285);
    const std::pair<QWidget*, const char*> names[] = {{txtDRAZAOSOCIL, "txtDRAZAOSOCIL"},
                                                      {txtDCONTT, "txtDCONTT"},
                                                      {txtDLOGRD, "txtDLOGRD"},
                                                      {txtNLOGRD, "txtNLOGRD"},
                                                      {txtDLOGRDCOMPM, "txtDLOGRDCOMPM"},
                                                      {txtDBAIRR, "txtDBAIRR"},
                                                      {txtCCEP, "txtCCEP"},
                                                      {picDMUNCP, "picDMUNCP"},
                                                      {cmbNMUNCP, "cmbNMUNCP"},
                                                      {Picture1, "Picture1"},
                                                      {txtMUNCPUF, "txtMUNCPUF"},
                                                      {txtnMuncp, "txtnMuncp"},
                                                      {txtNDDD, "txtNDDD"},
                                                      {txtNTELFN, "txtNTELFN"},
                                                      {txtNFAX, "txtNFAX"},
                                                      {txtDEMAIL, "txtDEMAIL"}};
    for (const auto& [widget, name] : names)
        if (widget)
            widget->setObjectName(QString::fromLatin1(name));
    wire();
}

QWidgetList AddressBlock::fields() const {
    QWidgetList list;
    if (txtDRAZAOSOCIL)
        list << txtDRAZAOSOCIL << txtDCONTT;
    list << txtDLOGRD << txtNLOGRD << txtDLOGRDCOMPM << txtCCEP << txtDBAIRR << cmbNMUNCP << txtNDDD
         << txtNTELFN << txtNFAX << txtDEMAIL;
    return list;
}

void AddressBlock::wire() {
    for (QWidget* field : {static_cast<QWidget*>(txtCCEP), static_cast<QWidget*>(txtNTELFN)})
        ui::onKeyPress(field, digitsOnly);
    wireDDD(txtNDDD, rules_.dddWrong, rules_.dddWrongStyle, rules_.dddRequired);
    wirePhone(txtNFAX, PhoneTest::Value, rules_.faxWrong);
    QList<QWidget*> texts{cmbNMUNCP, txtDLOGRD, txtDLOGRDCOMPM, txtDBAIRR, txtDEMAIL};
    QList<QLineEdit*> upper{txtDLOGRD, txtDLOGRDCOMPM, txtDBAIRR};
    if (txtDRAZAOSOCIL) {
        texts << txtDRAZAOSOCIL << txtDCONTT;
        upper << txtDRAZAOSOCIL << txtDCONTT;
    }
    for (QWidget* field : texts)
        ui::onKeyPress(field, common::Trocar_Apostrofo);
    for (QLineEdit* field : upper)
        ui::onLostFocus(field, [field] { common::Converter_Maiusculas(field); });

    ui::onGotFocus(cmbNMUNCP, [this] { common::runTrapped([this] { fillMunicipalities(); }); });
    connect(cmbNMUNCP, &QComboBox::activated, this, &AddressBlock::chooseMunicipality);
    ui::onValidate(cmbNMUNCP, this, &AddressBlock::cmbNMUNCP_Validate);
    ui::onValidate(txtCCEP, this, &AddressBlock::txtCCEP_Validate);
    ui::onValidate(txtNTELFN, this, &AddressBlock::txtNTELFN_Validate);
}

int AddressBlock::municipio() const {
    return wholeNumberIn(txtnMuncp);
}

AddressValues AddressBlock::values() const {
    AddressValues v;
    if (txtDRAZAOSOCIL) {
        v.razaoSocial = txtDRAZAOSOCIL->text();
        v.contato = txtDCONTT->text();
    }
    v.logradouro = txtDLOGRD->text();
    v.numero = txtNLOGRD->text();
    v.complemento = txtDLOGRDCOMPM->text();
    v.bairro = txtDBAIRR->text();
    v.cep = txtCCEP->ClipText();
    v.municipio = txtnMuncp->text();
    v.nomeMunicipio = cmbNMUNCP->currentText();
    v.uf = txtMUNCPUF->text();
    v.ddd = txtNDDD->text();
    v.telefone = txtNTELFN->ClipText();
    v.fax = txtNFAX->ClipText();
    v.email = txtDEMAIL->text();
    return v;
}

void AddressBlock::showStored(const db::Recordset& row, const QString& numberColumn,
                              const QString& nameColumn) {
    auto field = [&](const char* column) { return row.field(QString::fromLatin1(column)); };
    if (txtDRAZAOSOCIL) {
        showText(txtDRAZAOSOCIL, field("DRAZAOSOCIL"));
        showText(txtDCONTT, field("DCONTT"));
    }
    showText(txtDLOGRD, field("DLOGRD"));
    showNumber(txtNLOGRD, field("NLOGRD"));
    showText(txtDLOGRDCOMPM, field("DLOGRDCOMPM"));
    showText(txtDBAIRR, field("DBAIRR"));
    showDigits(txtCCEP, field("CCEP"), DigitsFrom::First, 8);

    const db::Field number = row.field(numberColumn);
    const int nmuncp = number.toInt();
    const db::Recordset muncp = dbVurez().query(
        QStringLiteral("SELECT DMUNCP, DRESMDMUNCP FROM MUNCP WHERE NMUNCP = ?"), {nmuncp});
    const db::Field name = row.field(nameColumn);
    QString shownName = name.toString();
    if (name.isNull() && !muncp.isEmpty())
        shownName = muncp.at(0, QStringLiteral("DMUNCP")).toString();
    showMunicipalityName(shownName, name);
    txtnMuncp->setText(number.isNull() ? QString() : QString::number(nmuncp));
    holdShown(txtnMuncp, number);
    if (nmuncp >= 100)
        txtMUNCPUF->setText(QStringLiteral("SP"));
    else
        txtMUNCPUF->setText(
            muncp.isEmpty() ? QString() : muncp.at(0, QStringLiteral("DRESMDMUNCP")).toString());

    showDDD(txtNDDD, field("NDDD"));
    showDigits(txtNTELFN, field("NTELFN"), DigitsFrom::Last);
    showDigits(txtNFAX, field("NFAX"), DigitsFrom::Last);
    showText(txtDEMAIL, field("DEMAIL"));
}

// The program puts a name in whole: a longer one (stored by an older file) is never cut.
void AddressBlock::setNameText(const QString& text) {
    QLineEdit* edit = cmbNMUNCP->lineEdit();
    edit->setMaxLength(std::max(nameLimit_, static_cast<int>(text.size())));
    cmbNMUNCP->setEditText(text);
}

// A name longer than the column takes (an older file's) is shown whole, marked and refused at
// save until the operator shortens it.
void AddressBlock::showMunicipalityName(const QString& shown, const db::Field& stored) {
    const int limit = nameLimit_;
    setNameText(shown);
    if (shown.size() <= limit) {
        holdShown(cmbNMUNCP, stored);
        return;
    }
    ui::holdStored(cmbNMUNCP, stored.value(), [this, limit] {
        const qsizetype length = cmbNMUNCP->currentText().size();
        return length > limit
                   ? QStringLiteral("Este campo aceita no máximo %1 caracteres, e o texto "
                                    "guardado nele tem %2: encurte-o.")
                         .arg(limit)
                         .arg(length)
                   : QString();
    });
}

void AddressBlock::clear() {
    for (QLineEdit* box : {txtDRAZAOSOCIL, txtDCONTT, txtDLOGRD, txtNLOGRD, txtDLOGRDCOMPM,
                           txtDBAIRR, txtMUNCPUF, txtNDDD, txtDEMAIL})
        if (box)
            box->clear();
    for (ui::MaskEdBox* box : {txtCCEP, txtNTELFN, txtNFAX})
        box->setText(QString());
    cmbNMUNCP->setCurrentIndex(-1);
    cmbNMUNCP->setEditText(QString());
    for (QWidget* field : fields())
        forgetShown(field);
    forgetShown(txtnMuncp);
}

void AddressBlock::fillMunicipalities() {
    if (cmbNMUNCP->count() >= 2)
        return;
    ui::BusyCursor busy;
    const QString typed = cmbNMUNCP->currentText();
    QSignalBlocker quiet(cmbNMUNCP);
    cmbNMUNCP->clear();
    for (const char* sql :
         {"SELECT NMUNCP, DMUNCP FROM MUNCP WHERE NMUNCP < 99 ORDER BY DMUNCP",
          "SELECT NMUNCP, DMUNCP FROM MUNCP WHERE NMUNCP >= 100 ORDER BY DMUNCP"}) {
        const db::Recordset rows = dbVurez().query(QString::fromLatin1(sql));
        for (int r = 0; r < rows.recordCount(); ++r)
            cmbNMUNCP->addItem(rows.at(r, 1).toString(), rows.at(r, 0).toInt());
    }
    // The list never changes the text the combo shows.
    cmbNMUNCP->setCurrentIndex(cmbNMUNCP->findText(typed, Qt::MatchFixedString));
    setNameText(typed);
}

void AddressBlock::chooseMunicipality(int index) {
    if (index < 0)
        return;
    common::runTrapped([&] {
        ui::BusyCursor busy;
        const QString cep = txtCCEP->Text();
        const int number = cmbNMUNCP->itemData(index).toInt();
        const std::optional<QString> message = consscep(cep, number);
        if (number <= 99) {
            ui::restorePointer();
            fieldError(rules_.otherStatePrompt, cmbNMUNCP, rules_.otherStateStyle);
            const db::Recordset state = dbVurez().query(
                QStringLiteral("SELECT DRESMDMUNCP FROM MUNCP WHERE NMUNCP = ?"), {number});
            cmbNMUNCP->setEditText(QString());
            txtMUNCPUF->setText(state.isEmpty() ? QString() : state.at(0, 0).toString());
        } else {
            txtMUNCPUF->setText(QStringLiteral("SP"));
        }
        txtnMuncp->setText(QString::number(number));
        if (message && !message->isEmpty()) {
            ui::restorePointer();
            tellLeadingTo(rules_.cepMismatch, txtCCEP, rules_.cepMismatchStyle,
                          rules_.cepMismatchTitle);
        }
    });
}

void AddressBlock::cmbNMUNCP_Validate(bool& cancel) {
    const QString upper = common::Converter_Maiusculas(cmbNMUNCP->currentText());
    if (upper != cmbNMUNCP->currentText())
        setNameText(upper);
    if (takesAnyName())
        return;
    // Left empty, nothing is chosen for the operator: Ok asks for the municipality.
    if (upper.trimmed().isEmpty() && cmbNMUNCP->currentIndex() < 0)
        return;
    // A chosen entry emptied: the operator has removed it, so a municipality is asked for.
    if (upper.trimmed().isEmpty()) {
        refuseMunicipality(
            QStringLiteral("Preenchimento Obrigatório do Município: escolha o município na lista."),
            cancel);
        return;
    }
    // A typed name is taken as its entry, case and accents aside; a name that is no entry is
    // refused and kept for the operator to correct: another municipality is never chosen.
    const int index = ui::comboEntryNamed(cmbNMUNCP, upper);
    if (index < 0) {
        refuseMunicipality(
            QStringLiteral("Município não encontrado na lista: escolha o município na lista."),
            cancel);
        return;
    }
    if (index == cmbNMUNCP->currentIndex())
        cmbNMUNCP->setEditText(cmbNMUNCP->itemText(index));
    if (index != cmbNMUNCP->currentIndex() ||
        txtnMuncp->text() != cmbNMUNCP->itemData(index).toString()) {
        cmbNMUNCP->setCurrentIndex(index);
        chooseMunicipality(index);
    }
}

bool AddressBlock::takesAnyName() const {
    const QString uf = txtMUNCPUF->text();
    return !uf.isEmpty() && uf != QStringLiteral("SP");
}

void AddressBlock::refuseMunicipality(const QString& message, bool& cancel) {
    cancel = true;
    fieldError(message, cmbNMUNCP);
}

void AddressBlock::txtCCEP_Validate(bool& cancel) {
    const QString digits = txtCCEP->ClipText();
    QString message;
    if (digits.isEmpty())
        message = rules_.cepEmpty;
    else if (digits.size() != 8)
        message = rules_.cepShort;
    // Where an empty CEP is called incorrect too, it reads the same, with what to type.
    if (!message.isEmpty() && message == rules_.cepShort)
        message = rules_.cepShortMessage();
    if (message.isEmpty())
        return;
    cancel = true;
    fieldError(message, txtCCEP);
}

void AddressBlock::txtNTELFN_Validate(bool& cancel) {
    const QString digits = txtNTELFN->ClipText();
    QString message;
    if (!rules_.telefoneRequired.isEmpty() && wholeNumberIn(txtNDDD) >= 10 && digits.isEmpty())
        message = rules_.telefoneRequired;
    else if (!digits.isEmpty() && valueOf(digits) <= 999999)
        message = rules_.telefoneWrong;
    if (!message.isEmpty()) {
        cancel = true;
        fieldError(message, txtNTELFN);
        return;
    }
    showTelefone(txtNTELFN, digits);
}

} // namespace veq::forms
