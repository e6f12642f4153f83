/*
 * Holds the text of the capture-done script and puts it into the Background Scripts folder when
 * the hook is in neither of the two places it can be.
 */
#include "sim/documents/SimulatedCaptureDoneHook.h"

#include "captureone/documents/CaptureDoneHook.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"

namespace lumora::sim {

// The script takes the path from its first argument and asks Capture One only when that is empty.
// The payload goes to a ".tmp" file that mv then renames, so a reader never meets half of it.
// Quotes and backslashes are escaped for JSON: a"b becomes a\"b.
std::string_view simulatedCaptureDoneHookScript() {
    return R"(-- Lumora Tether Capture Done
-- Capture One runs this after every capture. It tells Lumora which file was captured and
-- when, so that the Lock can check the exposure of each new capture.

on run argv
	set capturedFile to ""
	if (count of argv) > 0 then set capturedFile to POSIX path of (item 1 of argv)
	if capturedFile is "" then
		tell application "Capture One"
			tell current document to set capturedFile to POSIX path of (last captured file as alias)
		end tell
	end if
	set payloadFile to POSIX path of (path to application support folder from user domain) & "Lumora/captureDonePayload.json"
	set finishedAt to do shell script "date +%s"
	set payload to "{\"rawFilePath\":" & jsonString(capturedFile) & ",\"finishedAt\":" & finishedAt & "}"
	do shell script "printf %s " & quoted form of payload & " > " & quoted form of (payloadFile & ".tmp") & " && mv -f " & quoted form of (payloadFile & ".tmp") & " " & quoted form of payloadFile
end run

on jsonString(theText)
	set escaped to ""
	repeat with theCharacter in characters of theText
		set theCharacter to contents of theCharacter
		if theCharacter is "\"" or theCharacter is "\\" then
			set escaped to escaped & "\\" & theCharacter
		else
			set escaped to escaped & theCharacter
		end if
	end repeat
	return "\"" & escaped & "\""
end jsonString
)";
}

bool installSimulatedCaptureDoneHook(const platform::CaptureOnePaths& captureOnePaths,
                                     const std::filesystem::path& storageHook) {
    const auto installed =
        captureOnePaths.backgroundScriptsFolder() / std::string(CaptureDoneHook::hookFileName);
    // The storage place counts too: a hook that was moved there would otherwise come back as a
    // second copy.
    if (detail::fileExists(storageHook) || detail::fileExists(installed)) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(installed.parent_path(), error);
    // A folder that is there already is no error for create_directories, so only a real failure
    // skips the write.
    if (error || !platform::writeFileAtomically(installed, simulatedCaptureDoneHookScript())) {
        log::line("Lumora simulator could not install the capture-done hook in " +
                  installed.parent_path().string());
        return false;
    }
    return true;
}

}  // namespace lumora::sim
