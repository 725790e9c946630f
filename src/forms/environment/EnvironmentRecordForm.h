#pragma once

#include "forms/SingleRecordForm.h"

namespace veq::forms::environment {

// The one-row forms of the environmental part (accident prevention, delivery declaration): their
// success boxes end with a period and a deletion shows none.
class EnvironmentRecordForm : public SingleRecordForm {
    Q_OBJECT
protected:
    using SingleRecordForm::SingleRecordForm;

    QString successText(Operation op) const override;
};

} // namespace veq::forms::environment
