tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to current document
    set activeCameraID to ""
    set activeCameraName to ""
    try
        set activeCameraID to (identifier of camera of docRef) as text
    end try
    try
        set activeCameraName to (name of camera of docRef) as text
    end try
    if activeCameraID is "Nikon \"Z\" 8" or activeCameraName is "Nikon \"Z\" 8" then return true
    try
        select camera docRef name "Nikon \"Z\" 8"
        delay 0.20
        return true
    on error
        return false
    end try
end tell
