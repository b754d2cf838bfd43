// The stand-in's property list reader on arbitrary bytes, both ways the
// dialog extension's files reach it: from memory through CFData, as the pane
// reads PluginData.plist, and as a bundle's Info.plist through CFPlugInCreate,
// which also registers the plug-in factories and types the list names.
// Beyond the sanitizers: a list that reads is equal to itself, the bundle
// exists exactly when the list is a dictionary, releasing the bundle takes its
// registrations with it, and no Core Foundation object outlives the input.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "JobLogPlatform.h"
#include "PlatformSimulation.h"
#include "ScratchBundle.h"

namespace {

// The dialog-extension plug-in type, BDB091F4-E57F-11D3-B5CC-0050E4603277,
// that pdehost asks bundles for.
CFUUIDRef DialogExtensionType() {
    return CFUUIDGetConstantUUIDWithBytes(nullptr, 0xBD, 0xB0, 0x91, 0xF4, 0xE5, 0x7F, 0x11, 0xD3,
                                          0xB5, 0xCC, 0x00, 0x50, 0xE4, 0x60, 0x32, 0x77);
}

// Reads every value of arrays, as a caller walking the list would.
void Walk(CFTypeRef value, int depth) {
    FUZZ_CHECK(depth <= 300, "a list is not nested deeper than the reader allows");
    if (CFGetTypeID(value) != CFArrayGetTypeID()) return;
    auto array = static_cast<CFArrayRef>(value);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        Walk(CFArrayGetValueAtIndex(array, i), depth + 1);
    }
}

// From memory; true when the bytes are a dictionary.
bool ReadFromMemory(const uint8_t* data, size_t size) {
    CFDataRef bytes = SimCreateData(data, static_cast<CFIndex>(size));
    CFStringRef error = nullptr;
    CFPropertyListRef list =
        CFPropertyListCreateFromXMLData(nullptr, bytes, kCFPropertyListImmutable, &error);
    CFRelease(bytes);
    FUZZ_CHECK((list == nullptr) != (error == nullptr), "either a list or an error string");
    if (error != nullptr) {
        CFRelease(error);
        return false;
    }
    FUZZ_CHECK(CFEqual(list, list), "a list equals itself");
    Walk(list, 0);
    const bool dictionary = CFGetTypeID(list) == CFDictionaryGetTypeID();
    if (dictionary) {
        // The lookups the loader and the pane make.
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(list), CFSTR("CFBundleIdentifier"));
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(list), CFSTR("Models"));
    }
    CFRelease(list);
    return dictionary;
}

// As Info.plist; true when the bundle was made.
bool ReadAsInfoPlist(const uint8_t* data, size_t size) {
    scratch::WriteFile("Contents/Info.plist", data, size);
    CFBundleRef bundle = scratch::CreateBundle();
    if (bundle == nullptr) return false;
    CFBundleGetIdentifier(bundle);
    CFArrayRef factories = CFPlugInFindFactoriesForPlugInType(DialogExtensionType());
    if (factories != nullptr) CFRelease(factories);
    CFRelease(bundle);
    CFArrayRef left = CFPlugInFindFactoriesForPlugInType(DialogExtensionType());
    FUZZ_CHECK(left == nullptr || CFArrayGetCount(left) == 0,
               "a released bundle's factories are unregistered");
    if (left != nullptr) CFRelease(left);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch::MakeBundle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CFIndex liveBefore = SimGetLiveCFObjectCount();
    const bool dictionary = ReadFromMemory(data, size);
    const bool bundle = ReadAsInfoPlist(data, size);
    FUZZ_CHECK(dictionary == bundle, "a bundle exists exactly when its Info.plist is a dictionary");
    FUZZ_CHECK(SimGetLiveCFObjectCount() == liveBefore, "no object outlives the input");
    return 0;
}
