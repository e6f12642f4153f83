#pragma once

#include <filesystem>
#include <string_view>

namespace lumora::detail {

// Run at start, before any operation of the libraries under the root: finishes what the
// operations on the given listing left when they were cut short. Every add, restore or removal
// first records in a journal (LibraryJournal) the copies it is about to make or the files it
// is about to delete; of a journal that no running operation holds, each file that lies in the
// folder (one library's files folder, or the contact sheet's) and that no listing under the
// root names is removed, and then the journal. Files no journal names are never touched. A
// journal that cannot be trusted (not read whole, naming an unknown listing or a file outside
// its library's folder, or with a lock that is no file) is set aside beside itself with its
// files left alone, and the sweep goes on with the others. A listing that cannot be read whole
// stops the sweep: nothing is removed then, as any file may be one it names.
// The listings are the three file libraries' indexes and the contact-sheet board.
void removeUnlistedCopies(const std::filesystem::path& root, const std::filesystem::path& folder,
                          std::string_view ownListingFilename);

}  // namespace lumora::detail
