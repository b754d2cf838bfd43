// pdehost driving the fixture pane: the dialog opened as the printing system
// opens it, the user's keys, pastes, clicks and choices through the toolkit,
// the pane's sync, alerts and summary, and the end of the dialog. Every run
// is also checked to exit 0, which it does only with nothing leaked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "HostProcess.h"
#include "JobLogControls.h"

namespace {

using testing::ElementsAre;

// The fixture pane has the Job Log pane's signature and IDs, which pdehost's
// Job Log commands find; its note is its own.
const SInt32 kFixtureNoteID = 103;

// A "control" line as pdehost writes it for the fixture's control: the ID and
// the signature, then the rest.
std::string ControlLine(SInt32 id, const std::string& rest) {
    // The signature's four bytes from the highest to the lowest, as pdehost writes a
    // four-character code.
    const char signature[] = {
        static_cast<char>(kJobLogSignature >> 24), static_cast<char>(kJobLogSignature >> 16),
        static_cast<char>(kJobLogSignature >> 8), static_cast<char>(kJobLogSignature), '\0'};
    return "control id=" + std::to_string(id) + " signature=" + signature + " " + rest;
}

// The printer line pdehost writes for the fixture up to the initialize result, which each test
// appends as " initialize=CODE".
const char kPrinterLine[] =
    "printer factory=5C1D7E2A-8B3F-4A6D-9E0C-1F2A3B4C5D6E api=1.0/1.0 prologue=0 title=\"Fixture\" "
    "kind=\"com.zelvo.test.pdehost.FixtureKind\" creator=jlog maxh=300 maxv=200";

// The lines of a successful run of the fixture dialog plus the script, past
// the lines of the dialog's opening.
std::vector<std::string> RunInDialog(const std::string& script,
                                     const std::vector<std::string>& environment = {}) {
    // The dialog's opening writes three lines (bundle, printer, open); a successful run must exit
    // 0, which main gives only with nothing left alive.
    const ProcessResult result = RunHost(FixtureDialog() + script, environment);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    std::vector<std::string> lines = Lines(result.out);
    EXPECT_GE(lines.size(), 3u) << result.out;
    // Returning nothing when the opening is short keeps the index below safe; the callers' own
    // expectations then fail.
    if (lines.size() < 3) return {};
    EXPECT_EQ(lines[2], "open result=0");
    return std::vector<std::string>(lines.begin() + 3, lines.end());
}

// The whole output is checked exactly, and standard error must stay empty.
TEST(HostDialogTest, OpensThePaneAsThePrintingSystemDoes) {
    const ProcessResult result = RunHost(FixtureDialog() + "terminate\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(Lines(result.out),
                ElementsAre("bundle identifier=\"com.zelvo.test.pdehost.FixturePane\" factories=1",
                            std::string(kPrinterLine) + " initialize=0", "open result=0",
                            "terminate result=0 instances=0"));
}

// The first "type 3 12" comes while the job type is Normal, so the disabled password ignores both
// keys and the focus stays on the user ID; after "jobtype 2" the same field takes four digits,
// shows them as dots and takes the focus. The user code stays disabled since the checkbox is off.
TEST(HostDialogTest, ShowsEveryControlWithItsStateTextAndFocus) {
    EXPECT_THAT(
        RunInDialog("type 3 12\njobtype 2\ntype 3 1234\nshow\n"),
        ElementsAre(
            "type id=3 keys=2 applied=0 blocked=0 ignored=2 text=\"\" selection=0-0 focus=1",
            "jobtype item=2 result=-9874 value=2 text=\"Held\"",
            "type id=3 keys=4 applied=4 blocked=0 ignored=0 text=\"••••\" selection=4-4 focus=3",
            "show controls=6 focus=3",
            ControlLine(kUserIDEditTextID,
                        "kind=edit enabled=yes visible=yes focus=no text=\"\" "
                        "selection=0-0"),
            ControlLine(kJobTypePopupID,
                        "kind=popup enabled=yes visible=yes focus=no value=2 "
                        "item=\"Held\" items=3"),
            ControlLine(kPasswordEditTextID,
                        "kind=password enabled=yes visible=yes focus=yes "
                        "text=\"••••\" selection=4-4"),
            ControlLine(kEnableUserCodeCheckBoxID,
                        "kind=checkbox enabled=yes visible=yes focus=no value=0 "
                        "title=\"Use code\""),
            ControlLine(kUserCodeEditTextID,
                        "kind=edit enabled=no visible=yes focus=no text=\"\" "
                        "selection=0-0"),
            ControlLine(kFixtureNoteID,
                        "kind=static enabled=yes visible=yes focus=no text=\"4 "
                        "digits\"")));
}

// Without a bundle command the host loads the bundle the build made, the Job
// Log pane, and lets it go again.
TEST(HostDialogTest, TheDefaultBundleIsTheOneTheBuildMade) {
    // Only the shape of the printer line and the Job Log title are checked, since the default
    // bundle's factory UUID is not fixed here.
    const ProcessResult result = RunHost("printer \"Zelvo MF 6200 PS\"\nterminate\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u) << result.out;
    EXPECT_THAT(lines[0], testing::StartsWith("printer factory="));
    EXPECT_THAT(lines[0], testing::HasSubstr(" prologue=0 title=\"Job Log\" "));
    EXPECT_THAT(lines[0], testing::EndsWith(" initialize=0"));
    EXPECT_EQ(lines[1], "terminate result=0 instances=0");
}

// The user pane is shown only between open and close: before, and after a
// close, no key reaches the pane and nothing has the focus.
TEST(HostDialogTest, ThePaneTakesKeysOnlyWhileOpen) {
    // This script opens the dialog by hand, so keys can be sent before open; the lines are:
    // bundle, printer, type, open, type, close, type, show and the six control lines, fourteen in
    // all.
    const ProcessResult result =
        RunHost(std::string("bundle ") + FIXTURE_BUNDLE +
                "\nprinter \"Fixture Printer\"\ntype 1 ab\nopen\ntype 1 ab\nclose\ntype 1 cd\n"
                "show\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 14u) << result.out;
    EXPECT_EQ(lines[2],
              "type id=1 keys=2 applied=0 blocked=0 ignored=2 text=\"\" selection=0-0 focus=none");
    EXPECT_EQ(lines[4],
              "type id=1 keys=2 applied=2 blocked=0 ignored=0 text=\"ab\" selection=2-2 focus=1");
    EXPECT_EQ(lines[5], "close result=0");
    // After close the keys are ignored and the text typed while open is kept.
    EXPECT_EQ(
        lines[6],
        "type id=1 keys=2 applied=0 blocked=0 ignored=2 text=\"ab\" selection=2-2 focus=none");
    EXPECT_EQ(lines[7], "show controls=6 focus=none");
    // The user pane is hidden after close, so the field shows visible=no.
    EXPECT_EQ(lines[8], ControlLine(kUserIDEditTextID,
                                    "kind=edit enabled=yes visible=no focus=no text=\"ab\" "
                                    "selection=2-2"));
}

// ---- Typing, keys, selections and pastes ----

struct EditCase {
    const char* name;
    std::string script;
    std::string lastLine;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class HostEditTest : public testing::TestWithParam<EditCase> {};

// Only the last output line is compared, so earlier commands in a script only set the field up.
TEST_P(HostEditTest, EndsWith) {
    const std::vector<std::string> lines = RunInDialog(GetParam().script);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), GetParam().lastLine);
}

// Worked counts: "ab-c 1" is six keys, of which '-' and the space are blocked; ten letters into
// the 8-unit user ID apply 8 and block 2; "select 1 2 99" on "abc" is clamped to 2-3; a paste into
// "abcd" with 1-3 selected inserts "x y" past the key filter and leaves the caret at 1+3=4.
INSTANTIATE_TEST_SUITE_P(
    Fields, HostEditTest,
    testing::Values(
        EditCase{
            "KeyFilterBlocksAndCounts", "type 1 \"ab-c 1\"\n",
            "type id=1 keys=6 applied=4 blocked=2 ignored=0 text=\"abc1\" selection=4-4 focus=1"},
        EditCase{"LengthLimitHolds", "type 1 abcdefghij\n",
                 "type id=1 keys=10 applied=8 blocked=2 ignored=0 text=\"abcdefgh\" selection=8-8 "
                 "focus=1"},
        EditCase{"EmptyTextTypesNothing", "type 1 \"\"\n",
                 "type id=1 keys=0 applied=0 blocked=0 ignored=0 text=\"\" selection=0-0 focus=1"},
        // One key per UTF-16 unit: the character outside the BMP is two keys.
        EditCase{"CharactersOutsideTheFilterAreBlockedUnitByUnit", "type 1 \"\u00E9\U0001F600\"\n",
                 "type id=1 keys=3 applied=0 blocked=3 ignored=0 text=\"\" selection=0-0 focus=1"},
        EditCase{"DisabledFieldIgnoresKeys", "type 5 12\n",
                 "type id=5 keys=2 applied=0 blocked=0 ignored=2 text=\"\" selection=0-0 focus=1"},
        EditCase{"Backspace", "type 1 abc\nkey 1 backspace\n",
                 "key id=1 name=backspace result=applied text=\"ab\" selection=2-2 focus=1"},
        EditCase{"LeftThenDelete", "type 1 abc\nkey 1 left\nkey 1 left\nkey 1 delete\n",
                 "key id=1 name=delete result=applied text=\"ac\" selection=1-1 focus=1"},
        EditCase{"RightStopsAtTheEnd", "type 1 ab\nkey 1 right\n",
                 "key id=1 name=right result=applied text=\"ab\" selection=2-2 focus=1"},
        EditCase{"CommandASelectsAll", "type 1 abc\nkey 1 cmd-a\n",
                 "key id=1 name=cmd-a result=applied text=\"abc\" selection=0-3 focus=1"},
        EditCase{"TabMovesTheFocusToTheNextField", "jobtype 2\nkey 1 tab\n",
                 "key id=1 name=tab result=applied text=\"\" selection=0-0 focus=3"},
        EditCase{"ReturnDoesNothing", "type 1 ab\nkey 1 return\n",
                 "key id=1 name=return result=ignored text=\"ab\" selection=2-2 focus=1"},
        EditCase{
            "TypingReplacesTheSelection", "type 1 abcd\nselect 1 1 3\ntype 1 X\n",
            "type id=1 keys=1 applied=1 blocked=0 ignored=0 text=\"aXd\" selection=2-2 focus=1"},
        EditCase{"SelectionIsClampedToTheText", "type 1 abc\nselect 1 2 99\n",
                 "select id=1 result=0 text=\"abc\" selection=2-3 focus=1"},
        EditCase{"PasteReplacesTheSelection", "type 1 abcd\nselect 1 1 3\npaste 1 \"x y\"\n",
                 "paste id=1 scrap=text result=0 text=\"ax yd\" selection=4-4 focus=1"},
        EditCase{"PasteKeepsMacRomanText", "paste 1 \"Gr\u00FC\u00DF\"\n",
                 "paste id=1 scrap=text result=0 text=\"Gr\u00FC\u00DF\" selection=4-4 focus=1"},
        // Text with no Mac OS Roman form never reaches the scrap's plain
        // text, so the paste finds nothing to insert.
        EditCase{"PasteOfTextWithoutMacRomanFormInsertsNothing",
                 "type 1 ab\npaste 1 \"\u65E5\u672C\"\n",
                 "paste id=1 scrap=none result=0 text=\"ab\" selection=2-2 focus=1"},
        EditCase{"PasteIntoADisabledFieldIsRefused", "paste 5 12\n",
                 "paste id=5 scrap=text result=-50 text=\"\" selection=0-0 focus=1"},
        // A program's text goes past the key filter and the limit.
        EditCase{"SetTextBypassesFilterAndLimit", "settext 1 \"a-b c 123456\"\n",
                 "settext id=1 result=0 text=\"a-b c 123456\" selection=12-12 focus=1"},
        EditCase{"SetTextOfAPasswordShowsDots", "settext 3 \"x y\"\n",
                 "settext id=3 result=0 text=\"•••\" selection=3-3 focus=1"},
        EditCase{"PasswordShowsDots", "jobtype 3\ntype 3 12\nkey 3 left\n",
                 "key id=3 name=left result=applied text=\"••\" selection=1-1 focus=3"}),
    [](const testing::TestParamInfo<EditCase>& param) { return param.param.name; });

// ---- The popup and the checkbox ----

TEST(HostClickTest, ChoicesAndClicksSendTheirCommandsToThePane) {
    // A second "usercode on" finds the box already on and does not click it, so no command reaches
    // the pane; "usercode off" disables the code field but leaves its text and the focus on it.
    EXPECT_THAT(
        RunInDialog("jobtype 3\nusercode on\nusercode on\ntype 5 42\nusercode off\nshow\n"),
        ElementsAre(
            "jobtype item=3 result=-9874 value=3 text=\"Stored\"",
            "usercode value=1 clicked=yes result=-9874", "usercode value=1 clicked=no",
            "type id=5 keys=2 applied=2 blocked=0 ignored=0 text=\"42\" selection=2-2 focus=5",
            "usercode value=0 clicked=yes result=-9874", "show controls=6 focus=5",
            ControlLine(kUserIDEditTextID,
                        "kind=edit enabled=yes visible=yes focus=no text=\"\" "
                        "selection=0-0"),
            ControlLine(kJobTypePopupID,
                        "kind=popup enabled=yes visible=yes focus=no value=3 "
                        "item=\"Stored\" items=3"),
            ControlLine(kPasswordEditTextID,
                        "kind=password enabled=yes visible=yes focus=no text=\"\" "
                        "selection=0-0"),
            ControlLine(kEnableUserCodeCheckBoxID,
                        "kind=checkbox enabled=yes visible=yes focus=no value=0 "
                        "title=\"Use code\""),
            ControlLine(kUserCodeEditTextID,
                        "kind=edit enabled=no visible=yes focus=yes text=\"42\" "
                        "selection=2-2"),
            ControlLine(kFixtureNoteID,
                        "kind=static enabled=yes visible=yes focus=no "
                        "text=\"4 digits\"")));
}

// ---- Sync, alerts, beeps and the summary ----

TEST(HostCommitTest, AFailedCommitListsEveryAlertInOrderAndWritesNothing) {
    // The ticket already holds a user ID, the field is emptied and the code box turned on with no
    // code, so the commit raises both alerts in order, beeps twice and leaves the ticket as it
    // was.
    EXPECT_THAT(
        RunInDialog(
            "ticket com.zelvo.pm.UserID=kept\ntype 1 \"\"\nkey 1 cmd-a\nkey 1 delete\nusercode on\n"
            "commit\nbeeps\noptions\n"),
        ElementsAre(
            "ticket key=\"com.zelvo.pm.UserID\" type=string value=\"kept\"",
            "type id=1 keys=0 applied=0 blocked=0 ignored=0 text=\"\" selection=0-0 focus=1",
            "key id=1 name=cmd-a result=applied text=\"\" selection=0-0 focus=1",
            "key id=1 name=delete result=applied text=\"\" selection=0-0 focus=1",
            "usercode value=1 clicked=yes result=-9874", "commit result=-9531 alerts=2",
            "alert type=caution message=\"Enter a user ID\" explanation=none movable=yes "
            "position=0xB00A",
            "alert type=caution message=\"Enter a user code\" explanation=none movable=yes "
            "position=0xB00A",
            "beeps count=2", "options com.zelvo.pm.UserID=kept"));
}

// IsSupersetOf because the typing lines in between are not checked here; the options line shows
// the entries in UIToTicket's writing order.
TEST(HostCommitTest, ACommitWritesTheTicketInThePanesOrder) {
    EXPECT_THAT(RunInDialog("type 1 alice\njobtype 2\ntype 3 1234\nusercode on\ntype 5 "
                            "77\ncommit\noptions\nbeeps\n"),
                testing::IsSupersetOf(std::vector<std::string>{
                    "commit result=0 alerts=0",
                    "options com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234 "
                    "com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=77 "
                    "com.zelvo.pm.JobType=Held",
                    "beeps count=0"}));
}

// The reload reads only the user ID, the job type and the checkbox, so the code field is enabled
// by the checkbox but stays empty; the focus is still on the user ID from open.
TEST(HostCommitTest, ReloadFillsThePaneFromTheTicket) {
    EXPECT_THAT(RunInDialog("ticket com.zelvo.pm.UserID=bob\nticket com.zelvo.pm.JobType=Stored\n"
                            "ticket com.zelvo.pm.EnableUserCode..b.=True\nreload\nshow\n"),
                testing::IsSupersetOf(std::vector<std::string>{
                    "reload result=0",
                    ControlLine(kUserIDEditTextID,
                                "kind=edit enabled=yes visible=yes focus=yes "
                                "text=\"bob\" selection=3-3"),
                    ControlLine(kJobTypePopupID,
                                "kind=popup enabled=yes visible=yes focus=no "
                                "value=3 item=\"Stored\" items=3"),
                    ControlLine(kEnableUserCodeCheckBoxID,
                                "kind=checkbox enabled=yes visible=yes focus=no "
                                "value=1 title=\"Use code\""),
                    ControlLine(kUserCodeEditTextID,
                                "kind=edit enabled=yes visible=yes focus=no "
                                "text=\"\" selection=0-0")}));
}

// The first summary has two pairs because the code box is off; "a b" loses its space to the filter
// (3 keys, 2 applied), and once the box is on the second summary adds the user code pair.
TEST(HostSummaryTest, OneLinePerPairInThePanesOrder) {
    EXPECT_THAT(
        RunInDialog("summary\ntype 1 \"a b\"\nusercode on\ntype 5 9\nsummary\n"),
        ElementsAre(
            "summary result=0 titles=2 values=2", "pair \"Job Type\": \"Normal\"",
            "pair \"User ID\": \"\"",
            "type id=1 keys=3 applied=2 blocked=1 ignored=0 text=\"ab\" selection=2-2 focus=1",
            "usercode value=1 clicked=yes result=-9874",
            "type id=5 keys=1 applied=1 blocked=0 ignored=0 text=\"9\" selection=1-1 focus=5",
            "summary result=0 titles=3 values=3", "pair \"Job Type\": \"Normal\"",
            "pair \"User ID\": \"ab\"", "pair \"User Code\": \"9\""));
}

// The uneven mode adds a Note title with no value, giving three titles against two values, and the
// missing value is printed as none.
TEST(HostSummaryTest, ArraysOutOfStepShowWhatIsMissing) {
    EXPECT_THAT(RunInDialog("summary\n", {"FIXTURE_PANE_RESULTS=summary=uneven"}),
                ElementsAre("summary result=0 titles=3 values=2", "pair \"Job Type\": \"Normal\"",
                            "pair \"User ID\": \"\"", "pair \"Note\": none"));
}

// Texts from the bundle's German strings table come out as UTF-8.
TEST(HostLocalizationTest, TheUsersLanguageReachesTitleAlertsAndSummary) {
    // Eight lines: the three of the opening, the commit, its single alert (the user ID is empty
    // and the code box off), the summary and its two pairs.
    const ProcessResult result =
        RunHost(FixtureDialog() + "commit\nsummary\n", {"LANGUAGE=de", "LANG=de_DE.UTF-8"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 8u) << result.out;
    EXPECT_NE(lines[1].find(" title=\"Pr\u00FCfst\u00FCck\" "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[4],
              "alert type=caution message=\"Benutzer-ID eingeben\" explanation=none movable=yes "
              "position=0xB00A");
    EXPECT_EQ(lines[6], "pair \"Auftragsart\": \"Normal\"");
    EXPECT_EQ(lines[7], "pair \"Benutzer-ID\": \"\"");
}

// ---- Result codes the pane chooses ----

struct ResultCase {
    // One steered result: the case name, the FIXTURE_PANE_RESULTS value, the script after bundle
    // and printer, and a line the output must contain.
    const char* name;
    std::string steering;
    std::string script;
    std::string line;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class HostResultTest : public testing::TestWithParam<ResultCase> {};

// No FixtureDialog here, so each script opens the dialog itself where it needs it.
TEST_P(HostResultTest, ThePanesCodeIsPrinted) {
    const ProcessResult result = RunHost(std::string("bundle ") + FIXTURE_BUNDLE +
                                             "\nprinter \"Fixture Printer\"\n" + GetParam().script,
                                         {"FIXTURE_PANE_RESULTS=" + GetParam().steering});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(Lines(result.out), testing::Contains(GetParam().line)) << result.out;
}

// The reload case shows the steered code replacing a reload that itself succeeded; a failed
// summary reports no arrays at all.
INSTANTIATE_TEST_SUITE_P(
    Steered, HostResultTest,
    testing::Values(ResultCase{"Open", "open=-4", "open\n", "open result=-4"},
                    ResultCase{"Close", "close=-5", "open\nclose\n", "close result=-5"},
                    ResultCase{"Reload", "reload=-30879", "reload\n", "reload result=-30879"},
                    ResultCase{"SummaryFailsWithoutArrays", "summary=-108", "summary\n",
                               "summary result=-108 titles=0 values=0"}),
    [](const testing::TestParamInfo<ResultCase>& param) { return param.param.name; });

// A printer the pane does not list: Initialize refuses it and no control is
// built, yet the dialog ends cleanly.
TEST(HostResultTest, AnUnlistedPrinterGetsNoControls) {
    // A different name, an empty name and no name all end the same way: Initialize answers -9530,
    // no controls exist, and terminate still deletes the pane's context.
    for (const char* printer : {"printer \"Other Printer\"", "printer \"\"", "printer"}) {
        const ProcessResult result = RunHost(std::string("bundle ") + FIXTURE_BUNDLE + "\n" +
                                             printer + "\nshow\nterminate\n");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(Lines(result.out),
                    ElementsAre(testing::_, std::string(kPrinterLine) + " initialize=-9530",
                                "show controls=0 focus=none", "terminate result=0 instances=0"))
            << printer;
    }
}

// Without a pane context the printer line stops at the prologue result, and terminate has no
// result to report.
TEST(HostResultTest, AFailedPrologueLeavesNoPaneToCall) {
    const ProcessResult result =
        RunHost(std::string("bundle ") + FIXTURE_BUNDLE +
                    "\nprinter \"Fixture Printer\"\nshow\nterminate\nbeeps\n",
                {"FIXTURE_PANE_RESULTS=prologue=-9530"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(
        Lines(result.out),
        ElementsAre(
            testing::_,
            "printer factory=5C1D7E2A-8B3F-4A6D-9E0C-1F2A3B4C5D6E api=1.0/1.0 prologue=-9530",
            "show controls=0 focus=none", "terminate result=none instances=0", "beeps count=0"));
}

// ---- The end of the dialog ----

TEST(HostTerminateTest, TheWindowStaysButNothingReachesThePane) {
    const ProcessResult result =
        RunHost(FixtureDialog() + "type 1 ab\nterminate\nshow\ntype 1 c\n");
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 13u) << result.out;
    EXPECT_EQ(lines[4], "terminate result=0 instances=0");
    EXPECT_EQ(lines[5], "show controls=6 focus=1");
    EXPECT_EQ(lines[6], ControlLine(kUserIDEditTextID,
                                    "kind=edit enabled=yes visible=yes focus=yes text=\"ab\" "
                                    "selection=2-2"));
    // Thirteen lines: the three of the opening, type, terminate, show with its six controls, and
    // this error line last.
    EXPECT_EQ(lines[12],
              "error line=7 message=\"the pane was terminated; nothing reaches it any more\"");
}

// The print settings outlive the dialog: a dialog opened again after
// terminate is a new instance that fills its pane from them.
TEST(HostTerminateTest, ADialogOpenedAgainReadsTheSettingsOfTheLastCommit) {
    // The commit stores carol and Held in the print settings; the second dialog is a new instance
    // whose Initialize fills the pane from them.
    const std::vector<std::string> lines = RunInDialog(
        "type 1 carol\njobtype 2\ncommit\nterminate\nprinter \"Fixture "
        "Printer\"\nopen\nshow\nterminate\n");
    EXPECT_THAT(lines, testing::IsSupersetOf(std::vector<std::string>{
                           "commit result=0 alerts=0", std::string(kPrinterLine) + " initialize=0",
                           ControlLine(kUserIDEditTextID,
                                       "kind=edit enabled=yes visible=yes "
                                       "focus=yes text=\"carol\" selection=5-5"),
                           ControlLine(kJobTypePopupID,
                                       "kind=popup enabled=yes visible=yes "
                                       "focus=no value=2 item=\"Held\" items=3")}));
    // Each of the two dialogs ends with its own terminate.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "terminate result=0 instances=0"), 2);
}

// Ending the script with the dialog open is no fault: the host terminates
// the pane and releases everything itself (the run exits 0 only when nothing
// is left alive, and LeakSanitizer watches too).
TEST(HostTerminateTest, AScriptMayEndWithTheDialogOpen) {
    // Four endings: an open dialog after a commit, an open dialog alone, a command with no dialog,
    // and an empty script; each must exit 0 with nothing on standard error, which main allows only
    // when no object or descriptor is left alive.
    for (const std::string& script : {FixtureDialog() + "type 1 abc\nusercode on\ncommit\n",
                                      FixtureDialog(), std::string("beeps\n"), std::string("")}) {
        const ProcessResult result = RunHost(script);
        EXPECT_EQ(result.status, 0) << script << result.err;
        EXPECT_EQ(result.err, "") << script;
    }
}

}  // namespace
