-- Auto Export Latest Capture
-- Switches Auto Export on or off, taking effect at once. On: the marker file "enabled" is
-- made in Lumora's Scripter folder and Capture One runs Lumora's helper after every capture;
-- the helper tells Lumora of the capture and processes it with the session's enabled recipes.
-- Off: the marker is removed and Capture One runs Lumora's own capture hook again.

set lumoraFolder to POSIX path of (path to application support folder from user domain) & "Lumora/"
set scripterFolder to lumoraFolder & "Scripter/"
set markerFolder to scripterFolder & "Auto Export Latest Capture/"
set marker to markerFolder & "enabled"
set helper to scripterFolder & "Support/Auto Export Latest Capture Helper.scpt"
set hook to lumoraFolder & "Scripts/Lumora_TetherCaptureDone.scpt"

if itemExists(marker) then
	do shell script "rm -f " & quoted form of marker
	tell application "Capture One"
		if my itemExists(hook) then
			set capture done script to (POSIX file hook)
		else
			set capture done script to ""
		end if
	end tell
	display notification "Captures are no longer exported automatically." with title "Auto Export Off"
	return "off"
end if

if not itemExists(helper) then
	error "Lumora's Auto Export helper is missing. Start Lumora once to install it again." number -43
end if
do shell script "mkdir -p " & quoted form of markerFolder & " && touch " & quoted form of marker
tell application "Capture One"
	set capture done script to (POSIX file helper)
end tell
display notification "Each new capture is processed with the session's enabled recipes." with title "Auto Export On"
return "on"

on itemExists(thePath)
	try
		do shell script "test -e " & quoted form of thePath
		return true
	on error
		return false
	end try
end itemExists
