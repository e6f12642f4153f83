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
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    set targetCamera to camera of docRef
    set attributePairs to ""
    repeat with oneAttribute in (attributes of targetCamera)
        try
            set attributeName to (name of oneAttribute) as string
            set attributeValue to (value of oneAttribute) as string
            if attributeName is not "" and attributeValue is not "" and attributeValue is not "missing value" then
                if attributePairs is not "" then set attributePairs to attributePairs & "<<VELMAR_ATTR_ROW>>"
                set attributePairs to attributePairs & my cleanField(attributeName) & "<<VELMAR_ATTR_VALUE>>" & my cleanField(attributeValue)
            end if
        end try
    end repeat
    return attributePairs
end tell
