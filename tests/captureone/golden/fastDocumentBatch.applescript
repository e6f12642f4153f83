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
        set savedDelimiters to AppleScript's text item delimiters
        try
            set cameraIDs to available camera identifiers of docRef
            set AppleScript's text item delimiters to "<<LUM_FAST_CAMERA_ITEM>>"
            set cameraIDList to cameraIDs as text
            set cameraListAvailable to "1"
        end try
        set AppleScript's text item delimiters to savedDelimiters
        set fieldMarker to "<<LUM_FAST_DOCUMENT_FIELD>>"
        set documentRow to docID & fieldMarker & cameraID & fieldMarker & cameraName & fieldMarker & theISO & fieldMarker & theShutter & fieldMarker & theAperture & fieldMarker & cameraListAvailable & fieldMarker & cameraIDList
        if responseRows is "" then
            set responseRows to documentRow
        else
            set responseRows to responseRows & "<<LUM_FAST_DOCUMENT_ROW>>" & documentRow
        end if
    end repeat
    return currentDocID & "<<LUM_FAST_DOCUMENT_BATCH>>" & responseRows
end tell
