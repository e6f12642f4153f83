tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to current document
    set targetCamera to missing value
    try
        set targetCamera to camera of docRef
    on error
        return "NO_CAMERA"
    end try
    if targetCamera is missing value then return "NO_CAMERA"
    set failedFields to {}
    try
        set ISO of targetCamera to "200"
    on error
        set end of failedFields to "iso"
    end try
    if (count of failedFields) > 0 then return "SET_FAILED:" & (item 1 of failedFields)
    return "OK"
end tell
