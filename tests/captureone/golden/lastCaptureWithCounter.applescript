tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    try
        set capturePath to POSIX path of ((last captured file of docRef) as alias)
        if capturePath is "/C/a\\\"b\".CR3" then return ""
        return capturePath & (ASCII character 30) & (capture counter of docRef as text)
    on error
        return ""
    end try
end tell
