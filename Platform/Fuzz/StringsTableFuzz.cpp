// The stand-in's strings-table reader on arbitrary bytes, read as a bundle's
// en.lproj/Localizable.strings through CFBundleCopyLocalizedString, the way
// the pane gets its texts. Beyond the sanitizers: every lookup gives a string;
// text that is UTF-8 reads the same when the table is UTF-16 with a byte-order
// mark (little- or big-endian); no Core Foundation object outlives the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "JobLogPlatform.h"
#include "PlatformSimulation.h"
#include "ScratchBundle.h"

namespace {

// Keys the pane asks for, and short ones a mutation easily makes.
CFStringRef const kKeys[] = {CFSTR("Job Log"),
                             CFSTR("Locked Print"),
                             CFSTR("4-8 digits"),
                             CFSTR("Enter a valid User ID"),
                             CFSTR("a"),
                             CFSTR("k"),
                             CFSTR("")};

// The UTF-16 units of strict UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF); false for anything else, so the check below only compares
// text both decodings must accept.
bool StrictUTF8ToUTF16(const uint8_t* data, size_t size, std::u16string* units) {
    for (size_t i = 0; i < size;) {
        const uint8_t lead = data[i];
        size_t length;
        char32_t code;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > size) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (data[i + k] & 0x3F);
        }
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0x10000) {
            units->push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units->push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units->push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return true;
}

std::string UTF16Bytes(const std::u16string& units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

CFStringRef Lookup(CFBundleRef bundle, CFStringRef key, CFStringRef table) {
    CFStringRef text = CFBundleCopyLocalizedString(bundle, key, key, table);
    FUZZ_CHECK(text != nullptr && CFGetTypeID(text) == CFStringGetTypeID(),
               "a lookup gives a string");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch::MakeBundle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CFIndex liveBefore = SimGetLiveCFObjectCount();
    scratch::WriteFile("Contents/Resources/en.lproj/Localizable.strings", data, size);
    // The same text as UTF-16, when it is UTF-8 without a byte-order mark of its own.
    std::u16string units;
    const bool utf8 = !(size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) ||
                                      (data[0] == 0xFE && data[1] == 0xFF))) &&
                      StrictUTF8ToUTF16(data, size, &units);
    if (utf8) {
        const std::string utf16 = UTF16Bytes(units, size % 2 == 1);
        scratch::WriteFile("Contents/Resources/en.lproj/Wide.strings",
                           reinterpret_cast<const uint8_t*>(utf16.data()), utf16.size());
    }

    CFBundleRef bundle = scratch::CreateBundle();
    FUZZ_CHECK(bundle != nullptr, "the scratch bundle opens");
    for (CFStringRef key : kKeys) {
        CFStringRef text = Lookup(bundle, key, nullptr);
        CFStringRef again = Lookup(bundle, key, CFSTR("Localizable"));
        FUZZ_CHECK(CFEqual(text, again), "a table read once gives the same text again");
        if (utf8) {
            CFStringRef wide = Lookup(bundle, key, CFSTR("Wide"));
            FUZZ_CHECK(CFEqual(text, wide), "UTF-8 and UTF-16 tables of one text agree");
            CFRelease(wide);
        }
        CFRelease(again);
        CFRelease(text);
    }
    CFRelease(bundle);
    FUZZ_CHECK(SimGetLiveCFObjectCount() == liveBefore, "no object outlives the input");
    return 0;
}
