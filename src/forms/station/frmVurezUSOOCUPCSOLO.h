#pragma once

#include "forms/SingleRecordForm.h"

#include <array>

class QScrollArea;

namespace veq::ui {
class CheckBox;
}

namespace veq::forms::station {

// What lies around the station: 47 items, one TB_POSTOUSOOCUPCSOLO row per ticked item, the set
// rewritten whole at every save. Its Continuar is where the chain branches on the purpose.
class frmVurezUSOOCUPCSOLO : public SingleRecordForm {
    Q_OBJECT
public:
    frmVurezUSOOCUPCSOLO();

    static constexpr int kItems = 47;
    QGroupBox* fraOcupacao = nullptr;
    // The scrolling area and the choices it holds: only the choices are off while viewing, so the
    // scroll bars still reach every ticked choice.
    QScrollArea* scrOcupacao = nullptr;
    QWidget* picItens = nullptr;
    std::array<ui::CheckBox*, kItems + 1> Check{}; // 1 to 47

    void Carregar_UsoSolo();
    // The caption of an item, 1 to 47.
    static QString itemCaption(int code);

protected:
    void createBody() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override { Carregar_UsoSolo(); }
    bool hasRecord() const override { return hasRows_; }
    void clearRecord() override;
    bool validateRecord() override;
    void writeRecord(db::Database& db, Operation op) override;
    QString successText(Operation op) const override;

private:
    bool hasRows_ = false;
};

} // namespace veq::forms::station
