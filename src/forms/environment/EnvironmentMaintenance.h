#pragma once

#include "forms/MaintenanceForm.h"
#include "forms/environment/EnvironmentFields.h"
#include "platform/db/Param.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace veq::db {
class Recordset;
}

namespace veq::forms::environment {

// The maintenance forms of the environmental lists: once the form has returned to its list, the
// list's Incluir takes the focus after an inclusion and its Alterar after an alteration.
class EnvironmentMaintenance : public MaintenanceForm {
    Q_OBJECT
public slots:
    void cmdOk_Click() override;
    void cmdCancelar_Click() override;
    void cmdFechar_Click() override;

protected:
    using MaintenanceForm::MaintenanceForm;

    // Opens the frame; the key combo is open for an inclusion only, and the focus goes to it or,
    // for an alteration, to `alterFocus`.
    void prepareFrame(QGroupBox* frame, QComboBox* key, bool including, QWidget* alterFocus);
    // True when an inclusion picks a `code` the statement already has in `table`'s `keyColumn`.
    bool keyTaken(const QString& table, const QString& keyColumn, const QString& code);
    // The form's words for a kind the statement already has: its check's message, and the
    // message of the engine's duplicate-key refusal of the save.
    virtual QString takenMessage() const = 0;
    common::OwnMessages ownMessages() const override;

private:
    void focusListButton(bool wasIncluding);
};

// The source forms (air emission, noise): one row of `table` per kind of source (IFONTE), the
// kind picked from a list whose "Outros" ("O") opens the description box (DFONTEOUTRO).
class SourceMaintenance : public EnvironmentMaintenance {
    Q_OBJECT
public:
    QLabel* lblIdentForm = nullptr;
    QWidget* Picture1 = nullptr;
    QComboBox* cmbTIPOFONTE = nullptr;
    QLineEdit* txtDFONTE = nullptr;

    // The code of the chosen kind (the combo's tag).
    QString tipoTag() const { return tag_; }

    // Clears the heading, the kind and its description, then the form's own fields.
    void prepareInclude() override;
    // Reads the row of the kind `key` and shows it; the description only for "Outros".
    void showRecord(const QVariantList& key) override;

public slots:
    void cmbTIPOFONTE_Change();

protected:
    SourceMaintenance(const QString& caption, const QString& table, const CodedEntries& kinds);

    // The form's own fields, cleared for an inclusion and filled from the row for an alteration.
    virtual void clearFields() = 0;
    virtual void showFields(const db::Recordset& row) = 0;

    // The heading label and, at `left` in `frame`, the kind list (Picture1) and the hidden
    // description box below it.
    void createKindFields(QWidget* frame, const QString& heading, double left, double pictureWidth,
                          double descriptionWidth);
    // True when an inclusion picks a kind the statement already has.
    bool kindTaken();
    // The description stored: the typed one for "Outros", empty for every other kind; the
    // stored one while the box is untouched.
    db::Param otherDescription() const;

    void loadForm() override { tag_.clear(); }

private:
    QString table_;
    const CodedEntries& kinds_;
    QString tag_;
};

} // namespace veq::forms::environment
