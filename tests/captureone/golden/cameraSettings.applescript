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
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to current document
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
    return my cleanField(theISO) & "||" & my cleanField(theShutter) & "||" & my cleanField(theAperture)
end tell
