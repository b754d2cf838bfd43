// A small dialog extension for the dialog host's tests, built into the
// fixture bundle FixturePane.plugin. It implements the dialog-extension
// interface table directly: a factory and an IUnknown instance, the
// interface record, and a pane with a few controls from the nib "Fixture"
// (user ID 1, job type popup 2, password 3, code checkbox 4, code 5, note
// 103) that filters keys, enables fields by the popup and the checkbox,
// checks and writes the print settings on Sync, reads them back, and lists
// them in its summary. The pane is built only for "Fixture Printer".
//
// FIXTURE_PANE_RESULTS steers results, as comma-separated NAME=CODE pairs:
// prologue, open, close and reload answer CODE instead of their own result
// (a failing prologue makes no pane); summary=CODE fails the summary with
// CODE, summary=uneven lists a title without its value.
//
// A second factory, FixtureUnknownOnlyFactory, makes an instance that
// answers only IUnknown, for a bundle that offers no dialog extension.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FixtureInstance.h"
#include "JobLogControls.h"
#include "JobLogPlatform.h"

namespace {

// The dialog-extension factory's UUID; pdehost prints it as factory= in its printer line, and the
// tests expect this exact value there.
#define kFactoryID "5C1D7E2A-8B3F-4A6D-9E0C-1F2A3B4C5D6E"
#define kUnknownOnlyFactoryID "7E0A1B2C-3D4E-4F50-8A6B-7C8D9E0F1A2B"
// OwnBundle looks the loaded bundle up by this identifier, so the nib and the localized strings
// are found only while it matches the bundle's own identifier.
#define kBundleID "com.zelvo.test.pdehost.FixturePane"
// The creator every ticket entry written on a successful Sync carries.
#define kCreator "com.zelvo.printingmanager"

// The note is the fixture's own; the other controls have the Job Log pane's
// signature and IDs, which pdehost's Job Log commands find.
const SInt32 kNoteID = 103;
// Initialize answers this when the session's printer is not the one the pane is built for; the
// pane context still exists and Terminate still deletes it.
const OSStatus kNoContextErr = -9530;
// UIToTicket answers this when a check fails, after its alerts have run and with nothing written
// to the ticket.
const OSStatus kStayInPaneErr = -9531;

// ---- Steering ----

// The code steered for name, or fallback.
OSStatus SteeredResult(const char* name, OSStatus fallback) {
    // Read on every call, so the steering is whatever the environment holds at that moment.
    const char* results = std::getenv("FIXTURE_PANE_RESULTS");
    if (results == nullptr) return fallback;
    // Commas are added on both sides so that a name matches only a whole NAME= entry: with
    // "open=-4,close=-5" the list is ",open=-4,close=-5," and the key ",open=" is found at 0,
    // while a name that merely ends in "open" would not match.
    const std::string list = std::string(",") + results + ",";
    const std::string key = std::string(",") + name + "=";
    const size_t at = list.find(key);
    if (at == std::string::npos) return fallback;
    // The value runs from just past the key to the next comma; in the example above that is
    // positions 6 to 8, giving "-4". The trailing comma added above means a comma is always found.
    const std::string value =
        list.substr(at + key.size(), list.find(',', at + key.size()) - at - key.size());
    // strtol yields 0 (noErr) for text that is not a number, so such an entry steers nothing.
    return static_cast<OSStatus>(std::strtol(value.c_str(), nullptr, 10));
}

// A plain substring search, separate from SteeredResult, because "uneven" is not a number;
// GetSummaryText checks this first so the word never reaches strtol as a failure code.
bool SteeredUnevenSummary() {
    const char* results = std::getenv("FIXTURE_PANE_RESULTS");
    return results != nullptr && std::strstr(results, "summary=uneven") != nullptr;
}

CFBundleRef OwnBundle() {
    // Every call looks the bundle up again; the result is not retained or released here.
    return CFBundleGetBundleWithIdentifier(CFSTR(kBundleID));
}

CFStringRef CopyLocalized(CFStringRef key) {
    // A NULL table name selects the bundle's Localizable strings for the user's language, which is
    // how the German texts in the tests reach titles, alerts and summary.
    return CFBundleCopyLocalizedString(OwnBundle(), key, nullptr, nullptr);
}

// ---- Fields ----

struct FieldRule {
    // When set, letters are refused as well, so only 0 to 9 pass the filter.
    bool digitsOnly;
    // The most UTF-16 units the field may hold after a key, counted as CFStringGetLength counts
    // them.
    CFIndex maxChars;
    // Password fields keep their text under the password tag, so every read and write has to pick
    // that tag.
    bool password;
};

// User ID: letters and digits, up to 8.
const FieldRule kUserIDRule = {false, 8, false};
// Password: digits only, up to 4, matching the "4 digits" note.
const FieldRule kPasswordRule = {true, 4, true};
// User code: digits only, up to 8.
const FieldRule kCodeRule = {true, 8, false};

// Returns a string the caller releases, or NULL for a missing field or a failed read, which the
// callers treat as empty text.
CFStringRef CopyFieldText(ControlRef field) {
    CFStringRef text = nullptr;
    if (field == nullptr) return nullptr;
    const FieldRule* rule = static_cast<const FieldRule*>(GetControlReference(field));
    // A control without a rule (NULL reference) is read as plain edit text.
    const ResType tag = rule != nullptr && rule->password ? kControlEditTextPasswordCFStringTag
                                                          : kControlEditTextCFStringTag;
    if (GetControlData(field, kControlEntireControl, tag, sizeof text, &text, nullptr) != noErr)
        return nullptr;
    return text;
}

// Stores the given string through the same tag choice as CopyFieldText, so a password field
// reloaded from the ticket still shows dots.
void SetFieldText(ControlRef field, CFStringRef text) {
    const FieldRule* rule = static_cast<const FieldRule*>(GetControlReference(field));
    const ResType tag = rule != nullptr && rule->password ? kControlEditTextPasswordCFStringTag
                                                          : kControlEditTextCFStringTag;
    SetControlData(field, kControlEntireControl, tag, sizeof text, &text);
}

// Letters and digits (digits only where the rule says), and no more than the
// rule's characters; editing keys and Command keys pass.
ControlKeyFilterResult FieldKeyFilter(ControlRef field, SInt16*, SInt16* charCode,
                                      EventModifiers* modifiers) {
    // One call per UTF-16 unit: a character outside the BMP arrives as two surrogate units, both
    // of which fall through to the letter test below and are blocked.
    const SInt16 c = *charCode;
    // Command-key shortcuts and control characters (backspace, tab, return, arrows, delete) pass
    // untouched, so editing and select-all work even in a full field.
    if ((*modifiers & cmdKey) != 0 || (c >= 0 && c < 0x20) || c == 0x7F)
        return kControlKeyFilterPassKey;
    // Only installed on fields that got a rule in Initialize, so the rule is present here.
    const FieldRule* rule = static_cast<const FieldRule*>(GetControlReference(field));
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // A digit always passes this step; a letter passes only where the rule allows letters;
    // everything else, such as '-' or a space, is blocked.
    if (!digit && (rule->digitsOnly || !letter)) return kControlKeyFilterBlockKey;
    CFStringRef text = CopyFieldText(field);
    const CFIndex length = text != nullptr ? CFStringGetLength(text) : 0;
    if (text != nullptr) CFRelease(text);
    // Starts at an empty selection so a failed read counts as no selection.
    ControlEditTextSelectionRec selection = {0, 0};
    GetControlData(field, kControlEntireControl, kControlEditTextSelectionTag, sizeof selection,
                   &selection, nullptr);
    // Typing replaces the selection, so the room left is the length minus the selected units:
    // "abcdefgh" with nothing selected is 8, not below 8, so a ninth key is blocked; "abcd" with
    // 1-3 selected is 2, so the key passes.
    return length - (selection.selEnd - selection.selStart) < rule->maxChars
               ? kControlKeyFilterPassKey
               : kControlKeyFilterBlockKey;
}

// ---- The pane ----

struct Pane {
    ControlRef userID = nullptr;
    ControlRef jobType = nullptr;
    ControlRef password = nullptr;
    ControlRef useCode = nullptr;
    ControlRef code = nullptr;
    ControlRef note = nullptr;
    // Created in Initialize and disposed in Terminate after the handler is removed.
    EventHandlerUPP handlerUPP = nullptr;
    EventHandlerRef handler = nullptr;
};

// Recomputes enabled states from the popup and the checkbox; it returns early when no controls
// were built, so calls before Initialize succeeds do nothing.
void UpdateState(Pane* pane) {
    if (pane->jobType == nullptr) return;
    // Items 2 (Held) and 3 (Stored) both enable the password and the note; Normal (1) disables
    // them.
    const bool held = GetControlValue(pane->jobType) >= 2;
    (held ? EnableControl : DisableControl)(pane->password);
    (held ? EnableControl : DisableControl)(pane->note);
    (GetControlValue(pane->useCode) != 0 ? EnableControl : DisableControl)(pane->code);
}

// Runs on every command the user pane handles, so each popup choice and checkbox click refreshes
// the enabled states, and then the event goes on to the next handler.
OSStatus CommandHandler(EventHandlerCallRef callRef, EventRef event, void* userData) {
    UpdateState(static_cast<Pane*>(userData));
    return CallNextEventHandler(callRef, event);
}

// The session keeps each ticket as a CFNumber holding the ticket pointer; this unpacks it, or
// answers NULL when the key is absent or the value cannot be read as a long.
PMTicketRef SessionTicket(PMPrintSession session, CFStringRef key) {
    CFTypeRef value = nullptr;
    long ticket = 0;
    if (PMSessionGetDataFromSession(session, key, &value) != noErr ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &ticket)) {
        return nullptr;
    }
    return reinterpret_cast<PMTicketRef>(ticket);
}

// Maps the popup's 1-based value to its item text; any other value gives NULL. The caller releases
// the result.
CFStringRef CopyJobTypeText(Pane* pane) {
    CFStringRef text = nullptr;
    // The popup's items are the nib's: Normal, Held, Stored.
    static const char* const kItems[] = {"Normal", "Held", "Stored"};
    const SInt16 item = GetControlValue(pane->jobType);
    if (item >= 1 && item <= 3)
        text =
            CFStringCreateWithCString(kCFAllocatorDefault, kItems[item - 1], kCFStringEncodingUTF8);
    return text;
}

// Shows a caution alert whose message is the localized text for key, movable and placed over the
// parent window, with one beep before it runs; a failed commit therefore beeps once per alert.
void ShowAlert(CFStringRef key) {
    CFStringRef message = CopyLocalized(key);
    AlertStdCFStringAlertParamRec param;
    GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
    param.movable = true;
    param.position = kWindowAlertPositionParentWindow;
    DialogRef alert = nullptr;
    CreateStandardAlert(kAlertCautionAlert, message, nullptr, &param, &alert);
    SysBeep(1);
    RunStandardAlert(alert, nullptr, nullptr);
    CFRelease(message);
}

// Fills the pane from the print settings: only the user ID, the code checkbox and the job type are
// read back, so the password and the user code fields keep their text. A missing ticket answers
// kPMKeyNotFound.
OSStatus TicketToUI(Pane* pane, PMPrintSession session) {
    PMTicketRef settings = SessionTicket(session, CFSTR("PMPrintSettingsTicket"));
    if (settings == nullptr) return kPMKeyNotFound;
    CFStringRef text = nullptr;
    Boolean on = false;
    if (pane->userID != nullptr &&
        PMTicketGetCFString(settings, 0, 0, CFSTR("com.zelvo.pm.UserID"), &text) == noErr) {
        SetFieldText(pane->userID, text);
    }
    if (pane->useCode != nullptr &&
        PMTicketGetBoolean(settings, 0, 0, CFSTR("com.zelvo.pm.EnableUserCode"), &on) == noErr) {
        SetControlValue(pane->useCode, on ? 1 : 0);
    }
    if (pane->jobType != nullptr &&
        PMTicketGetCFString(settings, 0, 0, CFSTR("com.zelvo.pm.JobType"), &text) == noErr) {
        SInt16 item = 1;
        // Any job type text other than Held or Stored falls back to item 1, Normal.
        if (CFEqual(text, CFSTR("Held"))) item = 2;
        if (CFEqual(text, CFSTR("Stored"))) item = 3;
        SetControlValue(pane->jobType, item);
    }
    // Needed after setting the values directly, since no command event runs for them and the
    // enabled states would otherwise stay stale.
    UpdateState(pane);
    return noErr;
}

// Both checks run even when the first fails, so every problem gets its own alert in order; the
// ticket is written only when all pass.
OSStatus UIToTicket(Pane* pane, PMPrintSession session) {
    PMTicketRef settings = SessionTicket(session, CFSTR("PMPrintSettingsTicket"));
    if (settings == nullptr) return kPMKeyNotFound;
    CFStringRef userID = CopyFieldText(pane->userID);
    CFStringRef password = CopyFieldText(pane->password);
    CFStringRef code = CopyFieldText(pane->code);
    const bool useCode = pane->useCode != nullptr && GetControlValue(pane->useCode) != 0;
    bool valid = true;
    // An empty field and an unreadable one both count as a missing user ID.
    if (userID == nullptr || CFStringGetLength(userID) == 0) {
        ShowAlert(CFSTR("Enter a user ID"));
        valid = false;
    }
    // The code is required only while the checkbox is on.
    if (useCode && (code == nullptr || CFStringGetLength(code) == 0)) {
        ShowAlert(CFSTR("Enter a user code"));
        valid = false;
    }
    if (valid) {
        CFStringRef jobType = CopyJobTypeText(pane);
        // All five entries are written in this fixed order, which is the order the tests expect in
        // the options line.
        PMTicketSetCFString(settings, CFSTR(kCreator), CFSTR("com.zelvo.pm.UserID"), userID, false);
        PMTicketSetCFString(settings, CFSTR(kCreator), CFSTR("com.zelvo.pm.Password"), password,
                            false);
        PMTicketSetBoolean(settings, CFSTR(kCreator), CFSTR("com.zelvo.pm.EnableUserCode"), useCode,
                           false);
        PMTicketSetCFString(settings, CFSTR(kCreator), CFSTR("com.zelvo.pm.UserCode"), code, false);
        PMTicketSetCFString(settings, CFSTR(kCreator), CFSTR("com.zelvo.pm.JobType"), jobType,
                            false);
        CFRelease(jobType);
    }
    // The three copies are released on both paths, valid or not.
    for (CFStringRef copy : {userID, password, code}) {
        if (copy != nullptr) CFRelease(copy);
    }
    return valid ? noErr : kStayInPaneErr;
}

// Appends the localized title always and the value only when it is not NULL, which is how the
// titles array can end up longer than the values; it takes ownership of value and releases it.
void AppendPair(CFMutableArrayRef titles, CFMutableArrayRef values, CFStringRef titleKey,
                CFStringRef value) {
    CFStringRef title = CopyLocalized(titleKey);
    CFArrayAppendValue(titles, title);
    CFRelease(title);
    if (value != nullptr) {
        CFArrayAppendValue(values, value);
        CFRelease(value);
    }
}

// ---- The interface table ----

struct Interface {
    PlugInIntfVTable* vtable;
    UInt32 refCount;
};

// Retain and Release share one count per object made by QueryInterface.
OSStatus Retain(PMPlugInHeaderInterface* object) {
    ++reinterpret_cast<Interface*>(object)->refCount;
    return noErr;
}

// Clears the caller's pointer before the count drops, and frees the table and the struct together
// when it reaches zero; a NULL object is only cleared.
OSStatus Release(PMPlugInHeaderInterface** objectPtr) {
    auto* interface = reinterpret_cast<Interface*>(*objectPtr);
    *objectPtr = nullptr;
    if (interface != nullptr && --interface->refCount == 0) {
        std::free(interface->vtable);
        std::free(interface);
    }
    return noErr;
}

// The version pdehost prints as api=1.0/1.0.
OSStatus GetAPIVersion(PMPlugInHeaderInterface*, PMPlugInAPIVersion* version) {
    *version = {1, 0, 1, 0};
    return noErr;
}

// A steered failure returns before a Pane is made, so there is no context, and the host then has
// no pane to initialize or terminate.
OSStatus Prologue(PMPDEContext* context, OSType* creator, CFStringRef* userOptionKind,
                  CFStringRef* title, UInt32* maxH, UInt32* maxV) {
    const OSStatus steered = SteeredResult("prologue", noErr);
    if (steered != noErr) return steered;
    *creator = kJobLogSignature;
    *userOptionKind = CFSTR("com.zelvo.test.pdehost.FixtureKind");
    *title = CopyLocalized(CFSTR("Fixture"));
    *maxH = 300;
    *maxV = 200;
    *context = reinterpret_cast<PMPDEContext>(new Pane());
    return noErr;
}

// Builds the controls only for the printer whose make-and-model name is exactly "Fixture Printer";
// a missing printer info ticket or any other name answers kNoContextErr with no controls.
OSStatus Initialize(PMPDEContext context, PMPDEFlags*, PMPDERef, ControlRef userPane,
                    PMPrintSession session) {
    auto* pane = reinterpret_cast<Pane*>(context);
    PMTicketRef printerInfo = SessionTicket(session, CFSTR("PMPrinterInfoTicket"));
    CFStringRef model = nullptr;
    if (printerInfo == nullptr ||
        PMTicketGetCFString(printerInfo, 0, 0,
                            CFSTR("com.apple.print.PrinterInfo.PMMakeAndModelName"),
                            &model) != noErr ||
        !CFEqual(model, CFSTR("Fixture Printer"))) {
        return kNoContextErr;
    }
    IBNibRef nib = nullptr;
    WindowRef window = nullptr;
    // When the nib or its window cannot be made, the pane reports success but stays without
    // controls.
    if (CreateNibReferenceWithCFBundle(OwnBundle(), CFSTR("Fixture"), &nib) != noErr) return noErr;
    if (CreateWindowFromNib(nib, CFSTR("Window"), &window) != noErr) {
        DisposeNibReference(nib);
        return noErr;
    }
    struct {
        SInt32 id;
        ControlRef* field;
        const FieldRule* rule;
    } const controls[] = {{kUserIDEditTextID, &pane->userID, &kUserIDRule},
                          {kJobTypePopupID, &pane->jobType, nullptr},
                          {kPasswordEditTextID, &pane->password, &kPasswordRule},
                          {kEnableUserCodeCheckBoxID, &pane->useCode, nullptr},
                          {kUserCodeEditTextID, &pane->code, &kCodeRule},
                          {kNoteID, &pane->note, nullptr}};
    // Each control is found by the shared signature and its ID; only the text fields get a rule as
    // their reference and the key filter.
    for (const auto& control : controls) {
        const ControlID id = {kJobLogSignature, control.id};
        GetControlByID(window, &id, control.field);
        if (control.rule == nullptr || *control.field == nullptr) continue;
        SetControlReference(*control.field, const_cast<FieldRule*>(control.rule));
        ControlKeyFilterUPP filter = FieldKeyFilter;
        SetControlData(*control.field, kControlEditTextPart, kControlEditTextKeyFilterTag,
                       sizeof filter, &filter);
    }
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    ControlRef child = nullptr;
    while (GetIndexedSubControl(root, 1, &child) == noErr) EmbedControl(child, userPane);
    pane->handlerUPP = NewEventHandlerUPP(CommandHandler);
    const EventTypeSpec commands = {kEventClassCommand, kEventCommandProcess};
    // Installed on the user pane, so commands from the popup and the checkbox inside it reach
    // CommandHandler with this pane as its data.
    InstallEventHandler(GetControlEventTarget(userPane), pane->handlerUPP, 1, &commands, pane,
                        &pane->handler);
    // The window is only a carrier for the nib's controls; they now live in the user pane, so the
    // window and the nib can go.
    DisposeWindow(window);
    DisposeNibReference(nib);
    // Fills the fresh controls from the current print settings, so a dialog opened again shows the
    // last committed values.
    TicketToUI(pane, session);
    return noErr;
}

OSStatus Sync(PMPDEContext context, PMPrintSession session, Boolean towardsPane) {
    auto* pane = reinterpret_cast<Pane*>(context);
    // TicketToUI runs before the steering is looked up, so a steered reload still fills the pane
    // and only its result is replaced.
    if (towardsPane) return SteeredResult("reload", TicketToUI(pane, session));
    // Towards the ticket is the commit, which may answer kStayInPaneErr after its alerts.
    return UIToTicket(pane, session);
}

OSStatus GetSummaryText(PMPDEContext context, CFArrayRef* titleArray, CFArrayRef* summaryArray) {
    auto* pane = reinterpret_cast<Pane*>(context);
    *titleArray = nullptr;
    *summaryArray = nullptr;
    // The uneven mode skips the code steering so its summary is still built.
    if (!SteeredUnevenSummary()) {
        const OSStatus steered = SteeredResult("summary", noErr);
        if (steered != noErr) return steered;
    }
    // Both arrays go to the caller, who releases them; with no controls they stay empty.
    CFMutableArrayRef titles = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    CFMutableArrayRef values = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    if (pane->jobType != nullptr) {
        AppendPair(titles, values, CFSTR("Job Type"), CopyJobTypeText(pane));
        AppendPair(titles, values, CFSTR("User ID"), CopyFieldText(pane->userID));
        // The user code pair is listed only while the checkbox is on.
        if (GetControlValue(pane->useCode) != 0)
            AppendPair(titles, values, CFSTR("User Code"), CopyFieldText(pane->code));
        if (SteeredUnevenSummary()) AppendPair(titles, values, CFSTR("Note"), nullptr);
    }
    *titleArray = titles;
    *summaryArray = values;
    return noErr;
}

OSStatus Open(PMPDEContext context) {
    auto* pane = reinterpret_cast<Pane*>(context);
    UpdateState(pane);
    // Focus goes to the user ID field on every open, which is why the tests see focus=1 right
    // after opening.
    if (pane->userID != nullptr)
        SetKeyboardFocus(GetControlOwner(pane->userID), pane->userID, kControlEditTextPart);
    return SteeredResult("open", noErr);
}

OSStatus Close(PMPDEContext) {
    return SteeredResult("close", noErr);
}

// The status the host passes is not used; the handler is removed before its UPP is disposed, and
// the Pane goes with it.
OSStatus Terminate(PMPDEContext context, OSStatus) {
    auto* pane = reinterpret_cast<Pane*>(context);
    if (pane->handler != nullptr) RemoveEventHandler(pane->handler);
    if (pane->handlerUPP != nullptr) DisposeEventHandlerUPP(pane->handlerUPP);
    delete pane;
    return noErr;
}

// ---- The instance ----

struct Instance : FixtureInstance {
    bool offersDialogExtension;
};

HRESULT QueryInterface(void* self, REFIID iid, LPVOID* out) {
    auto* instance = static_cast<Instance*>(self);
    CFUUIDRef requested = CFUUIDCreateFromUUIDBytes(kCFAllocatorDefault, iid);
    CFUUIDRef dialogExtension =
        CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kPDEInterfaceIDString));
    HRESULT result = E_NOINTERFACE;
    *out = nullptr;
    // IUnknown is answered by the shared fixture code, for both factories.
    if (FixtureAnswersUnknown(self, requested, out)) {
        result = S_OK;
    } else if (instance->offersDialogExtension && CFEqual(requested, dialogExtension)) {
        // Each query for the dialog extension makes a new interface object with its own table and
        // a count of 1, which the caller's Release frees.
        auto* interface = static_cast<Interface*>(std::calloc(1, sizeof(Interface)));
        interface->vtable =
            static_cast<PlugInIntfVTable*>(std::calloc(1, sizeof(PlugInIntfVTable)));
        *interface->vtable = {{Retain, Release, GetAPIVersion},
                              Prologue,
                              Initialize,
                              Sync,
                              GetSummaryText,
                              Open,
                              Close,
                              Terminate};
        interface->refCount = 1;
        *out = interface;
        result = S_OK;
    }
    // Both UUIDs are released on every path before returning.
    CFRelease(dialogExtension);
    CFRelease(requested);
    return result;
}

// Answers NULL for any type other than the dialog-extension plug-in type, so neither factory makes
// instances for other types.
void* MakeInstance(CFUUIDRef typeID, const char* factoryID, bool offersDialogExtension) {
    CFUUIDRef ourType = CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kPDEPlugInTypeIDString));
    const bool wanted = CFEqual(typeID, ourType);
    CFRelease(ourType);
    if (!wanted) return nullptr;
    auto* instance =
        static_cast<Instance*>(NewFixtureInstance(sizeof(Instance), factoryID, QueryInterface));
    instance->offersDialogExtension = offersDialogExtension;
    return instance;
}

}  // namespace

// Exported with C linkage and default visibility so the plug-in loader can find the factory by its
// plain name.
extern "C" __attribute__((visibility("default"))) void* FixturePaneFactory(CFAllocatorRef,
                                                                           CFUUIDRef typeID) {
    return MakeInstance(typeID, kFactoryID, true);
}

// The same factory shape for an instance that answers IUnknown only, as a bundle offering no
// dialog extension would.
extern "C" __attribute__((visibility("default"))) void* FixtureUnknownOnlyFactory(
    CFAllocatorRef, CFUUIDRef typeID) {
    return MakeInstance(typeID, kUnknownOnlyFactoryID, false);
}
