// The call-sheet reader on arbitrary files: the bytes as RTF (whose text must be valid UTF-8
// whatever its escapes hold) and as the text the recognisers parse, then the merge of all the
// candidates found.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "references/callsheet/CallSheetParser.h"
#include "references/callsheet/RichTextReader.h"
#include "text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumora;
    // Overlong lines are logged; a run logs thousands of them.
    static const bool quiet = [] {
        log::setEchoToStandardOutput(false);
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<CallSheetContactCandidate> candidates;
    if (const auto plain = references::richTextPlainText(bytes)) {
        if (!text::isValidUtf8(*plain)) {
            std::abort();
        }
        candidates = references::parseCallSheetText(*plain);
    }
    // A file that is not UTF-8 never reaches the recognisers as it stands.
    if (text::isValidUtf8(bytes)) {
        for (auto& candidate : references::parseCallSheetText(bytes)) {
            candidates.push_back(std::move(candidate));
        }
    }
    for (const auto& merged : references::mergeCallSheetCandidates(candidates)) {
        if (merged.name.empty()) {
            std::abort();
        }
    }
    return 0;
}
