// Property lists: libplist parses XML or binary lists; the tree it gives is
// turned into immutable CF objects.
#include <cstdlib>

#include "CFInternal.h"
#include "PlistRead.h"

namespace {

// Turns a libplist tree into CF objects by recursive descent. Convert dispatches on the node type
// and hands containers to ConvertArray or ConvertDictionary, and each nesting level adds one to
// the depth. Any failure returns NULL with a reason in *problem, and containers release the
// children they had already converted, so a failed parse leaves no partial tree. Once conversion
// has run, ParsePropertyList frees the libplist tree whatever the result.
constexpr int kMaxDepth = 256;

// Declared ahead because the container converters recurse into it.
CFTypeRef Convert(plist_t node, int depth, std::string* problem);

CFTypeRef ConvertArray(plist_t node, int depth, std::string* problem) {
    std::vector<CFTypeRef> values;
    uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        CFTypeRef value = Convert(plist_array_get_item(node, i), depth + 1, problem);
        if (value == nullptr) {
            // Each converted child holds one reference, released here so that an error deep in the
            // list leaves nothing behind.
            for (CFTypeRef v : values) CFRelease(v);
            return nullptr;
        }
        values.push_back(value);
    }
    // NewArray takes over the one reference per value, so nothing is released on success.
    return standin::NewArray(std::move(values));
}

CFTypeRef ConvertDictionary(plist_t node, int depth, std::string* problem) {
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    // Without an iterator the loop is skipped and the failure path below runs.
    bool ok = iter != nullptr;
    if (!ok) *problem = "cannot walk a dictionary";
    while (ok) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        // A NULL key marks the end of the dictionary.
        if (key == nullptr) break;
        CFStringRef keyString = standin::NewStringFromUTF8(key);
        // The key text belongs to libplist. It is copied into the CF string first, so it can be
        // freed here before either branch.
        std::free(key);
        if (keyString == nullptr) {
            *problem = "a dictionary key is not UTF-8 text";
            ok = false;
            break;
        }
        CFTypeRef value = item != nullptr ? Convert(item, depth + 1, problem) : nullptr;
        if (value == nullptr) {
            // Only a missing item needs its own reason here, because a failed conversion has
            // already written one.
            if (item == nullptr) *problem = "a dictionary key has no value";
            CFRelease(keyString);
            ok = false;
            break;
        }
        entries.emplace_back(keyString, value);
    }
    std::free(iter);
    if (!ok) {
        for (auto& entry : entries) {
            CFRelease(entry.first);
            CFRelease(entry.second);
        }
        return nullptr;
    }
    return standin::NewDictionary(std::move(entries));
}

CFTypeRef Convert(plist_t node, int depth, std::string* problem) {
    // The root has depth 0 and the test is >, so depths 0 through 256 are accepted: 257 levels in
    // all, and the next level is rejected.
    if (depth > kMaxDepth) {
        *problem = "nested too deeply";
        return nullptr;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            // Booleans map onto the shared constants, so no new object is made.
            return value ? kCFBooleanTrue : kCFBooleanFalse;
        }
        case PLIST_UINT: {
            // libplist keeps every integer as 64 bits; negative ones come back
            // as their two's complement.
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // For example, a stored -1 arrives as 0xFFFFFFFFFFFFFFFF, and the cast back to a
            // 64-bit long restores -1.
            return standin::NewInteger(static_cast<long>(value));
        }
        case PLIST_REAL: *problem = "real numbers are not offered"; return nullptr;
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            CFStringRef string =
                text != nullptr ? standin::NewStringFromUTF8(std::string(text, length)) : nullptr;
            if (string == nullptr) *problem = "a string is not UTF-8 text";
            return string;
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            // A missing data pointer yields an empty data object instead of a failure.
            return standin::NewData(bytes != nullptr ? std::string(bytes, length) : std::string());
        }
        case PLIST_ARRAY: return ConvertArray(node, depth, problem);
        case PLIST_DICT: return ConvertDictionary(node, depth, problem);
        case PLIST_DATE: *problem = "dates are not offered"; return nullptr;
        default: *problem = "a value of an unknown type"; return nullptr;
    }
}

}  // namespace

CFTypeRef standin::ParsePropertyList(const std::string& bytes, std::string* problem) {
    plist_t root = standin::ReadPlist(bytes, problem);
    if (root == nullptr) return nullptr;
    CFTypeRef result = Convert(root, 0, problem);
    plist_free(root);
    return result;
}

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xmlData,
                                                  CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
    // *errorString is cleared first, so on success the caller always finds NULL there.
    if (errorString != nullptr) *errorString = nullptr;
    std::string problem;
    CFTypeRef result = nullptr;
    // Only kCFPropertyListImmutable is accepted. A mutable request fails before the data is looked
    // at.
    if (mutabilityOption != kCFPropertyListImmutable) {
        problem = "only immutable property lists are offered";
    } else if (xmlData == nullptr) {
        problem = "no data";
    } else {
        result = standin::ParsePropertyList(standin::Bytes(xmlData), &problem);
    }
    // The reason is a new string object that the caller owns.
    if (result == nullptr && errorString != nullptr) {
        *errorString = standin::NewStringFromUTF8(problem);
    }
    return result;
}
