// The submission-file reader of the import: any bytes are imported whole or refused whole with a
// reason, never a crash.
#include "FuzzSupport.h"

#include "import/SubmissionImport.h"
#include "import/TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    using namespace veq::import;
    TextLines lines = TextLines::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    importSubmission(veq::fuzz::database(), lines, QStringLiteral("REUNIDO_12345678000195.TXT"),
                     ImportKey{100, 1, {}}, RegionalSettings{});
    return 0;
}
