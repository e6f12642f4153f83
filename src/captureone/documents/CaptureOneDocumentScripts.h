#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "captureone/runner/Script.h"

// The script templates of Capture One's documents as a whole. Every template takes the bundle
// identifier of the running Capture One (argument "bundleIdentifier"); paths and identifiers go
// into the text escaped and into the arguments as given.

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view applicationName = "applicationName";
inline constexpr std::string_view currentDocumentName = "currentDocumentName";
inline constexpr std::string_view documentFolders = "documentFolders";
inline constexpr std::string_view activateDocument = "activateDocument";
inline constexpr std::string_view showFolder = "showFolder";
inline constexpr std::string_view showFile = "showFile";
}  // namespace templates

// Capture One's name; run only to make the system ask for Automation consent.
Script applicationNameScript(std::string_view bundleIdentifier);
// "" without documents or name, else the current document's name.
Script currentDocumentNameScript(std::string_view bundleIdentifier);
// Name, folder, captures, selects and output joined by tabs (empty when unreadable); raises an
// error without documents or when the document (argument "documentID") is not open.
Script documentFoldersScript(std::string_view bundleIdentifier,
                             const std::optional<std::string>& documentID);
// "true" when the document (argument "documentID") is current afterwards.
Script activateDocumentScript(std::string_view bundleIdentifier, std::string_view documentID);
// "OK", "ERROR:NO_DOCUMENT" or "ERROR:" and Capture One's message. Argument "folderPath": the
// standardized path.
Script showFolderScript(std::string_view folderPath, std::string_view bundleIdentifier);
// As showFolderScript; arguments "filePath" and "folderPath" (the file's folder).
Script showFileScript(std::string_view filePath, std::string_view bundleIdentifier);

}  // namespace lumora::scripts
