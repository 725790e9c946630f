#pragma once

#include "forms/SingleRecordForm.h"

#include <array>
#include <vector>

class QGroupBox;

namespace veq::ui {
class CheckBox;
class OptionButton;
} // namespace veq::ui

namespace veq::forms::operations {

// The four service areas of the station (operational, oil change, washing, unloading), each at
// most one row of its own table. The selector chooses the area the buttons act on; the others
// stay as loaded. The form is left only when no area is recorded, or at least the operational
// and the unloading areas are.
class frmVurezAreaServc : public SingleRecordForm {
    Q_OBJECT
public:
    using OptionPair = std::array<ui::OptionButton*, 2>; // index 0 "Sim", 1 "Não"

    frmVurezAreaServc();

    QGroupBox* fra1 = nullptr; // "Área Operacional"
    QGroupBox* fra2 = nullptr; // "Troca de Óleo"
    QGroupBox* fra3 = nullptr; // "Lavagem de Veículos"
    QGroupBox* fra4 = nullptr; // "Área de Descarga"

    ui::CheckBox *chkSSEMPAVMN = nullptr, *chkSCONCR = nullptr, *chkSASFLT = nullptr,
                 *chkSBLOCR = nullptr, *chkSPARLL = nullptr, *chkSOUTRO = nullptr;
    ui::CheckBox *chkTrocaSSEMPAVMN = nullptr, *chkTrocaSCONCR = nullptr, *chkTrocaSASFLT = nullptr,
                 *chkTrocaSBLOCR = nullptr, *chkTrocaSPARLL = nullptr, *chkTrocaSOUTRO = nullptr;
    ui::CheckBox *chkLavagSSEMPAVMN = nullptr, *chkLavagSCONCR = nullptr, *chkLavagSASFLT = nullptr,
                 *chkLavagSBLOCR = nullptr, *chkLavagSPARLL = nullptr, *chkLavagSOUTRO = nullptr;
    ui::CheckBox *chkDescarSCONCR = nullptr, *chkDescarSASFLT = nullptr, *chkDescarSBLOCR = nullptr,
                 *chkDescarSPARLL = nullptr, *chkDescarSOUTRO = nullptr;

    OptionPair optSDRENG{}, optSDRENGSAO{}, optSDRENGDEMAS{}, optSDRENGDEMASSAO{};
    OptionPair optLavagSCOLTAAGUASERVD{}, optLavagSCAIXARETNCSOLDO{}, optLavagSSAO{},
        optLavagSSAOPROPR{}, optLavagSSAOPISTA{};
    OptionPair optDescarSDRENG{}, optDescarSDRENGSAO{};

    QWidget *Picture1 = nullptr, *picSDRENGSAO = nullptr, *Picture2 = nullptr,
            *picSDRENGDEMASSAO = nullptr;
    QWidget *Picture5 = nullptr, *picLavagSCAIXARETNCSOLDO = nullptr, *picLavagSSAO = nullptr,
            *picLavagSSAOPROPR = nullptr, *picLavagSSAOPISTA = nullptr;
    QWidget *Picture10 = nullptr, *picDescarSDRENGSAO = nullptr;

    QWidget* picOperacao = nullptr;
    std::array<ui::OptionButton*, 4> optOperacao{};

    // Whether the area's row exists for the statement, as its last load or save found it.
    bool AreaOpercInc = false;
    bool AreaTrocaInc = false;
    bool AreaLavgmInc = false;
    bool AreaDescrInc = false;

    void Carregar_Operacional();
    void Carregar_Troca();
    void Carregar_Lavagem();
    void Carregar_Descarga();
    bool Consistir_Operacional();
    bool Consistir_Troca();
    bool Consistir_Lavagem();
    bool Consistir_Descarga();

    // The area the selector names (0 operational ... 3 unloading).
    int selectedArea() const;

public slots:
    void optOperacao_Click();
    void cmdOk_Click() override;
    void cmdExcluir_Click() override;
    void cmdContinuar_Click() override;
    void cmdVoltar_Click() override;

protected:
    void createBody() override;
    void loadForm() override;
    void activateForm() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override;
    bool hasRecord() const override;
    void clearRecord() override {}
    bool validateRecord() override;
    void writeRecord(db::Database& db, Operation op) override;
    void setEditing(bool editing) override;

private:
    struct Flag {
        ui::CheckBox* box = nullptr;
        const char* column = nullptr;
    };
    struct Question {
        OptionPair* pair = nullptr;
        QWidget* panel = nullptr;
        const char* column = nullptr;
        int parent = -1; // index of the question it depends on, -1 for a primary question
    };
    struct Area {
        QGroupBox* frame = nullptr;
        const char* table = nullptr;
        bool* recorded = nullptr;
        std::vector<Flag> pavement;
        std::vector<Question> questions;
    };

    std::array<Area, 4> areas_;

    void buildAreas();
    void carregar(int index);
    void gravar(db::Database& db, int index);
    // Shows or hides and clears the questions that depend on a question, by its "Sim"; a
    // question hidden hides and clears those under it in turn.
    void dependentes(int area, int question);
    bool answered(const OptionPair& pair) const;
    void leave(bool forward);
};

} // namespace veq::forms::operations
