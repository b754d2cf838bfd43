// Controls: the embedding hierarchy, values, state, control data with its
// size checks, the reference value and the keyboard focus.
#include <cstring>

#include "TestSupport.h"

namespace {

using ControlsTest = SampleNibTest;

// The nib window's root holds five controls indexed from 1; indexes 0 and 6 fall outside and give
// errUnknownControl.
TEST_F(ControlsTest, EmbeddingMovesAControlOutOfItsOldParent) {
    ControlRef root = nullptr;
    ASSERT_EQ(noErr, GetRootControl(window_, &root));
    UInt16 count = 0;
    ASSERT_EQ(noErr, CountSubControls(root, &count));
    ASSERT_EQ(5, count);
    ControlRef first = nullptr;
    // Index 1 is the first subcontrol, the one Control(1) also finds.
    ASSERT_EQ(noErr, GetIndexedSubControl(root, 1, &first));
    EXPECT_EQ(Control(1), first);
    EXPECT_EQ(errUnknownControl, GetIndexedSubControl(root, 0, &first));
    EXPECT_EQ(errUnknownControl, GetIndexedSubControl(root, 6, &first));

    // Move them all the way the dialog extension does: always index 1.
    for (UInt16 pass = 0; pass < count; ++pass) {
        ControlRef control = nullptr;
        // Index 1 is re-read each pass because embedding elsewhere takes the control out of root
        // and shifts the rest down; asking for pass plus 1 would skip controls and run past the
        // end.
        ASSERT_EQ(noErr, GetIndexedSubControl(root, 1, &control));
        ASSERT_EQ(noErr, EmbedControl(control, pane_));
        // After the move the control belongs to the dialog, the owner of pane_, not to the nib
        // window.
        EXPECT_EQ(dialog_, GetControlOwner(control));
        EXPECT_EQ(pane_, SimGetParentControl(control));
    }
    // Root ends empty and pane_ holds all five, so each control moved instead of being copied.
    ASSERT_EQ(noErr, CountSubControls(root, &count));
    EXPECT_EQ(0, count);
    ASSERT_EQ(noErr, CountSubControls(pane_, &count));
    EXPECT_EQ(5, count);

    // The nib window goes; the moved controls stay with the dialog.
    DisposeWindow(window_);
    // Cleared so the fixture keeps no pointer to the disposed window.
    window_ = nullptr;
    // Looked up through the dialog, the popup's value 2 and the field's text show the controls
    // kept their state through the move and the window's disposal.
    ControlRef popup = Control(2, dialog_);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(2, GetControlValue(popup));
    EXPECT_EQ("initial", TextOf(Control(1, dialog_)));
}

// Each refusal has its own error: the root cannot be embedded, a control that is not an embedder
// takes no children, and a pane cannot go into itself or into a pane it contains.
TEST_F(ControlsTest, EmbeddingRefusesWhatCannotHold) {
    ControlRef root = nullptr;
    ASSERT_EQ(noErr, GetRootControl(window_, &root));
    EXPECT_EQ(errCantEmbedRoot, EmbedControl(root, pane_));
    EXPECT_EQ(errControlIsNotEmbedder, EmbedControl(Control(2), Control(1)));
    const Rect bounds = {0, 0, 10, 10};
    // inner sits inside pane_, so embedding pane_ into inner would make a cycle.
    ControlRef inner = SimCreateUserPane(dialog_, pane_, &bounds);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(errCantEmbedIntoSelf, EmbedControl(pane_, inner));
    EXPECT_EQ(errCantEmbedIntoSelf, EmbedControl(pane_, pane_));
    // A control can move into a nested pane; the dialog still finds it there, with inner as its
    // parent.
    EXPECT_EQ(noErr, EmbedControl(Control(1), inner));
    EXPECT_EQ(inner, SimGetParentControl(Control(1, dialog_)));
}

// Bounds are top, left, bottom, right; offsetting by 70 across and -5 down moves 10, 20, 32, 120
// to 5, 90, 27, 190, keeping the 22 by 100 size.
TEST_F(ControlsTest, BoundsAreKeptAndOffsetAsSInt16) {
    Rect bounds;
    GetControlBounds(Control(1), &bounds);
    EXPECT_EQ(10, bounds.top);
    EXPECT_EQ(20, bounds.left);
    EXPECT_EQ(32, bounds.bottom);
    EXPECT_EQ(120, bounds.right);
    OffsetRect(&bounds, 70, -5);
    SetControlBounds(Control(1), &bounds);
    Rect moved;
    GetControlBounds(Control(1), &moved);
    EXPECT_EQ(5, moved.top);
    EXPECT_EQ(90, moved.left);
    EXPECT_EQ(27, moved.bottom);
    EXPECT_EQ(190, moved.right);
    Rect content;
    // The content region is 300 by 200; an unknown region code, here 32, gives paramErr.
    ASSERT_EQ(noErr, GetWindowBounds(window_, kWindowContentRgn, &content));
    EXPECT_EQ(300, content.right - content.left);
    EXPECT_EQ(200, content.bottom - content.top);
    EXPECT_EQ(paramErr, GetWindowBounds(window_, 32, &content));
}

// The popup's range is 1 to 3 and a value outside it is clamped to the nearer end: 0 and -1 become
// 1, 8 and 32767 become 3.
TEST_F(ControlsTest, ValueStaysWithinMinimumAndMaximum) {
    ControlRef popup = Control(2);
    EXPECT_EQ(1, SimGetControlMinimum(popup));
    EXPECT_EQ(3, GetControlMaximum(popup));
    const struct {
        SInt16 set;
        SInt16 expected;
    } cases[] = {{3, 3}, {1, 1}, {0, 1}, {8, 3}, {-1, 1}, {32767, 3}};
    for (const auto& c : cases) {
        SetControlValue(popup, c.set);
        EXPECT_EQ(c.expected, GetControlValue(popup)) << c.set;
    }
    ControlRef checkbox = Control(4);
    // true converts to the value 1.
    SetControlValue(checkbox, true);
    EXPECT_EQ(1, GetControlValue(checkbox));
}

// Enabled is the control's own flag, while visibility also needs every embedder above to be
// visible: hiding pane_ hides the field without touching its own flag, and showing pane_ brings it
// back.
TEST_F(ControlsTest, EnabledIsTheControlsOwnVisibleFollowsItsEmbedders) {
    ControlRef field = Control(1);
    ASSERT_EQ(noErr, EmbedControl(field, pane_));
    EXPECT_TRUE(IsControlEnabled(field));
    ASSERT_EQ(noErr, DisableControl(field));
    EXPECT_FALSE(IsControlEnabled(field));
    ASSERT_EQ(noErr, EnableControl(field));
    EXPECT_TRUE(IsControlEnabled(field));
    EXPECT_FALSE(IsControlEnabled(Control(103)));  // disabled in the nib

    EXPECT_TRUE(IsControlVisible(field));
    ASSERT_EQ(noErr, SetControlVisibility(pane_, false, false));
    EXPECT_FALSE(IsControlVisible(field));
    ShowControl(pane_);
    EXPECT_TRUE(IsControlVisible(field));
    // Hiding the field itself hides it even with pane_ shown.
    ASSERT_EQ(noErr, SetControlVisibility(field, false, false));
    EXPECT_FALSE(IsControlVisible(field));
}

// SetControlData takes the address and size of a CFStringRef and the control keeps its own copy,
// so the caller may release right after; GetControlData writes a new reference and reports
// sizeof(CFStringRef) as the size. Setting text leaves the caret after its 6 characters.
TEST_F(ControlsTest, TextIsCopiedInAndCopiedOut) {
    ControlRef field = Control(1);
    CFStringRef text = MakeString("user01");
    ASSERT_EQ(noErr, SetControlData(field, kControlEditTextPart, kControlEditTextCFStringTag,
                                    sizeof text, &text));
    CFRelease(text);  // the control keeps its own copy
    CFStringRef read = nullptr;
    Size actual = 0;
    ASSERT_EQ(noErr, GetControlData(field, kControlEditTextPart, kControlEditTextCFStringTag,
                                    sizeof read, &read, &actual));
    EXPECT_EQ(static_cast<Size>(sizeof read), actual);
    EXPECT_EQ("user01", Str(read));
    EXPECT_EQ(1, SimGetRetainCount(read));  // the reader's to release
    CFRelease(read);
    ControlEditTextSelectionRec selection = SimGetControlSelection(field);
    EXPECT_EQ(6, selection.selStart);  // the caret after the new text
    EXPECT_EQ(6, selection.selEnd);
}

// Each tag checks the size handed in against its own type and refuses a mismatch with
// errDataSizeMismatch.
TEST_F(ControlsTest, SizeOfAnythingButTheReferenceIsRefused) {
    ControlRef field = Control(1);
    CFStringRef text = CFSTR("abc");
    // A size of 4 is what a 32-bit build passed for a string reference.
    EXPECT_EQ(errDataSizeMismatch, SetControlData(field, 0, kControlEditTextCFStringTag, 4, &text));
    // The refused write left the nib's text in place.
    EXPECT_EQ("initial", TextOf(field));
    CFStringRef read = nullptr;
    EXPECT_EQ(errDataSizeMismatch,
              GetControlData(field, 5, kControlEditTextCFStringTag, 4, &read, nullptr));
    // A refused read writes nothing, so read stays null.
    EXPECT_EQ(nullptr, read);
    ControlKeyFilterUPP filter = nullptr;
    EXPECT_EQ(errDataSizeMismatch,
              SetControlData(field, 0, kControlEditTextKeyFilterTag, 4, &filter));
    // 8 differs from sizeof selection, so this is refused like the others.
    ControlEditTextSelectionRec selection = {0, 1};
    EXPECT_EQ(errDataSizeMismatch,
              SetControlData(field, 5, kControlEditTextSelectionTag, 8, &selection));
    Size size = 0;
    // A null buffer with size 0 asks only for the size, that of a CFStringRef.
    ASSERT_EQ(noErr, GetControlData(field, 5, kControlEditTextCFStringTag, 0, nullptr, &size));
    EXPECT_EQ(static_cast<Size>(sizeof(CFStringRef)), size);
}

// The password field keeps its real text under the password tag and answers the plain text tag
// with four repeats of one three-byte sequence, one per stored character; setting the plain tag on
// the password field, or the password tag on a plain field, gives errDataNotSupported.
TEST_F(ControlsTest, PasswordTextLivesUnderItsOwnTag) {
    ControlRef password = Control(3);
    CFStringRef secret = CFSTR("1234");
    ASSERT_EQ(noErr, SetControlData(password, 5, kControlEditTextPasswordCFStringTag, sizeof secret,
                                    &secret));
    CFStringRef clear = nullptr;
    ASSERT_EQ(noErr, GetControlData(password, 5, kControlEditTextPasswordCFStringTag, sizeof clear,
                                    &clear, nullptr));
    EXPECT_EQ("1234", Take(clear));
    CFStringRef shown = nullptr;
    ASSERT_EQ(noErr, GetControlData(password, 5, kControlEditTextCFStringTag, sizeof shown, &shown,
                                    nullptr));
    EXPECT_EQ("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", Take(shown));
    EXPECT_EQ(errDataNotSupported,
              SetControlData(password, 5, kControlEditTextCFStringTag, sizeof secret, &secret));
    EXPECT_EQ(
        errDataNotSupported,
        SetControlData(Control(1), 5, kControlEditTextPasswordCFStringTag, sizeof secret, &secret));
}

// A static text takes its string for the whole control or the edit text part; any other part, here
// 2, gives errInvalidPartCode. It refuses the selection tag, and control 4 refuses the static text
// tag.
TEST_F(ControlsTest, StaticTextTakesItsStringForTheWholeControlOrTheTextPart) {
    ControlRef note = Control(103);
    EXPECT_EQ("4 digits", TextOf(note));
    CFStringRef text = CFSTR("4-8 digits");
    ASSERT_EQ(noErr, SetControlData(note, kControlEntireControl, kControlStaticTextCFStringTag,
                                    sizeof text, &text));
    EXPECT_EQ("4-8 digits", TextOf(note));
    ASSERT_EQ(noErr, SetControlData(note, kControlEditTextPart, kControlStaticTextCFStringTag,
                                    sizeof text, &text));
    EXPECT_EQ(errInvalidPartCode,
              SetControlData(note, 2, kControlStaticTextCFStringTag, sizeof text, &text));
    ControlEditTextSelectionRec selection = {0, 0};
    EXPECT_EQ(errDataNotSupported,
              SetControlData(note, 0, kControlEditTextSelectionTag, sizeof selection, &selection));
    EXPECT_EQ(errDataNotSupported,
              SetControlData(Control(4), 0, kControlStaticTextCFStringTag, sizeof text, &text));
}

// The field holds "initial", 7 characters; a reversed pair is swapped and each end clamped to 0
// through 7: 3..1 becomes 1..3, -4..2 becomes 0..2, 2..99 becomes 2..7.
TEST_F(ControlsTest, SelectionIsClampedAndOrdered) {
    ControlRef field = Control(1);  // "initial"
    const struct {
        SInt16 start, end, expectedStart, expectedEnd;
    } cases[] = {{1, 3, 1, 3}, {3, 1, 1, 3}, {-4, 2, 0, 2}, {2, 99, 2, 7}, {0, 32767, 0, 7}};
    for (const auto& c : cases) {
        ControlEditTextSelectionRec selection = {c.start, c.end};
        ASSERT_EQ(noErr, SetControlData(field, 5, kControlEditTextSelectionTag, sizeof selection,
                                        &selection));
        // Starting from -1 shows the read wrote both fields.
        ControlEditTextSelectionRec read = {-1, -1};
        ASSERT_EQ(noErr, GetControlData(field, 5, kControlEditTextSelectionTag, sizeof read, &read,
                                        nullptr));
        EXPECT_EQ(c.expectedStart, read.selStart) << c.start << ".." << c.end;
        EXPECT_EQ(c.expectedEnd, read.selEnd) << c.start << ".." << c.end;
    }
}

// Accepts every key unchanged; this test only stores its address.
ControlKeyFilterResult PassEverything(ControlRef, SInt16*, SInt16*, EventModifiers*) {
    return kControlKeyFilterPassKey;
}

// Creating a UPP raises the live count by one and disposing lowers it back, though the control
// still holds the UPP, so storing it takes no ownership.
TEST_F(ControlsTest, KeyFilterIsStoredAndReadBack) {
    const long live = SimGetLiveUPPCount();
    ControlKeyFilterUPP filter = NewControlKeyFilterUPP(PassEverything);
    EXPECT_EQ(live + 1, SimGetLiveUPPCount());
    ASSERT_EQ(noErr,
              SetControlData(Control(1), 0, kControlEditTextKeyFilterTag, sizeof filter, &filter));
    ControlKeyFilterUPP read = nullptr;
    ASSERT_EQ(noErr, GetControlData(Control(1), 0, kControlEditTextKeyFilterTag, sizeof read, &read,
                                    nullptr));
    EXPECT_EQ(filter, read);
    DisposeControlKeyFilterUPP(filter);
    EXPECT_EQ(live, SimGetLiveUPPCount());
}

// The reference is pointer-sized; 0x7F123456789A needs more than 32 bits, so an equal read shows
// no truncation. A control never given one reads null.
TEST_F(ControlsTest, ReferenceAbove4GiBComesBackWhole) {
    auto high = reinterpret_cast<SRefCon>(uintptr_t{0x7F123456789A});
    SetControlReference(Control(1), high);
    EXPECT_EQ(high, GetControlReference(Control(1)));
    EXPECT_EQ(nullptr, GetControlReference(Control(2)));
}

// GetKeyboardFocus overwrites its output, preset here to another control, with null when nothing
// has focus. Focus is refused to a static text, to a control outside the window asked and to a
// disabled field, each with its own error, and a refusal keeps the previous focus;
// kControlFocusNoPart clears it.
TEST_F(ControlsTest, FocusGoesOnlyToAnEnabledVisibleEditTextOfTheWindow) {
    ControlRef focused = Control(2);
    ASSERT_EQ(noErr, GetKeyboardFocus(window_, &focused));
    EXPECT_EQ(nullptr, focused);
    EXPECT_EQ(noErr, SetKeyboardFocus(window_, Control(1), kControlEditTextPart));
    ASSERT_EQ(noErr, GetKeyboardFocus(window_, &focused));
    EXPECT_EQ(Control(1), focused);
    EXPECT_EQ(errControlDoesntSupportFocus,
              SetKeyboardFocus(window_, Control(103), kControlEditTextPart));
    EXPECT_EQ(errUnknownControl, SetKeyboardFocus(dialog_, Control(3), kControlEditTextPart));
    DisableControl(Control(3));
    EXPECT_EQ(errCouldntSetFocus, SetKeyboardFocus(window_, Control(3), kControlEditTextPart));
    ASSERT_EQ(noErr, GetKeyboardFocus(window_, &focused));
    EXPECT_EQ(Control(1), focused);
    EXPECT_EQ(noErr, SetKeyboardFocus(window_, Control(1), kControlFocusNoPart));
    ASSERT_EQ(noErr, GetKeyboardFocus(window_, &focused));
    EXPECT_EQ(nullptr, focused);
}

// Moving the focused field into pane_, which belongs to the dialog, takes the focus from the nib
// window; the dialog can then focus it.
TEST_F(ControlsTest, FocusLeavesAWindowWithTheControl) {
    ASSERT_EQ(noErr, SetKeyboardFocus(window_, Control(1), kControlEditTextPart));
    ControlRef field = Control(1);
    ASSERT_EQ(noErr, EmbedControl(field, pane_));
    ControlRef focused = field;
    ASSERT_EQ(noErr, GetKeyboardFocus(window_, &focused));
    EXPECT_EQ(nullptr, focused);
    EXPECT_EQ(noErr, SetKeyboardFocus(dialog_, field, kControlEditTextPart));
}

// Only a popup has a menu, so the field gives null; items count from 1 and the popup has three. A
// mark of 0 clears one, and marking item 4, past the end, changes nothing.
TEST_F(ControlsTest, PopupMenuItemsAndMarks) {
    MenuRef menu = GetControlPopupMenuHandle(Control(2));
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(nullptr, GetControlPopupMenuHandle(Control(1)));
    ASSERT_EQ(3, SimCountMenuItems(menu));
    EXPECT_EQ("Second", Take(SimCopyMenuItemText(menu, 2)));
    EXPECT_EQ(18, SimGetItemMark(menu, 1));
    SetItemMark(menu, 1, 0);
    EXPECT_EQ(0, SimGetItemMark(menu, 1));
    SetItemMark(menu, 3, 18);
    EXPECT_EQ(18, SimGetItemMark(menu, 3));
    SetItemMark(menu, 4, 18);  // outside the menu: ignored
    // An item past the end has no text.
    EXPECT_EQ(nullptr, SimCopyMenuItemText(menu, 4));
}

// The count starts at 0 and each Draw1Control adds one.
TEST_F(ControlsTest, DrawingIsCounted) {
    EXPECT_EQ(0u, SimGetDrawCount(Control(1)));
    Draw1Control(Control(1));
    Draw1Control(Control(1));
    EXPECT_EQ(2u, SimGetDrawCount(Control(1)));
}

// A failed lookup sets the output to null, overwriting what it held; both the signature and the
// number must match.
TEST_F(ControlsTest, ControlNotInTheWindowIsNotFound) {
    const ControlID absent = {kSignature, 99};
    ControlRef control = Control(1);
    EXPECT_EQ(errUnknownControl, GetControlByID(window_, &absent, &control));
    EXPECT_EQ(nullptr, control);
    const ControlID otherSignature = {0x6A6C6F67, 1};  // 'jlog'
    EXPECT_EQ(errUnknownControl, GetControlByID(window_, &otherSignature, &control));
}

}  // namespace
