/*
 * Pins down the regular expression wrapper by comparing what small patterns find, capture and
 * replace with values worked out by hand. Compiling yields either an expression or an error, so
 * valid patterns go through one helper that unwraps the result, while the bad ones read the error.
 * Positions are a start and a length, in UTF-8 bytes or in UTF-16 units.
 */
#include <gtest/gtest.h>

#include "text/Regex.h"
#include "text/Utf8.h"

namespace lumora::text {
namespace {

// Pass only patterns that compile, since the result is unwrapped right after the check. ASSERT
// macros need a function returning void, so the check here is an EXPECT that adds the pattern to
// the failure text.
Regex compiled(std::string_view pattern, RegexOptions options = {}) {
    auto regex = Regex::compile(pattern, options);
    EXPECT_TRUE(regex) << pattern;
    return *regex;
}

TEST(Regex, BadPatternIsAnErrorValue) {
    for (const char* pattern : {"(", "[a-", "a{2,1}", "(?<name", "\\"}) {
        auto regex = Regex::compile(pattern);
        ASSERT_FALSE(regex) << pattern;
        EXPECT_NE(regex.error().message.find(pattern), std::string::npos);
    }
}

TEST(Regex, FullMatchNeedsTheWholeText) {
    const auto digits = compiled("\\d+(?:\\.\\d+)?");
    EXPECT_TRUE(digits.fullyMatches("12.5"));
    EXPECT_FALSE(digits.fullyMatches("12.5 mm"));
    EXPECT_TRUE(digits.contains("f 12.5 mm"));
    EXPECT_FALSE(digits.contains("none"));
}

TEST(Regex, CaseInsensitiveByOptionOrInlineFlag) {
    EXPECT_FALSE(compiled("\\.cosessiondb$").contains("Shoot.COSESSIONDB"));
    EXPECT_TRUE(
        compiled("\\.cosessiondb$", {.caseInsensitive = true}).contains("Shoot.COSESSIONDB"));
    EXPECT_TRUE(compiled("(?i)^z\\d").contains("Z6 II"));
}

TEST(Regex, FirstMatchCarriesGroupsAndRangesInBytesAndUtf16) {
    const auto serial = compiled("(?i)(?:serial|sn)[:\\s_-]*([A-Za-z0-9]+)(x)?");
    // "é" is two bytes and one UTF-16 unit; the emoji four bytes and two units.
    const auto match = serial.firstMatch("\u00e9\U0001F4F7 SN: AB12");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->text(), "SN: AB12");
    EXPECT_EQ(match->group(1), "AB12");
    EXPECT_FALSE(match->groups[2]) << "a group that took no part is absent";
    EXPECT_EQ(match->group(2), "");
    EXPECT_EQ(match->group(9), "");
    // The match starts after 2 + 4 + 1 bytes, so at 7, and after 1 + 2 + 1 UTF-16 units, so at 4.
    // "SN: " takes four more bytes, which puts group 1 at 11.
    EXPECT_EQ(match->range(), (TextRange{7, 8}));
    EXPECT_EQ(match->utf16Range(), (TextRange{4, 8}));
    EXPECT_EQ(match->groups[1]->range, (TextRange{11, 4}));
    EXPECT_EQ(serial.captureGroupCount(), 2u);
    EXPECT_FALSE(serial.firstMatch("no number here"));
}

TEST(Regex, NamedGroupsAreFoundByName) {
    // Named groups share the numbering of the plain ones: the unnamed first group is 1, so counter
    // is 2 and rest is 3.
    const auto counter = compiled("^(\\w+?)_(?<counter>0145|0144)(?<rest>x)?$");
    EXPECT_EQ(counter.groupNumber("counter"), 2u);
    EXPECT_EQ(counter.groupNumber("rest"), 3u);
    EXPECT_EQ(counter.groupNumber("missing"), std::nullopt);
    const auto match = counter.firstMatch("D\u00e9y2_0144");
    ASSERT_TRUE(match);
    const auto& group = match->groups[*counter.groupNumber("counter")];
    ASSERT_TRUE(group);
    EXPECT_EQ(group->text, "0144");
    EXPECT_EQ(group->utf16Range, (TextRange{5, 4}));
    EXPECT_FALSE(match->groups[*counter.groupNumber("rest")]);
}

TEST(Regex, Utf16ConversionRoundTrips) {
    const std::string text = "D\u00e9y\U0001F4F7_01";
    EXPECT_EQ(utf16(text).size(), 8u);
    EXPECT_EQ(utf8(utf16(text)), text);
}

TEST(Regex, AllMatchesInTextOrder) {
    // The lazy .*? ends each block at the nearest closing tag; a greedy one would run to the last
    // tag and give a single match. (?s) lets the dot cross the newline in the first block.
    const auto blocks = compiled("(?s)<GD>(.*?)</GD>");
    const auto matches = blocks.allMatches("<GD>a\nb</GD> x <GD></GD><GD>c</GD>");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].group(1), "a\nb");
    EXPECT_EQ(matches[1].group(1), "");
    EXPECT_EQ(matches[2].group(1), "c");
    EXPECT_TRUE(compiled("x").allMatches("abc").empty());
}

TEST(Regex, ReplaceAllUsesTemplatesAndLiteralEscapes) {
    EXPECT_EQ(compiled("\\s+").replacingAll(" a \t b\n", " "), " a b ");
    // The \1 wants the same character again, so "__" and "---" shrink to one while the mixed "_-"
    // stays.
    EXPECT_EQ(compiled("([_-])\\1+").replacingAll("a__b---c_-d", "$1"), "a_b-c_-d");
    EXPECT_EQ(compiled("([A-Za-z])\\s+(\\d)").replacingAll("Z 8", "$1$2"), "Z8");
    EXPECT_EQ(compiled("PLATE").replacingAll("x_PLATE", escapedTemplate("$1\\n")), "x_$1\\n");
    EXPECT_EQ(compiled("[^\\p{L}\\p{N}]+").replacingAll("F-Number \u00e9", ""), "FNumber\u00e9");
    EXPECT_EQ(compiled("a").replacingFirst("aaa", "b"), "baa");
}

TEST(Regex, EscapedPatternMatchesTheTextLiterally) {
    const std::string literal = "Dr. (Key) [1+2]* $5 ^a|b\\c {x} ?";
    const auto regex = compiled(escapedPattern(literal));
    EXPECT_TRUE(regex.fullyMatches(literal));
    // An unescaped dot would accept the "!", so this fails if the escaping misses it.
    EXPECT_FALSE(regex.fullyMatches("Dr! (Key) [1+2]* $5 ^a|b\\c {x} ?"));
    EXPECT_TRUE(compiled("a.b", {.ignoreMetacharacters = true}).fullyMatches("a.b"));
    EXPECT_FALSE(compiled("a.b", {.ignoreMetacharacters = true}).fullyMatches("axb"));
}

TEST(Regex, WordBoundariesAndAnchors) {
    const auto counter = compiled("(?i)\\bCOUNTER\\b(?!\\])");
    EXPECT_TRUE(counter.contains("shot-counter"));
    // An underscore counts as a word character, so no boundary lies before "counter" here, unlike
    // after the hyphen.
    EXPECT_FALSE(counter.contains("shot_counter"));
    EXPECT_FALSE(compiled("^b").contains("a\nb"));
    EXPECT_TRUE(compiled("^b", {.anchorsMatchLines = true}).contains("a\nb"));
    EXPECT_FALSE(compiled("a.b").contains("a\nb"));
    EXPECT_TRUE(compiled("a.b", {.dotMatchesLineSeparators = true}).contains("a\nb"));
}

}  // namespace
}  // namespace lumora::text
