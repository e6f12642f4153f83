tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    try
        set capturePath to POSIX path of ((last captured file of docRef) as alias)
        set captureID to ""
        set captureImage to missing value
        try
            set captureImage to first image of docRef whose path is capturePath
        end try
        if captureImage is missing value then
            try
                set captureImage to first image of docRef whose file is (POSIX file capturePath)
            end try
        end if
        if captureImage is missing value then
            try
                set selectedImage to parent image of primary variant
                if (path of selectedImage as text) is capturePath then set captureImage to selectedImage
            end try
        end if
        if captureImage is not missing value then set captureID to id of captureImage as text
        return capturePath & (ASCII character 30) & captureID & (ASCII character 30) & (capture name format of docRef as text) & (ASCII character 30) & (capture counter of docRef as text) & (ASCII character 30) & (capture counter increment of docRef as text) & (ASCII character 30) & (capture name of docRef as text)
    on error
        return ""
    end try
end tell
