// Controls: the embedding hierarchy, bounds, values, enabled and visible
// state, control data by tag, the reference value and the keyboard focus.
#include <algorithm>
#include <climits>
#include <cstring>

#include "HIToolboxInternal.h"

namespace {

// Pins value to the range low through high: with the range 0 to 10, 15 gives 10 and -3 gives 0.
// SetControlValue relies on it so a control's value stays between its minimum and maximum.
SInt16 Clamp(SInt16 value, SInt16 low, SInt16 high) {
    return value < low ? low : value > high ? high : value;
}

// Narrows a text offset to fit the 16-bit selection record and stops at SHRT_MAX, so an offset of
// 40000 reads back as 32767.
SInt16 ToSInt16(size_t value) {
    return value > SHRT_MAX ? SHRT_MAX : static_cast<SInt16>(value);
}

// Only the root and user panes can hold sub-controls, and EmbedControl rejects any other container
// with errControlIsNotEmbedder.
bool IsEmbedder(ControlRef control) {
    return control->kind == kSimControlRoot || control->kind == kSimControlUserPane;
}

// True when ancestor is the control itself or any of its embedders. It finds this by walking
// parent links up to the root.
bool IsWithin(ControlRef control, ControlRef ancestor) {
    for (ControlRef c = control; c != nullptr; c = c->parent) {
        if (c == ancestor) return true;
    }
    return false;
}

// Points the control and its whole subtree at window. EmbedControl needs this when it moves a
// subtree to another window.
void SetWindow(ControlRef control, WindowRef window) {
    control->window = window;
    for (auto& child : control->children) SetWindow(child.get(), window);
}

// Searches depth-first in child order and returns the first match. The root itself is never
// matched, only its descendants.
ControlRef FindByID(ControlRef control, const ControlID& id) {
    if (control->kind != kSimControlRoot && control->id.signature == id.signature &&
        control->id.id == id.id) {
        return control;
    }
    for (auto& child : control->children) {
        if (ControlRef found = FindByID(child.get(), id)) return found;
    }
    return nullptr;
}

// The tags an edit or static text offers, and the size each needs.
enum class Tag { Text, Password, Selection, KeyFilter, None };

// Maps a tag to what this control offers. A static text offers only the text tag; an edit text
// adds the selection and key filter tags; the password tag needs a password edit text. Every other
// control and tag gives Tag::None.
Tag TagOf(ControlRef control, ResType tag) {
    bool edit = standin::IsEditText(control);
    if (!edit && control->kind != kSimControlStaticText) return Tag::None;
    switch (tag) {
        case kControlEditTextCFStringTag: return Tag::Text;
        case kControlEditTextPasswordCFStringTag:
            return control->kind == kSimControlPasswordEditText ? Tag::Password : Tag::None;
        case kControlEditTextSelectionTag: return edit ? Tag::Selection : Tag::None;
        case kControlEditTextKeyFilterTag: return edit ? Tag::KeyFilter : Tag::None;
        default: return Tag::None;
    }
}

// The exact byte count that SetControlData and GetControlData require for each tag; Tag::None has
// size 0.
Size SizeOf(Tag tag) {
    switch (tag) {
        case Tag::Text:
        case Tag::Password: return sizeof(CFStringRef);
        case Tag::Selection: return sizeof(ControlEditTextSelectionRec);
        case Tag::KeyFilter: return sizeof(ControlKeyFilterUPP);
        default: return 0;
    }
}

// Checks the part and the tag; noErr with *tag set when the data exists.
OSErr Lookup(ControlRef control, ControlPartCode part, ResType tagName, Tag* tag) {
    *tag = TagOf(control, tagName);
    // The tag is checked before the part, so an unsupported tag on a wrong part reports
    // errDataNotSupported.
    if (*tag == Tag::None) return errDataNotSupported;
    // Only the whole control or the edit text part carries data.
    if (part != kControlEntireControl && part != kControlEditTextPart) return errInvalidPartCode;
    return noErr;
}

}  // namespace

namespace standin {

// Plain and password edit texts both count, so focus, selection and the key filter treat them
// alike.
bool IsEditText(ControlRef control) {
    return control->kind == kSimControlEditText || control->kind == kSimControlPasswordEditText;
}

// A control is visible only if it and every embedder up to the root have their own visible flag
// set, so hiding a user pane hides everything it holds.
bool IsEffectivelyVisible(ControlRef control) {
    for (ControlRef c = control; c != nullptr; c = c->parent) {
        if (!c->visible) return false;
    }
    return true;
}

// The new control takes the parent's window, and parent must not be null. The parent's children
// vector owns the control.
ControlRef NewControl(SimControlKind kind, ControlRef parent) {
    auto control = std::make_unique<OpaqueControlRef>(kind, parent->window);
    control->parent = parent;
    ControlRef result = control.get();
    parent->children.push_back(std::move(control));
    return result;
}

void SetEditText(ControlRef control, std::u16string text) {
    control->text = std::move(text);
    // Puts the caret after the last character: setting "abc" leaves selStart and selEnd at 3.
    control->selStart = control->selEnd = control->text.size();
}

void ReplaceSelection(ControlRef control, const std::u16string& insert) {
    // Both ends are clamped to the text and end is kept at or after start, so a stale or reversed
    // selection cannot index past the text.
    size_t start = std::min(control->selStart, control->text.size());
    size_t end = std::min(std::max(control->selEnd, start), control->text.size());
    // For example, "hello" with selection 1 to 3 and insert "XY" becomes "hXYlo" with the caret at
    // 3.
    control->text.replace(start, end - start, insert);
    control->selStart = control->selEnd = start + insert.size();
}

}  // namespace standin

// The UPP is the routine itself, so only the live-UPP count changes, and a null routine is not
// counted.
ControlKeyFilterUPP NewControlKeyFilterUPP(ControlKeyFilterProcPtr userRoutine) {
    if (userRoutine != nullptr) standin::CountUPP(1);
    return userRoutine;
}

void DisposeControlKeyFilterUPP(ControlKeyFilterUPP userUPP) {
    if (userUPP != nullptr) standin::CountUPP(-1);
}

// Returns errNoRootControl when the window has no root, with *outControl left null.
OSErr GetRootControl(WindowRef inWindow, ControlRef* outControl) {
    if (inWindow == nullptr || outControl == nullptr) return paramErr;
    *outControl = inWindow->root.get();
    if (*outControl == nullptr) return errNoRootControl;
    return noErr;
}

WindowRef GetControlOwner(ControlRef inControl) {
    return inControl != nullptr ? inControl->window : nullptr;
}

// Searches the window's whole hierarchy. When several controls share the ID, the first in
// depth-first child order wins.
OSStatus GetControlByID(WindowRef inWindow, const ControlID* inID, ControlRef* outControl) {
    if (inWindow == nullptr || inID == nullptr || outControl == nullptr) return paramErr;
    *outControl = FindByID(inWindow->root.get(), *inID);
    if (*outControl == nullptr) return errUnknownControl;
    return noErr;
}

OSErr CountSubControls(ControlRef inControl, UInt16* outNumChildren) {
    if (inControl == nullptr || outNumChildren == nullptr) return paramErr;
    *outNumChildren = static_cast<UInt16>(inControl->children.size());
    return noErr;
}

OSErr GetIndexedSubControl(ControlRef inControl, UInt16 inIndex, ControlRef* outSubControl) {
    if (inControl == nullptr || outSubControl == nullptr) return paramErr;
    // Indices are 1-based: 1 is the first sub-control, and 0 or any index past the count gives
    // errUnknownControl.
    if (inIndex < 1 || inIndex > inControl->children.size()) return errUnknownControl;
    *outSubControl = inControl->children[inIndex - 1u].get();
    return noErr;
}

OSErr EmbedControl(ControlRef inControl, ControlRef inContainer) {
    if (inControl == nullptr || inContainer == nullptr) return paramErr;
    // The checks run in this order, so embedding the root always reports errCantEmbedRoot,
    // whatever the container.
    if (inControl->kind == kSimControlRoot) return errCantEmbedRoot;
    if (!IsEmbedder(inContainer)) return errControlIsNotEmbedder;
    // Rejects a container that is inControl itself or lies inside inControl's subtree, since that
    // would make a cycle in the parent links.
    if (IsWithin(inContainer, inControl)) return errCantEmbedIntoSelf;
    // Embedding a control again in its current container keeps its position among its siblings.
    if (inControl->parent == inContainer) return noErr;
    WindowRef oldWindow = inControl->window;
    // The focus is cleared only when the subtree moves to another window and the old window's
    // focus lies inside it. A move within one window keeps the focus.
    if (oldWindow != inContainer->window && oldWindow->focus != nullptr &&
        IsWithin(oldWindow->focus, inControl)) {
        oldWindow->focus = nullptr;
    }
    auto& siblings = inControl->parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [inControl](const auto& child) { return child.get() == inControl; });
    // The unique_ptr is taken out before erase, so the control and its subtree are moved, not
    // destroyed.
    std::unique_ptr<OpaqueControlRef> moving = std::move(*it);
    siblings.erase(it);
    moving->parent = inContainer;
    SetWindow(moving.get(), inContainer->window);
    // The moved control becomes the container's last sub-control, which changes its index from
    // GetIndexedSubControl.
    inContainer->children.push_back(std::move(moving));
    return noErr;
}

// Returns bounds whether or not it was filled, so callers can use the result inline.
Rect* GetControlBounds(ControlRef control, Rect* bounds) {
    if (control != nullptr && bounds != nullptr) *bounds = control->bounds;
    return bounds;
}

void SetControlBounds(ControlRef control, const Rect* bounds) {
    if (control != nullptr && bounds != nullptr) control->bounds = *bounds;
}

SInt16 GetControlValue(ControlRef theControl) {
    return theControl != nullptr ? theControl->value : 0;
}

void SetControlValue(ControlRef theControl, SInt16 newValue) {
    if (theControl == nullptr) return;
    // Out-of-range values are pinned, not rejected: with the range 1 to 3, setting 7 stores 3.
    theControl->value = Clamp(newValue, theControl->minimum, theControl->maximum);
}

SInt16 SimGetControlMinimum(ControlRef theControl) {
    return theControl != nullptr ? theControl->minimum : 0;
}

SInt16 GetControlMaximum(ControlRef theControl) {
    return theControl != nullptr ? theControl->maximum : 0;
}

OSStatus EnableControl(ControlRef inControl) {
    if (inControl == nullptr) return paramErr;
    inControl->enabled = true;
    return noErr;
}

OSStatus DisableControl(ControlRef inControl) {
    if (inControl == nullptr) return paramErr;
    inControl->enabled = false;
    return noErr;
}

Boolean IsControlEnabled(ControlRef inControl) {
    return inControl != nullptr && inControl->enabled;
}

// Sets only this control's own flag, so IsControlVisible still reports false while an embedder is
// hidden.
OSErr SetControlVisibility(ControlRef inControl, Boolean inIsVisible, Boolean) {
    if (inControl == nullptr) return paramErr;
    inControl->visible = inIsVisible != 0;
    return noErr;
}

void ShowControl(ControlRef theControl) {
    if (theControl != nullptr) theControl->visible = true;
}

// Reports effective visibility by walking up the embedders, not just the control's own flag.
Boolean IsControlVisible(ControlRef inControl) {
    return inControl != nullptr && standin::IsEffectivelyVisible(inControl);
}

// Draws nothing; it only counts calls, which SimGetDrawCount reads back.
void Draw1Control(ControlRef theControl) {
    if (theControl != nullptr) ++theControl->drawCount;
}

OSErr SetControlData(ControlRef inControl, ControlPartCode inPart, ResType inTagName, Size inSize,
                     const void* inData) {
    if (inControl == nullptr) return paramErr;
    Tag tag;
    OSErr status = Lookup(inControl, inPart, inTagName, &tag);
    if (status != noErr) return status;
    // The size must match exactly before the data pointer is looked at, so a null inData with a
    // wrong size gives errDataSizeMismatch.
    if (inSize != SizeOf(tag)) return errDataSizeMismatch;
    if (inData == nullptr) return paramErr;
    switch (tag) {
        case Tag::Text:
        case Tag::Password: {
            // A password edit text takes its text only through the password tag.
            if (tag == Tag::Text && inControl->kind == kSimControlPasswordEditText)
                return errDataNotSupported;
            CFStringRef string;
            // inData holds a CFStringRef, which is copied out by value.
            std::memcpy(&string, inData, sizeof string);
            if (string == nullptr) return paramErr;
            // SetEditText also puts the caret at the end of the new text.
            standin::SetEditText(inControl, standin::Text(string));
            return noErr;
        }
        case Tag::Selection: {
            ControlEditTextSelectionRec selection;
            std::memcpy(&selection, inData, sizeof selection);
            const size_t length = inControl->text.size();
            // Negative ends become 0, ends past the text become its length, and then the two are
            // put in order. With 5 characters, the pair 7 and -2 gives the selection 0 to 5.
            size_t start = selection.selStart < 0
                               ? 0
                               : std::min<size_t>(static_cast<size_t>(selection.selStart), length);
            size_t end = selection.selEnd < 0
                             ? 0
                             : std::min<size_t>(static_cast<size_t>(selection.selEnd), length);
            inControl->selStart = std::min(start, end);
            inControl->selEnd = std::max(start, end);
            return noErr;
        }
        case Tag::KeyFilter:
            // The UPP is stored as given, without changing the live-UPP count.
            std::memcpy(&inControl->keyFilter, inData, sizeof inControl->keyFilter);
            return noErr;
        default: return errDataNotSupported;
    }
}

OSErr GetControlData(ControlRef inControl, ControlPartCode inPart, ResType inTagName,
                     Size inBufferSize, void* inBuffer, Size* outActualSize) {
    if (inControl == nullptr) return paramErr;
    Tag tag;
    OSErr status = Lookup(inControl, inPart, inTagName, &tag);
    if (status != noErr) return status;
    // The size is reported before the buffer is checked, so a null buffer with outActualSize asks
    // only for the size. If both are null the call returns paramErr.
    if (outActualSize != nullptr) *outActualSize = SizeOf(tag);
    if (inBuffer == nullptr) return outActualSize != nullptr ? noErr : paramErr;
    // The buffer must be exactly the tag's size, not merely large enough.
    if (inBufferSize != SizeOf(tag)) return errDataSizeMismatch;
    switch (tag) {
        case Tag::Text:
        case Tag::Password: {
            std::u16string text = inControl->text;
            if (tag == Tag::Text && inControl->kind == kSimControlPasswordEditText) {
                // Through the plain text tag, a password control shows one bullet per character.
                // The clear text comes only through the password tag.
                text.assign(text.size(), u'\u2022');
            }
            CFStringRef copy = standin::NewString(std::move(text));
            std::memcpy(inBuffer, &copy, sizeof copy);
            return noErr;
        }
        case Tag::Selection: {
            // Offsets beyond SHRT_MAX read back as SHRT_MAX.
            ControlEditTextSelectionRec selection{ToSInt16(inControl->selStart),
                                                  ToSInt16(inControl->selEnd)};
            std::memcpy(inBuffer, &selection, sizeof selection);
            return noErr;
        }
        case Tag::KeyFilter:
            std::memcpy(inBuffer, &inControl->keyFilter, sizeof inControl->keyFilter);
            return noErr;
        default: return errDataNotSupported;
    }
}

void SetControlReference(ControlRef theControl, SRefCon data) {
    if (theControl != nullptr) theControl->reference = data;
}

SRefCon GetControlReference(ControlRef theControl) {
    return theControl != nullptr ? theControl->reference : nullptr;
}

OSErr SetKeyboardFocus(WindowRef inWindow, ControlRef inControl, ControlPartCode inPart) {
    if (inWindow == nullptr) return paramErr;
    // A null control or kControlFocusNoPart clears the window's focus instead of failing.
    if (inControl == nullptr || inPart == kControlFocusNoPart) {
        inWindow->focus = nullptr;
        return noErr;
    }
    // The checks run in this order, and only an enabled edit text in inWindow whose whole embedder
    // chain is visible can take the focus.
    if (inControl->window != inWindow) return errUnknownControl;
    if (!standin::IsEditText(inControl)) return errControlDoesntSupportFocus;
    if (inPart < 0) return errInvalidPartCode;
    if (!inControl->enabled || !standin::IsEffectivelyVisible(inControl)) return errCouldntSetFocus;
    inWindow->focus = inControl;
    return noErr;
}

OSErr GetKeyboardFocus(WindowRef inWindow, ControlRef* outControl) {
    if (inWindow == nullptr || outControl == nullptr) return paramErr;
    *outControl = inWindow->focus;
    return noErr;
}

MenuRef GetControlPopupMenuHandle(ControlRef control) {
    return control != nullptr ? control->menu.get() : nullptr;
}

// Unlike the toolbox calls above, these Sim accessors do not check for null, so the control must
// be valid.
SimControlKind SimGetControlKind(ControlRef control) {
    return control->kind;
}

ControlID SimGetControlID(ControlRef control) {
    return control->id;
}

UInt32 SimGetControlCommand(ControlRef control) {
    return control->command;
}

ControlRef SimGetParentControl(ControlRef control) {
    return control->parent;
}

// Makes a new string from the stored text, which for a password edit text is the clear text.
CFStringRef SimCopyControlText(ControlRef control) {
    return standin::NewString(control->text);
}

ControlEditTextSelectionRec SimGetControlSelection(ControlRef control) {
    return {ToSInt16(control->selStart), ToSInt16(control->selEnd)};
}

UInt32 SimGetDrawCount(ControlRef control) {
    return control->drawCount;
}
