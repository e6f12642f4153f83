tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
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
        return "SELECT_FAILED"
    end try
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
        return "SET_FAILED:iso"
    end try
    try
        set shutter speed of targetCamera to "1/125"
    on error
        return "SET_FAILED:shutter"
    end try
    try
        set aperture of targetCamera to "5.6"
    on error
        return "SET_FAILED:aperture"
    end try
    if (count of failedFields) > 0 then return "SET_FAILED:" & (item 1 of failedFields)
    return "OK"
end tell
