#pragma once

// A containment basin of the aboveground system: a new basin ("Incluir Bacia"), the alteration
// of one ("Alterar Bacia"), or one more reservoir held by a basin ("Incluir Bacia Reservatório").
// A new basin leads straight on to its reservoirs: after each save the basin list is shown, its
// reservoir option chosen and its Incluir pressed, until the user leaves with Fechar or
// Cancelar.

#include "forms/MaintenanceForm.h"
#include "platform/db/Param.h"

#include <QList>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::protection {

class frmBaciaContnM : public MaintenanceForm {
    Q_OBJECT
public:
    frmBaciaContnM();

    QLabel* lblIdentForm = nullptr;
    QGroupBox* fra1 = nullptr;
    QLineEdit* txtNBACIA = nullptr;
    QLineEdit* txtQCONTN = nullptr;
    QWidget* Picture1 = nullptr;
    QComboBox* cmbIREVST = nullptr;
    QWidget* picIREVST = nullptr;
    QLineEdit* txtIREVST = nullptr;
    ui::OptionButton* optSDRENG[2] = {nullptr, nullptr}; // 0 "Sim", 1 "Não"
    QWidget* picDDESTN = nullptr;
    QLineEdit* txtDDESTN = nullptr;
    QGroupBox* fra2 = nullptr;
    QWidget* Picture4 = nullptr;
    QComboBox* cmbNTANQU = nullptr;

    // The drainage answer as text ("Sim", "Não"; empty until set), for the change tracking.
    QString SDRENG;

    // Fills the basin's fields from its row (key: NBACIA).
    void showRecord(const QVariantList& key) override;

    bool Consistir_Bacia();
    bool Consistir_BaciaResrv();

public slots:
    void cmdOk_Click() override;
    void cmbIREVST_Change();
    void optSDRENG_Click(int index);

protected:
    void createBody() override;
    void prepare(bool including) override;
    void trackFields(ui::ChangeTracker& tracker) override;
    bool validate() override { return Consistir_Bacia(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    // The basin's or the reservoir's number taken, by the save under way.
    common::OwnMessages ownMessages() const override;

private:
    bool reservoirMode() const;
    int basinNumber() const;
    int reservoirNumber() const;
    QString lining() const;
    db::Param destination() const;
    // The lining as the save writes it: as stored while its list and its box show it.
    db::Param keptLining() const;
    // The Sim and Não buttons of SDRENG.
    QList<QAbstractButton*> drainageOptions() const;
    void Incluir_Bacia(db::Database& db);
    void Alterar_Bacia();
    void Incluir_BaciaResrv();
    // The list, its reservoir option and its Incluir: the next reservoir of the basin.
    void nextReservoir();
};

} // namespace veq::forms::protection
