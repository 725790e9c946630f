#pragma once

// Fixture of the stock-control and leak-history tests: the forms fixture's statement, stand-in
// forms for the chain neighbours (pump lists, protection lists), and helpers that register the
// statement's tanks, compartments, pumps, pump links and leak events, and pick list entries.

#include "FormsFixture.h"
#include "StandIn.h"

#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "forms/leaks/LeakKind.h"

#include <QComboBox>
#include <QStringList>

namespace veq::test {

class LeakFixture : public FormsFixture {
protected:
    using ChainStep = forms::ChainStep;

    void SetUp() override {
        FormsFixture::SetUp();
        test::standInFor<ChainStep::Bomba, ChainStep::BombaAereo, ChainStep::ProtcCatdcSubtr,
                         ChainStep::ProtcCatdcAereo>();
    }

    void addTank(const QString& kind, int tank, const QDate& installed = {}) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "NTANQU, AINSTL) VALUES (?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, kind, tank, installed});
    }
    void addCompartment(const QString& kind, int tank, int compartment, int product) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NTANQU, NCOMPR, NCOMBS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, kind, tank, compartment, product});
    }
    void addPump(const QString& kind, int pump, const QDate& installed = {}) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "NBOMBA, AINSTL) VALUES (?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, kind, pump, installed});
    }
    void addLink(const QString& kind, int pump, int tank, int compartment) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBOMBATANQU (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NBOMBA, NTANQU, NCOMPR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, kind, pump, tank, compartment});
    }

    struct Leak {
        QString kind = QStringLiteral("S");
        QDate date{2025, 2, 10};
        QString code = QStringLiteral("T");
        int tank = 0, compartment = 0, pump = 0;
        int product = 101;
        QString dlocal, action = QStringLiteral("Reparo"), situation = QStringLiteral("Finalizada");
    };
    void addLeak(const Leak& l) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOVAZMN (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "AVAZMN, ILOCAL, NTANQU, NCOMPR, NBOMBA, DLOCAL, NCOMBS, "
                                    "DACAO, DACAOSITCA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?)"),
                     {kMuncp, kSeqnc, kDate, l.kind, l.date, l.code, l.tank, l.compartment, l.pump,
                      db::Param::textOrNull(l.dlocal), l.product, db::Param::textOrNull(l.action),
                      db::Param::textOrNull(l.situation)});
    }

    static QStringList items(const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
    static const forms::leaks::LeakKind& kindOf(const QString& itanqu) {
        return itanqu == QLatin1String("S") ? forms::leaks::LeakKind::subterraneo()
                                            : forms::leaks::LeakKind::aereo();
    }
};

} // namespace veq::test
