tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set targetVariant to missing value
    try
        set targetVariant to item 1 of selected variants
    end try
    if targetVariant is missing value then return ""
    set variantID to ""
    set imagePath to ""
    set imageName to ""
    try
        set variantID to (id of targetVariant) as string
    end try
    try
        set imagePath to POSIX path of (file of (parent image of targetVariant))
    end try
    try
        set imageName to name of (parent image of targetVariant)
    end try
    return variantID & "||" & imagePath & "||" & imageName
end tell
