// Numbers, held as a long, and the two Boolean constants.
#include <cstring>

#include "CFInternal.h"

using standin::Checked;
using standin::kTypeIDBoolean;
using standin::kTypeIDNumber;

// Holds integer numbers as a long, made by NewInteger and read back by CFNumberGetValue, plus two
// static Boolean objects exposed as kCFBooleanTrue and kCFBooleanFalse. Both types compare by
// value.
OpaqueCFNumber::OpaqueCFNumber(long intValue) : CFObject(kTypeIDNumber, false), value(intValue) {}

bool OpaqueCFNumber::Equals(const CFObject& other) const {
    return value == static_cast<const OpaqueCFNumber&>(other).value;
}

// Booleans are marked constant, and the two instances below are the only ones this file makes.
OpaqueCFBoolean::OpaqueCFBoolean(bool v) : CFObject(kTypeIDBoolean, true), value(v) {}

bool OpaqueCFBoolean::Equals(const CFObject& other) const {
    return value == static_cast<const OpaqueCFBoolean&>(other).value;
}

CFNumberRef standin::NewInteger(long value) {
    return new OpaqueCFNumber(value);
}

CFTypeID CFNumberGetTypeID(void) {
    return kTypeIDNumber;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
    const auto* n = Checked<OpaqueCFNumber>(number, kTypeIDNumber, "CFNumberGetValue");
    // Only kCFNumberLongType is served. Any other type, or a NULL destination, reports false
    // without writing anything. A NULL or wrongly typed number stops the program through Checked.
    if (theType != kCFNumberLongType || valuePtr == nullptr) return false;
    std::memcpy(valuePtr, &n->value, sizeof n->value);
    return true;
}

// These have static storage with the constant flag set, so they are never allocated with new.
static OpaqueCFBoolean gTrue(true);
static OpaqueCFBoolean gFalse(false);
const CFBooleanRef kCFBooleanTrue = &gTrue;
const CFBooleanRef kCFBooleanFalse = &gFalse;

CFTypeID CFBooleanGetTypeID(void) {
    return kTypeIDBoolean;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
    return Checked<OpaqueCFBoolean>(boolean, kTypeIDBoolean, "CFBooleanGetValue")->value;
}
