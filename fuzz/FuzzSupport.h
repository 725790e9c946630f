#pragma once

#include <QByteArray>
#include <QString>

namespace veq::db {
class Database;
}

namespace veq::fuzz {

// A private copy of the template database the build made, opened once per fuzzing process.
db::Database& database();
// A temporary folder of the process's own, for the files an input is written into.
QString folder();
// Writes bytes into a file of that folder; its path.
QString writeFile(const QString& name, const QByteArray& bytes);

} // namespace veq::fuzz

// The entry every fuzz target defines (libFuzzer's).
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size);
