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

// The compartments that feed the chosen pump, by their tank and compartment; the underground
// links also say how the line runs.
DetailDescriptor linksOf(const PumpKind& kind) {
    QList<ListColumn> columns{{QStringLiteral("Nº Tanque"), 1000},
                              {QStringLiteral("Nº do Compartimento"), 1700},
                              {QStringLiteral("Produto Estocado"), 3000},
                              {QStringLiteral("Material da Linha"), 2400}};
    if (!kind.aereo) // Sucção or Pressurizada, read whole.
        columns.append({QStringLiteral("Tipo de Linha"), 1300, ListColumn::FixedWords});
    return {.query =
                QStringLiteral(
                    "SELECT l.NTANQU, l.NCOMPR, COALESCE(p.DCOMBS, NULLIF(c.NCOMBS, 0)) AS DCOMBS, "
                    "COALESCE(m.DMATRL, NULLIF(l.NMATRL, 0)) AS DMATRL%1, l.NTANQU AS KNTANQU, "
                    "l.NCOMPR AS KNCOMPR FROM TB_POSTOBOMBATANQU l "
                    "LEFT JOIN TB_POSTOTANQUCOMPR c ON c.NMUNCP = l.NMUNCP AND "
                    "c.NSEQNC = l.NSEQNC AND c.ITANQU = l.ITANQU AND c.NTANQU = l.NTANQU AND "
                    "c.NCOMPR = l.NCOMPR "
                    "LEFT JOIN DICNRCOMBS p ON p.NCOMBS = c.NCOMBS "
                    "LEFT JOIN DICNRMATRLTANQU m ON m.NMATRL = l.NMATRL "
                    "WHERE l.NMUNCP = ? AND l.NSEQNC = ? AND l.ITANQU = ? AND l.NBOMBA = ? "
                    "ORDER BY l.NTANQU, l.NCOMPR")
                    .arg(kind.aereo ? QString() : QStringLiteral(", l.ILINHA")),
            .keyColumns = {QStringLiteral("KNTANQU"), QStringLiteral("KNCOMPR")},
            .columns = columns,
            .formatter = cellText};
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
                .itemTable = QStringLiteral("TB_POSTOBOMBA"),
                .detail = linksOf(kind)}),
      kind_(kind) {}

void frmBomba::createBody() {
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 3240);
    ui::setGeometryTwips(fgrList, 120, 240, 9630, 2880);
    Frame2 = new QGroupBox(QStringLiteral("Ligações aos Compartimentos"), this);
    ui::setGeometryTwips(Frame2, 172, 3780, 9870, 2580);
    ui::setGeometryTwips(makeDetailGrid(Frame2), 120, 240, 9630, 2220);
    dtaList->setFormatter(cellText);
}

QString frmBomba::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídas Todas as Ligações "
                          "da %1 Para os Compartimentos)")
        .arg(kind_.item);
}

void registerPumpForms() {
    registerChainForm<frmBomba>(ChainStep::Bomba);
    registerChainForm<frmBombaAereo>(ChainStep::BombaAereo);
}

} // namespace veq::forms::pumps
