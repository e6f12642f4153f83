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
    set targetCamera to camera of docRef
    set preferredLens to ""
    repeat with attributeName in {"Lens/Model", "Lens Model", "Lens", "Mounted Lens", "Mounted Lens Name", "Lens Name", "Lens name", "Mounted lens", "Lens model", "Lens/Name", "Lens/Type", "Lens type", "Lens Description", "Lens/Description"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set preferredLens to candidateValue
                exit repeat
            end if
        end try
    end repeat
    set minFocalValue to ""
    repeat with attributeName in {"Lens/Min. focal length", "Lens/Minimum focal length", "Min. focal length", "Minimum focal length"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set minFocalValue to candidateValue
                exit repeat
            end if
        end try
    end repeat
    set maxFocalValue to ""
    repeat with attributeName in {"Lens/Max. focal length", "Lens/Maximum focal length", "Max. focal length", "Maximum focal length"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set maxFocalValue to candidateValue
                exit repeat
            end if
        end try
    end repeat
    set apertureValue to ""
    repeat with attributeName in {"Lens/Max. aperture value", "Max. aperture value", "Lens Max Aperture", "Lens/Maximum aperture value", "Maximum aperture value"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set apertureValue to candidateValue
                exit repeat
            end if
        end try
    end repeat
    return my cleanField(preferredLens) & "||" & my cleanField(minFocalValue) & "||" & my cleanField(maxFocalValue) & "||" & my cleanField(apertureValue)
end tell
