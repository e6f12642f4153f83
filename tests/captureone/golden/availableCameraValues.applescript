tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return ""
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
        if activeCameraID is not "Z \"8\"" and activeCameraName is not "Z \"8\"" then
            select camera docRef name "Z \"8\""
            delay 0.20
        end if
    on error

    end try
    set targetCamera to camera of docRef
    set isoText to ""
    set shutterText to ""
    set apertureText to ""
    try
        set isoText to (available ISO settings of targetCamera) as string
    end try
    try
        set shutterText to (available shutter speeds of targetCamera) as string
    on error
        try
            set shutterText to (available shutter speed settings of targetCamera) as string
        end try
    end try
    try
        set apertureText to (available aperture settings of targetCamera) as string
    end try
    return isoText & "<<LUMORA_CAMERA_FIELD>>" & shutterText & "<<LUMORA_CAMERA_FIELD>>" & apertureText
end tell
