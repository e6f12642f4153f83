on trailingDigits(theText)
    set digitCharacters to "0123456789"
    set digitRun to ""
    set characterIndex to (count of characters of theText)
    repeat while characterIndex > 0
        set currentCharacter to character characterIndex of theText
        if digitCharacters does not contain currentCharacter then exit repeat
        set digitRun to currentCharacter & digitRun
        set characterIndex to characterIndex - 1
    end repeat
    return digitRun
end trailingDigits

on replaceText(theText, searchText, replacementText)
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to searchText
    set textParts to text items of theText
    set AppleScript's text item delimiters to replacementText
    set replacedText to textParts as text
    set AppleScript's text item delimiters to oldTIDs
    return replacedText
end replaceText

on trimCaptureSeparators(theText)
    set separatorCharacters to {"_", "-", " "}
    set trimmedText to theText
    repeat while trimmedText is not ""
        if separatorCharacters does not contain (character 1 of trimmedText) then exit repeat
        if (count of characters of trimmedText) is 1 then return ""
        set trimmedText to text 2 thru -1 of trimmedText
    end repeat
    repeat while trimmedText is not ""
        if separatorCharacters does not contain (character -1 of trimmedText) then exit repeat
        if (count of characters of trimmedText) is 1 then return ""
        set trimmedText to text 1 thru -2 of trimmedText
    end repeat
    return trimmedText
end trimCaptureSeparators

on stripBracketNamingTokens(theText)
    set strippedText to theText
    repeat while strippedText contains "[" and strippedText contains "]"
        set openIndex to offset of "[" in strippedText
        set closeOffset to offset of "]" in (text openIndex thru -1 of strippedText)
        if closeOffset is 0 then exit repeat
        set closeIndex to openIndex + closeOffset - 1
        set textBefore to ""
        if openIndex > 1 then set textBefore to text 1 thru (openIndex - 1) of strippedText
        set textAfter to ""
        if closeIndex < (count of characters of strippedText) then set textAfter to text (closeIndex + 1) thru -1 of strippedText
        set strippedText to textBefore & textAfter
    end repeat
    repeat while strippedText contains "__"
        set strippedText to my replaceText(strippedText, "__", "_")
    end repeat
    set strippedText to my replaceText(strippedText, "_.", ".")
    return my trimCaptureSeparators(strippedText)
end stripBracketNamingTokens

on nameWithSuffix(baseName, suffixText, beforeCounter)
    set strippedName to my stripBracketNamingTokens(baseName)
    if suffixText is "" then return strippedName
    if beforeCounter is false then return strippedName & "_" & suffixText
    set counterDigits to my trailingDigits(strippedName)
    set digitCount to (count of characters of counterDigits)
    set nameLength to (count of characters of strippedName)
    if digitCount > 0 and digitCount < nameLength then
        set namePrefix to text 1 thru (nameLength - digitCount) of strippedName
        set lastPrefixCharacter to character -1 of namePrefix
        if lastPrefixCharacter is "_" or lastPrefixCharacter is "-" or lastPrefixCharacter is " " then
            return namePrefix & suffixText & "_" & counterDigits
        end if
        return namePrefix & "_" & suffixText & "_" & counterDigits
    end if
    return strippedName & "_" & suffixText
end nameWithSuffix

on nameWithSuffixAndRawExtension(oldName, suffixText, beforeCounter)
    set rawExts to {"EIP", "NEF", "CRW", "CR2", "CR3", "RAF", "IQ", "IIQ", "ARW", "DNG", "eip", "nef", "crw", "cr2", "cr3", "raf", "iq", "iiq", "arw", "dng"}
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to "."
    set nameParts to text items of oldName
    set AppleScript's text item delimiters to oldTIDs
    if (count of nameParts) < 2 then return my nameWithSuffix(oldName, suffixText, beforeCounter)
    set rawExtension to item -1 of nameParts
    if rawExts does not contain rawExtension then return my nameWithSuffix(oldName, suffixText, beforeCounter)
    set AppleScript's text item delimiters to "."
    set baseName to (items 1 thru -2 of nameParts) as text
    set AppleScript's text item delimiters to oldTIDs
    return my nameWithSuffix(baseName, suffixText, beforeCounter) & "." & rawExtension
end nameWithSuffixAndRawExtension

set targetPath to "/Shoot/Capture/Day\\2 \"A\"_0145.CR3"
set directName to "Day\\2_\"Look\"_0145"
set renameSuffix to ""
set targetTag to 255

tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "D1"
    on error
        return false
    end try
    set targetImage to missing value
    repeat 20 times
        try
            set targetImage to first image of docRef whose path is targetPath
        end try
        if targetImage is missing value then
            try
                set targetImage to first image of docRef whose file is (POSIX file targetPath)
            end try
        end if
        if targetImage is not missing value then exit repeat
        try
            refresh docRef
        end try
        delay 0.08
    end repeat
    if targetImage is missing value then
        try
            set primaryImage to parent image of primary variant
            if ((path of primaryImage) as string) is targetPath then set targetImage to primaryImage
        end try
    end if
    if targetImage is missing value then
        try
            set selectedVariants to selected variants
            if (count of selectedVariants) > 0 then
                set selectedImage to parent image of (item 1 of selectedVariants)
                if ((path of selectedImage) as string) is targetPath then set targetImage to selectedImage
            end if
        end try
    end if
    if targetImage is missing value then return false
    set renameOK to true
    set tagOK to true
    if directName is not "" then
        set renameDone to false
        repeat 5 times
            try
                set name of targetImage to directName
                set renameDone to true
                exit repeat
            on error
                delay 0.05
            end try
        end repeat
        if renameDone is false then set renameOK to false
    else if renameSuffix is not "" then
        set renameDone to false
        repeat 5 times
            try
                set oldName to (name of targetImage) as text
                set newName to my nameWithSuffixAndRawExtension(oldName, renameSuffix, false)
                set name of targetImage to newName
                set renameDone to true
                exit repeat
            on error
                delay 0.05
            end try
        end repeat
        if renameDone is false then set renameOK to false
    end if
    if targetTag > 0 then
        set targetVariant to missing value
        repeat 10 times
            try
                set targetVariant to first variant of targetImage
                exit repeat
            on error
                delay 0.05
            end try
        end repeat
        if targetVariant is missing value then
            set tagOK to false
        else
            set tagDone to false
            repeat 5 times
                try
                    set color tag of targetVariant to targetTag
                    set tagDone to true
                    exit repeat
                on error
                    delay 0.05
                end try
            end repeat
            if tagDone is false then set tagOK to false
        end if
    end if
    return (renameOK and tagOK)
end tell
