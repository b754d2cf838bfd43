// The user, played through the toolkit's own paths: keys through the key
// filter and the editing rules, Command keys, pastes, clicks and popup
// choices as command events; and the reset of process state.
#include "HIToolboxInternal.h"

namespace {

constexpr UInt32 kCommandFromControl = 1u << 1;  // the HICommand attribute for a control's command

// Most entry points below check this first. A disabled or hidden control takes no simulated input.
bool CanTakeInput(ControlRef control) {
    return control != nullptr && control->enabled && standin::IsEffectivelyVisible(control);
}

// The keyboard's virtual key code for an editing key, 0 for a character.
SInt16 VirtualKeyCode(UniChar charCode) {
    switch (charCode) {
        case kBackspaceCharCode: return 0x33;
        case kTabCharCode: return 0x30;
        case kReturnCharCode: return 0x24;
        case kEnterCharCode: return 0x4C;
        case kEscapeCharCode: return 0x35;
        case kDeleteCharCode: return 0x75;
        case kLeftArrowCharCode: return 0x7B;
        case kRightArrowCharCode: return 0x7C;
        case kDownArrowCharCode: return 0x7D;
        case kUpArrowCharCode: return 0x7E;
        case kHomeCharCode: return 0x73;
        case kEndCharCode: return 0x77;
        default: return 0;
    }
}

// Depth first, each parent before its children, so the list follows the tree's order, and
// MoveFocus uses it as the tab order.
void CollectFocusable(ControlRef control, std::vector<ControlRef>* out) {
    if (standin::IsEditText(control) && CanTakeInput(control)) out->push_back(control);
    for (auto& child : control->children) CollectFocusable(child.get(), out);
}

// Tab order wraps in both directions. Backward adds size-1 modulo size, so from index 0 of 3
// fields it goes to (0+2)%3 = 2. With one field, focus stays on it and its text is selected again.
// If from is not in the list, nothing happens.
void MoveFocus(ControlRef from, bool backward) {
    std::vector<ControlRef> fields;
    CollectFocusable(from->window->root.get(), &fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != from) continue;
        ControlRef next = fields[(i + (backward ? fields.size() - 1 : 1)) % fields.size()];
        SetKeyboardFocus(next->window, next, kControlEditTextPart);
        next->selStart = 0;  // tabbing into a field selects its text
        next->selEnd = next->text.size();
        return;
    }
}

// The selection is [selStart, selEnd). With nothing selected, backspace first widens the selection
// one unit left and delete one unit right, then the selection is replaced by nothing. For "abc"
// with the caret at 2, backspace makes the selection 1..2 and removes the "b". Arrows collapse a
// selection to its near end, or else move one unit, clamped to the text.
SimKeyResult Edit(ControlRef control, UniChar charCode, EventModifiers modifiers) {
    std::u16string& text = control->text;
    size_t& start = control->selStart;
    size_t& end = control->selEnd;
    const bool selection = start != end;
    switch (charCode) {
        case kBackspaceCharCode:
            if (!selection && start > 0) --start;
            standin::ReplaceSelection(control, std::u16string());
            return kSimKeyApplied;
        case kDeleteCharCode:
            if (!selection && end < text.size()) ++end;
            standin::ReplaceSelection(control, std::u16string());
            return kSimKeyApplied;
        case kLeftArrowCharCode:
            start = end = selection ? start : (start > 0 ? start - 1 : 0);
            return kSimKeyApplied;
        case kRightArrowCharCode:
            start = end = selection ? end : std::min(end + 1, text.size());
            return kSimKeyApplied;
        case kUpArrowCharCode:
        case kHomeCharCode: start = end = 0; return kSimKeyApplied;
        case kDownArrowCharCode:
        case kEndCharCode: start = end = text.size(); return kSimKeyApplied;
        case kTabCharCode: MoveFocus(control, (modifiers & shiftKey) != 0); return kSimKeyApplied;
        default:
            if (charCode < 0x20) return kSimKeyIgnored;  // return, enter, escape, other controls
            standin::ReplaceSelection(control, std::u16string(1, static_cast<char16_t>(charCode)));
            return kSimKeyApplied;
    }
}

}  // namespace

// Only alerts, beeps, the scrap and pending NewPtr failures are reset. Windows, sessions and
// tickets are left alone.
void SimResetState(void) {
    standin::ResetAlerts();
    standin::ResetBeeps();
    standin::ResetScrap();
    standin::ResetNewPtrFailures();
}

// The order is: input check, then focus (a failure ignores the key), then the key filter, then
// Command keys, then editing. The filter sees the virtual key code, which is 0 for a plain
// character. It may block the key or rewrite the character and modifiers.
SimKeyResult SimTypeKey(ControlRef control, UniChar charCode, EventModifiers modifiers) {
    if (!CanTakeInput(control) || !standin::IsEditText(control)) return kSimKeyIgnored;
    if (SetKeyboardFocus(control->window, control, kControlEditTextPart) != noErr)
        return kSimKeyIgnored;
    if (control->keyFilter != nullptr) {
        SInt16 keyCode = VirtualKeyCode(charCode);
        SInt16 character = static_cast<SInt16>(charCode);
        EventModifiers keyModifiers = modifiers;
        if (control->keyFilter(control, &keyCode, &character, &keyModifiers) ==
            kControlKeyFilterBlockKey) {
            return kSimKeyBlocked;
        }
        // Only the filter's character and modifiers are used. A change it makes to keyCode is
        // dropped.
        charCode = static_cast<UniChar>(character);
        modifiers = keyModifiers;
    }
    // Only Command-A (select all) and Command-V (paste) do anything, and only when the command
    // returns noErr. Every other Command key is ignored.
    if ((modifiers & cmdKey) != 0) {
        UInt32 command = 0;
        if (charCode == u'a' || charCode == u'A') command = kHICommandSelectAll;
        if (charCode == u'v' || charCode == u'V') command = kHICommandPaste;
        if (command == 0) return kSimKeyIgnored;
        return standin::SendCommandToControl(control, command, 0) == noErr ? kSimKeyApplied
                                                                           : kSimKeyIgnored;
    }
    return Edit(control, charCode, modifiers);
}

// Each UTF-16 unit is typed on its own, with no modifiers, so a character outside the BMP is two
// units and counts as 2. Each unit focuses control again, so a tab in the text does not send later
// units to another field. Blocked or ignored units, such as a return, are not counted. NULL or
// undecodable UTF-8 gives 0.
CFIndex SimTypeText(ControlRef control, const char* utf8Text) {
    std::u16string text;
    if (utf8Text == nullptr || !standin::DecodeText(utf8Text, kCFStringEncodingUTF8, &text))
        return 0;
    CFIndex applied = 0;
    for (char16_t unit : text) {
        if (SimTypeKey(control, unit, 0) == kSimKeyApplied) ++applied;
    }
    return applied;
}

OSStatus SimPaste(ControlRef control, const char* utf8Text) {
    // The text goes onto the scrap before anything else. A NULL or rejected text gives paramErr
    // and leaves focus untouched.
    if (!CanTakeInput(control) || !SimSetScrapTextUTF8(utf8Text)) return paramErr;
    // Only edit text fields take focus first; other controls get the paste command without it. The
    // command's status is returned.
    if (standin::IsEditText(control))
        SetKeyboardFocus(control->window, control, kControlEditTextPart);
    return standin::SendCommandToControl(control, kHICommandPaste, 0);
}

// A control that cannot take input still gets the command; only NULL is refused.
OSStatus SimSendCommand(ControlRef control, UInt32 commandID) {
    if (control == nullptr) return paramErr;
    return standin::SendCommandToControl(control, commandID, 0);
}

OSStatus SimClickCheckBox(ControlRef control) {
    if (!CanTakeInput(control) || control->kind != kSimControlCheckBox) return paramErr;
    // Any nonzero value becomes 0 and 0 becomes 1. The value changes before the command is sent,
    // so a handler sees the new state. With no command set, the result is noErr.
    SetControlValue(control, control->value != 0 ? 0 : 1);
    if (control->command == 0) return noErr;
    return standin::SendCommandToControl(control, control->command, kCommandFromControl);
}

OSStatus SimChoosePopupItem(ControlRef control, MenuItemIndex item) {
    // The item must be from 1 to the menu's count, and the popup's value becomes that item index.
    if (!CanTakeInput(control) || control->kind != kSimControlPopupButton ||
        control->menu == nullptr || item < 1 || item > control->menu->items.size()) {
        return paramErr;
    }
    SetControlValue(control, static_cast<SInt16>(item));
    if (control->command == 0) return noErr;
    return standin::SendCommandToControl(control, control->command, kCommandFromControl);
}
