// Immutable byte buffers.
#include "CFInternal.h"
#include "PlatformSimulation.h"

using standin::Checked;
using standin::kTypeIDData;

// Wraps a byte string in an immutable data object. NewData and SimCreateData build one, and Bytes
// and SimGetDataBytes read its content back. Two data objects are equal when their bytes match
// exactly.
OpaqueCFData::OpaqueCFData(std::string content)
    : CFObject(kTypeIDData, false), bytes(std::move(content)) {}

bool OpaqueCFData::Equals(const CFObject& other) const {
    return bytes == static_cast<const OpaqueCFData&>(other).bytes;
}

// Returns a new object with a retain count of 1, and the caller owns that reference.
CFDataRef standin::NewData(std::string bytes) {
    return new OpaqueCFData(std::move(bytes));
}

const std::string& standin::Bytes(CFDataRef data) {
    return Checked<OpaqueCFData>(data, kTypeIDData, "CFData")->bytes;
}

CFDataRef SimCreateData(const UInt8* bytes, CFIndex length) {
    // A negative length, or NULL bytes with a positive length, gives NULL, while NULL with length
    // 0 makes an empty data object.
    if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
    return standin::NewData(
        std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
}

Boolean SimGetDataBytes(CFTypeRef data, const UInt8** bytes, CFIndex* length) {
    // Returns false instead of stopping for NULL or a non-data object, so any object can be
    // probed. The stored pointer points into the object's own buffer and stays valid only while
    // the object lives.
    if (data == nullptr || CFGetTypeID(data) != kTypeIDData) return false;
    const std::string& content = standin::Bytes(static_cast<CFDataRef>(data));
    *bytes = reinterpret_cast<const UInt8*>(content.data());
    *length = static_cast<CFIndex>(content.size());
    return true;
}
