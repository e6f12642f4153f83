#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The path and name helpers of the folder operations. Paths are absolute POSIX paths; none of
// these read folder contents.
namespace lumora::folders {

// "." and ".." resolved, no trailing "/", symbolic links left as they are.
std::string standardized(std::string_view path);
// The standardized path with every symbolic link resolved, as far as the path exists: a tail
// that does not exist (yet) is appended unresolved.
std::string resolvedPath(std::string_view path);
// The path is the folder or lies below it: equal, or a prefix made of the folder and "/"
// ("/S/Cap" is not inside "/S/Capture"; a folder given with a trailing "/" works too).
bool isWithinFolder(std::string_view path, std::string_view folder);
// Trimmed, absolute and not "/" alone after standardizing; none otherwise.
std::optional<std::string> acceptedFolderPath(std::string_view path);

// folder + "/" + name, without doubling the separator after "/".
std::string joinedPath(std::string_view folder, std::string_view name);
std::string lastPathComponent(std::string_view path);
// The path without its last component ("/" for a top-level entry).
std::string parentPath(std::string_view path);
// The extension after the last "." of a name ("" for "README", ".hidden" or "name.").
std::string_view nameExtension(std::string_view name);
// The name without its extension.
std::string_view nameStem(std::string_view name);
// Full Unicode case mapping, with a quick path for ASCII. Bytes that are not UTF-8 are kept
// as they are, so names that differ only in them never share a key.
std::string lowercasedName(std::string_view name);
std::string uppercasedName(std::string_view name);
// Case and diacritic folding for matching names, with a quick path for ASCII; bytes that are
// not UTF-8 are kept as they are.
std::string foldedName(std::string_view name);

// The file manager's order (case-insensitive, digit runs by value), stable.
void sortByFinderOrder(std::vector<std::string>& names);

}  // namespace lumora::folders
