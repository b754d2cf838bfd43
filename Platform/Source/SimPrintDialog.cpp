// The print dialog and the printing system around one dialog-extension
// bundle, step by step, as SimPrintDialog.h describes.
#include "SimPrintDialog.h"

namespace {

#define kMakeAndModelKey "com.apple.print.PrinterInfo.PMMakeAndModelName"
#define kDialogClientID "com.zelvo.printdialog"

// The dialog's window, and the user pane's size when the prologue asks for
// none that fits in it.
const Rect kWindowBounds = {44, 0, 644, 800};
// These limits are the largest pane the prologue may ask for. kWindowBounds is top 44, left 0,
// bottom 644, right 800, which gives 600 high by 800 wide.
const UInt32 kMaxPaneWidth = 800;
const UInt32 kMaxPaneHeight = 600;
const SInt16 kDefaultPaneWidth = 400;
const SInt16 kDefaultPaneHeight = 300;

// The instance begins with a pointer to its IUnknown table, so dereferencing the instance yields
// that table.
IUnknownVTbl* UnknownTable(void* instance) {
    return *static_cast<IUnknownVTbl**>(instance);
}

// Treats the interface pointer as the header interface that the plugInHeader functions take.
PMPlugInHeaderInterface* HeaderOf(PlugInIntf* interface) {
    return reinterpret_cast<PMPlugInHeaderInterface*>(interface);
}

// The caller owns the returned UUID and must release it; the temporary string is released here.
CFUUIDRef CreateUUID(const char* text) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingASCII);
    CFUUIDRef uuid = CFUUIDCreateFromString(kCFAllocatorDefault, string);
    CFRelease(string);
    return uuid;
}

// Uses the prologue's size when it is nonzero and within the limit, and the default otherwise.
// Asked 0 high gives 300, asked 500 wide gives 500, and asked 900 wide gives 400.
SInt16 PaneSide(UInt32 asked, UInt32 largest, SInt16 otherwise) {
    return asked > 0 && asked <= largest ? static_cast<SInt16>(asked) : otherwise;
}

}  // namespace

// One settings ticket lasts for the dialog's whole life and is put into each session that
// MakeWindow creates.
SimPrintDialog::SimPrintDialog() : mSettings(SimCreateTicket()) {}

// Terminate runs before the window and session are disposed. It also releases the instance before
// the bundle reference goes.
SimPrintDialog::~SimPrintDialog() {
    Terminate(nullptr);
    DisposeWindow();
    SimReleaseTicket(mSettings);
    ReleaseNames();
    if (mBundle != nullptr) CFRelease(mBundle);
}

// ---- The bundle ----

bool SimPrintDialog::LoadBundle(CFStringRef path) {
    // The final true marks the path as a directory.
    CFURLRef url =
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, true);
    CFPlugInRef plugIn = url != nullptr ? CFPlugInCreate(kCFAllocatorDefault, url) : nullptr;
    if (url != nullptr) CFRelease(url);
    // On failure any bundle loaded earlier stays loaded.
    if (plugIn == nullptr) return false;
    // Loading the same bundle again gives the same object: release the old
    // reference only after taking the new one.
    if (mBundle != nullptr) CFRelease(mBundle);
    mBundle = plugIn;
    return true;
}

// Counts the factories registered for the dialog-extension plug-in type, without making an
// instance.
CFIndex SimPrintDialog::CountFactories() const {
    CFUUIDRef type = CreateUUID(kPDEPlugInTypeIDString);
    CFArrayRef factories = CFPlugInFindFactoriesForPlugInType(type);
    const CFIndex count = CFArrayGetCount(factories);
    CFRelease(factories);
    CFRelease(type);
    return count;
}

// ---- Opening a dialog ----

SimPrintDialog::Instance SimPrintDialog::CreateInstance() {
    // Releases any earlier instance first, so at most one instance is held at a time.
    ReleaseInstance();
    CFUUIDRef type = CreateUUID(kPDEPlugInTypeIDString);
    CFArrayRef factories = CFPlugInFindFactoriesForPlugInType(type);
    const CFIndex count = CFArrayGetCount(factories);
    // Takes the first factory that makes an instance. Its ID is retained and is released again in
    // ReleaseInstance.
    for (CFIndex index = 0; index < count && mInstance == nullptr; ++index) {
        auto factory = static_cast<CFUUIDRef>(CFArrayGetValueAtIndex(factories, index));
        mInstance = CFPlugInInstanceCreate(kCFAllocatorDefault, factory, type);
        if (mInstance != nullptr) mFactoryID = static_cast<CFUUIDRef>(CFRetain(factory));
    }
    CFRelease(factories);
    CFRelease(type);
    // Tells an empty factory list apart from factories that all failed to make an instance.
    if (mInstance == nullptr) return count == 0 ? kNoFactory : kNoInstance;

    CFUUIDRef interfaceID = CreateUUID(kPDEInterfaceIDString);
    void* interface = nullptr;
    // The query result is kept in mQueryResult so it can be inspected after a failure.
    mQueryResult = UnknownTable(mInstance)->QueryInterface(
        mInstance, CFUUIDGetUUIDBytes(interfaceID), &interface);
    CFRelease(interfaceID);
    // On failure the instance is released, so mInterface stays null and the other calls must not
    // be made.
    if (FAILED(mQueryResult) || interface == nullptr) {
        ReleaseInstance();
        return kNoInterface;
    }
    mInterface = static_cast<PlugInIntf*>(interface);
    return kInstanceMade;
}

// Requires a successful CreateInstance, because mInterface is used without a check.
bool SimPrintDialog::GetAPIVersion(PMPlugInAPIVersion* version) const {
    return mInterface->vtable->plugInHeader.GetAPIVersion(HeaderOf(mInterface), version) == noErr;
}

// Releases the names from an earlier prologue first. Creator and sizes are zeroed, so a prologue
// that leaves the sizes untouched gets the default pane.
OSStatus SimPrintDialog::Prologue() {
    ReleaseNames();
    mCreator = 0;
    mMaxH = 0;
    mMaxV = 0;
    PMPDEContext context = nullptr;
    const OSStatus result =
        mInterface->vtable->Prologue(&context, &mCreator, &mKind, &mTitle, &mMaxH, &mMaxV);
    // Only a successful prologue stores a context, and only then will Terminate call the
    // extension.
    if (result == noErr) {
        mContext = context;
        mHasContext = true;
    }
    return result;
}

// Prologue must run first, because its mMaxH and mMaxV size the user pane.
void SimPrintDialog::MakeWindow(CFStringRef makeAndModel) {
    DisposeWindow();
    // Each call builds a fresh session that holds a new printer-info ticket and the shared
    // settings ticket.
    mSession = SimCreatePrintSession();
    PMTicketRef printerInfo = SimCreateTicket();
    if (makeAndModel != nullptr) {
        PMTicketSetCFString(printerInfo, CFSTR(kDialogClientID), CFSTR(kMakeAndModelKey),
                            makeAndModel, false);
    }
    SimSessionSetTicket(mSession, CFSTR("PMPrinterInfoTicket"), printerInfo);
    SimReleaseTicket(printerInfo);
    SimSessionSetTicket(mSession, CFSTR("PMPrintSettingsTicket"), mSettings);

    mWindow = SimCreateWindow(&kWindowBounds);
    // Rect order is top, left, bottom, right, so the height comes from mMaxV and the width from
    // mMaxH.
    const Rect paneBounds = {0, 0, PaneSide(mMaxV, kMaxPaneHeight, kDefaultPaneHeight),
                             PaneSide(mMaxH, kMaxPaneWidth, kDefaultPaneWidth)};
    mUserPane = SimCreateUserPane(mWindow, nullptr, &paneBounds);
    // The pane starts hidden; Open shows it and Close hides it again.
    SetControlVisibility(mUserPane, false, false);
}

void SimPrintDialog::DisposeWindow() {
    // The :: prefix calls the global Toolbox DisposeWindow, not this member.
    if (mWindow != nullptr) ::DisposeWindow(mWindow);
    if (mSession != nullptr) SimReleasePrintSession(mSession);
    // Resets the fields, so a second call, such as the one from the destructor, does nothing.
    mWindow = nullptr;
    mUserPane = nullptr;
    mSession = nullptr;
}

// ---- The interface table ----

OSStatus SimPrintDialog::Initialize() {
    // The flags go in as zero, and whatever the extension writes back is not kept.
    PMPDEFlags flags = 0;
    return mInterface->vtable->Initialize(mContext, &flags, nullptr, mUserPane, mSession);
}

OSStatus SimPrintDialog::Open() {
    // The pane is made visible before the extension's Open runs.
    ShowUserPane(true);
    return mInterface->vtable->Open(mContext);
}

OSStatus SimPrintDialog::Close() {
    // The extension closes first and the pane is hidden afterwards.
    const OSStatus result = mInterface->vtable->Close(mContext);
    ShowUserPane(false);
    return result;
}

// Commit and Reload differ only in the flag passed to Sync: false here, true in Reload.
OSStatus SimPrintDialog::Commit() {
    return mInterface->vtable->Sync(mContext, mSession, false);
}

OSStatus SimPrintDialog::Reload() {
    return mInterface->vtable->Sync(mContext, mSession, true);
}

// Both outputs are cleared first, so they stay null if the extension sets neither.
OSStatus SimPrintDialog::GetSummary(CFArrayRef* titles, CFArrayRef* values) {
    *titles = nullptr;
    *values = nullptr;
    return mInterface->vtable->GetSummaryText(mContext, titles, values);
}

// Returns whether the extension's Terminate was called; *result is written only in that case.
bool SimPrintDialog::Terminate(OSStatus* result) {
    const bool called = mHasContext;
    if (mHasContext) {
        const OSStatus terminated = mInterface->vtable->Terminate(mContext, noErr);
        if (result != nullptr) *result = terminated;
    }
    mHasContext = false;
    mContext = nullptr;
    // The instance is released even when no prologue succeeded.
    ReleaseInstance();
    return called;
}

void SimPrintDialog::ShowUserPane(bool visible) {
    if (mUserPane == nullptr) return;
    SetControlVisibility(mUserPane, visible, true);
    // Clears keyboard focus on hiding, so no control in the hidden pane keeps it.
    if (!visible) SetKeyboardFocus(mWindow, nullptr, kControlFocusNoPart);
}

// ---- Helpers ----

void SimPrintDialog::ReleaseInstance() {
    // The interface reference is released through its header before the instance's own IUnknown
    // reference.
    if (mInterface != nullptr) {
        PMPlugInHeaderInterface* header = HeaderOf(mInterface);
        mInterface->vtable->plugInHeader.Release(&header);
        mInterface = nullptr;
    }
    if (mInstance != nullptr) UnknownTable(mInstance)->Release(mInstance);
    mInstance = nullptr;
    if (mFactoryID != nullptr) CFRelease(mFactoryID);
    mFactoryID = nullptr;
}

// The prologue's kind and title are held until the next Prologue or the destructor releases them.
void SimPrintDialog::ReleaseNames() {
    if (mTitle != nullptr) CFRelease(mTitle);
    if (mKind != nullptr) CFRelease(mKind);
    mTitle = nullptr;
    mKind = nullptr;
}
