/*
 * Checks the text functions that turn a naming template with bracketed tokens into a capture's
 * file name. A template is first brought to canonical spelling, then edited as tokens between
 * literal text, then rendered to name parts, and finally merged into an existing name around the
 * digits that count as Capture One's counter. The tests follow that path and share no state; most
 * are tables whose rows are fed to one function. Positions are counted in UTF-16 units although
 * the strings are UTF-8, so several rows put accented letters or an emoji before the place that is
 * measured.
 */
#include <gtest/gtest.h>

#include <limits>

#include "capture/CaptureModeNaming.h"

namespace lumora {
namespace {

// The loops unpack this by structured binding, which goes by declaration order. Both fields are
// strings, so swapping them would still compile and silently exchange input and expectation.
struct TextCase {
    std::string input;
    std::string expected;
};

// Tokens are matched regardless of case, with underscores or repeated spaces between their words,
// and some as bare words. A bare word needs a word boundary: the hyphen in "shot-counter" gives
// one, while "_" counts as a word character, so "shot_counter" stays as it is. Runs of one
// separator shrink to a single one, but a mixed pair such as "_-" and the outer spaces survive.
// "[plate]" keeps its lower case here because normalizing does not rewrite it.
TEST(CaptureModeNaming, NormalizingRewritesEverySpellingToItsCanonicalToken) {
    const std::vector<TextCase> cases = {
        {"[focus_brkt]__[counter]", "[FOCUS BRKT]_[COUNTER]"},
        {"Look_[ev_brkt]-[Exposure]", "Look_[EV BRKT]-[EV INDICATOR]"},
        {"shot-counter", "shot-[COUNTER]"},
        {"shot_counter", "shot_counter"},
        {"overexposure", "overexposure"},
        {"[Image_Name] [capture one  counter]", "[IMAGE NAME] [CAPTURE ONE COUNTER]"},
        {"[ev indicator]_[EVINDICATOR]_[brkt]", "[EV INDICATOR]_[EV INDICATOR]_[BRKT]"},
        {"  Look__[plate]  ", "  Look_[plate]  "},
        {"a_-b", "a_-b"},
        {"", ""},
        {"   ", "   "},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normalizeNamingTemplate(input), expected) << input;
        EXPECT_EQ(normalizeNamingTemplate(expected), expected) << "normalising is idempotent";
    }
}

// Underscores and whitespace are trimmed from both ends and repeated separators collapse, while a
// hyphen at the edge is kept as content. So "_-_" loses its two underscores and leaves "-", and
// "___" leaves nothing.
TEST(CaptureModeNaming, TidyingCollapsesAndTrimsButKeepsOuterHyphens) {
    const std::vector<TextCase> cases = {
        {"a__b", "a_b"},      {"a---b", "a-b"}, {"_-_", "-"}, {" __ Look  x__ ", "Look x"},
        {"-Look-", "-Look-"}, {"___", ""},      {"  ", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(tidyNamePart(input), expected) << input;
    }
}

// The token comes first in the argument list and the template second. A separator already at the
// end of the template is reused, so "Look-" gives "Look-[BRKT]"; otherwise "_" is put in between.
// The template is tidied on the way, which is why "Set__A " becomes "Set_A_[PLATE]".
TEST(CaptureModeNaming, AppendingAndInsertingTokens) {
    EXPECT_EQ(appendNamingToken("[COUNTER]", ""), "[COUNTER]");
    EXPECT_EQ(appendNamingToken("[COUNTER]", "  "), "[COUNTER]");
    EXPECT_EQ(appendNamingToken("[COUNTER]", "Look"), "Look_[COUNTER]");
    EXPECT_EQ(appendNamingToken("[COUNTER]", "Look_"), "Look_[COUNTER]");
    EXPECT_EQ(appendNamingToken("[BRKT]", "Look-"), "Look-[BRKT]");
    EXPECT_EQ(appendNamingToken("[PLATE]", "Set__A "), "Set_A_[PLATE]");

    EXPECT_TRUE(namingTemplateContainsToken(CaptureModeNamingToken::counter, "Look-counter"));
    // The counter's matcher must not find itself inside the longer token, otherwise a template
    // holding just Capture One's counter would refuse a sequence counter as already present.
    EXPECT_FALSE(
        namingTemplateContainsToken(CaptureModeNamingToken::counter, "[CAPTURE ONE COUNTER]"));
    // Inserting a token that is already there still returns the template normalized, so the
    // spelling changes though nothing is added.
    EXPECT_EQ(insertNamingToken(CaptureModeNamingToken::counter, "Look_[counter]"),
              "Look_[COUNTER]")
        << "a token is never added twice";
    EXPECT_EQ(insertNamingToken(CaptureModeNamingToken::focusBracket, "Look"), "Look_[FOCUS BRKT]");
}

// A removed token takes neighbouring separators with it, so that its two neighbours end up joined
// by one. When the separators on both sides differ, the later one stays: "Look_[BRKT]-02" gives
// "Look-02". With a separator on one side alone nothing is left to join, so "Look[BRKT]_02" gives
// "Look02". Every match in the input goes, as the row with two bracket tokens shows.
TEST(CaptureModeNaming, RemovingATokenLeavesOneSeparatorRun) {
    const std::string brkt(recognisingPattern(CaptureModeNamingToken::bracket));
    const std::string counter(recognisingPattern(CaptureModeNamingToken::counter));
    struct Case {
        std::string pattern;
        std::string input;
        std::string expected;
    };
    // The pattern is regular expression text, so a row may bring its own, as the plate row does.
    // The last row's "(" is not a valid expression; the name then comes back unchanged and no
    // exception escapes.
    const std::vector<Case> cases = {
        {brkt, "Look_[BRKT]_02", "Look_02"},
        {brkt, "Look-[BRKT]-02", "Look-02"},
        {brkt, "Look_[BRKT]-02", "Look-02"},
        {brkt, "Look[BRKT]_02", "Look02"},
        {brkt, "[BRKT]_Look", "Look"},
        {brkt, "Look_[BRKT]", "Look"},
        {brkt, "[BRKT]", ""},
        {brkt, "", ""},
        {counter, "Look__[counter]__[FOCUS BRKT]", "Look_[FOCUS BRKT]"},
        {brkt, "[brkt]_Look_[BRKT]_x", "Look_x"},
        {R"(\[plate\]|\bPLATE\b)", "Plate-[plate]_A", "A"},
        // Ranges count UTF-16 units: the accented letter and the emoji sit before the token.
        {brkt, "\u00c9t\u00e9\U0001F4F7_[BRKT]_02", "\u00c9t\u00e9\U0001F4F7_02"},
        {"(", "Look_[BRKT]", "Look_[BRKT]"},
    };
    for (const auto& [pattern, input, expected] : cases) {
        EXPECT_EQ(removeNamingToken(pattern, input), expected) << input;
    }
}

// The arguments are the token's location, its length and the whole name; the result is the span to
// delete.
TEST(CaptureModeNaming, RemovalRangeOfATokenThatIsItselfASeparator) {
    // A token between content whose own edge is a separator goes alone.
    EXPECT_EQ(namingTokenRemovalRange(4, 2, "Look_-02"), (text::TextRange{4, 2}));
    // The token sits at 5 with length 6 and the span grows by the "_" before it to location 4,
    // length 7. Deleting that leaves "Look" and "_02".
    EXPECT_EQ(namingTokenRemovalRange(5, 6, "Look_[BRKT]_02"), (text::TextRange{4, 7}));
    // At the start of a name there is nothing to join to, so all the separators after the token go
    // too: 6 + 2 = 8.
    EXPECT_EQ(namingTokenRemovalRange(0, 6, "[BRKT]__Look"), (text::TextRange{0, 8}));
}

// The result holds the literals first and the tokens second, interleaved so that there is one
// literal more than there are tokens. Empty literals are kept at the ends for that reason: two
// tokens here give "Look_", "-" and "". An empty template still has its one empty literal.
TEST(CaptureModeNaming, SegmentsSplitTheTemplateForChips) {
    const std::vector<std::string> titles = {"[COUNTER]", "[FOCUS BRKT]", "[IMAGE NAME]"};
    EXPECT_EQ(namingTemplateSegments("Look_[focus_brkt]-[COUNTER]", titles),
              (NamingTemplateSegments{{"Look_", "-", ""}, {"[FOCUS BRKT]", "[COUNTER]"}}));
    EXPECT_EQ(namingTemplateSegments("[COUNTER]_[COUNTER]_[BRKT]", titles),
              (NamingTemplateSegments{{"", "_[COUNTER]_[BRKT]"}, {"[COUNTER]"}}))
        << "a second copy and an unavailable token stay literal";
    EXPECT_EQ(namingTemplateSegments("", titles), (NamingTemplateSegments{{""}, {}}));
    // The letter takes two bytes but one UTF-16 unit, so cutting the string at a UTF-16 offset
    // without converting it would split the literals in the wrong place.
    EXPECT_EQ(namingTemplateSegments("\u00e9_[COUNTER]x", titles),
              (NamingTemplateSegments{{"\u00e9_", "x"}, {"[COUNTER]"}}));
}

// Tokens change places while the literals between them stay where they are. The arguments are the
// token to move, the token whose place it takes, the available titles and the template.
TEST(CaptureModeNaming, ReorderingAndMovingChips) {
    const std::vector<std::string> titles = {"[IMAGE NAME]", "[FOCUS BRKT]", "[COUNTER]"};
    EXPECT_EQ(moveNamingToken("[COUNTER]", "[FOCUS BRKT]", titles, "Look_[FOCUS BRKT]-[COUNTER]"),
              "Look_[COUNTER]-[FOCUS BRKT]");
    // Moving forward lands the token behind its target and shifts the others down: the order
    // becomes focus, counter, image name, and "_" and "-" keep their first and second positions.
    EXPECT_EQ(
        moveNamingToken("[IMAGE NAME]", "[COUNTER]", titles, "[IMAGE NAME]_[FOCUS BRKT]-[COUNTER]"),
        "[FOCUS BRKT]_[COUNTER]-[IMAGE NAME]");
    // Dropping a token on itself still normalizes the template, and a token that the template
    // lacks moves nothing.
    EXPECT_EQ(moveNamingToken("[COUNTER]", "[COUNTER]", titles, "a__[counter]"), "a_[COUNTER]");
    EXPECT_EQ(moveNamingToken("[IMAGE NAME]", "[COUNTER]", titles, "a_[COUNTER]"), "a_[COUNTER]");

    // The double hyphen collapses in the same pass, while the accented letter and the "!" stay at
    // the outer ends.
    EXPECT_EQ(reorderNamingTokens({"[COUNTER]", "[IMAGE NAME]"}, titles,
                                  "\u00e9[IMAGE NAME]--[COUNTER]!"),
              "\u00e9[COUNTER]-[IMAGE NAME]!");
    EXPECT_EQ(reorderNamingTokens({"[COUNTER]"}, titles, "[IMAGE NAME]_[COUNTER]"),
              "[IMAGE NAME]_[COUNTER]")
        << "an order that does not hold exactly the tokens found changes nothing";
}

// The flag decides whether the sequence number or exposure indicator is written. When it is false,
// that token is removed together with its separator, so no trailing "_" remains.
TEST(CaptureModeNaming, FocusAndExposureNameParts) {
    EXPECT_EQ(renderFocusBracketName("Look_[FOCUS BRKT]_[COUNTER]", true, 3), "Look_FOCUS_BRKT_03");
    EXPECT_EQ(renderFocusBracketName("Look_[FOCUS BRKT]_[COUNTER]", false, 3), "Look_FOCUS_BRKT");
    // An empty template falls back to the number alone. Numbers below 1 are raised to 1, so 0 and
    // -4 both give "01".
    EXPECT_EQ(renderFocusBracketName("", true, 0), "01");
    EXPECT_EQ(renderFocusBracketName("  ", false, 5), "");
    EXPECT_EQ(renderFocusBracketName("[counter]", true, -4), "01");
    // Two digits are a minimum width, not a limit: 123 is written in full.
    EXPECT_EQ(renderFocusBracketName("[COUNTER]-[BRKT]", true, 123), "123-BRKT");
    EXPECT_EQ(renderFocusBracketName("__-__", true, 2), "-");
    // The image name is not known at this step, so its token passes through for the later
    // rendering of the whole capture name.
    EXPECT_EQ(renderFocusBracketName("[IMAGE NAME]_[COUNTER]", true, 7), "[IMAGE NAME]_07");

    EXPECT_EQ(renderExposureBracketName("Look_[EV BRKT]_[EV INDICATOR]", true, "+1"),
              "Look_EV_BRKT_EV_+1");
    EXPECT_EQ(renderExposureBracketName("Look_[EV BRKT]_[EV INDICATOR]", false, "+1"),
              "Look_EV_BRKT");
    EXPECT_EQ(renderExposureBracketName("", true, " -.7 "), "EV_-.7");
    // "_" is a word character, so "exposure_" holds no bare token word; "-" ends the word.
    EXPECT_EQ(renderExposureBracketName("exposure_[brkt]", true, "+1"), "exposure_BRKT");
    EXPECT_EQ(renderExposureBracketName("Look-exposure", true, "+1"), "Look-EV_+1");
    // A blank indicator takes its token away but leaves the hyphen, since tidying treats an outer
    // hyphen as content.
    EXPECT_EQ(renderExposureBracketName("Look-exposure", true, " "), "Look-");

    // Parts are trimmed and blank ones skipped before joining with "_". Separators that meet at a
    // joint collapse, so "A_" and "_B" do not give a double underscore.
    EXPECT_EQ(joinNameParts("  Studio ", "FOCUS_BRKT_03", ""), "Studio_FOCUS_BRKT_03");
    EXPECT_EQ(joinNameParts(" ", "", "\n"), "");
    EXPECT_EQ(joinNameParts("A_", "_B", "C"), "A_B_C");
}

TEST(CaptureModeNaming, ExposureOffsetTexts) {
    // The value counts thirds of a stop. Dividing 8 by 3 gives 2 with remainder 2, written "2.7";
    // a remainder of 1 is written ".3", and a whole part of 0 is left out.
    const std::vector<std::pair<int, std::string>> thirds = {
        {0, "0"}, {1, ".3"}, {2, ".7"}, {3, "1"}, {4, "1.3"}, {8, "2.7"}, {9, "3"}};
    for (const auto& [value, expected] : thirds) {
        EXPECT_EQ(evThirdsText(value), expected) << value;
    }
    // The indicator adds the sign to the same text, so -4 is "-" and "1.3". Zero has no sign and
    // reads "BASE".
    const std::vector<std::pair<int, std::string>> indicators = {
        {0, "BASE"}, {1, "+.3"}, {-2, "-.7"}, {3, "+1"}, {-4, "-1.3"}};
    for (const auto& [value, expected] : indicators) {
        EXPECT_EQ(evIndicatorText(value), expected) << value;
    }
}

// The result is the location and length of the counter's digits in the name. A format must fit the
// whole name: "x0012_Day2" fails on its first letter and falls back to the trailing digits, here
// the "2" at 9.
TEST(CaptureModeNaming, FindingCaptureOnesCounter) {
    struct Case {
        std::string name;
        std::optional<std::string> format;
        std::optional<std::int64_t> counter;
        std::optional<std::string> captureName;
        std::optional<text::TextRange> expected;
    };
    const std::optional<std::string> fourDigits = "[Name]_[4 Digit Counter]";
    // With value 145 and increment 1 the accepted numbers are 144, 145 and 146, each at location 5
    // with length 4. An absent or empty format goes straight to the trailing digits.
    const std::vector<Case> cases = {
        {"Day2_0145", fourDigits, 145, "Day2", text::TextRange{5, 4}},
        {"Day2_0144", fourDigits, 145, "Day2", text::TextRange{5, 4}},
        {"Day2_0146", fourDigits, 145, "Day2", text::TextRange{5, 4}},
        // Two increments away no longer fits the format: the trailing digits are taken.
        {"Day2_0147x12", fourDigits, 145, "Day2", text::TextRange{10, 2}},
        // Without a known value any four digits fit.
        {"Day2_0999", fourDigits, std::nullopt, "Day2", text::TextRange{5, 4}},
        // The camera counter takes any number of digits.
        {"Shoot_12345_B", "[Name]_[Camera Counter]_B", 7, "Shoot", text::TextRange{6, 5}},
        // The counter need not be last; a later counter token is only a wildcard.
        {"0012_Day2_0001", "[4 digit counter]_[Name]_[Capture Counter]", 12, "Day2",
         text::TextRange{0, 4}},
        {"x0012_Day2", "[4 Digit Counter]_[Name]", 12, "Day2", text::TextRange{9, 1}},
        // A format without a counter token gives no counter, not even trailing digits.
        {"Day2_0145", "[Name]", 145, "Day2", std::nullopt},
        {"Day2_0145", std::nullopt, 145, "Day2", text::TextRange{5, 4}},
        {"Day2_0145", "", 145, "Day2", text::TextRange{5, 4}},
        {"Look", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"\u00e9t\u00e9_0003", "[Name]_[Capture Counter]", 3, std::nullopt, text::TextRange{4, 4}},
    };
    for (const auto& [name, format, counter, captureName, expected] : cases) {
        EXPECT_EQ(captureOneCounterFormat(name, format, counter, 1, captureName), expected)
            << name << " / " << format.value_or("(none)");
    }
}

TEST(CaptureModeNaming, HostileFormatsAndCountersFallBackToTheTrailingDigits) {
    struct Case {
        std::string name;
        std::string format;
        std::optional<std::int64_t> counter;
        std::int64_t increment;
        std::optional<text::TextRange> expected;
    };
    // The rows using this make the neighbours overflow: largest + 1 and the smallest value minus
    // largest both have no 64-bit result.
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    const std::vector<Case> cases = {
        // Wider than any integer a formatter pads to, and wide enough to pad for seconds: a
        // counter wider than the name cannot be in it.
        {"Day2_0145", "[Name]_[99999999999 Digit Counter]", 145, 1, text::TextRange{5, 4}},
        {"Day2_0145", "[Name]_[2000000000 Digit Counter]", 145, 1, text::TextRange{5, 4}},
        {"Day2_0145", "[Name]_[2000000000 Digit Counter]", std::nullopt, 1, text::TextRange{5, 4}},
        // A count that does not read as an integer is one digit.
        {"Day2_5", "[Name]_[99999999999999999999 Digit Counter]", std::nullopt, 1,
         text::TextRange{5, 1}},
        // Invalid UTF-8 in the format is read as U+FFFD, which the name does not hold.
        {"Day2_0145", "\xff[Name]\xfe_[4 Digit Counter]\xc3", 145, 1, text::TextRange{5, 4}},
        // Neighbours of the counter past the integer range are left out, not wrapped round.
        {"Day2_9223372036854775807", "[Name]_[19 Digit Counter]", largest, 1,
         text::TextRange{5, 19}},
        {"Day2_0001", "[Name]_[4 Digit Counter]", 1, largest, text::TextRange{5, 4}},
        {"Day2_0001", "[Name]_[4 Digit Counter]", std::numeric_limits<std::int64_t>::min(), largest,
         text::TextRange{5, 4}},
    };
    for (const auto& [name, format, counter, increment, expected] : cases) {
        EXPECT_EQ(captureOneCounterFormat(name, format, counter, increment, "Day2"), expected)
            << format;
        // The same input must also pass through the full rendering, where inserting before the
        // counter makes the result depend on the range found above.
        EXPECT_NO_THROW(renderCaptureName({.captureName = name,
                                           .namingTemplate = "Look",
                                           .namingFormat = format,
                                           .insertBeforeCounter = true,
                                           .counterValue = counter,
                                           .counterIncrement = increment,
                                           .captureNameText = "Day2"}))
            << format;
    }
    // The smallest value has no positive counterpart in 64 bits, so its sign cannot simply be
    // flipped first. Its magnitude 9223372036854775808 divided by 3 is 3074457345618258602 with
    // remainder 2, hence ".7".
    EXPECT_EQ(evIndicatorText(std::numeric_limits<std::int64_t>::min()), "-3074457345618258602.7");
}

TEST(CaptureModeNaming, RenderingACaptureName) {
    // Leaves asPrefix and insertBeforeCounter at their defaults, which makes appending at the end
    // the plain case; the requests below switch on one flag each.
    const auto day2 = [](std::string name, std::string namingTemplate) {
        return CaptureNameRequest{.captureName = std::move(name),
                                  .namingTemplate = std::move(namingTemplate),
                                  .namingFormat = "[Name]_[4 Digit Counter]",
                                  .counterValue = 145,
                                  .counterIncrement = 1,
                                  .captureNameText = "Day2"};
    };
    struct Case {
        CaptureNameRequest request;
        std::string expected;
    };
    auto beforeCounter = day2("Day2_0145", "Look_FOCUS_BRKT_03");
    beforeCounter.insertBeforeCounter = true;
    // This name is the result of the request above it. Rendering the same template again must give
    // the same name, so repeating a rename does not stack the affix; the prefix pair and the
    // second table row check that for the other positions.
    auto again = day2("Day2_Look_FOCUS_BRKT_03_0145", "Look_FOCUS_BRKT_03");
    again.insertBeforeCounter = true;
    auto prefix = day2("Day2_0145", "PLATE");
    prefix.asPrefix = true;
    auto prefixAgain = day2("PLATE_Day2_0145", "PLATE");
    prefixAgain.asPrefix = true;
    auto noCounter = day2("Day2_0145", "Look");
    noCounter.namingFormat = "[Name]";
    noCounter.insertBeforeCounter = true;
    auto noCounterTemplate = day2("Day2_0145", "[IMAGE NAME]_[CAPTURE ONE COUNTER]");
    noCounterTemplate.namingFormat = "[Name]";
    // A template that spells out the image name replaces the whole name. The image name is then
    // the part without the counter, so "[image name]_X" drops 0145 and gives "Day2_X". If the
    // format has no counter, the image name is all of "Day2_0145" and the counter token vanishes.
    // A template that tidies to nothing leaves the name untouched, even its double underscore.
    const std::vector<Case> cases = {
        {day2("Day2_0145", "Look_FOCUS_BRKT_03"), "Day2_0145_Look_FOCUS_BRKT_03"},
        {day2("Day2_0145_Look_FOCUS_BRKT_03", "Look_FOCUS_BRKT_03"),
         "Day2_0145_Look_FOCUS_BRKT_03"},
        {beforeCounter, "Day2_Look_FOCUS_BRKT_03_0145"},
        {again, "Day2_Look_FOCUS_BRKT_03_0145"},
        {prefix, "PLATE_Day2_0145"},
        {prefixAgain, "PLATE_Day2_0145"},
        {day2("Day2_0145", "[IMAGE NAME]_FOCUS_BRKT_[CAPTURE ONE COUNTER]"),
         "Day2_FOCUS_BRKT_0145"},
        {day2("Day2_0145", "[image name]_X"), "Day2_X"},
        {day2("Day2_0145", "  "), "Day2_0145"},
        {day2("Day2__0145", "__"), "Day2__0145"},
        // Without a counter in the format, inserting before the counter appends at the end.
        {noCounter, "Day2_0145_Look"},
        {noCounterTemplate, "Day2_0145"},
    };
    for (const auto& [request, expected] : cases) {
        EXPECT_EQ(renderCaptureName(request), expected)
            << request.captureName << " + " << request.namingTemplate;
    }
}

// Here the counter token takes the digits as they stand in the file name, zeros included, and not
// the number in the request.
TEST(CaptureModeNaming, RenderingAPlateName) {
    struct Case {
        std::string fileName;
        std::string affix;
        bool asPrefix;
        bool insertBeforeCounter;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // The counter moves into the affix and out of the rest of the name.
        {"Day2_0145", "PLATE_[COUNTER]", true, false, "PLATE_0145_Day2"},
        {"Day2_0145", "[plate]-counter", false, true, "Day2_PLATE-0145"},
        // Without a counter in the affix, Capture One's counter stays where it was.
        {"Day2_0145", "[PLATE]", true, false, "PLATE_Day2_0145"},
        {"Day2_0145", "[Plate]", false, true, "Day2_PLATE_0145"},
        {"Day2_0145", "[PLATE]", false, false, "Day2_0145_PLATE"},
        // An affix that spells out the whole name is never a prefix.
        {"Day2_0145", "[image name]_[PLATE]_[CAPTURE ONE COUNTER]", true, false, "Day2_PLATE_0145"},
        // Leftover tokens of an earlier mode go first.
        {"Day2__[FOCUS BRKT]_0145_", "PLATE_[COUNTER]", false, false, "Day2_PLATE_0145"},
        // A name that does not fit the format gives its trailing digits; none gives no counter.
        {"Shoot-07", "P_[COUNTER]", true, false, "P_07_Shoot"},
        {"Shoot", "PLATE_[COUNTER]", true, false, "PLATE_Shoot"},
        {"Day2_0145", "", true, false, "Day2_0145"},
    };
    for (const auto& [fileName, affix, asPrefix, beforeCounter, expected] : cases) {
        // The request says 146 while the names hold 0145, which still fits because a value one
        // increment away is accepted.
        const CaptureNameRequest request{.captureName = fileName,
                                         .namingTemplate = affix,
                                         .namingFormat = "[Name]_[4 Digit Counter]",
                                         .insertBeforeCounter = beforeCounter,
                                         .asPrefix = asPrefix,
                                         .counterValue = 146,
                                         .counterIncrement = 1,
                                         .captureNameText = "Day2"};
        EXPECT_EQ(renderPlateCaptureName(request), expected) << fileName << " + " << affix;
    }
}

// Unlike tidying a name part, this also strips an outer hyphen, and separators directly before the
// file extension: "-[PLATE]_A_.CR3" becomes "A.CR3". Spaces inside the name stay.
TEST(CaptureModeNaming, CleaningAPlateName) {
    EXPECT_EQ(cleanPlateName("Shoot__[FOCUS BRKT]_0012_"), "Shoot_0012");
    EXPECT_EQ(cleanPlateName("-[PLATE]_A_.CR3"), "A.CR3");
    EXPECT_EQ(cleanPlateName("\tplain name\n"), "plain name");
}

}  // namespace
}  // namespace lumora
