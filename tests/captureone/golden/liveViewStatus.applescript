tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "unknown"
    try
        return (live view status as string)
    on error
        return "unknown"
    end try
end tell
