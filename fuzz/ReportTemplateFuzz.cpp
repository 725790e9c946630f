// The report templates: any bytes load as a template or are refused with the report error that
// names what is wrong, never a crash.
#include "FuzzSupport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    using namespace veq::report;
    try {
        ReportTemplate::parse(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
            QStringLiteral("fuzz.rpt"));
    } catch (const ReportError&) {
        // A template that does not follow the format: the error the report control shows.
    }
    return 0;
}
