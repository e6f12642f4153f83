using terms from application id "com.captureone.captureone16"
    on cleanField(theText)
        set cleanText to theText as string
        set oldTIDs to AppleScript's text item delimiters
        repeat with unwantedText in {linefeed, "<<LUM_FIELD>>", "<<LUM_ROW>>", "<<LUM_SECTION>>"}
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

    on findCollectionByID(collectionList, targetID)
        repeat with collectionRef in collectionList
            try
                if ((id of collectionRef) as text) is targetID then return contents of collectionRef
            end try
            try
                set foundCollection to my findCollectionByID(collections of collectionRef, targetID)
                if foundCollection is not missing value then return foundCollection
            end try
        end repeat
        return missing value
    end findCollectionByID

    tell application id "com.captureone.captureone16"
        if (count of documents) is 0 then return "ERROR:NO_DOCUMENT"
        set docRef to missing value
        try
            set docRef to first document whose id is "DOC\\1"
        on error
            return "ERROR:NO_DOCUMENT"
        end try
        set albumRef to missing value
        try
            set albumRef to my findCollectionByID(collections of docRef, " ALB\"2")
        end try
        if albumRef is missing value then return "ERROR:NO_ALBUM"
        set albumVariants to variants of albumRef
        if (count of albumVariants) is 0 then return "ERROR:EMPTY_ALBUM"
        set fieldDelimiter to "<<LUM_FIELD>>"
        set rowDelimiter to "<<LUM_ROW>>"
        set sectionDelimiter to "<<LUM_SECTION>>"
        set imageIDs to id of every image of albumRef
        set imageFiles to file of every image of albumRef
        set imageNames to name of every image of albumRef
        set imageDimensions to dimensions of every image of albumRef
        set variantParentIDs to id of parent image of every variant of albumRef
        set variantRatings to rating of every variant of albumRef
        set variantColorTags to color tag of every variant of albumRef
        set imageRows to {}
        repeat with imageIndex from 1 to (count of imageFiles)
            set imagePath to ""
            try
                set imagePath to POSIX path of ((item imageIndex of imageFiles) as alias)
            end try
            if imagePath is not "" then
                set imageSize to item imageIndex of imageDimensions
                set end of imageRows to ((item imageIndex of imageIDs) as text) & fieldDelimiter & my cleanField(imagePath) & fieldDelimiter & my cleanField(item imageIndex of imageNames) & fieldDelimiter & ((item 1 of imageSize) as text) & fieldDelimiter & ((item 2 of imageSize) as text)
            end if
        end repeat
        if (count of imageRows) is 0 then return "ERROR:NO_FILES"
        set metadataRows to {}
        repeat with variantIndex from 1 to (count of variantParentIDs)
            set end of metadataRows to ((item variantIndex of variantParentIDs) as text) & fieldDelimiter & ((item variantIndex of variantRatings) as text) & fieldDelimiter & ((item variantIndex of variantColorTags) as text)
        end repeat
        return "OK" & sectionDelimiter & my joinRows(imageRows, rowDelimiter) & sectionDelimiter & my joinRows(metadataRows, rowDelimiter)
    end tell
end using terms from
