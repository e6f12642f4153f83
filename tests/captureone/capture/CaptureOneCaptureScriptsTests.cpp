/*
 * Checks the scripts that read naming state, trigger a capture, look up the last capture, and
 * rename and tag a file. Each test builds a script and compares its template name, the recorded
 * arguments and the text, either in full or against a golden file. Arguments hold plain values
 * while the text holds them escaped, so the two are checked apart. Rename input first passes
 * through a preparation step that cleans paths, names and colour tags.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/capture/CaptureOneCaptureScripts.h"

namespace lumora {
namespace {

using testing::captureOneBundle;

TEST(CaptureOneCaptureScriptsTests, NamingStateOfANamedDocument) {
    const Script script =
        scripts::captureNamingStateScript(captureOneBundle, std::string("DOC-\"1\""));
    EXPECT_EQ(script.templateName, "captureNamingState");
    EXPECT_EQ(script.textArgument("documentID"), "DOC-\"1\"");
    testing::expectGoldenScript("captureNamingState", script.text);
}

TEST(CaptureOneCaptureScriptsTests, NameFormatOfTheCurrentDocument) {
    // Without a document id the script takes the current document. The count check has to come
    // first, so that with no open document it returns an empty string before asking for one.
    const Script script = scripts::captureNameFormatScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "captureNameFormat");
    EXPECT_FALSE(script.textArgument("documentID"));
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"\"\n"
              "    set docRef to current document\n"
              "    return (capture name format of docRef) as text\n"
              "end tell");
}

TEST(CaptureOneCaptureScriptsTests, CaptureAnswersFalseWithoutTheDocument) {
    const Script script = scripts::captureScript(captureOneBundle, std::string("DOC-1"));
    EXPECT_EQ(script.templateName, "capture");
    testing::expectGoldenScript("capture", script.text);
}

TEST(CaptureOneCaptureScriptsTests, KnownPathIsEscapedBackslashesFirst) {
    // The path contains a backslash directly before a quote, which shows the order of escaping.
    // Backslashes are doubled first and quotes escaped second, giving three backslashes before the
    // first quote. The other way round, the backslash added for a quote would itself be doubled
    // and the quote would end the string early.
    const Script script =
        scripts::lastCaptureWithCounterScript(captureOneBundle, "/C/a\\\"b\".CR3", std::nullopt);
    EXPECT_EQ(script.templateName, "lastCaptureWithCounter");
    EXPECT_EQ(script.textArgument("knownPath"), "/C/a\\\"b\".CR3");
    // When the last capture is still the path the caller knows, the script returns an empty
    // string, so an unchanged capture can be told from a new one.
    EXPECT_NE(script.text.find(R"(if capturePath is "/C/a\\\"b\".CR3" then return "")"),
              std::string::npos);
    testing::expectGoldenScript("lastCaptureWithCounter", script.text);
}

TEST(CaptureOneCaptureScriptsTests, LastCaptureDetails) {
    const Script script = scripts::lastCaptureDetailsScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "lastCaptureDetails");
    testing::expectGoldenScript("lastCaptureDetails", script.text);
}

TEST(CaptureOneCaptureScriptsTests, RenameAndTag) {
    // The rename script takes a prepared request, so the values checked below are already cleaned:
    // "/./" is gone from the path, the suffix is trimmed, the missing direct name is an empty
    // string and tag 300 is cut to 255.
    const auto request = scripts::preparedCaptureRenameRequest(
        "/Shoot/Capture/./IMG \"1\".CR3", std::nullopt, std::string(" F03 "), true, 300);
    const Script script =
        scripts::renameAndTagCaptureScript(captureOneBundle, request, std::string("D1"));
    EXPECT_EQ(script.templateName, "renameAndTagCapture");
    EXPECT_EQ(script.textArgument("targetPath"), "/Shoot/Capture/IMG \"1\".CR3");
    EXPECT_EQ(script.textArgument("directName"), "");
    EXPECT_EQ(script.textArgument("renameSuffix"), "F03");
    EXPECT_EQ(script.booleanArgument("insertBeforeCounter"), true);
    EXPECT_EQ(script.integerArgument("colorTag"), 255);
    EXPECT_EQ(script.textArgument("documentID"), "D1");
    testing::expectGoldenScript("renameAndTagCapture", script.text);
}

TEST(CaptureOneCaptureScriptsTests, RenameRequestPreparation) {
    struct Case {
        std::optional<std::string> directName;
        std::optional<std::string> suffix;
        std::optional<std::int64_t> colorTag;
        scripts::CaptureRenameRequest expected;
    };
    // The colour tag is held to 0 through 255: -2 becomes 0, 300 becomes 255 and 4 stays. A
    // missing tag also becomes 0, so after preparation the two look the same. Blank or missing
    // names both end up as empty strings.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, {"/C/x.CR3", "", "", false, 0}},
        {" Look_01\n", std::string("A"), -2, {"/C/x.CR3", "Look_01", "A", false, 0}},
        {std::nullopt, std::string("  "), 300, {"/C/x.CR3", "", "", false, 255}},
        {std::nullopt, std::nullopt, 4, {"/C/x.CR3", "", "", false, 4}},
    };
    for (const auto& testCase : cases) {
        // The path resolves "sub/.." and loses its closing slash, which gives "/C/x.CR3" in all
        // four cases.
        EXPECT_EQ(scripts::preparedCaptureRenameRequest("/C/sub/../x.CR3/", testCase.directName,
                                                        testCase.suffix, false, testCase.colorTag),
                  testCase.expected);
    }
}

TEST(CaptureOneCaptureScriptsTests, LastCapturedFilePathFallsBackToTheSelectionOnlyForTheCurrent) {
    const Script current =
        scripts::lastCapturedFilePathScript(captureOneBundle, true, std::nullopt);
    EXPECT_EQ(current.templateName, "lastCapturedFilePath");
    EXPECT_EQ(current.booleanArgument("fallbackToSelection"), true);
    // The order of attempts is part of the contract: the last captured file as an alias, then as
    // text, then the primary variant's image, then the first selected variant, and finally an
    // empty string. An error in one attempt leads on to the next.
    EXPECT_EQ(current.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"\"\n"
              "    set docRef to current document\n"
              "    try\n"
              "        return (POSIX path of ((last captured file of docRef) as alias)) as "
              "string\n"
              "    on error\n"
              "        try\n"
              "            return (POSIX path of ((last captured file of docRef) as text)) as "
              "string\n"
              "        end try\n"
              "    end try\n"
              "    try\n"
              "        return (path of (parent image of primary variant)) as string\n"
              "    on error\n"
              "        try\n"
              "            set selectedVariantList to selected variants\n"
              "            if (count of selectedVariantList) > 0 then return (path of (parent "
              "image of (item 1 of selectedVariantList))) as string\n"
              "        end try\n"
              "    end try\n"
              "    return \"\"\n"
              "end tell");

    // The fallback is asked for here as well, but a document id switches it off, and the recorded
    // argument shows the value in effect. The primary and selected variants are asked of the
    // application and not of docRef, so they could belong to a document other than the named one.
    const Script named =
        scripts::lastCapturedFilePathScript(captureOneBundle, true, std::string("D1"));
    EXPECT_EQ(named.booleanArgument("fallbackToSelection"), false);
    EXPECT_EQ(named.text.find("primary variant"), std::string::npos);
    EXPECT_EQ(named.text.find("selected variants"), std::string::npos);
}

}  // namespace
}  // namespace lumora
