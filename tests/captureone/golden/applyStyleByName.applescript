set targetStyleName to "Client \"A\\B\""
tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set targetVariant to missing value
    try
        set targetVariant to primary variant
    end try
    if targetVariant is missing value then return "NO_TARGET"
    try
        set current layer of targetVariant to first layer of targetVariant
    end try
    try
        tell current layer of targetVariant to apply style named targetStyleName
    on error errMsg
        return "STYLE_FAILED:" & errMsg
    end try
    try
        refresh current document
    end try
    return "OK"
end tell
