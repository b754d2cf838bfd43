// The print dialog and the printing system as the pane meets them, for the
// pane's tests: the platform's SimPrintDialog on the bundle (or around a pane
// the test makes itself), with the test's view of it (summary lines, settings
// entries, alerts, controls by ID).
#ifndef JOBLOG_PLUGIN_PRINTDIALOG_H
#define JOBLOG_PLUGIN_PRINTDIALOG_H

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "JobLogControls.h"
#include "PluginTestSupport.h"
#include "SimPrintDialog.h"

class PrintDialog {
  public:
    // Loads the bundle; nothing is opened yet.
    explicit PrintDialog(const std::string& bundlePath) {
        Owned<CFStringRef> path(MakeString(bundlePath));
        dialog_.LoadBundle(path.get());
    }
    // No bundle: the dialog's window for the printer, its user pane shown, for
    // a pane the test makes and drives itself.
    explicit PrintDialog(CFStringRef makeAndModel) {
        dialog_.MakeWindow(makeAndModel);
        dialog_.ShowUserPane(true);
    }

    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    CFPlugInRef plugIn() const { return dialog_.bundle(); }

    // An entry of the print-settings ticket, as the printing system keeps it.
    void SetSetting(const char* key, const char* value) {
        Owned<CFStringRef> k(MakeString(key)), v(MakeString(value));
        PMTicketSetCFString(settings(), CFSTR("com.zelvo.test"), k.get(), v.get(), false);
    }
    void SetSetting(const char* key, bool value) {
        Owned<CFStringRef> k(MakeString(key));
        PMTicketSetBoolean(settings(), CFSTR("com.zelvo.test"), k.get(), value, false);
    }

    // Factory, interface query and prologue, as the printing system does them.
    // False when any step fails, or when the bundles offer more than one
    // factory for the dialog-extension type.
    bool Load() {
        if (dialog_.CountFactories() != 1) return false;
        return dialog_.CreateInstance() == SimPrintDialog::kInstanceMade &&
               dialog_.Prologue() == noErr;
    }

    // Load, then Initialize in a session for the printer (nullptr: no
    // make-and-model entry); the result of Initialize (or -1 when loading
    // failed).
    OSStatus Open(const char* makeAndModel) {
        if (!Load()) return -1;
        Owned<CFStringRef> name(makeAndModel != nullptr ? MakeString(makeAndModel) : nullptr);
        dialog_.MakeWindow(name.get());
        return dialog_.Initialize();
    }
    // Initialize after Load alone: the session has no printer information.
    OSStatus Initialize() {
        if (dialog_.window() == nullptr) {
            dialog_.MakeWindow(nullptr);
            SimSessionSetData(dialog_.session(), CFSTR("PMPrinterInfoTicket"), nullptr);
        }
        return dialog_.Initialize();
    }

    OSStatus Show() { return dialog_.Open(); }
    OSStatus Hide() { return dialog_.Close(); }
    OSStatus Commit() { return dialog_.Commit(); }
    OSStatus Reload() { return dialog_.Reload(); }
    void Terminate() { dialog_.Terminate(nullptr); }

    // The summary as "title: value" lines.
    std::vector<std::string> Summary() {
        CFArrayRef titles = nullptr, values = nullptr;
        if (dialog_.GetSummary(&titles, &values) != noErr) return {"<failed>"};
        std::vector<std::string> lines = SummaryLines(titles, values);
        CFRelease(titles);
        CFRelease(values);
        return lines;
    }
    // A summary's titles and values as "title: value" lines.
    static std::vector<std::string> SummaryLines(CFArrayRef titles, CFArrayRef values) {
        std::vector<std::string> lines;
        EXPECT_EQ(CFArrayGetCount(titles), CFArrayGetCount(values))
            << "the summary's arrays differ in length";
        for (CFIndex i = 0; i < CFArrayGetCount(titles) && i < CFArrayGetCount(values); ++i) {
            lines.push_back(Str(static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles, i))) +
                            ": " +
                            Str(static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, i))));
        }
        return lines;
    }

    // The control with the ID in the dialog; nullptr when there is none.
    ControlRef Control(SInt32 id) const {
        const ControlID controlID = {kJobLogSignature, id};
        ControlRef control = nullptr;
        GetControlByID(dialog_.window(), &controlID, &control);
        return control;
    }
    static std::string TextOf(ControlRef control) { return Take(SimCopyControlText(control)); }

    // The print-settings ticket's entries as "key=value" ("key=true" for a
    // Boolean), in their order.
    std::vector<std::string> Settings() const {
        std::vector<std::string> entries;
        SimTicketEntry entry;
        for (CFIndex i = 0; SimTicketGetEntry(settings(), i, &entry); ++i) {
            std::string value =
                CFGetTypeID(entry.value) == CFBooleanGetTypeID()
                    ? (CFBooleanGetValue(static_cast<CFBooleanRef>(entry.value)) ? "true" : "false")
                    : Str(static_cast<CFStringRef>(entry.value));
            entries.push_back(Str(entry.key) + "=" + value);
        }
        return entries;
    }
    // One entry's value; "<none>" when absent.
    std::string Setting(const char* key) const {
        for (const std::string& entry : Settings()) {
            if (entry.compare(0, strlen(key) + 1, std::string(key) + "=") == 0)
                return entry.substr(strlen(key) + 1);
        }
        return "<none>";
    }

    // The alerts run so far: "message" each.
    static std::vector<std::string> Alerts() {
        std::vector<std::string> messages;
        SimAlertRecord alert;
        for (CFIndex i = 0; SimGetAlert(i, &alert); ++i) messages.push_back(Str(alert.message));
        return messages;
    }

    WindowRef dialog() const { return dialog_.window(); }
    ControlRef userPane() const { return dialog_.userPane(); }
    PMPrintSession session() const { return dialog_.session(); }
    PMTicketRef settings() const { return dialog_.settings(); }
    CFUUIDRef factory() const { return dialog_.factory(); }
    PMPDEContext context() const { return dialog_.context(); }
    OSType creator() const { return dialog_.creator(); }
    CFStringRef kind() const { return dialog_.kind(); }
    CFStringRef title() const { return dialog_.title(); }
    UInt32 maxH() const { return dialog_.maxH(); }
    UInt32 maxV() const { return dialog_.maxV(); }

  private:
    SimPrintDialog dialog_;
};

#endif
