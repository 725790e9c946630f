#include "forms/pumps/frmBomba.h"

#include "common/SharedState.h"
#include "forms/EquipmentFields.h"
#include "forms/pumps/frmBombaM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>

namespace veq::forms::pumps {

namespace {

QString cellText(const QString& column, const db::Field& value) {
    const QString name = column.toUpper();
    if (name == QLatin1String("IPROPR"))
        return wordOf(proprietarioWords(), value.toString());
    if (name == QLatin1String("ILINHA"))
        return wordOf(linhaWords(), value.toString());
    if (name == QLatin1String("AINSTL") || name == QLatin1String("ATESTEESTNQ"))
        return shortDateText(value.toDate());
    return value.toString();
}

} // namespace

frmBomba::frmBomba(const PumpKind& kind)
    : ListForm(kind.step, kind.caption,
               {.query = QStringLiteral(
                    "SELECT b.NBOMBA AS CHAVE, b.NBOMBA, b.NIDENT, b.AINSTL, "
                    "COALESCE(v.DVALVLRETNC, NULLIF(b.NVALVLRETNC, 0)) AS DVALVLRETNC, "
                    "COALESCE(f.DFILTRO, NULLIF(b.NFILTRO, 0)) AS DFILTRO, "
                    "b.ATESTEESTNQ, b.IPROPR FROM TB_POSTOBOMBA b "
                    "LEFT JOIN DICNRVALVLRETNC v ON b.NVALVLRETNC = v.NVALVLRETNC "
                    "LEFT JOIN DICNRFILTRO f ON b.NFILTRO = f.NFILTRO "
                    "WHERE b.NMUNCP = ? AND b.NSEQNC = ? AND b.ITANQU = ? ORDER BY b.NBOMBA"),
                .moreParams = {kind.itanqu},
                .keyColumns = {QStringLiteral("CHAVE")},
                .columns = {{QStringLiteral("Nº"), 600},
                            {QStringLiteral("Identificação"), 1500},
                            {QStringLiteral("Data de Instalação"), 1440},
                            {QStringLiteral("Válvula de Retenção"), 1800},
                            {QStringLiteral("Filtro"), 1500},
                            {QStringLiteral("Data do Último Laudo de Integridade"), 1800},
                            {QStringLiteral("Proprietário"), 975, ListColumn::FixedWords}},
                .maintenanceForm = kind.aereo ? formOf<frmBombaAereoM> : formOf<frmBombaM>,
                .itemTable = QStringLiteral("TB_POSTOBOMBA")}),
      kind_(kind) {
    linkChoice = makeChoice();
}

void frmBomba::createBody() {
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 3240);
    ui::setGeometryTwips(fgrList, 120, 240, 9630, 2880);
    Frame2 = new QGroupBox(QStringLiteral("Ligações aos Compartimentos"), this);
    ui::setGeometryTwips(Frame2, 172, 3780, 9870, 2580);
    fgrVurezBombaCompar = new ui::FlexGrid(Frame2);
    ui::setGeometryTwips(fgrVurezBombaCompar, 120, 240, 9630, 2220);
    dtaVurezBombaCompar = new ui::DataControl(this);
    dtaVurezBombaCompar->bind(fgrVurezBombaCompar);
    dtaVurezBombaCompar->setFormatter(cellText);
    linkChoice->follow(fgrVurezBombaCompar);
    dtaList->setFormatter(cellText);
}

QString frmBomba::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídas Todas as Ligações "
                          "da %1 Para os Compartimentos)")
        .arg(kind_.item);
}

void frmBomba::rowChanged() {
    if (!fgrVurezBombaCompar)
        return;
    QStringList captions{QStringLiteral("Nº Tanque"), QStringLiteral("Nº do Compartimento"),
                         QStringLiteral("Produto Estocado"), QStringLiteral("Material da Linha")};
    if (!kind_.aereo)
        captions << QStringLiteral("Tipo de Linha");
    const QVariantList key = currentKey();
    if (key.isEmpty()) {
        // No pump chosen: the headings tell what the list will hold.
        fgrVurezBombaCompar->setRows(1);
        fgrVurezBombaCompar->setCols(int(captions.size()));
        for (int c = 0; c < captions.size(); ++c)
            fgrVurezBombaCompar->setTextMatrix(0, c, captions[c]);
        sizeLinkColumns();
        return;
    }
    const ShownStatement& s = statement();
    dtaVurezBombaCompar->setDatabase(&dbVurez());
    QString sql = QStringLiteral(
        "SELECT l.NTANQU, l.NCOMPR, COALESCE(p.DCOMBS, NULLIF(c.NCOMBS, 0)) AS DCOMBS, "
        "COALESCE(m.DMATRL, NULLIF(l.NMATRL, 0)) AS DMATRL%1, l.NTANQU AS KNTANQU, "
        "l.NCOMPR AS KNCOMPR FROM TB_POSTOBOMBATANQU l "
        "LEFT JOIN TB_POSTOTANQUCOMPR c ON c.NMUNCP = l.NMUNCP AND c.NSEQNC = l.NSEQNC AND "
        "c.ITANQU = l.ITANQU AND c.NTANQU = l.NTANQU AND c.NCOMPR = l.NCOMPR "
        "LEFT JOIN DICNRCOMBS p ON p.NCOMBS = c.NCOMBS "
        "LEFT JOIN DICNRMATRLTANQU m ON m.NMATRL = l.NMATRL "
        "WHERE l.NMUNCP = ? AND l.NSEQNC = ? AND l.ITANQU = ? AND l.NBOMBA = ? "
        "ORDER BY l.NTANQU, l.NCOMPR");
    sql = sql.arg(kind_.aereo ? QString() : QStringLiteral(", l.ILINHA"));
    dtaVurezBombaCompar->setRecordSource(sql,
                                         {s.NMUNCP, s.NSEQNC, kind_.itanqu, key.value(0).toInt()});
    dtaVurezBombaCompar->setCaptions(captions);
    dtaVurezBombaCompar->setKeyColumns({QStringLiteral("KNTANQU"), QStringLiteral("KNCOMPR")});
    // A link chosen under another pump is none of this one's.
    linkChoice->setScope(key);
    linkChoice->refill([this] { dtaVurezBombaCompar->Refresh(); },
                       ui::ListChoice::View::ChosenInView);
    sizeLinkColumns();
}

void frmBomba::sizeLinkColumns() {
    const int widths[] = {1000, 1700, 3000, 2400, 1300};
    for (int c = 0; c < fgrVurezBombaCompar->Cols(); ++c) {
        fgrVurezBombaCompar->setColWidth(c, widths[c]);
        fgrVurezBombaCompar->setFixedAlignment(c, ui::FlexGrid::CenterCenter);
    }
    // Sucção or Pressurizada, read whole.
    if (!kind_.aereo)
        fgrVurezBombaCompar->setWholeValues(4);
}

void registerPumpForms() {
    registerChainForm<frmBomba>(ChainStep::Bomba);
    registerChainForm<frmBombaAereo>(ChainStep::BombaAereo);
}

} // namespace veq::forms::pumps
