tell application id "com.captureone.captureone16"
    activate
    if (count of documents) is 0 then return "ERROR:NO_DOCUMENT"
    try
        set docRef to current document
        browse docRef to path "/Shoots/Day 1/Capture"
        delay 0.25
        set targetVariant to missing value
        repeat with imageRef in images of docRef
            set imagePath to ""
            try
                set imagePath to path of imageRef as text
            end try
            if imagePath is not "/Shoots/Day 1/Capture/A\"1.cr3" then
                try
                    set imagePath to POSIX path of (file of imageRef)
                end try
            end if
            try
                if imagePath is "/Shoots/Day 1/Capture/A\"1.cr3" then
                    set targetVariant to variant 1 of imageRef
                    exit repeat
                end if
            end try
        end repeat
        if targetVariant is missing value then return "ERROR:File was not found in the current Capture One collection"
        select docRef variant targetVariant
        try
            show targetVariant
        end try
        return "OK"
    on error errMsg
        return "ERROR:" & errMsg
    end try
end tell
