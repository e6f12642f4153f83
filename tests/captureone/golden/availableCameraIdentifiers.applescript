tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "__LUMORA_NO_CAMERAS__"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "__LUMORA_CAMERA_QUERY_UNAVAILABLE__"
    end try
    set selectedCameraID to ""
    try
        set selectedCameraID to (identifier of camera of docRef) as text
    end try
    try
        set cameraIDs to available camera identifiers of docRef
        if (count of cameraIDs) is 0 then return "__LUMORA_NO_CAMERAS__"
        set AppleScript's text item delimiters to "<<LUM_CAMERA_ITEM>>"
        return selectedCameraID & "<<LUM_CAMERA_FIELD>>" & (cameraIDs as text)
    on error
        return "__LUMORA_CAMERA_QUERY_UNAVAILABLE__"
    end try
end tell
