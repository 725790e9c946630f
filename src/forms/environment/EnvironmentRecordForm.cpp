#include "forms/environment/EnvironmentRecordForm.h"

namespace veq::forms::environment {

QString EnvironmentRecordForm::successText(Operation op) const {
    switch (op) {
    case Operation::Include:
        return QStringLiteral("Incluído com Sucesso.");
    case Operation::Alter:
        return QStringLiteral("Alterado com Sucesso.");
    case Operation::Delete: // a deletion shows no box
    case Operation::None:
        break;
    }
    return {};
}

} // namespace veq::forms::environment
