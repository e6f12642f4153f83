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
    set lensNames to {"Lens/Model", "Lens Model", "Lens", "Mounted Lens", "Mounted Lens Name", "Lens Name", "Lens name", "Mounted lens", "Lens model", "Lens/Name", "Lens/Type", "Lens type", "Lens Description", "Lens/Description"}
    set minFocalNames to {"Lens/Min. focal length", "Lens/Minimum focal length", "Min. focal length", "Minimum focal length"}
    set maxFocalNames to {"Lens/Max. focal length", "Lens/Maximum focal length", "Max. focal length", "Maximum focal length"}
    set apertureNames to {"Lens/Max. aperture value", "Max. aperture value", "Lens Max Aperture", "Lens/Maximum aperture value", "Maximum aperture value"}
    set preferredLens to ""
    set minFocalValue to ""
    set maxFocalValue to ""
    set apertureValue to ""
    considering case
        repeat with oneAttribute in (attributes of targetCamera)
            try
                set attributeName to (name of oneAttribute) as string
                set attributeValue to (value of oneAttribute) as string
                if attributeValue is not "" and attributeValue is not "missing value" then
                    if lensNames contains {attributeName} then set preferredLens to attributeValue
                    if minFocalValue is "" and minFocalNames contains {attributeName} then set minFocalValue to attributeValue
                    if maxFocalValue is "" and maxFocalNames contains {attributeName} then set maxFocalValue to attributeValue
                    if apertureValue is "" and apertureNames contains {attributeName} then set apertureValue to attributeValue
                end if
            end try
        end repeat
    end considering
    return my cleanField(preferredLens) & "||" & my cleanField(minFocalValue) & "||" & my cleanField(maxFocalValue) & "||" & my cleanField(apertureValue)
end tell
