// The strings-table text form of localized strings:
//     /* translator note */
//     "key" = "value";
// decoded from UTF-8 or byte-order-marked UTF-16 and read into a dictionary.
#include <string>

#include "BundleInternal.h"

namespace {

// Reads the decoded UTF-16 text in one forward pass. pos_ only moves ahead, and error_ holds the
// message that Fail reports.
class Parser {
  public:
    explicit Parser(std::u16string text) : text_(std::move(text)) {}

    // Fills entries; false with *problem on the first fault.
    bool Parse(std::vector<std::pair<CFTypeRef, CFTypeRef>>* entries, std::string* problem) {
        // Each pass reads one entry: a key, an optional "=" and value, then ";".
        while (true) {
            if (!SkipSpace()) return Fail(problem);
            // Text made only of space and comments ends cleanly and yields no entries.
            if (pos_ >= text_.size()) return true;
            std::u16string key;
            std::u16string value;
            if (!ReadString(&key)) return Fail(problem);
            if (!SkipSpace()) return Fail(problem);
            // Without "=", the key also serves as the value, so "solo"; maps solo to solo.
            if (Peek() == u'=') {
                ++pos_;
                if (!SkipSpace()) return Fail(problem);
                if (!ReadString(&value)) return Fail(problem);
                if (!SkipSpace()) return Fail(problem);
            } else {
                value = key;
            }
            // Any other character here is an error, including a second string where ";" was
            // missing.
            if (Peek() != u';') {
                error_ = "';' expected";
                return Fail(problem);
            }
            ++pos_;
            // Entries are appended in file order. The tests expect a later duplicate key to win.
            entries->emplace_back(standin::NewString(std::move(key)),
                                  standin::NewString(std::move(value)));
        }
    }

  private:
    char16_t Peek() const { return pos_ < text_.size() ? text_[pos_] : u'\0'; }

    bool Fail(std::string* problem) const {
        size_t line = 1;
        for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == u'\n') ++line;
        }
        *problem = "line " + std::to_string(line) + ": " + error_;
        return false;
    }

    // Skips white space and comments; false for a comment left open.
    bool SkipSpace() {
        while (pos_ < text_.size()) {
            char16_t c = text_[pos_];
            // U+FEFF counts as space, so a byte-order mark left in by UTF-8 decoding is skipped.
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' ||
                c == 0xFEFF) {
                ++pos_;
            } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'*') {
                size_t end = text_.find(u"*/", pos_ + 2);
                if (end == std::u16string::npos) {
                    error_ = "comment not closed";
                    return false;
                }
                pos_ = end + 2;
            } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/') {
                while (pos_ < text_.size() && text_[pos_] != u'\n') ++pos_;
            } else {
                break;
            }
        }
        return true;
    }

    // These are the characters allowed in an unquoted key or value; "key = value.1;" reads as two
    // bare words.
    static bool IsBare(char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'$' || c == u'+' || c == u'/' || c == u':' || c == u'.' ||
               c == u'-';
    }

    // Returns -1 for any character that is not a hex digit.
    static int Hex(char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }

    // On entry pos_ is at a quote or at a bare word; on success pos_ is just past the string.
    bool ReadString(std::u16string* out) {
        if (Peek() != u'"') {
            size_t start = pos_;
            while (pos_ < text_.size() && IsBare(text_[pos_])) ++pos_;
            // An empty bare word means that neither a quote nor an allowed character is here.
            if (pos_ == start) {
                error_ = pos_ >= text_.size() ? "text ends where a string was expected"
                                              : "string expected";
                return false;
            }
            out->assign(text_, start, pos_ - start);
            return true;
        }
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != u'"') {
            char16_t c = text_[pos_++];
            if (c != u'\\') {
                *out += c;
                continue;
            }
            // A backslash that is the last character ends the loop, and the check below then
            // reports the string as not closed.
            if (pos_ >= text_.size()) break;
            char16_t e = text_[pos_++];
            switch (e) {
                case u'n': *out += u'\n'; break;
                case u't': *out += u'\t'; break;
                case u'r': *out += u'\r'; break;
                case u'a': *out += u'\a'; break;
                case u'b': *out += u'\b'; break;
                case u'f': *out += u'\f'; break;
                case u'v': *out += u'\v'; break;
                // Takes exactly four hex digits as one UTF-16 unit, in either letter case, so
                // "\U00e9" gives U+00E9.
                case u'u':
                case u'U': {
                    unsigned value = 0;
                    // Peek gives 0 at the end of the text, and Hex rejects it, so running out of
                    // text reports this same error.
                    for (int i = 0; i < 4; ++i) {
                        int digit = Hex(Peek());
                        if (digit < 0) {
                            error_ = "\\u needs four hex digits";
                            return false;
                        }
                        value = value << 4 | static_cast<unsigned>(digit);
                        ++pos_;
                    }
                    *out += static_cast<char16_t>(value);
                    break;
                }
                default:
                    // Takes up to three octal digits, so "\101" is 65, which is "A".
                    if (e >= u'0' && e <= u'7') {
                        unsigned value = e - u'0';
                        for (int i = 0; i < 2 && Peek() >= u'0' && Peek() <= u'7'; ++i) {
                            value = value << 3 | static_cast<unsigned>(text_[pos_++] - u'0');
                        }
                        *out += static_cast<char16_t>(value);
                    } else {
                        *out += e;  // \" \\ \' and any other character stand for themselves
                    }
            }
        }
        // The text ended before a closing quote.
        if (pos_ >= text_.size()) {
            error_ = "string not closed";
            return false;
        }
        ++pos_;  // the closing quote
        return true;
    }

    std::u16string text_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// The first two bytes choose the decoder: FF FE is little-endian UTF-16 and FE FF is big-endian,
// with the mark dropped; anything else is read as UTF-8.
CFDictionaryRef standin::ParseStringsTable(const std::string& bytes, std::string* problem) {
    std::u16string text;
    bool decoded;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        decoded = DecodeUTF16Bytes(bytes.substr(2), false, &text);
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        decoded = DecodeUTF16Bytes(bytes.substr(2), true, &text);
    } else {
        decoded = DecodeText(bytes, kCFStringEncodingUTF8,
                             &text);  // a UTF-8 mark becomes U+FEFF, skipped as space
    }
    if (!decoded) {
        *problem = "neither UTF-8 nor UTF-16 with a byte-order mark";
        return nullptr;
    }
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
    // On a parse failure the strings made so far are released here, since no dictionary takes
    // them.
    if (!Parser(std::move(text)).Parse(&entries, problem)) {
        for (auto& entry : entries) {
            CFRelease(entry.first);
            CFRelease(entry.second);
        }
        return nullptr;
    }
    // The dictionary is built from the entries in order; a null return elsewhere always comes with
    // *problem set.
    return NewDictionary(std::move(entries));
}
