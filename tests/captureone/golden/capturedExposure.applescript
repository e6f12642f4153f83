on cleanField(theText)
    set cleanText to theText as string
    set oldTIDs to AppleScript's text item delimiters
    repeat with unwantedText in {"||", "<<LUM_CAMERA_ITEM>>", "<<LUM_CAMERA_FIELD>>", "<<VELMAR_ATTR_ROW>>", "<<VELMAR_ATTR_VALUE>>", "<<LUM_FAST_DOCUMENT_FIELD>>", "<<LUM_FAST_DOCUMENT_ROW>>", "<<LUM_FAST_DOCUMENT_BATCH>>", "<<LUM_FAST_CAMERA_ITEM>>"}
        set AppleScript's text item delimiters to (contents of unwantedText)
        set textParts to text items of cleanText
        set AppleScript's text item delimiters to " "
        set cleanText to textParts as text
    end repeat
    set AppleScript's text item delimiters to oldTIDs
    return cleanText
end cleanField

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
    return capPath & "||" & my cleanField(theISO) & "||" & my cleanField(theShutter) & "||" & my cleanField(theAperture)
end tell
