tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    try
        set activeCameraID to ""
        set activeCameraName to ""
        try
            set activeCameraID to (identifier of camera of docRef) as text
        end try
        try
            set activeCameraName to (name of camera of docRef) as text
        end try
        if activeCameraID is not "Z8" and activeCameraName is not "Z8" then
            select camera docRef name "Z8"
            delay 0.20
        end if
    on error

    end try
    set rawText to ""
    try
        set rawText to (available shutter speeds of camera of docRef) as string
    on error
        set rawText to ""
    end try
    return rawText
end tell
