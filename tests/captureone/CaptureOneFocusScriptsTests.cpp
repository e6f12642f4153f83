/*
 * Checks the AppleScript that moves the focus, starts live view and reports its status, and
 * switches a camera to single autofocus and back. The last part is a round trip: the setup script
 * changes attributes and replies with their old values, the parser turns that reply into a
 * FocusRestoreState, and the restore script writes the state back. The separators and field order
 * in the setup script must therefore agree with what the parser accepts. The tests work on text
 * only and run no script.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneFocusScripts.h"

namespace lumora {
namespace {

using namespace scripts;

constexpr std::string_view bundle = "com.captureone.captureone16";
const std::optional<std::string> document = std::string("DOC-1");

// The amount is signed and goes into the script as a bare number, so -3 must appear without
// quotes.
TEST(CaptureOneFocusScriptsTests, FocusMoveWaitsForTheCameraAndReportsItsError) {
    const Script script = adjustFocusScript(bundle, document, -3);
    // "sync true" is what makes the command wait for the move, so a failure can reach the error
    // branch. The reply then carries the error number before the text, as in ERROR:number:text,
    // while a missing document gives a plain false.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    try
        adjust focus camera of docRef by amount -3 sync true
        return true
    on error errorText number errorNumber
        return "ERROR:" & errorNumber & ":" & errorText
    end try
end tell)script");
    EXPECT_EQ(script.integerArgument("amount"), -3);
}

// Starting live view first makes the chosen document current, because "begin live view" names no
// document itself.
TEST(CaptureOneFocusScriptsTests, LiveViewStartAndStatus) {
    EXPECT_EQ(beginLiveViewScript(bundle, std::nullopt).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to current document
    set current document to docRef
    try
        begin live view
        return true
    on error
        return false
    end try
end tell)script");
    // A status that cannot be read and the absence of a document both come back as "unknown", so
    // the reply is text in each case.
    EXPECT_EQ(liveViewStatusScript(bundle).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "unknown"
    try
        return (live view status as string)
    on error
        return "unknown"
    end try
end tell)script");
}

// Saves what it changes: an attribute enters the restore rows only after its new value has been
// accepted. Attributes that already hold the wanted value, are read only or offer no single focus
// option are left alone and not recorded.
TEST(CaptureOneFocusScriptsTests, SingleFocusSetupChangesFocusModeAndDriveAndKeepsOldValues) {
    const Script script = singleFocusSetupScript(bundle, document, true);
    // The outer loop of singleFocusValue follows the preferred names, so their order decides: from
    // "AF-C|Single|AF-S" it picks "AF-S". It puts the text item delimiters back because they are
    // shared by the whole script. In the reply, character 30 parts a name from its old value and
    // character 29 parts one row from the next.
    EXPECT_EQ(script.text, R"script(on singleFocusValue(valuesText)
    set savedDelimiters to AppleScript's text item delimiters
    set AppleScript's text item delimiters to "|"
    set optionList to text items of valuesText
    set AppleScript's text item delimiters to savedDelimiters
    repeat with preferredValue in {"AF-S", "Single", "Single-servo AF", "Single Servo", "Single AF", "AFS"}
        repeat with optionValue in optionList
            if (optionValue as string) is (preferredValue as string) then return preferredValue as string
        end repeat
    end repeat
    return ""
end singleFocusValue

tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "false||||"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    set current document to docRef
    set camRef to camera of docRef
    set oldLiveViewStatus to ""
    try
        set oldLiveViewStatus to live view status as text
    end try
    if true and oldLiveViewStatus is not "running" then
        try
            begin live view
            delay 0.20
        end try
    end if
    set focusModeNames to {"Focus mode", "AF mode", "AF mode for live view", "Live view Focus Mode"}
    set restoreRows to ""
    repeat with attributeItem in (name of every attribute of camRef)
        try
            set attributeName to attributeItem as string
            set isFocusMode to false
            repeat with focusModeName in focusModeNames
                if attributeName is (focusModeName as string) or attributeName ends with ("/" & focusModeName) then set isFocusMode to true
            end repeat
            set isDrive to (attributeName is "AF Drive" or attributeName ends with "/AF Drive")
            if isFocusMode or isDrive then
                set oneAttribute to first attribute of camRef whose name is attributeName
                set currentValue to (value of oneAttribute) as text
                if isDrive then
                    set desiredValue to "Off"
                else
                    set desiredValue to my singleFocusValue(available values of oneAttribute as text)
                end if
                if desiredValue is not "" and desiredValue is not currentValue and (read only of oneAttribute) is false then
                    set value of oneAttribute to desiredValue
                    if restoreRows is not "" then set restoreRows to restoreRows & (ASCII character 29)
                    set restoreRows to restoreRows & attributeName & (ASCII character 30) & currentValue
                end if
            end if
        end try
    end repeat
    return "true||||||" & oldLiveViewStatus & "||" & restoreRows
end tell)script");
    EXPECT_EQ(script.booleanArgument("startLiveView"), true);
    // The flag is written into the condition as a literal, so false keeps the block in the script
    // but stops it from starting live view.
    EXPECT_NE(singleFocusSetupScript(bundle, document, false)
                  .text.find("    if false and oldLiveViewStatus"),
              std::string::npos);
}

// Undoing changes last to first returns the camera through the same steps it came by, which
// matters where one attribute affects another.
TEST(CaptureOneFocusScriptsTests, RestorePutsAttributesBackInReverseOrder) {
    FocusRestoreState state;
    state.afDrive = "On";
    state.endLiveViewOnRestore = true;
    // Listed in the order the setup changed them; the script must write AF Drive first and AF mode
    // second.
    state.attributes = {{"AF mode", "AF-C"}, {"AF Drive", "On"}};
    const Script script = restoreFocusAttributesScript(bundle, document, state);
    // The saved drive is written again after the listed attributes. The live view focus mode was
    // not saved, so its value is empty and the inner check skips the write. Each step has its own
    // try block, so one refused attribute does not stop the others or the end of live view.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    set current document to docRef
    set camRef to camera of docRef
    try
        set value of first attribute of camRef whose name is "AF Drive" to "On"
    end try
    try
        set value of first attribute of camRef whose name is "AF mode" to "AF-C"
    end try
    try
        set camRef to camera of docRef
        set savedDrive to "On"
        if savedDrive is not "" then set value of first attribute of camRef whose name is "AF Drive" to savedDrive
    end try
    delay 0.05
    try
        set camRef to camera of docRef
        set savedLiveViewAFMode to ""
        if savedLiveViewAFMode is not "" then set value of first attribute of camRef whose name is "Camera Information/AF mode for live view" to savedLiveViewAFMode
    end try
    try
        end live view
    end try
    return true
end tell)script");
    // The two argument lists run in parallel and in the reversed order, so an index gives a name
    // in one and its value in the other.
    EXPECT_EQ(script.listArgument("attributeNames"),
              (std::vector<std::string>{"AF Drive", "AF mode"}));
    EXPECT_EQ(script.listArgument("attributeValues"), (std::vector<std::string>{"On", "AF-C"}));

    state.endLiveViewOnRestore = false;
    // Both names and values come from the camera and may hold quotes or backslashes, so both have
    // to be escaped.
    state.attributes = {{"Focus \"mode\"", "AF\\C"}};
    const Script quiet = restoreFocusAttributesScript(bundle, document, state);
    EXPECT_EQ(quiet.text.find("end live view"), std::string::npos);
    EXPECT_NE(quiet.text.find(R"(whose name is "Focus \"mode\"" to "AF\\C")"), std::string::npos);
}

TEST(CaptureOneFocusScriptsTests, FocusSetupReplies) {
    // The literals are split because a hex escape takes in every hex digit that follows: "\x1eAF"
    // would be read as one longer escape. The last row has no character 30 and so no value, and
    // the parser is expected to drop it while keeping the two before it.
    const std::string rows = std::string(
        "AF mode\x1e"
        "AF-C\x1d"
        "AF Drive\x1eOn\x1d"
        "broken");
    // Splitting at "||" gives true, two empty fields, "closed" and the rows. The empty fields
    // become nullopt rather than empty strings. Live view was requested and was not up before, so
    // it has to be ended on restore.
    const auto state = parseFocusSetupReply("true||||||closed||" + rows, true);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, (FocusRestoreState{
                          .liveViewAFMode = std::nullopt,
                          .afDrive = std::nullopt,
                          .endLiveViewOnRestore = true,
                          .attributes = {{"AF mode", "AF-C"}, {"AF Drive", "On"}},
                      }));

    // Without "true" in the first field there is no state to restore, which covers the reply for
    // no open document as well as an empty one.
    EXPECT_FALSE(parseFocusSetupReply("false||||", true));
    EXPECT_FALSE(parseFocusSetupReply("", true));
    // Live view that was already up stays up; without the request nothing is ended either.
    EXPECT_FALSE(parseFocusSetupReply("true||||||Running||", true)->endLiveViewOnRestore);
    // A paused live view also counts as already up, so restoring must not end it.
    EXPECT_FALSE(parseFocusSetupReply("true||||||paused||", true)->endLiveViewOnRestore);
    EXPECT_FALSE(parseFocusSetupReply("true||||||closed||", false)->endLiveViewOnRestore);
    // A reply that stops after "true" has no live view status. With the request set, that is
    // treated as not having been up, so live view will be ended.
    EXPECT_TRUE(parseFocusSetupReply("true", true)->endLiveViewOnRestore);

    // Shows where the two optional values sit: the second field is the live view focus mode and
    // the third is the drive. The rows are missing here, which gives an empty attribute list and
    // not a failed parse.
    const auto withModes = parseFocusSetupReply("true||AF-A||Continuous||running", false);
    EXPECT_EQ(withModes->liveViewAFMode, "AF-A");
    EXPECT_EQ(withModes->afDrive, "Continuous");
    EXPECT_TRUE(withModes->attributes.empty());
}

}  // namespace
}  // namespace lumora
