// The pane base class's services: controls moved from a nib window into the
// print dialog's pane, localized strings, and tickets from the session.
#include <vector>

#include "CPDEPlugin.h"
#include "FaultInjection.h"
#include "PluginTestSupport.h"

namespace {

// The using-declarations make the two protected members callable from the tests.
class TestPane : public CPDEPlugin {
  public:
    explicit TestPane(CFStringRef bundleID) : CPDEPlugin(bundleID) {}
    using CPDEPlugin::EmbedControlsFromNib;
    using CPDEPlugin::GetTicketFromSession;
};

// ---- Moving nib controls into the pane ----

struct EmbedCase {
    const char* name;
    Rect nibContent;  // global; only its size matters
    Rect pane;        // in the dialog window
    // The shift every control's bounds must show after embedding, horizontal then vertical.
    SInt16 expectedDH, expectedDV;
};
void PrintTo(const EmbedCase& c, std::ostream* os) {
    *os << c.name;
}

class EmbedTest : public LeakCheckedTest, public ::testing::WithParamInterface<EmbedCase> {
  protected:
    void TearDown() override {
        // Clears any visibility refusal a test set, so it does not carry into the next test.
        RefuseVisibilityFor(nullptr);
        if (nibWindow_ != nullptr) DisposeWindow(nibWindow_);
        if (dialog_ != nullptr) DisposeWindow(dialog_);
        LeakCheckedTest::TearDown();
    }

    // A nib window of the content size with three controls, and the dialog's
    // pane.
    void Build(const Rect& nibContent, const Rect& paneBounds) {
        // The three controls are made in the order of kControlBounds, which is the order the pane
        // must end up with.
        nibWindow_ = SimCreateWindow(&nibContent);
        for (const Rect& bounds : kControlBounds)
            controls_.push_back(SimCreateUserPane(nibWindow_, nullptr, &bounds));
        // Large enough to hold every pane rectangle the cases use.
        const Rect dialogContent = {0, 0, 600, 800};
        dialog_ = SimCreateWindow(&dialogContent);
        pane_ = SimCreateUserPane(dialog_, nullptr, &paneBounds);
    }

    // Rect is {top, left, bottom, right}: dh moves left and right, dv moves top and bottom.
    static Rect Offset(Rect r, SInt16 dh, SInt16 dv) {
        return {static_cast<SInt16>(r.top + dv), static_cast<SInt16>(r.left + dh),
                static_cast<SInt16>(r.bottom + dv), static_cast<SInt16>(r.right + dh)};
    }
    static void ExpectBounds(const Rect& expected, ControlRef control) {
        Rect actual;
        GetControlBounds(control, &actual);
        EXPECT_EQ(expected.top, actual.top);
        EXPECT_EQ(expected.left, actual.left);
        EXPECT_EQ(expected.bottom, actual.bottom);
        EXPECT_EQ(expected.right, actual.right);
    }

    // The third control is 300 wide and 200 high, the nib content size in most cases, so the block
    // is as large as the nib window.
    static constexpr Rect kControlBounds[3] = {
        {10, 20, 30, 120}, {40, 5, 60, 100}, {0, 0, 200, 300}};
    // No bundle with this ID exists; embedding needs none.
    TestPane plugin_{CFSTR("com.zelvo.test.NoSuchBundle")};
    WindowRef nibWindow_ = nullptr;
    WindowRef dialog_ = nullptr;
    ControlRef pane_ = nullptr;
    std::vector<ControlRef> controls_;
};

// Each control moves by the pane's left and top plus half of any surplus width and height, a
// negative surplus counting as 0.
TEST_P(EmbedTest, ControlsKeepTheirLayoutAndTheBlockIsCentredWhereThePaneIsLarger) {
    Build(GetParam().nibContent, GetParam().pane);
    EXPECT_TRUE(plugin_.EmbedControlsFromNib(nibWindow_, pane_));
    UInt16 count = 0;
    CountSubControls(pane_, &count);
    ASSERT_EQ(3u, count);
    for (size_t i = 0; i < controls_.size(); ++i) {
        SCOPED_TRACE(i);
        ControlRef moved = nullptr;
        // Sub-control indexes start at 1.
        GetIndexedSubControl(pane_, static_cast<UInt16>(i + 1), &moved);
        EXPECT_EQ(controls_[i], moved);  // in their order
        ExpectBounds(Offset(kControlBounds[i], GetParam().expectedDH, GetParam().expectedDV),
                     moved);
        EXPECT_TRUE(IsControlVisible(moved));
    }
}

// Rect is {top, left, bottom, right}; the pane sits at left 20, top 10 or
// left 7, top 5.
INSTANTIATE_TEST_SUITE_P(
    Geometry, EmbedTest,
    ::testing::Values(
        // 300 x 200 into 400 x 180: right by 20 + 50, down by 10 + 0.
        EmbedCase{"WiderAndLowerPane", {100, 50, 300, 350}, {10, 20, 190, 420}, 70, 10},
        EmbedCase{"EqualSizes", {100, 50, 300, 350}, {10, 20, 210, 320}, 20, 10},
        // 307 x 207 into 300 x 200: -7 / 2 = -3, clamped to 0.
        EmbedCase{"OddNegativeDifferences", {0, 0, 207, 307}, {5, 7, 205, 307}, 7, 5},
        // 300 x 200 into 305 x 203: 5 / 2 = 2 and 3 / 2 = 1.
        EmbedCase{"OddPositiveDifferences", {0, 0, 200, 300}, {5, 7, 208, 312}, 9, 6}),
    CaseName<EmbedCase>);

TEST_F(EmbedTest, NibWindowWithoutControlsMovesNothing) {
    Build({0, 0, 100, 100}, {0, 0, 100, 100});
    for (ControlRef control : controls_)
        EmbedControl(control, pane_);  // empty the nib window first
    UInt16 before = 0;
    CountSubControls(pane_, &before);
    EXPECT_TRUE(plugin_.EmbedControlsFromNib(nibWindow_, pane_));
    UInt16 after = 0;
    CountSubControls(pane_, &after);
    EXPECT_EQ(before, after);
}

TEST_F(EmbedTest, NoWindowIsRefused) {
    Build({0, 0, 100, 100}, {0, 0, 100, 100});
    // A missing nib window makes the call return false.
    EXPECT_FALSE(plugin_.EmbedControlsFromNib(nullptr, pane_));
}

// A control that cannot be made visible stays behind, moved once; the
// controls after it still arrive, each moved once.
TEST_F(EmbedTest, ControlThatCannotBeShownIsSteppedPast) {
    Build({100, 50, 300, 350}, {10, 20, 190, 420});
    // Only the first control refuses to be made visible.
    RefuseVisibilityFor(controls_[0]);
    EXPECT_TRUE(plugin_.EmbedControlsFromNib(nibWindow_, pane_));
    // Exactly one attempt was made to show the refused control.
    EXPECT_EQ(1, RefusedVisibilityCount());

    // The refused control stays in the nib window, yet its bounds carry the shift of (70, 10)
    // once.
    EXPECT_EQ(nibWindow_, GetControlOwner(controls_[0]));
    ExpectBounds(Offset(kControlBounds[0], 70, 10), controls_[0]);
    for (size_t i = 1; i < controls_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pane_, SimGetParentControl(controls_[i]));
        ExpectBounds(Offset(kControlBounds[i], 70, 10), controls_[i]);
    }
}

// The first control cannot go into itself: it stays, moved once, and the
// others arrive behind it.
TEST_F(EmbedTest, ControlThatCannotBeEmbeddedIsSteppedPast) {
    Build({100, 50, 300, 350}, {10, 20, 190, 420});
    // The first control is 100 by 20 against a 300 by 200 nib, so the surpluses are negative,
    // count as 0, and the shift is just its own left 20 and top 10.
    ControlRef target = controls_[0];  // at left 20, top 10, smaller than the nib: no centring
    EXPECT_TRUE(plugin_.EmbedControlsFromNib(nibWindow_, target));
    EXPECT_EQ(nibWindow_, GetControlOwner(target));
    ExpectBounds(Offset(kControlBounds[0], 20, 10), target);
    for (size_t i = 1; i < controls_.size(); ++i) {
        SCOPED_TRACE(i);
        // The other two end up inside the first control, moved by the same shift once.
        EXPECT_EQ(target, SimGetParentControl(controls_[i]));
        ExpectBounds(Offset(kControlBounds[i], 20, 10), controls_[i]);
    }
}

// ---- Localized strings ----

class LocalizedStringTest : public LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        ChooseLanguage(&env_, nullptr);
    }
    EnvGuard env_;
};

TEST_F(LocalizedStringTest, TableValueOrTheKeyItself) {
    TempBundle files("com.zelvo.test.WithTable");
    // One commented pair in the English table.
    files.WriteResource("en.lproj/Localizable.strings",
                        "/* A note. */\n\"Job Log\" = \"Job Log, translated\";\n");
    Owned<CFBundleRef> bundle(CreateBundleAt(files.path()));
    ASSERT_NE(nullptr, bundle.get());
    TestPane pane(CFSTR("com.zelvo.test.WithTable"));
    // Once a bundle with the ID exists, the pane finds it.
    EXPECT_EQ(bundle.get(), pane.GetMainBundle());
    EXPECT_EQ("Job Log, translated",
              Take(pane.CopyLocalizedString(CFSTR("Job Log"), CFSTR("note"))));
    // A key missing from the table comes back as the key.
    EXPECT_EQ("Not in the table",
              Take(pane.CopyLocalizedString(CFSTR("Not in the table"), CFSTR("note"))));
}

// A bundle without a strings table returns every key as its own text.
TEST_F(LocalizedStringTest, WithoutATableEveryKeyIsItsOwnText) {
    TempBundle files("com.zelvo.test.WithoutTable");
    Owned<CFBundleRef> bundle(CreateBundleAt(files.path()));
    TestPane pane(CFSTR("com.zelvo.test.WithoutTable"));
    CFStringRef text = pane.CopyLocalizedString(CFSTR("Job Log"), nullptr);
    // ASSERT stops the test before Take is given a null string.
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(1, SimGetRetainCount(text));  // a copy of the caller's own
    EXPECT_EQ("Job Log", Take(text));
}

TEST_F(LocalizedStringTest, WithoutABundleThereIsNoString) {
    TestPane pane(CFSTR("com.zelvo.test.NoSuchBundle"));
    EXPECT_EQ(nullptr, pane.GetMainBundle());
    // Without a bundle there is no string at all, not even the key.
    EXPECT_EQ(nullptr, pane.CopyLocalizedString(CFSTR("Job Log"), CFSTR("note")));
}

// ---- Tickets from the session ----

class TicketFromSessionTest : public LeakCheckedTest {
  protected:
    // A fresh session and ticket per test, both released in TearDown.
    void SetUp() override {
        LeakCheckedTest::SetUp();
        session_ = SimCreatePrintSession();
        ticket_ = SimCreateTicket();
    }
    void TearDown() override {
        SimReleasePrintSession(session_);
        SimReleaseTicket(ticket_);
        LeakCheckedTest::TearDown();
    }
    TestPane pane_{CFSTR("com.zelvo.test.NoSuchBundle")};
    PMPrintSession session_ = nullptr;
    PMTicketRef ticket_ = nullptr;
};

TEST_F(TicketFromSessionTest, TicketIsFoundByItsEntryName) {
    // The ticket is stored under the same entry name the lookup uses.
    SimSessionSetTicket(session_, CFSTR("PMPrintSettingsTicket"), ticket_);
    PMTicketRef found = nullptr;
    EXPECT_EQ(noErr, pane_.GetTicketFromSession(session_, CFSTR("PMPrintSettingsTicket"), &found));
    EXPECT_EQ(ticket_, found);
}

// An entry holding a string instead of a ticket and an absent entry give the same status.
TEST_F(TicketFromSessionTest, MissingOrUnreadableEntryIsNotFound) {
    SimSessionSetTicket(session_, CFSTR("PMPrintSettingsTicket"), ticket_);
    SimSessionSetData(session_, CFSTR("PMPrinterInfoTicket"), CFSTR("not a number"));
    // The pointer is set to its own address, a value distinct from nullptr, so the final check
    // shows a failed lookup never writes the out parameter.
    PMTicketRef untouched = reinterpret_cast<PMTicketRef>(&untouched);
    EXPECT_EQ(-30891,
              pane_.GetTicketFromSession(session_, CFSTR("PMPrinterInfoTicket"), &untouched));
    EXPECT_EQ(-30891, pane_.GetTicketFromSession(session_, CFSTR("NoSuchTicket"), &untouched));
    EXPECT_EQ(reinterpret_cast<PMTicketRef>(&untouched), untouched);
}

}  // namespace
