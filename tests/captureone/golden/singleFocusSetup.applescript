on singleFocusValue(valuesText)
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
end tell
