/*
 * Pins the exact AppleScript text and the recorded arguments of the scripts that read, reset and
 * create guides and that bring up the Guides tool. The scripts answer with short status texts,
 * such as NO_DOCUMENT, RESET_FAILED or OK, so a changed word here changes what a caller has to
 * parse. Most cases compare the whole text, while the camera case checks only where the selection
 * clause sits. makeGuidesScript builds on the same steps as the reset and is the only builder here
 * that can refuse its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/adjust/GuideScripts.h"

namespace lumora {
namespace {

using testing::captureOneBundle;

// The answer is line based: visible, follow crop and color take the first three lines, and each
// guide then takes one line with edge, units and distance split by tabs. A guide at 12.5 percent
// from the top would give the line top, tab, percent, tab, 12.5.
TEST(GuideScriptsTests, GuideSettings) {
    const Script script = scripts::guideSettingsScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "guideSettings");
    EXPECT_EQ(script.textArgument("bundleIdentifier"), std::string(captureOneBundle));
    // Without a camera, the argument is absent rather than an empty string.
    EXPECT_FALSE(script.textArgument("selectCamera"));
    // Each property is read in its own try block over a preset default, so one that cannot be read
    // still leaves its line in place and the later lines do not shift. The text item delimiters
    // are state that outlives the statement, so they are saved before the join and put back after
    // it.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    set guidesVisible to \"false\"\n"
              "    set guidesFollowCrop to \"false\"\n"
              "    set guidesColor to \"0\"\n"
              "    set guideRows to {}\n"
              "    tell guide settings of current document\n"
              "        try\n"
              "            set guidesVisible to visible as string\n"
              "        end try\n"
              "        try\n"
              "            set guidesFollowCrop to follow crop as string\n"
              "        end try\n"
              "        try\n"
              "            set guidesColor to color as string\n"
              "        end try\n"
              "        try\n"
              "            repeat with currentGuide in (get guides)\n"
              "                set end of guideRows to ((edge of currentGuide) as string) & tab & "
              "((units of currentGuide) as string) & tab & ((distance of currentGuide) as string)\n"
              "            end repeat\n"
              "        end try\n"
              "    end tell\n"
              "    set savedDelimiters to AppleScript's text item delimiters\n"
              "    set AppleScript's text item delimiters to linefeed\n"
              "    set guideText to guideRows as string\n"
              "    set AppleScript's text item delimiters to savedDelimiters\n"
              "    return guidesVisible & linefeed & guidesFollowCrop & linefeed & guidesColor & "
              "linefeed & guideText\n"
              "end tell");
}

TEST(GuideScriptsTests, CameraSelectionFollowsTheDocumentGuard) {
    const scripts::CameraSelection selection{.target = "CAM-1", .failOnError = false};
    const Script script = scripts::guideSettingsScript(captureOneBundle, selection);
    EXPECT_EQ(script.textArgument("selectCamera"), "CAM-1");
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), false);
    // The guard has to run first, because the selection clause works on the current document,
    // which must exist by then.
    const std::string guard = "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n";
    // The clause is built without the indentation of the surrounding tell block, so it is indented
    // here the way the script does it.
    const std::string clause =
        indentedScriptLines(scripts::cameraSelectionClause(selection, "current document"));
    // Searching for the three pieces as one string proves that they follow each other directly,
    // with nothing in between.
    EXPECT_NE(script.text.find(guard + clause + "\n    set guidesVisible to \"false\""),
              std::string::npos);
}

// The two error texts tell a caller how far the script got. After RESET_FAILED no setting has been
// touched; after APPLY_FAILED the reset has already happened, and settings before the failing one
// may have been changed too. The refresh sits in a try block without a handler, so a failed
// refresh still ends in OK.
TEST(GuideScriptsTests, ResetGuides) {
    const Script script =
        scripts::resetGuidesScript(captureOneBundle, std::nullopt, true, false, 3);
    EXPECT_EQ(script.templateName, "resetGuides");
    EXPECT_EQ(script.booleanArgument("visible"), true);
    EXPECT_EQ(script.booleanArgument("followCrop"), false);
    EXPECT_EQ(script.integerArgument("color"), 3);
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    tell guide settings of current document\n"
              "        try\n"
              "            reset\n"
              "        on error errMsg\n"
              "            return \"RESET_FAILED:\" & errMsg\n"
              "        end try\n"
              "        try\n"
              "            set visible to true\n"
              "            set follow crop to false\n"
              "            set color to 3\n"
              "        on error errMsg\n"
              "            return \"APPLY_FAILED:\" & errMsg\n"
              "        end try\n"
              "    end tell\n"
              "    try\n"
              "        refresh current document\n"
              "    end try\n"
              "    return \"OK\"\n"
              "end tell");
}

TEST(GuideScriptsTests, MakeGuidesAddsEachGuideAfterTheReset) {
    // value() throws if the builder refuses the guides, which fails the test before the
    // comparisons run.
    const Script script =
        scripts::makeGuidesScript(captureOneBundle, std::nullopt, false, true, 0,
                                  {{"top", "percent", 12.5}, {"left", "millimeters", -3}})
            .value();
    EXPECT_EQ(script.templateName, "makeGuides");
    // Edges, units and distances are recorded as three parallel lists, where the same position in
    // each belongs to the same guide. Distances are recorded as text with six decimals, just as
    // they appear in the script.
    EXPECT_EQ(script.listArgument("guideEdges"), (std::vector<std::string>{"top", "left"}));
    EXPECT_EQ(script.listArgument("guideUnits"),
              (std::vector<std::string>{"percent", "millimeters"}));
    EXPECT_EQ(script.listArgument("guideDistances"),
              (std::vector<std::string>{"12.500000", "-3.000000"}));
    // Guides are addressed by position, and this works only because the reset comes first: on an
    // emptied list, the first new guide is number 1 and the second number 2. If a step fails, the
    // script returns GUIDES_FAILED before the refresh, and guides made up to then stay in the
    // document.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    tell guide settings of current document\n"
              "        try\n"
              "            reset\n"
              "        on error errMsg\n"
              "            return \"RESET_FAILED:\" & errMsg\n"
              "        end try\n"
              "        try\n"
              "            set visible to false\n"
              "            set follow crop to true\n"
              "            set color to 0\n"
              "        on error errMsg\n"
              "            return \"APPLY_FAILED:\" & errMsg\n"
              "        end try\n"
              "        try\n"
              "            make new guide\n"
              "            set edge of guide 1 to top\n"
              "            set units of guide 1 to percent\n"
              "            set distance of guide 1 to 12.500000\n"
              "            make new guide\n"
              "            set edge of guide 2 to left\n"
              "            set units of guide 2 to millimeters\n"
              "            set distance of guide 2 to -3.000000\n"
              "        on error errMsg\n"
              "            return \"GUIDES_FAILED:\" & errMsg\n"
              "        end try\n"
              "    end tell\n"
              "    try\n"
              "        refresh current document\n"
              "    end try\n"
              "    return \"OK\"\n"
              "end tell");
}

// An empty list must leave out the whole guide block, including its try and error lines, so that
// the two builders give the same text.
TEST(GuideScriptsTests, MakeGuidesWithoutGuidesIsTheReset) {
    EXPECT_EQ(
        scripts::makeGuidesScript(captureOneBundle, std::nullopt, true, false, 3, {}).value().text,
        scripts::resetGuidesScript(captureOneBundle, std::nullopt, true, false, 3).text);
}

// Edge and units go into the script as bare words, not as quoted text, so a line break in one of
// them would start a statement of its own. Only the exact dictionary words are therefore accepted.
// Other case, a leading space and codes such as "1" are refused too, although normalizedGuideEdge
// would take them, so a caller has to normalize first. NaN and infinity are refused because
// AppleScript has no number literal for them.
TEST(GuideScriptsTests, MakeGuidesWritesOnlyTheDictionarysWords) {
    const std::vector<scripts::GuideScriptLine> refused = {
        {"top\n    do shell script \"rm -rf ~\"", "pixels", 1},
        {"top", "pixels to 1\nquit", 1},
        {"Top", "pixels", 1},
        {" top", "pixels", 1},
        {"1", "pixels", 1},
        {"top", "5", 1},
        {"", "pixels", 1},
        {"middle", "pixels", 1},
        {"top", "pixels", std::nan("")},
        {"top", "pixels", std::numeric_limits<double>::infinity()},
    };
    // The bad guide comes second, after a valid one, which shows that a single refused guide stops
    // the whole script from being built.
    for (const auto& guide : refused) {
        EXPECT_FALSE(scripts::makeGuidesScript(captureOneBundle, std::nullopt, true, false, 0,
                                               {{"left", "inches", 2}, guide}))
            << guide.edge << " / " << guide.units;
    }
    // Runs through each pairing of the four edges and five units, 20 in total, so that the strict
    // check does not turn away a word the script needs.
    for (const auto* edge : {"top", "bottom", "left", "right"}) {
        for (const auto* units : {"pixels", "inches", "millimeters", "centimeters", "percent"}) {
            EXPECT_TRUE(scripts::makeGuidesScript(captureOneBundle, std::nullopt, true, false, 0,
                                                  {{edge, units, 1}}))
                << edge << " / " << units;
        }
    }
}

// Tool tabs are searched in order, and the first one holding the tool ends the loop. In each tab
// the tool is looked for by the id "Guides", then by "Tools_Guides", and last by its name. Each
// lookup has its own try block, since a tool that is not there raises an error in AppleScript.
// NO_TAB and NO_TOOL keep the two empty outcomes apart.
TEST(GuideScriptsTests, ShowGuidesTool) {
    const Script script = scripts::showGuidesToolScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "showGuidesTool");
    // "contents of" resolves the loop variable, which in AppleScript is a reference to a list
    // item, into the tab itself, so targetTab can still be used after the loop. The tab is
    // selected before the tool is expanded, and each step reports its own failure. Errors while
    // showing the tool area are ignored.
    EXPECT_EQ(
        script.text,
        "tell application id \"com.captureone.captureone16\"\n"
        "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
        "    tell current document\n"
        "        try\n"
        "            set visible of tool settings to true\n"
        "        end try\n"
        "        try\n"
        "            set auto hide of tool settings to false\n"
        "        end try\n"
        "        if (count of tool tabs) is 0 then return \"NO_TAB\"\n"
        "        set targetTab to missing value\n"
        "        set targetTool to missing value\n"
        "        repeat with candidateTab in tool tabs\n"
        "            set candidateTool to missing value\n"
        "            try\n"
        "                set candidateTool to first tool of candidateTab whose id is \"Guides\"\n"
        "            end try\n"
        "            if candidateTool is missing value then\n"
        "                try\n"
        "                    set candidateTool to first tool of candidateTab whose id is "
        "\"Tools_Guides\"\n"
        "                end try\n"
        "            end if\n"
        "            if candidateTool is missing value then\n"
        "                try\n"
        "                    set candidateTool to first tool of candidateTab whose name is "
        "\"Guides\"\n"
        "                end try\n"
        "            end if\n"
        "            if candidateTool is not missing value then\n"
        "                set targetTab to contents of candidateTab\n"
        "                set targetTool to candidateTool\n"
        "                exit repeat\n"
        "            end if\n"
        "        end repeat\n"
        "        if targetTool is missing value then return \"NO_TOOL\"\n"
        "        try\n"
        "            set selected of targetTab to true\n"
        "        on error errMsg\n"
        "            return \"TAB_FAILED:\" & errMsg\n"
        "        end try\n"
        "        try\n"
        "            set expanded of targetTool to true\n"
        "        on error errMsg\n"
        "            return \"TOOL_FAILED:\" & errMsg\n"
        "        end try\n"
        "    end tell\n"
        "    return \"OK\"\n"
        "end tell");
}

}  // namespace
}  // namespace lumora
