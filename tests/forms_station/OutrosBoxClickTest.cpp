#include "StationFixture.h"

#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/station/frmVurez.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <tuple>
#include <vector>

namespace veq::test {

namespace {

using forms::leaks::frmVurezContrEstq;
using forms::station::frmVurez;

// A form of boxes with "Outros" ticked and its description stored, opened and altered: a click
// on another box, then Space, as the operator ticks a box back. The keys stay where he clicked:
// the box toggles back, the description keeps its text, and Ok stores the boxes and the
// description as the screen shows them.
struct OutrosForm {
    const char* name;
    // Writes the stored rows, "Outros" ticked with a description.
    void (*store)(db::Database&);
    // The form, set up to be shown on the statement; the test shows it and presses Alterar.
    forms::SingleRecordForm& (*form)();
    // The other boxes, as the operator reads them on the screen, and how many they are.
    std::vector<ui::CheckBox*> (*others)();
    int otherBoxes;
    QLineEdit* (*description)();
    QPushButton* (*ok)();
    const char* success;
    // Every stored column the boxes and the description fill holds what the screen shows.
    void (*expectStoredAsShown)(db::Database&);
};
void PrintTo(const OutrosForm& c, std::ostream* os) {
    *os << c.name;
}

frmVurez& generalData() {
    return ui::instance<frmVurez>();
}

void storeGeneralData(db::Database& db) {
    db.execute(QStringLiteral(
        "UPDATE TB_VUREZ SET ICLASSABNT = 1, QAREATERRN = 100, QAREACONST = 40, "
        "QAREAARLIVRE = 50, QFUNCNADMNS = 1, QFUNCNOPERC = 5, HINICIFUNCM = '06:00', "
        "HTERMNFUNCM = '22:00', NHORASJORNDDIA = 8, NDIASJORNDMES = 22, NDIASJORNDANO = 250, "
        "ILOCLZATIVD = 'R'"));
    db.execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                              "NCOMRCSERVC, DCOMRCSERVC) SELECT NMUNCP, NSEQNC, AINFRM, 3, NULL "
                              "FROM TB_VUREZ UNION ALL SELECT NMUNCP, NSEQNC, AINFRM, 17, "
                              "'ALUGUEL DE VAGAS' FROM TB_VUREZ"));
}

void expectServicesAsShown(db::Database& db) {
    const db::Recordset rows = db.query(QStringLiteral(
        "SELECT NCOMRCSERVC, DCOMRCSERVC FROM TB_POSTOCOMRCSERVC ORDER BY NCOMRCSERVC"));
    QStringList stored;
    for (int r = 0; r < rows.recordCount(); ++r)
        stored << rows.at(r, 0).toString() + u'=' + rows.at(r, 1).toString();
    QStringList shown;
    for (int code = 1; code <= 17; ++code)
        if (generalData().Check1[code]->value())
            shown << QString::number(code) + u'=' +
                         (code == 17 ? generalData().txtDCOMRCSERVC->text() : QString());
    EXPECT_EQ(stored.join(u' ').toStdString(), shown.join(u' ').toStdString());
}

frmVurezContrEstq& stockControl() {
    return ui::instance<frmVurezContrEstq>();
}

void storeStockControl(db::Database& db) {
    db.execute(QStringLiteral("INSERT INTO TB_POSTOCONTRESTQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                              "ICONTRESTQUREGUA, ICONTRESTQUOUTRO, DCONTRESTQU, SLMC, SATULZ) "
                              "SELECT NMUNCP, NSEQNC, AINFRM, 'S', 'R', 'O', 'TELEMETRIA', -1, -1 "
                              "FROM TB_VUREZ"));
}

void expectStockAsShown(db::Database& db) {
    const db::Recordset row = db.query(QStringLiteral("SELECT * FROM TB_POSTOCONTRESTQU"));
    ASSERT_EQ(row.recordCount(), 1);
    const frmVurezContrEstq& f = stockControl();
    const std::pair<const char*, int> methods[] = {
        {"ICONTRESTQUREGUA", 0}, {"ICONTRESTQUHIDRL", 1}, {"ICONTRESTQUELETR", 2},
        {"ICONTRESTQUOUTRO", 3}, {"ICONTRESTQUPNEMT", 5}, {"ICONTRESTQUMAGNT", 6}};
    for (const auto& [column, box] : methods)
        EXPECT_EQ(row[QString::fromLatin1(column)].isNull(), f.Check[box]->value() == 0) << column;
    EXPECT_EQ(row[QStringLiteral("DCONTRESTQU")].toString(), f.txtDCONTRESTQU->text());
    EXPECT_EQ(row[QStringLiteral("SLMC")].toYesNo(), f.Check[4]->value() == 1);
    EXPECT_EQ(row[QStringLiteral("SATULZ")].toYesNo(), f.optSATULZ[0]->isChecked());
}

const OutrosForm kOutrosForms[] = {
    {"GeneralData", storeGeneralData, []() -> forms::SingleRecordForm& { return generalData(); },
     [] {
         std::vector<ui::CheckBox*> boxes;
         for (int code = 1; code < 17; ++code)
             boxes.push_back(generalData().Check1[code]);
         return boxes;
     },
     16, [] { return generalData().txtDCOMRCSERVC; }, [] { return generalData().cmdOk; },
     "Dados Alterados com Sucesso.", expectServicesAsShown},
    {"StockControl", storeStockControl,
     []() -> forms::SingleRecordForm& {
         frmVurezContrEstq& f = stockControl();
         f.Tipo = QStringLiteral("S");
         return f;
     },
     [] {
         const auto& box = stockControl().Check;
         return std::vector<ui::CheckBox*>{box[0], box[1], box[2], box[5], box[6], box[4]};
     },
     6, [] { return stockControl().txtDCONTRESTQU; }, [] { return stockControl().cmdOk; },
     "Dados alterados com Sucesso.", expectStockAsShown},
};

// Each form with each of its other boxes, by its place on the screen.
std::vector<std::tuple<OutrosForm, int>> everyOtherBox() {
    std::vector<std::tuple<OutrosForm, int>> all;
    for (const OutrosForm& form : kOutrosForms)
        for (int box = 0; box < form.otherBoxes; ++box)
            all.emplace_back(form, box);
    return all;
}

class OutrosBoxClick : public StationFixture,
                       public ::testing::WithParamInterface<std::tuple<OutrosForm, int>> {};

TEST_P(OutrosBoxClick, KeepsTheKeysInTheBoxClicked) {
    const auto& [c, place] = GetParam();
    c.store(db());
    forms::SingleRecordForm& form = c.form();
    showHanded(form);
    click(form.cmdAlterar);
    ASSERT_TRUE(form.isLoaded());
    ui::CheckBox* box = c.others().at(static_cast<size_t>(place));
    QLineEdit* description = c.description();
    const QString described = description->text();
    ASSERT_FALSE(described.isEmpty());
    const int was = box->value();

    clickBox(box);
    EXPECT_EQ(box->value(), 1 - was);
    EXPECT_EQ(QApplication::focusWidget(), box);
    typeWhereTheKeysGo(QStringLiteral(" "));
    EXPECT_EQ(box->value(), was) << box->text().toStdString();
    EXPECT_EQ(description->text(), described);
    EXPECT_EQ(QApplication::focusWidget(), box);

    dialogs->expectMessage(QString::fromUtf8(c.success));
    click(c.ok());
    dialogs->verifyDone();
    c.expectStoredAsShown(db());
}

INSTANTIATE_TEST_SUITE_P(Outros, OutrosBoxClick, ::testing::ValuesIn(everyOtherBox()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Box" +
                                    std::to_string(std::get<1>(info.param) + 1);
                         });

} // namespace

} // namespace veq::test
