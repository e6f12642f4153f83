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
    return preferredLens & "||" & minFocalValue & "||" & maxFocalValue & "||" & apertureValue
end tell
