// The print dialog and the printing system around one dialog extension: the
// host loads the extension's bundle through CFPlugIn, opens the dialog for a
// printer as the printing system does, plays the user at the pane's controls,
// asks the pane to sync and to summarize, and turns the print-settings ticket
// into CUPS job options. Each command of the host's script is one call of Run.
#ifndef PDEHOST_DIALOGHOST_H
#define PDEHOST_DIALOGHOST_H

#include <cstddef>
#include <string>
#include <vector>

#include "SimPrintDialog.h"

class DialogHost;

// A command that only one pane understands, run by the host like its own.
struct PaneCommand {
    const char* name;
    size_t minArguments;
    size_t maxArguments;
    bool (*handler)(DialogHost& host, const std::vector<std::string>& arguments);
};

// What the host knows of the pane it drives: the signature of its control
// IDs and the commands of its own.
struct PaneCommands {
    OSType signature;
    const PaneCommand* commands;
    size_t count;
};

class DialogHost {
  public:
    // bundlePath: the bundle to load when no bundle command names one.
    DialogHost(std::string bundlePath, const PaneCommands& pane);
    // Terminates a pane that is still open and releases everything the host
    // holds: interface, instance, window, session, tickets and bundle.
    ~DialogHost();
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    // Runs one command given as its words (the command name first). On success
    // appends the command's output lines, each ending in a newline, to *output
    // (the alerts the command caused come last) and returns true. Returns false,
    // with the reason in *problem, when the command cannot be run.
    bool Run(const std::vector<std::string>& words, std::string* output, std::string* problem);

    // ---- For the pane's own commands ----

    // True when a dialog is open; else false with the problem set.
    bool RequireOpenDialog();
    // The control of the dialog with the pane's signature and the ID, or NULL
    // with the problem set.
    ControlRef FindControl(const std::string& idText);
    // Appends one output line.
    void Line(const std::string& line);
    // Sets the problem; returns false.
    bool Fail(const std::string& problem);

  private:
    using Words = std::vector<std::string>;
    using Handler = bool (DialogHost::*)(const Words& arguments);
    struct Command {
        const char* name;
        size_t minArguments;
        size_t maxArguments;
        Handler handler;
    };
    static const Command kCommands[];

    // Where the dialog stands: never opened (or not since the last terminate
    // was cleared away), open, or terminated with its window still there.
    enum class Dialog { kNone, kOpen, kTerminated };

    bool Bundle(const Words& arguments);
    bool Printer(const Words& arguments);
    bool Ticket(const Words& arguments);
    bool Open(const Words& arguments);
    bool Close(const Words& arguments);
    bool Show(const Words& arguments);
    bool Type(const Words& arguments);
    bool Key(const Words& arguments);
    bool Select(const Words& arguments);
    bool Paste(const Words& arguments);
    bool SetText(const Words& arguments);
    bool Commit(const Words& arguments);
    bool Reload(const Words& arguments);
    bool Summary(const Words& arguments);
    bool Options(const Words& arguments);
    bool Beeps(const Words& arguments);
    bool Terminate(const Words& arguments);

    // The command's arguments are within its counts; else false with the
    // problem set.
    static bool CheckArgumentCount(const char* name, size_t minArguments, size_t maxArguments,
                                   size_t count, std::string* problem);
    void ReportAlerts(CFIndex alertsBefore);
    bool LoadBundle(const std::string& path);
    bool CreateInstance();
    std::string PrologueText();
    void DisposeDialogWindow();

    bool RequirePane();
    ControlRef FindEditText(const std::string& idText);
    std::string FocusName();
    std::string FieldState(ControlRef control);
    std::string DescribeControl(ControlRef control);

    std::string mBundlePath;
    const PaneCommands& mPane;
    SimPrintDialog mPrinting;  // the print dialog and the printing system
    Dialog mDialog = Dialog::kNone;

    std::string mOutput;
    std::string mProblem;
};

// The text a person sees in the control: a password edit text shows its
// bullets, as the toolkit gives them to anyone but the password's owner, and
// a popup button its chosen item; quoted.
std::string VisibleText(ControlRef control);

#endif
