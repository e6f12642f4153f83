tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    set capPath to "/s/Cap \"1\".CR3"
    if capPath is "" then return ""
    set targetImage to ""
    try
        set targetImage to first image of docRef whose path is capPath
    end try
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (EXIF ISO of targetImage) as string
    end try
    try
        set theShutter to (EXIF shutter speed of targetImage) as string
    end try
    try
        set theAperture to (EXIF aperture of targetImage) as string
    end try
    return capPath & "||" & theISO & "||" & theShutter & "||" & theAperture
end tell
