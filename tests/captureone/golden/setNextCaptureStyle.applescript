set targetStyles to {"Portrait \"Warm\""}
tell application id "com.captureone.captureone16"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    tell next capture settings of docRef
        set previousStyles to apply styles
        set previousAdjustments to other adjustments
        try
            set other adjustments to default
            set apply styles to targetStyles
            if (apply styles) is targetStyles and (other adjustments) is default then return "OK"
        end try
        try
            set apply styles to previousStyles
            set other adjustments to previousAdjustments
        end try
        return "STYLE_FAILED"
    end tell
end tell
