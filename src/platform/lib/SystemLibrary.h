#pragma once

#include <QString>

namespace veq::platform {

// A system library opened when a feature first needs it (mail, the print service), so that a
// start of the program does not load it and everything it depends on. The library stays open
// for the rest of the run.
class SystemLibrary {
public:
    // fileName as the dynamic loader finds it ("libcurl.so.4"); package is the Debian package
    // that installs it, named in the message when it is missing.
    SystemLibrary(const char* fileName, const char* package);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Sets target to the library's function symbol. A missing library or function leaves it
    // null and makes the whole library unusable.
    template <typename Function> void resolve(Function*& target, const char* symbol) {
        target = reinterpret_cast<Function*>(address(symbol));
    }
    // Whether the library and every function resolved so far were found.
    bool usable() const { return failure_.isEmpty(); }
    // Why it is not usable, in Portuguese, saying what to install.
    const QString& failure() const { return failure_; }

private:
    void* address(const char* symbol);

    void* handle_ = nullptr;
    QString fileName_;
    QString package_;
    QString failure_;
};

} // namespace veq::platform
