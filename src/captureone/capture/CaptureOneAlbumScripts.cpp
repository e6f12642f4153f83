/*
 * Asks Capture One for its albums or for one album's images through generated AppleScript, and
 * reads the text replies back into values. A list reply is read row by row with parseAlbumRow; an
 * image reply goes whole to albumImagesFromReply, which builds a rating and tag map from the
 * variant rows and then joins it to the image rows by image id. Script and parser agree only
 * through the marker texts and the position of fields in a row, so a change to one side must be
 * made in the other. No state is kept between calls.
 */
#include "captureone/capture/CaptureOneAlbumScripts.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace scripts {

namespace {

using detail::appleScriptString;

// Every name, id and path placed in a reply row goes through it.
std::string albumCleanFieldHandler() {
    // The list comes from the constants the parsers split at. A name that kept a "<<LUM_FIELD>>"
    // would push the later fields of its row one place on, and a kept "<<LUM_ROW>>" would cut the
    // row in two.
    return detail::cleanFieldHandler(
        {std::begin(replies::albumFieldUnwanted), std::end(replies::albumFieldUnwanted)});
}

// The delimiter goes only between rows: "" and "a" give "a", then "a" and "b" give
// "a<<LUM_ROW>>b", so no empty first row arises. An empty newRow is not caught here; the callers
// test for it where child or document rows may be empty.
constexpr std::string_view appendRowHandler = R"(on appendRow(existingRows, newRow, rowDelimiter)
    if existingRows is "" then return newRow
    return existingRows & rowDelimiter & newRow
end appendRow)";

// Searches depth first, so a collection is compared before its children and the first match ends
// the search. Ids are compared as text because the wanted id is written into the script as a
// string. The two try blocks are separate so that an unreadable id still lets the children be
// searched, and a collection that has none does not stop the loop. "contents of" returns the
// collection itself instead of the loop's reference to it.
constexpr std::string_view findCollectionHandler =
    R"(on findCollectionByID(collectionList, targetID)
    repeat with collectionRef in collectionList
        try
            if ((id of collectionRef) as text) is targetID then return contents of collectionRef
        end try
        try
            set foundCollection to my findCollectionByID(collections of collectionRef, targetID)
            if foundCollection is not missing value then return foundCollection
        end try
    end repeat
    return missing value
end findCollectionByID)";

// Only albums and smart albums are counted: counting every collection makes the query slow
// enough to time out while Capture One is updating a tool, and only albums need a count.
std::string albumRowsHandler(std::string_view bundleIdentifier) {
    // Folders and other kinds give no row of their own, but their names still extend the path: an
    // album "Picks" inside a folder "Shoot" gets "Shoot/Picks". A parent's row comes before those
    // of its children. Properties are read in separate try blocks, so one failure leaves only that
    // value at its default. The count falls back from variants to images and then to 0. The order
    // in albumRow is the order parseAlbumRow indexes, from 0 for the id to 8 for the kind.
    return joinedScriptLines({
        "on albumRowsForCollections(collectionList, parentPath, docID, docName, currentDocID, "
        "currentCollectionID, fieldDelimiter, rowDelimiter)",
        "    set collectionRows to \"\"",
        "    repeat with collectionRef in collectionList",
        "        set collectionName to \"\"",
        "        set collectionID to \"\"",
        "        set collectionKind to \"\"",
        "        try",
        "            set collectionName to (name of collectionRef) as text",
        "        end try",
        "        try",
        "            set collectionID to (id of collectionRef) as text",
        "        end try",
        "        try",
        "            set collectionKind to (kind of collectionRef) as text",
        "        end try",
        "        if collectionName is \"\" then set collectionName to \"Untitled Album\"",
        "        if parentPath is \"\" then",
        "            set collectionPath to collectionName",
        "        else",
        "            set collectionPath to parentPath & \"/\" & collectionName",
        "        end if",
        "        if collectionKind is \"album\" or collectionKind is \"smart album\" then",
        "            set imageCount to 0",
        "            try",
        "                " + tellApplicationLine(bundleIdentifier),
        "                    set imageCount to count variants of collectionRef",
        "                end tell",
        "            on error",
        "                try",
        "                    " + tellApplicationLine(bundleIdentifier),
        "                        set imageCount to count images of collectionRef",
        "                    end tell",
        "                end try",
        "            end try",
        "            set isCurrentDoc to \"false\"",
        "            if docID is currentDocID then set isCurrentDoc to \"true\"",
        "            set isCurrentCollection to \"false\"",
        "            if collectionID is currentCollectionID then set isCurrentCollection to "
        "\"true\"",
        "            set albumRow to my cleanField(collectionID) & fieldDelimiter & "
        "my cleanField(collectionName) & fieldDelimiter & my cleanField(collectionPath) & "
        "fieldDelimiter & my cleanField(docID) & fieldDelimiter & my cleanField(docName) & "
        "fieldDelimiter & (imageCount as text) & fieldDelimiter & isCurrentDoc & fieldDelimiter "
        "& isCurrentCollection & fieldDelimiter & my cleanField(collectionKind)",
        "            set collectionRows to my appendRow(collectionRows, albumRow, rowDelimiter)",
        "        end if",
        "        try",
        "            set childRows to my albumRowsForCollections(collections of collectionRef, "
        "collectionPath, docID, docName, currentDocID, currentCollectionID, fieldDelimiter, "
        "rowDelimiter)",
        "            if childRows is not \"\" then set collectionRows to my "
        "appendRow(collectionRows, childRows, rowDelimiter)",
        "        end try",
        "    end repeat",
        "    return collectionRows",
        "end albumRowsForCollections",
    });
}

// Gives the lines that set targetDocuments to a list in both cases, so the caller's repeat loop
// needs no branch for a single document. An id of blanks counts as none and selects the open
// documents.
std::string targetDocumentLines(const std::optional<std::string>& documentID) {
    const auto trimmedID = documentID ? trimmedNonEmpty(*documentID) : std::nullopt;
    if (!trimmedID) {
        return "set targetDocuments to documents";
    }
    // An id that matches no document leaves an empty list. The loop then makes no pass and the
    // reply is "", instead of listing albums of documents nobody asked for.
    return joinedScriptLines({
        "set targetDocuments to {}",
        "try",
        "    set targetDocuments to {first document whose id is " + appleScriptString(*trimmedID) +
            "}",
        "on error",
        "    set targetDocuments to {}",
        "end try",
    });
}

}  // namespace

// The current document and collection are read once, before the loop, and handed down for
// comparison; if either cannot be read it stays "" and the listing goes on. A document without a
// readable id is identified by its name, and that fallback must run before the placeholder name is
// set, or the placeholder could end up as the id. An error in one document's collections skips
// that document only.
Script albumDescriptorsScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID) {
    const std::string rowsHandler = albumRowsHandler(bundleIdentifier);
    const std::string cleaning = albumCleanFieldHandler();
    Script script = detail::usingTermsScript(
        templates::albumDescriptors, bundleIdentifier, {cleaning, appendRowHandler, rowsHandler},
        {
            "if (count of documents) is 0 then return \"\"",
            "set fieldDelimiter to \"<<LUM_FIELD>>\"",
            "set rowDelimiter to \"<<LUM_ROW>>\"",
            "set responseText to \"\"",
            "set currentDocID to \"\"",
            "set currentCollectionID to \"\"",
            "try",
            "    set currentDocID to id of current document as text",
            "end try",
            "try",
            "    set currentCollectionID to id of current collection as text",
            "end try",
            targetDocumentLines(documentID),
            "repeat with docRef in targetDocuments",
            "    set docID to \"\"",
            "    set docName to \"\"",
            "    try",
            "        set docID to id of docRef as text",
            "    end try",
            "    try",
            "        set docName to name of docRef as text",
            "    end try",
            "    if docID is \"\" then set docID to docName",
            "    if docName is \"\" then set docName to \"Capture One Session\"",
            "    try",
            "        set documentRows to my albumRowsForCollections(collections of docRef, \"\", "
            "docID, docName, currentDocID, currentCollectionID, fieldDelimiter, rowDelimiter)",
            "        if documentRows is not \"\" then set responseText to my "
            "appendRow(responseText, documentRows, rowDelimiter)",
            "    end try",
            "end repeat",
            "return responseText",
        });
    // Records the same trimmed id that targetDocumentLines writes into the script. A blank id is
    // left out, so the arguments show a query over the open documents.
    if (documentID) {
        if (auto trimmedID = trimmedNonEmpty(*documentID)) {
            script.arguments["documentID"] = *trimmedID;
        }
    }
    return script;
}

// The guards run from the outside in (document, album, variants, files), so the error returned
// names the first thing that was absent. Statements outside a try, such as the property reads,
// make the whole script fail instead of giving an "ERROR:" reply.
Script albumImagesScript(std::string_view bundleIdentifier,
                         const CaptureOneAlbumDescriptor& album) {
    const std::string cleaning = albumCleanFieldHandler();
    // Properties are fetched as whole lists, one request per property, and matched by index: item
    // 3 of imageFiles, imageNames and imageDimensions must belong to the same image. An image
    // whose file cannot be turned into an alias gets no row, though its variants still appear
    // among the metadata rows. Rows are gathered in a list and joined once at the end. Ratings and
    // tags go in a section of their own because an image can have several variants.
    Script script = detail::usingTermsScript(
        templates::albumImages, bundleIdentifier,
        {cleaning, detail::joinRowsHandler, findCollectionHandler},
        {
            "if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"",
            "set docRef to missing value",
            "try",
            "    set docRef to first document whose id is " + appleScriptString(album.documentID),
            "on error",
            "    return \"ERROR:NO_DOCUMENT\"",
            "end try",
            "set albumRef to missing value",
            "try",
            "    set albumRef to my findCollectionByID(collections of docRef, " +
                appleScriptString(album.albumID) + ")",
            "end try",
            "if albumRef is missing value then return \"ERROR:NO_ALBUM\"",
            "set albumVariants to variants of albumRef",
            "if (count of albumVariants) is 0 then return \"ERROR:EMPTY_ALBUM\"",
            "set fieldDelimiter to \"<<LUM_FIELD>>\"",
            "set rowDelimiter to \"<<LUM_ROW>>\"",
            "set sectionDelimiter to \"<<LUM_SECTION>>\"",
            "set imageIDs to id of every image of albumRef",
            "set imageFiles to file of every image of albumRef",
            "set imageNames to name of every image of albumRef",
            "set imageDimensions to dimensions of every image of albumRef",
            "set variantParentIDs to id of parent image of every variant of albumRef",
            "set variantRatings to rating of every variant of albumRef",
            "set variantColorTags to color tag of every variant of albumRef",
            "set imageRows to {}",
            "repeat with imageIndex from 1 to (count of imageFiles)",
            "    set imagePath to \"\"",
            "    try",
            "        set imagePath to POSIX path of ((item imageIndex of imageFiles) as alias)",
            "    end try",
            "    if imagePath is not \"\" then",
            "        set imageSize to item imageIndex of imageDimensions",
            "        set end of imageRows to ((item imageIndex of imageIDs) as text) & "
            "fieldDelimiter & my cleanField(imagePath) & fieldDelimiter & my cleanField(item "
            "imageIndex of imageNames) & fieldDelimiter & ((item 1 of imageSize) as text) & "
            "fieldDelimiter & ((item 2 of imageSize) as text)",
            "    end if",
            "end repeat",
            "if (count of imageRows) is 0 then return \"ERROR:NO_FILES\"",
            "set metadataRows to {}",
            "repeat with variantIndex from 1 to (count of variantParentIDs)",
            "    set end of metadataRows to ((item variantIndex of variantParentIDs) as text) & "
            "fieldDelimiter & ((item variantIndex of variantRatings) as text) & fieldDelimiter & "
            "((item variantIndex of variantColorTags) as text)",
            "end repeat",
            "return \"OK\" & sectionDelimiter & my joinRows(imageRows, rowDelimiter) & "
            "sectionDelimiter & my joinRows(metadataRows, rowDelimiter)",
        });
    script.arguments["documentID"] = album.documentID;
    script.arguments["albumID"] = album.albumID;
    return script;
}

}  // namespace scripts

namespace {

std::string trimmed(std::string_view text) {
    return text::trimmedWhiteSpace(text);
}

}  // namespace

std::optional<std::string> albumColorTagName(std::int64_t colorTag) {
    static constexpr std::string_view names[] = {"Red",  "Orange", "Yellow", "Green",
                                                 "Blue", "Pink",   "Purple"};
    // The check must come before the lookup, since names has seven entries and starts at index 0:
    // tag 3 reads names[2], "Yellow", while 0 and 8 give none.
    if (colorTag < 1 || colorTag > 7) {
        return std::nullopt;
    }
    return std::string(names[colorTag - 1]);
}

// Depends on the field order of albumRow in albumRowsHandler. Fields 0 to 6 are read without
// further checks, hence the minimum of seven; the last two are optional, and a row without them is
// still accepted.
std::optional<CaptureOneAlbumDescriptor> parseAlbumRow(std::string_view row) {
    const auto fields = detail::splitAtSeparator(row, scripts::replies::albumField);
    if (fields.size() < 7) {
        return std::nullopt;
    }
    CaptureOneAlbumDescriptor album;
    album.albumID = trimmed(fields[0]);
    album.albumName = trimmed(fields[1]);
    album.albumPath = trimmed(fields[2]);
    album.documentID = trimmed(fields[3]);
    album.documentName = trimmed(fields[4]);
    const auto count = detail::strictDecimalInteger(trimmed(fields[5]));
    // The range is tested before narrowing, so a count of 3000000000 becomes 0 instead of a
    // wrapped number. Text that is no number also gives 0, and the album stays in the list;
    // albumImagesTimeout then falls to its lower bound.
    album.variantCount = count && *count >= std::numeric_limits<int>::min() &&
                                 *count <= std::numeric_limits<int>::max()
                             ? static_cast<int>(*count)
                             : 0;
    album.isCurrentDocument = text::lowercased(trimmed(fields[6])) == "true";
    // The size test guards index 7, so a seven-field row reads as not being the current
    // collection.
    album.isCurrentCollection = fields.size() > 7 && text::lowercased(trimmed(fields[7])) == "true";
    if (fields.size() >= 9) {
        album.albumKind = trimmed(fields[8]);
    }
    return album;
}

std::optional<MoodboardLiveImageImport> parseAlbumImageRow(std::string_view row,
                                                           const AlbumImageMetadata& metadata) {
    const auto fields = detail::splitAtSeparator(row, scripts::replies::albumField);
    if (fields.size() < 5) {
        return std::nullopt;
    }
    const std::string imageID = trimmed(fields[0]);
    const std::string path = trimmed(fields[1]);
    // The path is the one field that must hold something; a blank id, name or size does not reject
    // the row.
    if (path.empty()) {
        return std::nullopt;
    }
    MoodboardLiveImageImport image;
    image.fileURL = standardizedPath(path);
    // A name that is blank after trimming is replaced by the last part of the path:
    // "/Shoots/A/IMG_1.CR3" gives "IMG_1.CR3".
    image.filename =
        trimmedNonEmpty(fields[2]).value_or(std::filesystem::path(path).filename().string());
    // Both sides of this lookup trim the id, which is what makes them match. An image without an
    // entry is still returned, with its rating and tag left as they were initialised.
    if (auto entry = metadata.find(imageID); entry != metadata.end()) {
        image.starRating = entry->second.first;
        image.colorTagName = entry->second.second;
    }
    image.pixelWidth = detail::strictDecimalInteger(trimmed(fields[3]));
    image.pixelHeight = detail::strictDecimalInteger(trimmed(fields[4]));
    return image;
}

// Every failure comes back with an empty image list and a message, and success carries at least
// one image, so a caller can go by the failure field alone.
AlbumImagesResult albumImagesFromReply(const std::optional<std::string>& reply) {
    const std::string trimmedReply = trimmed(reply.value_or(""));
    if (trimmedReply.empty()) {
        return {{}, "Capture One did not return album images"};
    }
    // Must be tested before splitting: an error reply has no section marker and would otherwise be
    // reported as an unexpected response.
    if (trimmedReply.starts_with("ERROR:")) {
        return {{}, albumImagesErrorMessage(trimmedReply)};
    }
    const auto sections = detail::splitAtSeparator(trimmedReply, scripts::replies::albumSection);
    // Two sections are enough. Without the third the metadata stays empty and the images are
    // returned without ratings or tags.
    if (sections.size() < 2 || sections[0] != "OK") {
        return {{}, "Capture One returned an unexpected album response"};
    }
    // Filled before the image rows are read, because parseAlbumImageRow looks up its rating and
    // tag here.
    AlbumImageMetadata metadata;
    if (sections.size() > 2) {
        for (const auto& row : detail::splitAtSeparator(sections[2], scripts::replies::albumRow)) {
            const auto fields = detail::splitAtSeparator(row, scripts::replies::albumField);
            if (fields.size() < 3) {
                continue;
            }
            // Clone variants share their image: the first variant's rating and tag win.
            const std::string key = trimmed(fields[0]);
            // With rows (12, 4, 1) and then (12, 2, 0), image 12 keeps rating 4 and "Red". The
            // first row wins even when it has no tag or its rating cannot be read, so a later
            // variant does not fill the gaps.
            if (key.empty() || metadata.contains(key)) {
                continue;
            }
            const auto colorTag = detail::strictDecimalInteger(trimmed(fields[2]));
            metadata[key] = {detail::strictDecimalInteger(trimmed(fields[1])),
                             colorTag ? albumColorTagName(*colorTag) : std::nullopt};
        }
    }
    AlbumImagesResult result;
    // An unreadable row is dropped by itself; the whole query counts as failed only when no row is
    // left.
    for (const auto& row : detail::splitAtSeparator(sections[1], scripts::replies::albumRow)) {
        if (auto image = parseAlbumImageRow(row, metadata)) {
            result.images.push_back(std::move(*image));
        }
    }
    if (result.images.empty()) {
        return {{}, "Capture One album has no readable image files"};
    }
    return result;
}

// 100 images give 5 s, raised to 6; 1000 give 14 s; from 2600 on the result stays at 30. A
// negative count is taken as 0.
double albumImagesTimeout(int variantCount) {
    return std::clamp(4.0 + 0.01 * static_cast<double>(std::max(variantCount, 0)), 6.0, 30.0);
}

}  // namespace lumora
