try
    set activeCameraID to ""
    set activeCameraName to ""
    try
        set activeCameraID to (identifier of camera of docRef) as text
    end try
    try
        set activeCameraName to (name of camera of docRef) as text
    end try
    if activeCameraID is not "NIKON Z 8" and activeCameraName is not "NIKON Z 8" then
        select camera docRef name "NIKON Z 8"
        delay 0.20
    end if
on error
    return "SELECT_FAILED"
end try
