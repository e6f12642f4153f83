tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then error "No Capture One document is open"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-\"7\""
    on error
        error "Capture One document is not open"
    end try
    set docName to name of docRef as text
    set docPath to ""
    set capPath to ""
    set selPath to ""
    set outPath to ""
    try
        set docPath to POSIX path of (folder of docRef as alias)
    end try
    try
        set capPath to POSIX path of (captures of docRef as alias)
    end try
    try
        set selPath to POSIX path of (selects of docRef as alias)
    end try
    try
        set outPath to POSIX path of (output of docRef as alias)
    end try
    return docName & tab & docPath & tab & capPath & tab & selPath & tab & outPath
end tell
