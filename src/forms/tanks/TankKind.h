#pragma once

// What tells the underground tank forms (system kind "S", the item called "Tanque") from the
// aboveground ones ("A", "Reservatório"): the forms are one class each, given one of these.

#include "common/SharedState.h"
#include "forms/Chain.h"

#include <QString>

namespace veq::forms::tanks {

struct TankKind {
    QString itanqu;     // "S" or "A"
    bool aereo = false; // aboveground: position, base and material in words
    ChainStep step;
    QString listCaption;
    QString formCaption;
    QString item; // "Tanque" / "Reservatório"
    QString noTank;
    QString countReached;
    QString deleteTankQuestion;
    QString deleteCompartmentQuestion;
    // Messages of the tank validation that name the item.
    QString numberRequired;
    QString numberInvalid;
    QString numberTaken;
    QString compartmentsLowered;

    static const TankKind& underground();
    static const TankKind& aboveground();
};

} // namespace veq::forms::tanks
