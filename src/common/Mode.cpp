#include "common/Mode.h"

#include <QStringList>

namespace veq::common {

namespace {

// Switches without a default: a new operation or subject fails to compile cleanly until it has
// its words.
const char* operationWord(Operation operation) {
    switch (operation) {
    case Operation::None:
        return "";
    case Operation::Include:
        return "Incluir";
    case Operation::Alter:
        return "Alterar";
    case Operation::Delete:
        return "Excluir";
    }
    return "";
}

const char* subjectWord(Subject subject) {
    switch (subject) {
    case Subject::Record:
        return "";
    case Subject::Compartment:
        return "Compartimento";
    case Subject::Link:
        return "Ligação";
    case Subject::Reservoir:
        return "Reservatório";
    case Subject::Contacts:
        return "Pessoas para Contato";
    }
    return "";
}

} // namespace

QString modeText(Mode mode) {
    QStringList words{QString::fromUtf8(operationWord(mode.operation)),
                      QString::fromUtf8(subjectWord(mode.subject))};
    words.removeAll(QString());
    return words.join(QLatin1Char(' '));
}

} // namespace veq::common
