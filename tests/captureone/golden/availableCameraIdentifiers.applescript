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
        return my cleanField(selectedCameraID) & "<<LUM_CAMERA_FIELD>>" & my cleanFieldList(cameraIDs, "<<LUM_CAMERA_ITEM>>")
    on error
        return "__LUMORA_CAMERA_QUERY_UNAVAILABLE__"
    end try
end tell
