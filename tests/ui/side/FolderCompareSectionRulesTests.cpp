/*
 * Pins the plain functions behind the folder compare section, which work on optional path strings
 * and a report without any widget. Roots are trimmed first, and one that is blank after trimming
 * is treated like an absent one. The same reading then decides the texts of a slot, the folder a
 * panel starts at and which roots get filled in.
 */
#include <gtest/gtest.h>

#include "ui/side/FolderCompareSectionRules.h"

namespace lumora {
namespace {

using Root = std::optional<std::string>;
using Slot = CompareSectionSlot;

// Trimming touches only the ends of the text, so the space inside "Day 1" survives. A trailing "/"
// stays in the path, the help and the value but is left out of the name: "/Shoots/Output/" is
// named "Output". The root folder "/" has no last part and is named by itself.
TEST(FolderCompareSectionRulesTest, SlotsShowTheTrimmedRootAndTreatBlankAsMissing) {
    struct Case {
        Root root;
        std::optional<std::string> path;
        std::string name;
        std::string help;
        std::string value;
    };
    const std::string invitation =
        "Folder 1: drag a folder here from the file manager or choose one";
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "Drag Folder", invitation, "No folder selected"},
        {" \n\t", std::nullopt, "Drag Folder", invitation, "No folder selected"},
        {"  /Shoots/Day 1/Capture \n", "/Shoots/Day 1/Capture", "Capture",
         "Folder 1: /Shoots/Day 1/Capture", "/Shoots/Day 1/Capture"},
        {"/Shoots/Output/", "/Shoots/Output/", "Output", "Folder 1: /Shoots/Output/",
         "/Shoots/Output/"},
        {"/", "/", "/", "Folder 1: /", "/"},
    };
    for (const auto& c : cases) {
        const auto label = c.root.value_or("none");
        EXPECT_EQ(compareSectionRootPath(c.root), c.path) << label;
        EXPECT_EQ(compareSectionFolderDisplayName(c.root), c.name) << label;
        EXPECT_EQ(compareSectionSlotHelpText(Slot::first, c.root), c.help) << label;
        EXPECT_EQ(compareSectionAccessibilityValue(c.root), c.value) << label;
    }
    EXPECT_EQ(compareSectionSlotHelpText(Slot::second, "/A"), "Folder 2: /A");
    EXPECT_EQ(compareSectionPanelMessage(Slot::second), "Choose Folder 2 for comparison.");
}

TEST(FolderCompareSectionRulesTest, OpenNeedsAReportAndNoRunningComparison) {
    EXPECT_TRUE(canOpenCompareSectionReport(true, false));
    EXPECT_FALSE(canOpenCompareSectionReport(true, true));
    EXPECT_FALSE(canOpenCompareSectionReport(false, false));
}

// Each line drops one more candidate: a usable own folder wins, a blank one gives way to the other
// slot's folder, and the session comes last. With no candidate at all the result is empty, not an
// empty string.
TEST(FolderCompareSectionRulesTest, ThePanelStartsAtTheOwnThenTheOtherFolderThenTheSession) {
    EXPECT_EQ(compareSectionPanelStartFolder(" /Own ", "/Other", "/Session"), "/Own");
    EXPECT_EQ(compareSectionPanelStartFolder("  ", "/Other", "/Session"), "/Other");
    EXPECT_EQ(compareSectionPanelStartFolder(std::nullopt, " ", "/Session"), "/Session");
    EXPECT_EQ(compareSectionPanelStartFolder(std::nullopt, std::nullopt, std::nullopt),
              std::nullopt);
}

// In the expected fills, std::nullopt stands for a root that is already set and stays as it is,
// while Root() stands for a missing one that found no source. The report is asked before the
// session, and the session can stand in for the capture root only, so without a report the output
// comes back as Root().
TEST(FolderCompareSectionRulesTest, OnlyMissingRootsAreFilledFromTheReportOrTheSession) {
    FolderCompareReport report;
    report.captureRootPath = " /Report/Capture ";
    report.outputRootPath = "/Report/Output";
    FolderCompareReport blankReport;
    // A blank path in the report must not be taken as a source: with this report the missing
    // capture root falls through to "/Session".
    blankReport.captureRootPath = "  ";
    using Fill = CompareSectionRootFill;
    struct Case {
        const char* name;
        Root capture;
        Root output;
        const FolderCompareReport* report;
        Root session;
        Fill fill;
    };
    const std::vector<Case> cases = {
        {"both set", "/A", "/B", &report, "/Session", Fill{}},
        {"none, no report", std::nullopt, std::nullopt, nullptr, "/Session",
         Fill{Root("/Session"), Root()}},
        {"none, no session", std::nullopt, std::nullopt, nullptr, std::nullopt,
         Fill{Root(), Root()}},
        {"from the report", std::nullopt, std::nullopt, &report, "/Session",
         Fill{Root("/Report/Capture"), Root("/Report/Output")}},
        {"blank roots count as missing", " ", "\n", &report, "/Session",
         Fill{Root("/Report/Capture"), Root("/Report/Output")}},
        {"a blank report root", std::nullopt, "/B", &blankReport, "/Session",
         Fill{Root("/Session"), std::nullopt}},
        {"the set one stays", "/A", std::nullopt, &report, "/Session",
         Fill{std::nullopt, Root("/Report/Output")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filledCompareSectionRoots(c.capture, c.output, c.report, c.session), c.fill)
            << c.name;
    }
}

}  // namespace
}  // namespace lumora
