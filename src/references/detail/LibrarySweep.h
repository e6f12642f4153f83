#pragma once

#include <filesystem>
#include <string_view>

namespace lumora::detail {

// Run at start, before any operation of the libraries under the root: removes from the folder
// (one library's files folder, or the contact sheet's) the copies that no listing under the
// root names, which an add or a removal cut short left. The listings are the three file
// libraries' indexes, the contact-sheet board and the given one. Copies that a listing kept
// aside as unreadable may name stay, and a listing that exists but cannot be read removes
// nothing.
void removeUnlistedCopies(const std::filesystem::path& root, const std::filesystem::path& folder,
                          std::string_view ownListingFilename);

}  // namespace lumora::detail
