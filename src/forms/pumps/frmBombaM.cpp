#include "forms/pumps/frmBombaM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/FieldWidgets.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/EquipmentFields.h"
#include "forms/OpenedRow.h"
#include "forms/OwnerFrame.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/pumps/frmBomba.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <set>

namespace veq::forms::pumps {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kOwnerTable = QStringLiteral("TB_POSTOBOMBAPROPR");
const QString kPumpColumn = QStringLiteral("NBOMBA");

void fill(QComboBox* combo, const QString& sql) {
    addEntries(combo, dbVurez().query(sql));
}

// Key of a compartment in the link list: tank, compartment, product.
QVariantList linkOf(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toList();
}

} // namespace

frmBombaM::frmBombaM(const PumpKind& kind) : MaintenanceForm(kind.caption), kind_(kind) {}

EntryForm& frmBombaM::listForm() {
    if (kind_.aereo)
        return ui::instance<frmBombaAereo>();
    return ui::instance<frmBomba>();
}

void frmBombaM::createBody() {
    fraBomba = new QGroupBox(kind_.item, this);
    ui::setGeometryTwips(fraBomba, 172, 480, 9870, 1470);
    label(fraBomba, QStringLiteral("Nº"), 120, 240, 300);
    picNBOMBA = new QWidget(fraBomba);
    ui::setGeometryTwips(picNBOMBA, 420, 240, 600, 285);
    txtNBOMBA = new QLineEdit(picNBOMBA);
    applyColumnRule(txtNBOMBA, u"TB_POSTOBOMBA", u"NBOMBA");
    ui::setGeometryTwips(txtNBOMBA, 0, 0, 600, 285);
    label(fraBomba, QStringLiteral("Identificação"), 1140, 240, 1100);
    txtNIDENT = new QLineEdit(fraBomba);
    applyColumnRule(txtNIDENT, u"TB_POSTOBOMBA", u"NIDENT");
    ui::setGeometryTwips(txtNIDENT, 2280, 240, 3400, 285);
    ui::onKeyPress(txtNIDENT, common::Trocar_Apostrofo);
    label(fraBomba, QStringLiteral("Data de Instalação"), 5800, 240, 1560);
    mskAINSTL = common::maskedBox(common::kDateMask, fraBomba);
    ui::setGeometryTwips(mskAINSTL, 7400, 240, 1200, 285);

    label(fraBomba, QStringLiteral("Válvula de Retenção"), 120, 630, 1700);
    cmbNVALVLRETNC = choiceList(fraBomba);
    ui::setGeometryTwips(cmbNVALVLRETNC, 1860, 630, 3000, 315);
    label(fraBomba, QStringLiteral("Filtro"), 5000, 630, 600);
    cmbNFILTRO = choiceList(fraBomba);
    ui::setGeometryTwips(cmbNFILTRO, 5640, 630, 3000, 315);

    label(fraBomba, QStringLiteral("Data do Último Laudo de Integridade"), 120, 1020, 2900);
    cmbitesteestnq = codedList(fraBomba, testeWords());
    ui::setGeometryTwips(cmbitesteestnq, 3060, 1020, 1800, 315);
    mskATESTEESTNQ = common::maskedBox(common::kDateMask, fraBomba);
    ui::setGeometryTwips(mskATESTEESTNQ, 4980, 1020, 1200, 285);
    mskATESTEESTNQ->setEnabled(false);
    label(fraBomba, QStringLiteral("Proprietário"), 6300, 1020, 1000);
    cmbIPROPR = codedList(fraBomba, proprietarioWords());
    ui::setGeometryTwips(cmbIPROPR, 7380, 1020, 1800, 315);

    fraLigacao = new QGroupBox(QStringLiteral("Ligações aos Compartimentos"), this);
    ui::setGeometryTwips(fraLigacao, 172, 2010, 9870, 1530);
    lstCompr = new QListWidget(fraLigacao);
    ui::setGeometryTwips(lstCompr, 120, 240, 5800, 1170);
    label(fraLigacao, QStringLiteral("Material da Linha"), 6060, 240, 1600);
    cmbNMATRL = choiceList(fraLigacao);
    ui::setGeometryTwips(cmbNMATRL, 6060, 540, 3600, 315);
    if (!kind_.aereo) {
        label(fraLigacao, QStringLiteral("Tipo de Linha"), 6060, 900, 1600);
        cmbILINHA = codedList(fraLigacao, linhaWords());
        ui::setGeometryTwips(cmbILINHA, 7680, 900, 1980, 315);
    }

    fraProp = new QGroupBox(QStringLiteral("Proprietário"), this);
    ui::setGeometryTwips(fraProp, 172, 3600, 9870, 2880);
    prop = new AddressBlock(fraProp, u"TB_POSTOBOMBAPROPR", ownerRules(kind_.aereo), 240);
    fraProp->hide();

    ui::onKeyPress(mskAINSTL, digitsOnly);
    ui::onKeyPress(mskATESTEESTNQ, digitsOnly);
    connect(cmbIPROPR, &QComboBox::currentTextChanged, this, &frmBombaM::cmbIPROPR_Change);
    ui::onLostFocus(cmbitesteestnq, this, &frmBombaM::cmbitesteestnq_LostFocus);
    applyReportDateRule(cmbitesteestnq, mskATESTEESTNQ);
}

void frmBombaM::trackFields(ui::ChangeTracker& t) {
    t.addFields({txtNBOMBA, txtNIDENT, mskAINSTL, cmbNVALVLRETNC, cmbNFILTRO, cmbitesteestnq,
                 mskATESTEESTNQ, cmbIPROPR, cmbNMATRL});
    if (cmbILINHA)
        t.addField(cmbILINHA);
    for (QWidget* field : prop->fields())
        t.addField(field);
    t.addValue([this] { return linkedText(); });
}

void frmBombaM::finishControls() {
    MaintenanceForm::finishControls();
    // Ticking a compartment is a change as soon as it is made.
    connect(lstCompr, &QListWidget::itemChanged, this, [this] { VerificaAlteracao(); });
}

void frmBombaM::loadForm() {
    fill(cmbNVALVLRETNC,
         QStringLiteral(
             "SELECT NVALVLRETNC, DVALVLRETNC FROM DICNRVALVLRETNC ORDER BY NVALVLRETNC"));
    fill(cmbNFILTRO, QStringLiteral("SELECT NFILTRO, DFILTRO FROM DICNRFILTRO ORDER BY NFILTRO"));
    fill(cmbNMATRL, QStringLiteral("SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE "
                                   "IMATRLTANQULINHA = 'L' ORDER BY NMATRL"));
    const ShownStatement& s = statement();
    const db::Recordset rows = dbVurez().query(
        QStringLiteral("SELECT c.NTANQU, c.NCOMPR, c.NCOMBS, COALESCE(p.DCOMBS, "
                       "CAST(NULLIF(c.NCOMBS, 0) AS TEXT)) AS DCOMBS FROM TB_POSTOTANQUCOMPR c "
                       "LEFT JOIN DICNRCOMBS p ON p.NCOMBS = c.NCOMBS WHERE c.NMUNCP = ? AND "
                       "c.NSEQNC = ? AND c.ITANQU = ? ORDER BY c.NTANQU, c.NCOMPR"),
        {s.NMUNCP, s.NSEQNC, kind_.itanqu});
    const QString tank = kind_.aereo ? QStringLiteral("Reservatório") : QStringLiteral("Tanque");
    QSignalBlocker quiet(lstCompr);
    for (int r = 0; r < rows.recordCount(); ++r) {
        auto* item =
            new QListWidgetItem(QStringLiteral("%1 %2 - Compartimento %3 - %4")
                                    .arg(tank, rows.at(r, 0).toString(), rows.at(r, 1).toString(),
                                         rows.at(r, 3).toString()),
                                lstCompr);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, QVariantList{rows.at(r, 0).toInt(), rows.at(r, 1).toInt(),
                                                 rows.at(r, 2).value()});
    }
}

QString frmBombaM::linkedText() const {
    QString text;
    for (int i = 0; lstCompr && i < lstCompr->count(); ++i)
        text +=
            lstCompr->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

bool frmBombaM::setLinked(int ntanqu, int ncompr, bool linked) {
    for (int i = 0; i < lstCompr->count(); ++i) {
        const QVariantList key = linkOf(lstCompr->item(i));
        if (key.value(0).toInt() == ntanqu && key.value(1).toInt() == ncompr) {
            lstCompr->item(i)->setCheckState(linked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

void frmBombaM::prepare(bool including) {
    txtNBOMBA->setReadOnly(!including);
    picNBOMBA->setEnabled(including);
    focusField(including ? static_cast<QWidget*>(txtNBOMBA) : txtNIDENT);
}

void frmBombaM::cmbIPROPR_Change() {
    ownerKindChanged(cmbIPROPR, fraProp);
}

void frmBombaM::cmbitesteestnq_LostFocus() {
    reportConditionLeft(cmbitesteestnq, mskATESTEESTNQ, cmbIPROPR);
}

void frmBombaM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const int nbomba = key.value(0).toInt();
    const db::Params where{s.NMUNCP, s.NSEQNC, kind_.itanqu, nbomba};
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOBOMBA WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = "
                       "? AND NBOMBA = ?"),
        where);
    if (row.isEmpty())
        return;
    auto field = [&](const char* name) { return row.field(QString::fromLatin1(name)); };
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    txtNBOMBA->setText(field("NBOMBA").toString());
    showText(txtNIDENT, field("NIDENT"));
    showDate(mskAINSTL, field("AINSTL"));
    showCode(cmbNVALVLRETNC, field("NVALVLRETNC"));
    showCode(cmbNFILTRO, field("NFILTRO"));
    showReportCondition(cmbitesteestnq, mskATESTEESTNQ, field("ITESTEESTNQ"), field("ATESTEESTNQ"));
    showCode(cmbIPROPR, field("IPROPR"));
    if (ownerRowShown(statement(), chosenCode(cmbIPROPR), kOwnerTable, kPumpColumn, nbomba,
                      kind_.itanqu)) {
        const db::Recordset owner = dbVurez().query(
            QStringLiteral("SELECT * FROM TB_POSTOBOMBAPROPR WHERE NMUNCP = ? AND NSEQNC = ? AND "
                           "ITANQU = ? AND NBOMBA = ?"),
            where);
        if (!owner.isEmpty()) {
            prop->showStored(owner, QStringLiteral("NMUNCPDISTRFORNC"),
                             QStringLiteral("DMUNCPDISTRFORNC"));
            fraProp->setEnabled(true);
            fraProp->show();
        }
    }

    const db::Recordset links = dbVurez().query(
        QStringLiteral("SELECT NTANQU, NCOMPR, NMATRL, ILINHA FROM TB_POSTOBOMBATANQU WHERE "
                       "NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NBOMBA = ?"),
        where);
    QSignalBlocker quiet(lstCompr);
    storedLinks_.clear();
    for (int r = 0; r < links.recordCount(); ++r) {
        setLinked(links.at(r, 0).toInt(), links.at(r, 1).toInt(), true);
        storedLinks_.insert({links.at(r, 0).toInt(), links.at(r, 1).toInt()},
                            {links.at(r, 2).value(), links.at(r, 3).value()});
    }
    if (!links.isEmpty()) {
        showCode(cmbNMATRL, links.at(0, 2));
        if (cmbILINHA)
            showCode(cmbILINHA, links.at(0, 3));
    }
}

QString frmBombaM::numberTaken() const {
    return QStringLiteral("Número %1 já está cadastrado, preencha com outro valor")
        .arg(kind_.aereo ? QStringLiteral("da Unidade de Abastecimento")
                         : QStringLiteral("da Bomba"));
}

common::OwnMessages frmBombaM::ownMessages() const {
    return {{db::kDuplicateKey, numberTaken()}};
}

bool frmBombaM::validate() {
    const ShownStatement& s = statement();
    const bool inserting = including();
    std::set<QString> products;
    int linked = 0;
    for (int i = 0; i < lstCompr->count(); ++i) {
        if (lstCompr->item(i)->checkState() != Qt::Checked)
            continue;
        ++linked;
        products.insert(linkOf(lstCompr->item(i)).value(2).toString());
    }
    const bool aereo = kind_.aereo;
    const QString item =
        aereo ? QStringLiteral("da Unidade de Abastecimento") : QStringLiteral("da Bomba");
    // The dates as the tank's leave checks judge them.
    const QString installError = installDateError(
        mskAINSTL, QStringLiteral("Preenchimento Obrigatório da Data da Instalação"));
    const bool reportDone = chosenCode(cmbitesteestnq) == QLatin1String("R");
    const QString reportError = reportDateError(
        mskATESTEESTNQ, mskAINSTL,
        QStringLiteral("Preenchimento Obrigatório da Data do Último Laudo de Integridade"));
    if (!runChecks({
            {[&] { return txtNBOMBA->text().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Número ") + item, txtNBOMBA},
            // Typed numbers start at 1; a stored one, shown read-only, is saved as it is.
            {[&] { return inserting && wholeNumberIn(txtNBOMBA) == 0; },
             QStringLiteral("Número ") + item + QStringLiteral(" Inválido"), txtNBOMBA},
            {[&] {
                 return inserting &&
                        !dbVurez()
                             .query(QStringLiteral("SELECT NBOMBA FROM TB_POSTOBOMBA WHERE NMUNCP "
                                                   "= ? AND NSEQNC = ? AND ITANQU = ? AND NBOMBA "
                                                   "= ?"),
                                    {s.NMUNCP, s.NSEQNC, kind_.itanqu, wholeNumberIn(txtNBOMBA)})
                             .isEmpty();
             },
             numberTaken(), txtNBOMBA},
            {[&] { return txtNIDENT->text().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório da Identificação."), txtNIDENT},
            {[&] { return !installError.isEmpty(); }, installError, mskAINSTL},
            {[&] { return cmbNVALVLRETNC->currentText().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório da Válvula de Retenção"), cmbNVALVLRETNC},
            {[&] { return cmbNFILTRO->currentText().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Filtro"), cmbNFILTRO},
            {[&] { return chosenCode(cmbitesteestnq).isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório da condição do Último Laudo de Integridade"),
             cmbitesteestnq},
            {[&] { return reportDone && !reportError.isEmpty(); }, reportError, mskATESTEESTNQ},
            {[&] { return chosenCode(cmbIPROPR).isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Tipo do Proprietário"), cmbIPROPR},
            {[&] { return products.size() > 1; },
             QStringLiteral("As Ligações devem ser a Compartimentos de um mesmo Produto."),
             lstCompr},
            {[&] { return linked > 0 && cmbNMATRL->currentText().isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Material da Linha"), cmbNMATRL},
            {[&] { return linked > 0 && cmbILINHA && chosenCode(cmbILINHA).isEmpty(); },
             QStringLiteral("Preenchimento Obrigatório do Tipo de Linha"), cmbILINHA},
        }))
        return false;
    return fraProp->isHidden() || checkOwner(*prop);
}

QVariantList frmBombaM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int nbomba = wholeNumberIn(txtNBOMBA);
    const bool report = chosenCode(cmbitesteestnq) == QLatin1String("R");
    // The protection columns of a pump are not entered here: no system, no type.
    db.execute(
        QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, "
                       "NIDENT, AINSTL, NVALVLRETNC, NFILTRO, ATESTEESTNQ, SSISTMPROTC, "
                       "IPROTC, DPROTC, ITESTEESTNQ, IPROPR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, NULL, NULL, ?, ?)"),
        {s.NMUNCP, s.NSEQNC, s.AINFRM, kind_.itanqu, nbomba, txtNIDENT->text(), dateOf(mskAINSTL),
         cmbNVALVLRETNC->currentData().toInt(), cmbNFILTRO->currentData().toInt(),
         report ? dateOf(mskATESTEESTNQ) : QDate(), db::Param::yesNo(false),
         chosenCode(cmbitesteestnq), chosenCode(cmbIPROPR)});
    writeOwnerAndLinks(db, nbomba);
    return {qlonglong(nbomba)};
}

void frmBombaM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    const int nbomba = chave.value(0).toInt();
    const bool report = chosenCode(cmbitesteestnq) == QLatin1String("R");
    updateOpenedRow(
        db,
        QStringLiteral("UPDATE TB_POSTOBOMBA SET NIDENT = ?, AINSTL = ?, NVALVLRETNC = ?, "
                       "NFILTRO = ?, ATESTEESTNQ = ?, ITESTEESTNQ = ?, IPROPR = ? WHERE "
                       "NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NBOMBA = ?"),
        {kept(txtNIDENT, txtNIDENT->text()), kept(mskAINSTL, dateOf(mskAINSTL)),
         kept(cmbNVALVLRETNC, cmbNVALVLRETNC->currentData().toInt()),
         kept(cmbNFILTRO, cmbNFILTRO->currentData().toInt()),
         kept(mskATESTEESTNQ, report ? dateOf(mskATESTEESTNQ) : QDate()),
         kept(cmbitesteestnq, chosenCode(cmbitesteestnq)), kept(cmbIPROPR, chosenCode(cmbIPROPR)),
         s.NMUNCP, s.NSEQNC, kind_.itanqu, nbomba});
    writeOwnerAndLinks(db, nbomba);
}

void frmBombaM::writeOwnerAndLinks(db::Database& db, int nbomba) {
    const ShownStatement& s = statement();
    deleteOwner(db, statement(), kOwnerTable, kPumpColumn, kind_.itanqu, nbomba);
    if (!fraProp->isHidden())
        insertOwner(db, statement(), kOwnerTable, kPumpColumn, kind_.itanqu, nbomba, *prop);
    db.execute(QStringLiteral("DELETE FROM TB_POSTOBOMBATANQU WHERE NMUNCP = ? AND NSEQNC = ? AND "
                              "ITANQU = ? AND NBOMBA = ?"),
               {s.NMUNCP, s.NSEQNC, kind_.itanqu, nbomba});
    const db::Param material = cmbNMATRL->currentData().toInt();
    const db::Param line = db::Param::textOrNull(cmbILINHA ? chosenCode(cmbILINHA) : QString());
    for (int i = 0; i < lstCompr->count(); ++i) {
        if (lstCompr->item(i)->checkState() != Qt::Checked)
            continue;
        const QVariantList link = linkOf(lstCompr->item(i));
        // A link stored before keeps its own material and line while they are untouched.
        const auto stored = storedLinks_.constFind({link.value(0).toInt(), link.value(1).toInt()});
        const bool known = stored != storedLinks_.constEnd();
        const db::Param linkMaterial = known && ui::showsStored(cmbNMATRL)
                                           ? db::Param::fromVariant(stored->first)
                                           : kept(cmbNMATRL, material);
        const db::Param linkLine = !cmbILINHA ? db::Param()
                                   : known && ui::showsStored(cmbILINHA)
                                       ? db::Param::fromVariant(stored->second)
                                       : kept(cmbILINHA, line);
        db.execute(QStringLiteral("INSERT INTO TB_POSTOBOMBATANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                  "NBOMBA, NTANQU, NCOMPR, NMATRL, ILINHA) VALUES (?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)"),
                   {s.NMUNCP, s.NSEQNC, s.AINFRM, kind_.itanqu, nbomba, link.value(0).toInt(),
                    link.value(1).toInt(), linkMaterial, linkLine});
    }
}

} // namespace veq::forms::pumps
