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
    set targetVariant to missing value
    try
        set targetVariant to item 1 of selected variants
    end try
    if targetVariant is missing value then return ""
    set variantID to ""
    set imagePath to ""
    set imageName to ""
    try
        set variantID to (id of targetVariant) as string
    end try
    try
        set imagePath to POSIX path of (file of (parent image of targetVariant))
    end try
    try
        set imageName to name of (parent image of targetVariant)
    end try
    return my cleanField(variantID) & "||" & my cleanField(imagePath) & "||" & my cleanField(imageName)
end tell
