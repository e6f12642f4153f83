tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    set current document to docRef
    try
        capture
        return true
    on error
        return false
    end try
end tell
