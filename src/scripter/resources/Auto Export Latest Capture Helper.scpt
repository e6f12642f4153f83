-- Auto Export Latest Capture Helper
-- Capture One runs this after every capture while Auto Export Latest Capture is on. It does
-- what Lumora's own capture hook does (it tells Lumora which file was captured, so the Lock's
-- capture check keeps working) and then processes that capture with the session's enabled
-- process recipes. Kept as script text; a macOS build compiles it with osacompile.

on run argv
	set capturedFile to ""
	if (count of argv) > 0 then set capturedFile to POSIX path of (item 1 of argv)
	tell application "Capture One"
		tell current document
			if capturedFile is "" then set capturedFile to POSIX path of (last captured file as alias)
			set latestVariant to first variant whose POSIX path of (file of parent image as alias) is capturedFile
		end tell
	end tell

	-- The capture hook's report: the file and the time it finished, as JSON.
	set payloadFile to POSIX path of (path to application support folder from user domain) & "Lumora/captureDonePayload.json"
	set finishedAt to do shell script "date +%s"
	set payload to "{\"rawFilePath\":" & jsonString(capturedFile) & ",\"finishedAt\":" & finishedAt & "}"
	do shell script "printf %s " & quoted form of payload & " > " & quoted form of (payloadFile & ".tmp") & " && mv -f " & quoted form of (payloadFile & ".tmp") & " " & quoted form of payloadFile

	tell application "Capture One"
		process latestVariant
	end tell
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
