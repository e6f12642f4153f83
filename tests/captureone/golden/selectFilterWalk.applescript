using terms from application id "com.captureone.captureone16"
set allowedRatings to {0, 3, 5}
set ratingComparisons to {"equal", "atLeast", "equal"}
set allowedTags to {2}
set matchAll to false

tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    script filterState
        property matchedPaths : {}
    end script
    my collectMatchingVariants(docRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
    try
        repeat with topCollection in (collections of docRef)
            my collectMatchingVariants(topCollection, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
        end repeat
    end try
    if (count of matchedPaths of filterState) is 0 then return ""
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to linefeed
    set joinedPaths to (matchedPaths of filterState) as text
    set AppleScript's text item delimiters to oldTIDs
    return joinedPaths
end tell

on collectMatchingVariants(containerRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
    try
        set variantList to variants of containerRef
        repeat with variantRef in variantList
            my appendVariantIfMatches(variantRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
        end repeat
    end try
    try
        repeat with childCollection in (collections of containerRef)
            my collectMatchingVariants(childCollection, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
        end repeat
    end try
end collectMatchingVariants

on appendVariantIfMatches(variantRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
    set hasRatings to ((count of allowedRatings) > 0)
    set hasTags to ((count of allowedTags) > 0)
    set ratingOK to false
    set tagOK to false
    try
        set ratingValue to rating of variantRef as integer
        repeat with ratingIndex from 1 to (count of allowedRatings)
            set targetRating to item ratingIndex of allowedRatings as integer
            set comparisonName to item ratingIndex of ratingComparisons as text
            if targetRating is 0 then
                if ratingValue is 0 then set ratingOK to true
            else if ratingValue is greater than 0 then
                if comparisonName is "atMost" and ratingValue is less than or equal to targetRating then
                    set ratingOK to true
                else if comparisonName is "atLeast" and ratingValue is greater than or equal to targetRating then
                    set ratingOK to true
                else if comparisonName is "equal" and ratingValue is targetRating then
                    set ratingOK to true
                end if
            end if
        end repeat
    end try
    try
        set tagValue to color tag of variantRef as integer
        repeat with oneTag in allowedTags
            if tagValue is (oneTag as integer) then set tagOK to true
        end repeat
    end try
    if matchAll then
        set shouldAppend to ((not hasRatings) or ratingOK) and ((not hasTags) or tagOK)
    else
        set shouldAppend to (hasRatings and ratingOK) or (hasTags and tagOK)
    end if
    if shouldAppend then
        my appendVariantPath(variantRef, filterState)
    end if
end appendVariantIfMatches

on appendVariantPath(variantRef, filterState)
    try
        set filePath to POSIX path of (file of (parent image of variantRef))
    on error
        try
            set filePath to (path of (parent image of variantRef)) as string
        on error
            set filePath to ""
        end try
    end try
    if filePath is not "" then
        if (matchedPaths of filterState) does not contain filePath then
            set end of matchedPaths of filterState to filePath
        end if
    end if
end appendVariantPath
end using terms from
