/*
 * Checks the text helpers, which work on UTF-8 strings, against hand-written results or, for
 * lower-casing, against ICU itself. Ordering and number grouping depend on the current locale, so
 * those tests set it with a LocaleScope that lasts until the end of its block; case mapping runs
 * under a Turkish scope to show that it does not. Much of the rest uses texts whose bytes, code
 * points and visible characters differ in number.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "text/Graphemes.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora::text {
namespace {

// "é" precomposed and as "e" plus a combining acute accent.
const std::string composedE = "\u00e9";
const std::string decomposedE = "e\u0301";

TEST(Text, CanonicalFormsCompareEqualAndOrderByCodePoint) {
    EXPECT_EQ(canonical("caf" + decomposedE), "caf" + composedE);
    EXPECT_TRUE(canonicallyEqual("caf" + decomposedE, "caf" + composedE));
    EXPECT_FALSE(canonicallyEqual("cafe", "caf" + composedE));
    EXPECT_EQ(compareCanonical("caf" + decomposedE, "caf" + composedE), 0);
    // The order is by code point, not by alphabet: "B" is U+0042 and "a" U+0061, while "é" at
    // U+00E9 comes after "z" at U+007A.
    EXPECT_LT(compareCanonical("B", "a"), 0);
    EXPECT_GT(compareCanonical(composedE, "z"), 0);
}

TEST(Text, StandardOrderIgnoresCaseAndComparesDigitRunsByValue) {
    LocaleScope locale("en_US");
    std::vector<std::string> names{"img10.jpg", "IMG2.jpg", "img1.jpg", "Beta", "alpha"};
    // IMG2 falls between img1 and img10 because 1 < 2 < 10 and the capitals do not count. Names
    // that compare equal would keep their input order, as the sort is stable.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return compareLocalizedStandard(a, b) < 0;
    });
    EXPECT_EQ(names,
              (std::vector<std::string>{"alpha", "Beta", "img1.jpg", "IMG2.jpg", "img10.jpg"}));
    EXPECT_EQ(compareLocalizedStandard("Shot", "shot"), 0);
    EXPECT_NE(compareLocalizedStandard("resume", "r" + composedE + "sum" + composedE), 0);
    EXPECT_EQ(compareLocalizedStandard("caf" + decomposedE, "CAF" + composedE), 0);
}

TEST(Text, LocalizedOrderFollowsTheCurrentLocale) {
    LocaleScope english("en_US");
    EXPECT_LT(compareLocalized("apple", "Banana"), 0);
    EXPECT_GT(compareLocalized("item2", "item10"), 0) << "plain ordering is not numeric";
    // Swedish sorts "ö" after "z"; English beside "o".
    EXPECT_LT(compareLocalized("\u00f6", "z"), 0);
    // This scope nests inside the English one and covers the rest of the test, so the same
    // comparison now gives the opposite sign.
    LocaleScope swedish("sv_SE");
    EXPECT_GT(compareLocalized("\u00f6", "z"), 0);
}

TEST(Text, LocaleScopesNestAndRestore) {
    LocaleScope outer("de_DE");
    {
        LocaleScope inner("en_US");
        EXPECT_EQ(currentLocale(), "en_US");
    }
    EXPECT_EQ(currentLocale(), "de_DE");
}

TEST(Text, ControlCharactersOfBothRangesAndDelAreFound) {
    // In UTF-8 the C1 controls are C2 80 to C2 9F, so the byte after C2 decides: 85 and 9F are
    // controls, A0 is not. The NUL row gives its length, since a plain literal would end at the
    // NUL.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Studio A", false},
        {"\u00e9t\u00e9 \u00a0", false},  // U+00A0 is C2 A0: past the C1 range
        {"line\nbreak", true},
        {std::string("nul\0x", 5), true},
        {"del\x7f", true},
        {"c1\u0085", true},
        {"c1\u009f", true},
        {"cut\xc2", false},  // a lead byte at the end is no control
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(containsControlCharacter(text), expected) << text;
    }
}

TEST(Text, GroupedCountUsesTheLocalesSeparator) {
    struct Case {
        const char* locale;
        std::int64_t count;
        const char* expected;
    };
    for (const auto& c : std::vector<Case>{{"en_US", 12345, "12,345"},
                                           {"de_DE", 12345, "12.345"},
                                           {"en_US", 999, "999"},
                                           {"en_US", 1234567, "1,234,567"},
                                           {"en_US", -4321, "-4,321"},
                                           {"de_DE", 0, "0"}}) {
        LocaleScope locale(c.locale);
        EXPECT_EQ(groupedCount(c.count), c.expected) << c.locale << " " << c.count;
    }
}

TEST(Text, FoldingDropsCaseAndDiacritics) {
    EXPECT_EQ(folded("\u00c9t\u00e9"), "ete");
    EXPECT_EQ(folded("E\u0301TE\u0301"), "ete");
    EXPECT_EQ(folded("Stra\u00dfe"), "strasse");
    EXPECT_EQ(folded("Lumora"), folded("LUMORA"));
}

TEST(Text, CaseMappingIsLocaleFree) {
    // Turkish lowers "I" to a dotless i and raises "i" to a dotted capital, so a mapping that
    // followed the current locale would fail both checks.
    LocaleScope turkish("tr_TR");
    EXPECT_EQ(lowercased("TITLE \u00c9"), "title \u00e9");
    EXPECT_EQ(uppercased("stra\u00dfe i"), "STRASSE I");
}

// Lower-casing takes a shortcut for ASCII texts; every text, ASCII or not, must map exactly as
// ICU's root-locale mapping does.
TEST(Text, LowerCasingMatchesIcuRootMappingForEveryText) {
    std::string everyAscii;
    for (int byte = 0; byte < 0x80; ++byte) {
        everyAscii.push_back(char(byte));
    }
    const std::vector<std::string> inputs = {
        "",
        everyAscii,
        "Canon EOS R5",
        "SERIAL:0123ABC",
        "  Sony ILCE-7M3\t",
        "ISTANBUL [I] @`{~}",
        "\u0130stanbul",       // Capital I with dot above becomes two characters.
        "\u212a Kelvin",       // The Kelvin sign lowers to an ASCII "k".
        "\u03a3\u0391\u03a3",  // Final sigma.
        "Sony \u0391 7 III",   // Capital alpha.
        "\u00c9T\u00c9 Stra\u00dfe",
        "Nikon Z\u00a08",        // No-break space.
        "X\xff\xfeY",            // Invalid UTF-8.
        std::string("A\0B", 3),  // An embedded NUL.
    };
    LocaleScope turkish("tr_TR");
    for (const auto& input : inputs) {
        std::string expected;
        // toUTF8String appends, so expected has to be a fresh empty string for each input.
        // fromUTF8 turns invalid bytes into U+FFFD, which lowercased must therefore do as well.
        icu::UnicodeString::fromUTF8(input).toLower(icu::Locale::getRoot()).toUTF8String(expected);
        EXPECT_EQ(lowercased(input), expected) << "input: \"" << input << "\"";
    }
}

// Counting takes a shortcut for ASCII texts that must agree with the break iterator.
TEST(Text, GraphemeCountAgreesWithTheCharacterBreaks) {
    // CR LF is the one ASCII pair that forms a single character, so a byte count is not enough:
    // "\r\r\n\n" has four bytes but three characters, while "\n\r" has two of each.
    const std::vector<std::string> inputs = {
        "",
        "ISO 100",
        "a\r\nb",
        "\r\r\n\n",
        "\n\r",
        "\r\n\r\n",
        "\t\x7f\x01 x",
        std::string("A\0B", 3),
        "e\u0301",
        "\U0001F44D\U0001F3FD",
        "f/2.8\r\n\u00e9",
    };
    for (const auto& input : inputs) {
        // This compares the two functions with each other only; fixed counts are checked in
        // GraphemeCountsUserPerceivedCharacters.
        EXPECT_EQ(graphemeCount(input), graphemes(input).size()) << "input: \"" << input << "\"";
    }
}

TEST(Text, TrimmingRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string input;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"  a b  ", "a b"},
             {"\t\n\r\va\n", "a"},
             {"\u00a0name\u2028", "name"},              // no-break space, line separator
             {"\u3000\u202f x \u0085\u2009", "x"},      // ideographic, narrow, NEL, thin space
             {"\u200bword\u200b", "\u200bword\u200b"},  // zero width space is not White_Space
             {" \n\u00a0 ", ""},
             {"", ""},
             {"caf" + decomposedE + " ", "caf" + decomposedE},
         }) {
        EXPECT_EQ(trimmedWhiteSpace(c.input), c.expected) << c.input;
    }
}

TEST(Text, GraphemeCountsUserPerceivedCharacters) {
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(graphemeCount("abc"), 3u);
    EXPECT_EQ(graphemeCount("caf" + decomposedE), 4u);
    EXPECT_EQ(graphemeCount("\U0001F1E9\U0001F1EA"), 1u);  // a flag of two regional indicators
    // Three people joined by two zero width joiners: five code points and 18 bytes, yet one
    // character.
    EXPECT_EQ(graphemeCount("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1u);
    EXPECT_EQ(graphemeCount("\r\n"), 1u);
}

TEST(Text, LastGraphemesKeepWholeCharacters) {
    EXPECT_EQ(lastGraphemes("abc", 2), "bc");
    EXPECT_EQ(lastGraphemes("abc", 5), "abc");
    EXPECT_EQ(lastGraphemes("abc", 0), "");
    // The last two characters take 3 and 8 bytes. Counting code points instead would keep only the
    // two halves of the flag.
    EXPECT_EQ(lastGraphemes("x" + decomposedE + "\U0001F1E9\U0001F1EA", 2),
              decomposedE + "\U0001F1E9\U0001F1EA");
}

TEST(Text, RepairedUtf8ReplacesEachStrayByte) {
    EXPECT_EQ(repairedUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    // The literals are split because "e" and "b" are hex digits and would be drawn into the escape
    // before them. Each of the two continuation bytes lacks a lead byte and becomes one U+FFFD (EF
    // BF BD).
    EXPECT_EQ(repairedUtf8("\x82\xAC"
                           "end"),
              "\xEF\xBF\xBD\xEF\xBF\xBD"
              "end");
    // C0 80 is an overlong form of NUL, which UTF-8 forbids, so it becomes two replacements, one
    // for each byte.
    EXPECT_EQ(repairedUtf8("a\xFF"
                           "b\xC0\x80"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
    // A sequence cut short after two of its three bytes: only the validity of the result is
    // checked, not how many replacements it holds.
    EXPECT_TRUE(isValidUtf8(repairedUtf8("\xE2\x82")));
}

TEST(Text, GraphemesKeepEachClusterWhole) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    EXPECT_EQ(graphemes(""), std::vector<std::string>{});
    EXPECT_EQ(graphemes("ab"), (std::vector<std::string>{"a", "b"}));
    // The accent joins the "e" right before it, so the plain first "e" stays on its own.
    EXPECT_EQ(graphemes("e" + decomposedE + family + "\r\nz"),
              (std::vector<std::string>{"e", decomposedE, family, "\r\n", "z"}));
}

TEST(Text, WhiteSpaceIsReadFromTheFirstCodePoint) {
    for (const std::string space : {" ", "\t", "\n", "\r\n", "\u00a0", "\u2028", "\u3000"}) {
        EXPECT_TRUE(startsWithWhiteSpace(space)) << space;
    }
    for (const auto& other : std::vector<std::string>{"", "a", "\u200b", "x ", decomposedE}) {
        EXPECT_FALSE(startsWithWhiteSpace(other)) << other;
    }
}

TEST(Text, ReplacingAllGoesLeftToRightWithoutOverlapOrRescanning) {
    // The views point into string literals, which outlive the table; a temporary std::string would
    // leave them dangling.
    struct Case {
        std::string_view text, target, replacement, expected;
    };
    // In "aaa" the first two letters are used up, so one "a" is left. The inserted "--" is not
    // searched again, or the replacing would never end. An empty target leaves the text as it is.
    for (const auto& c : std::vector<Case>{
             {"aaa", "aa", "b", "ba"},
             {"a-b-c", "-", "--", "a--b--c"},
             {"/home/ann/x and /home/ann", "/home/ann", "~", "~/x and ~"},
             {"unchanged", "", "x", "unchanged"},
             {"caf\u00e9 caf\u00e9", "\u00e9", "e", "cafe cafe"},
         }) {
        EXPECT_EQ(replacingAll(c.text, c.target, c.replacement), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace lumora::text
