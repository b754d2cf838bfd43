// Nibs: this stand-in's own nib format (an XML property list describing
// windows and their controls, see IBCarbonRuntime.h), read and checked
// whole when the nib is opened, and turned into windows on request.
#include <plist/plist.h>

#include <cstdlib>
#include <climits>

#include "BundleInternal.h"
#include "HIToolboxInternal.h"
#include "PlistRead.h"

namespace {

// One popup menu item from the nib: its text and its mark character, which is 0 when not given.
struct NibItem {
    std::u16string text;
    CharParameter mark = 0;
};

// A control's description. Fields absent from the nib keep these defaults, and ReadControl sets
// defaults for each kind before it applies explicit values.
struct NibControl {
    SimControlKind kind = kSimControlUserPane;
    ControlID id{0, 0};
    Rect bounds{0, 0, 0, 0};
    std::u16string text;
    SInt16 value = 0;
    SInt16 minimum = 0;
    SInt16 maximum = 0;
    std::vector<NibItem> items;
    UInt32 command = 0;
    bool enabled = true;
    bool visible = true;
    std::vector<NibControl> controls;
};

struct NibWindow {
    Rect content{0, 0, 0, 0};
    std::vector<NibControl> controls;
};

// Reads the nib's property list; each method returns false after storing
// the first fault in error_.
class NibReader {
  public:
    // The root must be a dictionary holding only a "Windows" dictionary that maps each window name
    // to its description. The first faulty window stops the read.
    bool Read(plist_t root, std::map<std::string, NibWindow>* windows) {
        if (plist_get_node_type(root) != PLIST_DICT) return Fail("the root is not a dictionary");
        if (!OnlyKeys(root, {"Windows"})) return false;
        plist_t list = plist_dict_get_item(root, "Windows");
        if (list == nullptr || plist_get_node_type(list) != PLIST_DICT) {
            return Fail("\"Windows\" is not a dictionary");
        }
        return ForEachEntry(list, [&](const std::string& name, plist_t node) {
            // where_ prefixes every later error message, so a fault names the window it was found
            // in.
            where_ = "window \"" + name + "\"";
            NibWindow window;
            if (!ReadWindow(node, &window)) return false;
            (*windows)[name] = std::move(window);
            return true;
        });
    }

    const std::string& Error() const { return error_; }

  private:
    // Stores the message prefixed by the current location and always returns false, so callers can
    // write return Fail(...) directly.
    bool Fail(const std::string& what) {
        error_ = where_.empty() ? what : where_ + ": " + what;
        return false;
    }

    template <typename Visit>
    bool ForEachEntry(plist_t dictionary, Visit visit) {
        // Visits each key until a visit returns false. The keys and the iterator are freed here.
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(dictionary, &iter);
        if (iter == nullptr) return Fail("cannot walk a dictionary");
        bool ok = true;
        while (ok) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(dictionary, iter, &key, &value);
            if (key == nullptr) break;
            std::string name = key;
            std::free(key);
            ok = value != nullptr ? visit(name, value) : Fail("\"" + name + "\" has no value");
        }
        std::free(iter);
        return ok;
    }

    // Fails on the first key not in allowed, so a misspelled key is reported rather than ignored.
    bool OnlyKeys(plist_t dictionary, std::initializer_list<const char*> allowed) {
        return ForEachEntry(dictionary, [&](const std::string& name, plist_t) {
            for (const char* key : allowed) {
                if (name == key) return true;
            }
            return Fail("unknown key \"" + name + "\"");
        });
    }

    // Accepts only integer nodes. The 64 bits are taken as signed and then checked against low
    // through high.
    bool Integer(plist_t node, const char* key, int64_t low, int64_t high, int64_t* out) {
        if (plist_get_node_type(node) != PLIST_UINT)
            return Fail(std::string("\"") + key + "\" is not an integer");
        uint64_t raw = 0;
        plist_get_uint_val(node, &raw);
        *out = static_cast<int64_t>(raw);
        if (*out < low || *out > high) return Fail(std::string("\"") + key + "\" is out of range");
        return true;
    }

    // An absent key leaves *out as it was, so defaults set beforehand survive.
    bool SInt16Value(plist_t dictionary, const char* key, SInt16* out) {
        plist_t node = plist_dict_get_item(dictionary, key);
        if (node == nullptr) return true;
        int64_t value;
        if (!Integer(node, key, SHRT_MIN, SHRT_MAX, &value)) return false;
        *out = static_cast<SInt16>(value);
        return true;
    }

    // The string must be valid UTF-8. A node that is not a string and a string that does not
    // decode both report "is not a string".
    bool Text(plist_t node, const char* key, std::u16string* out) {
        uint64_t length = 0;
        const char* bytes = plist_get_node_type(node) == PLIST_STRING
                                ? plist_get_string_ptr(node, &length)
                                : nullptr;
        if (bytes == nullptr ||
            !standin::DecodeText(std::string(bytes, length), kCFStringEncodingUTF8, out)) {
            return Fail(std::string("\"") + key + "\" is not a string");
        }
        return true;
    }

    // As in SInt16Value, an absent key keeps the prior value.
    bool Flag(plist_t dictionary, const char* key, bool* out) {
        plist_t node = plist_dict_get_item(dictionary, key);
        if (node == nullptr) return true;
        if (plist_get_node_type(node) != PLIST_BOOLEAN)
            return Fail(std::string("\"") + key + "\" is not a Boolean");
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        *out = value != 0;
        return true;
    }

    // A four-character code as its 4 characters, or as an integer.
    bool Code(plist_t node, const char* key, UInt32* out) {
        // An integer code must fit in 32 bits.
        if (plist_get_node_type(node) == PLIST_UINT) {
            int64_t value;
            if (!Integer(node, key, 0, UINT32_MAX, &value)) return false;
            *out = static_cast<UInt32>(value);
            return true;
        }
        uint64_t length = 0;
        const char* bytes = plist_get_node_type(node) == PLIST_STRING
                                ? plist_get_string_ptr(node, &length)
                                : nullptr;
        if (bytes == nullptr || length != 4)
            return Fail(std::string("\"") + key + "\" is not 4 characters");
        *out = 0;
        // The characters are packed with the first in the high byte, so "ABCD" gives 0x41424344.
        // Each must be printable ASCII, 0x20 through 0x7E.
        for (int i = 0; i < 4; ++i) {
            auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x20 || c > 0x7E)
                return Fail(std::string("\"") + key + "\" is not 4 printable characters");
            *out = *out << 8 | c;
        }
        return true;
    }

    // Bounds are required: exactly four integers in the order top, left, bottom, right, each
    // within SInt16.
    bool Bounds(plist_t node, const char* key, Rect* out) {
        if (node == nullptr) return Fail(std::string("\"") + key + "\" is missing");
        if (plist_get_node_type(node) != PLIST_ARRAY || plist_array_get_size(node) != 4) {
            return Fail(std::string("\"") + key + "\" is not [top, left, bottom, right]");
        }
        SInt16* sides[] = {&out->top, &out->left, &out->bottom, &out->right};
        for (uint32_t i = 0; i < 4; ++i) {
            int64_t value;
            if (!Integer(plist_array_get_item(node, i), key, SHRT_MIN, SHRT_MAX, &value))
                return false;
            *sides[i] = static_cast<SInt16>(value);
        }
        return true;
    }

    // ContentBounds is required and Controls is optional; the listed controls become the window's
    // top-level controls.
    bool ReadWindow(plist_t node, NibWindow* window) {
        if (plist_get_node_type(node) != PLIST_DICT) return Fail("not a dictionary");
        if (!OnlyKeys(node, {"ContentBounds", "Controls"})) return false;
        if (!Bounds(plist_dict_get_item(node, "ContentBounds"), "ContentBounds", &window->content))
            return false;
        return ReadControls(plist_dict_get_item(node, "Controls"), where_, &window->controls);
    }

    bool ReadControls(plist_t node, const std::string& container,
                      std::vector<NibControl>* controls) {
        // A missing Controls array means no sub-controls.
        if (node == nullptr) return true;
        if (plist_get_node_type(node) != PLIST_ARRAY) return Fail("\"Controls\" is not an array");
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            // Control positions in messages count from 1.
            where_ = container + ", control " + std::to_string(i + 1);
            NibControl control;
            if (!ReadControl(plist_array_get_item(node, i), &control)) return false;
            controls->push_back(std::move(control));
        }
        return true;
    }

    // Checks the keys, then Kind, then the other fields. The order matters because defaults for
    // each kind must be in place before Minimum, Maximum and Value override them.
    bool ReadControl(plist_t node, NibControl* control) {
        if (plist_get_node_type(node) != PLIST_DICT) return Fail("not a dictionary");
        if (!OnlyKeys(node, {"Kind", "Signature", "ID", "Bounds", "Text", "Value", "Minimum",
                             "Maximum", "Items", "Command", "Enabled", "Visible", "Controls"})) {
            return false;
        }
        static const struct {
            const char* name;
            SimControlKind kind;
        } kKinds[] = {{"EditText", kSimControlEditText},
                      {"PasswordEditText", kSimControlPasswordEditText},
                      {"StaticText", kSimControlStaticText},
                      {"PopupButton", kSimControlPopupButton},
                      {"CheckBox", kSimControlCheckBox},
                      {"UserPane", kSimControlUserPane}};
        plist_t kind = plist_dict_get_item(node, "Kind");
        const char* kindName = kind != nullptr && plist_get_node_type(kind) == PLIST_STRING
                                   ? plist_get_string_ptr(kind, nullptr)
                                   : nullptr;
        // Kind must be a string that names one of kKinds exactly. A missing Kind and a Kind that
        // is not a string fail the same way.
        bool known = false;
        for (const auto& entry : kKinds) {
            if (kindName != nullptr && std::string(kindName) == entry.name) {
                control->kind = entry.kind;
                known = true;
            }
        }
        if (!known) return Fail("\"Kind\" is missing or not one of the known kinds");
        const bool popup = control->kind == kSimControlPopupButton;
        const bool pane = control->kind == kSimControlUserPane;

        if (plist_t signature = plist_dict_get_item(node, "Signature")) {
            if (!Code(signature, "Signature", &control->id.signature)) return false;
        }
        if (plist_t id = plist_dict_get_item(node, "ID")) {
            int64_t value;
            if (!Integer(id, "ID", INT32_MIN, INT32_MAX, &value)) return false;
            control->id.id = static_cast<SInt32>(value);
        }
        if (!Bounds(plist_dict_get_item(node, "Bounds"), "Bounds", &control->bounds)) return false;
        if (plist_t text = plist_dict_get_item(node, "Text")) {
            // Text serves as a title or edit text for every kind except a user pane.
            if (pane) return Fail("a user pane has no text");
            if (!Text(text, "Text", &control->text)) return false;
        }
        if (plist_t items = plist_dict_get_item(node, "Items")) {
            if (!popup) return Fail("only a popup button has items");
            if (!ReadItems(items, &control->items)) return false;
        }
        // Items are read before this check, and a popup button with no items is rejected.
        if (popup && control->items.empty()) return Fail("a popup button needs items");
        if (plist_t command = plist_dict_get_item(node, "Command")) {
            if (!Code(command, "Command", &control->command)) return false;
        }
        if (!Flag(node, "Enabled", &control->enabled) || !Flag(node, "Visible", &control->visible))
            return false;

        // A popup defaults to the range 1 to its item count with the first item chosen, so 3 items
        // give 1 to 3 and value 1. A check box defaults to 0 to 1.
        if (popup) {
            control->value = control->minimum = 1;
            control->maximum =
                static_cast<SInt16>(std::min<size_t>(control->items.size(), SHRT_MAX));
        } else if (control->kind == kSimControlCheckBox) {
            control->maximum = 1;
        }
        if (!SInt16Value(node, "Minimum", &control->minimum) ||
            !SInt16Value(node, "Maximum", &control->maximum) ||
            !SInt16Value(node, "Value", &control->value)) {
            return false;
        }
        // The final values, explicit or default, must satisfy minimum <= value <= maximum. For
        // example, a check box with Value 2 fails.
        if (control->minimum > control->maximum || control->value < control->minimum ||
            control->value > control->maximum) {
            return Fail("\"Value\" is not within \"Minimum\" and \"Maximum\"");
        }
        if (plist_t children = plist_dict_get_item(node, "Controls")) {
            // Only user panes may hold nested controls, matching IsEmbedder.
            if (!pane) return Fail("only a user pane holds controls");
            if (!ReadControls(children, where_, &control->controls)) return false;
        }
        return true;
    }

    // Each item is either a plain string or a dictionary with a required Text and an optional Mark
    // in 0 to SHRT_MAX.
    bool ReadItems(plist_t node, std::vector<NibItem>* items) {
        if (plist_get_node_type(node) != PLIST_ARRAY) return Fail("\"Items\" is not an array");
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            plist_t item = plist_array_get_item(node, i);
            NibItem entry;
            if (plist_get_node_type(item) == PLIST_DICT) {
                if (!OnlyKeys(item, {"Text", "Mark"})) return false;
                plist_t text = plist_dict_get_item(item, "Text");
                // A Text that is present but not a string fails first in Text, and then this
                // message replaces that error.
                if (text == nullptr || !Text(text, "Text", &entry.text))
                    return Fail("an item has no \"Text\" string");
                if (plist_t mark = plist_dict_get_item(item, "Mark")) {
                    int64_t value;
                    if (!Integer(mark, "Mark", 0, SHRT_MAX, &value)) return false;
                    entry.mark = static_cast<CharParameter>(value);
                }
            } else if (!Text(item, "Items", &entry.text)) {
                return false;
            }
            items->push_back(std::move(entry));
        }
        return true;
    }

    std::string where_;
    std::string error_;
};

// Creates the control as the last sub-control of parent and copies in the description. SetEditText
// puts the caret after the text, and sub-controls are built in nib order, so their indices follow
// that order.
void Build(const NibControl& description, ControlRef parent) {
    ControlRef control = standin::NewControl(description.kind, parent);
    control->id = description.id;
    control->bounds = description.bounds;
    control->minimum = description.minimum;
    control->maximum = description.maximum;
    control->value = description.value;
    control->enabled = description.enabled;
    control->visible = description.visible;
    control->command = description.command;
    standin::SetEditText(control, description.text);
    if (description.kind == kSimControlPopupButton) {
        control->menu = std::make_unique<OpaqueMenuRef>();
        for (const NibItem& item : description.items)
            control->menu->items.push_back({item.text, item.mark});
    }
    for (const NibControl& child : description.controls) Build(child, control);
}

}  // namespace

// Holds only the parsed descriptions. Build copies values out of them, so windows made from a nib
// do not point back at it.
struct OpaqueIBNibRef {
    std::map<std::string, NibWindow> windows;
};

OSStatus CreateNibReferenceWithCFBundle(CFBundleRef inBundle, CFStringRef inNibName,
                                        IBNibRef* outNibRef) {
    if (outNibRef == nullptr) return paramErr;
    *outNibRef = nullptr;
    if (inBundle == nullptr || inNibName == nullptr) return paramErr;
    const std::string name = standin::UTF8(inNibName);
    const std::string path = standin::FindResource(standin::Bundle(inBundle), name, "nib", "");
    std::string bytes;
    int error = 0;
    // A missing resource and a failed read both report kIBCarbonRuntimeCantFindNibFile.
    if (path.empty() || !standin::ReadFile(path, &bytes, &error))
        return kIBCarbonRuntimeCantFindNibFile;
    std::string problem;
    // Parsing and the full content check both happen here, so a bad nib fails now rather than in
    // CreateWindowFromNib. Either fault is warned with the path and reports
    // coreFoundationUnknownErr.
    plist_t root = standin::ReadPlist(bytes, &problem);
    if (root == nullptr) {
        standin::Warn("%s: %s", path.c_str(), problem.c_str());
        return coreFoundationUnknownErr;
    }
    auto nib = std::make_unique<OpaqueIBNibRef>();
    NibReader reader;
    bool ok = reader.Read(root, &nib->windows);
    // The tree is freed before ok is checked, so it is released on both paths. The nib goes to the
    // caller only on success.
    plist_free(root);
    if (!ok) {
        standin::Warn("%s: %s", path.c_str(), reader.Error().c_str());
        return coreFoundationUnknownErr;
    }
    *outNibRef = nib.release();
    return noErr;
}

OSStatus CreateWindowFromNib(IBNibRef inNibRef, CFStringRef inName, WindowRef* outWindow) {
    if (outWindow == nullptr) return paramErr;
    *outWindow = nullptr;
    if (inNibRef == nullptr || inName == nullptr) return paramErr;
    // Window names are matched exactly as UTF-8.
    auto found = inNibRef->windows.find(standin::UTF8(inName));
    if (found == inNibRef->windows.end()) return kIBCarbonRuntimeCantFindObject;
    // Each call builds a new window from the stored description, and the top-level controls go
    // under the window's root control.
    auto* window = new OpaqueWindowPtr(found->second.content);
    for (const NibControl& control : found->second.controls) Build(control, window->root.get());
    *outWindow = window;
    return noErr;
}

void DisposeNibReference(IBNibRef inNibRef) {
    delete inNibRef;
}
