// SimPrintDialog.h: the print dialog and the printing system around one
// dialog-extension bundle, for the dialog host and the tests. The dialog
// extension's own code never includes this header.
//
// It plays the calls in the printing system's order: load the bundle
// (CFPlugIn), make an instance with the first factory registered for the
// dialog-extension type, ask it for the dialog-extension interface, read the
// API version, call the prologue, make a print session with a printer
// information ticket and the print-settings ticket and a window with a user
// pane, Initialize, then Open and Close, Sync in both directions, the
// summary and Terminate. Each step is one call, so a caller can stop after
// any of them and look at what the pane did.
//
// The print-settings ticket belongs to the dialog object and outlives each
// window: what one dialog commits, the next one reads back. After Terminate
// the window stays, as the print dialog's does, until DisposeWindow or the
// next MakeWindow.
#ifndef JOBLOG_PLATFORM_SIMPRINTDIALOG_H
#define JOBLOG_PLATFORM_SIMPRINTDIALOG_H

#include "PlatformSimulation.h"

class SimPrintDialog {
  public:
    // What CreateInstance found.
    enum Instance {
        kInstanceMade,  // an instance that hands out the dialog-extension interface
        kNoFactory,     // the bundle registers no factory for the type
        kNoInstance,    // no factory of the bundle made an instance
        kNoInterface    // the instance refused the interface (queryResult says how)
    };

    SimPrintDialog();
    // Terminates a pane that has a context, releases the interface and the
    // instance, disposes the window and releases the session, the tickets and
    // the bundle.
    ~SimPrintDialog();
    SimPrintDialog(const SimPrintDialog&) = delete;
    SimPrintDialog& operator=(const SimPrintDialog&) = delete;

    // ---- The bundle ----

    // Loads the bundle at the POSIX path in place of the one loaded before;
    // false, keeping the old one, when there is no bundle there.
    bool LoadBundle(CFStringRef path);
    CFPlugInRef bundle() const { return mBundle; }
    // Factories registered for the dialog-extension type, in all bundles.
    CFIndex CountFactories() const;

    // ---- Opening a dialog ----

    // The instance and its dialog-extension interface. Releases what an
    // earlier instance left, if anything.
    Instance CreateInstance();
    // QueryInterface's answer after kNoInterface.
    HRESULT queryResult() const { return mQueryResult; }
    // The factory that made the instance (borrowed); NULL when none did.
    CFUUIDRef factory() const { return mFactoryID; }
    // The interface's API version; false when the interface gives none.
    bool GetAPIVersion(PMPlugInAPIVersion* version) const;
    // The prologue; on noErr the pane's context, creator, kind, title and
    // largest size are kept (the dialog owns the title and the kind).
    OSStatus Prologue();

    // A new print session with a printer information ticket (holding the make
    // and model when it is not NULL) and the print-settings ticket, and a new
    // window whose user pane is sized as the prologue asked (400 by 300 when
    // it asked for nothing usable). The user pane stays hidden until Open.
    // Disposes the window made before.
    void MakeWindow(CFStringRef makeAndModel);
    // Disposes the window and releases the session.
    void DisposeWindow();

    // ---- The interface table ----

    OSStatus Initialize();
    // Shows the user pane, then calls Open.
    OSStatus Open();
    // Calls Close, then hides the user pane and takes the focus away.
    OSStatus Close();
    // Sync towards the ticket (the dialog commits) and from it.
    OSStatus Commit();
    OSStatus Reload();
    // The pane's summary; the caller releases the arrays it gets.
    OSStatus GetSummary(CFArrayRef* titles, CFArrayRef* values);
    // Terminate, when the prologue gave a context, then the interface's and
    // the instance's releases. Returns whether Terminate was called, and its
    // result through result (which may be NULL).
    bool Terminate(OSStatus* result);
    // Shows or hides the user pane, as the dialog does when it switches panes.
    void ShowUserPane(bool visible);

    // ---- What the dialog holds ----

    bool hasContext() const { return mHasContext; }
    PMPDEContext context() const { return mContext; }
    OSType creator() const { return mCreator; }
    CFStringRef kind() const { return mKind; }
    CFStringRef title() const { return mTitle; }
    UInt32 maxH() const { return mMaxH; }
    UInt32 maxV() const { return mMaxV; }
    PMPrintSession session() const { return mSession; }
    PMTicketRef settings() const { return mSettings; }
    WindowRef window() const { return mWindow; }
    ControlRef userPane() const { return mUserPane; }

  private:
    void ReleaseInstance();
    void ReleaseNames();

    CFPlugInRef mBundle = nullptr;
    PMTicketRef mSettings = nullptr;
    void* mInstance = nullptr;         // the factory's IUnknown instance
    CFUUIDRef mFactoryID = nullptr;    // the factory that made it
    PlugInIntf* mInterface = nullptr;  // the dialog-extension interface
    HRESULT mQueryResult = 0;
    PMPDEContext mContext = nullptr;  // the pane, from the prologue
    bool mHasContext = false;
    OSType mCreator = 0;
    CFStringRef mKind = nullptr;
    CFStringRef mTitle = nullptr;
    UInt32 mMaxH = 0;
    UInt32 mMaxV = 0;
    PMPrintSession mSession = nullptr;
    WindowRef mWindow = nullptr;
    ControlRef mUserPane = nullptr;
};

#endif
