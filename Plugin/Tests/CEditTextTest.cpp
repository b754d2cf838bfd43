// Edit-text fields as the user meets them: keys typed through the key
// filter, pastes through the paste check, the password text, and what is
// left on a control once its field is gone.
#include <string>
#include <vector>

#include "CEditText.h"
#include "PluginTestSupport.h"

namespace {

// Both controls in kFieldsNib carry this signature, so every lookup below pairs it with kTextID or
// kPasswordID.
const OSType kTestSignature = 0x74657374;  // 'test'
// These match the ID integers of the EditText and PasswordEditText controls in kFieldsNib; any
// other ID, such as 99, finds no control.
enum { kTextID = 1, kPasswordID = 2 };

// A nib window with an edit text and a password edit text.
const char kFieldsNib[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Windows</key><dict>
  <key>Window</key><dict>
    <key>ContentBounds</key><array><integer>0</integer><integer>0</integer><integer>100</integer><integer>300</integer></array>
    <key>Controls</key><array>
      <dict><key>Kind</key><string>EditText</string><key>Signature</key><string>test</string><key>ID</key><integer>1</integer>
        <key>Bounds</key><array><integer>10</integer><integer>10</integer><integer>30</integer><integer>200</integer></array></dict>
      <dict><key>Kind</key><string>PasswordEditText</string><key>Signature</key><string>test</string><key>ID</key><integer>2</integer>
        <key>Bounds</key><array><integer>40</integer><integer>10</integer><integer>60</integer><integer>200</integer></array></dict>
    </array></dict>
</dict></dict></plist>
)";

// Counts its calls and refuses everything.
int gRefusingFilterCalls = 0;
// Tests that must show the filter is never consulted attach this one and expect
// gRefusingFilterCalls to stay 0; SetUp zeroes the counter before each test.
SInt16 RefusingFilter(SInt16) {
    ++gRefusingFilterCalls;
    return 0;
}

// Records every code it is asked about and accepts it.
std::vector<SInt16> gAskedCodes;
// Returning 1 accepts the code, so the field applies it; SetUp does not clear gAskedCodes, so each
// test clears it before reading it.
SInt16 RecordingFilter(SInt16 ch) {
    gAskedCodes.push_back(ch);
    return 1;
}

// Each test gets a fresh bundle holding Fields.nib, a nib reference and a window with the two
// controls; the base class's SetUp runs first and its TearDown last, so everything made here is
// disposed of inside that bracket.
class EditTextTest : public LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        // The resource is written before the bundle is created, so the nib reference can find it
        // under the name Fields.
        files_.WriteResource("Fields.nib", kFieldsNib);
        bundle_.reset(CreateBundleAt(files_.path()));
        // A failed ASSERT here ends SetUp early and gtest skips the test body; TearDown still runs
        // and copes through its null checks.
        ASSERT_NE(nullptr, bundle_.get());
        ASSERT_EQ(noErr, CreateNibReferenceWithCFBundle(bundle_.get(), CFSTR("Fields"), &nib_));
        ASSERT_EQ(noErr, CreateWindowFromNib(nib_, CFSTR("Window"), &window_));
        // The counter is global and would otherwise carry over from an earlier test.
        gRefusingFilterCalls = 0;
    }
    // Disposes in reverse order of creation; nib_ and window_ stay nullptr when SetUp stopped
    // before making them.
    void TearDown() override {
        if (window_ != nullptr) DisposeWindow(window_);
        if (nib_ != nullptr) DisposeNibReference(nib_);
        bundle_.reset();
        LeakCheckedTest::TearDown();
    }

    // GetControlByID's status is not checked, so this returns nullptr when no control has the ID.
    ControlRef Control(SInt32 id) {
        const ControlID controlID = {kTestSignature, id};
        ControlRef control = nullptr;
        GetControlByID(window_, &controlID, &control);
        return control;
    }
    // Attaches the field to the control with the ID, with its rules.
    void Attach(CEditText* field, SInt32 id, SInt16 maxChars, KeyFilterProcPtr filter) {
        // ASSERT_TRUE in a void helper returns only from the helper, so a failed attach is
        // reported but the calling test goes on.
        ASSERT_TRUE(field->Attach(window_, ControlID{kTestSignature, id}));
        // The tests use -1 for no limit and 0 to refuse every character.
        field->SetMaxChars(maxChars);
        field->SetKeyFilter(filter);
    }
    // Start and end are character offsets into the text; {0, 8} covers all of "abcdefgh" and {3,
    // 3} is a caret after the third character.
    static void Select(ControlRef control, SInt16 start, SInt16 end) {
        ControlEditTextSelectionRec selection = {start, end};
        SetControlData(control, kControlEditTextPart, kControlEditTextSelectionTag,
                       sizeof(selection), &selection);
    }
    static std::string TextOf(ControlRef control) { return Take(SimCopyControlText(control)); }

    TempBundle files_{"com.zelvo.test.Fields"};
    Owned<CFBundleRef> bundle_;
    // Stays nullptr until SetUp creates it, which TearDown relies on.
    IBNibRef nib_ = nullptr;
    WindowRef window_ = nullptr;
};

// ---- Typing ----

TEST_F(EditTextTest, FullFieldRefusesACharacterEvenOverASelection) {
    CEditText field;
    Attach(&field, kTextID, 8, CEditText::AlphaNumericFilter);
    ControlRef control = Control(kTextID);
    // SimTypeText returns how many characters were applied: all eight fit the limit of 8.
    EXPECT_EQ(8, SimTypeText(control, "abcdefgh"));
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, '1', 0));
    Select(control, 0, 8);
    // Even with all eight characters selected, a typed key is still refused at the limit, unlike a
    // paste over the whole text, which the paste cases accept.
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, '1', 0));
    EXPECT_EQ("abcdefgh", TextOf(control));
}

// With 3 of 3 digits and a digits-only filter, no printable key could pass, so these keys must get
// through without the limit or filter refusing them.
TEST_F(EditTextTest, EditingAndCommandKeysPassAFullField) {
    CEditText field;
    Attach(&field, kTextID, 3, CEditText::NumericFilter);
    ControlRef control = Control(kTextID);
    SimTypeText(control, "123");
    const struct {
        const char* name;
        UniChar key;
        EventModifiers modifiers;
    } kKeys[] = {{"left", kLeftArrowCharCode, 0}, {"right", kRightArrowCharCode, 0},
                 {"up", kUpArrowCharCode, 0},     {"down", kDownArrowCharCode, 0},
                 {"home", kHomeCharCode, 0},      {"end", kEndCharCode, 0},
                 {"return", kReturnCharCode, 0},  {"enter", kEnterCharCode, 0},
                 {"escape", kEscapeCharCode, 0},  {"tab", kTabCharCode, 0},
                 {"command-a", 'a', cmdKey},      {"command-x", 'x', cmdKey}};
    for (const auto& k : kKeys) {
        SCOPED_TRACE(k.name);
        // EXPECT_NE accepts any result other than blocked, since the keys do not all change the
        // text.
        EXPECT_NE(kSimKeyBlocked, SimTypeKey(control, k.key, k.modifiers));
    }
    // None of the keys in the table changed the three digits.
    EXPECT_EQ("123", TextOf(control));
    Select(control, 3, 3);  // command-a selected everything
    // Backspace with the caret at offset 3 of "123" removes the '3', leaving "12".
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(control, kBackspaceCharCode, 0));
    EXPECT_EQ("12", TextOf(control));
    Select(control, 0, 0);
    // Forward delete with the caret at offset 0 of "12" removes the '1', leaving "2".
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(control, kDeleteCharCode, 0));
    EXPECT_EQ("2", TextOf(control));
}

// The field is empty, so the limit of 8 never applies and the numeric filter alone decides each
// key.
TEST_F(EditTextTest, FilterDecidesWhileThereIsRoom) {
    CEditText field;
    Attach(&field, kTextID, 8, CEditText::NumericFilter);
    ControlRef control = Control(kTextID);
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, 'a', 0));
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, ' ', 0));
    // 0x00E9 is the UTF-16 unit of e with acute, which the digits-only filter refuses.
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, 0x00E9, 0));
    EXPECT_EQ(kSimKeyApplied, SimTypeKey(control, '5', 0));
    EXPECT_EQ("5", TextOf(control));
}

// A limit of -1 with no filter takes 300 characters and one more after them, so no cap applies at
// any length.
TEST_F(EditTextTest, NoLimitAndNoFilterTakeEverything) {
    CEditText field;
    Attach(&field, kTextID, -1, nullptr);
    const std::string text(300, 'x');
    EXPECT_EQ(300, SimTypeText(Control(kTextID), text.c_str()));
    EXPECT_EQ(1, SimTypeText(Control(kTextID), "-"));
}

// With a limit of 0 and no filter, every printable key is refused, yet backspace and command keys
// still pass.
TEST_F(EditTextTest, LimitZeroRefusesEveryCharacter) {
    CEditText field;
    Attach(&field, kTextID, 0, nullptr);
    ControlRef control = Control(kTextID);
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, 'a', 0));
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, '0', 0));
    EXPECT_NE(kSimKeyBlocked, SimTypeKey(control, kBackspaceCharCode, 0));
    EXPECT_NE(kSimKeyBlocked, SimTypeKey(control, 'a', cmdKey));
}

// The limit and filter hold on the password control too, and CopyTextAsCFString returns the clear
// text rather than anything masked.
TEST_F(EditTextTest, PasswordFieldCountsAndKeepsItsClearText) {
    CPasswordEditText field;
    Attach(&field, kPasswordID, 4, CEditText::NumericFilter);
    ControlRef control = Control(kPasswordID);
    EXPECT_EQ(4, SimTypeText(control, "1234"));
    EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, '5', 0));
    EXPECT_EQ("1234", Take(field.CopyTextAsCFString()));

    // SetText writes the control, and both the control's text and the field's copy then read
    // "9876".
    field.SetText(CFSTR("9876"));
    EXPECT_EQ("9876", TextOf(control));
    EXPECT_EQ("9876", Take(field.CopyTextAsCFString()));
}

TEST_F(EditTextTest, TextIsReadAndWrittenAsStrings) {
    CEditText field;
    Attach(&field, kTextID, -1, nullptr);
    field.SetText(CFSTR("alice"));
    EXPECT_EQ("alice", TextOf(Control(kTextID)));
    CFStringRef copy = field.CopyTextAsCFString();
    // A retain count of 1 means the caller holds the only reference to the returned string.
    EXPECT_EQ(1, SimGetRetainCount(copy));
    EXPECT_EQ("alice", Take(copy));
}

// The nib has no control with ID 99, so Attach fails and the field stays without a control.
TEST_F(EditTextTest, UnattachedFieldHasNoTextAndTakesNone) {
    CEditText field;
    EXPECT_FALSE(field.Attach(window_, ControlID{kTestSignature, 99}));
    EXPECT_EQ(nullptr, field.GetControlRef());
    EXPECT_EQ(nullptr, field.CopyTextAsCFString());
    field.SetText(CFSTR("ignored"));  // no control, no effect
    CPasswordEditText password;
    // A password field that was never attached also returns nullptr.
    EXPECT_EQ(nullptr, password.CopyTextAsCFString());
}

// ---- Pasting ----

struct PasteCase {
    const char* name;
    const char* initial;
    SInt16 selStart, selEnd;
    // Passed with its size, so every byte, including ones above 0x7F, reaches the scrap.
    std::string scrap;  // bytes of the 'TEXT' flavor
    // -1 for no limit.
    SInt16 maxChars;
    KeyFilterProcPtr filter;
    // Whether the paste must be applied; false means the text stays as it was and one beep sounds.
    bool pasted;
};
// Lets gtest name each case in its output instead of printing the struct's bytes.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses EditTextTest's window and controls for every paste case.
class PasteTest : public EditTextTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, PasteIsHeldToLimitAndFilter) {
    const PasteCase& c = GetParam();
    CEditText field;
    Attach(&field, kTextID, c.maxChars, c.filter);
    ControlRef control = Control(kTextID);
    ForceText(control, c.initial);
    Select(control, c.selStart, c.selEnd);
    // Puts the case's bytes on the scrap as its 'TEXT' flavor.
    SimSetScrapText(c.scrap.data(), static_cast<Size>(c.scrap.size()));

    // The command returns noErr whether the paste is applied or refused; a refusal shows only in
    // the unchanged text and the beep.
    EXPECT_EQ(noErr, SimSendCommand(control, kHICommandPaste));
    const std::string initial = c.initial;
    // An applied paste replaces the selection: "123456" with 2 to 4 replaced by "7890" gives "12"
    // + "7890" + "56" = "12789056", eight characters.
    const std::string expected =
        c.pasted ? initial.substr(0, c.selStart) + c.scrap + initial.substr(c.selEnd) : initial;
    EXPECT_EQ(expected, TextOf(control));
    // A refused paste beeps exactly once and an applied one never.
    EXPECT_EQ(c.pasted ? 0u : 1u, SimGetBeepCount());
}

// The limit counts the text left after the selection is replaced, so
// "IntoAFullFieldOverItsWholeText" passes at 8 + 8 - 8 = 8; the filter sees every byte, so one
// letter or one byte above 0x7F refuses the whole paste.
INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteTest,
    ::testing::Values(
        // 6 + 4 - 2 = 8 fits a limit of 8; 6 + 5 - 2 = 9 does not.
        PasteCase{"FillsTheFieldExactly", "123456", 2, 4, "7890", 8, CEditText::NumericFilter,
                  true},
        PasteCase{"OneTooMany", "123456", 2, 4, "78901", 8, CEditText::NumericFilter, false},
        PasteCase{"IntoAFullFieldOverItsWholeText", "12345678", 0, 8, "87654321", 8,
                  CEditText::NumericFilter, true},
        PasteCase{"LetterInNumericPaste", "", 0, 0, "12a4", 8, CEditText::NumericFilter, false},
        PasteCase{"LettersAndDigitsInUserID", "", 0, 0, "ab12", 8, CEditText::AlphaNumericFilter,
                  true},
        PasteCase{"HyphenInUserID", "", 0, 0, "ab-1", 8, CEditText::AlphaNumericFilter, false},
        PasteCase{"ByteAbove7FInUserID", "", 0, 0, "caf\xE9", 8, CEditText::AlphaNumericFilter,
                  false},
        PasteCase{"ByteAbove7FInNumericField", "", 0, 0, "1\x8E", 8, CEditText::NumericFilter,
                  false},
        PasteCase{"NoLimitTakesAnyLength", "abc", 3, 3, std::string(40, 'z'), -1,
                  CEditText::AlphaNumericFilter, true},
        PasteCase{"NoFilterTakesAnyByteWithinTheLimit", "", 0, 0, "a-b c", 8, nullptr, true}),
    CaseName<PasteCase>);

// Pasting nothing leaves 2 + 0 - 0 = 2 characters, which fits the limit of 2, so the paste goes
// ahead without calling the filter or beeping.
TEST_F(EditTextTest, EmptyScrapTextAddsNothingAndConsultsNoFilter) {
    CEditText field;
    Attach(&field, kTextID, 2, RefusingFilter);
    ControlRef control = Control(kTextID);
    ForceText(control, "ab");  // full
    SimSetScrapText("", 0);
    EXPECT_EQ(noErr, SimSendCommand(control, kHICommandPaste));
    EXPECT_EQ(0, gRefusingFilterCalls);
    EXPECT_EQ(0u, SimGetBeepCount());
    EXPECT_EQ("ab", TextOf(control));
}

// With no text on the scrap, the command goes on unchecked: the filter is never called and nothing
// beeps.
TEST_F(EditTextTest, ScrapWithoutTextIsHandedOn) {
    CEditText field;
    Attach(&field, kTextID, 2, RefusingFilter);
    SimClearScrap();
    EXPECT_EQ(noErr, SimSendCommand(Control(kTextID), kHICommandPaste));
    EXPECT_EQ(0, gRefusingFilterCalls);
    EXPECT_EQ(0u, SimGetBeepCount());
}

// A limit of 0 and a refusing filter leave commands other than paste alone: select-all still
// selects all three characters.
TEST_F(EditTextTest, OtherCommandsAreAlwaysHandedOn) {
    CEditText field;
    Attach(&field, kTextID, 0, RefusingFilter);
    ControlRef control = Control(kTextID);
    ForceText(control, "abc");
    SimSetScrapText("zzz", 3);
    EXPECT_EQ(noErr, SimSendCommand(control, kHICommandSelectAll));
    EXPECT_EQ(3, SimGetControlSelection(control).selEnd);
    // eventNotHandledErr shows the field passed the command on instead of consuming it.
    EXPECT_EQ(eventNotHandledErr, SimSendCommand(control, 0x636F7079 /* 'copy' */));
    EXPECT_EQ(0, gRefusingFilterCalls);
    EXPECT_EQ(0u, SimGetBeepCount());
}

// The check counts the password control's text: 3 + 2 = 5 is over 4 and beeps, while 3 + 1 = 4 is
// applied.
TEST_F(EditTextTest, PasteCheckCountsThePasswordText) {
    CPasswordEditText field;
    Attach(&field, kPasswordID, 4, CEditText::NumericFilter);
    ControlRef control = Control(kPasswordID);
    ForceText(control, "123");
    EXPECT_EQ(noErr, SimPaste(control, "45"));
    EXPECT_EQ(1u, SimGetBeepCount());
    EXPECT_EQ(noErr, SimPaste(control, "4"));
    EXPECT_EQ("1234", TextOf(control));
}

// When the allocation for the scrap bytes fails, the paste goes ahead unchecked, so "ab" lands
// although the filter would refuse it.
TEST_F(EditTextTest, PasteCheckWithoutMemoryForTheBytesLeavesTheFilterOut) {
    CEditText field;
    Attach(&field, kTextID, 8, RefusingFilter);
    SimSetScrapText("ab", 2);
    // Makes the next allocation fail.
    SimFailNextNewPtr(1);
    EXPECT_EQ(noErr, SimSendCommand(Control(kTextID), kHICommandPaste));
    EXPECT_EQ(0, gRefusingFilterCalls);
    EXPECT_EQ("ab", TextOf(Control(kTextID)));
}

// ---- One verdict per character ----

// Typed, pasted, or judged as a stored or entered value, a character reaches
// the filter as one code: its Mac OS Roman byte as a value from 0 to 255.
// (A typed key used to arrive as its UTF-16 unit and a pasted byte above
// 0x7F as a negative number, so one character could pass one way and fail
// another.)
TEST_F(EditTextTest, TypedPastedAndStoredTextAskTheFilterAboutTheSameByte) {
    // Each row pairs the UTF-8 bytes pasted, the UTF-16 unit typed and the one code the filter
    // must receive; e with acute is typed as 0x00E9 yet must arrive as 0x8E.
    const struct {
        const char* name;
        const char* utf8;
        UniChar unit;
        SInt16 macRoman;
    } kCharacters[] = {{"a", "a", u'a', 0x61},
                       {"A with diaeresis", "\xC3\x84", 0x00C4, 0x80},
                       {"e with acute", "\xC3\xA9", 0x00E9, 0x8E},
                       {"inverted question mark", "\xC2\xBF", 0x00BF, 0xC0},
                       {"pi", "\xCF\x80", 0x03C0, 0xB9},
                       {"fi ligature", "\xEF\xAC\x81", 0xFB01, 0xDE}};  // negative as SInt16
    CEditText field;
    // No limit, so only the filter is involved; RecordingFilter accepts everything and the text
    // grows by each typed and pasted character.
    Attach(&field, kTextID, -1, RecordingFilter);
    ControlRef control = Control(kTextID);
    for (const auto& c : kCharacters) {
        SCOPED_TRACE(c.name);
        // Exactly one call with the expected code, for each path.
        const std::vector<SInt16> asked = {c.macRoman};
        gAskedCodes.clear();
        EXPECT_EQ(kSimKeyApplied, SimTypeKey(control, c.unit, 0));
        EXPECT_EQ(asked, gAskedCodes) << "typed";
        gAskedCodes.clear();
        EXPECT_EQ(noErr, SimPaste(control, c.utf8));
        EXPECT_EQ(asked, gAskedCodes) << "pasted";
        gAskedCodes.clear();
        Owned<CFStringRef> text(MakeString(c.utf8));
        // The static check that judges a stored or entered value outside any field.
        EXPECT_TRUE(CEditText::TextPassesFilter(text.get(), RecordingFilter));
        EXPECT_EQ(asked, gAskedCodes) << "stored";
    }
    // Every character was accepted on every path, so nothing beeped.
    EXPECT_EQ(0u, SimGetBeepCount());
}

// Such a character could never be stored: it is refused without asking.
TEST_F(EditTextTest, CharacterWithoutAMacRomanFormIsRefusedUnasked) {
    CEditText field;
    Attach(&field, kTextID, -1, RecordingFilter);
    gAskedCodes.clear();
    for (UniChar unit : {0x0416 /* Cyrillic Zhe */, 0x4E00 /* CJK */, 0xD83D /* lone surrogate */})
        EXPECT_EQ(kSimKeyBlocked, SimTypeKey(Control(kTextID), unit, 0)) << unit;
    Owned<CFStringRef> zhe(MakeString("a\xD0\x96"));
    // One such character makes the whole string fail, even after a plain 'a'.
    EXPECT_FALSE(CEditText::TextPassesFilter(zhe.get(), RecordingFilter));
    // Neither the keys nor the string check reached the filter, not even for the 'a'.
    EXPECT_TRUE(gAskedCodes.empty());
    // All three keys were blocked, so nothing was typed.
    EXPECT_EQ("", TextOf(Control(kTextID)));
    // With no filter the string passes without any conversion check.
    EXPECT_TRUE(CEditText::TextPassesFilter(zhe.get(), nullptr));  // no filter, no test
}

// ---- A field that goes before its control ----

// The control belongs to the print dialog and outlives the field: keys and
// commands that reach it afterwards must not touch the destroyed field.
TEST_F(EditTextTest, ControlOutlivesItsFieldWithoutItsRules) {
    ControlRef control = Control(kTextID);
    {
        CEditText field;
        Attach(&field, kTextID, 2, CEditText::NumericFilter);
        // Attach stores the field's address as the control's reference.
        EXPECT_EQ(&field, GetControlReference(control));
        EXPECT_EQ(kSimKeyBlocked, SimTypeKey(control, 'a', 0));
        SimSetScrapText("xyz", 3);
        // "xyz" would make three characters in a limit of 2 and holds letters, so the paste is
        // refused with one beep.
        SimSendCommand(control, kHICommandPaste);
        EXPECT_EQ(1u, SimGetBeepCount());
    }
    // Destroying the field clears the reference, so later events cannot reach the destroyed field.
    EXPECT_EQ(nullptr, GetControlReference(control));
    EXPECT_EQ(3, SimTypeText(control, "a-b"));  // no limit, no filter: the field is gone
    EXPECT_EQ(noErr, SimSendCommand(control, kHICommandPaste));
    // The typed "a-b" plus the pasted "xyz" gives "a-bxyz".
    EXPECT_EQ("a-bxyz", TextOf(control));
    // The count stays 1: the second paste, now unchecked, did not beep.
    EXPECT_EQ(1u, SimGetBeepCount());
}

TEST_F(EditTextTest, DetachedFieldLeavesItsControlAlone) {
    CEditText field;
    Attach(&field, kTextID, 1, CEditText::NumericFilter);
    // Detach clears both ends: the field's control and the control's reference.
    field.Detach();
    EXPECT_EQ(nullptr, field.GetControlRef());
    EXPECT_EQ(nullptr, GetControlReference(Control(kTextID)));
    // Both letters go in past the old limit of 1 and the digits-only filter.
    EXPECT_EQ(2, SimTypeText(Control(kTextID), "ab"));
}

TEST_F(EditTextTest, AttachingAgainMovesTheRulesToTheNewControl) {
    CEditText field;
    Attach(&field, kTextID, 1, CEditText::NumericFilter);
    // Attaching again releases the first control before taking the second.
    Attach(&field, kPasswordID, 1, CEditText::NumericFilter);
    EXPECT_EQ(nullptr, GetControlReference(Control(kTextID)));
    EXPECT_EQ(2, SimTypeText(Control(kTextID), "ab"));
    // The password control now holds the rules, so only the first of "12" fits the limit of 1.
    EXPECT_EQ(1, SimTypeText(Control(kPasswordID), "12"));
}

}  // namespace
