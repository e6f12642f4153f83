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

on containsSerial(theText, serialText)
    set digitCharacters to "0123456789"
    set textLength to length of theText
    set serialLength to length of serialText
    set startIndex to 1
    repeat while startIndex + serialLength - 1 is less than or equal to textLength
        set serialOffset to offset of serialText in (text startIndex thru -1 of theText)
        if serialOffset is 0 then return false
        set firstIndex to startIndex + serialOffset - 1
        set leadIndex to firstIndex - 1
        repeat while leadIndex > 0
            if character leadIndex of theText is not "0" then exit repeat
            set leadIndex to leadIndex - 1
        end repeat
        set afterIndex to firstIndex + serialLength
        set standsAlone to true
        if leadIndex > 0 then
            if digitCharacters contains (character leadIndex of theText) then set standsAlone to false
        end if
        if afterIndex is less than or equal to textLength then
            if digitCharacters contains (character afterIndex of theText) then set standsAlone to false
        end if
        if standsAlone then return true
        set startIndex to firstIndex + 1
    end repeat
    return false
end containsSerial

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
    if not (my containsSerial(camID, "123")) then
        return "CAMERA_MISMATCH||" & my cleanField(camID) & "||" & my cleanField(camName)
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
    return my cleanField(camID) & "||" & my cleanField(camName) & "||" & my cleanField(theISO) & "||" & my cleanField(theShutter) & "||" & my cleanField(theAperture) & "||" & correctionStatus
end tell
