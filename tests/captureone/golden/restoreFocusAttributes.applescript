tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    set current document to docRef
    set camRef to camera of docRef
    try
        set value of first attribute of camRef whose name is "AF Drive" to "On"
    end try
    try
        set value of first attribute of camRef whose name is "AF mode" to "AF-C"
    end try
    try
        set camRef to camera of docRef
        set savedDrive to "On"
        if savedDrive is not "" then set value of first attribute of camRef whose name is "AF Drive" to savedDrive
    end try
    delay 0.05
    try
        set camRef to camera of docRef
        set savedLiveViewAFMode to ""
        if savedLiveViewAFMode is not "" then set value of first attribute of camRef whose name is "Camera Information/AF mode for live view" to savedLiveViewAFMode
    end try
    try
        end live view
    end try
    return true
end tell
