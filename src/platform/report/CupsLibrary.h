#pragma once

#include <cups/cups.h>

namespace veq::report {

// The libcups functions the print jobs call, taken from the library when the print service is
// first asked for rather than linked: a start of the program then does not load libcups and
// its dependencies.
struct CupsLibrary {
    decltype(&::cupsSetServer) cupsSetServer = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsGetDest) cupsGetDest = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsGetJobs2) cupsGetJobs2 = nullptr;
    decltype(&::cupsFreeJobs) cupsFreeJobs = nullptr;
    decltype(&::cupsPrintFile2) cupsPrintFile2 = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
};

// libcups, opened once; null when it cannot be loaded, which the print jobs treat as a print
// service that does not answer (the printout goes to a PDF file).
const CupsLibrary* cupsLibrary();

} // namespace veq::report
