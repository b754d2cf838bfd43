// The COM-style instance of the tests' fixture plug-ins: a reference count,
// registered with CFPlugIn under its factory for as long as it lives, and
// an IUnknown table whose QueryInterface each fixture supplies. A fixture
// that needs more state derives from FixtureInstance and passes its size.
#ifndef JOBLOG_TESTS_FIXTUREINSTANCE_H
#define JOBLOG_TESTS_FIXTUREINSTANCE_H

#include <cstdlib>

#include "JobLogPlatform.h"

struct FixtureInstance {
    IUnknownVTbl* vtable;
    IUnknownVTbl vtableStorage;
    CFUUIDRef factoryID;
    ULONG refCount;
};

inline ULONG FixtureAddRef(void* self) {
    return ++static_cast<FixtureInstance*>(self)->refCount;
}

inline ULONG FixtureRelease(void* self) {
    auto* instance = static_cast<FixtureInstance*>(self);
    if (--instance->refCount > 0) return instance->refCount;
    CFPlugInRemoveInstanceForFactory(instance->factoryID);
    CFRelease(instance->factoryID);
    std::free(instance);
    return 0;
}

// QueryInterface's answer for IUnknown itself: the instance, retained.
inline bool FixtureAnswersUnknown(void* self, CFUUIDRef requested, LPVOID* out) {
    if (!CFEqual(requested, IUnknownUUID)) return false;
    FixtureAddRef(self);
    *out = self;
    return true;
}

// A new instance of size bytes (zeroed) with one reference, counted for the
// factory (the UUID text), which takes queryInterface as its QueryInterface.
inline FixtureInstance* NewFixtureInstance(size_t size, const char* factoryID,
                                           HRESULT (*queryInterface)(void*, REFIID, LPVOID*)) {
    auto* instance = static_cast<FixtureInstance*>(std::calloc(1, size));
    instance->vtable = &instance->vtableStorage;
    instance->vtableStorage.QueryInterface = queryInterface;
    instance->vtableStorage.AddRef = FixtureAddRef;
    instance->vtableStorage.Release = FixtureRelease;
    CFStringRef factoryText =
        CFStringCreateWithCString(kCFAllocatorDefault, factoryID, kCFStringEncodingUTF8);
    instance->factoryID = CFUUIDCreateFromString(kCFAllocatorDefault, factoryText);
    CFRelease(factoryText);
    instance->refCount = 1;
    CFPlugInAddInstanceForFactory(instance->factoryID);
    return instance;
}

#endif
