tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    set camRef to missing value
    try
        set camRef to camera of docRef
    on error
        return "NO_CAMERA"
    end try
    if camRef is missing value then return "NO_CAMERA"
    set camID to ""
    set camName to ""
    try
        set camID to identifier of camRef as text
    end try
    try
        set camName to name of camRef as text
    end try
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (ISO of camRef) as string
    end try
    try
        set theShutter to (shutter speed of camRef) as string
    end try
    try
        set theAperture to (aperture of camRef) as string
    end try
    set cameraIDList to ""
    try
        set AppleScript's text item delimiters to "<<LUM_CAMERA_ITEM>>"
        set cameraIDList to (available camera identifiers of docRef) as text
    end try
    return camID & "||" & camName & "||" & theISO & "||" & theShutter & "||" & theAperture & "||" & cameraIDList
end tell
