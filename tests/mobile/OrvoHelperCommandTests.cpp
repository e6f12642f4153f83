/*
 * Pins down the texts that stand for helper commands on the wire. The first test walks through the
 * full list of commands, turns each text back into its command and compares the whole list with a
 * written copy. The second makes sure that texts which merely resemble a command are turned down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperCommand.h"

namespace lumora {
namespace {

TEST(OrvoHelperCommand, ListsItsExactWireTextsInOrder) {
    // Spelling and order both count. Adding, renaming or moving a command fails the test until
    // this list is changed as well, which makes a change to the wire format a deliberate step.
    const std::vector<std::string> expected = {"requestAccess",
                                               "snapshot",
                                               "cameraState",
                                               "applySnapshot",
                                               "saveCameraSettings",
                                               "applyCameraSettings",
                                               "clearCameraSettings",
                                               "toggleCameraLock",
                                               "setCameraSetting",
                                               "selectCamera",
                                               "setSelectFilter",
                                               "runExposureBracket",
                                               "runFocusBracket",
                                               "togglePlateProtocol",
                                               "cancelCaptureMode",
                                               "saveStyle",
                                               "applyStyle",
                                               "clearStyle",
                                               "saveGuides",
                                               "applyGuides",
                                               "clearGuides",
                                               "saveOverlay",
                                               "applyOverlay",
                                               "clearOverlay",
                                               "saveExportRecipes",
                                               "applyExportRecipes",
                                               "clearExportRecipes",
                                               "applyAllAdjustments",
                                               "clearAdjustments",
                                               "shareCurrent",
                                               "prepareSharePDF",
                                               "refreshFolders",
                                               "assignSession",
                                               "clearSessionAssignment",
                                               "addSet",
                                               "recallSet",
                                               "removeSet",
                                               "folderCompareState",
                                               "requestFolderAccess",
                                               "runFolderCompare",
                                               "clearFolderCompare",
                                               "showCompareFolderInCaptureOne",
                                               "showCompareFileInCaptureOne",
                                               "runScripterSlot",
                                               "listSavedProfiles",
                                               "saveProfile",
                                               "loadProfile",
                                               "removeReferenceFile",
                                               "cameraSettingsPreset",
                                               "adjustmentPreset"};
    std::vector<std::string> listed;
    // The command value passed in only tells the function which enum to list; the pairs that come
    // back hold each command with its text.
    for (const auto& [command, raw] : allCases(OrvoHelperCommand{})) {
        listed.emplace_back(raw);
        // Reading a text back must give the command it was listed with. If two commands shared a
        // text, at least one of them would fail here.
        EXPECT_EQ(fromRawValue(OrvoHelperCommand{}, raw), command);
    }
    // Comparing whole lists also catches a missing, extra or swapped entry: with "addSet" and
    // "recallSet" exchanged, each would still read back correctly above.
    EXPECT_EQ(listed, expected);
    // Ties one text to its enumerator by name, which the loop can't do, since it takes both from
    // the same table.
    EXPECT_EQ(fromRawValue(OrvoHelperCommand{}, "recallSet"), OrvoHelperCommand::recallSet);
}

TEST(OrvoHelperCommand, OtherTextsAreNoCommand) {
    // Matching is exact: neither case nor a trailing blank is forgiven, and an empty text does not
    // fall back on a default command. The result is then empty, so a caller can tell an unknown
    // text from every real command.
    for (const char* text : {"Snapshot", "SNAPSHOT", "snapshot ", "", "reboot"}) {
        EXPECT_FALSE(fromRawValue(OrvoHelperCommand{}, text)) << text;
    }
}

}  // namespace
}  // namespace lumora
