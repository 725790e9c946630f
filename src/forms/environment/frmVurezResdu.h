#pragma once

#include "forms/environment/EnvironmentList.h"

namespace veq::forms::environment {

// The statement's solid wastes, one per type, with unit, storage and final disposal.
class frmVurezResdu : public EnvironmentList {
    Q_OBJECT
public:
    frmVurezResdu();

protected:
    void createBody() override;
    QString listCaption() const override { return QStringLiteral("Resíduos"); }
};

} // namespace veq::forms::environment
