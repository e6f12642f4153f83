-- Rename Before Counter
-- Puts the name of the folder the current session captures into before the counter of the
-- capture naming, so the next captures are named like "<folder>_0042". Captures already taken
-- keep their names.

tell application "Capture One"
	set theDocument to current document
	if kind of theDocument is not session then
		error "Rename Before Counter needs a session. The current document is not a session." number -1728
	end if
	set captureFolder to POSIX path of (captures of theDocument as alias)
	if captureFolder ends with "/" then set captureFolder to text 1 thru -2 of captureFolder
	set AppleScript's text item delimiters to "/"
	set folderName to last text item of captureFolder
	set AppleScript's text item delimiters to ""
	if folderName is "" then error "The capture folder has no name to use." number -1728
	set capture name of theDocument to folderName
	return folderName
end tell
