using terms from application id "com.captureone.captureone16"
    tell application id "com.captureone.captureone16"
        if (count of documents) is 0 then return "ERROR:NO_DOCUMENT"
        set docRef to current document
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
            set exportRecipe to first recipe of docRef whose name is "Lumora Airdrop"
        end try
        if exportRecipe is missing value then
            try
                set exportRecipe to make new recipe at end of recipes of docRef with properties {name:"Lumora Airdrop"}
                tell exportRecipe
                    set output format to JPEG_QuickProof
                    set JPEG quality to 85
                    set color profile to "sRGB Color Space Profile"
                    set export crop method to respect
                    set sharpening to for screen
                    set sharpening amount to 60
                    set sharpening radius to 0.6
                    set sharpening threshold to 0
                    set pixels per inch to 300
                    set include Camera Metadata to true
                    set include copyright to true
                    set include annotations to true
                    set output name format to "[Image Name]"
                    set existing files to overwrite
                end tell
            on error errMsg
                return "ERROR:RECIPE:" & errMsg
            end try
        end if
        try
            set destinationAlias to ((POSIX file "/Root/AirDrop") as alias)
            tell exportRecipe
                set root folder location to destinationAlias
                set root folder type to custom location
                set output sub folder to "[Document Name]"
                set enabled to false
            end tell
            set resolvedRoot to POSIX path of ((root folder location of exportRecipe) as alias)
        on error errMsg
            return "ERROR:DESTINATION:" & errMsg
        end try
        if resolvedRoot is not "/Root/AirDrop" and resolvedRoot does not start with ("/Root/AirDrop" & "/") then return "ERROR:DESTINATION:Lumora's sharing recipe must export inside Lumora's sharing folder"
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
