-- New Capture Subfolder
-- Makes the next numbered subfolder ("001", "002", ...) inside the folder the current session
-- captures into and sends the next captures there.

tell application "Capture One"
	set theDocument to current document
	if kind of theDocument is not session then
		error "New Capture Subfolder needs a session. The current document is not a session." number -1728
	end if
	set captureFolder to POSIX path of (captures of theDocument as alias)
end tell

if captureFolder does not end with "/" then set captureFolder to captureFolder & "/"
set folderNumber to 1
repeat
	set folderName to text -3 thru -1 of ("00" & folderNumber)
	if not folderExists(captureFolder & folderName) then exit repeat
	set folderNumber to folderNumber + 1
	if folderNumber > 999 then error "Every subfolder from 001 to 999 exists already." number -48
end repeat
set newFolder to captureFolder & folderName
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
