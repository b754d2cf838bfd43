// UTF-8 and UTF-16 conversion, and the quoted form of text values in the
// host's output.
#include "TextFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// UTF-16 high surrogates lie in 0xD800 to 0xDBFF and low surrogates in 0xDC00 to 0xDFFF.
bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes one code point as 1 to 4 bytes, chosen by its range. U+00E9 gives C3 A9. Callers pass
// values no higher than 0x10FFFF.
void AppendUTF8(char32_t code, std::string* text) {
    if (code < 0x80) {
        text->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text->push_back(static_cast<char>(0xC0 | (code >> 6)));
        text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        text->push_back(static_cast<char>(0xE0 | (code >> 12)));
        text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        text->push_back(static_cast<char>(0xF0 | (code >> 18)));
        text->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

// Each step takes one sequence: the lead byte gives the length and the first payload bits, and
// each following byte adds six bits. On bad input it returns false, and *units keeps what was
// decoded up to that point.
bool DecodeUTF8(const std::string& text, std::u16string* units) {
    units->clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length;
        char32_t code;
        char32_t smallest;
        if (lead < 0x80) {
            length = 1, code = lead, smallest = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, smallest = 0x10000;
        } else {
            // Stray continuation bytes (0x80 to 0xBF) and the bytes 0xF8 to 0xFF cannot start a
            // sequence.
            return false;
        }
        // A sequence cut short by the end of the text fails.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        if (code < smallest || code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code))
            return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            units->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units->push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return true;
}

// A high surrogate followed by a low one is joined into one code point: {0xD83D, 0xDE00} becomes
// U+1F600, written F0 9F 98 80. A surrogate without its partner makes the call fail.
bool EncodeUTF8(const std::u16string& units, std::string* text) {
    text->clear();
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (IsHighSurrogate(code) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            return false;
        }
        AppendUTF8(code, text);
    }
    return true;
}

// Text holding NUL is refused because c_str would cut it short; invalid UTF-8 is refused too. Both
// yield null. A non-null result follows the CoreFoundation Create rule, so the caller releases it.
CFStringRef CreateStringFromUTF8(const std::string& text) {
    std::u16string units;
    if (text.find('\0') != std::string::npos || !DecodeUTF8(text, &units)) return nullptr;
    return CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8);
}

// Copies one UTF-16 unit at a time without decoding pairs. A null string gives an empty result.
std::u16string UnitsOf(CFStringRef string) {
    std::u16string units;
    if (string == nullptr) return units;
    const CFIndex length = CFStringGetLength(string);
    for (CFIndex i = 0; i < length; ++i) units.push_back(CFStringGetCharacterAtIndex(string, i));
    return units;
}

std::string Quote(const std::u16string& units) {
    std::string quoted = "\"";
    char escape[8];
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (IsHighSurrogate(code) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            AppendUTF8(code, &quoted);
            continue;
        }
        switch (code) {
            case u'"': quoted += "\\\""; continue;
            case u'\\': quoted += "\\\\"; continue;
            case u'\n': quoted += "\\n"; continue;
            case u'\r': quoted += "\\r"; continue;
            case u'\t': quoted += "\\t"; continue;
            default: break;
        }
        if (code < 0x20 || code == 0x7F || IsHighSurrogate(code) || IsLowSurrogate(code)) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
            quoted += escape;
        } else {
            AppendUTF8(code, &quoted);
        }
    }
    return quoted + "\"";
}

// A null string is shown as the bare word none, so it stays distinct from an empty string, shown
// as "".
std::string Quote(CFStringRef string) {
    return string == nullptr ? "none" : Quote(UnitsOf(string));
}

// The four bytes are read high byte first. If all are printable ASCII other than space, they are
// shown as characters: 0x41424344 gives ABCD. Otherwise the whole code is shown as 0x and eight
// hex digits.
std::string FourCharCodeText(UInt32 code) {
    std::string characters;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        if (c < 0x21 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
            return hex;
        }
        characters.push_back(c);
    }
    return characters;
}

// The whole text must be a base-10 number within [minimum, maximum]. Empty text, trailing
// characters such as "3x", and overflow all fail, and *value is left unchanged. strtol accepts
// leading whitespace and a sign, so " 5" and "+5" both give 5.
bool ParseNumber(const std::string& text, long minimum, long maximum, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // errno is cleared first because strtol sets it only on a range error and never resets it.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < minimum || parsed > maximum) return false;
    *value = parsed;
    return true;
}
