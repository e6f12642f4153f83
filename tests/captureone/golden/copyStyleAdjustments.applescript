set sourceVariantID to "VAR-1"
set sourceImagePath to "/Shoot/Capture/A \"1\".IIQ"
tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to current document
    set sourceVariant to missing value
    if sourceVariantID is not "" then
        try
            set sourceVariant to first variant of docRef whose id is sourceVariantID
        end try
    end if
    if sourceVariant is missing value and sourceImagePath is not "" then
        set sourceImage to missing value
        try
            set sourceImage to first image of docRef whose path is sourceImagePath
        on error
            try
                set sourceImage to first image of docRef whose file is (POSIX file sourceImagePath)
            end try
        end try
        if sourceImage is not missing value then
            try
                set sourceVariant to first variant of sourceImage
            end try
        end if
    end if
    if sourceVariant is missing value then return "NO_SOURCE"
    set targetVariant to missing value
    try
        set targetVariant to item 1 of selected variants
    on error
        try
            set targetVariant to primary variant
        end try
    end try
    if targetVariant is missing value then return "NO_TARGET"
    try
        copy adjustments sourceVariant
    on error errMsg
        return "COPY_FAILED:" & errMsg
    end try
    try
        apply adjustments targetVariant
    on error errMsg
        return "APPLY_FAILED:" & errMsg
    end try
    try
        refresh docRef
    end try
    return "OK"
end tell
