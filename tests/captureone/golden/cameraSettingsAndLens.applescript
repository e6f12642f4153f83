tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    set targetCamera to camera of docRef
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (ISO of targetCamera) as string
    end try
    try
        set theShutter to (shutter speed of targetCamera) as string
    end try
    try
        set theAperture to (aperture of targetCamera) as string
    end try
    return (theISO as string) & "||" & (theShutter as string) & "||" & (theAperture as string) & "||"
end tell
