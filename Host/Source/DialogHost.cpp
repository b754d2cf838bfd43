// The dialog host's commands: loading the bundle, opening the dialog for a
// printer, the user at the pane's controls, the pane's sync and summary, and
// the print-settings ticket as job options.
#include "DialogHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "JobOptions.h"
#include "TextFormat.h"

namespace {

// Ticket writes its entries under this client ID. It is a macro because CFSTR needs a string
// literal.
#define kHostClientID "pdehost"
// A ticket key ending in this suffix is stored as a Boolean under the key without it. For example,
// "Duplex..b.=TRUE" sets the Boolean "Duplex" to true.
const char kBooleanSuffix[] = "..b.";

// A key the "key" command can press: its name in a script, and the character code and modifiers
// that SimTypeKey receives.
struct EditKey {
    const char* name;
    UniChar charCode;
    EventModifiers modifiers;
};

// Key looks a name up here and lists every name in its refusal. "tab" and "shift-tab" differ only
// by shiftKey.
const EditKey kEditKeys[] = {
    {"backspace", kBackspaceCharCode, 0},
    {"delete", kDeleteCharCode, 0},
    {"left", kLeftArrowCharCode, 0},
    {"right", kRightArrowCharCode, 0},
    {"up", kUpArrowCharCode, 0},
    {"down", kDownArrowCharCode, 0},
    {"home", kHomeCharCode, 0},
    {"end", kEndCharCode, 0},
    {"tab", kTabCharCode, 0},
    {"shift-tab", kTabCharCode, shiftKey},
    {"return", kReturnCharCode, 0},
    {"escape", kEscapeCharCode, 0},
    {"cmd-a", u'a', cmdKey},
    {"cmd-v", u'v', cmdKey},
};

// Show and RequireOpenDialog both refuse with this message while no dialog exists.
const char kNoDialog[] = "no dialog is open (printer opens one)";

std::string Number(long value) {
    return std::to_string(value);
}

// Decodes the text to UTF-16 units and writes it in the host's quoted form, which the script
// reader reads back as the same word.
std::string QuoteUTF8(const std::string& text) {
    std::u16string units;
    DecodeUTF8(text, &units);
    return Quote(units);
}

// CFUUIDCreateString follows the Create rule, so the string belongs to this function and is
// released once its UTF-8 copy is made.
std::string CreateUUIDText(CFUUIDRef uuid) {
    CFStringRef string = CFUUIDCreateString(kCFAllocatorDefault, uuid);
    std::string text;
    EncodeUTF8(UnitsOf(string), &text);
    CFRelease(string);
    return text;
}

// Gives the kind names in "show" output. A value outside the switch gives "unknown".
const char* KindName(SimControlKind kind) {
    switch (kind) {
        case kSimControlRoot: return "root";
        case kSimControlUserPane: return "pane";
        case kSimControlEditText: return "edit";
        case kSimControlPasswordEditText: return "password";
        case kSimControlStaticText: return "static";
        case kSimControlPopupButton: return "popup";
        case kSimControlCheckBox: return "checkbox";
    }
    return "unknown";
}

// Gives the alert type names in "alert" lines. A value outside the switch gives "unknown".
const char* AlertTypeName(AlertType type) {
    switch (type) {
        case kAlertStopAlert: return "stop";
        case kAlertNoteAlert: return "note";
        case kAlertCautionAlert: return "caution";
        case kAlertPlainAlert: return "plain";
    }
    return "unknown";
}

// Returns "none" past the end of the array, which happens when Summary walks to the longer array's
// length. A null or non-string item gives "invalid", and anything else is quoted.
std::string ArrayItem(CFArrayRef array, CFIndex count, CFIndex index) {
    if (index >= count) return "none";
    CFTypeRef item = CFArrayGetValueAtIndex(array, index);
    if (item == nullptr || CFGetTypeID(item) != CFStringGetTypeID()) return "invalid";
    return Quote(static_cast<CFStringRef>(item));
}

// Returns 0 for a null or non-array answer, so Summary treats a missing or wrongly typed array as
// empty.
CFIndex ArrayCount(CFArrayRef array) {
    return array != nullptr && CFGetTypeID(array) == CFArrayGetTypeID() ? CFArrayGetCount(array)
                                                                        : 0;
}

// Collects depth first in preorder: each child, then its own children. The parent itself is left
// out. Subcontrol indices start at 1, and a child that cannot be fetched is skipped along with its
// subtree.
void CollectControls(ControlRef parent, std::vector<ControlRef>* controls) {
    UInt16 count = 0;
    if (CountSubControls(parent, &count) != noErr) return;
    for (UInt16 index = 1; index <= count; ++index) {
        ControlRef child = nullptr;
        if (GetIndexedSubControl(parent, index, &child) != noErr) continue;
        controls->push_back(child);
        CollectControls(child, controls);
    }
}

}  // namespace

// A popup shows the text of the menu item whose index is the control's value. A password field's
// text is fetched through the edit-text CFString tag, and any other kind uses SimCopyControlText.
// Each path leaves the string owned here; it is released after quoting.
std::string VisibleText(ControlRef control) {
    CFStringRef text = nullptr;
    if (SimGetControlKind(control) == kSimControlPopupButton) {
        text = SimCopyMenuItemText(GetControlPopupMenuHandle(control),
                                   static_cast<MenuItemIndex>(GetControlValue(control)));
    } else if (SimGetControlKind(control) == kSimControlPasswordEditText) {
        if (GetControlData(control, kControlEntireControl, kControlEditTextCFStringTag, sizeof text,
                           &text, nullptr) != noErr) {
            // A failed fetch is treated as no text, so nothing it may have left in text is quoted
            // or released.
            text = nullptr;
        }
    } else {
        text = SimCopyControlText(control);
    }
    std::string quoted = Quote(text);
    if (text != nullptr) CFRelease(text);
    return quoted;
}

// Each entry holds a name, the minimum and maximum argument counts, and a handler. Run matches a
// script's first word here first, so a built-in name hides a pane command with the same name.
const DialogHost::Command DialogHost::kCommands[] = {
    {"bundle", 1, 1, &DialogHost::Bundle},       {"printer", 0, 1, &DialogHost::Printer},
    {"ticket", 1, 1, &DialogHost::Ticket},       {"open", 0, 0, &DialogHost::Open},
    {"close", 0, 0, &DialogHost::Close},         {"show", 0, 0, &DialogHost::Show},
    {"type", 2, 2, &DialogHost::Type},           {"key", 2, 2, &DialogHost::Key},
    {"select", 3, 3, &DialogHost::Select},       {"paste", 2, 2, &DialogHost::Paste},
    {"settext", 2, 2, &DialogHost::SetText},     {"commit", 0, 0, &DialogHost::Commit},
    {"reload", 0, 0, &DialogHost::Reload},       {"summary", 0, 0, &DialogHost::Summary},
    {"options", 0, 0, &DialogHost::Options},     {"beeps", 0, 0, &DialogHost::Beeps},
    {"terminate", 0, 0, &DialogHost::Terminate},
};

// The bundle path is only stored here. Printer loads it if no "bundle" command loaded one first.
DialogHost::DialogHost(std::string bundlePath, const PaneCommands& pane)
    : mBundlePath(std::move(bundlePath)), mPane(pane) {}

// A pane still open is terminated, with its result discarded, before the window goes. A pane
// already terminated is not terminated again.
DialogHost::~DialogHost() {
    if (mDialog == Dialog::kOpen) mPrinting.Terminate(nullptr);
    DisposeDialogWindow();
}

// mOutput and mProblem hold only the current command's results. Output reaches *output only when
// the handler succeeds, so a failing command contributes nothing but its problem.
bool DialogHost::Run(const Words& words, std::string* output, std::string* problem) {
    mOutput.clear();
    mProblem.clear();
    if (words.empty()) {
        *problem = "no command";
        return false;
    }
    const Command* command = nullptr;
    for (const Command& candidate : kCommands) {
        if (words[0] == candidate.name) command = &candidate;
    }
    const PaneCommand* paneCommand = nullptr;
    // Pane commands are searched only when no built-in command matched.
    for (size_t index = 0; command == nullptr && index < mPane.count; ++index) {
        if (words[0] == mPane.commands[index].name) paneCommand = &mPane.commands[index];
    }
    if (command == nullptr && paneCommand == nullptr) {
        *problem = "unknown command " + QuoteUTF8(words[0]);
        return false;
    }
    const Words arguments(words.begin() + 1, words.end());
    const bool countFits =
        command != nullptr
            ? CheckArgumentCount(command->name, command->minArguments, command->maxArguments,
                                 arguments.size(), problem)
            : CheckArgumentCount(paneCommand->name, paneCommand->minArguments,
                                 paneCommand->maxArguments, arguments.size(), problem);
    if (!countFits) return false;

    // Taking the alert count before the handler runs lets ReportAlerts report only the alerts this
    // command raised.
    const CFIndex alertsBefore = SimGetAlertCount();
    const bool ran = command != nullptr ? (this->*command->handler)(arguments)
                                        : paneCommand->handler(*this, arguments);
    // On failure, any lines the handler wrote and any alerts it raised are dropped along with the
    // output.
    if (!ran) {
        *problem = mProblem;
        return false;
    }
    ReportAlerts(alertsBefore);
    *output += mOutput;
    return true;
}

// The message depends on the counts. For example, "type" with one argument gives "type takes 2
// arguments (quote a text with blanks)", and "printer" with two gives "printer takes 0 to 1
// argument ...".
bool DialogHost::CheckArgumentCount(const char* name, size_t minArguments, size_t maxArguments,
                                    size_t count, std::string* problem) {
    if (count >= minArguments && count <= maxArguments) return true;
    *problem =
        std::string(name) + " takes " + Number(static_cast<long>(minArguments)) +
        (minArguments == maxArguments ? "" : " to " + Number(static_cast<long>(maxArguments))) +
        " argument" + (maxArguments == 1 ? "" : "s") + " (quote a text with blanks)";
    return false;
}

// Every alert that the command brought up, in the order they ran.
void DialogHost::ReportAlerts(CFIndex alertsBefore) {
    // The count is re-read on every pass. An alert that cannot be fetched is skipped, and its
    // position is printed as four hex digits, such as 0x000A.
    for (CFIndex index = alertsBefore; index < SimGetAlertCount(); ++index) {
        SimAlertRecord alert;
        if (!SimGetAlert(index, &alert)) continue;
        char position[16];
        std::snprintf(position, sizeof position, "0x%04X", static_cast<unsigned>(alert.position));
        Line(std::string("alert type=") + AlertTypeName(alert.type) +
             " message=" + Quote(alert.message) + " explanation=" + Quote(alert.explanation) +
             " movable=" + (alert.movable ? "yes" : "no") + " position=" + position);
    }
}

// ---- The bundle and the dialog ----

bool DialogHost::Bundle(const Words& arguments) {
    // Only an open dialog blocks a bundle change; a terminated or disposed one does not.
    if (mDialog == Dialog::kOpen)
        return Fail("the dialog is open; terminate it before changing the bundle");
    // LoadBundle has already set mProblem through Fail when it returns false.
    if (!LoadBundle(arguments[0])) return false;
    Line("bundle identifier=" + Quote(CFBundleGetIdentifier(mPrinting.bundle())) +
         " factories=" + Number(mPrinting.CountFactories()));
    return true;
}

// mBundlePath changes only after a load succeeds, so a failed "bundle" command keeps the earlier
// path for Printer to load later.
bool DialogHost::LoadBundle(const std::string& path) {
    CFStringRef pathString = CreateStringFromUTF8(path);
    const bool loaded = pathString != nullptr && mPrinting.LoadBundle(pathString);
    if (pathString != nullptr) CFRelease(pathString);
    if (!loaded)
        return Fail("cannot load the bundle " + path +
                    " (no directory with Contents/Info.plist there)");
    mBundlePath = path;
    return true;
}

bool DialogHost::Printer(const Words& arguments) {
    if (mDialog == Dialog::kOpen) return Fail("a dialog is open already; terminate it first");
    // If no bundle is loaded yet, the path given to the constructor or the last successful load is
    // used.
    if (mPrinting.bundle() == nullptr && !LoadBundle(mBundlePath)) return false;
    // The window of a previously terminated dialog is disposed before a new instance is made.
    DisposeDialogWindow();
    if (!CreateInstance()) return false;
    // From here on the dialog counts as open even if the prologue fails, so it must still be
    // terminated before another "printer" or "bundle".
    mDialog = Dialog::kOpen;
    std::string line = "printer factory=" + CreateUUIDText(mPrinting.factory());

    PMPlugInAPIVersion version = {};
    if (mPrinting.GetAPIVersion(&version)) {
        // Prints the version as build major.minor, then base major.minor, for example
        // "api=1.0/1.0".
        line += " api=" + Number(version.buildVersionMajor) + "." +
                Number(version.buildVersionMinor) + "/" + Number(version.baseVersionMajor) + "." +
                Number(version.baseVersionMinor);
    } else {
        line += " api=none";
    }
    line += PrologueText();
    // Without a context no window is made and Initialize is not called. Pane commands are then
    // refused by RequirePane.
    if (!mPrinting.hasContext()) {
        Line(line);
        return true;
    }

    CFStringRef makeAndModel = nullptr;
    // The optional make and model is passed as null when no argument is given.
    if (!arguments.empty()) makeAndModel = CreateStringFromUTF8(arguments[0]);
    mPrinting.MakeWindow(makeAndModel);
    if (makeAndModel != nullptr) CFRelease(makeAndModel);
    Line(line + " initialize=" + Number(mPrinting.Initialize()));
    return true;
}

// The first factory registered for the dialog-extension type that makes an
// instance, as the printing system looks for one, and its interface.
bool DialogHost::CreateInstance() {
    switch (mPrinting.CreateInstance()) {
        case SimPrintDialog::kInstanceMade: return true;
        case SimPrintDialog::kNoFactory:
            return Fail("the bundle registers no factory for the dialog-extension type");
        case SimPrintDialog::kNoInstance: return Fail("no factory of the bundle made an instance");
        case SimPrintDialog::kNoInterface: break;
    }
    // The QueryInterface result is printed as eight hex digits.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(mPrinting.queryResult()));
    return Fail(
        std::string("the instance gives no dialog-extension interface (QueryInterface answered ") +
        code + ")");
}

// The prologue names the pane; what it hands out belongs to the dialog.
std::string DialogHost::PrologueText() {
    // The title, kind, creator and maximum sizes are read only after a prologue that returned
    // noErr.
    const OSStatus prologue = mPrinting.Prologue();
    std::string text = " prologue=" + Number(prologue);
    if (prologue != noErr) return text;
    return text + " title=" + Quote(mPrinting.title()) + " kind=" + Quote(mPrinting.kind()) +
           " creator=" + FourCharCodeText(mPrinting.creator()) +
           " maxh=" + Number(mPrinting.maxH()) + " maxv=" + Number(mPrinting.maxV());
}

bool DialogHost::Terminate(const Words&) {
    if (!RequireOpenDialog()) return false;
    // The factory is retained so that it stays valid after Terminate. That lets the instance count
    // printed afterwards show whether the pane's instance was released.
    CFUUIDRef factory = static_cast<CFUUIDRef>(CFRetain(mPrinting.factory()));
    OSStatus result = noErr;
    const bool called = mPrinting.Terminate(&result);
    // The window stays, as the dialog's does, but no input reaches it any more:
    // the pane's handlers may still sit on its controls.
    mDialog = Dialog::kTerminated;
    const long instances = SimGetFactoryInstanceCount(factory);
    CFRelease(factory);
    Line("terminate result=" + (called ? Number(result) : std::string("none")) +
         " instances=" + Number(instances));
    return true;
}

// Resetting to kNone lets Printer open a new dialog and makes Show refuse.
void DialogHost::DisposeDialogWindow() {
    mPrinting.DisposeWindow();
    mDialog = Dialog::kNone;
}

// ---- The print settings ----

bool DialogHost::Ticket(const Words& arguments) {
    const std::string& entry = arguments[0];
    const size_t equals = entry.find('=');
    // Splitting happens at the first '=', so a value may itself hold '=' or be empty, but the key
    // may not be empty.
    if (equals == std::string::npos || equals == 0) return Fail("ticket takes KEY=VALUE");
    std::string key = entry.substr(0, equals);
    const std::string value = entry.substr(equals + 1);
    const size_t suffixLength = std::strlen(kBooleanSuffix);
    // The key must be longer than the suffix. A key of exactly "..b." is therefore stored as a
    // string under that name.
    const bool isBoolean =
        key.size() > suffixLength &&
        key.compare(key.size() - suffixLength, suffixLength, kBooleanSuffix) == 0;
    if (isBoolean) key.erase(key.size() - suffixLength);
    if (isBoolean && strcasecmp(value.c_str(), "true") != 0 &&
        strcasecmp(value.c_str(), "false") != 0) {
        return Fail("a Boolean entry takes True or False, not " + QuoteUTF8(value));
    }

    // A failed conversion is reported as a NUL in the entry. Whichever of the two strings was made
    // is released before returning.
    CFStringRef keyString = CreateStringFromUTF8(key);
    CFStringRef valueString = isBoolean ? nullptr : CreateStringFromUTF8(value);
    if (keyString == nullptr || (!isBoolean && valueString == nullptr)) {
        if (keyString != nullptr) CFRelease(keyString);
        if (valueString != nullptr) CFRelease(valueString);
        return Fail("a ticket entry cannot hold NUL");
    }
    // "true" is matched without regard to case, as the check above does, so "TRUE" and "True" both
    // set the Boolean on.
    const bool on = strcasecmp(value.c_str(), "true") == 0;
    const OSStatus status =
        isBoolean
            ? PMTicketSetBoolean(mPrinting.settings(), CFSTR(kHostClientID), keyString, on, false)
            : PMTicketSetCFString(mPrinting.settings(), CFSTR(kHostClientID), keyString,
                                  valueString, false);
    CFRelease(keyString);
    if (valueString != nullptr) CFRelease(valueString);
    if (status != noErr) return Fail("the ticket refused the entry (" + Number(status) + ")");
    Line("ticket key=" + QuoteUTF8(key) +
         (isBoolean ? std::string(" type=boolean value=") + (on ? "True" : "False")
                    : " type=string value=" + QuoteUTF8(value)));
    return true;
}

bool DialogHost::Options(const Words&) {
    std::vector<JobOption> options;
    std::string line;
    // Both steps set mProblem themselves when they fail.
    if (!JobOptionsFromTicket(mPrinting.settings(), &options, &mProblem)) return false;
    if (!FormatJobOptions(options, &line, &mProblem)) return false;
    // The options line must stay on one output line, so a value that holds a line break is refused
    // instead of split.
    if (line.find_first_of("\r\n") != std::string::npos) {
        return Fail(
            "a ticket value holds a line break, which the one-line options output cannot carry");
    }
    Line(line.empty() ? "options" : "options " + line);
    return true;
}

// ---- The pane ----

bool DialogHost::Open(const Words&) {
    // Open, Close, Commit, Reload and Summary each need an open dialog whose prologue gave it a
    // context, and each prints the pane's status code.
    if (!RequirePane()) return false;
    Line("open result=" + Number(mPrinting.Open()));
    return true;
}

bool DialogHost::Close(const Words&) {
    if (!RequirePane()) return false;
    Line("close result=" + Number(mPrinting.Close()));
    return true;
}

bool DialogHost::Commit(const Words&) {
    if (!RequirePane()) return false;
    // Commit counts its own alerts here. Run still reports each of them afterwards as an "alert"
    // line.
    const CFIndex alertsBefore = SimGetAlertCount();
    const OSStatus result = mPrinting.Commit();
    Line("commit result=" + Number(result) +
         " alerts=" + Number(SimGetAlertCount() - alertsBefore));
    return true;
}

bool DialogHost::Reload(const Words&) {
    if (!RequirePane()) return false;
    Line("reload result=" + Number(mPrinting.Reload()));
    return true;
}

bool DialogHost::Summary(const Words&) {
    if (!RequirePane()) return false;
    CFArrayRef titles = nullptr;
    CFArrayRef values = nullptr;
    const OSStatus result = mPrinting.GetSummary(&titles, &values);
    const CFIndex titleCount = ArrayCount(titles);
    const CFIndex valueCount = ArrayCount(values);
    Line("summary result=" + Number(result) + " titles=" + Number(titleCount) +
         " values=" + Number(valueCount));
    // Pairs are listed up to the longer array's length. The shorter side shows "none" past its
    // end.
    for (CFIndex index = 0; index < std::max(titleCount, valueCount); ++index) {
        Line("pair " + ArrayItem(titles, titleCount, index) + ": " +
             ArrayItem(values, valueCount, index));
    }
    // The arrays returned by GetSummary belong to this function and are released here.
    if (titles != nullptr) CFRelease(titles);
    if (values != nullptr) CFRelease(values);
    return true;
}

bool DialogHost::Show(const Words&) {
    // Show works on a terminated dialog as well as an open one, because the window stays until it
    // is disposed.
    if (mDialog == Dialog::kNone) return Fail(kNoDialog);
    std::vector<ControlRef> controls;
    if (mPrinting.userPane() != nullptr) CollectControls(mPrinting.userPane(), &controls);
    Line("show controls=" + Number(static_cast<long>(controls.size())) + " focus=" + FocusName());
    for (ControlRef control : controls) Line("control " + DescribeControl(control));
    return true;
}

// ---- The user ----

bool DialogHost::Type(const Words& arguments) {
    if (!RequireOpenDialog()) return false;
    ControlRef field = FindEditText(arguments[0]);
    if (field == nullptr) return false;
    std::u16string units;
    // Each UTF-16 unit is sent as one key with no modifiers, so a character outside the Basic
    // Multilingual Plane counts as two keys.
    DecodeUTF8(arguments[1], &units);
    long applied = 0, blocked = 0, ignored = 0;
    for (char16_t unit : units) {
        switch (SimTypeKey(field, unit, 0)) {
            case kSimKeyApplied: ++applied; break;
            case kSimKeyBlocked: ++blocked; break;
            case kSimKeyIgnored: ++ignored; break;
        }
    }
    Line("type id=" + arguments[0] + " keys=" + Number(static_cast<long>(units.size())) +
         " applied=" + Number(applied) + " blocked=" + Number(blocked) +
         " ignored=" + Number(ignored) + " " + FieldState(field));
    return true;
}

bool DialogHost::Key(const Words& arguments) {
    if (!RequireOpenDialog()) return false;
    const EditKey* key = nullptr;
    std::string names;
    // The loop keeps going after a match so that the refusal can list every known key name.
    for (const EditKey& candidate : kEditKeys) {
        if (arguments[1] == candidate.name) key = &candidate;
        names += std::string(names.empty() ? "" : ", ") + candidate.name;
    }
    if (key == nullptr)
        return Fail("unknown key " + QuoteUTF8(arguments[1]) + " (known: " + names + ")");
    ControlRef field = FindEditText(arguments[0]);
    if (field == nullptr) return false;
    const char* result = "applied";
    switch (SimTypeKey(field, key->charCode, key->modifiers)) {
        case kSimKeyApplied: break;
        case kSimKeyBlocked: result = "blocked"; break;
        case kSimKeyIgnored: result = "ignored"; break;
    }
    Line("key id=" + arguments[0] + " name=" + key->name + " result=" + result + " " +
         FieldState(field));
    return true;
}

bool DialogHost::Select(const Words& arguments) {
    if (!RequireOpenDialog()) return false;
    long start = 0, end = 0;
    // The 0 to 32767 bounds keep both values within the SInt16 selection fields. A start that lies
    // after the end is passed on as it is.
    if (!ParseNumber(arguments[1], 0, 32767, &start) ||
        !ParseNumber(arguments[2], 0, 32767, &end)) {
        return Fail("select takes a start and an end from 0 to 32767");
    }
    ControlRef field = FindEditText(arguments[0]);
    if (field == nullptr) return false;
    const ControlEditTextSelectionRec selection = {static_cast<SInt16>(start),
                                                   static_cast<SInt16>(end)};
    const OSErr result = SetControlData(field, kControlEntireControl, kControlEditTextSelectionTag,
                                        sizeof selection, &selection);
    Line("select id=" + arguments[0] + " result=" + Number(result) + " " + FieldState(field));
    return true;
}

// The text goes on the scrap as the toolkit's plain text, Mac OS Roman. Text
// that has no such form leaves the scrap without plain text, and the paste
// then finds nothing to insert, as with a scrap of pictures.
bool DialogHost::Paste(const Words& arguments) {
    if (!RequireOpenDialog()) return false;
    ControlRef field = FindEditText(arguments[0]);
    if (field == nullptr) return false;
    // Text with no Mac OS Roman form leaves the scrap cleared rather than holding the previous
    // contents.
    const bool hasText = SimSetScrapTextUTF8(arguments[1].c_str());
    if (!hasText) SimClearScrap();
    OSStatus result = paramErr;  // the toolkit pastes only into a field that takes input
    if (IsControlEnabled(field) && IsControlVisible(field)) {
        // The field takes keyboard focus before the paste command is sent to it.
        SetKeyboardFocus(mPrinting.window(), field, kControlEditTextPart);
        result = SimSendCommand(field, kHICommandPaste);
    }
    Line("paste id=" + arguments[0] + " scrap=" + (hasText ? "text" : "none") +
         " result=" + Number(result) + " " + FieldState(field));
    return true;
}

// Not the user: the text goes in as a program puts it there, past the key
// filter and the length limit, for values no user could type.
bool DialogHost::SetText(const Words& arguments) {
    if (!RequireOpenDialog()) return false;
    ControlRef field = FindEditText(arguments[0]);
    if (field == nullptr) return false;
    CFStringRef text = CreateStringFromUTF8(arguments[1]);
    // A password field's text is set through the password tag; any other edit text uses the plain
    // CFString tag.
    const ResType tag = SimGetControlKind(field) == kSimControlPasswordEditText
                            ? kControlEditTextPasswordCFStringTag
                            : kControlEditTextCFStringTag;
    const OSErr result = SetControlData(field, kControlEntireControl, tag, sizeof text, &text);
    CFRelease(text);
    Line("settext id=" + arguments[0] + " result=" + Number(result) + " " + FieldState(field));
    return true;
}

// Reports the total count of beeps, not just those raised by the last command.
bool DialogHost::Beeps(const Words&) {
    Line("beeps count=" + Number(SimGetBeepCount()));
    return true;
}

// ---- Helpers ----

bool DialogHost::RequireOpenDialog() {
    // The refusal tells a terminated pane apart from a dialog that was never opened.
    if (mDialog == Dialog::kOpen) return true;
    return Fail(mDialog == Dialog::kTerminated
                    ? "the pane was terminated; nothing reaches it any more"
                    : kNoDialog);
}

bool DialogHost::RequirePane() {
    if (!RequireOpenDialog()) return false;
    // The context exists only after a successful prologue, so Open and the commands like it are
    // refused after one that failed.
    if (!mPrinting.hasContext()) return Fail("the pane has no context: its prologue failed");
    return true;
}

ControlRef DialogHost::FindControl(const std::string& idText) {
    long id = 0;
    // The ID must fit an SInt32. It is looked up together with the pane's signature in the
    // dialog's window.
    if (!ParseNumber(idText, -2147483647L - 1, 2147483647L, &id)) {
        Fail("a control ID is a number, not " + QuoteUTF8(idText));
        return nullptr;
    }
    const ControlID controlID = {mPane.signature, static_cast<SInt32>(id)};
    ControlRef control = nullptr;
    if (mPrinting.window() == nullptr ||
        GetControlByID(mPrinting.window(), &controlID, &control) != noErr) {
        Fail("the dialog has no control " + idText);
        return nullptr;
    }
    return control;
}

// Type, Key, Select, Paste and SetText use this to reach a field: both plain and password edit
// texts are accepted, and anything else is refused with a message.
ControlRef DialogHost::FindEditText(const std::string& idText) {
    ControlRef control = FindControl(idText);
    if (control == nullptr) return nullptr;
    const SimControlKind kind = SimGetControlKind(control);
    if (kind != kSimControlEditText && kind != kSimControlPasswordEditText) {
        Fail("control " + idText + " is not an edit text");
        return nullptr;
    }
    return control;
}

// Returns "none" when there is no window, the query fails, or nothing has focus. Otherwise it
// returns the focused control's ID number.
std::string DialogHost::FocusName() {
    ControlRef focus = nullptr;
    if (mPrinting.window() == nullptr || GetKeyboardFocus(mPrinting.window(), &focus) != noErr ||
        focus == nullptr) {
        return "none";
    }
    return Number(SimGetControlID(focus).id);
}

// This is the common tail of the lines for each field command: visible text, selection as
// start-end, and which control has focus.
std::string DialogHost::FieldState(ControlRef field) {
    const ControlEditTextSelectionRec selection = SimGetControlSelection(field);
    return "text=" + VisibleText(field) + " selection=" + Number(selection.selStart) + "-" +
           Number(selection.selEnd) + " focus=" + FocusName();
}

// Every control line starts with its ID, kind, state and focus. Edit texts add text and selection,
// static texts their text, popups their value, item text and item count, and checkboxes their
// value and title.
std::string DialogHost::DescribeControl(ControlRef control) {
    const ControlID id = SimGetControlID(control);
    const SimControlKind kind = SimGetControlKind(control);
    ControlRef focus = nullptr;
    GetKeyboardFocus(mPrinting.window(), &focus);
    std::string line = "id=" + Number(id.id) + " signature=" + FourCharCodeText(id.signature) +
                       " kind=" + KindName(kind) +
                       " enabled=" + (IsControlEnabled(control) ? "yes" : "no") +
                       " visible=" + (IsControlVisible(control) ? "yes" : "no") +
                       " focus=" + (control == focus ? "yes" : "no");
    switch (kind) {
        case kSimControlEditText:
        case kSimControlPasswordEditText: {
            const ControlEditTextSelectionRec selection = SimGetControlSelection(control);
            return line + " text=" + VisibleText(control) +
                   " selection=" + Number(selection.selStart) + "-" + Number(selection.selEnd);
        }
        case kSimControlStaticText: return line + " text=" + VisibleText(control);
        case kSimControlPopupButton:
            return line + " value=" + Number(GetControlValue(control)) +
                   " item=" + VisibleText(control) +
                   " items=" + Number(SimCountMenuItems(GetControlPopupMenuHandle(control)));
        case kSimControlCheckBox:
            return line + " value=" + Number(GetControlValue(control)) +
                   " title=" + VisibleText(control);
        default: return line;
    }
}

// Lines collect in mOutput, which Run passes on only when the command succeeds.
void DialogHost::Line(const std::string& line) {
    mOutput += line + "\n";
}

// Fail always returns false, so a handler can report a problem and fail in one statement: return
// Fail(...).
bool DialogHost::Fail(const std::string& problem) {
    mProblem = problem;
    return false;
}
