#pragma once

// What the three natural-gas maintenance forms (battery, compressor, dispenser) share: the item
// frame's number, dates, owner type and situation, and the owner frame fraProp with the owner
// row of the item (load, check, write).
//
// The owner frame is an AddressBlock inside fraProp, shown only while the owner type is
// "Outros"; whether it is shown decides whether a save checks and writes the owner row or deletes
// it. A subclass adds its own fields in createItemFields() and names the shared controls as its
// form does (txtNBATRI, fraBateria ... are references to txtNumero, fraItem).

#include "forms/MaintenanceForm.h"
#include "platform/db/Param.h"

#include <QDate>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace veq::db {
class Field;
class Recordset;
} // namespace veq::db
namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {
class AddressBlock;
}

namespace veq::forms::gas {

// The tables and words of one kind of natural-gas item.
struct GasKind {
    QString itemTable;  // TB_POSTOGASBATRI
    QString ownerTable; // TB_POSTOGASBATRIPROPR
    QString linkTable;  // TB_POSTOGASCOMPRBATRI; empty for the batteries
    QString keyColumn;  // NBATRI
};

const GasKind& batteryKind();
const GasKind& compressorKind();
const GasKind& dispenserKind();

inline const QString kCaption =
    QStringLiteral("Sistema de Armazenamento de Combustível - Gás Natural Veicular");
// A battery number the statement already has, or a battery already linked to the item.
inline const QString kBatteryTaken =
    QStringLiteral("Número de Bateria já está cadastrado, preencha com outro valor");

// The SQL that decodes the owner type and situation for the lists: an owner type of no entry
// reads "Outros", a situation of none "Desativado".
QString decodedOwnerSql();
QString decodedSituationSql();
// Text of a list cell: stored dates in the short-date form, everything else as stored.
QString gridText(const QString& column, const db::Field& value);
// A "dd/mm/yyyy" box as a date (invalid when incomplete or no date).
QDate boxDate(const ui::MaskEdBox* box);
// A caption inside an item frame, lined up with the box that starts at `top` (twips).
QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width);
// Key handler of the lists that take no typing.
void discardKeys(int& keyAscii);

class GasItemForm : public MaintenanceForm {
    Q_OBJECT
public:
    QLabel* lblIdentForm = nullptr;
    QGroupBox* fraItem = nullptr;
    QLineEdit* txtNumero = nullptr;
    ui::MaskEdBox* mskAINSTL = nullptr;
    ui::MaskEdBox* mskAMANTN = nullptr;
    QComboBox* cmbIPROPR = nullptr;
    QComboBox* cmbISITCA = nullptr;
    QLabel* lblAINSTL = nullptr;
    QLabel* lblAMANTN = nullptr;
    QLabel* lblIPROPR = nullptr;
    QLabel* lblISITCA = nullptr;
    QGroupBox* fraProp = nullptr;
    AddressBlock* owner = nullptr;

    const GasKind& kind() const { return kind_; }

    // The owner's municipality number.
    int pegaNMUNCP() const;
    // Loads the owner row of the item into the owner frame.
    void CarregarProp(int number);
    // Fills the item fields (and the owner frame for "Outros") from the stored item.
    void showRecord(const QVariantList& key) override;
    // True while the owner frame is shown.
    bool ownerShown() const;
    // The owner-type code ("P", "D", "O") and the situation code ("A", "D") chosen.
    QString IPROPRTag() const;
    QString ISITCATag() const;
    // AMANTNULTMA, IPROPR and ISITCA, in that order, as a save writes them: what the operator
    // left untouched as it was stored.
    db::Params commonColumns() const;

protected:
    GasItemForm(const GasKind& kind, const QString& identLabel, const QString& dddMessage);

    // ---- what each form adds ----
    // The form's own fields inside fraItem. The frame's rows (twips from its top) read in the
    // fields' tab order; a form whose fields come between the number and the dates moves the
    // dates and the owner row down with moveRows().
    virtual void createItemFields() = 0;
    static constexpr double kFirstRow = 240;
    static constexpr double kSecondRow = 720;
    static constexpr double kThirdRow = 1080;
    // The dates to `datesTop`, the owner type and situation to `ownerTop`.
    void moveRows(double datesTop, double ownerTop);
    // Its own values of the stored item row.
    virtual void fillItemFields(const db::Recordset& row) = 0;
    // Message when the installation date lies after the last maintenance.
    virtual QString installAfterMaintenanceMessage() const;
    // Whether the date checks switch Ok off and on (the compressor's).
    virtual bool datesDriveOk() const { return false; }

    // ---- what the base gives ----
    void createBody() override;
    // The owner fields in the change tracking's order.
    void trackOwner(ui::ChangeTracker& tracker);
    bool Consistir_Proprietario();
    void Incluir_Proprietario(db::Database& db);
    // Deletes the item's owner row and, while the frame is shown, inserts it from the frame.
    void writeOwnerRow(db::Database& db);
    bool numberTaken() const;
    // The installation and last-maintenance dates as the statements bind them.
    QDate installDate() const { return boxDate(mskAINSTL); }
    QDate maintenanceDate() const { return boxDate(mskAMANTN); }
    // The installation date at save time: complete, a real day, not after today.
    bool Consistir_DataInstalacao();
    // The checks every item ends with: the last-maintenance date when given (complete, real, not
    // before the installation, not after today), the owner type and the situation
    // (`situationRequired` names the item).
    bool Consistir_ManutencaoSituacao(const QString& situationRequired);
    // What is wrong with the installation date (also after the last maintenance, when
    // `againstMaintenance`), and with the last-maintenance date; empty when nothing is.
    QString installProblem(bool againstMaintenance) const;
    QString maintenanceProblem() const;

private:
    void cmbIPROPR_Change();
    void mskAINSTL_Change();
    void mskAMANTN_Change();
    // After `box` is completed: `problem` (of the installation and last-maintenance dates) is
    // shown on it, or nothing when empty.
    void dateBoxChanged(ui::MaskEdBox* box, const std::function<QString()>& problem);

    const GasKind& kind_;
    QString identLabel_;
    QString dddMessage_;
};

} // namespace veq::forms::gas
