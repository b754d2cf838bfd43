// Reference counting, equality and type IDs shared by every CF object, and
// the count of live objects that the simulation reports.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "CFInternal.h"
#include "PlatformSimulation.h"

namespace {

// Counts the CF objects that are made and not yet freed, leaving out constants;
// SimGetLiveCFObjectCount reports this number.
CFIndex gLiveObjects = 0;

}  // namespace

const CFAllocatorRef kCFAllocatorDefault = nullptr;

namespace standin {

namespace {

void Say(const char* format, va_list arguments) {
    std::fputs("JobLogPlatform: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

}  // namespace

// Prints the message with the "JobLogPlatform: " prefix, then aborts, so a misuse such as a NULL
// object never returns to its caller.
void Fatal(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Say(format, arguments);
    va_end(arguments);
    std::abort();
}

void Warn(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Say(format, arguments);
    va_end(arguments);
}

// Constants are left out of the live count, and the destructor leaves them out the same way, so
// the count stays balanced.
CFObject::CFObject(CFTypeID type, bool isConstant) : typeID(type), constant(isConstant) {
    if (!constant) ++gLiveObjects;
}

CFObject::~CFObject() {
    if (!constant) --gLiveObjects;
}

const CFObject* Object(CFTypeRef ref) {
    if (ref == nullptr) Fatal("a Core Foundation call was given NULL for an object");
    return static_cast<const CFObject*>(ref);
}

}  // namespace standin

using standin::CFObject;
using standin::Object;

CFTypeRef CFRetain(CFTypeRef object) {
    if (object == nullptr) standin::Fatal("CFRetain(NULL)");
    CFObject* o = const_cast<CFObject*>(Object(object));
    // A constant's count never changes, so no number of releases can delete it.
    if (!o->constant) ++o->retainCount;
    return object;
}

void CFRelease(CFTypeRef object) {
    if (object == nullptr) standin::Fatal("CFRelease(NULL)");
    CFObject* o = const_cast<CFObject*>(Object(object));
    if (o->constant) return;
    // A count already at 0 or below is a fatal over-release. When the count drops to 0, the object
    // is deleted, and its destructor lowers gLiveObjects.
    if (o->retainCount <= 0) standin::Fatal("CFRelease of an object that was already freed");
    if (--o->retainCount == 0) delete o;
}

CFIndex SimGetRetainCount(CFTypeRef object) {
    const CFObject* o = Object(object);
    // Constants report a count no caller can bring to 0.
    return o->constant ? static_cast<CFIndex>(0x7FFFFFFF) : o->retainCount;
}

Boolean CFEqual(CFTypeRef object1, CFTypeRef object2) {
    const CFObject* a = Object(object1);
    const CFObject* b = Object(object2);
    // Identical pointers are equal without calling Equals. Objects of different type IDs are
    // unequal, so every Equals override may cast other to its own type.
    if (a == b) return true;
    if (a->typeID != b->typeID) return false;
    return a->Equals(*b);
}

CFTypeID CFGetTypeID(CFTypeRef object) {
    return Object(object)->typeID;
}

CFIndex SimGetLiveCFObjectCount(void) {
    return gLiveObjects;
}
