#include "platform/report/CupsLibrary.h"

#include "platform/lib/SystemLibrary.h"

#include <QDebug>

namespace veq::report {

namespace {

const CupsLibrary* load() {
    static platform::SystemLibrary library("libcups.so.2", "libcups2");
    static CupsLibrary f;
    library.resolve(f.cupsSetServer, "cupsSetServer");
    library.resolve(f.cupsServer, "cupsServer");
    library.resolve(f.cupsEncryption, "cupsEncryption");
    library.resolve(f.ippPort, "ippPort");
    library.resolve(f.httpConnect2, "httpConnect2");
    library.resolve(f.httpClose, "httpClose");
    library.resolve(f.cupsGetDests2, "cupsGetDests2");
    library.resolve(f.cupsFreeDests, "cupsFreeDests");
    library.resolve(f.cupsGetDest, "cupsGetDest");
    library.resolve(f.cupsGetOption, "cupsGetOption");
    library.resolve(f.cupsGetJobs2, "cupsGetJobs2");
    library.resolve(f.cupsFreeJobs, "cupsFreeJobs");
    library.resolve(f.cupsPrintFile2, "cupsPrintFile2");
    library.resolve(f.cupsCancelJob2, "cupsCancelJob2");
    library.resolve(f.cupsLastError, "cupsLastError");
    library.resolve(f.cupsLastErrorString, "cupsLastErrorString");
    if (library.usable())
        return &f;
    qWarning().noquote() << library.failure();
    return nullptr;
}

} // namespace

const CupsLibrary* cupsLibrary() {
    static const CupsLibrary* const loaded = load();
    return loaded;
}

} // namespace veq::report
