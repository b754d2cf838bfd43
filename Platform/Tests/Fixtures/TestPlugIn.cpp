// A tiny plug-in for the platform tests: one factory that makes a
// COM-style instance counted with CFPlugIn, built into the fixture bundle
// TestPlugIn.plugin and found there by dlsym.
#include "FixtureInstance.h"
#include "JobLogPlatform.h"

namespace {

#define kTypeID "2F8D4A61-3C7B-4D9E-8A15-0E6F7B8C9D21"
#define kFactoryID "6A4F1C2E-0B5D-4E8A-9C31-7D2E5F6A8B90"

HRESULT QueryInterface(void* self, REFIID iid, LPVOID* out) {
    CFUUIDRef requested = CFUUIDCreateFromUUIDBytes(kCFAllocatorDefault, iid);
    *out = nullptr;
    const HRESULT result = FixtureAnswersUnknown(self, requested, out) ? S_OK : E_NOINTERFACE;
    CFRelease(requested);
    return result;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* TestPlugInFactory(CFAllocatorRef,
                                                                          CFUUIDRef typeID) {
    CFUUIDRef ourType = CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kTypeID));
    bool wanted = CFEqual(typeID, ourType);
    CFRelease(ourType);
    if (!wanted) return nullptr;
    return NewFixtureInstance(sizeof(FixtureInstance), kFactoryID, QueryInterface);
}

// The bundle as the plug-in's own code finds it by identifier, which needs
// the host and the plug-in to share one registry of bundles.
extern "C" __attribute__((visibility("default"))) CFBundleRef TestPlugInOwnBundle(void) {
    return CFBundleGetBundleWithIdentifier(CFSTR("com.zelvo.test.PlatformTestPlugIn"));
}
