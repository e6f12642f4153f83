tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-\"1\""
    on error
        return ""
    end try
    set capturePath to ""
    try
        set capturePath to POSIX path of ((last captured file of docRef) as alias)
    end try
    return capturePath & (ASCII character 30) & (capture name format of docRef as text) & (ASCII character 30) & (capture name of docRef as text) & (ASCII character 30) & (capture counter increment of docRef as text)
end tell
