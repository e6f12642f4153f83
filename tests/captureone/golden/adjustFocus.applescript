tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    try
        adjust focus camera of docRef by amount -3 sync true
        return true
    on error errorText number errorNumber
        return "ERROR:" & errorNumber & ":" & errorText
    end try
end tell
