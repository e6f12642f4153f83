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
    set fieldDelimiter to "<<LUM_FIELD>>"
    set rowDelimiter to "<<LUM_ROW>>"
    set responseText to ""
    repeat with docRef in documents
        set docKind to ""
        try
            set docKind to kind of docRef as text
        end try
        -- Lumora workflows are session-only. Catalogs do not
        -- expose the same Capture/Selects/Output folder contract and must
        -- not prevent the only open session from being auto-assigned.
        if docKind is "session" then
            set docID to ""
            set docName to ""
            set docPath to ""
            set capPath to ""
            set selPath to ""
            set outPath to ""
            try
                set docID to id of docRef as text
            end try
            try
                set docName to name of docRef as text
            end try
            try
                set docPath to POSIX path of (folder of docRef as alias)
            end try
            try
                set capPath to POSIX path of (captures of docRef as alias)
            end try
            try
                set selPath to POSIX path of (selects of docRef as alias)
            end try
            try
                set outPath to POSIX path of (output of docRef as alias)
            end try
            set rowText to my cleanField(docID) & fieldDelimiter & my cleanField(docName) & fieldDelimiter & my cleanField(docPath) & fieldDelimiter & my cleanField(capPath) & fieldDelimiter & my cleanField(selPath) & fieldDelimiter & my cleanField(outPath)
            if responseText is "" then
                set responseText to rowText
            else
                set responseText to responseText & rowDelimiter & rowText
            end if
        end if
    end repeat
    if responseText is "" then return "<<LUM_NO_DOCUMENTS>>"
    return responseText
end tell
