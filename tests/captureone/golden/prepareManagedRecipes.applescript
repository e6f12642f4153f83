using terms from application id "com.captureone.captureone16"
    tell application id "com.captureone.captureone16"
        if (count of documents) is 0 then return "DEFERRED"
        set docRef to current document
        set airDropRecipe to missing value
        repeat with candidateRecipe in (recipes of docRef)
            try
                if ((name of candidateRecipe) as text) is "Lumora Airdrop" then
                    set airDropRecipe to contents of candidateRecipe
                    exit repeat
                end if
            end try
        end repeat
        if airDropRecipe is missing value then
            set airDropRecipe to make new recipe at end of recipes of docRef with properties {name:"Lumora Airdrop"}
            tell airDropRecipe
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
        end if
        tell airDropRecipe
            set root folder location to ((POSIX file "/Root/AirDrop") as alias)
            set root folder type to custom location
            set output sub folder to "[Document Name]"
            set enabled to false
        end tell
        set referenceRecipe to missing value
        repeat with candidateRecipe in (recipes of docRef)
            try
                if ((name of candidateRecipe) as text) is "Lumora Reference Files" then
                    set referenceRecipe to contents of candidateRecipe
                    exit repeat
                end if
            end try
        end repeat
        if referenceRecipe is missing value then
            set referenceRecipe to make new recipe at end of recipes of docRef with properties {name:"Lumora Reference Files"}
            tell referenceRecipe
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
        end if
        tell referenceRecipe
            set root folder location to ((POSIX file "/Root/Ref \"Files\"") as alias)
            set root folder type to custom location
            set output sub folder to "[Document Name]"
            set enabled to false
        end tell
        return "OK"
    end tell
end using terms from
