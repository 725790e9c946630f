// A small printing process for the tests that break into the writing of a PDF file from outside
// (strace attached to it and killing it at one of its calls): on a machine without a printer,
// prints the receipt of a statement of the test program folder's database (found through the
// environment the test passes on) into the PDF folder of the settings. It says "READY" once
// started and prints when a line comes on its input, so that what is counted is the printing.
//
//   print_receipt <nmuncp> <nseqnc>
#include "platform/db/Database.h"
#include "platform/report/ReportError.h"
#include "platform/win/Settings.h"
#include "print/PrintOutput.h"
#include "print/Receipt.h"

#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <string>

using namespace veq;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    print::setPrinterProbe([] { return false; });
    auto db = db::Database::open(win::databasePath(), win::databaseKey());
    const print::StatementKey key{QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt()};
    std::puts("READY");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    try {
        const print::ReceiptResult printed =
            print::printReceipt(*db, key, QStringLiteral("13/12/2026 09:05"), QString());
        return printed.pages > 0 ? 0 : 3;
    } catch (const report::ReportError& e) {
        std::puts(e.what());
        return 4;
    }
}
