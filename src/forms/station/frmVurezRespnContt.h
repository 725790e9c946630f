#pragma once

#include "forms/AddressBlock.h"
#include "forms/SingleRecordForm.h"

#include <array>

class QLineEdit;

namespace veq::ui {
class MaskEdBox;
class OptionButton;
} // namespace veq::ui

namespace veq::forms::station {

// The first form of the chain: the responsible person (TB_POSTORESPN) and the contact persons
// (TB_POSTOCONTT), two single-record sections sharing one set of buttons; optOperacao chooses
// the section the buttons act on. A section has its row while its key field is not empty.
class frmVurezRespnContt : public SingleRecordForm {
    Q_OBJECT
public:
    frmVurezRespnContt();

    std::array<ui::OptionButton*, 2> optOperacao{};

    // Responsible section.
    QGroupBox* fraResp = nullptr;
    QLineEdit* txtDRESPN = nullptr;
    QLineEdit* txtNRG = nullptr;
    QLineEdit* txtDRGORGAO = nullptr;
    QLineEdit* txtIUF = nullptr;
    QLineEdit* txtCCPF = nullptr;
    AddressBlock* block = nullptr;

    // Contacts section.
    QGroupBox* fraContt = nullptr;
    QLineEdit* txtDNOMEROTNR = nullptr;
    QLineEdit* txtDCARGOROTNR = nullptr;
    QLineEdit* txtNDDDROTNR = nullptr;
    ui::MaskEdBox* txtNTELFNROTNR = nullptr;
    ui::MaskEdBox* txtNFAXcontt = nullptr;
    QLineEdit* txtDEMAILROTNR = nullptr;
    QLineEdit* txtDNOMEEMERG = nullptr;
    QLineEdit* txtDCARGOEMERG = nullptr;
    QLineEdit* txtNDDDEMERG = nullptr;
    ui::MaskEdBox* txtNTELFNEMERG = nullptr;
    ui::MaskEdBox* txtNFAXEMERG = nullptr;
    QLineEdit* txtDEMAILEMERG = nullptr;
    ui::MaskEdBox* txtNCELLREMERG = nullptr;
    ui::MaskEdBox* txtNPAGEREMERG = nullptr;
    QLineEdit* txtNDDDACINM = nullptr;
    ui::MaskEdBox* txtNTELFNACINM = nullptr;

    void Carregar_Responsavel();
    void Carregar_Contato();
    bool Consistir_Responsavel();
    bool Consistir_Contato();
    void Limpar_Responsavel();
    void Limpar_Contato();
    void Habilitar_Botoes() { setButtons(); }
    std::optional<QString> consscep(const QString& cepText, int nmuncp, int* agency = nullptr);

public slots:
    void optOperacao_Click();

protected:
    void createBody() override;
    void loadForm() override;
    void activateForm() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override;
    bool hasRecord() const override;
    void clearRecord() override;
    bool validateRecord() override;
    void writeRecord(db::Database& db, Operation op) override;
    int deleteRecord(db::Database& db) override;
    common::Subject editedSubject() const override;
    QString successText(Operation op) const override;
    QString deleteQuestion() const override;
    void setEditing(bool editing) override;
    void cancelEdit() override;

private:
    // The section the buttons act on.
    bool responsibleSelected() const;
    // The section of the mode: true for the responsible person.
    bool responsibleInMode() const;
    void createResponsible();
    void createContacts();
    void insertResponsible(db::Database& db);
    void updateResponsible(db::Database& db);
    void writeContacts(db::Database& db, bool insert);

    // A section's row was read, even when the name that usually tells it was stored missing.
    bool responsibleStored_ = false;
    bool contactsStored_ = false;
};

} // namespace veq::forms::station
