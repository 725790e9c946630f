#include "platform/lib/SystemLibrary.h"

#include <gtest/gtest.h>

using veq::platform::SystemLibrary;

namespace {

struct LibraryCase {
    const char* name;
    const char* fileName;
    const char* symbol;
    bool usable;
    const char* failureSays; // a part of the message, when not usable
};
void PrintTo(const LibraryCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemLibraryTest : public testing::TestWithParam<LibraryCase> {};

TEST_P(SystemLibraryTest, OpensOrSaysWhatToInstall) {
    const LibraryCase& c = GetParam();
    SystemLibrary library(c.fileName, "pacote-de-teste");
    const char* (*function)() = nullptr;
    library.resolve(function, c.symbol);
    EXPECT_EQ(library.usable(), c.usable) << library.failure().toStdString();
    if (c.usable) {
        ASSERT_NE(function, nullptr);
        EXPECT_NE(function(), nullptr);
        EXPECT_TRUE(library.failure().isEmpty());
    } else {
        EXPECT_EQ(function, nullptr);
        const QString failure = library.failure();
        EXPECT_TRUE(failure.contains(QString::fromLatin1(c.fileName))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QStringLiteral("pacote-de-teste")))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromUtf8(c.failureSays))) << failure.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLibraryTest,
    testing::Values(
        LibraryCase{"Installed", "libcurl.so.4", "curl_version", true, ""},
        LibraryCase{"NotInstalled", "libnao-existe.so.9", "qualquer", false, "Instale o pacote"},
        LibraryCase{"TooOld", "libcurl.so.4", "curl_funcao_que_nao_existe", false,
                    "Atualize o pacote"}),
    [](const testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

} // namespace
