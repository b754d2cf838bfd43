// Text from outside made fit to show: UTF-8 decoded by Unicode's table of
// well-formed sequences, the controls replaced.
#include "ShownText.h"

#include <langinfo.h>
#include <locale.h>
#include <stdint.h>
#include <string.h>

static const char* const REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

// One character or one ill-formed part at s: its length in bytes (at least
// 1, never past the NUL) and, when well formed, its code point.
struct Sequence {
    size_t length;
    bool valid;
    uint32_t code;
};

static Sequence decode(const unsigned char* s) {
    unsigned char lead = s[0];
    if (lead < 0x80) return {1, true, lead};
    size_t length;
    uint32_t code;
    // The second byte's range shuts out overlong forms, surrogates and code
    // points past U+10FFFF (Unicode's table 3-7).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false, 0};
    }
    for (size_t i = 1; i < length; ++i) {
        // The NUL is out of range too: a cut sequence ends there.
        if (s[i] < low || s[i] > high) return {i, false, 0};
        code = code << 6 | (s[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {length, true, code};
}

// The controls, and the characters that break a line or turn it round.
static bool replaced(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// Walks text, shown as the rule says, ASCII alone when asked.
static std::string fitted(const char* text, bool ascii_only) {
    std::string shown;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*s != '\0') {
        Sequence sequence = decode(s);
        if (!sequence.valid)
            shown += ascii_only ? "?" : REPLACEMENT;
        else if (replaced(sequence.code) || (ascii_only && sequence.code > 0x7F))
            shown += '?';
        else
            shown.append(reinterpret_cast<const char*>(s), sequence.length);
        s += sequence.length;
    }
    return shown;
}

std::string shownText(const char* text) {
    return fitted(text, false);
}

void copyShownText(const char* text, char* copy, size_t size) {
    if (size == 0) return;
    std::string shown = shownText(text);
    size_t length = shown.size() < size - 1 ? shown.size() : size - 1;
    // Not inside a character: back to where the cut one starts.
    while (length > 0 && length < shown.size() &&
           (static_cast<unsigned char>(shown[length]) & 0xC0) == 0x80)
        --length;
    memcpy(copy, shown.data(), length);
    copy[length] = '\0';
}

std::string terminalText(const char* text, bool utf8_terminal) {
    return fitted(text, !utf8_terminal);
}

bool terminalIsUtf8() {
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return false;
    bool utf8 = strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
    freelocale(user);
    return utf8;
}
