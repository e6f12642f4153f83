on cleanField(theText)
    set cleanText to theText as string
    set oldTIDs to AppleScript's text item delimiters
    repeat with unwantedText in {"<<LUM_FIELD>>", "<<LUM_ROW>>"}
        set AppleScript's text item delimiters to (contents of unwantedText)
        set textParts to text items of cleanText
        set AppleScript's text item delimiters to " "
        set cleanText to textParts as text
    end repeat
    set AppleScript's text item delimiters to oldTIDs
    return cleanText
end cleanField

tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "<<LUM_NO_DOCUMENTS>>"
    set rowDelimiter to "<<LUM_ROW>>"
    set responseText to ""
    repeat with docRef in documents
        set docKind to ""
        try
            set docKind to kind of docRef as text
        end try
        if docKind is "session" then
            set sessionKey to ""
            try
                set sessionKey to id of docRef as text
            end try
            if sessionKey is "" then
                try
                    set sessionKey to POSIX path of (folder of docRef as alias)
                end try
            end if
            if sessionKey is not "" then
                if responseText is "" then
                    set responseText to my cleanField(sessionKey)
                else
                    set responseText to responseText & rowDelimiter & my cleanField(sessionKey)
                end if
            end if
        end if
    end repeat
    if responseText is "" then return "<<LUM_NO_DOCUMENTS>>"
    return responseText
end tell
