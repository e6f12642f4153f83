using terms from application id "com.captureone.captureone16"
    tell application id "com.captureone.captureone16"
        if (count of documents) is 0 then return "ERROR:NO_DOCUMENT"
        set docRef to missing value
        try
            set docRef to first document whose id is "DOC-1"
        on error
            return "ERROR:NO_DOCUMENT"
        end try
        set selectedVariantList to {}
        try
            set selectedVariantList to get selected variants
        end try
        if (count of selectedVariantList) is 0 then
            try
                set selectedVariantList to (variants of docRef whose selected is true)
            end try
        end if
        if (count of selectedVariantList) is 0 then return "ERROR:NO_SELECTION"
        set documentName to ""
        try
            set documentName to (name of docRef) as text
        end try
        try
            set processing queue enabled of docRef to true
        end try
        set exportRecipe to missing value
        try
            set exportRecipe to first recipe of docRef whose name is "Lumora Reference Files"
        end try
        if exportRecipe is missing value then
            try
                set exportRecipe to make new recipe at end of recipes of docRef with properties {name:"Lumora Reference Files"}
                tell exportRecipe
                    set output format to JPEG_QuickProof
                    set JPEG quality to 100
                    set pixels per inch to 300
                    set color profile to "sRGB Color Space Profile"
                    set export crop method to respect
                    set sharpening to no output sharpening
                    set include adjustments to true
                    set include Camera Metadata to true
                    set include copyright to true
                    set include GPS to true
                    set include Other Metadata to true
                    set include keywords to {"All"}
                    set include ratings to true
                    set include annotations to false
                    set include overlay to false
                    set include guides to false
                    set output name format to "[Image Name]"
                    set existing files to overwrite
                end tell
            on error errMsg
                return "ERROR:RECIPE:" & errMsg
            end try
        end if
        try
            set destinationAlias to ((POSIX file "/Root/ReferenceFileLibrary") as alias)
            tell exportRecipe
                set root folder location to destinationAlias
                set root folder type to custom location
                set output sub folder to "Import \"7\""
                set enabled to false
            end tell
            set resolvedRoot to POSIX path of ((root folder location of exportRecipe) as alias)
        on error errMsg
            return "ERROR:DESTINATION:" & errMsg
        end try
        if resolvedRoot is not "/Root/ReferenceFileLibrary" and resolvedRoot is not ("/Root/ReferenceFileLibrary" & "/") then return "ERROR:DESTINATION:Capture One did not accept Lumora's export folder"
        set resolvedRecipeName to (name of exportRecipe) as text
        repeat with variantRef in selectedVariantList
            try
                set processResult to process variantRef recipe resolvedRecipeName
                set processText to ""
                try
                    set processText to processResult as text
                end try
                if processText starts with "ERROR" then return "ERROR:PROCESS:" & processText
            on error errMsg
                return "ERROR:PROCESS:" & errMsg
            end try
        end repeat
        return "OK" & linefeed & ((count of selectedVariantList) as text) & linefeed & documentName
    end tell
end using terms from
