-- New Capture Folder
-- Makes a folder named after today's date inside the current session's Capture folder and
-- sends the next captures there. A second folder on the same day is named "<date> 2", then
-- "<date> 3", and so on; nothing that exists is touched.

tell application "Capture One"
	set theDocument to current document
	if kind of theDocument is not session then
		error "New Capture Folder needs a session. The current document is not a session." number -1728
	end if
	set sessionFolder to POSIX path of (folder of theDocument as alias)
end tell

if sessionFolder does not end with "/" then set sessionFolder to sessionFolder & "/"
set captureRoot to sessionFolder & "Capture/"
set baseName to do shell script "date +%Y-%m-%d"
set folderName to baseName
set suffix to 2
repeat while folderExists(captureRoot & folderName)
	set folderName to baseName & " " & suffix
	set suffix to suffix + 1
end repeat
set newFolder to captureRoot & folderName
do shell script "mkdir -p " & quoted form of newFolder

tell application "Capture One"
	set captures of current document to (POSIX file newFolder as alias)
end tell
return newFolder

on folderExists(thePath)
	try
		do shell script "test -e " & quoted form of thePath
		return true
	on error
		return false
	end try
end folderExists
