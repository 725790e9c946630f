#pragma once

#include "forms/environment/EnvironmentList.h"

namespace veq::forms::environment {

// The statement's noise and vibration sources, one per kind of equipment.
class frmVurezRuido : public EnvironmentList {
    Q_OBJECT
public:
    frmVurezRuido();

protected:
    void createBody() override;
    QString listCaption() const override { return QStringLiteral("Ruídos e Vibrações"); }
};

} // namespace veq::forms::environment
