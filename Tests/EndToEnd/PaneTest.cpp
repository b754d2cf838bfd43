// The Job Log pane as a user meets it: the bundle the build made, loaded by
// pdehost as the printing system loads it and driven by scripts of what a
// user does. Whole output lines are compared. Every run must exit 0, which
// under the sanitizers also means that nothing leaked, and must end with the
// pane let go ("terminate result=0 instances=0").
//
// The pane's rules, case by case, are Plugin/Tests/JobLogPaneTest.cpp's;
// here is what only pdehost shows: each kind of line it writes for the pane,
// and the way from its environment and its commands through the bundle and
// back (the client's zone, the user's language, settings that outlive a
// dialog).
//
// The pane's time zone entry comes from the host's local time: pdehost runs
// with TZ=Asia/Tokyo unless a test says otherwise, and writes "JST-9".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobLogControls.h"
#include "JobTypes.h"
#include "ProcessRunner.h"

namespace {

using testing::ElementsAreArray;
using Strings = std::vector<std::string>;

const std::vector<std::string> kTokyo = {"TZ=Asia/Tokyo"};

// ---- The printer models and job types, as the product defines them ----

struct Model {
    const char* name;
    bool documentServer;
    const char* note;  // beside the password field
};

const Model kLP4100 = {"Zelvo LP 4100 PS", false, "4 digits"};
const Model kMF6200 = {"Zelvo MF 6200 PS", true, "4-8 digits"};

struct JobType {
    int item;           // the popup's item number
    const char* name;   // the popup's item text and the summary's value
    const char* value;  // what the pane writes under com.zelvo.pm.JobType
    bool password;      // the password field is enabled
    bool fileName;      // the file name field is enabled and in the summary
};

// The item numbers are the pane's own; what each item shows and writes is
// what a user expects of it.
const JobType kJobTypes[] = {
    {kJobTypeNormalPrint, "Normal Print", "Normal", false, false},
    {kJobTypeSamplePrint, "Sample Print", "Sample Print", false, false},
    {kJobTypeLockedPrint, "Locked Print", "Locked Print", true, false},
    {kJobTypePausedPrint, "Paused Print", "Paused Print", false, true},
    {kJobTypeSavedPrint, "Saved Print", "Saved Print", true, true},
    {kJobTypeSaveDocumentPrint, "Save Document Print", "Save Document Print", true, true},
    {kJobTypeDocumentServer, "Document Server", "Document Server", true, true},
};

// ---- Running pdehost ----

const char kBundleLine[] = "bundle identifier=\"com.zelvo.print.pde.JobLog38RPqez\" factories=1";
const char kPrinterLineStart[] =
    "printer factory=1BBDFF59-0D1C-47D8-AE61-3985943E5EB1 api=1.0/1.0 prologue=0 ";
const char kPrinterLineRest[] =
    " kind=\"com.zelvo.print.pde.JobLogKind38RPqez\" creator=0x00000000 maxh=150 maxv=270 "
    "initialize=";

std::string PrinterLine(const std::string& title, int initialize) {
    return kPrinterLineStart + ("title=\"" + title + "\"") + kPrinterLineRest +
           std::to_string(initialize);
}

// Runs the script in pdehost on the bundle the build made and returns its
// lines after the bundle's; checks the run ended well.
std::vector<std::string> RunScript(const std::string& script,
                                   const std::vector<std::string>& environment = kTokyo) {
    // A run's zone and language are only what the test asks for.
    ProcessSetup setup;
    setup.input = "bundle \"" JOBLOG_PDE_BUNDLE "\"\n" + script;
    setup.environment = environment;
    setup.unset = {"TZ", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const ProcessResult run = RunProcess(PDEHOST_PATH, {"pdehost"}, setup);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    if (lines.empty() || lines[0] != kBundleLine) {
        ADD_FAILURE() << "the bundle did not load:\n" << run.out;
        return {};
    }
    return std::vector<std::string>(lines.begin() + 1, lines.end());
}

// The lines a script prints in the open pane for the model, in English: the
// lines of "printer", "open" and the final "terminate" are checked here and
// left out.
std::vector<std::string> InPane(const Model& model, const std::string& script,
                                const std::vector<std::string>& environment = kTokyo) {
    std::vector<std::string> lines =
        RunScript("printer \"" + std::string(model.name) + "\"\nopen\n" + script + "terminate\n",
                  environment);
    if (lines.size() < 3) {
        ADD_FAILURE() << "too few lines";
        return {};
    }
    EXPECT_EQ(lines[0], PrinterLine("Job Log", 0));
    EXPECT_EQ(lines[1], "open result=0");
    EXPECT_EQ(lines.back(), "terminate result=0 instances=0");
    return std::vector<std::string>(lines.begin() + 2, lines.end() - 1);
}

// The lines from the first that begins with prefix on.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, prefix.size(), prefix) == 0) {
            return std::vector<std::string>(lines.begin() + static_cast<long>(i), lines.end());
        }
    }
    ADD_FAILURE() << "no line begins with \"" << prefix << "\"";
    return {};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Expected lines ----

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Bullets(size_t count) {
    std::string bullets;
    for (size_t i = 0; i < count; ++i) bullets += "\u2022";
    return bullets;
}

// A value in the options line: quoted when empty or holding a blank.
std::string OptionValue(const std::string& value) {
    return value.empty() || value.find(' ') != std::string::npos ? Quoted(value) : value;
}

std::string Options(const std::string& userID, const std::string& password, bool useCode,
                    const std::string& userCode, const std::string& fileName,
                    const std::string& jobType, const std::string& zone = "JST-9") {
    return "options com.zelvo.pm.UserID=" + OptionValue(userID) +
           " com.zelvo.pm.Password=" + OptionValue(password) +
           " com.zelvo.pm.EnableUserCode..b.=" + (useCode ? "True" : "False") +
           " com.zelvo.pm.UserCode=" + OptionValue(userCode) +
           " com.zelvo.pm.FileName=" + OptionValue(fileName) +
           " com.zelvo.pm.JobType=" + OptionValue(jobType) + " com.zelvo.pm.TimeZone=" + zone;
}

std::string Alert(const std::string& message) {
    return "alert type=caution message=" + Quoted(message) +
           " explanation=none movable=yes position=0xB00A";
}

const char kPasswordAlert[] = "Enter a valid Password";
const char kUserCodeAlert[] = "Enter a valid User Code";

// What the pane holds, for the "show" lines.
struct PaneState {
    int item = 1;
    std::string userID, password, userCode, fileName;
    bool useCode = false;
    bool shown = true;  // between open and close
    int focus = 1;      // the focused control's ID, 0 for none
};

std::string YesNo(bool yes) {
    return yes ? "yes" : "no";
}

std::string ControlStart(int id, const char* kind, bool enabled, bool focus, bool visible = true) {
    return "control id=" + std::to_string(id) + " signature=jlog kind=" + kind +
           " enabled=" + YesNo(enabled) + " visible=" + YesNo(visible) + " focus=" + YesNo(focus);
}

std::string StaticLine(int id, bool enabled, const std::string& text, bool visible = true) {
    return ControlStart(id, "static", enabled, false, visible) + " text=" + Quoted(text);
}

// The "show" lines of the English pane for the model in this state.
std::vector<std::string> ShowLines(const Model& model, const PaneState& state) {
    const JobType& type = kJobTypes[state.item - 1];
    const auto label = [&](int id, bool enabled, const char* text) {
        return StaticLine(id, enabled, text, state.shown);
    };
    const auto field = [&](int id, bool enabled, const std::string& text) {
        const std::string shownText = id == kPasswordEditTextID ? Bullets(text.size()) : text;
        const std::string end = std::to_string(text.size());
        return ControlStart(id, id == kPasswordEditTextID ? "password" : "edit", enabled,
                            state.focus == id, state.shown) +
               " text=" + Quoted(shownText) + " selection=" + end + "-" + end;
    };
    return {
        "show controls=12 focus=" +
            (state.focus != 0 ? std::to_string(state.focus) : std::string("none")),
        label(kJobTypeLabelID, true, "Job Type:"),
        ControlStart(kJobTypePopupID, "popup", true, false, state.shown) +
            " value=" + std::to_string(state.item) + " item=" + Quoted(type.name) +
            " items=" + (model.documentServer ? "7" : "6"),
        label(kUserIDLabelID, true, "User ID:"),
        field(kUserIDEditTextID, true, state.userID),
        label(kPasswordLabelID, type.password, "Password:"),
        field(kPasswordEditTextID, type.password, state.password),
        label(kPasswordNoteID, true, model.note),
        ControlStart(kEnableUserCodeCheckBoxID, "checkbox", true, false, state.shown) +
            " value=" + (state.useCode ? "1" : "0") + " title=\"Use User Code\"",
        label(kUserCodeLabelID, state.useCode, "User Code:"),
        field(kUserCodeEditTextID, state.useCode, state.userCode),
        label(kFileNameLabelID, type.fileName, "File Name:"),
        field(kFileNameEditTextID, type.fileName, state.fileName),
    };
}

// The "type" line of keys typed into a field: the keys the field takes, the
// ones its filter or limit blocks, or all ignored when it is disabled.
std::string TypeLine(int id, const std::string& keys, bool enabled, size_t applied,
                     const std::string& text, int focus) {
    const size_t ignored = enabled ? 0 : keys.size();
    const size_t blocked = enabled ? keys.size() - applied : 0;
    const std::string end = std::to_string(text.size());
    return "type id=" + std::to_string(id) + " keys=" + std::to_string(keys.size()) +
           " applied=" + std::to_string(enabled ? applied : 0) +
           " blocked=" + std::to_string(blocked) + " ignored=" + std::to_string(ignored) +
           " text=" + Quoted(id == kPasswordEditTextID ? Bullets(text.size()) : text) +
           " selection=" + end + "-" + end + " focus=" + std::to_string(focus);
}

// ---- A whole session: every kind of line the pane answers with ----

// The user picks Saved Print on "Zelvo MF 6200 PS", types into every field (a
// password one digit longer than the model takes), turns the user code on,
// looks at the pane and its summary, and commits.
TEST(PaneSessionTest, EveryCommandAnswersInItsOwnLines) {
    const Model& model = kMF6200;
    const JobType& type = kJobTypes[kJobTypeSavedPrint - 1];
    PaneState state;
    state.item = type.item;
    state.userID = "alice7";
    state.password = "13579246";
    state.fileName = "minutes2024";
    state.useCode = true;
    state.userCode = "4711";
    state.focus = 5;

    std::vector<std::string> expected = {
        "jobtype item=5 result=-9874 value=5 text=\"Saved Print\"",
        TypeLine(1, "alice7", true, 6, "alice7", 1),
        TypeLine(3, "135792468", true, 8, state.password, 3),
        TypeLine(10, "minutes2024", true, 11, "minutes2024", 10),
        "usercode value=1 clicked=yes result=-9874",
        TypeLine(5, "4711", true, 4, "4711", 5),
    };
    expected = Concat(expected, ShowLines(model, state));
    expected = Concat(expected,
                      {"summary result=0 titles=4 values=4", "pair \"Job Type\": \"Saved Print\"",
                       "pair \"File Name\": \"minutes2024\"", "pair \"User ID\": \"alice7\"",
                       "pair \"User Code\": \"4711\"", "commit result=0 alerts=0",
                       Options("alice7", state.password, true, "4711", "minutes2024", type.value),
                       "beeps count=0"});
    EXPECT_THAT(InPane(model,
                       "jobtype 5\ntype 1 alice7\ntype 3 135792468\ntype 10 minutes2024\n"
                       "usercode on\ntype 5 4711\nshow\nsummary\ncommit\noptions\nbeeps\n"),
                ElementsAreArray(expected));
}

// Keys and pastes into the password field, which shows dots: a paste over
// the whole text that would go beyond the model's digits pastes nothing and
// beeps; one of exactly the model's digits replaces the text.
TEST(PaneSessionTest, KeysAndPastesAnswerWithTheFieldsDots) {
    const std::string longest = "8765", oneTooMany = "87659";
    PaneState state;
    state.item = kJobTypeLockedPrint;
    state.password = longest;
    state.focus = 3;
    std::vector<std::string> expected = {
        "jobtype item=3 result=-9874 value=3 text=\"Locked Print\"",
        TypeLine(3, oneTooMany, true, longest.size(), longest, 3),
        "key id=3 name=cmd-a result=applied text=" + Quoted(Bullets(4)) + " selection=0-4 focus=3",
        "paste id=3 scrap=text result=0 text=" + Quoted(Bullets(4)) + " selection=0-4 focus=3",
        "paste id=3 scrap=text result=0 text=" + Quoted(Bullets(4)) + " selection=4-4 focus=3",
    };
    expected = Concat(expected, ShowLines(kLP4100, state));
    expected =
        Concat(expected, {TypeLine(1, "dan", true, 3, "dan", 1), "commit result=0 alerts=0",
                          Options("dan", longest, false, "", "", "Locked Print"), "beeps count=1"});
    EXPECT_THAT(InPane(kLP4100, "jobtype 3\ntype 3 " + oneTooMany + "\nkey 3 cmd-a\npaste 3 " +
                                    oneTooMany + "\npaste 3 " + longest +
                                    "\nshow\ntype 1 dan\ncommit\noptions\nbeeps\n"),
                ElementsAreArray(expected));
}

// A refused commit: its alerts in order, one beep each, and nothing written
// to the ticket, which holds one entry from before (a time zone the pane
// never writes on this machine).
TEST(PaneSessionTest, ARefusedCommitAnswersWithItsAlerts) {
    EXPECT_THAT(From(InPane(kMF6200,
                            "ticket com.zelvo.pm.TimeZone=EST5\njobtype 5\ntype 1 alice\n"
                            "type 3 123\nsettext 10 \"my file\"\nusercode on\nsettext 5 "
                            "123456789\ncommit\nbeeps\noptions\n"),
                     "commit"),
                ElementsAreArray(Strings{"commit result=-9531 alerts=2", Alert(kPasswordAlert),
                                         Alert(kUserCodeAlert), "beeps count=2",
                                         "options com.zelvo.pm.TimeZone=EST5"}));
}

// ---- From pdehost's environment and commands to the pane and back ----

// The time zone entry is the zone pdehost runs in; one without a whole
// hour's offset and without summer time, so the entry does not depend on
// the date.
TEST(PaneEnvironmentTest, TheTimeZoneEntryIsTheClientsZone) {
    EXPECT_THAT(
        From(InPane(kLP4100, "commit\noptions\n", {"TZ=Asia/Kathmandu"}), "options"),
        ElementsAreArray(Strings{Options("", "", false, "", "", "Normal", "<+0545>-5:45")}));
}

// A user whose first language has no translation and whose second is German
// meets the German pane: refused with the user ID and user code alerts,
// then mended, accepted and summarized.
TEST(PaneEnvironmentTest, TheUsersLanguageReachesThePane) {
    EXPECT_THAT(
        RunScript("printer \"Zelvo MF 6200 PS\"\nopen\njobtype 6\nusercode on\nsettext 5 12x\n"
                  "commit\ntype 1 anna\ntype 3 123456\ntype 10 plan\nsettext 5 4711\nsummary\n"
                  "commit\nterminate\n",
                  {"LANGUAGE=fr:de", "LANG=fr_FR.UTF-8", "TZ=Asia/Tokyo"}),
        ElementsAreArray(Strings{
            PrinterLine("Auftragsprotokoll", 0),
            "open result=0",
            "jobtype item=6 result=-9874 value=6 text=\"Speichern und drucken\"",
            "usercode value=1 clicked=yes result=-9874",
            "settext id=5 result=0 text=\"12x\" selection=3-3 focus=1",
            "commit result=-9531 alerts=2",
            Alert("Bitte eine g\u00fcltige Benutzer-ID eingeben"),
            Alert("Bitte einen g\u00fcltigen Benutzercode eingeben"),
            TypeLine(1, "anna", true, 4, "anna", 1),
            TypeLine(3, "123456", true, 6, "123456", 3),
            TypeLine(10, "plan", true, 4, "plan", 10),
            "settext id=5 result=0 text=\"4711\" selection=4-4 focus=10",
            "summary result=0 titles=4 values=4",
            "pair \"Auftragsart\": \"Speichern und drucken\"",
            "pair \"Dateiname\": \"plan\"",
            "pair \"Benutzer-ID\": \"anna\"",
            "pair \"Benutzercode\": \"4711\"",
            "commit result=0 alerts=0",
            "terminate result=0 instances=0",
        }));
}

// A sync towards the pane (reload) fills it from the ticket pdehost's
// "ticket" commands wrote; without a job type entry the popup stays where
// the user left it.
TEST(PaneEnvironmentTest, ReloadFillsThePaneFromTheTicketCommands) {
    const std::vector<std::string> lines =
        InPane(kMF6200,
               "jobtype 3\ntype 1 zed\n"
               "ticket com.zelvo.pm.UserID=amy\nticket com.zelvo.pm.Password=1357\n"
               "ticket com.zelvo.pm.EnableUserCode..b.=True\nreload\nshow\n"
               "ticket com.zelvo.pm.JobType=\"Paused Print\"\nreload\nshow\n");
    PaneState locked;
    locked.item = 3;
    locked.userID = "amy";
    locked.password = "1357";
    locked.useCode = true;
    PaneState paused = locked;
    paused.item = 4;
    std::vector<std::string> expected = {"reload result=0"};
    expected = Concat(expected, ShowLines(kMF6200, locked));
    expected.push_back("ticket key=\"com.zelvo.pm.JobType\" type=string value=\"Paused Print\"");
    expected.push_back("reload result=0");
    expected = Concat(expected, ShowLines(kMF6200, paused));
    EXPECT_THAT(From(lines, "reload"), ElementsAreArray(expected));
}

// The print settings outlive the dialog: a new dialog shows what the last
// commit wrote, held to its own printer's rules. On "Zelvo LP 4100 PS" the
// 8-digit password is emptied and Document Server, which it does not offer,
// becomes Normal Print; the other values stay.
TEST(PaneEnvironmentTest, ANewDialogShowsWhatTheLastCommitWrote) {
    const std::vector<std::string> lines = RunScript(
        "printer \"Zelvo MF 6200 PS\"\nopen\njobtype 7\ntype 1 ivan\ntype 3 12345678\ntype 10 "
        "scans\nusercode on\n"
        "type 5 77\ncommit\nterminate\n"
        "printer \"Zelvo MF 6200 PS\"\nopen\nshow\nterminate\n"
        "printer \"Zelvo LP 4100 PS\"\nopen\nshow\ncommit\noptions\n");
    PaneState documentServer;
    documentServer.item = 7;
    documentServer.userID = "ivan";
    documentServer.password = "12345678";
    documentServer.fileName = "scans";
    documentServer.useCode = true;
    documentServer.userCode = "77";
    PaneState normal = documentServer;
    normal.item = 1;
    normal.password = "";
    std::vector<std::string> expected = ShowLines(kMF6200, documentServer);
    expected.push_back("terminate result=0 instances=0");
    expected.push_back(PrinterLine("Job Log", 0));
    expected.push_back("open result=0");
    expected = Concat(expected, ShowLines(kLP4100, normal));
    expected.push_back("commit result=0 alerts=0");
    expected.push_back(Options("ivan", "", true, "77", "scans", "Normal"));
    EXPECT_THAT(From(lines, "show"), ElementsAreArray(expected));
}

// A printer the pane does not know, or none: Initialize answers -9530 and
// the pane builds no controls; the host still lets it go cleanly.
TEST(PaneEnvironmentTest, AnUnlistedPrinterGetsNoControls) {
    for (const char* printer : {"printer \"Zelvo LP 9999 PS\"", "printer"}) {
        SCOPED_TRACE(printer);
        EXPECT_THAT(RunScript(std::string(printer) + "\nshow\nterminate\n"),
                    ElementsAreArray(Strings{PrinterLine("Job Log", -9530),
                                             std::string("show controls=0 focus=none"),
                                             std::string("terminate result=0 instances=0")}));
    }
}

}  // namespace
