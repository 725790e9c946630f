#pragma once

#include "platform/win/RunTimeError.h"
#include "platform/db/EngineError.h"

#include <QString>
#include <stdexcept>

namespace veq::carryover {

// Why the carry-over stopped, inside the run; raised to the caller as the error it stands for.
class Stop : public std::runtime_error {
public:
    Stop(bool fromEngine, int number, QString what)
        : std::runtime_error(what.toStdString()), fromEngine_(fromEngine), number_(number),
          what_(std::move(what)) {}

    static Stop engine(const db::EngineError& e, const QString& where) {
        Stop stop(true, e.number(),
                  where + QStringLiteral(" (") + e.description() + QLatin1Char(')'));
        stop.saying_ = where;
        return stop;
    }
    static Stop runTime(int number, const QString& what) { return Stop(false, number, what); }

    bool fromEngine() const { return fromEngine_; }
    int number() const { return number_; }
    const QString& description() const { return what_; }
    // The description in the operator's words alone, without the engine's own text.
    const QString& saying() const { return saying_.isEmpty() ? what_ : saying_; }

private:
    bool fromEngine_;
    int number_;
    QString what_;
    QString saying_;
};

} // namespace veq::carryover
