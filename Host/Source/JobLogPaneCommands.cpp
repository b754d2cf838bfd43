// The Job Log pane's own commands: jobtype N and usercode on|off.
#include "JobLogPaneCommands.h"

#include "JobLogControls.h"
#include "TextFormat.h"

namespace {

std::string Number(long value) {
    return std::to_string(value);
}

// Needs one argument, an item number checked against 1 to 32767 and then against the popup menu's
// item count. On a three-item menu, "jobtype 5" fails with "the job type menu has items 1 to 3".
// After the choice, the output line gives the status the choice returned, plus the popup's value
// and visible text as they stand then.
bool ChooseJobType(DialogHost& host, const std::vector<std::string>& arguments) {
    if (!host.RequireOpenDialog()) return false;
    long item = 0;
    if (!ParseNumber(arguments[0], 1, 32767, &item))
        return host.Fail("jobtype takes an item number from 1");
    ControlRef popup = host.FindControl(Number(kJobTypePopupID));
    if (popup == nullptr) return false;
    if (SimGetControlKind(popup) != kSimControlPopupButton)
        return host.Fail("control " + Number(kJobTypePopupID) + " is not a popup button");
    const UInt16 items = SimCountMenuItems(GetControlPopupMenuHandle(popup));
    if (item > items) return host.Fail("the job type menu has items 1 to " + Number(items));
    const OSStatus result = SimChoosePopupItem(popup, static_cast<MenuItemIndex>(item));
    host.Line("jobtype item=" + Number(item) + " result=" + Number(result) +
              " value=" + Number(GetControlValue(popup)) + " text=" + VisibleText(popup));
    return true;
}

// Brings the user code checkbox to the state asked for with at most one click. The output line
// always reports the value it ends with and whether a click was made.
bool SwitchUserCode(DialogHost& host, const std::vector<std::string>& arguments) {
    if (!host.RequireOpenDialog()) return false;
    if (arguments[0] != "on" && arguments[0] != "off") return host.Fail("usercode takes on or off");
    ControlRef checkBox = host.FindControl(Number(kEnableUserCodeCheckBoxID));
    if (checkBox == nullptr) return false;
    if (SimGetControlKind(checkBox) != kSimControlCheckBox)
        return host.Fail("control " + Number(kEnableUserCodeCheckBoxID) + " is not a checkbox");
    // A click toggles; a checkbox already in the state asked for is left alone.
    const bool wanted = arguments[0] == "on";
    // Any nonzero control value counts as checked. So "usercode on" with the value already at 1
    // makes no click and reports clicked=no.
    if ((GetControlValue(checkBox) != 0) == wanted) {
        host.Line("usercode value=" + Number(GetControlValue(checkBox)) + " clicked=no");
        return true;
    }
    const OSStatus result = SimClickCheckBox(checkBox);
    host.Line("usercode value=" + Number(GetControlValue(checkBox)) +
              " clicked=yes result=" + Number(result));
    return true;
}

// Both counts are 1 for each command, since each handler reads arguments[0] and nothing past it.
const PaneCommand kCommands[] = {
    {"jobtype", 1, 1, ChooseJobType},
    {"usercode", 1, 1, SwitchUserCode},
};

}  // namespace

// The count is worked out from the table, 2 here, so adding a command needs no other edit.
const PaneCommands kJobLogPaneCommands = {kJobLogSignature, kCommands,
                                          sizeof kCommands / sizeof kCommands[0]};
