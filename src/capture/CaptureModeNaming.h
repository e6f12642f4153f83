#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Regex.h"

// The naming templates of the capture modes: how a capture is renamed in Capture One. A template
// is plain text of words, the separators "_" and "-", and bracketed tokens. These functions
// recognise every accepted spelling of a token, edit templates while keeping separators tidy,
// render the name part of a bracket shot and build a capture's final name around Capture One's
// own counter. They hold no state and never fail visibly: a pattern that cannot be built makes
// its step a no-op. Positions are UTF-16 code units of the text.
namespace lumora {

enum class CaptureModeNamingToken {
    imageName,
    captureOneCounter,
    counter,
    evIndicator,
    bracket,
    evBracket,
    focusBracket,
};

// Every token in its declared order.
const std::vector<CaptureModeNamingToken>& allNamingTokens();
// The one spelling templates keep after normalising, such as "[FOCUS BRKT]".
std::string_view canonicalText(CaptureModeNamingToken token);
// The case-insensitive pattern that matches every accepted spelling of the token.
std::string_view recognisingPattern(CaptureModeNamingToken token);

// Every token spelling rewritten to its canonical text, doubled separators collapsed; nothing
// trimmed. "[PLATE]" is left as typed.
std::string normalizeNamingTemplate(std::string_view namingTemplate);
// Every run of one repeated separator ("__", "---") reduced to one; "_-" stays.
std::string collapseRepeatedSeparators(std::string_view text);
// Collapsed, trimmed, double spaces made single, "_" and blanks trimmed at both ends; a
// leading or trailing "-" is kept.
std::string tidyNamePart(std::string_view text);

// The normalised template with the token added at the end, after a "_" unless it already ends
// with a separator.
std::string appendNamingToken(std::string_view tokenText, std::string_view namingTemplate);
bool namingTemplateContainsToken(CaptureModeNamingToken token, std::string_view namingTemplate);
// A token is never added twice.
std::string insertNamingToken(CaptureModeNamingToken token, std::string_view namingTemplate);
// Every match of the pattern (case-insensitive) removed with one adjacent separator run.
std::string removeNamingToken(std::string_view pattern, std::string_view namingTemplate);
// What to delete around a token so that its neighbours keep exactly one separator run.
text::TextRange namingTokenRemovalRange(std::size_t location, std::size_t length,
                                        std::string_view text);

// A template split for the chip editor: literal pieces (one more than the titles) around the
// first occurrence of each available title, in text order.
struct NamingTemplateSegments {
    std::vector<std::string> pieces;
    std::vector<std::string> titles;

    bool operator==(const NamingTemplateSegments&) const = default;
};

NamingTemplateSegments namingTemplateSegments(std::string_view namingTemplate,
                                              const std::vector<std::string>& availableTitles);
// The tokens put into the new order, literal text and separators left in place; the normalised
// template when the new order does not hold exactly the tokens found.
std::string reorderNamingTokens(const std::vector<std::string>& newOrder,
                                const std::vector<std::string>& availableTitles,
                                std::string_view namingTemplate);
// A chip dropped on another chip: forward drags land after the target, backward ones before.
std::string moveNamingToken(std::string_view dragged, std::string_view target,
                            const std::vector<std::string>& availableTitles,
                            std::string_view namingTemplate);

// The name part of a focus shot: "[COUNTER]" as two digits (at least "01") when the counter is
// on, "[FOCUS BRKT]" and "[BRKT]" as words; other tokens pass through.
std::string renderFocusBracketName(std::string_view namingTemplate, bool counterEnabled,
                                   std::int64_t counterValue);
// The size of an offset counted in thirds of a stop, without sign: "0", ".3", ".7", "1", "1.3".
std::string evThirdsText(std::int64_t thirds);
// "BASE" for 0, else the signed thirds text: "+.3", "-1.3".
std::string evIndicatorText(std::int64_t thirds);
// The name part of an exposure shot: "[EV INDICATOR]" as "EV_" and the exposure text when the
// indicator is included, "[EV BRKT]" and "[BRKT]" as words.
std::string renderExposureBracketName(std::string_view namingTemplate, bool includeIndicator,
                                      std::string_view exposureText);
// The non-empty trimmed parts joined with "_".
std::string joinNameParts(std::string_view prefix, std::string_view namePart,
                          std::string_view suffix);

// Where Capture One put its counter in the capture's name, read from its capture-name format;
// the trailing digits when the name does not fit the format; none when the format has no
// counter token or nothing fits.
std::optional<text::TextRange> captureOneCounterFormat(
    std::string_view captureName, const std::optional<std::string>& namingFormat,
    std::optional<std::int64_t> counterValue, std::int64_t counterIncrement,
    const std::optional<std::string>& captureNameText);

struct CaptureNameRequest {
    std::string captureName;
    std::string namingTemplate;
    std::optional<std::string> namingFormat;
    bool insertBeforeCounter = false;
    bool asPrefix = false;
    std::optional<std::int64_t> counterValue;
    std::int64_t counterIncrement = 1;
    std::optional<std::string> captureNameText;
};

// The capture's new name. A template with "[IMAGE NAME]" or "[CAPTURE ONE COUNTER]" spells the
// whole name; any other template is an affix put at the start, before Capture One's counter or
// at the end. An affix already in place is not added again, so renaming twice is harmless.
std::string renderCaptureName(const CaptureNameRequest& request);

// The name without leftover bracketed tokens and stray underscores.
std::string cleanPlateName(std::string_view name);

// The plate protocol's new name for a capture. The request's capture name is the file's name
// without its extension (cleaned first) and its template the plate affix: "[PLATE]" becomes the
// word PLATE, and "[COUNTER]" takes Capture One's counter digits, which then leave the rest of
// the name. An affix that spells out the whole name is never put at the start, whatever
// `asPrefix` says.
std::string renderPlateCaptureName(const CaptureNameRequest& request);

}  // namespace lumora
