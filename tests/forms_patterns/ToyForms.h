#pragma once

// Small forms built on the patterns, over the services table (code and description), so that
// the patterns are tested apart from any real form.

#include "common/SharedState.h"
#include "forms/AddressBlock.h"
#include "forms/ListForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/SingleRecordForm.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLineEdit>

namespace veq::test {

using forms::ChainStep;

// A chain form of one step, with nothing of its own.
template <ChainStep S> class ToyStep : public forms::ChainForm {
public:
    ToyStep() : ChainForm(S, forms::chainStepName(S)) {}
    int loads = 0;
    bool hourglassAtLoad = false;

protected:
    void createBody() override {}
    void loadForm() override {
        ++loads;
        hourglassAtLoad = ui::hourglassShown();
    }
};

// A chain form carrying an owner block, as the tank, pump and gas maintenance forms do.
class ToyOwner : public forms::ChainForm {
public:
    ToyOwner() : ChainForm(ChainStep::Tanqu, QStringLiteral("Proprietário")) {}
    QGroupBox* fraProp = nullptr;
    forms::AddressBlock* block = nullptr;

protected:
    void createBody() override {
        fraProp = new QGroupBox(QStringLiteral("Proprietário"), this);
        ui::setGeometryTwips(fraProp, 172, 600, 9870, 2400);
        block = new forms::AddressBlock(fraProp, u"TB_POSTOTANQUPROPR",
                                        forms::AddressRules::owner(true), 300);
    }
};

class ToyList;

class ToyM : public forms::MaintenanceForm {
public:
    ToyM() : MaintenanceForm(QStringLiteral("Serviço")) {}
    QWidget* picKey = nullptr;
    QLineEdit* txtN = nullptr;
    QLineEdit* txtD = nullptr;
    QString tipo = QStringLiteral("A");

    void showRecord(const QVariantList& key) override {
        const forms::ShownStatement& s = statement();
        const db::Recordset row = forms::dbVurez().query(
            QStringLiteral("SELECT NCOMRCSERVC, DCOMRCSERVC FROM TB_POSTOCOMRCSERVC WHERE "
                           "NMUNCP = ? AND NSEQNC = ? AND NCOMRCSERVC = ?"),
            {s.NMUNCP, s.NSEQNC, key.value(0).toInt()});
        txtN->setText(row.at(0, 0).toString());
        txtD->setText(row.at(0, 1).toString());
    }

protected:
    void createBody() override {
        picKey = new QWidget(this);
        ui::setGeometryTwips(picKey, 200, 600, 1000, 300);
        txtN = new QLineEdit(picKey);
        txtD = new QLineEdit(this);
        ui::setGeometryTwips(txtD, 200, 1000, 3000, 300);
    }
    void trackFields(ui::ChangeTracker& t) override {
        t.addFields({txtN, txtD});
        t.addValue([this] { return tipo; });
    }
    void prepare(bool including) override {
        picKey->setEnabled(including);
        forms::focusField(including ? txtN : txtD);
    }
    bool validate() override {
        return forms::runChecks({
            {[&] { return txtN->text().isEmpty(); }, QStringLiteral("Código obrigatório"), txtN},
            {[&] { return txtD->text().trimmed().isEmpty(); },
             QStringLiteral("Descrição obrigatória"), txtD},
        });
    }
    QVariantList insertRecord(db::Database& db) override {
        const forms::ShownStatement& s = statement();
        db.execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                  "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, ?, ?, ?)"),
                   {s.NMUNCP, s.NSEQNC, s.AINFRM, txtN->text().toInt(), txtD->text()});
        return {txtN->text().toInt()};
    }
    void updateRecord(db::Database& db) override {
        const forms::ShownStatement& s = statement();
        db.execute(QStringLiteral("UPDATE TB_POSTOCOMRCSERVC SET DCOMRCSERVC = ? WHERE NMUNCP = ? "
                                  "AND NSEQNC = ? AND NCOMRCSERVC = ?"),
                   {txtD->text(), s.NMUNCP, s.NSEQNC, chave.value(0).toInt()});
    }
    forms::EntryForm& listForm() override;
};

class ToyList : public forms::ListForm {
public:
    ToyList()
        : ListForm(
              ChainStep::DistrConsl, QStringLiteral("Serviços"),
              {.query = QStringLiteral("SELECT NCOMRCSERVC AS CODIGO, DCOMRCSERVC, NCOMRCSERVC "
                                       "FROM TB_POSTOCOMRCSERVC WHERE NMUNCP = ? AND "
                                       "NSEQNC = ? ORDER BY 1"),
               .keyColumns = {QStringLiteral("NCOMRCSERVC")},
               .columns = {{QStringLiteral("Código"), 900}, {QStringLiteral("Descrição"), 4000}},
               .rememberedRow = ChainStep::ConsmAgua,
               .maintenanceForm = forms::formOf<ToyM>}) {}

protected:
    void createBody() override {}
    void deleteRow(db::Database& db, const QVariantList& key) override {
        const forms::ShownStatement& s = statement();
        db.execute(QStringLiteral("DELETE FROM TB_POSTOCOMRCSERVC WHERE NMUNCP = ? AND NSEQNC = ? "
                                  "AND NCOMRCSERVC = ?"),
                   {s.NMUNCP, s.NSEQNC, key.value(0).toInt()});
    }
};

inline forms::EntryForm& ToyM::listForm() {
    return ui::instance<ToyList>();
}

// A single-record form over the statement's one row of services code 1 (its description).
class ToyRecord : public forms::SingleRecordForm {
public:
    ToyRecord() : SingleRecordForm(ChainStep::Vurez, QStringLiteral("Registro"), WithExcluir) {}
    QGroupBox* fraDados = nullptr;
    QLineEdit* txtD = nullptr;
    QLineEdit* txtE = nullptr;

protected:
    void createBody() override {
        fraDados = new QGroupBox(this);
        ui::setGeometryTwips(fraDados, 172, 600, 9000, 2000);
        txtD = new QLineEdit(fraDados);
        ui::setGeometryTwips(txtD, 200, 300, 3000, 300);
        txtE = new QLineEdit(fraDados);
        ui::setGeometryTwips(txtE, 200, 700, 3000, 300);
    }
    QList<QWidget*> editingFrames() const override { return {fraDados}; }
    QWidget* firstField() const override { return txtD; }
    void loadRecord() override {
        const forms::ShownStatement& s = statement();
        const db::Recordset row = forms::dbVurez().query(
            QStringLiteral("SELECT DCOMRCSERVC FROM TB_POSTOCOMRCSERVC WHERE NMUNCP = ? AND "
                           "NSEQNC = ? AND NCOMRCSERVC = 1"),
            {s.NMUNCP, s.NSEQNC});
        has_ = !row.isEmpty();
        if (has_)
            txtD->setText(row.at(0, 0).toString());
    }
    bool hasRecord() const override { return has_; }
    void clearRecord() override {
        txtD->clear();
        txtE->clear();
    }

public:
    bool validateRecord() override {
        return forms::runChecks({
            {[&] { return txtD->text().trimmed().isEmpty(); },
             QStringLiteral("Descrição obrigatória"), txtD},
            {[&] { return txtE->text() == QStringLiteral("X"); }, QStringLiteral("E inválido"),
             txtE},
        });
    }

protected:
    void writeRecord(db::Database& db, Operation op) override {
        const forms::ShownStatement& s = statement();
        // Two statements, so that a failure of the second shows the first rolled back.
        db.execute(QStringLiteral("DELETE FROM TB_POSTOCOMRCSERVC WHERE NMUNCP = ? AND NSEQNC = ? "
                                  "AND NCOMRCSERVC = 1"),
                   {s.NMUNCP, s.NSEQNC});
        db.execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                  "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, ?, 1, ?)"),
                   {s.NMUNCP, s.NSEQNC, s.AINFRM, txtD->text()});
        lastOperation = op;
    }
    int deleteRecord(db::Database& db) override {
        const forms::ShownStatement& s = statement();
        return db.execute(QStringLiteral("DELETE FROM TB_POSTOCOMRCSERVC WHERE NMUNCP = ? AND "
                                         "NSEQNC = ? AND NCOMRCSERVC = 1"),
                          {s.NMUNCP, s.NSEQNC});
    }

public:
    Operation lastOperation = Operation::Delete;

private:
    bool has_ = false;
};

} // namespace veq::test
