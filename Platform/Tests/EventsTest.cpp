// Carbon events and the user: handler chains, commands travelling up the
// hierarchy, the key filter and editing keys, paste through the edit
// text's standard handling, checkbox clicks and popup choices.
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// How RecordingHandler ends its turn: PassOn hands the event on with CallNextEventHandler, Consume
// returns noErr so nothing after it runs, and Decline returns eventNotHandledErr.
enum class Action { PassOn, Consume, Decline };

// A handler's identity and behaviour, passed as its user data.
struct Recorder;
// Each installed handler gets its own plan as user data, so one callback can log under different
// names and act differently. The handler keeps the pointer, so the plan must live as long as the
// handler stays installed; the tests keep plans as locals of the test body.
struct HandlerPlan {
    // Pushed into Recorder::calls on each call, so tests check the call order by comparing these
    // strings.
    const char* name;
    // Shared by all plans in a test, so calls from several handlers land in one ordered log.
    Recorder* recorder;
    Action action;
};

// Parallel logs filled by RecordingHandler: calls and commands grow together on every logged call,
// valuesSeen only while watched is set.
struct Recorder {
    std::vector<std::string> calls;  // handler names, in call order
    std::vector<UInt32> commands;    // the command each one saw
    std::vector<SInt16> valuesSeen;  // the value of `watched` at each call
    // When non-null, each call also records this control's value, so a test can see whether the
    // value changed before the command was sent.
    ControlRef watched = nullptr;
};

// Reads the HICommand first and returns that status without logging if the read fails, so only
// events that carry a command appear in the logs.
OSStatus RecordingHandler(EventHandlerCallRef call, EventRef event, void* userData) {
    auto* plan = static_cast<HandlerPlan*>(userData);
    HICommand command{};
    OSStatus status = GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr,
                                        sizeof command, nullptr, &command);
    if (status != noErr) return status;
    // Logging happens before the plan's action, so a consuming handler still shows up in calls.
    plan->recorder->calls.push_back(plan->name);
    plan->recorder->commands.push_back(command.commandID);
    if (plan->recorder->watched != nullptr) {
        plan->recorder->valuesSeen.push_back(GetControlValue(plan->recorder->watched));
    }
    switch (plan->action) {
        // CallNextEventHandler returns the status of the rest of the chain, so a PassOn handler
        // reports whatever later handlers or the standard handling returned.
        case Action::PassOn: return CallNextEventHandler(call, event);
        case Action::Consume: return noErr;
        // The declining test shows that this result lets dispatch go on to the next handler, as
        // PassOn does.
        default: return eventNotHandledErr;
    }
}

// The default event type for Install, and the one every recording handler listens to unless a test
// passes another.
const EventTypeSpec kCommandProcess = {kEventClassCommand, kEventCommandProcess};

// Builds on the sample nib fixture: it embeds control 1, the edit text, in pane_, so commands sent
// to it can climb field, pane, window, and it shares one UPP for all recording handlers.
class EventsTest : public SampleNibTest {
  protected:
    void SetUp() override {
        SampleNibTest::SetUp();
        // One UPP serves every Install call; only the user data differs between handlers.
        upp_ = NewEventHandlerUPP(RecordingHandler);
        field_ = Control(1);
        // The routing tests expect field_ to sit inside pane_, so this must happen before any
        // handler is installed.
        ASSERT_EQ(noErr, EmbedControl(field_, pane_));
    }
    void TearDown() override {
        DisposeEventHandlerUPP(upp_);
        SampleNibTest::TearDown();
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value; a failed install is reported and the caller gets a null ref.
    EventHandlerRef Install(EventTargetRef target, HandlerPlan* plan,
                            const EventTypeSpec& type = kCommandProcess) {
        EventHandlerRef ref = nullptr;
        EXPECT_EQ(noErr, InstallEventHandler(target, upp_, 1, &type, plan, &ref));
        return ref;
    }

    // Start and end are offsets; equal values make a bare caret. For example, 0 to 7 covers all of
    // "initial".
    void Select(ControlRef control, SInt16 start, SInt16 end) {
        ControlEditTextSelectionRec selection = {start, end};
        ASSERT_EQ(noErr, SetControlData(control, 5, kControlEditTextSelectionTag, sizeof selection,
                                        &selection));
    }

    // Sets the text under the tag of the control's kind.
    void SetText(ControlRef control, const char* utf8) {
        // Password edit text gets the password tag and every other kind gets the plain text tag.
        const ResType tag = SimGetControlKind(control) == kSimControlPasswordEditText
                                ? kControlEditTextPasswordCFStringTag
                                : kControlEditTextCFStringTag;
        CFStringRef text = MakeString(utf8);
        OSErr status = SetControlData(control, 5, tag, sizeof text, &text);
        // The string is released before the status is checked, so a failed ASSERT still leaves
        // nothing retained.
        CFRelease(text);
        ASSERT_EQ(noErr, status);
    }

    EventHandlerUPP upp_ = nullptr;
    ControlRef field_ = nullptr;
    // One log shared by every handler in a test; a test that needs a fresh log clears calls
    // itself.
    Recorder recorder_;
};

// With nothing consuming it, the command climbs from field to pane and comes back unhandled.
// Adding a consuming window handler lengthens the chain and turns the result into noErr.
TEST_F(EventsTest, CommandTravelsUpFromTheControlThroughItsPaneToTheWindow) {
    HandlerPlan onField = {"field", &recorder_, Action::PassOn};
    HandlerPlan onPane = {"pane", &recorder_, Action::PassOn};
    HandlerPlan onWindow = {"window", &recorder_, Action::Consume};
    Install(GetControlEventTarget(field_), &onField);
    Install(GetControlEventTarget(pane_), &onPane);
    EXPECT_EQ(eventNotHandledErr, SimSendCommand(field_, 0x61626364));
    EXPECT_EQ((std::vector<std::string>{"field", "pane"}), recorder_.calls);

    recorder_.calls.clear();
    // Installed only after the first send, so the first send shows what happens when nothing at
    // the top consumes.
    Install(SimGetWindowEventTarget(dialog_), &onWindow);
    EXPECT_EQ(noErr, SimSendCommand(field_, 0x61626364));
    EXPECT_EQ((std::vector<std::string>{"field", "pane", "window"}), recorder_.calls);
    // The last entry is the window's, so the same command ID reached the top unchanged.
    EXPECT_EQ(0x61626364u, recorder_.commands.back());
}

// Two handlers on one target run newest first. Both pass on, the edit text's standard paste then
// handles the command, and so the pane handler never runs.
TEST_F(EventsTest, NewestHandlerRunsFirstAndTheChainEndsInTheStandardHandling) {
    HandlerPlan older = {"older", &recorder_, Action::PassOn};
    HandlerPlan newer = {"newer", &recorder_, Action::PassOn};
    HandlerPlan onPane = {"pane", &recorder_, Action::PassOn};
    Install(GetControlEventTarget(field_), &older);
    Install(GetControlEventTarget(field_), &newer);
    Install(GetControlEventTarget(pane_), &onPane);
    ASSERT_TRUE(SimSetScrapTextUTF8("XY"));
    // Selecting 0 to 7 covers all of "initial", so the paste replaces the whole text with XY.
    Select(field_, 0, 7);
    EXPECT_EQ(noErr, SimSendCommand(field_, kHICommandPaste));
    EXPECT_EQ((std::vector<std::string>{"newer", "older"}),
              recorder_.calls);  // handled: not on to the pane
    EXPECT_EQ("XY", TextOf(field_));
}

TEST_F(EventsTest, HandlerThatConsumesTheCommandStopsIt) {
    HandlerPlan older = {"older", &recorder_, Action::PassOn};
    HandlerPlan newer = {"newer", &recorder_, Action::Consume};
    HandlerPlan onPane = {"pane", &recorder_, Action::PassOn};
    Install(GetControlEventTarget(field_), &older);
    Install(GetControlEventTarget(field_), &newer);
    Install(GetControlEventTarget(pane_), &onPane);
    // The scrap is filled so that unchanged text shows the paste was stopped, not that there was
    // nothing to paste.
    ASSERT_TRUE(SimSetScrapTextUTF8("XY"));
    EXPECT_EQ(noErr, SimSendCommand(field_, kHICommandPaste));
    EXPECT_EQ((std::vector<std::string>{"newer"}), recorder_.calls);
    EXPECT_EQ("initial", TextOf(field_));
}

// Declining returns eventNotHandledErr, yet the older handler and then the standard paste still
// run.
TEST_F(EventsTest, HandlerThatDeclinesLetsTheRestOfTheChainRun) {
    HandlerPlan older = {"older", &recorder_, Action::PassOn};
    HandlerPlan newer = {"newer", &recorder_, Action::Decline};
    Install(GetControlEventTarget(field_), &older);
    Install(GetControlEventTarget(field_), &newer);
    ASSERT_TRUE(SimSetScrapTextUTF8("Z"));
    // The caret is at 0, so Z goes in before "initial", giving "Zinitial".
    Select(field_, 0, 0);
    EXPECT_EQ(noErr, SimSendCommand(field_, kHICommandPaste));
    EXPECT_EQ((std::vector<std::string>{"newer", "older"}), recorder_.calls);
    EXPECT_EQ("Zinitial", TextOf(field_));
}

// A handler for another command kind and a removed handler both stay silent, so nobody handles the
// send and it returns eventNotHandledErr.
TEST_F(EventsTest, HandlersRunOnlyForTheirEventTypesAndUntilRemoved) {
    HandlerPlan otherKind = {"other kind", &recorder_, Action::Consume};
    HandlerPlan removed = {"removed", &recorder_, Action::Consume};
    // A kind other than kEventCommandProcess, so this handler must not see the process event.
    Install(GetControlEventTarget(field_), &otherKind, EventTypeSpec{kEventClassCommand, 2});
    EventHandlerRef ref = Install(GetControlEventTarget(field_), &removed);
    ASSERT_EQ(noErr, RemoveEventHandler(ref));
    EXPECT_EQ(eventNotHandledErr, SimSendCommand(field_, 0x61626364));
    EXPECT_TRUE(recorder_.calls.empty());
    // A request for zero event types is expected to fail with paramErr.
    EXPECT_EQ(paramErr, InstallEventHandler(GetControlEventTarget(field_), upp_, 0,
                                            &kCommandProcess, nullptr, nullptr));
}

// Each status field holds the result of one GetEventParameter call that has one thing wrong;
// actualSize comes from the one correct call.
struct ParameterProbe {
    OSStatus tooSmall, otherType, otherName, exact;
    ByteCount actualSize;
};

// Makes four lookups of the direct object in one event, then passes the event on so the send
// finishes as usual.
OSStatus ProbeParameters(EventHandlerCallRef call, EventRef event, void* userData) {
    auto* probe = static_cast<ParameterProbe*>(userData);
    HICommand command;
    // Four bytes is less than sizeof(HICommand); the test expects paramErr.
    probe->tooSmall = GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, 4,
                                        nullptr, &command);
    // Asks for a different type than the parameter holds; the test expects errAECoercionFail.
    probe->otherType = GetEventParameter(event, kEventParamDirectObject, 0x54455854, nullptr,
                                         sizeof command, nullptr, &command);
    // A parameter name the event does not carry; the test expects eventParameterNotFoundErr.
    probe->otherName = GetEventParameter(event, 0x78787878, typeHICommand, nullptr, sizeof command,
                                         nullptr, &command);
    EventParamType type = 0;
    // The one correct request. It also reports the actual type and size, and the size must equal
    // sizeof(HICommand).
    probe->exact = GetEventParameter(event, kEventParamDirectObject, typeHICommand, &type,
                                     sizeof command, &probe->actualSize, &command);
    return CallNextEventHandler(call, event);
}

TEST_F(EventsTest, EventParameterIsCheckedForNameTypeAndSize) {
    EventHandlerUPP probeUPP = NewEventHandlerUPP(ProbeParameters);
    // Value-initialised, so every status and the size start at zero before the handler fills them.
    ParameterProbe probe{};
    ASSERT_EQ(noErr, InstallEventHandler(GetControlEventTarget(field_), probeUPP, 1,
                                         &kCommandProcess, &probe, nullptr));
    SimSendCommand(field_, 0x61626364);
    EXPECT_EQ(paramErr, probe.tooSmall);
    EXPECT_EQ(errAECoercionFail, probe.otherType);
    EXPECT_EQ(eventParameterNotFoundErr, probe.otherName);
    EXPECT_EQ(noErr, probe.exact);
    EXPECT_EQ(sizeof(HICommand), probe.actualSize);
    DisposeEventHandlerUPP(probeUPP);
}

// A key filter that records what it sees, blocks digits and turns q into Q.
struct FilterLog {
    // One entry for each key the filter was called with, blocked keys included, in typing order.
    std::vector<SInt16> charCodes;
    // Runs parallel to charCodes; the test reads the last entry to find Command-V's cmdKey.
    std::vector<EventModifiers> modifiers;
};
// A key filter callback has no user data parameter, so the log is reached through this global,
// which the test sets and clears.
FilterLog* gFilterLog = nullptr;

// Logs the key first, so blocked keys appear in the log too. Digits typed without Command are
// blocked, and q is rewritten through the pointer so the field gets Q.
ControlKeyFilterResult RecordingFilter(ControlRef control, SInt16* keyCode, SInt16* charCode,
                                       EventModifiers* modifiers) {
    (void)control;
    (void)keyCode;
    gFilterLog->charCodes.push_back(*charCode);
    gFilterLog->modifiers.push_back(*modifiers);
    // The cmdKey test lets Command-digit combinations through.
    if ((*modifiers & cmdKey) == 0 && *charCode >= '0' && *charCode <= '9')
        return kControlKeyFilterBlockKey;
    // The filter receives pointers, so changing *charCode changes the key that is applied; the log
    // keeps the original q.
    if (*charCode == 'q') *charCode = 'Q';
    return kControlKeyFilterPassKey;
}

TEST_F(EventsTest, KeyFilterSeesEveryKeyBeforeItIsApplied) {
    FilterLog log;
    gFilterLog = &log;
    ControlKeyFilterUPP filter = NewControlKeyFilterUPP(RecordingFilter);
    ASSERT_EQ(noErr,
              SetControlData(field_, 0, kControlEditTextKeyFilterTag, sizeof filter, &filter));
    // Starts empty, so the final text depends only on the keys typed here.
    SetText(field_, "");
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, 'a', 0));
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(field_, '1', 0));
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, 'q', 0));
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, kBackspaceCharCode, 0));
    // Returns 2 because b and c are applied and the digit is blocked.
    EXPECT_EQ(2, SimTypeText(field_, "b2c"));
    ASSERT_TRUE(SimSetScrapTextUTF8("7"));
    EXPECT_EQ(kSimKeyApplied,
              SimTypeKey(field_, 'v', cmdKey));  // Command-V passes the filter, then pastes
    // The trace: a; q turned into Q and then removed by backspace; b and c; then the pasted 7,
    // giving "abc7".
    EXPECT_EQ("abc7", TextOf(field_));
    // The filter saw all eight keys, including the blocked digits and the v of Command-V.
    EXPECT_EQ((std::vector<SInt16>{'a', '1', 'q', kBackspaceCharCode, 'b', '2', 'c', 'v'}),
              log.charCodes);
    EXPECT_EQ(cmdKey, log.modifiers.back());
    DisposeControlKeyFilterUPP(filter);
    // Cleared because log is a local that ends with this test.
    gFilterLog = nullptr;
}

// One row of the editing table: the starting text and selection, the key and modifiers typed, the
// result SimTypeKey should give, and the text and selection expected afterwards.
struct EditCase {
    const char* name;
    const char* text;
    SInt16 selStart, selEnd;
    UniChar key;
    EventModifiers modifiers;
    SimKeyResult result;
    const char* expectedText;
    SInt16 expectedStart, expectedEnd;
};

// Names the case in the test's name.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// Parameterised over EditCase while reusing EventsTest's setup, so each case edits field_ in the
// sample nib.
class EditingKeysTest : public EventsTest, public ::testing::WithParamInterface<EditCase> {};

// Each case sets its text and selection fresh, so no case depends on another having run.
TEST_P(EditingKeysTest, KeyEditsTheTextAsTheToolkitDoes) {
    const EditCase& c = GetParam();
    SetText(field_, c.text);
    Select(field_, c.selStart, c.selEnd);
    EXPECT_EQ(c.result, SimTypeKey(field_, c.key, c.modifiers));
    EXPECT_EQ(c.expectedText, TextOf(field_));
    ControlEditTextSelectionRec selection = SimGetControlSelection(field_);
    EXPECT_EQ(c.expectedStart, selection.selStart);
    EXPECT_EQ(c.expectedEnd, selection.selEnd);
}

// Example, CharacterReplacesSelection: "abcd" with 1 to 3 selected loses "bc", X goes in at 1
// giving "aXd", and the caret lands at 2. Arrows collapse a selection instead of moving it. Return
// and unlisted Command keys are ignored. The last row shows that offsets count characters: 0x00E9
// takes two UTF-8 bytes in TextOf but moves the caret by one.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeysTest,
    ::testing::Values(
        EditCase{"CharacterAtCaret", "abc", 1, 1, 'X', 0, kSimKeyApplied, "aXbc", 2, 2},
        EditCase{"CharacterReplacesSelection", "abcd", 1, 3, 'X', 0, kSimKeyApplied, "aXd", 2, 2},
        EditCase{"BackspaceBeforeCaret", "abc", 3, 3, kBackspaceCharCode, 0, kSimKeyApplied, "ab",
                 2, 2},
        EditCase{"BackspaceAtStart", "abc", 0, 0, kBackspaceCharCode, 0, kSimKeyApplied, "abc", 0,
                 0},
        EditCase{"BackspaceSelection", "abcd", 1, 3, kBackspaceCharCode, 0, kSimKeyApplied, "ad", 1,
                 1},
        EditCase{"ForwardDeleteAfterCaret", "abc", 0, 0, kDeleteCharCode, 0, kSimKeyApplied, "bc",
                 0, 0},
        EditCase{"ForwardDeleteAtEnd", "abc", 3, 3, kDeleteCharCode, 0, kSimKeyApplied, "abc", 3,
                 3},
        EditCase{"LeftArrow", "abc", 2, 2, kLeftArrowCharCode, 0, kSimKeyApplied, "abc", 1, 1},
        EditCase{"LeftArrowCollapsesSelectionToStart", "abc", 1, 3, kLeftArrowCharCode, 0,
                 kSimKeyApplied, "abc", 1, 1},
        EditCase{"RightArrowAtEnd", "abc", 3, 3, kRightArrowCharCode, 0, kSimKeyApplied, "abc", 3,
                 3},
        EditCase{"RightArrowCollapsesSelectionToEnd", "abc", 0, 2, kRightArrowCharCode, 0,
                 kSimKeyApplied, "abc", 2, 2},
        EditCase{"Home", "abc", 2, 2, kHomeCharCode, 0, kSimKeyApplied, "abc", 0, 0},
        EditCase{"End", "abc", 0, 1, kEndCharCode, 0, kSimKeyApplied, "abc", 3, 3},
        EditCase{"ReturnDoesNothing", "abc", 1, 1, kReturnCharCode, 0, kSimKeyIgnored, "abc", 1, 1},
        EditCase{"CommandASelectsAll", "abc", 1, 1, 'a', cmdKey, kSimKeyApplied, "abc", 0, 3},
        EditCase{"OtherCommandKeyDoesNothing", "abc", 1, 1, 'q', cmdKey, kSimKeyIgnored, "abc", 1,
                 1},
        EditCase{"NonASCIICharacter", "", 0, 0, 0x00E9, 0, kSimKeyApplied, "\xC3\xA9", 1, 1}),
    CaseName<EditCase>);

TEST_F(EventsTest, PasteReplacesTheSelectionWithTheScrapsMacRomanText) {
    // On "initial", 1 to 3 selects "ni". The two pasted characters replace it, and the caret ends
    // at 1 + 2 = 3.
    Select(field_, 1, 3);
    EXPECT_EQ(noErr, SimPaste(field_,
                              "\xC3\xA9"
                              "1"));  // stored on the scrap as 8E 31
    EXPECT_EQ(
        "i\xC3\xA9"
        "1tial",
        TextOf(field_));
    ControlEditTextSelectionRec selection = SimGetControlSelection(field_);
    EXPECT_EQ(3, selection.selStart);
    EXPECT_EQ(3, selection.selEnd);

    const char roman[] = {'\x8E', '\xA5'};  // e acute, bullet
    // Raw bytes go onto the scrap directly, so the pasted result shows their conversion to UTF-8.
    SimSetScrapText(roman, sizeof roman);
    // Emptied first, so the result is exactly the two converted characters.
    SetText(field_, "");
    // An uppercase V with Command also pastes.
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, 'V', cmdKey));
    EXPECT_EQ("\xC3\xA9\xE2\x80\xA2", TextOf(field_));

    SimClearScrap();
    EXPECT_EQ(noErr,
              SimSendCommand(field_, kHICommandPaste));  // nothing to paste: handled, no change
    EXPECT_EQ("\xC3\xA9\xE2\x80\xA2", TextOf(field_));
    EXPECT_EQ(paramErr, SimPaste(field_, "\xE6\x97\xA5"));  // no Mac OS Roman form
}

// Control 3 is the password field. Pasting and then typing both add to its clear text, read back
// through TextOf: 1234 then 5678.
TEST_F(EventsTest, PasswordFieldPastesIntoItsClearText) {
    ControlRef password = Control(3);
    ASSERT_EQ(noErr, SimPaste(password, "1234"));
    EXPECT_EQ("1234", TextOf(password));
    EXPECT_EQ(4, SimTypeText(password, "5678"));
    EXPECT_EQ("12345678", TextOf(password));
}

// A disabled field, a field with a hidden parent, static text and a popup each refuse input, and
// the last check shows no attempt changed field_.
TEST_F(EventsTest, ControlsThatCannotTakeInputRefuseIt) {
    DisableControl(field_);
    EXPECT_EQ(kSimKeyIgnored, SimTypeKey(field_, 'a', 0));
    EXPECT_EQ(paramErr, SimPaste(field_, "a"));
    EnableControl(field_);
    // Hiding the pane makes field_ refuse the key even though field_ is enabled again.
    SetControlVisibility(pane_, false, false);
    EXPECT_EQ(kSimKeyIgnored, SimTypeKey(field_, 'a', 0));
    EXPECT_EQ(kSimKeyIgnored, SimTypeKey(Control(103), 'a', 0));  // static text
    EXPECT_EQ(eventNotHandledErr,
              SimSendCommand(Control(2), kHICommandPaste));  // a popup does not paste
    EXPECT_EQ("initial", TextOf(field_));
}

// Typing gives field_ the keyboard focus. Tab and Shift-Tab move focus between the two edit
// fields, tabbing into a field selects all its text, and a disabled field is skipped.
TEST_F(EventsTest, TypingTakesTheFocusAndTabMovesIt) {
    ControlRef password = Control(3);
    // Embedded beside field_ so Tab has a second field in the pane to move to.
    ASSERT_EQ(noErr, EmbedControl(password, pane_));
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, 'x', 0));
    ControlRef focus = nullptr;
    ASSERT_EQ(noErr, GetKeyboardFocus(dialog_, &focus));
    EXPECT_EQ(field_, focus);
    // Four characters, so the select-all on tabbing in shows as 0 to 4.
    SetText(password, "1234");
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, kTabCharCode, 0));
    ASSERT_EQ(noErr, GetKeyboardFocus(dialog_, &focus));
    EXPECT_EQ(password, focus);
    EXPECT_EQ(0, SimGetControlSelection(password).selStart);  // tabbing in selects the text
    EXPECT_EQ(4, SimGetControlSelection(password).selEnd);
    // Shift-Tab goes back to field_.
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(password, kTabCharCode, shiftKey));
    ASSERT_EQ(noErr, GetKeyboardFocus(dialog_, &focus));
    EXPECT_EQ(field_, focus);
    DisableControl(password);
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(field_, kTabCharCode, 0));
    ASSERT_EQ(noErr, GetKeyboardFocus(dialog_, &focus));
    EXPECT_EQ(field_, focus);  // no other field to go to
    // The Tab keys inserted nothing; only the x typed first was added.
    EXPECT_EQ("initialx", TextOf(field_));
}

// A click moves the value from 0 to 1 before the command is sent, as the pane handler's watched
// value shows. Nothing consumes the command, so the click returns eventNotHandledErr.
TEST_F(EventsTest, CheckboxClickTogglesAndThenSendsItsCommandUpwards) {
    ControlRef checkbox = Control(4);
    ASSERT_EQ(noErr, EmbedControl(checkbox, pane_));
    HandlerPlan onPane = {"pane", &recorder_, Action::PassOn};
    Install(GetControlEventTarget(pane_), &onPane);
    // Makes the handler record the checkbox value at the moment the command arrives.
    recorder_.watched = checkbox;
    EXPECT_EQ(eventNotHandledErr, SimClickCheckBox(checkbox));
    EXPECT_EQ(1, GetControlValue(checkbox));
    ASSERT_EQ(1u, recorder_.calls.size());
    EXPECT_EQ(0x6368636Bu, recorder_.commands.at(0));  // 'chck'
    EXPECT_EQ(1, recorder_.valuesSeen.at(0));          // toggled before the command
    // A second click sets the value back to 0, and the handler sees 0 as well.
    SimClickCheckBox(checkbox);
    EXPECT_EQ(0, GetControlValue(checkbox));
    EXPECT_EQ(0, recorder_.valuesSeen.at(1));
    // Control 2 is the popup, not a checkbox, so the click is refused.
    EXPECT_EQ(paramErr, SimClickCheckBox(Control(2)));
    DisableControl(checkbox);
    // A disabled checkbox refuses the click and keeps its value.
    EXPECT_EQ(paramErr, SimClickCheckBox(checkbox));
    EXPECT_EQ(0, GetControlValue(checkbox));
}

// The window handler consumes the popup's command, so the choice returns noErr, and the value is
// already 3 when the command arrives.
TEST_F(EventsTest, PopupChoiceSetsTheValueAndThenSendsItsCommand) {
    ControlRef popup = Control(2);
    ASSERT_EQ(noErr, EmbedControl(popup, pane_));
    HandlerPlan onWindow = {"window", &recorder_, Action::Consume};
    Install(SimGetWindowEventTarget(dialog_), &onWindow);
    recorder_.watched = popup;
    EXPECT_EQ(noErr, SimChoosePopupItem(popup, 3));
    EXPECT_EQ(3, GetControlValue(popup));
    ASSERT_EQ(1u, recorder_.calls.size());
    EXPECT_EQ(0x6B696E64u, recorder_.commands.at(0));  // 'kind'
    EXPECT_EQ(3, recorder_.valuesSeen.at(0));
    // The popup's range in the sample nib is 1 to 3. Choosing 4 or 0 is refused, the value stays 3
    // and no further command reaches the handler.
    EXPECT_EQ(paramErr, SimChoosePopupItem(popup, 4));
    EXPECT_EQ(paramErr, SimChoosePopupItem(popup, 0));
    EXPECT_EQ(3, GetControlValue(popup));
    EXPECT_EQ(1u, recorder_.calls.size());
}

// victim is the handler to remove. It is installed before the remover, so it would run after it if
// it survived.
struct Remover {
    EventHandlerRef victim;
    Recorder* recorder;
};

// Removes its victim in the middle of dispatch and then passes on; the test expects the chain to
// skip the removed handler.
OSStatus RemovingHandler(EventHandlerCallRef call, EventRef event, void* userData) {
    auto* remover = static_cast<Remover*>(userData);
    remover->recorder->calls.push_back("remover");
    RemoveEventHandler(remover->victim);
    return CallNextEventHandler(call, event);
}

// The remover is newest and runs first. Once it removes the victim, the chain goes straight to the
// standard paste. The live UPP count checks that New and Dispose pair up.
TEST_F(EventsTest, HandlerRemovedWhileTheEventRunsIsNotCalled) {
    const long live = SimGetLiveUPPCount();
    EventHandlerUPP removing = NewEventHandlerUPP(RemovingHandler);
    EXPECT_EQ(live + 1, SimGetLiveUPPCount());
    HandlerPlan victim = {"victim", &recorder_, Action::Consume};
    // Installed before the remover, so it sits after the remover in the chain.
    Remover remover = {Install(GetControlEventTarget(field_), &victim), &recorder_};
    ASSERT_EQ(noErr, InstallEventHandler(GetControlEventTarget(field_), removing, 1,
                                         &kCommandProcess, &remover, nullptr));
    ASSERT_TRUE(SimSetScrapTextUTF8("!"));
    // A caret at 7, the end of "initial", so the pasted ! is appended.
    Select(field_, 7, 7);
    EXPECT_EQ(noErr, SimSendCommand(field_, kHICommandPaste));
    EXPECT_EQ((std::vector<std::string>{"remover"}), recorder_.calls);
    EXPECT_EQ("initial!", TextOf(field_));  // the standard handling ran in its place
    DisposeEventHandlerUPP(removing);
    EXPECT_EQ(live, SimGetLiveUPPCount());
}

}  // namespace
