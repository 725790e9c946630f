#include "common/Mode.h"

namespace veq::common {

namespace {

struct Words {
    Operation operation;
    const char* text;
};
struct SubjectWords {
    Subject subject;
    const char* text;
};

constexpr Words kOperations[] = {
    {Operation::None, ""},
    {Operation::Include, "Incluir"},
    {Operation::Alter, "Alterar"},
    {Operation::Delete, "Excluir"},
};
constexpr SubjectWords kSubjects[] = {
    {Subject::Record, ""},
    {Subject::Compartment, "Compartimento"},
    {Subject::Link, "Ligação"},
    {Subject::Reservoir, "Reservatório"},
    {Subject::Contacts, "Pessoas para Contato"},
};

} // namespace

QString modeText(Mode mode) {
    QString text;
    for (const Words& w : kOperations)
        if (w.operation == mode.operation)
            text = QString::fromUtf8(w.text);
    for (const SubjectWords& w : kSubjects)
        if (w.subject == mode.subject && *w.text)
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromUtf8(w.text);
    return text;
}

} // namespace veq::common
