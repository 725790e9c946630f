#pragma once

#include "forms/environment/EnvironmentList.h"

namespace veq::forms::environment {

// The statement's air-emission sources, one per type, with control device and description.
class frmVurezPrevnEmissAr : public EnvironmentList {
    Q_OBJECT
public:
    frmVurezPrevnEmissAr();

protected:
    void createBody() override {}
    QString listCaption() const override { return QStringLiteral("Emissões Atmosféricas"); }
};

} // namespace veq::forms::environment
