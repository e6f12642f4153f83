#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"

namespace lumora::platform {
class ImageProbe;
}

// Turns call sheets into contact candidates: text of each file, one pass of the recognisers
// over its lines, then one merge and sort over the candidates of all files. Stateless; calls
// may run on any thread.
namespace lumora::references {

// The file's text: the pages of a PDF (a ".pdf" extension in any case), else the file
// as UTF-8, else as RTF; empty when none of them reads.
std::string callSheetText(const std::filesystem::path& file, platform::ImageProbe& probe);
// Candidates in line order.
std::vector<CallSheetContactCandidate> parseCallSheetText(std::string_view text);
// Cleans, merges (same name or a shared e-mail) and sorts by name.
std::vector<CallSheetContactCandidate> mergeCallSheetCandidates(
    const std::vector<CallSheetContactCandidate>& candidates);
CallSheetContactCandidate mergedCandidate(const CallSheetContactCandidate& existing,
                                          const CallSheetContactCandidate& incoming);
// The whole analysis of the given files, in their order.
std::vector<CallSheetContactCandidate> callSheetCandidates(
    const std::vector<std::filesystem::path>& files, platform::ImageProbe& probe);

}  // namespace lumora::references
