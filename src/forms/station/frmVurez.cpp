#include "forms/station/frmVurez.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "common/SharedState.h"
#include "common/ui/FieldWidgets.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueRules.h"
#include "platform/win/NumberReader.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

namespace veq::forms::station {

namespace {

const char* const kServicos[] = {
    nullptr,          "Lavagem Simples/Completa",
    "Lava Rápido",    "Pulverização",
    "Lubrificação",   "Borracharia",
    "Auto Elétrico",  "Loja de Auto Peças",
    "Estacionamento", "Bar/Lanchonete",
    "Garagem",        "Loja de Conveniências",
    "Ducha",          "Troca de Óleo",
    "Mecânico",       "Restaurante",
    "Venda de GLP",   "Outros (Especificar):",
};

const QString kZonas = QStringLiteral("UREC"); // option index -> location code

void label(QWidget* parent, const QString& caption, double left, double top, double width) {
    auto* l = new QLabel(caption, parent);
    ui::setGeometryTwips(l, left, top + 30, width, 240);
}

QLineEdit* lineEdit(QWidget* parent, const char* name, double left, double top, double width,
                    Qt::Alignment alignment) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(alignment);
    ui::setGeometryTwips(box, left, top, width, 285);
    return box;
}

const auto kVurez = u"TB_VUREZ";

// A field limited by the column of the table it fills.
QLineEdit* field(QWidget* parent, const char* name, QStringView table, QStringView column,
                 double left, double top, double width, Qt::Alignment alignment) {
    QLineEdit* edit = lineEdit(parent, name, left, top, width, alignment);
    applyColumnRule(edit, table, column);
    return edit;
}

double decimalValue(const QString& text) {
    return common::typedValue(text).value_or(0);
}

using Options = std::array<ui::OptionButton*, 4>;

QList<QAbstractButton*> buttons(const Options& options) {
    return {options.begin(), options.end()};
}

// The option of a stored code; a code with no option of its own chooses none, and is kept while
// none is chosen.
void showOption(const Options& options, int index, const db::Field& stored) {
    for (int i = 0; i < 4; ++i)
        if (i != index)
            options[i]->setValue(false);
    if (index >= 0 && index < 4)
        options[index]->setValue(true);
    for (ui::OptionButton* option : options)
        holdShown(option, stored);
}

long long wholeValue(const QString& text) {
    return common::typedWhole(text).value_or(0);
}

// A time typed "hh:mm" that is not whole or not a time of the day.
bool timeWrong(const ui::MaskEdBox* box) {
    const QString digits = box->ClipText();
    return digits.size() < 4 || digits.left(2).toInt() > 23 || digits.mid(2, 2).toInt() > 59;
}

const QString kTimeWrong = QStringLiteral("Preenchimento Incorreto do Horário de Funcionamento.");
const QString kNoStaff = QStringLiteral("Total de Funcionários Não Pode ser Zero");
// A land area typed below 1 m² (read up to the comma, it counts as none): wrong, not missing.
const QString kLandAreaBelowOne =
    QStringLiteral("Preenchimento Incorreto da Área Total do Terreno: a área é de 1 m² ou mais.");

} // namespace

frmVurez::frmVurez()
    : SingleRecordForm(ChainStep::Vurez, QStringLiteral("Características Gerais"), WithoutExcluir) {
    focusContinuarAfterRefusal_ = false;
}

void frmVurez::createBody() {
    constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
    constexpr auto centre = Qt::AlignHCenter | Qt::AlignVCenter;

    fraClassi = new QGroupBox(QStringLiteral("CLASSIFICAÇÃO: (Conforme NBR 13.786, da ABNT - "
                                             "Associação Brasileira de Normas Técnicas)"),
                              this);
    ui::setGeometryTwips(fraClassi, 172, 450, 9870, 540);
    for (int i = 0; i < 4; ++i) {
        optClasse[i] = new ui::OptionButton(QStringLiteral("Classe %1").arg(i), fraClassi, i);
        ui::setGeometryTwips(optClasse[i], 240 + i * 1800, 230, 1500, 270);
        connect(optClasse[i], &ui::OptionButton::Click, this, &frmVurez::optClasse_Click);
    }
    optClasse[0]->setChecked(true);

    fraAreas = new QGroupBox(QStringLiteral("Áreas (m²)"), this);
    ui::setGeometryTwips(fraAreas, 172, 1020, 9870, 560);
    label(fraAreas, QStringLiteral("Total do Terreno : "), 120, 220, 1800);
    txtQAREATERRN = field(fraAreas, "txtQAREATERRN", kVurez, u"QAREATERRN", 1940, 220, 1100, right);
    label(fraAreas, QStringLiteral("Construída : "), 3160, 220, 1200);
    txtQAREACONST = field(fraAreas, "txtQAREACONST", kVurez, u"QAREACONST", 4380, 220, 1100, right);
    label(fraAreas, QStringLiteral("Atividade ao Ar Livre : "), 5600, 220, 2300);
    txtQAREAARLIVRE =
        field(fraAreas, "txtQAREAARLIVRE", kVurez, u"QAREAARLIVRE", 7940, 220, 1100, right);

    fraJornadadeTrabalho = new QGroupBox(QStringLiteral("Jornada de Trabalho"), this);
    ui::setGeometryTwips(fraJornadadeTrabalho, 172, 1610, 9870, 560);
    txtNHORASJORNDDIA = field(fraJornadadeTrabalho, "txtNHORASJORNDDIA", kVurez, u"NHORASJORNDDIA",
                              240, 220, 600, centre);
    label(fraJornadadeTrabalho, QStringLiteral("HORAS/DIA"), 900, 220, 1100);
    txtNDIASJORNDMES = field(fraJornadadeTrabalho, "txtNDIASJORNDMES", kVurez, u"NDIASJORNDMES",
                             2400, 220, 600, centre);
    label(fraJornadadeTrabalho, QStringLiteral("DIAS/MÊS"), 3060, 220, 1100);
    txtNDOASJORNDANO = field(fraJornadadeTrabalho, "txtNDOASJORNDANO", kVurez, u"NDIASJORNDANO",
                             4560, 220, 700, centre);
    label(fraJornadadeTrabalho, QStringLiteral("DIAS/ANO"), 5320, 220, 1100);

    fra1 = new QGroupBox(QStringLiteral("Horário de Funcionamento"), this);
    ui::setGeometryTwips(fra1, 172, 2200, 4800, 560);
    label(fra1, QStringLiteral("Das"), 240, 220, 400);
    mskHINICIFUNCM = common::maskedBox(common::kTimeMask, fra1);
    mskHINICIFUNCM->setObjectName(QStringLiteral("mskHINICIFUNCM"));
    ui::setGeometryTwips(mskHINICIFUNCM, 700, 220, 800, 285);
    label(fra1, QStringLiteral("às"), 1600, 220, 300);
    mskHTERMNFUNCM = common::maskedBox(common::kTimeMask, fra1);
    mskHTERMNFUNCM->setObjectName(QStringLiteral("mskHTERMNFUNCM"));
    ui::setGeometryTwips(mskHTERMNFUNCM, 1960, 220, 800, 285);
    label(fra1, QStringLiteral("horas"), 2860, 220, 600);

    fraNumeroFun = new QGroupBox(QStringLiteral("Número de Funcionários"), this);
    ui::setGeometryTwips(fraNumeroFun, 5060, 2200, 4982, 560);
    label(fraNumeroFun, QStringLiteral("Administração :"), 120, 220, 1300);
    txtQFUNCNADMNS =
        field(fraNumeroFun, "txtQFUNCNADMNS", kVurez, u"QFUNCNADMNS", 1440, 220, 600, right);
    label(fraNumeroFun, QStringLiteral("Operação :"), 2100, 220, 900);
    txtQFUNCNOPERC =
        field(fraNumeroFun, "txtQFUNCNOPERC", kVurez, u"QFUNCNOPERC", 3020, 220, 600, right);
    label(fraNumeroFun, QStringLiteral("Total :"), 3680, 220, 560);
    Picture1 = new QWidget(fraNumeroFun);
    ui::setGeometryTwips(Picture1, 4260, 220, 650, 285);
    // The sum of the two, shown only: no column of its own.
    txtTotal = lineEdit(Picture1, "txtTotal", 0, 0, 650, right);
    txtTotal->setMaxLength(5);
    Picture1->setEnabled(false);

    fraLocalizacaodaAtividade = new QGroupBox(QStringLiteral("Localização da Atividade"), this);
    ui::setGeometryTwips(fraLocalizacaodaAtividade, 172, 2790, 9870, 540);
    const char* zonas[] = {"Zona Urbana", "Zona Rural", "Zona Fluvial/Lacustre", "Zona Marítima"};
    for (int i = 0; i < 4; ++i) {
        optLocAtiv[i] =
            new ui::OptionButton(QString::fromUtf8(zonas[i]), fraLocalizacaodaAtividade, i);
        ui::setGeometryTwips(optLocAtiv[i], 240 + i * 2400, 230, 2350, 270);
        connect(optLocAtiv[i], &ui::OptionButton::Click, this, &frmVurez::optLocAtiv_Click);
    }
    optLocAtiv[0]->setChecked(true);

    fraComerServ =
        new QGroupBox(QStringLiteral("COMÉRCIO E SERVIÇOS AGREGADOS AO EMPREENDIMENTO"), this);
    ui::setGeometryTwips(fraComerServ, 172, 3360, 9870, 3000);
    for (int code = 1; code <= 17; ++code) {
        Check1[code] = new ui::CheckBox(QString::fromUtf8(kServicos[code]), fraComerServ);
        Check1[code]->setObjectName(QStringLiteral("Check1_%1").arg(code));
        Check1[code]->setProperty("Tag", QString::number(code));
        const int column = (code - 1) / 6;
        const int row = (code - 1) % 6;
        ui::setGeometryTwips(Check1[code], 240 + column * 3200, 260 + row * 420, 3000, 300);
        connect(Check1[code], &ui::CheckBox::Click, this, [this, code] { Check1_Click(code); });
    }
    // Below box 17, the last of the third column.
    txtDCOMRCSERVC = field(fraComerServ, "txtDCOMRCSERVC", u"TB_POSTOCOMRCSERVC", u"DCOMRCSERVC",
                           6640, 260 + 4 * 420 + 360, 3000, Qt::AlignLeft | Qt::AlignVCenter);
    // The boxes stand in columns by code; Tab goes along the rows, as the operator reads them.
    QWidget* previous = Check1[1];
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column)
            if (const int code = column * 6 + row + 1; code <= 17 && code > 1) {
                setTabOrder(previous, Check1[code]);
                previous = Check1[code];
            }
    setTabOrder(previous, txtDCOMRCSERVC);
    txtDCOMRCSERVC->setEnabled(false);
    ui::onKeyPress(txtDCOMRCSERVC, common::Trocar_Apostrofo);

    // Field rules.
    numberField(txtTotal);
    struct Journey {
        QLineEdit* box;
        int limit;
        const char* wrong;
        const char* required;
    };
    const Journey journeys[] = {
        {txtNHORASJORNDDIA, 24,
         "Preenchimento Incorreto do Número de Horas de Jornada de Trabalho.",
         "Preenchimento Obrigatório do Número de Horas de Jornada de Trabalho."},
        {txtNDIASJORNDMES, 31,
         "Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Mês.",
         "Preenchimento Obrigatório do Número de Dias de Jornada de Trabalho por Mês."},
        {txtNDOASJORNDANO, 365,
         "Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Ano.",
         "Preenchimento Obrigatório do Número de Dias de Jornada de Trabalho por Ano."},
    };
    for (const Journey& j : journeys) {
        ui::onValidate(j.box, [j](bool& cancel) {
            const long long value = wholeValue(j.box->text());
            QString message;
            if (value > j.limit)
                message = QString::fromUtf8(j.wrong);
            else if (j.box->text().isEmpty())
                message = QString::fromUtf8(j.required);
            else if (value == 0) // a full box is never called empty
                message = QStringLiteral("%1 Informe um número de 1 a %2.")
                              .arg(QString::fromUtf8(j.wrong))
                              .arg(j.limit);
            if (message.isEmpty())
                return;
            cancel = true;
            fieldError(message, j.box);
        });
    }
    for (ui::MaskEdBox* box : {mskHINICIFUNCM, mskHTERMNFUNCM}) {
        ui::onValidate(box, [box](bool& cancel) {
            if (box->ClipText().isEmpty() || !timeWrong(box))
                return;
            cancel = true;
            fieldError(kTimeWrong, box);
        });
    }
    ui::onValidate(txtQAREATERRN, [this](bool& cancel) {
        const QString text = txtQAREATERRN->text().trimmed();
        if (!text.isEmpty() && decimalValue(text) >= 1)
            return;
        cancel = true;
        fieldError(text.isEmpty()
                       ? QStringLiteral("Preenchimento Obrigatório da Área Total do Terreno")
                       : kLandAreaBelowOne,
                   txtQAREATERRN);
    });
    // The total is added up as a count is left for another field; giving the edit up (Cancelar,
    // Esc) adds nothing, so that a total of zero is not told over it.
    const auto addUp = [this] {
        if (!ui::leftToGiveUp())
            total();
    };
    ui::onLostFocus(txtQFUNCNADMNS, addUp);
    ui::onLostFocus(txtQFUNCNOPERC, addUp);
    connect(txtTotal, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() || wholeValue(text) != 0)
            return;
        tellLeadingTo(kNoStaff, txtQFUNCNADMNS);
    });
}

void frmVurez::total() {
    if (txtQFUNCNADMNS->text().isEmpty())
        return;
    txtTotal->setText(
        QString::number(wholeValue(txtQFUNCNOPERC->text()) + wholeValue(txtQFUNCNADMNS->text())));
}

QList<QWidget*> frmVurez::editingFrames() const {
    return {fraClassi,   fraAreas,     fraJornadadeTrabalho,
            fra1,        fraNumeroFun, fraLocalizacaodaAtividade,
            fraComerServ};
}

void frmVurez::setEditing(bool editing) {
    // The class frame is opened by the class lock only.
    for (QWidget* frame : editingFrames())
        if (frame != fraClassi || !editing)
            frame->setEnabled(editing);
}

QWidget* frmVurez::firstField() const {
    return txtQAREATERRN;
}

bool frmVurez::classLock() {
    const QVariant poco = dbVurez().scalar(
        QStringLiteral("SELECT NPOCO FROM MUNCPPOCO WHERE NMUNCP = ?"), {statement().NMUNCP});
    if (poco.isNull() || poco.toInt() <= 0)
        return false;
    optClasse[3]->setValue(true);
    fraClassi->setEnabled(false);
    return true;
}

void frmVurez::beganEdit(Operation op) {
    const bool locked = classLock();
    if (!locked)
        fraClassi->setEnabled(true);
    if (op == Operation::Include) {
        focusField(locked ? static_cast<QWidget*>(txtQAREATERRN) : optClasse[0]);
        LocalAtividade = QStringLiteral("U");
    } else {
        focusField(txtQAREATERRN);
        for (int i = 0; i < 4; ++i)
            if (optLocAtiv[i]->isChecked())
                LocalAtividade = kZonas.at(i);
    }
}

void frmVurez::optClasse_Click() {
    for (int i = 0; i < 4; ++i) {
        if (optClasse[i]->isChecked()) {
            ClasseABNT = i;
            return;
        }
    }
}

void frmVurez::optLocAtiv_Click() {
    for (int i = 0; i < 4; ++i) {
        if (optLocAtiv[i]->isChecked()) {
            LocalAtividade = kZonas.at(i);
            return;
        }
    }
}

// Whichever box changed, "Outros" decides whether its description is open; the keys go to the
// description only when "Outros" itself became ticked, and stay in the box clicked otherwise.
void frmVurez::Check1_Click(int code) {
    if (!cmdOk->isEnabled())
        return;
    if (Check1[17]->value() != 0) {
        txtDCOMRCSERVC->setEnabled(true);
        if (code == 17)
            focusField(txtDCOMRCSERVC);
    } else {
        txtDCOMRCSERVC->setEnabled(false);
        txtDCOMRCSERVC->clear();
    }
}

void frmVurez::loadRecord() {
    ui::forgetStoredIn(this);
    Carregar_Vurez();
    Carregar_ComrcServc();
}

void frmVurez::clearRecord() {
    for (int code = 1; code <= 17; ++code)
        Check1[code]->setValue(0);
}

void frmVurez::Carregar_Vurez() {
    const ShownStatement& s = statement();
    const db::Recordset row =
        dbVurez().query(QStringLiteral("SELECT * FROM TB_VUREZ WHERE NMUNCP = ? AND NSEQNC = ?"),
                        {s.NMUNCP, s.NSEQNC});
    if (row.isEmpty())
        throw db::EngineError(db::kUnexpectedEngineError,
                              QStringLiteral("A declaração não tem seus dados gerais."));
    auto field = [&](const char* column) { return row.field(QString::fromLatin1(column)); };
    // The class the municipality's wells impose is the rule's, not a stored one.
    if (!classLock()) {
        const db::Field stored = field("ICLASSABNT");
        showOption(optClasse, stored.isNull() ? -1 : stored.toInt(), stored);
    }
    showNumber(txtQAREATERRN, field("QAREATERRN"), Zero::Empty);
    showNumber(txtQAREACONST, field("QAREACONST"), Zero::Empty);
    showNumber(txtQAREAARLIVRE, field("QAREAARLIVRE"), Zero::Empty);
    showNumber(txtQFUNCNADMNS, field("QFUNCNADMNS"), Zero::Empty);
    showNumber(txtQFUNCNOPERC, field("QFUNCNOPERC"), Zero::Empty);
    total();
    showNumber(txtNHORASJORNDDIA, field("NHORASJORNDDIA"), Zero::Empty);
    showNumber(txtNDIASJORNDMES, field("NDIASJORNDMES"), Zero::Empty);
    showNumber(txtNDOASJORNDANO, field("NDIASJORNDANO"), Zero::Empty);
    showTime(mskHINICIFUNCM, field("HINICIFUNCM"));
    showTime(mskHTERMNFUNCM, field("HTERMNFUNCM"));
    const db::Field zona = field("ILOCLZATIVD");
    hasData_ = zona.toString() != QStringLiteral("N");
    // A statement with no data yet takes the zone the form shows.
    if (!zona.isNull() && hasData_) {
        const QString code = zona.toString();
        showOption(optLocAtiv, code.size() == 1 ? static_cast<int>(kZonas.indexOf(code)) : -1,
                   zona);
    }
}

void frmVurez::Carregar_ComrcServc() {
    const ShownStatement& s = statement();
    const db::Recordset rows = dbVurez().query(
        QStringLiteral("SELECT NCOMRCSERVC, AINFRM, DCOMRCSERVC FROM TB_POSTOCOMRCSERVC WHERE "
                       "NMUNCP = ? AND NSEQNC = ? ORDER BY NCOMRCSERVC"),
        {s.NMUNCP, s.NSEQNC});
    for (int r = 0; r < rows.recordCount(); ++r) {
        const int code = rows.at(r, 0).toInt();
        if (code < 1 || code > 17)
            continue; // no box for it: the save leaves it as it is
        Check1[code]->setValue(1);
        // Its row is written back as it was read while the box stays ticked (and, for the
        // last, its text is untouched).
        ui::holdStored(Check1[code], QVariantList{rows.at(r, 1).value(), rows.at(r, 2).value()});
        if (code == 17)
            showText(txtDCOMRCSERVC, rows.at(r, 2));
    }
}

bool frmVurez::Consistir_Vurez() {
    auto empty = [](const QLineEdit* box) { return box->text().isEmpty(); };
    const QString required = QStringLiteral("Preenchimento Obrigatório d");
    // Everything stored is checked here again, whatever the leave checks let through: no field
    // need have been left before Ok.
    return runChecks({
        {[&] { return empty(txtQAREATERRN); },
         required + QStringLiteral("a Área Total do Terreno."), txtQAREATERRN},
        {[&] { return decimalValue(txtQAREATERRN->text()) < 1; }, kLandAreaBelowOne, txtQAREATERRN},
        {[&] { return empty(txtQAREACONST); }, required + QStringLiteral("a Área Construída."),
         txtQAREACONST},
        {[&] { return empty(txtQAREAARLIVRE); },
         required + QStringLiteral("a Área de Atividade ao Ar Livre."), txtQAREAARLIVRE},
        {[&] {
             return decimalValue(txtQAREAARLIVRE->text()) > decimalValue(txtQAREATERRN->text());
         },
         QStringLiteral("A Área Livre não deve ser maior que a Área do Terreno."), txtQAREAARLIVRE},
        {[&] { return empty(txtNHORASJORNDDIA); },
         required + QStringLiteral("o Número de Horas de Jornada de Trabalho por Dia."),
         txtNHORASJORNDDIA},
        {[&] { return wholeValue(txtNHORASJORNDDIA->text()) == 0; },
         QStringLiteral("Preenchimento Incorreto do Número de Horas de Jornada de Trabalho por "
                        "Dia: informe um número de 1 a 24."),
         txtNHORASJORNDDIA},
        {[&] { return wholeValue(txtNHORASJORNDDIA->text()) > 24; },
         QStringLiteral(
             "Número de Horas de Jornada de Trabalho por Dia não pode ser maior que 24."),
         txtNHORASJORNDDIA},
        {[&] { return empty(txtNDIASJORNDMES); },
         required + QStringLiteral("o Número de Dias de Jornada de Trabalho por Mês."),
         txtNDIASJORNDMES},
        {[&] { return wholeValue(txtNDIASJORNDMES->text()) == 0; },
         QStringLiteral("Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Mês: "
                        "informe um número de 1 a 31."),
         txtNDIASJORNDMES},
        {[&] { return wholeValue(txtNDIASJORNDMES->text()) > 31; },
         QStringLiteral("Número de Dias de Jornada de Trabalho por Mês não pode ser maior que 31."),
         txtNDIASJORNDMES},
        {[&] { return empty(txtNDOASJORNDANO); },
         required + QStringLiteral("o Número de Dias de Jornada de Trabalho por Ano."),
         txtNDOASJORNDANO},
        {[&] { return wholeValue(txtNDOASJORNDANO->text()) == 0; },
         QStringLiteral("Preenchimento Incorreto do Número de Dias de Jornada de Trabalho por Ano: "
                        "informe um número de 1 a 365."),
         txtNDOASJORNDANO},
        {[&] { return wholeValue(txtNDOASJORNDANO->text()) > 365; },
         QStringLiteral(
             "Número de Dias de Jornada de Trabalho por Ano não pode ser maior que 365."),
         txtNDOASJORNDANO},
        {[&] { return mskHINICIFUNCM->ClipText().isEmpty(); },
         required + QStringLiteral("a Hora Início de Funcionamento."), mskHINICIFUNCM},
        {[&] { return timeWrong(mskHINICIFUNCM); }, kTimeWrong, mskHINICIFUNCM},
        {[&] { return mskHTERMNFUNCM->ClipText().isEmpty(); },
         required + QStringLiteral("a Hora Término de Funcionamento."), mskHTERMNFUNCM},
        {[&] { return timeWrong(mskHTERMNFUNCM); }, kTimeWrong, mskHTERMNFUNCM},
        {[&] { return empty(txtQFUNCNADMNS) && empty(txtQFUNCNOPERC); },
         required + QStringLiteral("o Número de Funcionários Administrativos."), txtQFUNCNADMNS},
        {[&] {
             return wholeValue(txtQFUNCNADMNS->text()) + wholeValue(txtQFUNCNOPERC->text()) == 0;
         },
         kNoStaff, txtQFUNCNADMNS},
        {[&] { return Check1[17]->value() != 0 && empty(txtDCOMRCSERVC); },
         required + QStringLiteral("o Comércio e Serviços Agregados."), txtDCOMRCSERVC},
    });
}

void frmVurez::writeRecord(db::Database& db, Operation op) {
    Q_UNUSED(op);
    // The row and its services are one save: both are written or neither.
    Gravar_Vurez(db);
    Gravar_ComrcServc(db);
}

void frmVurez::Gravar_Vurez(db::Database& db) {
    const ShownStatement& s = statement();
    auto time = [](const ui::MaskEdBox* box) {
        const QTime t = QTime::fromString(box->Text(), QStringLiteral("HH:mm"));
        if (!t.isValid())
            throw db::EngineError(db::kUnexpectedEngineError,
                                  QStringLiteral("Horário inválido: %1").arg(box->Text()));
        return t;
    };
    updateShownRow(
        db,
        QStringLiteral("UPDATE TB_VUREZ SET ICLASSABNT = ?, QAREATERRN = ?, QAREACONST = ?, "
                       "QAREAARLIVRE = ?, QFUNCNADMNS = ?, QFUNCNOPERC = ?, HINICIFUNCM = ?, "
                       "HTERMNFUNCM = ?, NHORASJORNDDIA = ?, NDIASJORNDMES = ?, "
                       "NDIASJORNDANO = ?, ILOCLZATIVD = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
        {kept(buttons(optClasse), ClasseABNT),
         kept(txtQAREATERRN, decimalValue(txtQAREATERRN->text())),
         kept(txtQAREACONST, decimalValue(txtQAREACONST->text())),
         kept(txtQAREAARLIVRE, decimalValue(txtQAREAARLIVRE->text())),
         kept(txtQFUNCNADMNS, wholeValue(txtQFUNCNADMNS->text())),
         kept(txtQFUNCNOPERC, wholeValue(txtQFUNCNOPERC->text())),
         kept(mskHINICIFUNCM, time(mskHINICIFUNCM)), kept(mskHTERMNFUNCM, time(mskHTERMNFUNCM)),
         kept(txtNHORASJORNDDIA, wholeValue(txtNHORASJORNDDIA->text())),
         kept(txtNDIASJORNDMES, wholeValue(txtNDIASJORNDMES->text())),
         kept(txtNDOASJORNDANO, wholeValue(txtNDOASJORNDANO->text())),
         kept(buttons(optLocAtiv), LocalAtividade), s.NMUNCP, s.NSEQNC});
}

void frmVurez::Gravar_ComrcServc(db::Database& db) {
    const ShownStatement& s = statement();
    // The services are stored as the boxes show them: the rows of every box go, and each ticked
    // box's row is written again. A box left as loaded writes its row back as it was read; a
    // stored code no box stands for stays.
    db.execute(QStringLiteral("DELETE FROM TB_POSTOCOMRCSERVC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                              "NCOMRCSERVC BETWEEN 1 AND 17"),
               {s.NMUNCP, s.NSEQNC});
    const auto asRead = [](const QVariant& value) {
        return db::isMissingWord(value) ? db::Param() : db::Param::fromVariant(value);
    };
    for (int code = 1; code <= 17; ++code) {
        if (Check1[code]->value() == 0)
            continue;
        const QVariantList row =
            ui::showsStored(Check1[code]) ? ui::heldValue(Check1[code]).toList() : QVariantList();
        const db::Param description = code == 17      ? kept(txtDCOMRCSERVC, txtDCOMRCSERVC->text())
                                      : row.isEmpty() ? db::Param()
                                                      : asRead(row.value(1));
        db.execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                  "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, ?, ?, ?)"),
                   {s.NMUNCP, s.NSEQNC, row.isEmpty() ? db::Param(s.AINFRM) : asRead(row.value(0)),
                    Check1[code]->property("Tag").toInt(), description});
    }
}

QString frmVurez::successText(Operation op) const {
    return op == Operation::Include ? QStringLiteral("Dados Incluídos com Sucesso.")
                                    : QStringLiteral("Dados Alterados com Sucesso.");
}

} // namespace veq::forms::station
