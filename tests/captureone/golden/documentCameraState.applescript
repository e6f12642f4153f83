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

on joinRows(rowList, rowDelimiter)
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to rowDelimiter
    set joinedText to rowList as text
    set AppleScript's text item delimiters to oldTIDs
    return joinedText
end joinRows

on cleanFieldList(theList, itemDelimiter)
    set cleanItems to {}
    repeat with listItem in theList
        set end of cleanItems to my cleanField(contents of listItem)
    end repeat
    return my joinRows(cleanItems, itemDelimiter)
end cleanFieldList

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
        set cameraIDList to my cleanFieldList(available camera identifiers of docRef, "<<LUM_CAMERA_ITEM>>")
    end try
    return my cleanField(camID) & "||" & my cleanField(camName) & "||" & my cleanField(theISO) & "||" & my cleanField(theShutter) & "||" & my cleanField(theAperture) & "||" & cameraIDList
end tell
