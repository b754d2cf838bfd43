// Plug-ins: the factories and types that bundles register through their
// Info.plist, calling a factory, and the per-factory instance counts.
#include <cstring>
#include <vector>

#include "BundleInternal.h"
#include "PlatformSimulation.h"

namespace {

// Keeps three process-wide tables: the factories and types that RegisterPlugIn reads from a
// bundle's Info.plist, and per-factory instance counts. RegisterPlugIn must run for a bundle
// before its factories can be found or called, and UnregisterPlugIn drops every factory and type
// entry that points at that bundle. CFPlugInInstanceCreate looks a factory up, checks that it is
// listed for the requested type, resolves its function in the bundle and calls it. The
// instance-count functions keep the factory's bundle retained while the factory has live
// instances. UUIDs are compared as raw bytes throughout.
bool SameBytes(const CFUUIDBytes& a, const CFUUIDBytes& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Factory {
    CFUUIDBytes id;
    OpaqueCFBundle* bundle;
    std::string functionName;
};

struct TypeEntry {
    CFUUIDBytes type;
    CFUUIDBytes factory;
    OpaqueCFBundle* bundle;
};

struct InstanceCount {
    CFUUIDBytes factory;
    long count;
    CFBundleRef held;  // the registered factory's bundle, kept alive while count > 0
};

std::vector<Factory>& Factories() {
    // Allocated once and never deleted, so the table is not destroyed during static destruction.
    static auto* factories = new std::vector<Factory>();
    return *factories;
}

std::vector<TypeEntry>& Types() {
    static auto* types = new std::vector<TypeEntry>();
    return *types;
}

std::vector<InstanceCount>& Counts() {
    static auto* counts = new std::vector<InstanceCount>();
    return *counts;
}

// This is a linear search. The pointer it returns points into the vector and becomes invalid when
// Factories() grows or shrinks.
const Factory* FindFactory(const CFUUIDBytes& id) {
    for (const Factory& factory : Factories()) {
        if (SameBytes(factory.id, id)) return &factory;
    }
    return nullptr;
}

// Accepts only a CF string in the hyphenated UUID form. Anything else, including NULL, gives false
// and leaves *bytes untouched.
bool ParseUUID(CFTypeRef text, CFUUIDBytes* bytes) {
    if (text == nullptr || CFGetTypeID(text) != CFStringGetTypeID()) return false;
    CFUUIDRef uuid = CFUUIDCreateFromString(nullptr, static_cast<CFStringRef>(text));
    if (uuid == nullptr) return false;
    *bytes = CFUUIDGetUUIDBytes(uuid);
    CFRelease(uuid);
    return true;
}

// Returns the value only when it is a dictionary, so a missing key and a value of the wrong type
// both read as absent.
const void* DictionaryValue(CFDictionaryRef dictionary, CFStringRef key) {
    CFTypeRef value = CFDictionaryGetValue(dictionary, key);
    return value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID() ? value : nullptr;
}

}  // namespace

namespace standin {

void RegisterPlugIn(OpaqueCFBundle* bundle) {
    auto factories =
        static_cast<CFDictionaryRef>(DictionaryValue(bundle->info, CFSTR("CFPlugInFactories")));
    auto types =
        static_cast<CFDictionaryRef>(DictionaryValue(bundle->info, CFSTR("CFPlugInTypes")));
    // Without a factories table nothing is registered, and CFPlugInTypes is ignored as well.
    if (factories == nullptr) return;
    const auto* factoryTable = static_cast<const OpaqueCFDictionary*>(Object(factories));
    for (const auto& entry : factoryTable->entries) {
        Factory factory{{}, bundle, std::string()};
        if (!ParseUUID(entry.first, &factory.id) ||
            CFGetTypeID(entry.second) != CFStringGetTypeID()) {
            Warn("%s: CFPlugInFactories: an entry is not a UUID string and a function name",
                 bundle->path.c_str());
            continue;
        }
        // The first bundle to register a factory UUID keeps it, and a later duplicate is warned
        // about and skipped.
        if (FindFactory(factory.id) != nullptr) {
            Warn("%s: factory %s is registered already", bundle->path.c_str(),
                 UTF8(static_cast<CFStringRef>(entry.first)).c_str());
            continue;
        }
        factory.functionName = UTF8(static_cast<CFStringRef>(entry.second));
        Factories().push_back(factory);
    }
    if (types == nullptr) return;
    const auto* typeTable = static_cast<const OpaqueCFDictionary*>(Object(types));
    for (const auto& entry : typeTable->entries) {
        CFUUIDBytes type;
        if (!ParseUUID(entry.first, &type) || CFGetTypeID(entry.second) != CFArrayGetTypeID()) {
            Warn("%s: CFPlugInTypes: an entry is not a UUID string and an array",
                 bundle->path.c_str());
            continue;
        }
        CFArrayRef list = static_cast<CFArrayRef>(entry.second);
        for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
            CFUUIDBytes factory;
            if (!ParseUUID(CFArrayGetValueAtIndex(list, i), &factory)) {
                Warn("%s: CFPlugInTypes: a factory is not a UUID string", bundle->path.c_str());
                continue;
            }
            const Factory* known = FindFactory(factory);
            // A type may list only factories that this same bundle registered above, so a type
            // entry never points at another bundle's factory.
            if (known == nullptr || known->bundle != bundle) {
                Warn("%s: CFPlugInTypes names a factory the bundle does not register",
                     bundle->path.c_str());
                continue;
            }
            Types().push_back({type, factory, bundle});
        }
    }
}

void UnregisterPlugIn(OpaqueCFBundle* bundle) {
    auto& factories = Factories();
    for (auto it = factories.begin(); it != factories.end();) {
        // erase returns the following iterator, so the loop steps forward by itself only when
        // nothing was removed.
        it = it->bundle == bundle ? factories.erase(it) : it + 1;
    }
    auto& types = Types();
    for (auto it = types.begin(); it != types.end();) {
        it = it->bundle == bundle ? types.erase(it) : it + 1;
    }
}

}  // namespace standin

CFPlugInRef CFPlugInCreate(CFAllocatorRef, CFURLRef plugInURL) {
    return standin::CreateBundle(plugInURL);
}

CFArrayRef CFPlugInFindFactoriesForPlugInType(CFUUIDRef typeUUID) {
    // Always returns a new array, which may be empty. The array retains each UUID, so the creation
    // reference is released right after appending.
    CFMutableArrayRef result = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    const CFUUIDBytes type = CFUUIDGetUUIDBytes(typeUUID);
    for (const TypeEntry& entry : Types()) {
        if (!SameBytes(entry.type, type)) continue;
        CFUUIDRef factory = CFUUIDCreateFromUUIDBytes(nullptr, entry.factory);
        CFArrayAppendValue(result, factory);
        CFRelease(factory);
    }
    return result;
}

void* CFPlugInInstanceCreate(CFAllocatorRef allocator, CFUUIDRef factoryUUID, CFUUIDRef typeUUID) {
    const CFUUIDBytes id = CFUUIDGetUUIDBytes(factoryUUID);
    const CFUUIDBytes type = CFUUIDGetUUIDBytes(typeUUID);
    const Factory* factory = FindFactory(id);
    if (factory == nullptr) return nullptr;
    bool makesType = false;
    for (const TypeEntry& entry : Types()) {
        // The factory must be listed for this exact type under CFPlugInTypes. A registered factory
        // asked for any other type gives NULL.
        if (SameBytes(entry.factory, id) && SameBytes(entry.type, type)) makesType = true;
    }
    if (!makesType) return nullptr;
    // Copy what is needed: loading the executable may run code that registers.
    OpaqueCFBundle* bundle = factory->bundle;
    void* symbol = standin::BundleFunction(bundle, factory->functionName);
    // When no symbol is resolved, the failure is reported and NULL is returned without calling
    // anything.
    if (symbol == nullptr) {
        standin::Warn("%s: no factory function %s", bundle->path.c_str(),
                      factory->functionName.c_str());
        return nullptr;
    }
    auto function = reinterpret_cast<CFPlugInFactoryFunction>(symbol);
    // The factory receives the caller's type UUID object itself.
    return function(allocator, typeUUID);
}

void CFPlugInAddInstanceForFactory(CFUUIDRef factoryID) {
    const CFUUIDBytes id = CFUUIDGetUUIDBytes(factoryID);
    for (InstanceCount& entry : Counts()) {
        // An existing entry only counts up, because its bundle was already retained when the entry
        // was made.
        if (SameBytes(entry.factory, id)) {
            ++entry.count;
            return;
        }
    }
    const Factory* factory = FindFactory(id);
    // An unregistered factory still gets a count, just with no bundle held.
    CFBundleRef held = factory != nullptr ? factory->bundle : nullptr;
    if (held != nullptr) CFRetain(held);
    Counts().push_back({id, 1, held});
}

void CFPlugInRemoveInstanceForFactory(CFUUIDRef factoryID) {
    const CFUUIDBytes id = CFUUIDGetUUIDBytes(factoryID);
    auto& counts = Counts();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (!SameBytes(it->factory, id)) continue;
        // The bundle pointer is copied out before erase because the entry is gone afterwards. The
        // loop returns at once, so the invalidated iterator is never touched again.
        if (--it->count == 0) {
            CFBundleRef held = it->held;
            counts.erase(it);
            if (held != nullptr) CFRelease(held);  // may free the bundle and unregister it
        }
        return;
    }
}

// Returns 0 for a factory with no entry, which is also the state after its last instance was
// removed.
long SimGetFactoryInstanceCount(CFUUIDRef factoryID) {
    const CFUUIDBytes id = CFUUIDGetUUIDBytes(factoryID);
    for (const InstanceCount& entry : Counts()) {
        if (SameBytes(entry.factory, id)) return entry.count;
    }
    return 0;
}
