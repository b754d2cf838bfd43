// Property lists from bytes: XML or binary, the same on every libplist.
#include "PlistRead.h"

#include <cstdint>
#include <limits>

plist_t standin::ReadPlist(const std::string& bytes, std::string* problem) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        *problem = bytes.empty() ? "no data" : "too large";
        return nullptr;
    }
    const auto length = static_cast<uint32_t>(bytes.size());
    plist_t root = nullptr;
#ifdef JOBLOG_PLIST_FROM_MEMORY_HAS_FORMAT
    // From 2.3 on libplist also reads JSON and OpenStep text, in which a bare
    // word is a string; the platform reads neither, so neither is taken.
    plist_format_t format = PLIST_FORMAT_NONE;
    plist_from_memory(bytes.data(), length, &root, &format);
    if (root != nullptr && format != PLIST_FORMAT_XML && format != PLIST_FORMAT_BINARY) {
        plist_free(root);
        *problem = "not an XML or binary property list";
        return nullptr;
    }
#else
    // Before 2.3 libplist reads the binary form by its header, else XML.
    plist_from_memory(bytes.data(), length, &root);
#endif
    if (root == nullptr) *problem = "not a property list";
    return root;
}
