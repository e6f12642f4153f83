tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return false
    end try
    try
        if (id of current document) is (id of docRef) then return true
    end try
    try
        set current document to docRef
    end try
    try
        set index of document window of docRef to 1
    end try
    return (id of current document) is (id of docRef)
end tell
