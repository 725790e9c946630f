#pragma once

// Readable names for the cases of parameterised tests: "letters in a number" becomes
// "LettersInANumber" (a test name holds letters, digits and '_' only).
//
//     INSTANTIATE_TEST_SUITE_P(Lines, MalformedFiles, ::testing::Values(...),
//                              veq::test::byWhat);

#include <cctype>
#include <string>
#include <string_view>

namespace veq::test {

inline std::string nameFromWords(std::string_view words) {
    std::string name;
    bool upper = true;
    for (const char c : words) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            name += upper ? static_cast<char>(std::toupper(byte)) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name.empty() ? std::string("Case") : name;
}

// Name generator for cases that describe themselves in a `what` member.
inline constexpr auto byWhat = [](const auto& info) { return nameFromWords(info.param.what); };

} // namespace veq::test
