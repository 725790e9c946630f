#pragma once

// The compressor's and the dispenser's maintenance form: the item, its owner row and its links
// to the statement's batteries, in four modes ("Incluir <item>", "Alterar <item>",
// "Incluir Ligação", "Alterar Ligação").
//
// A new item takes two Oks: the first stores the item (and its owner row) and leaves the form
// with the item locked and the battery section shown (cadstparcl = Pending); the second stores
// its first battery link, goes back to the list and, through the list's link Incluir, reopens the
// form for the item's next link (cadstparcl = Done). While the first link is pending the form
// can only be left by storing it.

#include "forms/gas/GasItemForm.h"

#include <functional>

namespace veq::forms::gas {

class GasEquipList;

inline const QString kFirstLinkPending = QStringLiteral(
    "Falta ligar o novo item a uma bateria: escolha a bateria e o material da linha e confirme "
    "com Ok. A janela só fecha depois disso.");

// The words that differ between the compressor and the dispenser.
struct EquipWords {
    QString identLabel;     // lblIdentForm
    QString dddMessage;     // owner frame's DDD refusal
    QString numberRequired; // number empty
    QString numberTaken;    // number already in the statement
    bool nozzles = false;   // the dispenser's nozzle count
    bool datesDriveOk = false;
};

class GasEquipForm : public GasItemForm {
    Q_OBJECT
public:
    enum Cadastro { Fresh = 2, Pending = -1, Done = 0 };

    QLineEdit* txtNIDENT = nullptr;
    QLineEdit* txtNBICOS = nullptr; // the dispenser's only
    QGroupBox* fraBateria = nullptr;
    QComboBox* cmbNBATRI = nullptr;
    QComboBox* cmbDMATRILINHA = nullptr;
    int cadstparcl = Fresh;

    // Shows a stored link (Alterar Ligação): its battery and its line material.
    void showLink(int nbatri, int nmatrl);

public slots:
    void cmdOk_Click() override;

protected:
    GasEquipForm(const GasKind& kind, EquipWords words);

    virtual GasEquipList& equipList() = 0;

    void createItemFields() override;
    void fillItemFields(const db::Recordset& row) override;
    bool datesDriveOk() const override { return words_.datesDriveOk; }
    void trackFields(ui::ChangeTracker& tracker) override;
    void finishControls() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void loadForm() override;
    void prepare(bool including) override;
    bool validate() override { return itemChecks(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    // The item's number taken, or a battery already linked, by the save under way.
    common::OwnMessages ownMessages() const override;

private:
    void Carregar_Tela();
    bool Consistir_Equipamento();
    bool Consistir_Ligacao();
    bool materialChosen();
    void Incluir_Equipamento(db::Database& db);
    void Alterar_Equipamento(db::Database& db);
    void insertLink(db::Database& db);
    // The checks of a save of the item (its owner's too, when shown) and of a link: the forms'
    // step in the one save routine (ui::saveForm).
    bool itemChecks();
    bool linkChecks();
    void includeItem();
    // The one save routine with `checks`, one transaction running `write`; once committed, `done`
    // is shown and the list comes back. A refused or failed save leaves the form as it is.
    void saveThenList(const std::function<bool()>& checks, const std::function<void()>& write,
                      const QString& done, const QVariantList& linkSaved = {});
    void alterItem();
    void Incluir_Ligacao();
    void Alterar_Ligacao();
    bool linkSectionShown() const;
    int chosenBattery() const;
    int chosenMaterial() const;

    EquipWords words_;
};

} // namespace veq::forms::gas
