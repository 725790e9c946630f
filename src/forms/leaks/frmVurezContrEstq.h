#pragma once

// Stock control of one storage system: which measuring methods the station uses, whether it
// keeps the movement book and whether the book is up to date. One form serves both system
// kinds; its opener sets Tipo ("S" underground, "A" aboveground) before the form loads. The
// statement keeps at most one row per kind; a save replaces it, a save with nothing ticked
// removes it and says so (with no row to remove, it is refused: it would store nothing).

#include "forms/SingleRecordForm.h"

#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::ui {
class CheckBox;
class OptionButton;
} // namespace veq::ui

namespace veq::forms::leaks {

class frmVurezContrEstq : public SingleRecordForm {
    Q_OBJECT
public:
    frmVurezContrEstq();

    // "S" or "A"; any other value counts as "A".
    QString Tipo = QStringLiteral("S");

    // Box captions in index order; 4 is the book box, 3 "Outros".
    static const QString kLivroLMC;
    static const QString kLivroLMP;

    QGroupBox* fra1 = nullptr;
    std::array<ui::CheckBox*, 7> Check{};
    QLineEdit* txtDCONTRESTQU = nullptr;
    QLabel* lblAtualizado = nullptr;
    std::array<ui::OptionButton*, 2> optSATULZ{}; // 0 "Sim", 1 "Não"

    // The chain step of the kind in Tipo: the one form serves both systems.
    ChainStep chainStep() const override;

public slots:
    // What the change of box `index` does.
    void Check_Click(int index);
    void cmdCancelar_Click() override;

protected:
    void createBody() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override { Carregar_ContrEstq(); }
    bool hasRecord() const override { return hasRow_; }
    void clearRecord() override {}
    bool validateRecord() override;
    void writeRecord(db::Database& db, Operation op) override;
    QString successText(Operation op) const override;

private:
    void Carregar_ContrEstq();
    QString kind() const;
    void txtDCONTRESTQU_KeyPress(int& keyAscii);

    bool hasRow_ = false;
    // The last save found nothing ticked and removed the stored row: its box says so.
    bool removedRow_ = false;
};

} // namespace veq::forms::leaks
