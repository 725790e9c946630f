#pragma once

#include <QString>

namespace veq::win {

// What the program was doing with a file or a folder when the system or the database engine
// refused it. The words say that act with its own verb: a permission to read is not one to write.
enum class FileAct {
    Read,       // reading a file that is there
    Write,      // making, writing, flushing, renaming or removing a file or folder
    Open,       // opening a file (or reaching it, through the folders above it)
    Lock,       // taking the lock that keeps a second start out
    MakeFolder, // making a folder the program needs (and the folders above it that are missing)
};

// A call on a file or folder that the system refused, as it travels from the call to the one
// teller of its words (SystemError.h: causeOf(), remedyOf()): what the program was doing, the file
// or folder the call was on, and the system's error number. No failure while `error` is 0.
struct FileFailure {
    FileAct act = FileAct::Write;
    QString path;
    int error = 0;

    explicit operator bool() const { return error != 0; }
};

} // namespace veq::win
