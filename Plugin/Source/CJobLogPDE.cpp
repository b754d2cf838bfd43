// CJobLogPDE: the Job Log pane: its entry functions, its controls built from
// the nib "JobLog", the enabled state that follows the job type, the
// exchange with the print-settings ticket, the summary, and the job rules.
#include "CJobLogPDE.h"

#include <new>

#include "CPluginData.h"
#include "ClientTimeZone.h"
#include "JobLogControls.h"

namespace {

// Results given to the print dialog.
const OSStatus kInvalidPDEContext = -9530;  // no pane for this printer
const OSStatus kDontSwitchPane = -9531;     // a test failed: the user stays in the pane

// What the prologue tells the print dialog.
#define kJobLogPDEKindIDString "com.zelvo.print.pde.JobLogKind38RPqez"
// Handed back through the prologue's maxH and maxV as the pane's largest size.
const UInt32 kMaxH = 150;
const UInt32 kMaxV = 270;

// Print settings written with this creator (the text fields' own keys are
// in their table, GetFields); printer information read.
#define kCreator CFSTR(TICKET_CREATOR)
#define kEnableUserCodeKey CFSTR(TICKET_ENABLE_USER_CODE)
#define kJobTypeKey CFSTR(OPTION_JOB_TYPE)
#define kTimeZoneKey CFSTR(OPTION_TIME_ZONE)
// Read from the printer information ticket in ReadModel and matched exactly against each model's
// "ModelName" in PluginData.plist.
#define kMakeAndModelKey CFSTR("com.apple.print.PrinterInfo.PMMakeAndModelName")

// Pairs the pane's signature with a number from JobLogControls.h; both the edit texts' Attach and
// FindControl look controls up by this ID.
ControlID JobLogControlID(SInt32 id) {
    ControlID controlID = {kJobLogSignature, id};
    return controlID;
}

// NULL stands for a control the window lacks, and later code treats a NULL reference as no
// control.
ControlRef FindControl(WindowRef window, SInt32 id) {
    const ControlID controlID = JobLogControlID(id);
    ControlRef control = NULL;
    if (GetControlByID(window, &controlID, &control) != noErr) return NULL;
    return control;
}

void SetEnabled(ControlRef control, Boolean enabled) {
    if (enabled)
        EnableControl(control);
    else
        DisableControl(control);
}

// NULL counts as empty because CopyTextAsCFString gives NULL when the field is unattached or its
// text cannot be read.
Boolean IsEmpty(CFStringRef text) {
    return text == NULL || CFStringGetLength(text) == 0;
}

// The row of the item (the job types' one table); any item that names no
// job type is Normal Print.
const JobType& JobTypeOf(SInt16 item) {
    return *jobTypeOfMenuItem(item);
}

// The texts of each row as constant strings, which CFSTR makes of literals
// alone: the table's own, through its X macro.
struct JobTypeTexts {
    SInt16 item;
    CFStringRef ticketValue;
    CFStringRef summaryKey;
    CFStringRef summaryNote;
};

// Takes four of each row's twelve columns (item, value, name, summaryNote) and ignores the rest,
// so kJobTypeTexts has one entry per row, in the table's order. The row's name becomes the
// localization key of its summary text.
#define JOB_TYPE_TEXTS(code, item, keyword, value, name, takesPassword, isStored, needsFileName, \
                       needsDocumentServer, userIDTest, passwordTest, summaryNote)               \
    {item, CFSTR(value), CFSTR(name), CFSTR(summaryNote)},
const JobTypeTexts kJobTypeTexts[] = {JOB_TYPE_ROWS(JOB_TYPE_TEXTS)};
#undef JOB_TYPE_TEXTS

// Normalizes the item through JobTypeOf first, so an item that names no job type (0, or 9) is
// looked up as Normal Print's menu item. If no entry matches, the first entry is used.
const JobTypeTexts& TextsOf(SInt16 item) {
    const SInt16 known = JobTypeOf(item).menu_item;
    for (const JobTypeTexts& texts : kJobTypeTexts) {
        if (texts.item == known) return texts;
    }
    return kJobTypeTexts[0];
}

// Only a real CFBoolean counts. A missing key, or a string or number such as 1, gives false.
Boolean ModelCapability(CFDictionaryRef modelInfo, CFStringRef key) {
    CFTypeRef value = CFDictionaryGetValue(modelInfo, key);
    if (value == NULL || CFGetTypeID(value) != CFBooleanGetTypeID()) return false;
    return CFBooleanGetValue(static_cast<CFBooleanRef>(value));
}

}  // namespace

// ---- Entry functions ----

void* JobLogPluginFactory(CFAllocatorRef allocator, CFUUIDRef reqTypeID) {
    // Hands over JobLogPrologue, which the dialog-extension interface calls to make the pane.
    return PluginFactory(allocator, reqTypeID, CFSTR(kJobLogPDEFactoryIDString), JobLogPrologue);
}

OSStatus JobLogPrologue(PMPDEContext* context, OSType* creator, CFStringRef* userOptionKind,
                        CFStringRef* title, UInt32* maxH, UInt32* maxV) {
    // Every out pointer must be given; otherwise no pane is made.
    if (context == NULL || creator == NULL || userOptionKind == NULL || title == NULL ||
        maxH == NULL || maxV == NULL) {
        return kInvalidPDEContext;
    }
    // nothrow new gives NULL instead of throwing when memory runs out, and that NULL becomes
    // kInvalidPDEContext.
    CJobLogPDE* pane = new (std::nothrow) CJobLogPDE();
    if (pane == NULL) return kInvalidPDEContext;

    *creator = 0;
    *userOptionKind = CFSTR(kJobLogPDEKindIDString);
    *maxH = kMaxH;
    *maxV = kMaxV;

    // CopyLocalizedString falls back to the key itself, so this is NULL only when the bundle was
    // not found.
    CFStringRef titleRef =
        pane->CopyLocalizedString(CFSTR("Job Log"), CFSTR("The text of the popup menu"));
    if (titleRef == NULL) {
        // No context reaches the caller on this path, so the pane is deleted here. The other
        // outputs are already written but go with a failing result.
        delete pane;
        return kInvalidPDEContext;
    }
    *title = titleRef;  // the caller's now
    *context = reinterpret_cast<PMPDEContext>(static_cast<CPDEPlugin*>(pane));
    return noErr;
}

// ---- Construction ----

CJobLogPDE::CJobLogPDE()
    : CPDEPlugin(CFSTR(kJobLogPDEBundleIDString)),
      mEnableUserCodeCtrl(NULL),
      mJobTypeCtrl(NULL),
      mPasswordLabelCtrl(NULL),
      mUserCodeLabelCtrl(NULL),
      mPasswordNoteCtrl(NULL),
      mFileNameLabelCtrl(NULL),
      mJobTypeMenuCtrl(NULL),
      mHasDocumentServer(false),
      mLongPasswordSupport(false),
      mCommandHandlerUPP(NewEventHandlerUPP(CommandHandler)),
      mCommandHandlerRef(NULL) {}

CJobLogPDE::~CJobLogPDE() {
    // The print dialog keeps the user pane; its commands must not reach us.
    if (mCommandHandlerRef != NULL) RemoveEventHandler(mCommandHandlerRef);
    // The UPP is disposed only after the handler that uses it has been removed.
    if (mCommandHandlerUPP != NULL) DisposeEventHandlerUPP(mCommandHandlerUPP);
}

// The order matters. ReadModel sets the capabilities that GetFields and the choice of nib window
// depend on. Controls are found while they are still in the nib window, then moved, and any left
// behind are forgotten before DisposeWindow destroys them.
OSStatus CJobLogPDE::CreateUI(PMPDEFlags* /*flags*/, PMPDERef /*ref*/, ControlRef parentUserPane,
                              PMPrintSession printSession) {
    // A printer whose model is absent from PluginData.plist gets no pane.
    if (!ReadModel(printSession)) return kInvalidPDEContext;  // not a printer of ours

    // A bundle without its nib gives an empty pane.
    IBNibRef nibRef = NULL;
    if (CreateNibReferenceWithCFBundle(GetMainBundle(), CFSTR("JobLog"), &nibRef) != noErr)
        return noErr;
    WindowRef nibWindow = NULL;
    // Models with a document server use the nib's "Window-MFP" window; others use "Window".
    if (CreateWindowFromNib(nibRef, mHasDocumentServer ? CFSTR("Window-MFP") : CFSTR("Window"),
                            &nibWindow) != noErr) {
        DisposeNibReference(nibRef);
        return noErr;
    }

    // GetFields is built after ReadModel, so the password's maximum length reflects
    // mLongPasswordSupport.
    const Fields fields = GetFields();
    FindControls(nibWindow, fields);
    // The note is set while mPasswordNoteCtrl still refers to the control found in the nib window.
    ShowLongPasswordNote();
    EmbedControlsFromNib(nibWindow, parentUserPane);
    // Anything EmbedControlsFromNib did not move still belongs to nibWindow and dies at
    // DisposeWindow, so references to it are cleared first.
    ForgetControlsLeftIn(nibWindow, fields);
    InstallCommandHandler(parentUserPane);

    DisposeWindow(nibWindow);
    DisposeNibReference(nibRef);

    // Its result is ignored: without a settings ticket the controls keep the nib's values.
    TicketToUI(printSession);
    return noErr;
}

// Returns false when the printer information ticket, its make-and-model name or the model's entry
// is missing. The capabilities change only on success.
Boolean CJobLogPDE::ReadModel(PMPrintSession printSession) {
    CPluginData pluginData(GetMainBundle());
    PMTicketRef printerInfo = NULL;
    if (GetTicketFromSession(printSession, CFSTR("PMPrinterInfoTicket"), &printerInfo) != noErr)
        return false;
    CFStringRef modelNameRef = NULL;  // borrowed from the ticket
    if (PMTicketGetCFString(printerInfo, 0, 0, kMakeAndModelKey, &modelNameRef) != noErr)
        return false;
    // modelInfoRef is borrowed from pluginData, so both capabilities are copied out before
    // pluginData is destroyed on return.
    CFDictionaryRef modelInfoRef = pluginData.GetModelInfo(modelNameRef);
    if (modelInfoRef == NULL) return false;
    mHasDocumentServer = ModelCapability(modelInfoRef, CFSTR("HasDocumentServer"));
    mLongPasswordSupport = ModelCapability(modelInfoRef, CFSTR("LongPasswordSupport"));
    return true;
}

// CheckEntries and WriteEntries index this array by kUserIDField and the other field constants, so
// the rows' order is tied to those constants.
CJobLogPDE::Fields CJobLogPDE::GetFields() {
    SInt16 minPasswordLen = 0, maxPasswordLen = 0;
    GetMinMaxPasswordLen(&minPasswordLen, &maxPasswordLen);
    return {{
        {&mUserIDEditText, kUserIDEditTextID, CEditText::AlphaNumericFilter, 0, USER_ID_MAX_LENGTH,
         CFSTR(OPTION_USER_ID), CFSTR("Enter a valid User ID"),
         CFSTR("Alert-Displayed when user ID is invalid.")},
        {&mPasswordEditText, kPasswordEditTextID, CEditText::NumericFilter, minPasswordLen,
         maxPasswordLen, CFSTR(OPTION_PASSWORD), CFSTR("Enter a valid Password"),
         CFSTR("Alert-Displayed when password is invalid.")},
        {&mUserCodeEditText, kUserCodeEditTextID, CEditText::NumericFilter, 0, USER_CODE_MAX_LENGTH,
         CFSTR(OPTION_USER_CODE), CFSTR("Enter a valid User Code"),
         CFSTR("Alert-Displayed when user code is invalid.")},
        {&mFileNameEditText, kFileNameEditTextID, CEditText::AlphaNumericFilter, 0,
         FILE_NAME_MAX_LENGTH, CFSTR(OPTION_FILE_NAME), CFSTR("Enter a valid File Name"),
         CFSTR("Alert-Displayed when file name is invalid.")},
    }};
}

// Each entry points at a member, so writing through ref fills or clears that member. FindControls
// and ForgetControlsLeftIn both walk this list.
CJobLogPDE::OtherControls CJobLogPDE::GetOtherControls() {
    return {{
        {&mJobTypeCtrl, kJobTypePopupID},
        {&mEnableUserCodeCtrl, kEnableUserCodeCheckBoxID},
        {&mPasswordLabelCtrl, kPasswordLabelID},
        {&mUserCodeLabelCtrl, kUserCodeLabelID},
        {&mFileNameLabelCtrl, kFileNameLabelID},
        {&mPasswordNoteCtrl, kPasswordNoteID},
    }};
}

void CJobLogPDE::FindControls(WindowRef nibWindow, const Fields& fields) {
    // Typing and pasting are held to what the field's value may be.
    for (const JobLogField& field : fields) {
        // A failed Attach is not reported; the field just stays without a control.
        field.editText->Attach(nibWindow, JobLogControlID(field.controlID));
        field.editText->SetKeyFilter(field.filter);
        field.editText->SetMaxChars(field.maxChars);
    }

    for (const OtherControl& control : GetOtherControls())
        *control.ref = FindControl(nibWindow, control.id);
    mJobTypeMenuCtrl = GetControlPopupMenuHandle(mJobTypeCtrl);
}

// Only with long-password support; otherwise the note keeps the nib's text.
void CJobLogPDE::ShowLongPasswordNote() {
    if (!mLongPasswordSupport || mPasswordNoteCtrl == NULL) return;
    CFStringRef stringRef =
        CopyLocalizedString(CFSTR("4-8 digits"), CFSTR("A note for the password."));
    if (stringRef == NULL) return;
    // The CFString tag takes the address of the reference, hence &stringRef and sizeof(stringRef).
    SetControlData(mPasswordNoteCtrl, kControlEntireControl, kControlStaticTextCFStringTag,
                   sizeof(stringRef), &stringRef);
    CFRelease(stringRef);
}

void CJobLogPDE::InstallCommandHandler(ControlRef parentUserPane) {
    // CreateUI can run again. Removing the old handler first keeps each command to one
    // UpdateUIState call.
    if (mCommandHandlerRef != NULL) {  // built once more: one handler is enough
        RemoveEventHandler(mCommandHandlerRef);
        mCommandHandlerRef = NULL;
    }
    const EventTypeSpec eventSpec = {kEventClassCommand, kEventCommandProcess};
    // Installed on the parent user pane with this object as user data, which CommandHandler casts
    // back.
    if (InstallEventHandler(GetControlEventTarget(parentUserPane), mCommandHandlerUPP, 1,
                            &eventSpec, this, &mCommandHandlerRef) != noErr) {
        mCommandHandlerRef = NULL;
    }
}

void CJobLogPDE::ForgetControlsLeftIn(WindowRef nibWindow, const Fields& fields) {
    for (const JobLogField& field : fields) {
        ControlRef control = field.editText->GetControlRef();
        // An edit text whose control stayed in the nib window is detached, so nothing touches it
        // after DisposeWindow.
        if (control != NULL && GetControlOwner(control) == nibWindow) field.editText->Detach();
    }
    for (const OtherControl& control : GetOtherControls()) {
        if (*control.ref != NULL && GetControlOwner(*control.ref) == nibWindow) *control.ref = NULL;
    }
    // The menu handle came from the popup, so it goes when the popup does.
    if (mJobTypeCtrl == NULL) mJobTypeMenuCtrl = NULL;
}

// ---- Showing the pane ----

OSStatus CJobLogPDE::OnOpenUI() {
    // The enabled state is refreshed before the user ID field takes the keyboard focus.
    UpdateUIState();
    ControlRef controlRef = mUserIDEditText.GetControlRef();
    if (controlRef != NULL)
        SetKeyboardFocus(GetControlOwner(controlRef), controlRef, kControlEditTextPart);
    return noErr;
}

OSStatus CJobLogPDE::OnCloseUI() {
    return noErr;
}

void CJobLogPDE::UpdateUIState() {
    // The job type's row decides whether the password and file name, with their labels, are
    // usable. The user code follows only its check box.
    const JobType& jobType = JobTypeOf(GetControlValue(mJobTypeCtrl));
    SetEnabled(mPasswordEditText.GetControlRef(), jobType.takes_password);
    SetEnabled(mPasswordLabelCtrl, jobType.takes_password);
    SetEnabled(mFileNameEditText.GetControlRef(), jobType.needs_file_name);
    SetEnabled(mFileNameLabelCtrl, jobType.needs_file_name);

    const Boolean userCode = GetControlValue(mEnableUserCodeCtrl) != 0;
    SetEnabled(mUserCodeEditText.GetControlRef(), userCode);
    SetEnabled(mUserCodeLabelCtrl, userCode);

    Draw1Control(mUserIDEditText.GetControlRef());
    // Removes any mark from the popup menu's first item (0 is no mark).
    SetItemMark(mJobTypeMenuCtrl, 1, 0);
}

// Every command processed at the user pane, such as a popup choice or a check-box click,
// re-derives the enabled state. The event then passes on, so the usual handling still happens.
OSStatus CJobLogPDE::CommandHandler(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                    void* inUserData) {
    static_cast<CJobLogPDE*>(inUserData)->UpdateUIState();
    return CallNextEventHandler(inHandlerCallRef, inEvent);
}

// ---- The print-settings ticket ----

OSStatus CJobLogPDE::TicketToUI(PMPrintSession session) {
    PMTicketRef settingsRef = NULL;
    const OSStatus err =
        GetTicketFromSession(session, CFSTR("PMPrintSettingsTicket"), &settingsRef);
    // Without a settings ticket nothing is read and the error goes back to the dialog.
    if (err != noErr) return err;

    for (const JobLogField& field : GetFields()) ReadField(settingsRef, field);
    Boolean enableUserCode = false;
    // The check box changes only when the ticket holds the key.
    if (PMTicketGetBoolean(settingsRef, 0, 0, kEnableUserCodeKey, &enableUserCode) == noErr) {
        SetControlValue(mEnableUserCodeCtrl, enableUserCode ? 1 : 0);
    }
    CFStringRef value = NULL;  // borrowed from the ticket
    if (PMTicketGetCFString(settingsRef, 0, 0, kJobTypeKey, &value) == noErr) {
        // Text that names no job type comes back as Normal Print.
        SInt16 item = GetJobTypeAsMenuItem(value);
        // A job type this printer's menu does not offer (Document Server without
        // a document server) is Normal Print, not whatever item is last.
        if (item > GetControlMaximum(mJobTypeCtrl)) item = kJobTypeNormalPrint;
        SetControlValue(mJobTypeCtrl, item);
    }

    UpdateUIState();
    return noErr;
}

// Uses the field's own length bounds and filter, the same ones that limit typing.
Boolean CJobLogPDE::KeepsRule(const JobLogField& field, CFStringRef text) {
    return IsValidCode(text, field.minChars, field.maxChars, field.filter);
}

// A stored value that breaks its rule empties the field; a missing one
// leaves the field as it is. Ticket strings are borrowed.
void CJobLogPDE::ReadField(PMTicketRef settingsRef, const JobLogField& field) {
    CFStringRef value = NULL;
    if (PMTicketGetCFString(settingsRef, 0, 0, field.ticketKey, &value) != noErr) return;
    // A stored value that breaks the rule leaves the field empty rather than showing a value that
    // could not be committed.
    field.editText->SetText(KeepsRule(field, value) ? value : CFSTR(""));
}

// Owns the copied texts and releases them when it goes out of scope; copying is deleted so no text
// is released twice.
struct CJobLogPDE::Entries {
    Entries() = default;
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    ~Entries() {
        for (CFStringRef text : texts) {
            if (text != NULL) CFRelease(text);
        }
    }
    SInt16 jobType = kJobTypeNormalPrint;
    Boolean enableUserCode = false;
    // Each field's text as the commit copied it; NULL for a field the commit
    // did not reach (the password after a failed user ID, the file name
    // after any failure).
    CFStringRef texts[kFieldCount] = {};
};

// The beep sounds even when the message or the alert cannot be made. The alert is modal, placed
// over the parent window, with a caution icon.
void CJobLogPDE::ShowAlert(CFStringRef messageKey, CFStringRef comment) {
    AlertStdCFStringAlertParamRec param;
    GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
    param.movable = true;
    param.position = kWindowAlertPositionParentWindow;
    CFStringRef message = CopyLocalizedString(messageKey, comment);
    DialogRef alert = NULL;
    // With no message, no alert is created and only the beep remains.
    if (message != NULL &&
        CreateStandardAlert(kAlertCautionAlert, message, NULL, &param, &alert) != noErr) {
        alert = NULL;
    }
    SysBeep(1);
    if (alert != NULL) RunStandardAlert(alert, NULL, NULL);
    if (message != NULL) CFRelease(message);
}

OSStatus CJobLogPDE::UIToTicket(PMPrintSession session) {
    PMTicketRef settingsRef = NULL;
    const OSStatus err =
        GetTicketFromSession(session, CFSTR("PMPrintSettingsTicket"), &settingsRef);
    if (err != noErr) return err;

    // All or nothing: after a failed test the ticket keeps what it held.
    const Fields fields = GetFields();
    Entries entries;
    // The ticket is written only when every test passed; otherwise kDontSwitchPane keeps the user
    // in the pane.
    if (!CheckEntries(fields, &entries)) return kDontSwitchPane;
    WriteEntries(settingsRef, fields, entries);
    return noErr;
}

// The user ID first; the password only after a good user ID; the user code
// whatever failed before; the file name only when everything else passed.
Boolean CJobLogPDE::CheckEntries(const Fields& fields, Entries* entries) {
    entries->jobType = GetControlValue(mJobTypeCtrl);
    const JobType& jobType = JobTypeOf(entries->jobType);
    // How strictly the user ID is tested, and later the password, comes from the job type's row.
    Boolean valid =
        CheckField(fields[kUserIDField], jobType.pane_user_id_test, &entries->texts[kUserIDField]);
    if (valid) {
        valid = CheckField(fields[kPasswordField], jobType.pane_password_test,
                           &entries->texts[kPasswordField]);
    }
    // Only the low eight bits of the check box's value count: 1 is on, 0 is off.
    entries->enableUserCode = (GetControlValue(mEnableUserCodeCtrl) & 0xFF) != 0;
    // This test runs even after an earlier failure. An empty required user ID with a bad user code
    // therefore gives two alerts in one commit, and the file name is not tested.
    if (!CheckField(fields[kUserCodeField],
                    entries->enableUserCode ? PANE_KEEPS_RULE : PANE_NOT_TESTED,
                    &entries->texts[kUserCodeField])) {
        valid = false;
    }
    if (valid) {
        valid =
            CheckField(fields[kFileNameField], PANE_KEEPS_RULE, &entries->texts[kFileNameField]);
    }
    return valid;
}

Boolean CJobLogPDE::CheckField(const JobLogField& field, PaneFieldTest test, CFStringRef* text) {
    *text = field.editText->CopyTextAsCFString();  // NULL counts as empty
    Boolean valid = true;
    switch (test) {
        case PANE_NOT_TESTED: break;
        case PANE_NOT_EMPTY: valid = !IsEmpty(*text); break;
        case PANE_KEEPS_RULE: valid = KeepsRule(field, *text); break;
        // Empty text passes here; other text must keep the rule.
        case PANE_KEEPS_RULE_WHEN_GIVEN: valid = IsEmpty(*text) || KeepsRule(field, *text); break;
    }
    if (!valid) ShowAlert(field.alertKey, field.alertComment);
    return valid;
}

void CJobLogPDE::WriteEntries(PMTicketRef settingsRef, const Fields& fields,
                              const Entries& entries) {
    // In the order the printing system passes them on: the user code's
    // switch before the user code.
    const auto writeText = [&](int field) {
        // A field whose text could not be copied keeps the ticket's previous value.
        if (entries.texts[field] != NULL) {
            PMTicketSetCFString(settingsRef, kCreator, fields[field].ticketKey,
                                entries.texts[field], false);
        }
    };
    writeText(kUserIDField);
    writeText(kPasswordField);
    // The switch is always written, whereas each text is written only when present.
    PMTicketSetBoolean(settingsRef, kCreator, kEnableUserCodeKey, entries.enableUserCode, false);
    writeText(kUserCodeField);
    writeText(kFileNameField);
    PMTicketSetCFString(settingsRef, kCreator, kJobTypeKey, GetJobTypeAsCFString(entries.jobType),
                        false);
    // Written on every successful commit; left out when the local time cannot be had.
    CFStringRef timeZoneRef = CreateClientTimeZoneString();
    if (timeZoneRef != NULL) {
        PMTicketSetCFString(settingsRef, kCreator, kTimeZoneKey, timeZoneRef, false);
        CFRelease(timeZoneRef);
    }
}

// ---- The summary ----

CFStringRef CJobLogPDE::CopyJobTypeSummary(SInt16 menuItemNo) {
    const JobTypeTexts& texts = TextsOf(menuItemNo);
    return CopyLocalizedString(texts.summaryKey, texts.summaryNote);
}

// Takes ownership of value and releases it on every path. A pair is appended only when the title
// is available, so both arrays stay the same length. A NULL value shows as empty text.
void CJobLogPDE::AppendSummaryPair(CFMutableArrayRef titleArray, CFMutableArrayRef summaryArray,
                                   CFStringRef titleKey, CFStringRef comment, CFStringRef value) {
    CFStringRef title = CopyLocalizedString(titleKey, comment);
    if (title != NULL) {
        CFArrayAppendValue(titleArray, title);
        CFRelease(title);
        CFArrayAppendValue(summaryArray, value != NULL ? value : CFSTR(""));
    }
    if (value != NULL) CFRelease(value);
}

OSStatus CJobLogPDE::GetSummaryText(CFMutableArrayRef titleArray, CFMutableArrayRef summaryArray) {
    // The controls as they stand, not the ticket; the password never shows.
    const SInt16 menuItemNo = GetControlValue(mJobTypeCtrl);
    AppendSummaryPair(titleArray, summaryArray, CFSTR("Job Type"), CFSTR("Summary-Job Type"),
                      CopyJobTypeSummary(menuItemNo));
    // The file name shows only for job types that use it, as in UpdateUIState.
    if (JobTypeOf(menuItemNo).needs_file_name) {
        AppendSummaryPair(titleArray, summaryArray, CFSTR("File Name"), CFSTR("Summary-File Name"),
                          mFileNameEditText.CopyTextAsCFString());
    }
    AppendSummaryPair(titleArray, summaryArray, CFSTR("User ID"), CFSTR("Summary-User ID"),
                      mUserIDEditText.CopyTextAsCFString());
    // The user code shows only while its check box is on.
    if (GetControlValue(mEnableUserCodeCtrl) != 0) {
        AppendSummaryPair(titleArray, summaryArray, CFSTR("User Code"), CFSTR("Summary-User Code"),
                          mUserCodeEditText.CopyTextAsCFString());
    }
    return noErr;
}

// ---- Job rules ----

CFStringRef CJobLogPDE::GetJobTypeAsCFString(SInt16 menuItemNo) {
    // A constant string from the table; callers must not release it.
    return TextsOf(menuItemNo).ticketValue;
}

// The comparison is exact and case-sensitive (options 0), so "normal" differs from "Normal".
SInt16 CJobLogPDE::GetJobTypeAsMenuItem(CFStringRef stringRef) {
    if (stringRef == NULL) return kJobTypeNormalPrint;
    for (const JobTypeTexts& texts : kJobTypeTexts) {
        if (CFStringCompare(stringRef, texts.ticketValue, 0) == kCFCompareEqualTo)
            return texts.item;
    }
    return kJobTypeNormalPrint;  // any text that names no job type
}

// A bound of -1 means no bound on that side. With 0 and 8 and NumericFilter, "1234" passes, "12a"
// fails at the filter and a nine-digit text fails on length. Any bounded text longer than 255
// characters also fails.
Boolean CJobLogPDE::IsValidCode(CFStringRef codeStringRef, CFIndex minChars, CFIndex maxChars,
                                KeyFilterProcPtr filterProcPtr) {
    // NULL fails here, so a field whose text cannot be read never keeps a rule.
    if (codeStringRef == NULL) return false;
    const CFIndex length = CFStringGetLength(codeStringRef);
    if (minChars != -1 && length < minChars) return false;
    if (maxChars != -1 && (length > maxChars || length > 255)) return false;
    // Judged as a typed or pasted character is.
    return CEditText::TextPassesFilter(codeStringRef, filterProcPtr);
}

// Long-password support chooses the larger maximum; the minimum is the same either way.
void CJobLogPDE::GetMinMaxPasswordLen(SInt16* minChars, SInt16* maxChars) {
    if (minChars != NULL) *minChars = PASSWORD_MIN_DIGITS;
    if (maxChars != NULL)
        *maxChars = mLongPasswordSupport ? LONG_PASSWORD_MAX_DIGITS : SHORT_PASSWORD_MAX_DIGITS;
}
