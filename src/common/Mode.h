#pragma once

#include <QString>

namespace veq::common {

// The operation a form performs, or asks of the form it opens.
enum class Operation { None, Include, Alter, Delete };

// What the operation is on, where a form keeps more than one kind of record. Record: the form's
// own kind (the tank, the basin, the battery, the responsible person, the establishment); the
// others are the second kind of the forms that have one.
enum class Subject {
    Record,
    Compartment, // of a tank
    Link,        // a battery linked to a compressor or dispenser
    Reservoir,   // a tank put in a containment basin
    Contacts,    // the statement's contact persons, beside its responsible person
};

// A form's mode. Each screen holds its own: a list keeps the last operation it asked and hands
// it to the maintenance form it opens; a single-record form keeps the edit under way.
struct Mode {
    Operation operation = Operation::None;
    Subject subject = Subject::Record;

    constexpr bool includes(Subject s = Subject::Record) const {
        return operation == Operation::Include && subject == s;
    }
    constexpr bool alters(Subject s = Subject::Record) const {
        return operation == Operation::Alter && subject == s;
    }
    constexpr bool isOn(Subject s) const { return operation != Operation::None && subject == s; }
    friend constexpr bool operator==(Mode, Mode) = default;
};

constexpr Mode includeOf(Subject s = Subject::Record) {
    return {Operation::Include, s};
}
constexpr Mode alterOf(Subject s = Subject::Record) {
    return {Operation::Alter, s};
}
constexpr Mode deleteOf(Subject s = Subject::Record) {
    return {Operation::Delete, s};
}

// The words of a mode, as the operator would say it ("Incluir Compartimento"); none is shown on
// screen, they name a mode in messages and test reports.
QString modeText(Mode mode);

} // namespace veq::common
