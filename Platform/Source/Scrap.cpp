// The scrap: flavors of bytes by type, read by the product, written by the
// dialog host and the tests.
#include <algorithm>
#include <cstring>

#include "HIToolboxInternal.h"

// Each flavor's bytes are keyed by flavor type. A std::string keeps embedded zero bytes, and it
// lets an empty flavor exist apart from a missing one.
struct OpaqueScrapRef {
    std::map<ScrapFlavorType, std::string> flavors;
};

namespace {

// Returns the one scrap. It is allocated on first use and never deleted, so it outlives static
// destructors, and every ScrapRef handed out points at it.
OpaqueScrapRef& TheScrap() {
    static auto* scrap = new OpaqueScrapRef();
    return *scrap;
}

// Returns null when the scrap holds no flavor of that type; the public calls turn that into
// noTypeErr.
const std::string* Flavor(ScrapRef scrap, ScrapFlavorType type) {
    auto found = scrap->flavors.find(type);
    return found != scrap->flavors.end() ? &found->second : nullptr;
}

}  // namespace

namespace standin {

const std::string* ScrapText() {
    return Flavor(&TheScrap(), kScrapFlavorTypeText);
}

void ResetScrap() {
    TheScrap().flavors.clear();
}

}  // namespace standin

OSStatus GetCurrentScrap(ScrapRef* scrap) {
    if (scrap == nullptr) return paramErr;
    *scrap = &TheScrap();
    return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount) {
    // Only the pointer that GetCurrentScrap hands out is accepted; any other scrap pointer is
    // paramErr.
    if (scrap != &TheScrap() || byteCount == nullptr) return paramErr;
    const std::string* bytes = Flavor(scrap, flavorType);
    if (bytes == nullptr) return noTypeErr;
    *byteCount = static_cast<Size>(bytes->size());
    return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount,
                            void* destination) {
    // *byteCount is in-out. On entry it is the room in destination; on return it is the number of
    // bytes copied.
    if (scrap != &TheScrap() || byteCount == nullptr || *byteCount < 0) return paramErr;
    const std::string* bytes = Flavor(scrap, flavorType);
    if (bytes == nullptr) return noTypeErr;
    // Copies at most the room given. With room for 2 and a 4-byte flavor, count is 2 and the rest
    // is dropped.
    size_t count = std::min(static_cast<size_t>(*byteCount), bytes->size());
    // A null destination is accepted only when nothing is copied, for example with room 0 or an
    // empty flavor.
    if (count > 0 && destination == nullptr) return paramErr;
    if (count > 0) std::memcpy(destination, bytes->data(), count);
    *byteCount = static_cast<Size>(count);
    return noErr;
}

void SimSetScrapText(const void* bytes, Size length) {
    OpaqueScrapRef& scrap = TheScrap();
    // The scrap is cleared before the arguments are checked, so bad input leaves it empty rather
    // than holding older text.
    scrap.flavors.clear();
    if (length < 0 || (bytes == nullptr && length > 0)) return;
    scrap.flavors[kScrapFlavorTypeText] =
        length > 0 ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(length))
                   : std::string();
}

// Decodes the UTF-8 and re-encodes it as Mac OS Roman. Any failure returns false before the scrap
// is touched, so the previous text stays.
Boolean SimSetScrapTextUTF8(const char* utf8Text) {
    if (utf8Text == nullptr) return false;
    std::u16string text;
    std::string roman;
    if (!standin::DecodeText(utf8Text, kCFStringEncodingUTF8, &text) ||
        !standin::EncodeText(text, kCFStringEncodingMacRoman, &roman)) {
        return false;
    }
    SimSetScrapText(roman.data(), static_cast<Size>(roman.size()));
    return true;
}

void SimClearScrap(void) {
    standin::ResetScrap();
}
