using terms from application id "com.captureone.captureone16"
    on cleanField(theText)
        set cleanText to theText as string
        set oldTIDs to AppleScript's text item delimiters
        repeat with unwantedText in {linefeed, "<<LUM_FIELD>>", "<<LUM_ROW>>", "<<LUM_SECTION>>"}
            set AppleScript's text item delimiters to (contents of unwantedText)
            set textParts to text items of cleanText
            set AppleScript's text item delimiters to " "
            set cleanText to textParts as text
        end repeat
        set AppleScript's text item delimiters to oldTIDs
        return cleanText
    end cleanField

    on appendRow(existingRows, newRow, rowDelimiter)
        if existingRows is "" then return newRow
        return existingRows & rowDelimiter & newRow
    end appendRow

    on albumRowsForCollections(collectionList, parentPath, docID, docName, currentDocID, currentCollectionID, fieldDelimiter, rowDelimiter)
        set collectionRows to ""
        repeat with collectionRef in collectionList
            set collectionName to ""
            set collectionID to ""
            set collectionKind to ""
            try
                set collectionName to (name of collectionRef) as text
            end try
            try
                set collectionID to (id of collectionRef) as text
            end try
            try
                set collectionKind to (kind of collectionRef) as text
            end try
            if collectionName is "" then set collectionName to "Untitled Album"
            if parentPath is "" then
                set collectionPath to collectionName
            else
                set collectionPath to parentPath & "/" & collectionName
            end if
            if collectionKind is "album" or collectionKind is "smart album" then
                set imageCount to 0
                try
                    tell application id "com.captureone.captureone16"
                        set imageCount to count variants of collectionRef
                    end tell
                on error
                    try
                        tell application id "com.captureone.captureone16"
                            set imageCount to count images of collectionRef
                        end tell
                    end try
                end try
                set isCurrentDoc to "false"
                if docID is currentDocID then set isCurrentDoc to "true"
                set isCurrentCollection to "false"
                if collectionID is currentCollectionID then set isCurrentCollection to "true"
                set albumRow to my cleanField(collectionID) & fieldDelimiter & my cleanField(collectionName) & fieldDelimiter & my cleanField(collectionPath) & fieldDelimiter & my cleanField(docID) & fieldDelimiter & my cleanField(docName) & fieldDelimiter & (imageCount as text) & fieldDelimiter & isCurrentDoc & fieldDelimiter & isCurrentCollection & fieldDelimiter & my cleanField(collectionKind)
                set collectionRows to my appendRow(collectionRows, albumRow, rowDelimiter)
            end if
            try
                set childRows to my albumRowsForCollections(collections of collectionRef, collectionPath, docID, docName, currentDocID, currentCollectionID, fieldDelimiter, rowDelimiter)
                if childRows is not "" then set collectionRows to my appendRow(collectionRows, childRows, rowDelimiter)
            end try
        end repeat
        return collectionRows
    end albumRowsForCollections

    tell application id "com.captureone.captureone16"
        if (count of documents) is 0 then return ""
        set fieldDelimiter to "<<LUM_FIELD>>"
        set rowDelimiter to "<<LUM_ROW>>"
        set responseText to ""
        set currentDocID to ""
        set currentCollectionID to ""
        try
            set currentDocID to id of current document as text
        end try
        try
            set currentCollectionID to id of current collection as text
        end try
        set targetDocuments to documents
        repeat with docRef in targetDocuments
            set docID to ""
            set docName to ""
            try
                set docID to id of docRef as text
            end try
            try
                set docName to name of docRef as text
            end try
            if docID is "" then set docID to docName
            if docName is "" then set docName to "Capture One Session"
            try
                set documentRows to my albumRowsForCollections(collections of docRef, "", docID, docName, currentDocID, currentCollectionID, fieldDelimiter, rowDelimiter)
                if documentRows is not "" then set responseText to my appendRow(responseText, documentRows, rowDelimiter)
            end try
        end repeat
        return responseText
    end tell
end using terms from
