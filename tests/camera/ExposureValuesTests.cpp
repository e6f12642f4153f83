/*
 * Pins down the text rules for ISO, shutter and aperture values. Normalisers turn raw camera text
 * into an accepted value or "-", numeric readers turn it into a number or nullopt, and the snap
 * functions choose the nearest entry of an option list. Display and title helpers build on the
 * same spellings. Most tests are tables of input and expected text, so a new spelling is covered
 * by adding a row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/values/ExposureValues.h"

namespace lumora {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

// Takes a plain function pointer, so it fits the normalisers that accept a string_view. The
// general normaliser also accepts nullopt, which is why its test has a loop of its own.
void expectEach(const std::vector<TextCase>& cases, std::string (*normaliser)(std::string_view)) {
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normaliser(input), expected) << "input: \"" << input << "\"";
    }
}

// Placeholder words are matched without regard to case, and text holding a "|" is refused. The
// limit of 48 characters applies after trimming: 48 letters with a space on either side are 50
// characters long and still pass, while 49 letters become "-".
TEST(ExposureValuesTests, GeneralNormaliserTrimsAndRejectsMissingValues) {
    const std::vector<TextCase> cases = {{"  missing value ", "-"},
                                         {"N/A", "-"},
                                         {"None", "-"},
                                         {"Not Available", "-"},
                                         {"unknown", "-"},
                                         {"", "-"},
                                         {" \n ", "-"},
                                         {"-", "-"},
                                         {" - ", "-"},
                                         {"1/250|1/200", "-"},
                                         {" 100 ", "100"},
                                         {"--", "--"},
                                         {"ISO 100\n", "ISO 100"},
                                         {std::string(48, 'x'), std::string(48, 'x')},
                                         {" " + std::string(48, 'x') + " ", std::string(48, 'x')},
                                         {std::string(49, 'x'), "-"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normalizedCameraValue(input), expected) << "input: \"" << input << "\"";
    }
    EXPECT_EQ(normalizedCameraValue(std::nullopt), "-");
}

TEST(ExposureValuesTests, LengthLimitCountsUserPerceivedCharacters) {
    std::string accented;
    // Builds 48 visible characters from 96 code points, or 144 bytes in UTF-8, so a limit counted
    // in either of those units would refuse the text. One more "e" makes 49 and is refused.
    for (int index = 0; index < 48; ++index) {
        accented += "e\u0301";  // one character of two code points
    }
    EXPECT_EQ(normalizedCameraValue(accented), accented);
    EXPECT_EQ(normalizedCameraValue(accented + "e"), "-");
}

// Spaces, tabs, no-break spaces and the word ISO drop out before the comparison, so "L\tISO o 1"
// shrinks to "lo1" and gives "Lo 1.0". A comma reads as a decimal point, and a missing leading
// zero is supplied: "LO,7" gives "Lo 0.7". Other steps such as "Lo 2" give nullopt.
TEST(ExposureValuesTests, CanonicalLowISORecognisesItsSpellings) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"ISO Lo 1", "Lo 1.0"},    {"LOW 1,0", "Lo 1.0"},     {"lo1", "Lo 1.0"},
        {"LO,7", "Lo 0.7"},        {"low 0.7", "Lo 0.7"},     {" Lo 0.3 ", "Lo 0.3"},
        {"lo.3", "Lo 0.3"},        {"Lo 2", std::nullopt},    {"Hi 1", std::nullopt},
        {"100", std::nullopt},     {"", std::nullopt},        {"L\tISO o 1", "Lo 1.0"},
        {"Lo\u00a00.3", "Lo 0.3"}, {"ISO 100", std::nullopt}, {"Auto", std::nullopt}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(canonicalLowISO(input), expected) << "input: \"" << input << "\"";
    }
}

// Low values are rewritten to their canonical form, while other accepted texts come back
// untouched, including a prefix or a thousands comma. The number must lie between 1 and 409600,
// both included, and trailing text such as the "x" in "100 x" spoils it.
TEST(ExposureValuesTests, ISONormaliserKeepsAcceptedValuesAsWritten) {
    expectEach({{"lo.3", "Lo 0.3"},
                {"Auto", "Auto"},
                {"AUTO ISO", "AUTO ISO"},
                {" auto", "-"},
                {"ISO 100", "ISO 100"},
                {"1,600", "1,600"},
                {"100.5", "100.5"},
                {"1", "1"},
                {"0.5", "-"},
                {"0", "-"},
                {"409600", "409600"},
                {"409601", "-"},
                {"Hi 1", "-"},
                {"100 x", "-"}},
               normalizedISO);
}

// Times run from 1/64000 to 60 seconds, both ends included. Zero on either side of the slash is
// refused, as is a second slash. Accepted texts keep their unit and even the Unicode fraction
// slash (U+2044), so later code must cope with these spellings.
TEST(ExposureValuesTests, ShutterNormaliserAcceptsFractionsSecondsAndBulb) {
    expectEach({{"1/64000", "1/64000"},
                {"1/64001", "-"},
                {"60", "60"},
                {"61", "-"},
                {"0", "-"},
                {"0/1", "-"},
                {"1/0", "-"},
                {"1/250 s", "1/250 s"},
                {"1\u2044250", "1\u2044250"},
                {"B", "B"},
                {"Bulb", "Bulb"},
                {"1/2/3", "-"},
                {"2 sec", "2 sec"},
                {"2 seconds", "2 seconds"},
                {"30\"", "30\""},
                {"0.4", "0.4"},
                {"1/", "-"},
                {"fast", "-"}},
               normalizedShutter);
}

// Zero is the one value that is rewritten: "f/0" becomes plain "0", which the display text shows
// as "Unavailable". Other values must lie between 1 and 128 and keep their spelling, so "0.5" and
// "129" are refused.
TEST(ExposureValuesTests, ApertureNormaliserKeepsZeroApart) {
    expectEach({{"0", "0"},
                {"f/0", "0"},
                {"0.5", "-"},
                {"f/128", "f/128"},
                {"129", "-"},
                {"-2", "-"},
                {"\u01922.8", "\u01922.8"},
                {"F/2.8", "F/2.8"},
                {"2.8f", "2.8f"},
                {"1", "1"},
                {"abc", "-"}},
               normalizedAperture);
}

// The second argument is the text for a missing or unreadable value, whereas "0" has a wording of
// its own and ignores it.
TEST(ExposureValuesTests, ApertureDisplayShowsOneSpelling) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "--"},
        {"", "--"},
        {"-", "--"},
        {"--", "--"},
        {"0", "Unavailable"},
        {"F5.6", "f/5.6"},
        {"5.6", "f/5.6"},
        {"f5.6", "f/5.6"},
        {"F/5.6", "f/5.6"},
        {"f 5.6", "f/5.6"},
        {"\u0192/5.6", "f/5.6"},
        {"F / 5.6", "--"},
        {"abc", "--"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(apertureDisplayText(input, "--"), expected) << "input: " << input.value_or("");
    }
}

TEST(ExposureValuesTests, StrippedAperturePrefixRemovesOnlyALeadingPrefix) {
    EXPECT_EQ(strippedAperturePrefix("F / 5.6"), "5.6");
    EXPECT_EQ(strippedAperturePrefix("\u0192/2.8 "), "2.8");
    EXPECT_EQ(strippedAperturePrefix("5.6f"), "5.6f");
}

TEST(ExposureValuesTests, DefaultOptionsDropISO50ForNikon) {
    const auto nikon = defaultValueOptions(FieldKey::iso, "NIKON Z 8 Nikon Z 8");
    // The Nikon list is one entry shorter and starts at 64; without a hint, or with another maker,
    // the list has 34 entries and starts at 50.
    ASSERT_EQ(nikon.size(), 33u);
    EXPECT_EQ(nikon.front(), "64");
    EXPECT_EQ(nikon.back(), "102400");

    for (auto hint :
         {std::optional<std::string_view>{}, std::optional<std::string_view>{"Canon"}}) {
        const auto options = defaultValueOptions(FieldKey::iso, hint);
        ASSERT_EQ(options.size(), 34u);
        EXPECT_EQ(options.front(), "50");
    }

    const auto shutter = defaultValueOptions(FieldKey::shutter);
    ASSERT_EQ(shutter.size(), 55u);
    EXPECT_EQ(shutter.front(), "30");
    // These two positions pin the change from decimal seconds to fractions. As 0.4 s is longer
    // than 1/3 s, the order from longest to shortest holds across it.
    EXPECT_EQ(shutter[19], "0.4");
    EXPECT_EQ(shutter[20], "1/3");
    EXPECT_EQ(shutter.back(), "1/8000");

    const auto aperture = defaultValueOptions(FieldKey::aperture);
    ASSERT_EQ(aperture.size(), 35u);
    EXPECT_EQ(aperture.front(), "1.2");
    EXPECT_EQ(aperture.back(), "64");

    EXPECT_TRUE(defaultValueOptions(FieldKey::lens).empty());
}

// Each default option must pass through its normaliser unchanged; otherwise a value picked from
// the list would turn into "-" or no longer equal its own entry.
TEST(ExposureValuesTests, DefaultOptionsAreAcceptedByTheirNormalisers) {
    for (const auto& value : defaultValueOptions(FieldKey::iso)) {
        EXPECT_EQ(normalizedISO(value), value);
    }
    for (const auto& value : defaultValueOptions(FieldKey::shutter)) {
        EXPECT_EQ(normalizedShutter(value), value);
    }
    for (const auto& value : defaultValueOptions(FieldKey::aperture)) {
        EXPECT_EQ(normalizedAperture(value), value);
    }
}

// Units and quote marks are skipped, so "1/250 s" reads as 0.004, but spaces around the slash make
// a fraction unreadable. Words such as "Bulb", "Auto" and "Lo 1.0" have no number and give
// nullopt.
TEST(ExposureValuesTests, NumericReadings) {
    EXPECT_EQ(isoNumericValue("ISO 1,600"), 1600);
    EXPECT_EQ(isoNumericValue("Lo 1.0"), std::nullopt);
    EXPECT_EQ(isoNumericValue("Auto"), std::nullopt);

    EXPECT_DOUBLE_EQ(shutterSeconds("1/250 s").value(), 0.004);
    EXPECT_DOUBLE_EQ(shutterSeconds("1\u2044250").value(), 0.004);
    EXPECT_EQ(shutterSeconds("30\""), 30);
    EXPECT_EQ(shutterSeconds("2 seconds"), 2);
    EXPECT_EQ(shutterSeconds("1 / 250"), std::nullopt);
    EXPECT_EQ(shutterSeconds("Bulb"), std::nullopt);

    EXPECT_EQ(apertureNumericValue("f/5.6"), 5.6);
    EXPECT_EQ(apertureNumericValue("\u01922.8"), 2.8);
    EXPECT_EQ(apertureNumericValue("wide"), std::nullopt);
}

// A space does not group digits and a comma is no decimal point for an aperture, whatever the
// system locale would allow.
TEST(ExposureValuesTests, NumbersAreReadInThePosixLocaleOnly) {
    EXPECT_EQ(normalizedISO("1 600"), "-");
    EXPECT_EQ(isoNumericValue(" 100"), 100);  // trimmed before reading
    EXPECT_EQ(shutterSeconds("1/ 250"), std::nullopt);
    EXPECT_EQ(normalizedAperture("5,6"), "-");
}

// With a Nikon hint and no options, a low value becomes 64; with a Canon hint it stays as it is.
// Distance is a plain difference: 150 is 50 away from both 100 and 200, and the first option wins
// the tie, while 180 is nearer to 200.
TEST(ExposureValuesTests, SnapISO) {
    EXPECT_EQ(snapISOToOptions("Lo 1.0", {}, "Nikon Z 8"), "64");
    EXPECT_EQ(snapISOToOptions("50", {"64", "100"}, "NIKON D850"), "64");
    EXPECT_EQ(snapISOToOptions("Lo 1.0", {}, "Canon EOS R5"), "Lo 1.0");
    EXPECT_EQ(snapISOToOptions("ISO 100", {"100", "200"}), "100");
    EXPECT_EQ(snapISOToOptions("150", {"100", "200"}), "100");
    EXPECT_EQ(snapISOToOptions("180", {"100", "200"}), "200");
    EXPECT_EQ(snapISOToOptions("lo 1", {"Lo 1.0", "100"}), "Lo 1.0");
    EXPECT_EQ(snapISOToOptions("Auto", {"100", "200"}), "Auto");
    // An unusable wanted value lands on the first unusable option.
    EXPECT_EQ(snapISOToOptions("missing value", {"100", "n/a", "200"}), "n/a");
}

TEST(ExposureValuesTests, SnapShutterByStops) {
    EXPECT_EQ(snapShutterToOptions("1/300", {"1/250", "1/320"}), "1/320");
    EXPECT_EQ(snapShutterToOptions("Bulb", {"1/250", "1/320"}), "Bulb");
    EXPECT_EQ(snapShutterToOptions("1/250 sec", {"1/200", "1/250 sec"}), "1/250 sec");
    // Shows that distance is counted in stops: 3 s is about 0.58 stops from 2 s and 0.42 from 4 s,
    // so 4 wins. By plain difference both would be 1 s away.
    EXPECT_EQ(snapShutterToOptions("3", {"1/4", "2", "4"}), "4");
    EXPECT_EQ(snapShutterToOptions("1/125", {}), "1/125");
}

TEST(ExposureValuesTests, SnapApertureByFNumber) {
    // Unlike shutter times, apertures compare by plain f-number: 3 is 1 away from both 2 and 4, so
    // the earlier option wins, although 4 is nearer in stops.
    EXPECT_EQ(snapApertureToOptions("3", {"2", "4"}), "2");
    EXPECT_EQ(snapApertureToOptions("f/5", {"4.5", "5.6"}), "4.5");
    EXPECT_EQ(snapApertureToOptions("0", {"1.4", "2.8"}), "1.4");
    EXPECT_EQ(snapApertureToOptions("F8", {"5.6", "8", "11"}), "8");
    EXPECT_EQ(snapApertureToOptions("wide", {"1.4", "2.8"}), "wide");
}

// An ISO prefix already in the value is not doubled, and an unusable value shows as "-". A name
// that already ends with the same summary, compared without regard to case, is returned without a
// second one.
TEST(ExposureValuesTests, PresetTitleSummarisesTheValues) {
    EXPECT_EQ(presetDisplayTitle(" Portrait ", "ISO 100", "1/125", "8"),
              "Portrait (ISO 100, 1/125, f/8)");
    EXPECT_EQ(presetDisplayTitle("Portrait", "ISO 100", "1/125", "0"),
              "Portrait (ISO 100, 1/125, Aperture unavailable)");
    EXPECT_EQ(presetDisplayTitle("Portrait", "ISO 100", "1/125", ""),
              "Portrait (ISO 100, 1/125, Aperture unavailable)");
    EXPECT_EQ(presetDisplayTitle("Night", "unknown", "missing value", "f/2.8"),
              "Night (ISO -, -, f/2.8)");
    EXPECT_EQ(presetDisplayTitle("portrait (iso 100, 1/125, F/8)", "100", "1/125", "8"),
              "portrait (iso 100, 1/125, F/8)");
}

}  // namespace
}  // namespace lumora
