#pragma once

#include "FormsFixture.h"

#include "forms/AddressBlock.h"
#include "forms/gas/GasEquipForm.h"
#include "forms/gas/GasEquipList.h"
#include "forms/gas/GasItemForm.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>
#include <string>

namespace veq::test {

enum class Gas { Battery, Compressor, Dispenser };

inline std::string gasFormName(Gas form) {
    switch (form) {
    case Gas::Battery:
        return "Battery";
    case Gas::Compressor:
        return "Compressor";
    case Gas::Dispenser:
        return "Dispenser";
    }
    return {};
}
inline void PrintTo(Gas form, std::ostream* os) {
    *os << gasFormName(form);
}

class GasFixture : public FormsFixture {
protected:
    // A new item of the form, every field valid, owned by others.
    forms::gas::GasItemForm& openFilled(Gas form) {
        using namespace forms::gas;
        GasItemForm* m = nullptr;
        if (form == Gas::Battery) {
            click(show<frmVurezGasBatri>().cmdIncluir);
            auto& battery = ui::instance<frmVurezGasBatriM>();
            battery.txtQCILND->setText(QStringLiteral("8"));
            m = &battery;
        } else {
            GasEquipList& list = form == Gas::Compressor
                                     ? static_cast<GasEquipList&>(show<frmVurezGasCompr>())
                                     : show<frmVurezGasBomba>();
            list.chooseOperation(0);
            click(list.cmdIncluir);
            GasEquipForm& item = form == Gas::Compressor
                                     ? static_cast<GasEquipForm&>(ui::instance<frmVurezGasComprM>())
                                     : ui::instance<frmVurezGasBombaM>();
            item.txtNIDENT->setText(QStringLiteral("GNV-1"));
            if (item.txtNBICOS)
                item.txtNBICOS->setText(QStringLiteral("4"));
            m = &item;
        }
        EXPECT_TRUE(m->isLoaded());
        m->txtNumero->setText(QStringLiteral("7"));
        m->mskAINSTL->setText(QStringLiteral("01/02/2020"));
        choose(m->cmbIPROPR, QStringLiteral("Outros"));
        choose(m->cmbISITCA, QStringLiteral("Em Uso"));
        fillOwner(*m);
        return *m;
    }

    // Rows written straight into the tables, for the lists and the deletions.
    void addBattery(int n, const char* owner = "P") {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, "
                                    "AINSTL, QCILND, AMANTNULTMA, IPROPR, ISITCA) VALUES "
                                    "(?, ?, ?, ?, ?, 4, NULL, ?, 'A')"),
                     {kMuncp, kSeqnc, kDate, n, QDate(2020, 1, 10), owner});
    }
    void addItem(const QString& table, const QString& key, int n, const char* owner = "P") {
        const bool nozzles = table == QLatin1String("TB_POSTOGASBOMBA");
        db().execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, NIDENT, AINSTL, "
                                    "%3AMANTNULTMA, IPROPR, ISITCA) VALUES (?, ?, ?, ?, 'ID', ?, "
                                    "%4NULL, ?, 'A')")
                         .arg(table, key, nozzles ? QStringLiteral("NBICO, ") : QString(),
                              nozzles ? QStringLiteral("2, ") : QString()),
                     {kMuncp, kSeqnc, kDate, n, QDate(2020, 1, 10), owner});
    }
    void addLink(const QString& table, const QString& key, int n, int battery, int material) {
        db().execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2, NBATRI, NMATRL) "
                                    "VALUES (?, ?, ?, ?, ?, ?)")
                         .arg(table, key),
                     {kMuncp, kSeqnc, kDate, n, battery, material});
    }
    QVariant value(const QString& sql, const db::Params& params = {}) {
        return db().scalar(sql, params);
    }

    // A valid owner of a municipality of the home state, with its postal code.
    static void fillOwner(forms::gas::GasItemForm& f) {
        forms::AddressBlock& o = *f.owner;
        o.txtDRAZAOSOCIL->setText(QStringLiteral("DONO SA"));
        o.txtDCONTT->setText(QStringLiteral("JOSE"));
        o.txtDLOGRD->setText(QStringLiteral("RUA A"));
        o.txtNLOGRD->setText(QStringLiteral("10"));
        o.txtCCEP->setText(QStringLiteral("01000000"));
        chooseMunicipality(o, QStringLiteral("SÃO PAULO"));
        o.txtNDDD->setText(QStringLiteral("011"));
        o.txtNTELFN->setText(QStringLiteral("34567890"));
    }
    static void chooseMunicipality(forms::AddressBlock& o, const QString& name) {
        o.fillMunicipalities();
        const int index = o.cmbNMUNCP->findText(name);
        o.cmbNMUNCP->setCurrentIndex(index);
        o.chooseMunicipality(index);
    }
};

} // namespace veq::test
