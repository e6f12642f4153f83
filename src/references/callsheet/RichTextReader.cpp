/*
 * Converts RTF bytes to UTF-8 plain text in a single forward pass. The read loop sends braces to a
 * stack of group states, backslashes to the control parser and other bytes, except line breaks,
 * through Windows-1252 decoding. Both paths end in emit, which drops fallback characters, settles
 * an unpaired surrogate and appends only when the current group is not skipped. Because pending
 * fallback counts and surrogates carry over from one token to the next, the order of the steps in
 * emit and readControlWord matters.
 */
#include "references/callsheet/RichTextReader.h"

#include <array>
#include <cctype>
#include <set>
#include <utility>
#include <vector>

namespace lumora::references {

namespace {

// The characters of Windows-1252 from 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Destinations whose text is not part of the document's body.
const std::set<std::string, std::less<>> skippedDestinations = {
    "fonttbl",  "colortbl",     "stylesheet", "info",      "pict",
    "header",   "footer",       "headerl",    "headerr",   "headerf",
    "footerl",  "footerr",      "footerf",    "listtable", "listoverridetable",
    "rsidtbl",  "generator",    "themedata",  "datastore", "object",
    "xmlnstbl", "latentstyles", "filetbl",    "revtbl",    "pgdsctbl",
    "operator", "author",       "title",      "company",   "comment",
    "doccomm",  "keywords",     "subject",    "bkmkstart", "bkmkend",
    "fldinst"};

constexpr char32_t replacementCharacter = 0xFFFD;

// A surrogate or a value past U+10FFFF is no character: it is written as U+FFFD, so the text
// stays valid UTF-8 whatever the escapes held.
void appendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = replacementCharacter;
    }
    // The length follows from the value: U+00E9 takes two bytes, C3 A9, and U+2014 takes three, E2
    // 80 94.
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Outside 0x80 to 0x9F the byte value is already the code point.
char32_t windows1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return windows1252High[byte - 0x80];
    }
    return byte;
}

// Settings that last until the group closes: an opening brace copies them and a closing one
// restores those of the enclosing group.
struct GroupState {
    bool skipped = false;
    // Characters that stand for a Unicode escape in readers that do not know it.
    int fallbackLength = 1;
};

// Holds only a view, so the bytes must outlive the reader. It serves one read, which moves the
// text out and leaves the position at the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::string read() {
        // A base state below all groups keeps groups_.back() valid for text outside any brace.
        groups_.push_back({});
        while (position_ < bytes_.size()) {
            const char character = bytes_[position_++];
            if (character == '{') {
                // The copy is what keeps a group nested in a skipped destination skipped too.
                groups_.push_back(groups_.back());
            } else if (character == '}') {
                // A surplus closing brace is ignored, so the base state is never popped.
                if (groups_.size() > 1) {
                    groups_.pop_back();
                }
            } else if (character == '\\') {
                readControl();
            } else if (character == '\r' || character == '\n') {
                // Line breaks in the source are not text.
            } else {
                emitByte(static_cast<unsigned char>(character));
            }
        }
        // The input may end just after a high surrogate, with no later character to settle it.
        flushLoneSurrogate();
        return std::move(text_);
    }

private:
    void emit(char32_t codePoint) {
        // This comes before the surrogate check, so the "?" after the first half of a pair is
        // dropped without breaking the pair. An escaped byte such as \'3f counts as one character
        // here as well.
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        flushLoneSurrogate();
        if (!groups_.back().skipped) {
            appendUtf8(text_, codePoint);
        }
    }

    // A high surrogate that no low one followed stands for no character.
    void flushLoneSurrogate() {
        // The pending half is cleared even in a skipped group, so it cannot surface in later text.
        if (std::exchange(highSurrogate_, 0) != 0 && !groups_.back().skipped) {
            appendUtf8(text_, replacementCharacter);
        }
    }

    void emitByte(unsigned char byte) { emit(windows1252(byte)); }

    // Starts just after the backslash. A letter begins a control word with an optional number; any
    // other character is a symbol of its own. A backslash at the very end is ignored.
    void readControl() {
        if (position_ >= bytes_.size()) {
            return;
        }
        const char first = bytes_[position_];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++position_;
            readControlSymbol(first);
            return;
        }
        const std::size_t wordStart = position_;
        while (position_ < bytes_.size() &&
               std::isalpha(static_cast<unsigned char>(bytes_[position_]))) {
            ++position_;
        }
        const std::string_view word = bytes_.substr(wordStart, position_ - wordStart);
        std::optional<long> parameter;
        const std::size_t numberStart = position_;
        if (position_ < bytes_.size() && bytes_[position_] == '-') {
            ++position_;
        }
        while (position_ < bytes_.size() &&
               std::isdigit(static_cast<unsigned char>(bytes_[position_])) &&
               position_ - numberStart < 10) {
            ++position_;
        }
        if (position_ > numberStart && bytes_.substr(numberStart, position_ - numberStart) != "-") {
            parameter = std::stol(std::string(bytes_.substr(numberStart, position_ - numberStart)));
        } else {
            // A minus sign without digits is no parameter, so it is given back and read as text:
            // "\tab-x" yields a tab and then "-x".
            position_ = numberStart;
        }
        // One space ends the control word and is not text; a second space would be kept.
        if (position_ < bytes_.size() && bytes_[position_] == ' ') {
            ++position_;
        }
        readControlWord(word, parameter);
    }

    void readControlSymbol(char symbol) {
        switch (symbol) {
            case '\\':
            case '{':
            case '}':
                emit(static_cast<unsigned char>(symbol));
                break;
            case '~':
                emit(0x00A0);
                break;
            case '_':
                emit(0x2011);
                break;
            case '*':
                // The mark for a destination that readers may ignore when they do not know it. The
                // group is dropped whatever word follows.
                groups_.back().skipped = true;
                break;
            case '\'':
                // Two characters are consumed even when they are not hex digits, and then give no
                // text. The digit test also keeps std::stoi from throwing. For example, "e9"
                // becomes 233, the letter U+00E9.
                if (position_ + 2 <= bytes_.size()) {
                    const std::string hex(bytes_.substr(position_, 2));
                    position_ += 2;
                    if (std::isxdigit(static_cast<unsigned char>(hex[0])) &&
                        std::isxdigit(static_cast<unsigned char>(hex[1]))) {
                        emitByte(static_cast<unsigned char>(std::stoi(hex, nullptr, 16)));
                    }
                }
                break;
            // Unlike a bare line break, an escaped one is a paragraph break. With "\r\n" the "\r"
            // gives the newline and the read loop ignores the "\n", so only one is written.
            case '\r':
            case '\n':
                emit('\n');
                break;
            default:
                break;
        }
    }

    // Words not handled here change nothing, and the text after them is still read. A skipped
    // destination silences the rest of its group, as only the closing brace brings back the
    // earlier state.
    void readControlWord(std::string_view word, std::optional<long> parameter) {
        if (skippedDestinations.contains(word)) {
            groups_.back().skipped = true;
        } else if (word == "par" || word == "line" || word == "sect" || word == "page" ||
                   word == "row") {
            emit('\n');
        } else if (word == "tab" || word == "cell") {
            // Cells become tabs and rows newlines, so a table row reads as one tab-separated line.
            emit('\t');
        } else if (word == "emdash") {
            emit(0x2014);
        } else if (word == "endash") {
            emit(0x2013);
        } else if (word == "bullet") {
            emit(0x2022);
        } else if (word == "lquote") {
            emit(0x2018);
        } else if (word == "rquote") {
            emit(0x2019);
        } else if (word == "ldblquote") {
            emit(0x201C);
        } else if (word == "rdblquote") {
            emit(0x201D);
        } else if (word == "uc" && parameter) {
            // With a count of 0 no fallback follows an escape, and the next character is kept.
            // Negative counts are treated as 0.
            groups_.back().fallbackLength = static_cast<int>(std::max(0L, *parameter));
        } else if (word == "u" && parameter) {
            long value = *parameter;
            // RTF writes the parameter as a signed 16-bit number, so units above 32767 arrive
            // negative: -10179 becomes 55357, or 0xD83D.
            if (value < 0) {
                value += 65536;
            }
            emitUnicode(value < 0 || value > 0x10FFFF ? replacementCharacter
                                                      : static_cast<char32_t>(value));
            // Set only after the character is emitted; set earlier, the count would swallow the
            // escape's own character instead of its fallback.
            pendingFallback_ = groups_.back().fallbackLength;
        }
    }

    // Surrogate pairs come as two escapes in a row.
    void emitUnicode(char32_t unit) {
        // The first half is held back until the next character shows whether it has a partner. One
        // already waiting is written as U+FFFD first.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flushLoneSurrogate();
            highSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
            // Each half gives ten bits: 0xD83D and 0xDE00 make 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            const char32_t combined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
            // Cleared before emit, which would otherwise write U+FFFD for the half just used.
            highSurrogate_ = 0;
            emit(combined);
            return;
        }
        // A low half without a partner also ends here and is turned into U+FFFD by appendUtf8.
        emit(unit);
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::vector<GroupState> groups_;
    std::string text_;
    // Characters still to be dropped after the last Unicode escape.
    int pendingFallback_ = 0;
    // The first half of a pair waiting for its second; 0 means none.
    char32_t highSurrogate_ = 0;
};

}  // namespace

// The signature must be the very first bytes, with no white space before it. Other input gives no
// value, while RTF without body text gives an empty string.
std::optional<std::string> richTextPlainText(std::string_view bytes) {
    if (!bytes.starts_with("{\\rtf")) {
        return std::nullopt;
    }
    return Reader(bytes).read();
}

}  // namespace lumora::references
