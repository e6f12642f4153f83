/*
 * Parses an XML property list held in memory into a JSON value by recursive descent, with one
 * position that moves forward through the text. document() reads an opening tag and hands it to
 * readValue, which picks a reader by element name; dictionaries and arrays call back into
 * readValue for what they hold. Each reader starts just after its own opening tag and consumes the
 * closing one, so the next call begins in the right place. Failure is an absent optional passed
 * straight up, so one malformed element rejects the whole text and no partial tree comes out.
 */
#include "camera/link/PropertyListReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace lumora {

namespace {

// Deeper nesting than any USB tree has; bounds the recursion on hostile input.
constexpr int depthLimit = 256;

// One tag without its attributes, which readTag steps over but does not keep. A tag that readTag
// returns is never both closing and selfClosing.
struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Appends one to four bytes: the lead byte marks the length and each further byte carries six
// bits. U+20AC takes the third branch and gives 0xE2, 0x82, 0xAC. Surrogates and values above
// 0x10FFFF are not checked here; readEntity turns them away first.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

class Reader {
public:
    explicit Reader(std::string_view xml) : xml_(xml) {}

    // Accepts either a plist element around exactly one value or a bare value without that
    // wrapper.
    std::optional<nlohmann::json> document() {
        skipMarkup();
        auto tag = readTag();
        if (!tag || tag->closing) {
            return std::nullopt;
        }
        std::optional<nlohmann::json> value;
        if (tag->name == "plist") {
            if (tag->selfClosing) {
                return std::nullopt;
            }
            skipMarkup();
            const auto inner = readTag();
            // An empty plist pair fails here, because the tag read is then the closing one.
            if (!inner || inner->closing || !(value = readValue(*inner, 0))) {
                return std::nullopt;
            }
            skipMarkup();
            const auto end = readTag();
            // A second value inside the plist would show up here as an opening tag and reject the
            // text.
            if (!end || !end->closing || end->name != "plist") {
                return std::nullopt;
            }
        } else if (!(value = readValue(*tag, 0))) {
            return std::nullopt;
        }
        skipMarkup();
        // Only markup may follow the root element; other leftover text rejects the input.
        if (position_ != xml_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    bool startsWith(std::string_view prefix) const {
        return xml_.substr(position_).starts_with(prefix);
    }

    // Moves just behind the terminator. Without one the position goes to the end of the text, so
    // loops over it still finish and a following readTag reports failure.
    bool skipPast(std::string_view terminator) {
        const auto found = xml_.find(terminator, position_);
        if (found == std::string_view::npos) {
            position_ = xml_.size();
            return false;
        }
        position_ = found + terminator.size();
        return true;
    }

    // White space, comments, the XML declaration and the document type between elements.
    void skipMarkup() {
        // Loops because blanks, comments and declarations can follow one another; it ends at the
        // first thing that is none of them.
        for (;;) {
            while (position_ < xml_.size() && isBlank(xml_[position_])) {
                ++position_;
            }
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<!DOCTYPE")) {
                skipPast(">");
            } else {
                return;
            }
        }
    }

    // Expects '<' at the current position, so callers run skipMarkup first where blanks may
    // precede the tag. On failure the position may already have moved; callers give up instead of
    // trying again.
    std::optional<Tag> readTag() {
        if (position_ >= xml_.size() || xml_[position_] != '<') {
            return std::nullopt;
        }
        ++position_;
        Tag tag;
        if (position_ < xml_.size() && xml_[position_] == '/') {
            tag.closing = true;
            ++position_;
        }
        const auto nameStart = position_;
        while (position_ < xml_.size() && !isBlank(xml_[position_]) && xml_[position_] != '/' &&
               xml_[position_] != '>') {
            ++position_;
        }
        tag.name = std::string(xml_.substr(nameStart, position_ - nameStart));
        char quote = 0;
        // A '>' inside a quoted attribute value does not end the tag, so the scan remembers which
        // quote character is open and waits for the same one.
        while (position_ < xml_.size()) {
            const char c = xml_[position_++];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // The position is already past '>', so the character just before '>' sits two
                // back; in a self-closing tag it is the slash.
                tag.selfClosing = xml_[position_ - 2] == '/';
                if (tag.name.empty() || (tag.closing && tag.selfClosing)) {
                    return std::nullopt;
                }
                return tag;
            }
        }
        return std::nullopt;
    }

    // Character data up to the element's closing tag, entities decoded.
    std::optional<std::string> readText(const std::string& name) {
        // Gathers the text in pieces, since entities, CDATA sections and comments can split it.
        // White space is kept as written, and callers that want it gone trim the result. A nested
        // element means failure, because the only tag accepted is the closing tag of the given
        // name.
        std::string text;
        for (;;) {
            const auto stop = xml_.find_first_of("<&", position_);
            if (stop == std::string_view::npos) {
                return std::nullopt;
            }
            text.append(xml_.substr(position_, stop - position_));
            position_ = stop;
            if (xml_[position_] == '&') {
                if (!readEntity(text)) {
                    return std::nullopt;
                }
            } else if (startsWith("<![CDATA[")) {
                // The section's opening mark is 9 characters long and its terminator 3. With the
                // content "ab" at position 0, start is 9 and the position ends at 14, so 14 - 3 -
                // 9 leaves 2 characters. They are appended raw, without decoding entities.
                const auto start = position_ + 9;
                if (!skipPast("]]>")) {
                    return std::nullopt;
                }
                text.append(xml_.substr(start, position_ - 3 - start));
            } else if (startsWith("<!--")) {
                skipPast("-->");
            } else {
                const auto tag = readTag();
                if (!tag || !tag->closing || tag->name != name) {
                    return std::nullopt;
                }
                return text;
            }
        }
    }

    // Called with the position on '&' and leaves it behind the ';'. It knows the five predefined
    // XML names and numeric references; another name fails the text and with it the document.
    bool readEntity(std::string& text) {
        const auto end = xml_.find(';', position_);
        if (end == std::string_view::npos) {
            return false;
        }
        const auto entity = xml_.substr(position_ + 1, end - position_ - 1);
        position_ = end + 1;
        if (entity == "lt") {
            text += '<';
        } else if (entity == "gt") {
            text += '>';
        } else if (entity == "amp") {
            text += '&';
        } else if (entity == "quot") {
            text += '"';
        } else if (entity == "apos") {
            text += '\'';
        } else if (entity.starts_with('#')) {
            // Both "#x41" and "#65" give 'A': the first skips two characters and reads base 16,
            // the second skips one and reads base 10.
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            const auto digits = entity.substr(hex ? 2 : 1);
            std::uint32_t codePoint = 0;
            const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                       codePoint, hex ? 16 : 10);
            // from_chars can stop early or report an overflow, so the whole run of digits must be
            // consumed. Zero, surrogates and numbers beyond Unicode are refused because appendUtf8
            // would encode them unchecked.
            if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() ||
                codePoint == 0 || codePoint > 0x10FFFF ||
                (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                return false;
            }
            appendUtf8(text, codePoint);
        } else {
            return false;
        }
        return true;
    }

    // After the opening tag of a true or false element.
    bool closeEmptyElement(const Tag& tag) {
        // Both spellings of an empty element pass: self-closing, or a pair of tags with nothing
        // but blanks or comments between them.
        if (tag.selfClosing) {
            return true;
        }
        const auto text = readText(tag.name);
        return text && trimmed(*text).empty();
    }

    // Turns one element, whose opening tag has just been read, into JSON. A closing tag fails,
    // which catches a key with no value after it. depth counts the enclosing containers, so the
    // recursion through readDictionary and readArray ends in failure beyond depthLimit.
    std::optional<nlohmann::json> readValue(const Tag& tag, int depth) {
        if (tag.closing || depth > depthLimit) {
            return std::nullopt;
        }
        if (tag.name == "dict") {
            return readDictionary(tag, depth);
        }
        if (tag.name == "array") {
            return readArray(tag, depth);
        }
        if (tag.name == "true" || tag.name == "false") {
            if (!closeEmptyElement(tag)) {
                return std::nullopt;
            }
            return nlohmann::json(tag.name == "true");
        }
        // A self-closing element counts as empty text. That is a valid string, but integer and
        // real need at least one digit and fail.
        std::string text;
        if (!tag.selfClosing) {
            auto read = readText(tag.name);
            if (!read) {
                return std::nullopt;
            }
            text = std::move(*read);
        }
        if (tag.name == "string" || tag.name == "date") {
            return nlohmann::json(std::move(text));
        }
        if (tag.name == "data") {
            // Base64 text may be wrapped over several indented lines; removing the blanks leaves
            // one unbroken text, which is not decoded.
            std::erase_if(text, isBlank);
            return nlohmann::json(std::move(text));
        }
        if (tag.name == "integer") {
            return integerValue(trimmed(text));
        }
        if (tag.name == "real") {
            return realValue(trimmed(text));
        }
        return std::nullopt;
    }

    // Reads pairs of key and value until the closing dict tag. A repeated key keeps its last
    // value, because the assignment below replaces the earlier one.
    std::optional<nlohmann::json> readDictionary(const Tag& tag, int depth) {
        auto dictionary = nlohmann::json::object();
        if (tag.selfClosing) {
            return dictionary;
        }
        for (;;) {
            skipMarkup();
            const auto keyTag = readTag();
            if (!keyTag) {
                return std::nullopt;
            }
            if (keyTag->closing) {
                return keyTag->name == "dict" ? std::optional(dictionary) : std::nullopt;
            }
            if (keyTag->name != "key") {
                return std::nullopt;
            }
            std::string key;
            if (!keyTag->selfClosing) {
                auto read = readText("key");
                if (!read) {
                    return std::nullopt;
                }
                key = std::move(*read);
            }
            skipMarkup();
            const auto valueTag = readTag();
            if (!valueTag) {
                return std::nullopt;
            }
            auto value = readValue(*valueTag, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            dictionary[key] = std::move(*value);
        }
    }

    // Keeps the elements in document order. A closing tag with another name than array fails, so
    // wrongly nested containers are not accepted.
    std::optional<nlohmann::json> readArray(const Tag& tag, int depth) {
        auto array = nlohmann::json::array();
        if (tag.selfClosing) {
            return array;
        }
        for (;;) {
            skipMarkup();
            const auto elementTag = readTag();
            if (!elementTag) {
                return std::nullopt;
            }
            if (elementTag->closing) {
                return elementTag->name == "array" ? std::optional(array) : std::nullopt;
            }
            auto element = readValue(*elementTag, depth + 1);
            if (!element) {
                return std::nullopt;
            }
            array.push_back(std::move(*element));
        }
    }

    // The signed type is tried first, so negative numbers work; 18446744073709551615 overflows it
    // and is taken by the second try. Both tries need the whole text consumed, so an empty text, a
    // leading plus or trailing letters give no value.
    static std::optional<nlohmann::json> integerValue(const std::string& digits) {
        const auto* end = digits.data() + digits.size();
        std::int64_t signedValue = 0;
        if (const auto [stop, error] = std::from_chars(digits.data(), end, signedValue);
            error == std::errc() && stop == end) {
            return nlohmann::json(signedValue);
        }
        // Registry values such as masks use the full unsigned 64-bit range.
        std::uint64_t unsignedValue = 0;
        if (const auto [stop, error] = std::from_chars(digits.data(), end, unsignedValue);
            error == std::errc() && stop == end) {
            return nlohmann::json(unsignedValue);
        }
        return std::nullopt;
    }

    static std::optional<nlohmann::json> realValue(const std::string& digits) {
        const auto* end = digits.data() + digits.size();
        double value = 0;
        const auto [stop, error] = std::from_chars(digits.data(), end, value);
        // from_chars also reads "inf" and "nan", which JSON cannot express as numbers, so they are
        // refused.
        if (digits.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
            return std::nullopt;
        }
        return nlohmann::json(value);
    }

    std::string_view xml_;
    // Index of the next unread character. It never passes the size of the text, which startsWith
    // relies on, since substr throws beyond the end.
    std::size_t position_ = 0;
};

}  // namespace

// The Reader only views the text, while the returned JSON owns its strings, so the caller may drop
// the text afterwards.
std::optional<nlohmann::json> readPropertyList(std::string_view xml) {
    return Reader(xml).document();
}

}  // namespace lumora
