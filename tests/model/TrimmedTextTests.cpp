/*
 * Checks that trimming strips Unicode as well as ASCII white space from both ends, and that a text
 * with nothing left gives no value, not an empty string.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/TrimmedText.h"

namespace lumora {
namespace {

TEST(TrimmedText, BlankTextsGiveNone) {
    for (const char* blank : {"", " ", " \t\n\r ", "\u00a0", "\u2028\u3000\u0085", "\r\n"}) {
        EXPECT_FALSE(trimmedNonEmpty(blank)) << blank;
    }
}

TEST(TrimmedText, TrimsBothEndsAndKeepsTheInside) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Inner white space stays as it is, line breaks and no-break spaces included.
    for (const auto& c : std::vector<Case>{
             {"x", "x"},
             {" a b ", "a b"},
             {"\n\tShoot\r\n", "Shoot"},
             {"\u00a0Studio\u00a0A\u202f", "Studio\u00a0A"},  // non-breaking spaces
             {"line one\nline two\n", "line one\nline two"},
         }) {
        EXPECT_EQ(trimmedNonEmpty(c.input), std::optional<std::string>(c.expected)) << c.input;
    }
}

}  // namespace
}  // namespace lumora
