// The protection's type and frequency lists store the code their entry carries, whatever the
// entry is called: each entry of each list, chosen with the mouse and the keys on an alteration
// and saved by a click on Ok, stores its code, and Alterar shows it chosen again.

#include "ProtectionFixture.h"

#include "forms/EquipmentFields.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"

#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::protection;

namespace {

struct CodedList {
    const char* name;
    QString itanqu;
    QComboBox* frmVurezProtcCatdcM::*list;
    const char* column;
    std::vector<std::pair<QString, QString>> entries; // word, code
};

void PrintTo(const CodedList& c, std::ostream* os) {
    *os << c.name;
}

const CodedList kLists[] = {
    {"UndergroundType",
     QStringLiteral("S"),
     &frmVurezProtcCatdcM::cmbIPROTC,
     "IPROTC",
     {{QStringLiteral("Anodo de Sacrifício"), QStringLiteral("A")},
      {QStringLiteral("Corrente Impressa"), QStringLiteral("C")},
      {QStringLiteral("Outros"), QStringLiteral("O")}}},
    {"AbovegroundType",
     QStringLiteral("A"),
     &frmVurezProtcCatdcM::cmbIPROTC,
     "IPROTC",
     {{QStringLiteral("Primer"), QStringLiteral("P")},
      {QStringLiteral("Primer e Resina Epoxi"), QStringLiteral("R")},
      {QStringLiteral("Outros"), QStringLiteral("O")}}},
    {"Frequency",
     QStringLiteral("S"),
     &frmVurezProtcCatdcM::cmbIFREQNMANTN,
     "IFREQNMANTN",
     {{QStringLiteral("Diária"), QStringLiteral("D")},
      {QStringLiteral("Semanal"), QStringLiteral("S")},
      {QStringLiteral("Quinzenal"), QStringLiteral("Q")},
      {QStringLiteral("Mensal"), QStringLiteral("M")},
      {QStringLiteral("Bimestral"), QStringLiteral("B")},
      {QStringLiteral("Semestral"), QStringLiteral("E")},
      {QStringLiteral("Anual"), QStringLiteral("A")}}},
};

class ProtectionCodesTest : public test::ProtectionFixture,
                            public ::testing::WithParamInterface<CodedList> {
protected:
    frmVurezProtcCatdcM& alter(const QString& itanqu) {
        frmVurezProtcCatdc& list =
            itanqu == QLatin1String("S")
                ? static_cast<frmVurezProtcCatdc&>(show<frmVurezProtcCatdcSubtr>())
                : show<frmVurezProtcCatdcAereo>();
        test::click(list.cmdAlterar);
        auto* form = dynamic_cast<frmVurezProtcCatdcM*>(ui::Form::activeForm());
        EXPECT_TRUE(form);
        return *form;
    }
};

TEST_P(ProtectionCodesTest, EveryEntryStoresItsCodeAndIsChosenAgainByIt) {
    const CodedList& c = GetParam();
    addTank(c.itanqu, 7, QStringLiteral("T7"));
    const QString column = QString::fromLatin1(c.column);
    for (const auto& [word, code] : c.entries) {
        SCOPED_TRACE(word.toStdString());
        // Stored with the list's other first entry, then changed to this one.
        const QString other =
            c.entries.front().second == code ? c.entries.back().second : c.entries.front().second;
        setProtection(c.itanqu, 7, QStringLiteral("S"),
                      column == QLatin1String("IPROTC") ? other : QStringLiteral("A"),
                      column == QLatin1String("IFREQNMANTN") ? other : QStringLiteral("A"));
        db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET DPROTC = NULL"));
        frmVurezProtcCatdcM& m = alter(c.itanqu);
        QComboBox* list = m.*c.list;
        test::choose(list, word);
        if (m.txtDPROTC->isEnabled() && m.txtDPROTC->text().isEmpty())
            test::type(m.txtDPROTC, QStringLiteral("MANTA"));
        dialogs->expectMessage(kAlterado);
        test::click(m.cmdOk);
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT %1 FROM TB_POSTOTANQU WHERE NTANQU = 7").arg(column))
                .toString(),
            code);

        frmVurezProtcCatdcM& again = alter(c.itanqu);
        QComboBox* shown = again.*c.list;
        EXPECT_EQ(shown->currentText(), word);
        EXPECT_EQ(forms::chosenCode(shown), code);
        ui::unloadMdiChildren(area);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryList, ProtectionCodesTest, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
