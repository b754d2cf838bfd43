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
const UInt32 kMaxH = 150;
const UInt32 kMaxV = 270;

// Field lengths; the password's come from GetMinMaxPasswordLen.
const SInt16 kUserIDMaxChars = 8;
const SInt16 kUserCodeMaxChars = 8;
const SInt16 kFileNameMaxChars = 16;
const SInt16 kPasswordMinChars = 4;
const SInt16 kShortPasswordMaxChars = 4;
const SInt16 kLongPasswordMaxChars = 8;

// Print settings written with this creator; printer information read.
#define kCreator CFSTR("com.zelvo.printingmanager")
#define kUserIDKey CFSTR("com.zelvo.pm.UserID")
#define kPasswordKey CFSTR("com.zelvo.pm.Password")
#define kEnableUserCodeKey CFSTR("com.zelvo.pm.EnableUserCode")
#define kUserCodeKey CFSTR("com.zelvo.pm.UserCode")
#define kFileNameKey CFSTR("com.zelvo.pm.FileName")
#define kJobTypeKey CFSTR("com.zelvo.pm.JobType")
#define kTimeZoneKey CFSTR("com.zelvo.pm.TimeZone")
#define kMakeAndModelKey CFSTR("com.apple.print.PrinterInfo.PMMakeAndModelName")

ControlID JobLogControlID(SInt32 id) {
    ControlID controlID = {kJobLogSignature, id};
    return controlID;
}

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

Boolean IsEmpty(CFStringRef text) {
    return text == NULL || CFStringGetLength(text) == 0;
}

// When a commit tests the user ID and the password.
enum UserIDRule { kUserIDByCodeRule, kUserIDNotEmpty };
enum PasswordRule { kPasswordNotTested, kPasswordAlwaysTested, kPasswordTestedWhenGiven };

// One job type: its ticket value, its summary text (the key of its
// localization) with the translator's note, the fields it enables (and, for
// the file name, lists in the summary), and what a commit requires.
struct JobType {
    SInt16 item;
    CFStringRef ticketValue;
    CFStringRef summaryKey;
    CFStringRef summaryComment;
    Boolean usesPassword;
    Boolean usesFileName;
    UserIDRule userID;
    PasswordRule password;
};

const JobType kJobTypes[] = {
    {kJobTypeNormalPrint, CFSTR("Normal"), CFSTR("Normal Print"), CFSTR("Summary-Normal Print"),
     false, false, kUserIDByCodeRule, kPasswordNotTested},
    {kJobTypeSamplePrint, CFSTR("Sample Print"), CFSTR("Sample Print"),
     CFSTR("Summary-Sample Print"), false, false, kUserIDNotEmpty, kPasswordNotTested},
    {kJobTypeLockedPrint, CFSTR("Locked Print"), CFSTR("Locked Print"),
     CFSTR("Summary-Locked Print"), true, false, kUserIDNotEmpty, kPasswordAlwaysTested},
    {kJobTypePausedPrint, CFSTR("Paused Print"), CFSTR("Paused Print"),
     CFSTR("Summary-Paused Print"), false, true, kUserIDNotEmpty, kPasswordTestedWhenGiven},
    {kJobTypeSavedPrint, CFSTR("Saved Print"), CFSTR("Saved Print"), CFSTR("Summary-Saved Print"),
     true, true, kUserIDNotEmpty, kPasswordTestedWhenGiven},
    {kJobTypeSaveDocumentPrint, CFSTR("Save Document Print"), CFSTR("Save Document Print"),
     CFSTR("Summary-Sav2 Print"), true, true, kUserIDNotEmpty, kPasswordTestedWhenGiven},
    {kJobTypeDocumentServer, CFSTR("Document Server"), CFSTR("Document Server"),
     CFSTR("Summary-Document Server"), true, true, kUserIDByCodeRule, kPasswordTestedWhenGiven},
};

// The row of the item; any item that names no job type is Normal Print.
const JobType& JobTypeOf(SInt16 item) {
    for (const JobType& jobType : kJobTypes) {
        if (jobType.item == item) return jobType;
    }
    return JobTypeOf(kJobTypeNormalPrint);
}

Boolean ModelCapability(CFDictionaryRef modelInfo, CFStringRef key) {
    CFTypeRef value = CFDictionaryGetValue(modelInfo, key);
    if (value == NULL || CFGetTypeID(value) != CFBooleanGetTypeID()) return false;
    return CFBooleanGetValue(static_cast<CFBooleanRef>(value));
}

}  // namespace

// ---- Entry functions ----

void* JobLogPluginFactory(CFAllocatorRef allocator, CFUUIDRef reqTypeID) {
    return PluginFactory(allocator, reqTypeID, CFSTR(kJobLogPDEFactoryIDString), JobLogPrologue);
}

OSStatus JobLogPrologue(PMPDEContext* context, OSType* creator, CFStringRef* userOptionKind,
                        CFStringRef* title, UInt32* maxH, UInt32* maxV) {
    if (context == NULL || creator == NULL || userOptionKind == NULL || title == NULL ||
        maxH == NULL || maxV == NULL) {
        return kInvalidPDEContext;
    }
    CJobLogPDE* pane = new (std::nothrow) CJobLogPDE();
    if (pane == NULL) return kInvalidPDEContext;

    *creator = 0;
    *userOptionKind = CFSTR(kJobLogPDEKindIDString);
    *maxH = kMaxH;
    *maxV = kMaxV;

    CFStringRef titleRef =
        pane->CopyLocalizedString(CFSTR("Job Log"), CFSTR("The text of the popup menu"));
    if (titleRef == NULL) {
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
    if (mCommandHandlerUPP != NULL) DisposeEventHandlerUPP(mCommandHandlerUPP);
}

OSStatus CJobLogPDE::CreateUI(PMPDEFlags* /*flags*/, PMPDERef /*ref*/, ControlRef parentUserPane,
                              PMPrintSession printSession) {
    if (!ReadModel(printSession)) return kInvalidPDEContext;  // not a printer of ours

    // A bundle without its nib gives an empty pane.
    IBNibRef nibRef = NULL;
    if (CreateNibReferenceWithCFBundle(GetMainBundle(), CFSTR("JobLog"), &nibRef) != noErr)
        return noErr;
    WindowRef nibWindow = NULL;
    if (CreateWindowFromNib(nibRef, mHasDocumentServer ? CFSTR("Window-MFP") : CFSTR("Window"),
                            &nibWindow) != noErr) {
        DisposeNibReference(nibRef);
        return noErr;
    }

    FindControls(nibWindow);
    ShowLongPasswordNote();
    EmbedControlsFromNib(nibWindow, parentUserPane);
    ForgetControlsLeftIn(nibWindow);
    InstallCommandHandler(parentUserPane);

    DisposeWindow(nibWindow);
    DisposeNibReference(nibRef);

    TicketToUI(printSession);
    return noErr;
}

Boolean CJobLogPDE::ReadModel(PMPrintSession printSession) {
    CPluginData pluginData(GetMainBundle());
    PMTicketRef printerInfo = NULL;
    if (GetTicketFromSession(printSession, CFSTR("PMPrinterInfoTicket"), &printerInfo) != noErr)
        return false;
    CFStringRef modelNameRef = NULL;  // borrowed from the ticket
    if (PMTicketGetCFString(printerInfo, 0, 0, kMakeAndModelKey, &modelNameRef) != noErr)
        return false;
    CFDictionaryRef modelInfoRef = pluginData.GetModelInfo(modelNameRef);
    if (modelInfoRef == NULL) return false;
    mHasDocumentServer = ModelCapability(modelInfoRef, CFSTR("HasDocumentServer"));
    mLongPasswordSupport = ModelCapability(modelInfoRef, CFSTR("LongPasswordSupport"));
    return true;
}

void CJobLogPDE::FindControls(WindowRef nibWindow) {
    // Each field takes only the characters and the length its value may have.
    SInt16 maxPasswordLen = kShortPasswordMaxChars;
    GetMinMaxPasswordLen(NULL, &maxPasswordLen);
    const struct {
        CEditText* field;
        SInt32 id;
        KeyFilterProcPtr filter;
        SInt16 maxChars;
    } kFields[] = {
        {&mFileNameEditText, kFileNameEditTextID, CEditText::AlphaNumericFilter, kFileNameMaxChars},
        {&mUserIDEditText, kUserIDEditTextID, CEditText::AlphaNumericFilter, kUserIDMaxChars},
        {&mPasswordEditText, kPasswordEditTextID, CEditText::NumericFilter, maxPasswordLen},
        {&mUserCodeEditText, kUserCodeEditTextID, CEditText::NumericFilter, kUserCodeMaxChars},
    };
    for (const auto& field : kFields) {
        field.field->Attach(nibWindow, JobLogControlID(field.id));
        field.field->SetKeyFilter(field.filter);
        field.field->SetMaxChars(field.maxChars);
    }

    const struct {
        ControlRef* control;
        SInt32 id;
    } kControls[] = {
        {&mFileNameLabelCtrl, kFileNameLabelID},           {&mJobTypeCtrl, kJobTypePopupID},
        {&mPasswordLabelCtrl, kPasswordLabelID},           {&mPasswordNoteCtrl, kPasswordNoteID},
        {&mEnableUserCodeCtrl, kEnableUserCodeCheckBoxID}, {&mUserCodeLabelCtrl, kUserCodeLabelID},
    };
    for (const auto& control : kControls) *control.control = FindControl(nibWindow, control.id);
    mJobTypeMenuCtrl = GetControlPopupMenuHandle(mJobTypeCtrl);
}

void CJobLogPDE::ShowLongPasswordNote() {
    if (!mLongPasswordSupport || mPasswordNoteCtrl == NULL) return;
    CFStringRef stringRef =
        CopyLocalizedString(CFSTR("4-8 digits"), CFSTR("A note for the password."));
    if (stringRef == NULL) return;
    SetControlData(mPasswordNoteCtrl, kControlEntireControl, kControlStaticTextCFStringTag,
                   sizeof(stringRef), &stringRef);
    CFRelease(stringRef);
}

void CJobLogPDE::InstallCommandHandler(ControlRef parentUserPane) {
    if (mCommandHandlerRef != NULL) {  // built once more: one handler is enough
        RemoveEventHandler(mCommandHandlerRef);
        mCommandHandlerRef = NULL;
    }
    const EventTypeSpec eventSpec = {kEventClassCommand, kEventCommandProcess};
    if (InstallEventHandler(GetControlEventTarget(parentUserPane), mCommandHandlerUPP, 1,
                            &eventSpec, this, &mCommandHandlerRef) != noErr) {
        mCommandHandlerRef = NULL;
    }
}

void CJobLogPDE::ForgetControlsLeftIn(WindowRef nibWindow) {
    CEditText* const fields[] = {&mUserIDEditText, &mUserCodeEditText, &mPasswordEditText,
                                 &mFileNameEditText};
    for (CEditText* field : fields) {
        if (field->GetControlRef() != NULL && GetControlOwner(field->GetControlRef()) == nibWindow)
            field->Detach();
    }
    ControlRef* const controls[] = {&mEnableUserCodeCtrl, &mJobTypeCtrl,      &mPasswordLabelCtrl,
                                    &mUserCodeLabelCtrl,  &mPasswordNoteCtrl, &mFileNameLabelCtrl};
    for (ControlRef* control : controls) {
        if (*control != NULL && GetControlOwner(*control) == nibWindow) *control = NULL;
    }
    if (mJobTypeCtrl == NULL) mJobTypeMenuCtrl = NULL;
}

// ---- Showing the pane ----

OSStatus CJobLogPDE::OnOpenUI() {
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
    const JobType& jobType = JobTypeOf(GetControlValue(mJobTypeCtrl));
    SetEnabled(mPasswordEditText.GetControlRef(), jobType.usesPassword);
    SetEnabled(mPasswordLabelCtrl, jobType.usesPassword);
    SetEnabled(mFileNameEditText.GetControlRef(), jobType.usesFileName);
    SetEnabled(mFileNameLabelCtrl, jobType.usesFileName);

    const Boolean userCode = GetControlValue(mEnableUserCodeCtrl) != 0;
    SetEnabled(mUserCodeEditText.GetControlRef(), userCode);
    SetEnabled(mUserCodeLabelCtrl, userCode);

    Draw1Control(mUserIDEditText.GetControlRef());
    SetItemMark(mJobTypeMenuCtrl, 1, 0);
}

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
    if (err != noErr) return err;

    SInt16 minPasswordLen = 0, maxPasswordLen = 0;
    GetMinMaxPasswordLen(&minPasswordLen, &maxPasswordLen);
    ReadField(settingsRef, kUserIDKey, mUserIDEditText, -1, kUserIDMaxChars,
              CEditText::AlphaNumericFilter);
    ReadField(settingsRef, kPasswordKey, mPasswordEditText, minPasswordLen, maxPasswordLen,
              CEditText::NumericFilter);
    Boolean enableUserCode = false;
    if (PMTicketGetBoolean(settingsRef, 0, 0, kEnableUserCodeKey, &enableUserCode) == noErr) {
        SetControlValue(mEnableUserCodeCtrl, enableUserCode ? 1 : 0);
    }
    ReadField(settingsRef, kUserCodeKey, mUserCodeEditText, -1, kUserCodeMaxChars,
              CEditText::NumericFilter);
    ReadField(settingsRef, kFileNameKey, mFileNameEditText, -1, kFileNameMaxChars,
              CEditText::AlphaNumericFilter);
    CFStringRef value = NULL;  // borrowed from the ticket
    if (PMTicketGetCFString(settingsRef, 0, 0, kJobTypeKey, &value) == noErr) {
        SInt16 item = GetJobTypeAsMenuItem(value);
        // A job type this printer's menu does not offer (Document Server without
        // a document server) is Normal Print, not whatever item is last.
        if (item > GetControlMaximum(mJobTypeCtrl)) item = kJobTypeNormalPrint;
        SetControlValue(mJobTypeCtrl, item);
    }

    UpdateUIState();
    return noErr;
}

// A stored value that breaks its rule empties the field; a missing one
// leaves the field as it is. Ticket strings are borrowed.
void CJobLogPDE::ReadField(PMTicketRef settingsRef, CFStringRef key, CEditText& field,
                           CFIndex minChars, CFIndex maxChars, KeyFilterProcPtr filterProcPtr) {
    CFStringRef value = NULL;
    if (PMTicketGetCFString(settingsRef, 0, 0, key, &value) != noErr) return;
    field.SetText(IsValidCode(value, minChars, maxChars, filterProcPtr) ? value : CFSTR(""));
}

struct CJobLogPDE::Entries {
    Entries() = default;
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    ~Entries() {
        if (userIDRef != NULL) CFRelease(userIDRef);
        if (passwordRef != NULL) CFRelease(passwordRef);
        if (userCodeRef != NULL) CFRelease(userCodeRef);
        if (fileNameRef != NULL) CFRelease(fileNameRef);
    }
    SInt16 jobType = kJobTypeNormalPrint;
    CFStringRef userIDRef = NULL;
    CFStringRef passwordRef = NULL;  // copied only when the user ID passed
    Boolean enableUserCode = false;
    CFStringRef userCodeRef = NULL;
    CFStringRef fileNameRef = NULL;  // copied only when everything before passed
};

void CJobLogPDE::ShowAlert(CFStringRef messageKey, CFStringRef comment) {
    AlertStdCFStringAlertParamRec param;
    GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
    param.movable = true;
    param.position = kWindowAlertPositionParentWindow;
    CFStringRef message = CopyLocalizedString(messageKey, comment);
    DialogRef alert = NULL;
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
    Entries entries;
    if (!CheckEntries(&entries)) return kDontSwitchPane;
    WriteEntries(settingsRef, entries);
    return noErr;
}

// The user ID first; the password only after a good user ID; the user code
// whatever failed before; the file name only when everything else passed.
Boolean CJobLogPDE::CheckEntries(Entries* entries) {
    entries->jobType = GetControlValue(mJobTypeCtrl);
    entries->userIDRef = mUserIDEditText.CopyTextAsCFString();
    Boolean valid =
        JobTypeOf(entries->jobType).userID == kUserIDNotEmpty
            ? !IsEmpty(entries->userIDRef)
            : IsValidCode(entries->userIDRef, 0, kUserIDMaxChars, CEditText::AlphaNumericFilter);
    if (!valid)
        ShowAlert(CFSTR("Enter a valid User ID"),
                  CFSTR("Alert-Displayed when user ID is invalid."));

    if (valid) {
        entries->passwordRef = mPasswordEditText.CopyTextAsCFString();
        valid = CheckPassword(entries->jobType, entries->passwordRef);
        if (!valid)
            ShowAlert(CFSTR("Enter a valid Password"),
                      CFSTR("Alert-Displayed when password is invalid."));
    }

    entries->enableUserCode = (GetControlValue(mEnableUserCodeCtrl) & 0xFF) != 0;
    entries->userCodeRef = mUserCodeEditText.CopyTextAsCFString();
    if (entries->enableUserCode &&
        !IsValidCode(entries->userCodeRef, 0, kUserCodeMaxChars, CEditText::NumericFilter)) {
        ShowAlert(CFSTR("Enter a valid User Code"),
                  CFSTR("Alert-Displayed when user code is invalid."));
        valid = false;
    }

    if (valid) {
        entries->fileNameRef = mFileNameEditText.CopyTextAsCFString();
        valid =
            IsValidCode(entries->fileNameRef, 0, kFileNameMaxChars, CEditText::AlphaNumericFilter);
        if (!valid)
            ShowAlert(CFSTR("Enter a valid File Name"),
                      CFSTR("Alert-Displayed when file name is invalid."));
    }
    return valid;
}

Boolean CJobLogPDE::CheckPassword(SInt16 jobType, CFStringRef passwordRef) {
    const PasswordRule rule = JobTypeOf(jobType).password;
    const Boolean tested = rule == kPasswordAlwaysTested ||
                           (rule == kPasswordTestedWhenGiven && !IsEmpty(passwordRef));
    if (!tested) return true;
    SInt16 minPasswordLen = 0, maxPasswordLen = 0;
    GetMinMaxPasswordLen(&minPasswordLen, &maxPasswordLen);
    return IsValidCode(passwordRef, minPasswordLen, maxPasswordLen, CEditText::NumericFilter);
}

void CJobLogPDE::WriteEntries(PMTicketRef settingsRef, const Entries& entries) {
    const struct {
        CFStringRef key;
        CFStringRef value;
    } kStrings[] = {{kUserIDKey, entries.userIDRef}, {kPasswordKey, entries.passwordRef}};
    for (const auto& entry : kStrings) {
        if (entry.value != NULL)
            PMTicketSetCFString(settingsRef, kCreator, entry.key, entry.value, false);
    }
    PMTicketSetBoolean(settingsRef, kCreator, kEnableUserCodeKey, entries.enableUserCode, false);
    if (entries.userCodeRef != NULL) {
        PMTicketSetCFString(settingsRef, kCreator, kUserCodeKey, entries.userCodeRef, false);
    }
    if (entries.fileNameRef != NULL) {
        PMTicketSetCFString(settingsRef, kCreator, kFileNameKey, entries.fileNameRef, false);
    }
    PMTicketSetCFString(settingsRef, kCreator, kJobTypeKey, GetJobTypeAsCFString(entries.jobType),
                        false);
    CFStringRef timeZoneRef = CreateClientTimeZoneString();
    if (timeZoneRef != NULL) {
        PMTicketSetCFString(settingsRef, kCreator, kTimeZoneKey, timeZoneRef, false);
        CFRelease(timeZoneRef);
    }
}

// ---- The summary ----

CFStringRef CJobLogPDE::CopyJobTypeSummary(SInt16 menuItemNo) {
    const JobType& jobType = JobTypeOf(menuItemNo);
    return CopyLocalizedString(jobType.summaryKey, jobType.summaryComment);
}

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
    if (JobTypeOf(menuItemNo).usesFileName) {
        AppendSummaryPair(titleArray, summaryArray, CFSTR("File Name"), CFSTR("Summary-File Name"),
                          mFileNameEditText.CopyTextAsCFString());
    }
    AppendSummaryPair(titleArray, summaryArray, CFSTR("User ID"), CFSTR("Summary-User ID"),
                      mUserIDEditText.CopyTextAsCFString());
    if (GetControlValue(mEnableUserCodeCtrl) != 0) {
        AppendSummaryPair(titleArray, summaryArray, CFSTR("User Code"), CFSTR("Summary-User Code"),
                          mUserCodeEditText.CopyTextAsCFString());
    }
    return noErr;
}

// ---- Job rules ----

CFStringRef CJobLogPDE::GetJobTypeAsCFString(SInt16 menuItemNo) {
    return JobTypeOf(menuItemNo).ticketValue;
}

SInt16 CJobLogPDE::GetJobTypeAsMenuItem(CFStringRef stringRef) {
    if (stringRef == NULL) return kJobTypeNormalPrint;
    for (const JobType& jobType : kJobTypes) {
        if (CFStringCompare(stringRef, jobType.ticketValue, 0) == kCFCompareEqualTo)
            return jobType.item;
    }
    return kJobTypeNormalPrint;  // any text that names no job type
}

Boolean CJobLogPDE::IsValidCode(CFStringRef codeStringRef, CFIndex minChars, CFIndex maxChars,
                                KeyFilterProcPtr filterProcPtr) {
    if (codeStringRef == NULL) return false;
    const CFIndex length = CFStringGetLength(codeStringRef);
    if (minChars != -1 && length < minChars) return false;
    if (maxChars != -1 && (length > maxChars || length > 255)) return false;
    if (filterProcPtr == NULL) return true;

    // The filters judge the text in its Mac OS Roman bytes.
    Str255 code;
    if (!CFStringGetPascalString(codeStringRef, code, sizeof(code), kCFStringEncodingMacRoman)) {
        return false;
    }
    for (int i = 1; i <= code[0]; ++i) {
        if (filterProcPtr(static_cast<SInt16>(code[i])) != 1) return false;
    }
    return true;
}

void CJobLogPDE::GetMinMaxPasswordLen(SInt16* minChars, SInt16* maxChars) {
    if (minChars != NULL) *minChars = kPasswordMinChars;
    if (maxChars != NULL)
        *maxChars = mLongPasswordSupport ? kLongPasswordMaxChars : kShortPasswordMaxChars;
}
