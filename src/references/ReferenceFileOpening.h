#pragma once

#include <filesystem>

namespace lumora {

// How a stored library file is shown: in its default application, or selected in the file
// manager. Only documents and viewable files are ever launched; anything else (programs,
// scripts, desktop entries) is revealed, so opening a reference never runs it.
enum class ReferenceFileOpening { defaultApplication, revealInFileManager };

ReferenceFileOpening referenceFileOpening(const std::filesystem::path& file);

}  // namespace lumora
