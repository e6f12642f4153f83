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
    if camID does not contain "123" then
        return "CAMERA_MISMATCH||" & camID & "||" & camName
    end if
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
    set correctionSent to false
    set correctionFailure to ""
    if theISO is not "" and theISO is not "200" then
        try
            set ISO of camRef to "200"
            set correctionSent to true
        on error
            if correctionFailure is "" then set correctionFailure to "SET_FAILED:iso"
        end try
    end if
    if theShutter is not "" and theShutter is not "1/125" then
        try
            set shutter speed of camRef to "1/125"
            set correctionSent to true
        on error
            if correctionFailure is "" then set correctionFailure to "SET_FAILED:shutter"
        end try
    end if
    if theAperture is not "" and theAperture is not "0" and theAperture is not "0.0" and theAperture is not "--" and theAperture is not "5.6" then
        try
            set aperture of camRef to "5.6"
            set correctionSent to true
        on error
            if correctionFailure is "" then set correctionFailure to "SET_FAILED:aperture"
        end try
    end if
    if correctionSent then
        delay 0.02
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
    end if
    set correctionStatus to "UNCHANGED"
    if correctionSent then set correctionStatus to "SENT"
    if correctionFailure is not "" then set correctionStatus to correctionFailure
    return camID & "||" & camName & "||" & theISO & "||" & theShutter & "||" & theAperture & "||" & correctionStatus
end tell
