#pragma once

#include "forms/environment/EnvironmentList.h"

namespace veq::forms::environment {

// The statement's liquid effluents, at most one per type, with treatment and final disposal.
class frmVurezEflntLiqdo : public EnvironmentList {
    Q_OBJECT
public:
    frmVurezEflntLiqdo();

protected:
    void createBody() override;
    QString listCaption() const override { return QStringLiteral("Efluentes Líquidos"); }
};

} // namespace veq::forms::environment
