#pragma once

// Fixture of the leak maintenance form tests: a statement with underground and aboveground
// tanks, compartments, pumps and links, and the ways into the maintenance form.

#include "LeakFixture.h"

#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QPushButton>

namespace veq::test {

using namespace veq::forms::leaks;

// The products offered where nothing narrower applies, in code order.
inline const QStringList& fallbackProducts() {
    static const QStringList list = [] {
        QStringList l;
        for (const char* p : {"Não Identificado",
                              "Gasolina Comum",
                              "Gasolina Aditivada",
                              "Gasolina Premium",
                              "Gasolina Alta Octanagem",
                              "Gasolina Formulada",
                              "Gasolina Tipo A",
                              "Gasolina de Aviação",
                              "Gasolina Especial",
                              "Óleo Diesel Comum",
                              "Óleo Diesel Aditivado",
                              "Óleo Diesel Metropolitano",
                              "Óleo Diesel Interior",
                              "Óleo Diesel S-10",
                              "Óleo Diesel S-50",
                              "Óleo Diesel S-500",
                              "Óleo Diesel Marítimo",
                              "Biodiesel B100",
                              "Álcool Etílico Hidratado Comum",
                              "Álcool Etílico Hidratado Aditivado",
                              "Álcool Etílico Anidro",
                              "Etanol Premium",
                              "Querosene Iluminante",
                              "Gás Natural Veicular",
                              "Gás Liquefeito de Petróleo",
                              "Óleo Lubrificante",
                              "Óleo Lubrificante Usado",
                              "Agente Redutor Líquido Automotivo",
                              "Solvente",
                              "Outros"})
            l << QString::fromUtf8(p);
        return l;
    }();
    return list;
}

inline const QString kGasolina = QStringLiteral("Gasolina Comum");               // 101
inline const QString kDiesel = QStringLiteral("Óleo Diesel Comum");              // 110
inline const QString kAlcool = QStringLiteral("Álcool Etílico Hidratado Comum"); // 120

class LeakFormFixture : public LeakFixture {
protected:
    void SetUp() override {
        LeakFixture::SetUp();
        // Underground: tank 1 (installed 2020-01-01) with compartments 1 (gasoline) and
        // 2 (diesel); tank 2 with compartment 1 (alcohol); tank 3 without compartments.
        // Pump 1 (installed 2024-06-01) linked to 1/1 and 2/1, pump 2 linked to 1/2, pump 3
        // without links.
        addTank(QStringLiteral("S"), 1, QDate(2020, 1, 1));
        addTank(QStringLiteral("S"), 2);
        addTank(QStringLiteral("S"), 3);
        addCompartment(QStringLiteral("S"), 1, 1, 101);
        addCompartment(QStringLiteral("S"), 1, 2, 110);
        addCompartment(QStringLiteral("S"), 2, 1, 120);
        addPump(QStringLiteral("S"), 1, QDate(2024, 6, 1));
        addPump(QStringLiteral("S"), 2);
        addPump(QStringLiteral("S"), 3);
        addLink(QStringLiteral("S"), 1, 1, 1);
        addLink(QStringLiteral("S"), 1, 2, 1);
        addLink(QStringLiteral("S"), 2, 1, 2);
        // Aboveground: reservoir 5 whose compartment 1 holds a subtotal code, compartment 2
        // diesel; unit 7 linked to 5/2.
        addTank(QStringLiteral("A"), 5, QDate(2021, 5, 5));
        addCompartment(QStringLiteral("A"), 5, 1, 119);
        addCompartment(QStringLiteral("A"), 5, 2, 110);
        addPump(QStringLiteral("A"), 7);
        addLink(QStringLiteral("A"), 7, 5, 2);
    }

    frmVurezHistrVazmn& openList(const QString& kind) {
        if (kind == QLatin1String("S"))
            return show<frmVurezHistrVazmnSubtr>();
        return show<frmVurezHistrVazmnAereo>();
    }
    frmVurezHistrVazmnM& form(const QString& kind) {
        if (kind == QLatin1String("S"))
            return ui::instance<frmVurezHistrVazmnSubtrM>();
        return ui::instance<frmVurezHistrVazmnAereoM>();
    }
    // The maintenance form opened by the list's Incluir.
    frmVurezHistrVazmnM& include(const QString& kind = QStringLiteral("S")) {
        auto& list = openList(kind);
        test::click(list.cmdIncluir);
        auto& m = form(kind);
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
    // The maintenance form opened by the list's Alterar on a row.
    frmVurezHistrVazmnM& alter(const QString& kind, int row) {
        auto& list = openList(kind);
        list.fgr1->setRow(row);
        test::click(list.cmdAlterar);
        auto& m = form(kind);
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
    static void setDate(frmVurezHistrVazmnM& m, const QString& ddmmyyyy) {
        m.mskAVAZMN->setText(ddmmyyyy);
    }
    // Fills a complete event of a location (date 10/02/2025, action and situation given).
    static void
    fill(frmVurezHistrVazmnM& m, const QString& location,
         std::initializer_list<std::pair<QComboBox * frmVurezHistrVazmnM::*, QString>> picks) {
        setDate(m, QStringLiteral("10/02/2025"));
        choose(m.cmbILOCAL, location);
        for (const auto& [combo, text] : picks)
            choose(m.*combo, text);
    }
    static std::tuple<bool, bool, bool> okCancelFechar(frmVurezHistrVazmnM& m) {
        return {m.cmdOk->isEnabled(), m.cmdCancelar->isEnabled(), m.cmdFechar->isEnabled()};
    }
    db::Recordset leakRows() {
        return db().query(QStringLiteral("SELECT * FROM TB_POSTOVAZMN ORDER BY ITANQU, AVAZMN, "
                                         "ILOCAL, NTANQU, NCOMPR, NBOMBA"));
    }
};

using M = frmVurezHistrVazmnM;

} // namespace veq::test
