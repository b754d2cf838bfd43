// The Job Log pane's code linked in, for what the bundle cannot be made to
// do from outside: a control that stays behind in the nib window, a bundle
// without its nib or without a title, a prologue without a bundle.
#include <memory>
#include <string>
#include <vector>

#include "CJobLogPDE.h"
#include "FaultInjection.h"
#include "PrintDialog.h"

namespace {

using Lines = std::vector<std::string>;

class InspectablePane : public CJobLogPDE {
  public:
    using CJobLogPDE::mFileNameEditText;
    using CJobLogPDE::mJobTypeCtrl;
    using CJobLogPDE::mJobTypeMenuCtrl;
    using CJobLogPDE::mUserIDEditText;
};

// A print dialog around a pane made here, with the bundle at bundlePath
// registered under the pane's identifier.
class LinkedPaneTest : public LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        ChooseLanguage(&env_, nullptr);
        printing_ = std::make_unique<PrintDialog>(CFSTR("Zelvo MF 6200 PS"));
        session_ = printing_->session();
        settings_ = printing_->settings();
        userPane_ = printing_->userPane();
    }
    void TearDown() override {
        RefuseVisibilityFor(nullptr);
        delete pane_;
        printing_.reset();
        bundle_.reset();
        LeakCheckedTest::TearDown();
    }

    OSStatus Build(const std::string& bundlePath) {
        bundle_.reset(CreateBundleAt(bundlePath));
        EXPECT_NE(nullptr, bundle_.get());
        pane_ = new InspectablePane();
        return pane_->CreateUI(nullptr, nullptr, userPane_, session_);
    }

    ControlRef Control(SInt32 id) const { return printing_->Control(id); }
    UInt16 ControlsInPane() const {
        UInt16 count = 0;
        CountSubControls(userPane_, &count);
        return count;
    }
    Lines Summary() {
        Owned<CFMutableArrayRef> titles(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        Owned<CFMutableArrayRef> values(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        EXPECT_EQ(noErr, pane_->GetSummaryText(titles.get(), values.get()));
        return PrintDialog::SummaryLines(titles.get(), values.get());
    }
    static Lines Alerts() { return PrintDialog::Alerts(); }

    EnvGuard env_;
    Owned<CFBundleRef> bundle_;
    InspectablePane* pane_ = nullptr;
    std::unique_ptr<PrintDialog> printing_;  // the session, the tickets and the window
    PMPrintSession session_ = nullptr;
    PMTicketRef settings_ = nullptr;
    ControlRef userPane_ = nullptr;
};

// A field whose control could not be moved into the pane stays behind in
// the nib window and dies with it: the pane forgets it, and the summary
// lists its title with an empty value.
TEST_F(LinkedPaneTest, FieldLeftInTheNibWindowIsForgotten) {
    RefuseVisibilityForID(kFileNameEditTextID);
    ASSERT_EQ(noErr, Build(JOBLOG_PDE_BUNDLE));
    EXPECT_EQ(1, RefusedVisibilityCount());
    EXPECT_EQ(nullptr, Control(kFileNameEditTextID));
    EXPECT_EQ(nullptr, pane_->mFileNameEditText.GetControlRef());
    EXPECT_EQ(11u, ControlsInPane());  // all twelve but the file name
    ASSERT_EQ(eventNotHandledErr,
              SimChoosePopupItem(Control(kJobTypePopupID), kJobTypePausedPrint));
    EXPECT_EQ(noErr, pane_->OnOpenUI());
    SimTypeText(Control(kUserIDEditTextID), "alice");
    EXPECT_EQ((Lines{"Job Type: Paused Print", "File Name: ", "User ID: alice"}), Summary());
    EXPECT_EQ(-9531, pane_->UIToTicket(session_));
    EXPECT_EQ(Lines{"Enter a valid File Name"}, Alerts());
}

TEST_F(LinkedPaneTest, PopupLeftInTheNibWindowLeavesNormalPrint) {
    RefuseVisibilityForID(kJobTypePopupID);
    ASSERT_EQ(noErr, Build(JOBLOG_PDE_BUNDLE));
    EXPECT_EQ(nullptr, pane_->mJobTypeCtrl);
    EXPECT_EQ(nullptr, pane_->mJobTypeMenuCtrl);
    EXPECT_EQ(noErr, pane_->OnOpenUI());
    EXPECT_FALSE(
        IsControlEnabled(Control(kPasswordEditTextID)));  // the password, as for Normal Print
    EXPECT_EQ((Lines{"Job Type: Normal Print", "User ID: "}), Summary());
    EXPECT_EQ(noErr, pane_->UIToTicket(session_));
    CFStringRef jobType = nullptr;
    EXPECT_EQ(noErr, PMTicketGetCFString(settings_, 0, 0, CFSTR("com.zelvo.pm.JobType"), &jobType));
    EXPECT_EQ("Normal", Str(jobType));
}

// A bundle without its nib: the pane is built empty and every commit
// stops at the user ID.
TEST_F(LinkedPaneTest, BundleWithoutItsNibGivesAnEmptyPane) {
    TempBundle files(kJobLogPDEBundleIDString);
    files.WriteResource(
        "PluginData.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Models</key><array><dict>"
        "<key>ModelName</key><string>Zelvo MF 6200 PS</string></dict></array></dict></plist>");
    ASSERT_EQ(noErr, Build(files.path()));
    EXPECT_EQ(0u, ControlsInPane());
    EXPECT_EQ(noErr, pane_->OnOpenUI());
    EXPECT_EQ(noErr, pane_->TicketToUI(session_));
    EXPECT_EQ((Lines{"Job Type: Normal Print", "User ID: "}), Summary());
    EXPECT_EQ(-9531, pane_->UIToTicket(session_));
    EXPECT_EQ(Lines{"Enter a valid User ID"}, Alerts());
    EXPECT_EQ(0, SimTicketGetEntryCount(settings_));
}

TEST_F(LinkedPaneTest, CapabilityThatIsNoBooleanCountsAsFalse) {
    TempBundle files(kJobLogPDEBundleIDString);
    files.WriteResource(
        "PluginData.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Models</key><array><dict>"
        "<key>ModelName</key><string>Zelvo MF 6200 PS</string>"
        "<key>HasDocumentServer</key><integer>1</integer>"
        "<key>LongPasswordSupport</key><string>true</string></dict></array></dict></plist>");
    std::filesystem::copy_file(std::string(JOBLOG_PDE_BUNDLE) + "/Contents/Resources/JobLog.nib",
                               files.path() + "/Contents/Resources/JobLog.nib");
    ASSERT_EQ(noErr, Build(files.path()));
    EXPECT_EQ(6u,
              SimCountMenuItems(GetControlPopupMenuHandle(Control(kJobTypePopupID))));  // "Window"
    ASSERT_EQ(eventNotHandledErr,
              SimChoosePopupItem(Control(kJobTypePopupID), kJobTypeLockedPrint));
    EXPECT_EQ(4, SimTypeText(Control(kPasswordEditTextID), "12345678"));
}

// ---- The prologue ----

class PrologueTest : public LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        ChooseLanguage(&env_, nullptr);
    }
    EnvGuard env_;
};

TEST_F(PrologueTest, MakesThePaneAndNamesIt) {
    Owned<CFBundleRef> bundle(CreateBundleAt(JOBLOG_PDE_BUNDLE));
    PMPDEContext context = nullptr;
    OSType creator = 1;
    CFStringRef kind = nullptr, title = nullptr;
    UInt32 maxH = 0, maxV = 0;
    ASSERT_EQ(noErr, JobLogPrologue(&context, &creator, &kind, &title, &maxH, &maxV));
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(0u, creator);                  // written by the prologue: it started as 1
    EXPECT_EQ(1, SimGetRetainCount(title));  // the caller's
    EXPECT_EQ("Job Log", Take(title));
    delete reinterpret_cast<CPDEPlugin*>(context);
}

// Without its bundle the pane has no title: no pane is handed out.
TEST_F(PrologueTest, PaneWithoutATitleIsNotHandedOut) {
    PMPDEContext context = nullptr;
    OSType creator = 1;
    CFStringRef kind = nullptr, title = nullptr;
    UInt32 maxH = 0, maxV = 0;
    EXPECT_EQ(-9530, JobLogPrologue(&context, &creator, &kind, &title, &maxH, &maxV));
    EXPECT_EQ(nullptr, context);
    EXPECT_EQ(nullptr, title);
    EXPECT_EQ(-9530, JobLogPrologue(nullptr, &creator, &kind, &title, &maxH, &maxV));
}

}  // namespace
