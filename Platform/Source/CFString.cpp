// Immutable UTF-16 strings: creation, interned CFSTR constants, length,
// conversion to C and Pascal strings, literal comparison.
#include <cstring>
#include <unordered_map>

#include "CFInternal.h"
#include "PlatformSimulation.h"

using standin::Checked;
using standin::kTypeIDString;

// Strings hold their text as UTF-16 and are immutable. The standin helpers create them and convert
// to and from UTF-8 through DecodeText and EncodeText. CFSTR constants are interned by their C
// text and marked constant, while every other creation function here returns a fresh object with
// one reference. Conversion into C and Pascal buffers fails instead of truncating when the encoded
// text does not fit, and comparison orders by UTF-16 code unit.
OpaqueCFString::OpaqueCFString(std::u16string value, bool isConstant)
    : CFObject(kTypeIDString, isConstant), text(std::move(value)) {}

bool OpaqueCFString::Equals(const CFObject& other) const {
    return text == static_cast<const OpaqueCFString&>(other).text;
}

namespace standin {

const std::u16string& Text(CFStringRef string) {
    return Checked<OpaqueCFString>(string, kTypeIDString, "CFString")->text;
}

CFStringRef NewString(std::u16string text) {
    return new OpaqueCFString(std::move(text), false);
}

// The result is always a new object, even when the source is a constant.
CFStringRef CopyString(CFStringRef string) {
    return NewString(Text(string));
}

CFStringRef NewStringFromUTF8(const std::string& utf8) {
    std::u16string text;
    // Malformed UTF-8 gives NULL instead of a partial string.
    if (!DecodeText(utf8, kCFStringEncodingUTF8, &text)) return nullptr;
    return NewString(std::move(text));
}

std::string UTF8(const std::u16string& text) {
    std::string bytes;
    if (!EncodeText(text, kCFStringEncodingUTF8, &bytes)) return std::string();
    return bytes;
}

std::string UTF8(CFStringRef string) {
    return UTF8(Text(string));
}

}  // namespace standin

CFStringRef CFStringMakeConstantString(const char* cString) {
    // Interned by content for the life of the process, so the same text from
    // the host and from a loaded bundle is one object.
    static auto* constants = new std::unordered_map<std::string, OpaqueCFString*>();
    // Lookup goes by the raw C bytes, before any decoding.
    auto found = constants->find(cString);
    if (found != constants->end()) return found->second;
    std::u16string text;
    if (!standin::DecodeText(cString, kCFStringEncodingUTF8, &text)) {
        // A literal that is not UTF-8 stops the program, so this function never returns NULL.
        standin::Fatal("CFSTR(\"%s\"): not UTF-8 text", cString);
    }
    auto* string = new OpaqueCFString(std::move(text), true);
    // The map keeps the pointer for the rest of the process, and nothing here ever deletes the
    // object.
    constants->emplace(cString, string);
    return string;
}

CFTypeID CFStringGetTypeID(void) {
    return kTypeIDString;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding) {
    if (cStr == nullptr) return nullptr;
    std::u16string text;
    // Decoding follows the given encoding, and text that cannot be decoded with it gives NULL.
    if (!standin::DecodeText(cStr, encoding, &text)) return nullptr;
    return standin::NewString(std::move(text));
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
    // The characters are copied into the new object, so the caller's buffer can be reused at once.
    if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
    return standin::NewString(std::u16string(chars, chars + numChars));
}

CFIndex CFStringGetLength(CFStringRef theString) {
    return static_cast<CFIndex>(standin::Text(theString).size());
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
    const std::u16string& text = standin::Text(theString);
    // A negative index, or one equal to or past the length, stops the program.
    if (idx < 0 || static_cast<size_t>(idx) >= text.size()) {
        standin::Fatal("CFStringGetCharacterAtIndex: index %ld outside a string of %zu", idx,
                       text.size());
    }
    return text[static_cast<size_t>(idx)];
}

Boolean SimGetStringUTF8(CFStringRef theString, char* buffer, CFIndex bufferSize) {
    std::string bytes;
    if (buffer == nullptr || bufferSize < 1) return false;
    if (!standin::EncodeText(standin::Text(theString), kCFStringEncodingUTF8, &bytes)) return false;
    // The buffer needs room for the bytes plus a terminating NUL. For "abc", bufferSize must be at
    // least 4, and a smaller buffer is left untouched.
    if (bytes.size() + 1 > static_cast<size_t>(bufferSize)) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return true;
}

Boolean CFStringGetPascalString(CFStringRef theString, StringPtr buffer, CFIndex bufferSize,
                                CFStringEncoding encoding) {
    if (buffer == nullptr || bufferSize < 1) return false;
    // The length byte is zeroed first, so any failure after this point leaves an empty Pascal
    // string.
    buffer[0] = 0;
    std::string bytes;
    if (!standin::EncodeText(standin::Text(theString), encoding, &bytes)) return false;
    // The length lives in one byte, so at most 255 encoded bytes fit, and 255 bytes need a buffer
    // of 256.
    if (bytes.size() > 255 || bytes.size() + 1 > static_cast<size_t>(bufferSize)) return false;
    buffer[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(buffer + 1, bytes.data(), bytes.size());
    return true;
}

CFComparisonResult CFStringCompare(CFStringRef theString1, CFStringRef theString2,
                                   CFStringCompareFlags compareOptions) {
    // Any option flag stops the program, so only a flags value of 0 reaches the comparison.
    if (compareOptions != 0) {
        standin::Fatal("CFStringCompare: option 0x%lx is not offered, only the literal comparison",
                       compareOptions);
    }
    int order = standin::Text(theString1).compare(standin::Text(theString2));
    return order < 0 ? kCFCompareLessThan : order > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}
