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

// The recognisers' patterns take time that grows with the square of a run of text without a
// space, so what they are given is bounded: a call sheet's text is a few pages, its lines and
// their words short. A text past the first bound is not analysed, a line past the second (or
// with a word past the third) yields nothing, and the analysis logs what it left out.
inline constexpr std::size_t maximumCallSheetTextBytes = 1024 * 1024;
inline constexpr std::size_t maximumCallSheetLineBytes = 2000;
inline constexpr std::size_t maximumCallSheetWordBytes = 256;

// The file's text: the pages of a PDF (a ".pdf" extension in any case), else the file
// as UTF-8, else as RTF; empty when none of them reads.
std::string callSheetText(const std::filesystem::path& file, platform::ImageProbe& probe);
// Candidates in line order; none for a text past the bound.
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
