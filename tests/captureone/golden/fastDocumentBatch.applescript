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
    if (count of documents) is 0 then return "__LUM_FAST_NO_DOCUMENTS__"
    set currentDocID to ""
    try
        set currentDocID to id of current document as text
    end try
    set responseRows to ""
    repeat with documentItem in documents
        set docRef to contents of documentItem
        set docID to ""
        set cameraID to ""
        set cameraName to ""
        set theISO to ""
        set theShutter to ""
        set theAperture to ""
        set cameraIDList to ""
        set cameraListAvailable to "0"
        try
            set docID to id of docRef as text
        end try
        set camRef to missing value
        try
            set camRef to camera of docRef
        end try
        if camRef is not missing value then
            try
                set cameraID to identifier of camRef as text
            end try
            try
                set cameraName to name of camRef as text
            end try
            try
                set theISO to ISO of camRef as text
            end try
            try
                set theShutter to shutter speed of camRef as text
            end try
            try
                set theAperture to aperture of camRef as text
            end try
        end if
        try
            set cameraIDs to available camera identifiers of docRef
            set cameraIDList to my cleanFieldList(cameraIDs, "<<LUM_FAST_CAMERA_ITEM>>")
            set cameraListAvailable to "1"
        end try
        set fieldMarker to "<<LUM_FAST_DOCUMENT_FIELD>>"
        set documentRow to my cleanField(docID) & fieldMarker & my cleanField(cameraID) & fieldMarker & my cleanField(cameraName) & fieldMarker & my cleanField(theISO) & fieldMarker & my cleanField(theShutter) & fieldMarker & my cleanField(theAperture) & fieldMarker & cameraListAvailable & fieldMarker & cameraIDList
        if responseRows is "" then
            set responseRows to documentRow
        else
            set responseRows to responseRows & "<<LUM_FAST_DOCUMENT_ROW>>" & documentRow
        end if
    end repeat
    return my cleanField(currentDocID) & "<<LUM_FAST_DOCUMENT_BATCH>>" & responseRows
end tell
