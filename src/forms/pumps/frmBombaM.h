#pragma once

// The pump maintenance form: one pump (underground) or fuelling unit (aboveground) with its
// owner, when owned by others, and its links to the tank compartments that feed it. The linked
// compartments hold one product; every link of the pump has the same line material and, on the
// underground system, the same line type.

#include "forms/MaintenanceForm.h"
#include "forms/pumps/PumpKind.h"

#include <QMap>
#include <QPair>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace veq::ui {
class MaskEdBox;
}
namespace veq::forms {
class AddressBlock;
}

namespace veq::forms::pumps {

class frmBombaM : public MaintenanceForm {
    Q_OBJECT
public:
    frmBombaM() : frmBombaM(PumpKind::underground()) {}

    QGroupBox* fraBomba = nullptr;
    QWidget* picNBOMBA = nullptr;
    QLineEdit* txtNBOMBA = nullptr;
    QLineEdit* txtNIDENT = nullptr;
    ui::MaskEdBox* mskAINSTL = nullptr;
    QComboBox* cmbNVALVLRETNC = nullptr;
    QComboBox* cmbNFILTRO = nullptr;
    QComboBox* cmbitesteestnq = nullptr;
    ui::MaskEdBox* mskATESTEESTNQ = nullptr;
    QComboBox* cmbIPROPR = nullptr;
    QGroupBox* fraLigacao = nullptr;
    QListWidget* lstCompr = nullptr;
    QComboBox* cmbNMATRL = nullptr;
    QComboBox* cmbILINHA = nullptr; // underground only
    QGroupBox* fraProp = nullptr;
    AddressBlock* prop = nullptr;

    const PumpKind& kind() const { return kind_; }
    // Ticks the compartment (tank, compartment) in the link list; false when it is not listed.
    bool setLinked(int ntanqu, int ncompr, bool linked);

    void showRecord(const QVariantList& key) override;
    bool validate() override;

protected:
    explicit frmBombaM(const PumpKind& kind);

    void createBody() override;
    void finishControls() override;
    void loadForm() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    common::OwnMessages ownMessages() const override;

private:
    // "Número da Bomba já está cadastrado…" (of the fuelling unit on the aboveground form).
    QString numberTaken() const;
    void writeOwnerAndLinks(db::Database& db, int nbomba);
    QString linkedText() const;
    void cmbIPROPR_Change();
    void cmbitesteestnq_LostFocus();

    const PumpKind& kind_;
    // The material and line type each stored link held, by its tank and compartment: a link
    // written again while the material and the line are untouched keeps its own.
    QMap<QPair<int, int>, QPair<QVariant, QVariant>> storedLinks_;
};

class frmBombaAereoM : public frmBombaM {
    Q_OBJECT
public:
    frmBombaAereoM() : frmBombaM(PumpKind::aboveground()) {}
};

} // namespace veq::forms::pumps
