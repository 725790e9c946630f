#pragma once

#include "forms/AddressBlock.h"
#include "forms/MaintenanceForm.h"

#include <array>

class QGroupBox;
class QLineEdit;

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::station {

// One distributor or supplier of the statement, for inclusion or alteration from the list
// frmVurezDistrConsl. A statement has at most one distributor ("D"); suppliers ("F") are many.
// A row is identified by NIDENT, which the insert assigns over the whole table.
class frmVurezDistr : public MaintenanceForm {
    Q_OBJECT
public:
    frmVurezDistr();

    QGroupBox* fraEmprs = nullptr;
    QLineEdit* txtNomeEmpresa = nullptr;
    QGroupBox* fraDistrForn = nullptr;
    AddressBlock* block = nullptr;
    QGroupBox* fraTipo = nullptr;
    std::array<ui::OptionButton*, 2> Option1{};

    // "Sim" while the row being altered is the statement's distributor itself.
    QString JaeDistribuidora;

    void prepareInclude() override;
    void showRecord(const QVariantList& key) override;

    bool Consistir_Distribuidora();
    // The postal-code lookup of the block (consscep of AddressBlock.h).
    std::optional<QString> consscep(const QString& cepText, int nmuncp, int* agency = nullptr);
    const QString& tipo() const { return TipoDistrForn; }

public slots:
    void Option1_Click();

protected:
    void createBody() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Distribuidora(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    QString alteredText() const override { return QStringLiteral("Alterado com Sucesso."); }

private:
    bool hasOtherDistributor();
    void selectTipo(bool distribuidora);
    db::Params addressParams() const;
    // The municipality's name (`typedName` when typed), DDD, telephone, fax and e-mail.
    db::Params contactParams(const db::Param& typedName) const;

    QString TipoDistrForn = QStringLiteral("D");
};

} // namespace veq::forms::station
