// The naming-template engine on arbitrary templates, capture names, Capture One naming formats
// and counters: every operation returns (no exception leaves it, no counter width or value
// makes it pad or loop without end) and valid UTF-8 in gives valid UTF-8 out.
// Fields: template, capture name, naming format, capture-name text, counter value, counter
// increment, then flags (insert before counter, as prefix, counter on).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFields.h"
#include "capture/CaptureModeNaming.h"
#include "text/Utf8.h"

namespace {

void requireValidWhenInputIs(bool inputValid, const std::string& output) {
    if (inputValid && !lumora::text::isValidUtf8(output)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumora;
    const fuzzing::FuzzFields fields(data, size);
    const std::string namingTemplate = fields.text(0);
    const std::string captureName = fields.text(1);
    const bool valid =
        text::isValidUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    requireValidWhenInputIs(valid, normalizeNamingTemplate(namingTemplate));
    requireValidWhenInputIs(valid, appendNamingToken("[COUNTER]", namingTemplate));
    // The patterns removed are the engine's own, never outside text.
    for (const auto token : allNamingTokens()) {
        requireValidWhenInputIs(valid,
                                removeNamingToken(recognisingPattern(token), namingTemplate));
    }
    requireValidWhenInputIs(valid, removeNamingToken(R"(\[plate\]|\bPLATE\b)", namingTemplate));
    for (const auto token : allNamingTokens()) {
        requireValidWhenInputIs(valid, insertNamingToken(token, namingTemplate));
    }
    const std::vector<std::string> titles = {"[FOCUS BRKT]", "[COUNTER]", "[IMAGE NAME]",
                                             fields.text(3)};
    namingTemplateSegments(namingTemplate, titles);
    requireValidWhenInputIs(valid,
                            moveNamingToken("[COUNTER]", "[FOCUS BRKT]", titles, namingTemplate));
    namingTokenRemovalRange(static_cast<std::size_t>(fields.integer(4).value_or(0)),
                            static_cast<std::size_t>(fields.integer(5).value_or(0)),
                            namingTemplate);

    const std::int64_t counter = fields.integer(4).value_or(1);
    requireValidWhenInputIs(valid, renderFocusBracketName(namingTemplate, fields.flag(8), counter));
    requireValidWhenInputIs(
        valid, renderExposureBracketName(namingTemplate, fields.flag(8), evIndicatorText(counter)));
    requireValidWhenInputIs(valid, joinNameParts(fields.text(2), namingTemplate, fields.text(3)));

    CaptureNameRequest request{
        .captureName = captureName,
        .namingTemplate = namingTemplate,
        .namingFormat = fields.text(2),
        .insertBeforeCounter = fields.flag(6),
        .asPrefix = fields.flag(7),
        .counterValue = fields.integer(4),
        .counterIncrement = fields.integer(5).value_or(1),
        .captureNameText = fields.text(3),
    };
    requireValidWhenInputIs(valid, renderCaptureName(request));
    requireValidWhenInputIs(valid, renderPlateCaptureName(request));
    requireValidWhenInputIs(valid, cleanPlateName(captureName));
    return 0;
}
