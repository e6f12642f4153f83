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
                    set responseText to sessionKey
                else
                    set responseText to responseText & rowDelimiter & sessionKey
                end if
            end if
        end if
    end repeat
    if responseText is "" then return "<<LUM_NO_DOCUMENTS>>"
    return responseText
end tell
