// Script lines: comments, blank lines and the words of a command.
#include "ScriptReader.h"

#include "TextFormat.h"

namespace {

// Only space and tab separate words; other control characters stay inside a word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the hex digits of \u or \U at line[*at] and appends the character.
bool AppendCharacter(const std::string& line, size_t* at, size_t digits, std::string* word,
                     std::string* problem) {
    char32_t code = 0;
    // Reads exactly the given number of hex digits. Running off the end of the line counts as a
    // non-hex digit and gives the same error.
    for (size_t k = 0; k < digits; ++k) {
        const int value = *at + k < line.size() ? HexValue(line[*at + k]) : -1;
        if (value < 0) {
            *problem = "\\" + std::string(digits == 4 ? "u" : "U") + " needs " +
                       std::to_string(digits) + " hex digits";
            return false;
        }
        code = code * 16 + static_cast<char32_t>(value);
    }
    *at += digits;
    // NUL, values past U+10FFFF and surrogate code points are refused, because a UTF-16 text
    // cannot hold a lone surrogate; SplitWords refuses NUL as well.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        *problem = "an escape names no character that a text can hold";
        return false;
    }
    std::u16string units;
    // A code point past the BMP is split into a surrogate pair. U+1F600 gives 0xD83D followed by
    // 0xDE00.
    if (code >= 0x10000) {
        units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<char16_t>(code));
    }
    std::string encoded;
    // The result is ignored because the units built above are always a valid pair or a single
    // non-surrogate unit.
    EncodeUTF8(units, &encoded);
    *word += encoded;
    return true;
}

// Reads a quoted part whose opening quote is at line[*at].
bool ReadQuoted(const std::string& line, size_t* at, std::string* word, std::string* problem) {
    // *at ends just past the closing quote, so the caller keeps building the same word. Thus ab"c
    // d"e is the single word "abc de".
    for (++*at; *at < line.size();) {
        const char c = line[(*at)++];
        if (c == '"') return true;
        if (c != '\\') {
            word->push_back(c);
            continue;
        }
        // A backslash as the last character of the line falls through to the unclosed-quote error.
        if (*at >= line.size()) break;
        const char escaped = line[(*at)++];
        switch (escaped) {
            case '"': word->push_back('"'); break;
            case '\\': word->push_back('\\'); break;
            case 'n': word->push_back('\n'); break;
            case 'r': word->push_back('\r'); break;
            case 't': word->push_back('\t'); break;
            case 'u':
                if (!AppendCharacter(line, at, 4, word, problem)) return false;
                break;
            case 'U':
                if (!AppendCharacter(line, at, 8, word, problem)) return false;
                break;
            default: *problem = std::string("unknown escape \\") + escaped; return false;
        }
    }
    *problem = "a quote is not closed";
    return false;
}

}  // namespace

// A line is skipped when it has no non-blank character, or when the first one is '#'. Both "  # x"
// and "" are skipped, but "a # x" is not.
bool IsBlankOrComment(const std::string& line) {
    for (char c : line) {
        if (IsBlank(c)) continue;
        return c == '#';
    }
    return true;
}

bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* problem) {
    words->clear();
    std::u16string units;
    // The whole line is checked as UTF-8 first so it can then be split byte by byte. Bytes of
    // multibyte sequences never equal space, tab or '"'.
    if (line.find('\0') != std::string::npos || !DecodeUTF8(line, &units)) {
        *problem = "the line is not UTF-8 text";
        return false;
    }
    size_t at = 0;
    while (at < line.size()) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        std::string word;
        while (at < line.size() && !IsBlank(line[at])) {
            if (line[at] == '"') {
                if (!ReadQuoted(line, &at, &word, problem)) return false;
            } else {
                word.push_back(line[at++]);
            }
        }
        // An empty quoted part "" still adds a word, which is empty.
        words->push_back(word);
    }
    return true;
}
