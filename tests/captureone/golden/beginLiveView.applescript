tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to current document
    set current document to docRef
    try
        begin live view
        return true
    on error
        return false
    end try
end tell
