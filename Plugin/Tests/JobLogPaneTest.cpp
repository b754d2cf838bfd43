// The Job Log pane as the print dialog meets it: the bundle JobLogPDE.plugin
// loaded through CFPlugIn, the pane built for a printer model, the user's
// input, the exchange with the print-settings ticket, the summary, its
// languages and its time zone.
#include <time.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "JobTypes.h"
#include "PrintDialog.h"

namespace {

using Lines = std::vector<std::string>;

// Factory identifier as text, compared below with the factory the dialog found in the bundle.
#define kFactoryText "1BBDFF59-0D1C-47D8-AE61-3985943E5EB1"

const char kLP4100[] = "Zelvo LP 4100 PS";
const char kLP4600[] = "Zelvo LP 4600 PS";
const char kMF5200[] = "Zelvo MF 5200 PS";
const char kMF6200[] = "Zelvo MF 6200 PS";
// English texts of the four alerts, compared with what PrintDialog::Alerts collects.
const char kUserIDAlert[] = "Enter a valid User ID";
const char kPasswordAlert[] = "Enter a valid Password";
const char kUserCodeAlert[] = "Enter a valid User Code";
const char kFileNameAlert[] = "Enter a valid File Name";

// Each key of the bundle's strings table. GermanTableTranslatesEveryText requires each key to give
// a non-empty text, equal to the key in English and different from it in German.
const char* const kStringKeys[] = {"Job Log",
                                   "4-8 digits",
                                   "Job Type",
                                   "File Name",
                                   "User ID",
                                   "User Code",
                                   "Normal Print",
                                   "Sample Print",
                                   "Locked Print",
                                   "Paused Print",
                                   "Saved Print",
                                   "Save Document Print",
                                   "Document Server",
                                   "Enter a valid User ID",
                                   "Enter a valid Password",
                                   "Enter a valid User Code",
                                   "Enter a valid File Name"};

// The bundle stays loaded for the whole run, as a print dialog keeps it, and
// its strings tables are read once up front, so that each test counts only
// the objects it makes itself.
class BundleEnvironment : public ::testing::Environment {
  public:
    // Runs once before the first test. A failed ASSERT here only ends this SetUp; the bundle is
    // then null and the tests go on without it.
    void SetUp() override {
        plugIn_.reset(CreateBundleAt(JOBLOG_PDE_BUNDLE));
        ASSERT_NE(nullptr, plugIn_.get()) << JOBLOG_PDE_BUNDLE;
        // The EnvGuard in the loop body restores the environment at the end of each pass, so the
        // next language starts clean.
        for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
            EnvGuard env;
            ChooseLanguage(&env, language);
            // The copy goes straight to Take, which the tests use for strings they own, so this
            // read leaves nothing behind to count.
            Take(CFBundleCopyLocalizedString(plugIn_.get(), CFSTR("Job Log"), nullptr, nullptr));
        }
    }
    void TearDown() override { plugIn_.reset(); }

  private:
    Owned<CFBundleRef> plugIn_;
};
// Registering at namespace scope runs during static initialisation, before gtest starts; gtest
// takes ownership of the environment and deletes it.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

class JobLogPaneTest : public LeakCheckedTest {
  protected:
    // The base SetUp runs first, so objects made by the dialog fall inside the leak count.
    void SetUp() override {
        LeakCheckedTest::SetUp();
        // English is the default; tests that want another language call ChooseLanguage again
        // before building a dialog.
        ChooseLanguage(&env_, "en_US.UTF-8");
        dialog_ = std::make_unique<PrintDialog>(JOBLOG_PDE_BUNDLE);
    }
    // The dialog is reset before the base TearDown, so its objects are released before the leak
    // check runs.
    void TearDown() override {
        dialog_.reset();
        LeakCheckedTest::TearDown();
    }

    // Opens the pane for the printer and shows it.
    void OpenAndShow(const char* model) {
        // A failed ASSERT in this void helper returns only from the helper; the calling test
        // carries on.
        ASSERT_EQ(noErr, dialog_->Open(model));
        ASSERT_EQ(noErr, dialog_->Show());
    }
    ControlRef Control(SInt32 id) const { return dialog_->Control(id); }
    void ChooseJobType(SInt16 item) {
        // Every popup choice in these tests is expected to return eventNotHandledErr.
        ASSERT_EQ(eventNotHandledErr, SimChoosePopupItem(Control(kJobTypePopupID), item));
    }
    // The count SimTypeText returns is dropped here; tests that need it call SimTypeText directly.
    void Type(SInt32 id, const char* text) { SimTypeText(Control(id), text); }
    std::string TextOf(SInt32 id) const { return PrintDialog::TextOf(Control(id)); }
    Boolean Enabled(SInt32 id) const { return IsControlEnabled(Control(id)); }

    EnvGuard env_;
    std::unique_ptr<PrintDialog> dialog_;
};

// ---- Loading and building ----

TEST_F(JobLogPaneTest, PrintingSystemFindsMakesAndCountsThePane) {
    ASSERT_TRUE(dialog_->Load());
    // Built from the same string as kFactoryText, so CFEqual compares the values, not the objects.
    Owned<CFUUIDRef> ours(CFUUIDCreateFromString(nullptr, CFSTR(kFactoryText)));
    EXPECT_TRUE(CFEqual(ours.get(), dialog_->factory()));
    // One instance is counted while the pane lives; after the dialog is reset it drops back to
    // zero.
    EXPECT_EQ(1, SimGetFactoryInstanceCount(ours.get()));
    EXPECT_NE(nullptr, dialog_->context());
    // Values the prologue hands back: creator 0, the pane's kind and title, and the largest width
    // and height.
    EXPECT_EQ(0u, dialog_->creator());
    EXPECT_EQ("com.zelvo.print.pde.JobLogKind38RPqez", Str(dialog_->kind()));
    EXPECT_EQ("Job Log", Str(dialog_->title()));
    EXPECT_EQ(150u, dialog_->maxH());
    EXPECT_EQ(270u, dialog_->maxV());

    // The factory answers only for the dialog-extension type.
    Owned<CFUUIDRef> otherType(
        CFUUIDCreateFromString(nullptr, CFSTR("0B6C2F4E-1D3A-4E5B-8C7D-9E0F1A2B3C4D")));
    // Looked up by name in the loaded bundle and called directly, outside the dialog.
    auto factory = reinterpret_cast<CFPlugInFactoryFunction>(
        SimGetBundleFunction(dialog_->plugIn(), "JobLogPluginFactory"));
    ASSERT_NE(nullptr, factory);
    // Asked for any type other than the dialog-extension type, the factory returns null.
    EXPECT_EQ(nullptr, factory(nullptr, otherType.get()));
    // Only the factory is found by name; the prologue and a plain PluginFactory are not looked up
    // through the bundle.
    EXPECT_EQ(nullptr, SimGetBundleFunction(dialog_->plugIn(), "JobLogPrologue"));
    EXPECT_EQ(nullptr, SimGetBundleFunction(dialog_->plugIn(), "PluginFactory"));

    // Destroying the dialog releases the pane, which must lower the instance count again.
    dialog_.reset();
    EXPECT_EQ(0, SimGetFactoryInstanceCount(ours.get()));
}

struct ModelCase {
    const char* name;
    const char* model;
    // Six items on the LP models, seven on the MF models; the seventh is Document Server.
    UInt16 jobTypes;        // items of the job type popup
    CFIndex passwordLimit;  // digits the password field takes
    // Text of the note beside the password field, which names the allowed digits.
    const char* note;
};
// Lets gtest print a parameter by its name only.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelTest : public JobLogPaneTest, public ::testing::WithParamInterface<ModelCase> {};

// The password field takes at most the model's digits, typed or pasted: a
// paste that would go beyond pastes nothing and beeps.
TEST_P(ModelTest, WindowAndPasswordFollowTheModel) {
    // Each model case opens the pane for its printer and checks the menu size and the password
    // note.
    OpenAndShow(GetParam().model);
    EXPECT_EQ(GetParam().jobTypes,
              SimCountMenuItems(GetControlPopupMenuHandle(Control(kJobTypePopupID))));
    EXPECT_EQ(GetParam().note, TextOf(kPasswordNoteID));
    // Locked Print is chosen first, because the password field is enabled only for some job types.
    ChooseJobType(kJobTypeLockedPrint);
    const size_t limit = static_cast<size_t>(GetParam().passwordLimit);
    // For a limit of 4, longest is "8765" and oneTooMany is "87659"; for 8 they are "87654321" and
    // "876543219".
    const std::string longest = std::string("87654321").substr(0, limit);
    const std::string oneTooMany = longest + "9";
    // Of the nine typed digits only the first passwordLimit are taken; SimTypeText returns how
    // many were taken.
    EXPECT_EQ(GetParam().passwordLimit, SimTypeText(Control(kPasswordEditTextID), "123456789"));
    // Command-A selects the whole text, so the pastes below replace it rather than add to it.
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(Control(kPasswordEditTextID), 'a', cmdKey));
    // The paste of limit+1 digits is refused as a whole: the field keeps the typed "1234" or
    // "12345678" and one beep sounds.
    EXPECT_EQ(noErr, SimPaste(Control(kPasswordEditTextID), oneTooMany.c_str()));
    EXPECT_EQ(std::string("123456789").substr(0, limit), TextOf(kPasswordEditTextID));
    EXPECT_EQ(1u, SimGetBeepCount());
    // A paste of exactly the limit replaces the selection and adds no beep, so the count stays at
    // one.
    EXPECT_EQ(noErr, SimPaste(Control(kPasswordEditTextID), longest.c_str()));
    EXPECT_EQ(longest, TextOf(kPasswordEditTextID));
    EXPECT_EQ(1u, SimGetBeepCount());
}

// The LP 4100 and MF 5200 take exactly four digits, the LP 4600 and MF 6200 four to eight.
// CaseName names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelTest,
    ::testing::Values(ModelCase{"LP4100", "Zelvo LP 4100 PS", 6, 4, "4 digits"},
                      ModelCase{"LP4600", "Zelvo LP 4600 PS", 6, 8, "4-8 digits"},
                      ModelCase{"MF5200", "Zelvo MF 5200 PS", 7, 4, "4 digits"},
                      ModelCase{"MF6200", "Zelvo MF 6200 PS", 7, 8, "4-8 digits"}),
    CaseName<ModelCase>);

// Both windows of both nibs (English and German) carry every control.
TEST_F(JobLogPaneTest, EveryControlOfTheNibArrivesInTheUserPane) {
    // Each control the nib must carry, with the kind the platform reports for it.
    const struct {
        SInt32 id;
        SimControlKind kind;
    } kControls[] = {{kUserIDEditTextID, kSimControlEditText},
                     {kJobTypePopupID, kSimControlPopupButton},
                     {kPasswordEditTextID, kSimControlPasswordEditText},
                     {kEnableUserCodeCheckBoxID, kSimControlCheckBox},
                     {kUserCodeEditTextID, kSimControlEditText},
                     {kFileNameEditTextID, kSimControlEditText},
                     {kPasswordLabelID, kSimControlStaticText},
                     {kUserCodeLabelID, kSimControlStaticText},
                     {kFileNameLabelID, kSimControlStaticText},
                     {kPasswordNoteID, kSimControlStaticText}};
    // Four dialogs are built: two languages times a model with six and a model with seven job
    // types.
    for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        for (const char* model : {"Zelvo LP 4100 PS", "Zelvo MF 6200 PS"}) {
            SCOPED_TRACE(std::string(language) + " " + model);
            ChooseLanguage(&env_, language);
            // The language is chosen before the dialog is made, so the nib of that language is
            // loaded.
            dialog_ = std::make_unique<PrintDialog>(JOBLOG_PDE_BUNDLE);
            OpenAndShow(model);
            for (const auto& c : kControls) {
                SCOPED_TRACE(c.id);
                ControlRef control = Control(c.id);
                ASSERT_NE(nullptr, control);
                EXPECT_EQ(c.kind, SimGetControlKind(control));
                // Every control must have moved out of the nib window into the dialog's user pane.
                EXPECT_EQ(dialog_->userPane(), SimGetParentControl(control));
                EXPECT_TRUE(IsControlVisible(control));
            }
            // The popup and the checkbox carry a non-zero command, which is how their clicks reach
            // the pane.
            EXPECT_NE(0u, SimGetControlCommand(Control(kJobTypePopupID)));
            EXPECT_NE(0u, SimGetControlCommand(Control(kEnableUserCodeCheckBoxID)));
        }
    }
}

// Only a make and model of the model data, to the letter, gets a pane.
TEST_F(JobLogPaneTest, UnlistedPrinterGetsNoPane) {
    // Each name differs from a listed model in one way: missing suffix, unknown number, lower
    // case, trailing blank.
    for (const char* model :
         {"Zelvo LP 4100", "Zelvo LP 9999 PS", "zelvo mf 6200 ps", "Zelvo MF 6200 PS "}) {
        SCOPED_TRACE(model);
        dialog_ = std::make_unique<PrintDialog>(JOBLOG_PDE_BUNDLE);
        EXPECT_EQ(-9530, dialog_->Open(model));
        // Starts at 99, so a count of zero shows that CountSubControls wrote it and the user pane
        // stayed empty.
        UInt16 count = 99;
        CountSubControls(dialog_->userPane(), &count);
        EXPECT_EQ(0u, count);
        // A pane that was not built writes nothing to the ticket.
        EXPECT_EQ(Lines{}, dialog_->Settings());
    }
}

TEST_F(JobLogPaneTest, PrinterWithoutMakeAndModelGetsNoPane) {
    // A printer with no make and model gets the same error as an unlisted one.
    EXPECT_EQ(-9530, dialog_->Open(nullptr));
}

TEST_F(JobLogPaneTest, SessionWithoutPrinterInformationGetsNoPane) {
    // Loading without opening leaves the session without printer information, and Initialize alone
    // returns -9530.
    ASSERT_TRUE(dialog_->Load());
    EXPECT_EQ(-9530, dialog_->Initialize());
}

// ---- Enabled fields, focus and input ----

struct EnableCase {
    const char* name;
    // Menu item of the job type popup, 1 to 7.
    SInt16 jobType;
    // Whether the password field and its label are enabled for this job type.
    bool password;
    bool fileName;
};
void PrintTo(const EnableCase& c, std::ostream* os) {
    *os << c.name;
}

class EnableTest : public JobLogPaneTest, public ::testing::WithParamInterface<EnableCase> {};

// The MF 6200 is used so that all seven job types are on the menu.
TEST_P(EnableTest, JobTypeEnablesItsFields) {
    OpenAndShow("Zelvo MF 6200 PS");
    ChooseJobType(GetParam().jobType);
    EXPECT_EQ(GetParam().password, Enabled(kPasswordEditTextID));
    EXPECT_EQ(GetParam().password, Enabled(kPasswordLabelID));
    EXPECT_EQ(GetParam().fileName, Enabled(kFileNameEditTextID));
    EXPECT_EQ(GetParam().fileName, Enabled(kFileNameLabelID));
    // The user ID stays enabled for every job type, and the user code stays disabled until its
    // checkbox is ticked.
    EXPECT_TRUE(Enabled(kUserIDEditTextID));
    EXPECT_FALSE(Enabled(kUserCodeEditTextID));
}

// Password enabled for Locked, Saved, Save Document and Document Server; file name enabled for
// Paused, Saved, Save Document and Document Server.
INSTANTIATE_TEST_SUITE_P(JobTypes, EnableTest,
                         ::testing::Values(EnableCase{"NormalPrint", 1, false, false},
                                           EnableCase{"SamplePrint", 2, false, false},
                                           EnableCase{"LockedPrint", 3, true, false},
                                           EnableCase{"PausedPrint", 4, false, true},
                                           EnableCase{"SavedPrint", 5, true, true},
                                           EnableCase{"SaveDocumentPrint", 6, true, true},
                                           EnableCase{"DocumentServer", 7, true, true}),
                         CaseName<EnableCase>);

TEST_F(JobLogPaneTest, CheckboxSwitchesTheUserCodeAndKeepsItsText) {
    OpenAndShow("Zelvo LP 4100 PS");
    EXPECT_FALSE(Enabled(kUserCodeEditTextID));
    EXPECT_FALSE(Enabled(kUserCodeLabelID));
    // The user code field and its label follow the checkbox, on each click.
    ASSERT_EQ(eventNotHandledErr, SimClickCheckBox(Control(kEnableUserCodeCheckBoxID)));
    EXPECT_TRUE(Enabled(kUserCodeEditTextID));
    EXPECT_TRUE(Enabled(kUserCodeLabelID));
    Type(kUserCodeEditTextID, "4711");
    ASSERT_EQ(eventNotHandledErr, SimClickCheckBox(Control(kEnableUserCodeCheckBoxID)));
    EXPECT_FALSE(Enabled(kUserCodeEditTextID));
    EXPECT_FALSE(Enabled(kUserCodeLabelID));
    // Disabling the field keeps its text, ready for when the box is ticked again.
    EXPECT_EQ("4711", TextOf(kUserCodeEditTextID));
}

// Showing the pane puts the focus into the user ID, whichever field had it;
// hiding it takes the focus away.
TEST_F(JobLogPaneTest, ShownPaneHasTheFocusInTheUserID) {
    // Reads which control of the dialog window has the keyboard focus; nullptr when none has it.
    const auto focus = [this] {
        ControlRef control = nullptr;
        GetKeyboardFocus(dialog_->dialog(), &control);
        return control;
    };
    OpenAndShow(kLP4600);
    EXPECT_EQ(Control(kUserIDEditTextID), focus());
    ChooseJobType(kJobTypeLockedPrint);
    // Typing into the password field moves the focus there, so the next Show has to take it back.
    Type(kPasswordEditTextID, "1234");
    EXPECT_EQ(Control(kPasswordEditTextID), focus());
    // Hiding the pane leaves no control of it focused.
    EXPECT_EQ(noErr, dialog_->Hide());
    EXPECT_EQ(nullptr, focus());
    EXPECT_EQ(noErr, dialog_->Show());
    EXPECT_EQ(Control(kUserIDEditTextID), focus());
    EXPECT_EQ("1234", TextOf(kPasswordEditTextID));
}

// Saved Print on the MF 6200 enables the password and file name, and the click enables the user
// code.
TEST_F(JobLogPaneTest, FieldsTakeTheirCharactersUpToTheirLength) {
    OpenAndShow("Zelvo MF 6200 PS");
    ChooseJobType(kJobTypeSavedPrint);
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    // The user ID takes letters and digits only, up to eight: "al-ice.42xyz" loses '-' and '.',
    // then stops at "alice42x".
    Type(kUserIDEditTextID, "al-ice.42xyz");
    // The user code takes digits only, up to eight: "12ab345678901" gives "12345678".
    Type(kUserCodeEditTextID, "12ab345678901");
    // The file name takes letters and digits up to sixteen: the blank and the underscore are
    // dropped and the text stops at "QuarterlyReport2".
    Type(kFileNameEditTextID, "Quarterly Report_2024Q1abcdef");
    // The letter is dropped, leaving four digits within the MF 6200's eight.
    Type(kPasswordEditTextID, "12a34");
    EXPECT_EQ("alice42x", TextOf(kUserIDEditTextID));
    EXPECT_EQ("12345678", TextOf(kUserCodeEditTextID));
    EXPECT_EQ("QuarterlyReport2", TextOf(kFileNameEditTextID));
    EXPECT_EQ("1234", TextOf(kPasswordEditTextID));
    // A paste into a full field adds nothing, still returns noErr, and beeps once.
    EXPECT_EQ(noErr, SimPaste(Control(kUserIDEditTextID), "x"));  // full
    EXPECT_EQ(1u, SimGetBeepCount());
}

// However a character beyond ASCII comes in (typed, pasted, read from the
// ticket, committed), it gets the verdict of its Mac OS Roman byte. In the C
// locale and in C.UTF-8 no byte above 127 is a letter, so the user ID
// refuses each of these every way in; typing used to let in what C.UTF-8
// calls a letter by its code point (pi, the fi ligature, Zhe), which the
// commit then refused.
struct LocaleCase {
    const char* name;
    const char* locale;
};
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class BeyondASCIITest : public JobLogPaneTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(BeyondASCIITest, CharacterGetsOneVerdictEveryWayIn) {
    // Sets the process locale for this test; a system without the locale skips the case instead of
    // failing it.
    ProcessLocale locale(GetParam().locale);
    if (!locale.available()) GTEST_SKIP() << "no locale " << GetParam().locale;
    // The LP 4100 starts on Normal Print, where an empty user ID is accepted and only a non-empty
    // one is tested.
    OpenAndShow(kLP4100);  // Normal Print: a commit tests the user ID by its rule
    ControlRef userID = Control(kUserIDEditTextID);
    const char* const kCharacters[] = {"\xC3\xA9" /* e with acute */, "\xCF\x80" /* pi */,
                                       "\xEF\xAC\x81" /* fi ligature */,
                                       "\xD0\x96" /* Zhe, not in Mac OS Roman */};
    for (const char* character : kCharacters) {
        SCOPED_TRACE(character);
        // ForceText sets the text past the key filters, so each way in starts from a known value.
        ForceText(userID, "");
        Type(kUserIDEditTextID, character);
        EXPECT_EQ("", TextOf(kUserIDEditTextID)) << "typed";
        SimPaste(userID, character);
        EXPECT_EQ("", TextOf(kUserIDEditTextID)) << "pasted";
        // Set to "a" first, so an empty field after Reload shows that the stored value was
        // refused, not just missing.
        ForceText(userID, "a");
        dialog_->SetSetting("com.zelvo.pm.UserID", character);
        ASSERT_EQ(noErr, dialog_->Reload());
        EXPECT_EQ("", TextOf(kUserIDEditTextID)) << "read from the ticket";
        // The character is put in past the filters, so the commit's own test has to refuse it.
        ForceText(userID, character);
        // Alerts accumulate over the loop, so the count is taken first and exactly one new alert
        // is expected.
        const size_t alerts = PrintDialog::Alerts().size();
        EXPECT_EQ(-9531, dialog_->Commit()) << "committed";
        EXPECT_EQ(alerts + 1, PrintDialog::Alerts().size());
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, BeyondASCIITest,
                         ::testing::Values(LocaleCase{"C", "C"}, LocaleCase{"CUTF8", "C.UTF-8"}),
                         CaseName<LocaleCase>);

// ---- From the ticket ----

TEST_F(JobLogPaneTest, TicketValuesFillTheControls) {
    // Every entry is stored before the pane is opened, so the first reading of the ticket fills
    // all the fields.
    dialog_->SetSetting("com.zelvo.pm.UserID", "alice");
    dialog_->SetSetting("com.zelvo.pm.Password", "12345678");
    dialog_->SetSetting("com.zelvo.pm.EnableUserCode", true);
    dialog_->SetSetting("com.zelvo.pm.UserCode", "4711");
    dialog_->SetSetting("com.zelvo.pm.FileName", "Report1");
    dialog_->SetSetting("com.zelvo.pm.JobType", "Locked Print");
    OpenAndShow("Zelvo MF 6200 PS");
    EXPECT_EQ("alice", TextOf(kUserIDEditTextID));
    EXPECT_EQ("12345678", TextOf(kPasswordEditTextID));
    EXPECT_EQ(1, GetControlValue(Control(kEnableUserCodeCheckBoxID)));
    EXPECT_EQ("4711", TextOf(kUserCodeEditTextID));
    EXPECT_EQ("Report1", TextOf(kFileNameEditTextID));
    // The stored name "Locked Print" selects item 3, which then enables the password and disables
    // the file name.
    EXPECT_EQ(kJobTypeLockedPrint, GetControlValue(Control(kJobTypePopupID)));
    EXPECT_TRUE(Enabled(kPasswordEditTextID));
    EXPECT_FALSE(Enabled(kFileNameEditTextID));
    // The stored EnableUserCode of true ticks the box, which enables the user code field.
    EXPECT_TRUE(Enabled(kUserCodeEditTextID));
}

// The LP 4100 takes four password digits, so the stored eight are refused. Each refused value
// empties its own field, while the job type still loads.
TEST_F(JobLogPaneTest, StoredValuesThatBreakTheirRuleEmptyTheirFieldOnly) {
    dialog_->SetSetting("com.zelvo.pm.UserID", "alice-bob");   // a hyphen
    dialog_->SetSetting("com.zelvo.pm.Password", "12345678");  // 8 digits, 4 allowed
    dialog_->SetSetting("com.zelvo.pm.UserCode", "47a1");
    dialog_->SetSetting("com.zelvo.pm.FileName", "ThisNameIsTooLong");  // 17
    dialog_->SetSetting("com.zelvo.pm.JobType", "Sample Print");
    OpenAndShow("Zelvo LP 4100 PS");
    EXPECT_EQ("", TextOf(kUserIDEditTextID));
    EXPECT_EQ("", TextOf(kPasswordEditTextID));
    EXPECT_EQ("", TextOf(kUserCodeEditTextID));
    EXPECT_EQ("", TextOf(kFileNameEditTextID));
    EXPECT_EQ(kJobTypeSamplePrint, GetControlValue(Control(kJobTypePopupID)));

    // The second reading empties the user ID again for being one character too long, while an
    // eight-digit user code is accepted.
    dialog_->SetSetting("com.zelvo.pm.UserID", "aliceabcd");  // 9 characters
    dialog_->SetSetting("com.zelvo.pm.UserCode", "12345678");
    ASSERT_EQ(noErr, dialog_->Reload());
    EXPECT_EQ("", TextOf(kUserIDEditTextID));
    EXPECT_EQ("12345678", TextOf(kUserCodeEditTextID));
}

TEST_F(JobLogPaneTest, JobTypeFromTheTicket) {
    OpenAndShow("Zelvo LP 4100 PS");
    // Each step starts from Sample Print, so a popup on item 1 shows the ticket moved it to Normal
    // Print.
    const struct {
        const char* value;
        SInt16 item;
    } kSteps[] = {{"Paused Print", 4},
                  {"Locked", 1},  // names no job type
                  {"Save Document Print", 6},
                  {"Document Server", 1}};  // not on this printer's menu
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.value);
        ChooseJobType(kJobTypeSamplePrint);
        dialog_->SetSetting("com.zelvo.pm.JobType", step.value);
        ASSERT_EQ(noErr, dialog_->Reload());
        EXPECT_EQ(step.item, GetControlValue(Control(kJobTypePopupID)));
        // Of the items reached here, only Paused Print and Save Document Print enable the file
        // name.
        EXPECT_EQ(step.item == kJobTypePausedPrint || step.item == kJobTypeSaveDocumentPrint,
                  Enabled(kFileNameEditTextID));
    }
}

// A ticket of valid values; each case replaces one entry and says what the
// pane then holds. A stored value that breaks its rule empties its field and
// no other.
struct RestoreCase {
    const char* name;
    const char* model;
    // The ticket key whose value this case replaces.
    const char* key;  // the entry replaced
    // For com.zelvo.pm.EnableUserCode, only the text "true" stores true; any other value stores
    // false.
    const char* value;
    // Popup item expected after loading; the base ticket's Saved Print is item 5.
    SInt16 item;
    const char* userID;
    const char* password;
    bool userCodeOn;
    const char* userCode;
    const char* fileName;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreTest : public JobLogPaneTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, FillsTheFieldsAndEmptiesWhatBreaksItsRule) {
    const RestoreCase& c = GetParam();
    // Base ticket of valid values; the entry named by the case's key gets the case's value
    // instead.
    const std::pair<std::string, const char*> kStored[] = {{"com.zelvo.pm.UserID", "bob"},
                                                           {"com.zelvo.pm.Password", "24681357"},
                                                           {"com.zelvo.pm.UserCode", "4711"},
                                                           {"com.zelvo.pm.FileName", "minutes"},
                                                           {"com.zelvo.pm.JobType", "Saved Print"}};
    for (const auto& entry : kStored)
        dialog_->SetSetting(entry.first.c_str(), entry.first == c.key ? c.value : entry.second);
    const std::string userCodeKey = "com.zelvo.pm.EnableUserCode";
    // EnableUserCode is stored as a boolean: true unless the case replaces it, then true only for
    // the value "true".
    dialog_->SetSetting(userCodeKey.c_str(),
                        userCodeKey != c.key || std::string(c.value) == "true");
    OpenAndShow(c.model);
    EXPECT_EQ(c.item, GetControlValue(Control(kJobTypePopupID)));
    EXPECT_EQ(c.userID, TextOf(kUserIDEditTextID));
    EXPECT_EQ(c.password, TextOf(kPasswordEditTextID));
    EXPECT_EQ(c.userCodeOn ? 1 : 0, GetControlValue(Control(kEnableUserCodeCheckBoxID)));
    EXPECT_EQ(c.userCode, TextOf(kUserCodeEditTextID));
    EXPECT_EQ(c.fileName, TextOf(kFileNameEditTextID));
}

// A job type name must match exactly, in case and blanks, or the popup falls back to Normal Print
// (item 1).
INSTANTIATE_TEST_SUITE_P(
    StoredValues, RestoreTest,
    ::testing::Values(
        RestoreCase{"AllValid", kMF6200, "com.zelvo.pm.UserID", "bob", 5, "bob", "24681357", true,
                    "4711", "minutes"},
        RestoreCase{"UserIDOfNineCharacters", kMF6200, "com.zelvo.pm.UserID", "abcdefghi", 5, "",
                    "24681357", true, "4711", "minutes"},
        RestoreCase{"UserIDWithAHyphen", kMF6200, "com.zelvo.pm.UserID", "bo-b", 5, "", "24681357",
                    true, "4711", "minutes"},
        RestoreCase{"EightDigitPasswordOnAFourDigitModel", kMF5200, "com.zelvo.pm.Password",
                    "24681357", 5, "bob", "", true, "4711", "minutes"},
        RestoreCase{"FourDigitPasswordOnAFourDigitModel", kMF5200, "com.zelvo.pm.Password", "2468",
                    5, "bob", "2468", true, "4711", "minutes"},
        RestoreCase{"PasswordOfThreeDigits", kMF6200, "com.zelvo.pm.Password", "246", 5, "bob", "",
                    true, "4711", "minutes"},
        RestoreCase{"PasswordWithALetter", kMF6200, "com.zelvo.pm.Password", "2468a", 5, "bob", "",
                    true, "4711", "minutes"},
        RestoreCase{"UserCodeWithALetter", kMF6200, "com.zelvo.pm.UserCode", "47a1", 5, "bob",
                    "24681357", true, "", "minutes"},
        RestoreCase{"UserCodeOfNineDigits", kMF6200, "com.zelvo.pm.UserCode", "123456789", 5, "bob",
                    "24681357", true, "", "minutes"},
        RestoreCase{"FileNameOfSeventeenCharacters", kMF6200, "com.zelvo.pm.FileName",
                    "abcdefghijklmnopq", 5, "bob", "24681357", true, "4711", ""},
        RestoreCase{"FileNameWithADot", kMF6200, "com.zelvo.pm.FileName", "min.utes", 5, "bob",
                    "24681357", true, "4711", ""},
        RestoreCase{"UserCodeSwitchedOff", kMF6200, "com.zelvo.pm.EnableUserCode", "false", 5,
                    "bob", "24681357", false, "4711", "minutes"},
        RestoreCase{"JobTypeLocked", kMF6200, "com.zelvo.pm.JobType", "Locked Print", 3, "bob",
                    "24681357", true, "4711", "minutes"},
        RestoreCase{"JobTypeInLowerCase", kMF6200, "com.zelvo.pm.JobType", "saved print", 1, "bob",
                    "24681357", true, "4711", "minutes"},
        RestoreCase{"JobTypeWithATrailingBlank", kMF6200, "com.zelvo.pm.JobType", "Saved Print ", 1,
                    "bob", "24681357", true, "4711", "minutes"},
        RestoreCase{"JobTypeDocumentServer", kMF6200, "com.zelvo.pm.JobType", "Document Server", 7,
                    "bob", "24681357", true, "4711", "minutes"},
        // A printer without a document server does not offer it: Normal Print.
        RestoreCase{"JobTypeDocumentServerWithoutOne", kLP4600, "com.zelvo.pm.JobType",
                    "Document Server", 1, "bob", "24681357", true, "4711", "minutes"}),
    CaseName<RestoreCase>);

// The reload reads the ticket, which has none of the pane's entries, so every control keeps what
// the user set.
TEST_F(JobLogPaneTest, MissingEntriesLeaveTheControlsAsTheyAre) {
    OpenAndShow("Zelvo MF 5200 PS");
    ChooseJobType(kJobTypeDocumentServer);
    Type(kUserIDEditTextID, "bob");
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    ASSERT_EQ(noErr, dialog_->Reload());
    EXPECT_EQ(kJobTypeDocumentServer, GetControlValue(Control(kJobTypePopupID)));
    EXPECT_EQ("bob", TextOf(kUserIDEditTextID));
    EXPECT_EQ(1, GetControlValue(Control(kEnableUserCodeCheckBoxID)));
}

TEST_F(JobLogPaneTest, SyncWithoutASettingsTicketChangesNothing) {
    OpenAndShow("Zelvo LP 4100 PS");
    Type(kUserIDEditTextID, "bob");
    // Removes the settings ticket from the session; both reading and writing then fail with
    // -30891.
    SimSessionSetData(dialog_->session(), CFSTR("PMPrintSettingsTicket"), nullptr);
    EXPECT_EQ(-30891, dialog_->Reload());
    EXPECT_EQ(-30891, dialog_->Commit());
    EXPECT_EQ("bob", TextOf(kUserIDEditTextID));
    // A failure from a missing ticket raises no alert.
    EXPECT_EQ(Lines{}, PrintDialog::Alerts());
}

// ---- Into the ticket ----

TEST_F(JobLogPaneTest, CommitWritesTheSevenEntriesInOrder) {
    // EnvGuard sets TZ for this test only; Tokyo is nine hours east of UTC, which POSIX writes as
    // JST-9.
    EnvGuard zone{{"TZ", "Asia/Tokyo"}};
    OpenAndShow("Zelvo MF 6200 PS");
    ChooseJobType(kJobTypeSavedPrint);
    Type(kUserIDEditTextID, "alice");
    Type(kPasswordEditTextID, "123456");
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    Type(kUserCodeEditTextID, "4711");
    Type(kFileNameEditTextID, "Report1");
    ASSERT_EQ(noErr, dialog_->Commit());
    // The seven entries and their order: user ID, password, user-code switch, user code, file
    // name, job type, time zone.
    EXPECT_EQ((Lines{"com.zelvo.pm.UserID=alice", "com.zelvo.pm.Password=123456",
                     "com.zelvo.pm.EnableUserCode=true", "com.zelvo.pm.UserCode=4711",
                     "com.zelvo.pm.FileName=Report1", "com.zelvo.pm.JobType=Saved Print",
                     "com.zelvo.pm.TimeZone=JST-9"}),
              dialog_->Settings());
    SimTicketEntry entry;
    // SimTicketGetEntry returns false past the last entry, which ends the loop.
    for (CFIndex i = 0; SimTicketGetEntry(dialog_->settings(), i, &entry); ++i) {
        SCOPED_TRACE(Str(entry.key));
        EXPECT_EQ("com.zelvo.printingmanager", Str(entry.creator));
        EXPECT_FALSE(entry.locked);
    }
    EXPECT_EQ(Lines{}, PrintDialog::Alerts());
    EXPECT_EQ(0u, SimGetBeepCount());
}

// Password and file name are typed while Saved Print enables them; then the user code is switched
// off and the job type set back to Normal Print.
TEST_F(JobLogPaneTest, DisabledFieldsAreWrittenAsTheyStand) {
    OpenAndShow("Zelvo LP 4100 PS");
    ChooseJobType(kJobTypeSavedPrint);
    Type(kPasswordEditTextID, "1234");
    Type(kFileNameEditTextID, "Old");
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    Type(kUserCodeEditTextID, "99");
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));  // off again
    ChooseJobType(kJobTypeNormalPrint);
    ASSERT_EQ(noErr, dialog_->Commit());
    // Nothing was typed into the user ID, and an empty user ID is allowed for Normal Print.
    EXPECT_EQ("", dialog_->Setting("com.zelvo.pm.UserID"));
    EXPECT_EQ("1234", dialog_->Setting("com.zelvo.pm.Password"));
    EXPECT_EQ("false", dialog_->Setting("com.zelvo.pm.EnableUserCode"));
    // The user code is written though its checkbox is off.
    EXPECT_EQ("99", dialog_->Setting("com.zelvo.pm.UserCode"));
    EXPECT_EQ("Old", dialog_->Setting("com.zelvo.pm.FileName"));
    // Normal Print is written as "Normal"; every other job type is written under its menu name.
    EXPECT_EQ("Normal", dialog_->Setting("com.zelvo.pm.JobType"));
}

// A refused commit leaves what the last good commit wrote; once the user
// mends the value the next commit writes the new values.
TEST_F(JobLogPaneTest, RefusedCommitKeepsWhatTheLastGoodCommitWrote) {
    OpenAndShow(kLP4100);
    ChooseJobType(kJobTypeLockedPrint);
    Type(kUserIDEditTextID, "alice");
    Type(kPasswordEditTextID, "1234");
    ASSERT_EQ(noErr, dialog_->Commit());
    const Lines good = dialog_->Settings();
    // Three digits are fewer than the four the LP 4100 needs, so the next commit is refused.
    ForceText(Control(kPasswordEditTextID), "123");
    // Typing adds to the end of the text: the user ID becomes "alice2", which is valid.
    Type(kUserIDEditTextID, "2");
    EXPECT_EQ(-9531, dialog_->Commit());
    EXPECT_EQ(good, dialog_->Settings());
    // "123" plus the typed "9" gives "1239", four digits, so the next commit passes.
    Type(kPasswordEditTextID, "9");
    ASSERT_EQ(noErr, dialog_->Commit());
    EXPECT_EQ("alice2", dialog_->Setting("com.zelvo.pm.UserID"));
    EXPECT_EQ("1239", dialog_->Setting("com.zelvo.pm.Password"));
    // The refused commit raised the only alert, for the password.
    EXPECT_EQ(Lines{kPasswordAlert}, PrintDialog::Alerts());
}

// A commit as the user leaves the pane: the job type, what the fields hold
// (set past the key filters where a test needs a value no user can type),
// and the expected alerts in order.
struct CommitCase {
    const char* name;
    const char* model;
    SInt16 jobType;
    const char* userID;
    const char* password;
    bool userCodeOn;
    const char* userCode;
    const char* fileName;
    Lines alerts;
};
void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.name;
}

class CommitTest : public JobLogPaneTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, ValuesAreTestedByJobType) {
    const CommitCase& c = GetParam();
    // "Before" names no job type; it stays the only entry if the commit is refused.
    dialog_->SetSetting("com.zelvo.pm.JobType", "Before");  // what a refused commit must leave
    OpenAndShow(c.model);
    ChooseJobType(c.jobType);
    // The checkbox is clicked before the texts are forced, so the user code field is enabled when
    // its text goes in.
    if (c.userCodeOn) SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    // Forced past the key filters, so each field can hold values no user can type.
    ForceText(Control(kUserIDEditTextID), c.userID);
    ForceText(Control(kPasswordEditTextID), c.password);
    ForceText(Control(kUserCodeEditTextID), c.userCode);
    ForceText(Control(kFileNameEditTextID), c.fileName);

    const OSStatus result = dialog_->Commit();
    EXPECT_EQ(c.alerts, PrintDialog::Alerts());
    // Each alert comes with one beep.
    EXPECT_EQ(c.alerts.size(), SimGetBeepCount());
    SimAlertRecord alert;
    // Every alert raised is a caution alert with no explanation, movable, and placed on the parent
    // window.
    for (CFIndex i = 0; SimGetAlert(i, &alert); ++i) {
        EXPECT_EQ(kAlertCautionAlert, alert.type);
        EXPECT_EQ(nullptr, alert.explanation);
        EXPECT_TRUE(alert.movable);
        EXPECT_EQ(kWindowAlertPositionParentWindow, alert.position);
    }
    if (c.alerts.empty()) {
        EXPECT_EQ(noErr, result);
        // A good commit writes all seven entries, replacing the stored "Before".
        EXPECT_EQ(7u, dialog_->Settings().size());
        EXPECT_EQ(c.userID, dialog_->Setting("com.zelvo.pm.UserID"));
        EXPECT_EQ(c.password, dialog_->Setting("com.zelvo.pm.Password"));
        EXPECT_EQ(c.userCodeOn ? "true" : "false", dialog_->Setting("com.zelvo.pm.EnableUserCode"));
        EXPECT_EQ(c.userCode, dialog_->Setting("com.zelvo.pm.UserCode"));
        EXPECT_EQ(c.fileName, dialog_->Setting("com.zelvo.pm.FileName"));
    } else {
        EXPECT_EQ(-9531, result);
        // A refused commit writes no entry, so the ticket still holds only what was stored before
        // opening.
        EXPECT_EQ(Lines{"com.zelvo.pm.JobType=Before"}, dialog_->Settings());  // nothing written
    }
}

// Order of tests: user ID, password, user code, file name. A failed user ID skips the password and
// a failed user code skips the file name; a failed password does not stop the user code. An empty
// password fails only for Locked Print, but any password given is tested whatever the job type. An
// empty user ID fails for Sample and Save Document Print, not for Normal Print or Document Server.
INSTANTIATE_TEST_SUITE_P(
    Commits, CommitTest,
    ::testing::Values(
        CommitCase{"LockedWithFourDigits", kLP4100, 3, "alice", "1234", false, "", "", {}},
        CommitCase{
            "LockedWithEmptyPassword", kLP4100, 3, "alice", "", false, "", "", {kPasswordAlert}},
        CommitCase{
            "LockedWithThreeDigits", kLP4100, 3, "alice", "123", false, "", "", {kPasswordAlert}},
        CommitCase{"LockedWithEightDigitsOnAFourDigitModel",
                   kLP4100,
                   3,
                   "alice",
                   "12345678",
                   false,
                   "",
                   "",
                   {kPasswordAlert}},
        CommitCase{"LockedWithEightDigitsOnALongPasswordModel",
                   kMF6200,
                   3,
                   "alice",
                   "12345678",
                   false,
                   "",
                   "",
                   {}},
        CommitCase{"LockedWithNineDigitsOnALongPasswordModel",
                   kMF6200,
                   3,
                   "alice",
                   "123456789",
                   false,
                   "",
                   "",
                   {kPasswordAlert}},
        CommitCase{"SavedWithEmptyPassword", kLP4100, 5, "alice", "", false, "", "F1", {}},
        CommitCase{"SaveDocumentWithEmptyPassword", kLP4100, 6, "alice", "", false, "", "F1", {}},
        CommitCase{"PausedWithEmptyPassword", kLP4100, 4, "alice", "", false, "", "F1", {}},
        CommitCase{"DocumentServerWithEmptyPassword", kMF6200, 7, "alice", "", false, "", "F1", {}},
        CommitCase{
            "SavedWithThreeDigits", kLP4100, 5, "alice", "123", false, "", "F1", {kPasswordAlert}},
        CommitCase{"PausedTestsAGivenPasswordThoughItsFieldIsDisabled",
                   kLP4100,
                   4,
                   "alice",
                   "12",
                   false,
                   "",
                   "F1",
                   {kPasswordAlert}},
        CommitCase{"SampleWithEmptyUserID", kLP4100, 2, "", "", false, "", "", {kUserIDAlert}},
        CommitCase{"NormalWithEmptyUserID", kLP4100, 1, "", "", false, "", "", {}},
        CommitCase{"DocumentServerWithEmptyUserID", kMF6200, 7, "", "", false, "", "", {}},
        CommitCase{"NormalWithAUserIDThatBreaksItsRule",
                   kLP4100,
                   1,
                   "ali ce",
                   "",
                   false,
                   "",
                   "",
                   {kUserIDAlert}},
        CommitCase{"UserCodeOnAndEmpty", kLP4100, 1, "alice", "", true, "", "", {}},
        CommitCase{"UserIDAndUserCodeAlertsInOneCommit",
                   kLP4100,
                   2,
                   "",
                   "",
                   true,
                   "47a1",
                   "bad name",
                   {kUserIDAlert, kUserCodeAlert}},
        CommitCase{"PasswordAndUserCodeAlertsButNoFileName",
                   kLP4100,
                   5,
                   "alice",
                   "12",
                   true,
                   "123456789",
                   "bad name",
                   {kPasswordAlert, kUserCodeAlert}},
        CommitCase{"UserCodeOffIsNotTested", kLP4100, 1, "alice", "", false, "47a1", "", {}},
        CommitCase{"FileNameThatBreaksItsRule",
                   kLP4100,
                   4,
                   "alice",
                   "",
                   false,
                   "",
                   "bad name",
                   {kFileNameAlert}},
        CommitCase{"FileNameIsTestedWhateverTheJobType",
                   kLP4100,
                   1,
                   "alice",
                   "",
                   false,
                   "",
                   "ThisNameIsTooLong",
                   {kFileNameAlert}},
        CommitCase{"LockedWithFiveDigitsOnAFourDigitModel",
                   kLP4100,
                   3,
                   "alice",
                   "12345",
                   false,
                   "",
                   "",
                   {kPasswordAlert}},
        CommitCase{"SavedWithALetterInThePassword",
                   kMF6200,
                   5,
                   "alice",
                   "12a4",
                   false,
                   "",
                   "",
                   {kPasswordAlert}},
        CommitCase{"DocumentServerWithAShortPassword",
                   kMF5200,
                   7,
                   "",
                   "12",
                   false,
                   "",
                   "",
                   {kPasswordAlert}},
        CommitCase{"SaveDocumentWithEmptyUserID",
                   kMF6200,
                   6,
                   "",
                   "1234",
                   false,
                   "",
                   "plan",
                   {kUserIDAlert}},
        CommitCase{
            "NormalWithAHyphenInTheUserID", kLP4100, 1, "ab-1", "", false, "", "", {kUserIDAlert}},
        CommitCase{"NormalWithANineCharacterUserID",
                   kLP4100,
                   1,
                   "abcdefghi",
                   "",
                   false,
                   "",
                   "",
                   {kUserIDAlert}},
        // After the user ID fails the password is not tested.
        CommitCase{"UserIDFailsAndThePasswordIsNotTested",
                   kLP4100,
                   3,
                   "",
                   "12",
                   false,
                   "",
                   "",
                   {kUserIDAlert}},
        CommitCase{"UserCodeWithALetter", kLP4600, 1, "", "", true, "12a", "", {kUserCodeAlert}},
        // After the user code fails the file name is not tested.
        CommitCase{"UserCodeFailsAndTheFileNameIsNotTested",
                   kLP4600,
                   4,
                   "alice",
                   "",
                   true,
                   "-1",
                   "a.b",
                   {kUserCodeAlert}},
        CommitCase{"PausedWithEmptyFileName", kLP4100, 4, "eve", "", false, "", "", {}},
        CommitCase{
            "SaveDocumentWithEightDigits", kLP4600, 6, "eve", "12345678", false, "", "f", {}}),
    CaseName<CommitCase>);

// ---- The summary ----

struct SummaryCase {
    const char* name;
    SInt16 jobType;
    bool userCodeOn;
    Lines lines;
    // Normal Print is the only job type written under another name than its menu item.
    const char* ticketValue;  // what a commit writes under com.zelvo.pm.JobType
};
void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.name;
}

class SummaryTest : public JobLogPaneTest, public ::testing::WithParamInterface<SummaryCase> {};

// The summary lists the job type, then the file name where the job type uses it, then the user ID,
// then the user code while its box is ticked; the password never appears.
TEST_P(SummaryTest, SummaryListsWhatTheJobTypeUsesAndTheCommitNamesIt) {
    OpenAndShow("Zelvo MF 6200 PS");
    ChooseJobType(GetParam().jobType);
    Type(kUserIDEditTextID, "alice");
    // Forced past the filters, so these fields hold text whatever the job type enables.
    ForceText(Control(kPasswordEditTextID), "1234");
    ForceText(Control(kFileNameEditTextID), "Report1");
    ForceText(Control(kUserCodeEditTextID), "4711");
    if (GetParam().userCodeOn) SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    EXPECT_EQ(GetParam().lines, dialog_->Summary());
    ASSERT_EQ(noErr, dialog_->Commit());
    EXPECT_EQ(GetParam().ticketValue, dialog_->Setting("com.zelvo.pm.JobType"));
}

INSTANTIATE_TEST_SUITE_P(
    JobTypes, SummaryTest,
    ::testing::Values(
        SummaryCase{
            "NormalPrint", 1, false, {"Job Type: Normal Print", "User ID: alice"}, "Normal"},
        SummaryCase{
            "SamplePrint", 2, false, {"Job Type: Sample Print", "User ID: alice"}, "Sample Print"},
        SummaryCase{"LockedPrintWithUserCode",
                    3,
                    true,
                    {"Job Type: Locked Print", "User ID: alice", "User Code: 4711"},
                    "Locked Print"},
        SummaryCase{"PausedPrint",
                    4,
                    false,
                    {"Job Type: Paused Print", "File Name: Report1", "User ID: alice"},
                    "Paused Print"},
        SummaryCase{"SavedPrint",
                    5,
                    false,
                    {"Job Type: Saved Print", "File Name: Report1", "User ID: alice"},
                    "Saved Print"},
        SummaryCase{"SaveDocumentPrintWithUserCode",
                    6,
                    true,
                    {"Job Type: Save Document Print", "File Name: Report1", "User ID: alice",
                     "User Code: 4711"},
                    "Save Document Print"},
        SummaryCase{"DocumentServer",
                    7,
                    false,
                    {"Job Type: Document Server", "File Name: Report1", "User ID: alice"},
                    "Document Server"}),
    CaseName<SummaryCase>);

// Nothing is committed here, so the ticket keeps Saved Print while the summary changes with the
// popup and the checkbox.
TEST_F(JobLogPaneTest, SummaryFollowsTheControlsNotTheTicket) {
    dialog_->SetSetting("com.zelvo.pm.JobType", "Saved Print");
    OpenAndShow("Zelvo LP 4100 PS");
    // Saved Print lists the file name; the stored ticket has no user ID, so its value is empty.
    EXPECT_EQ((Lines{"Job Type: Saved Print", "File Name: ", "User ID: "}), dialog_->Summary());
    ChooseJobType(kJobTypeSamplePrint);
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    EXPECT_EQ((Lines{"Job Type: Sample Print", "User ID: ", "User Code: "}), dialog_->Summary());
}

// ---- Languages ----

// Where the platform finds the user's language: each environment here asks
// for German, first or after a language without a translation.
using Environment = std::vector<std::pair<const char*, const char*>>;

// Each parameter is the list of environment variables to set before the pane is built.
class GermanTest : public JobLogPaneTest, public ::testing::WithParamInterface<Environment> {};

TEST_P(GermanTest, GermanUserSeesTheGermanPane) {
    // Starts from no chosen language, then sets only the variables of the case.
    ChooseLanguage(&env_, nullptr);
    for (const auto& variable : GetParam()) env_.Set(variable.first, variable.second);
    dialog_->SetSetting("com.zelvo.pm.JobType", "Save Document Print");
    OpenAndShow("Zelvo MF 6200 PS");
    EXPECT_EQ("Auftragsprotokoll", Str(dialog_->title()));
    const struct {
        SInt32 id;
        const char* text;
    } kTexts[] = {{kJobTypeLabelID, "Auftragsart:"},
                  {kUserIDLabelID, "Benutzer-ID:"},
                  {kPasswordLabelID, "Kennwort:"},
                  {kPasswordNoteID, "4-8 Ziffern"},
                  {kUserCodeLabelID, "Benutzercode:"},
                  {kFileNameLabelID, "Dateiname:"},
                  {kEnableUserCodeCheckBoxID, "Benutzercode verwenden"}};
    for (const auto& expected : kTexts) EXPECT_EQ(expected.text, TextOf(expected.id));
    MenuRef jobTypes = GetControlPopupMenuHandle(Control(kJobTypePopupID));
    EXPECT_EQ("Normaldruck", Take(SimCopyMenuItemText(jobTypes, 1)));
    EXPECT_EQ("Dokumentenserver", Take(SimCopyMenuItemText(jobTypes, 7)));

    // The user code is switched on and given a letter, so the commit below fails on it as well as
    // on the empty user ID.
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    ForceText(Control(kUserCodeEditTextID), "12x");
    // Save Document Print with an empty user ID: alerts for the user ID and the user code; the
    // password is not required.
    EXPECT_EQ(-9531, dialog_->Commit());
    Type(kUserIDEditTextID, "anna");
    EXPECT_EQ((Lines{"Auftragsart: Speichern und drucken", "Dateiname: ", "Benutzer-ID: anna",
                     "Benutzercode: 12x"}),
              dialog_->Summary());
    ChooseJobType(kJobTypeLockedPrint);
    // Locked Print with an empty password: alerts for the password and the user code, now that the
    // user ID passes.
    EXPECT_EQ(-9531, dialog_->Commit());
    // Alerts accumulate over both commits, hence four.
    EXPECT_EQ(
        (Lines{"Bitte eine gültige Benutzer-ID eingeben",
               "Bitte einen gültigen Benutzercode eingeben", "Bitte ein gültiges Kennwort eingeben",
               "Bitte einen gültigen Benutzercode eingeben"}),
        PrintDialog::Alerts());
}

// The last case lists French first; with no French translation the platform goes on to German.
INSTANTIATE_TEST_SUITE_P(
    Environments, GermanTest,
    ::testing::Values(Environment{{"LANG", "de_DE.UTF-8"}}, Environment{{"LANGUAGE", "de"}},
                      Environment{{"LC_MESSAGES", "de_AT.UTF-8"}},
                      Environment{{"LANGUAGE", "fr:de"}, {"LANG", "fr_FR.UTF-8"}}));

TEST_F(JobLogPaneTest, LanguageWithoutATranslationShowsEnglish) {
    // With no French translation the title, menu, summary and alerts all come out in English.
    ChooseLanguage(&env_, "fr_FR.UTF-8");
    OpenAndShow("Zelvo LP 4100 PS");
    EXPECT_EQ("Job Log", Str(dialog_->title()));
    EXPECT_EQ("Normal Print",
              Take(SimCopyMenuItemText(GetControlPopupMenuHandle(Control(kJobTypePopupID)), 1)));
    EXPECT_EQ((Lines{"Job Type: Normal Print", "User ID: "}), dialog_->Summary());
    ChooseJobType(kJobTypeSamplePrint);
    EXPECT_EQ(-9531, dialog_->Commit());
    EXPECT_EQ(Lines{kUserIDAlert}, PrintDialog::Alerts());
}

TEST_F(JobLogPaneTest, GermanTableTranslatesEveryText) {
    for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        ChooseLanguage(&env_, language);
        // Only the German entry starts with 'd'.
        const bool german = language[0] == 'd';
        for (const char* key : kStringKeys) {
            SCOPED_TRACE(std::string(language) + ": " + key);
            Owned<CFStringRef> k(MakeString(key));
            const std::string text =
                Take(CFBundleCopyLocalizedString(dialog_->plugIn(), k.get(), nullptr, nullptr));
            EXPECT_FALSE(text.empty());
            if (german)
                EXPECT_NE(key, text);
            else
                EXPECT_EQ(key, text);
        }
    }
}

// ---- The client's time zone ----

struct ZoneCase {
    const char* name;
    const char* tz;
    // Holds both POSIX forms where the zone keeps summer time, since which one a commit writes
    // depends on the date.
    std::set<std::string> expected;  // either, where the zone keeps summer time
};
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeZoneTest : public JobLogPaneTest, public ::testing::WithParamInterface<ZoneCase> {};

// The commit writes the client's zone in POSIX TZ form: a name, then the offset with the opposite
// sign to its UTC offset.
TEST_P(TimeZoneTest, CommitWritesTheClientsZoneAsAPosixValue) {
    EnvGuard zone{{"TZ", GetParam().tz}};
    OpenAndShow("Zelvo LP 4100 PS");
    ASSERT_EQ(noErr, dialog_->Commit());
    const std::string value = dialog_->Setting("com.zelvo.pm.TimeZone");
    EXPECT_EQ(1u, GetParam().expected.count(value)) << value;
}

// Zones with no letter abbreviation get a quoted numeric name such as <-03>. Kolkata, five and a
// half hours east, is IST-5:30; St John's, three and a half hours west, is NST3:30.
INSTANTIATE_TEST_SUITE_P(
    Zones, TimeZoneTest,
    ::testing::Values(ZoneCase{"Tokyo", "Asia/Tokyo", {"JST-9"}}, ZoneCase{"UTC", "UTC", {"UTC0"}},
                      ZoneCase{"GMT", "Etc/GMT", {"GMT0"}},
                      ZoneCase{"LosAngeles", "America/Los_Angeles", {"PST8", "PDT7"}},
                      ZoneCase{"Kolkata", "Asia/Kolkata", {"IST-5:30"}},
                      ZoneCase{"StJohns", "America/St_Johns", {"NST3:30", "NDT2:30"}},
                      ZoneCase{"SaoPaulo", "America/Sao_Paulo", {"<-03>3"}},
                      ZoneCase{"Kathmandu", "Asia/Kathmandu", {"<+0545>-5:45"}},
                      ZoneCase{"Chatham", "Pacific/Chatham", {"<+1245>-12:45", "<+1345>-13:45"}},
                      // Less than an hour from UTC: the sign stays.
                      ZoneCase{"HalfHourEast", "<+0030>-0:30", {"<+0030>-0:30"}},
                      ZoneCase{"HalfHourWest", "<-0030>0:30", {"<-0030>0:30"}}),
    CaseName<ZoneCase>);

// ---- The pane goes, the dialog stays ----

// The print dialog keeps its user pane (and the controls in it) after
// Terminate: a command or key reaching them afterwards must not touch the
// pane or its fields.
TEST_F(JobLogPaneTest, UserPaneOutlivesThePane) {
    OpenAndShow("Zelvo MF 6200 PS");
    ControlRef userID = Control(kUserIDEditTextID);
    // Draw count taken first, so the rise below shows the pane redrew its fields after the popup
    // choice.
    const UInt32 before = SimGetDrawCount(userID);
    ChooseJobType(kJobTypeSavedPrint);  // the pane follows the popup
    EXPECT_GT(SimGetDrawCount(userID), before);
    EXPECT_TRUE(Enabled(kFileNameEditTextID));

    // Terminate removes the pane, but the user pane and its controls stay in the dialog.
    dialog_->Terminate();
    const UInt32 afterTerminate = SimGetDrawCount(userID);
    ChooseJobType(kJobTypeLockedPrint);
    SimClickCheckBox(Control(kEnableUserCodeCheckBoxID));
    // After Terminate no choice or click redraws the fields.
    EXPECT_EQ(afterTerminate, SimGetDrawCount(userID));
    EXPECT_TRUE(Enabled(kFileNameEditTextID));  // nobody follows the popup any more
    // The control no longer refers to the pane.
    EXPECT_EQ(nullptr, GetControlReference(userID));
    // With no pane left to filter keys, all twelve characters are taken, including the hyphens.
    EXPECT_EQ(12, SimTypeText(userID, "no-limit-now"));
    EXPECT_EQ(noErr, SimPaste(userID, "!"));
    // The paste past the user ID's former limit makes no beep either.
    EXPECT_EQ(0u, SimGetBeepCount());
}

}  // namespace
