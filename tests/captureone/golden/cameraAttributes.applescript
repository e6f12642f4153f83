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
                set attributePairs to attributePairs & attributeName & "<<VELMAR_ATTR_VALUE>>" & attributeValue
            end if
        end try
    end repeat
    return attributePairs
end tell
