// Nibs: the sample nib's windows and controls, and nibs that must be refused.
#include "TestSupport.h"

namespace {

using NibTest = SampleNibTest;

// The content rect 44, 100, 244, 400 gives a 300 by 200 content area. Each control in the sample
// nib is then checked against a table.
TEST_F(NibTest, SampleWindowHoldsItsControlsFoundByID) {
    Rect content;
    ASSERT_EQ(noErr, GetWindowBounds(window_, kWindowContentRgn, &content));
    EXPECT_EQ(44, content.top);
    EXPECT_EQ(100, content.left);
    EXPECT_EQ(244, content.bottom);
    EXPECT_EQ(400, content.right);

    // Columns follow the field order: id, kind, text, value, minimum, maximum, command, enabled.
    // Only static text 103 starts disabled, and the popup's value 2 lies inside its range of 1 to
    // 3.
    const struct {
        SInt32 id;
        SimControlKind kind;
        const char* text;
        SInt16 value, minimum, maximum;
        UInt32 command;
        bool enabled;
    } expected[] = {
        {1, kSimControlEditText, "initial", 0, 0, 0, 0, true},
        {2, kSimControlPopupButton, "", 2, 1, 3, 0x6B696E64, true},  // 'kind'
        {3, kSimControlPasswordEditText, "", 0, 0, 0, 0, true},
        {4, kSimControlCheckBox, "Use it", 0, 0, 1, 0x6368636B, true},  // 'chck'
        {103, kSimControlStaticText, "4 digits", 0, 0, 0, 0, false},
    };
    for (const auto& e : expected) {
        ControlRef control = Control(e.id);
        // ASSERT stops the test on a missing ID because the checks below would use a null control;
        // streaming e.id names the failing row.
        ASSERT_NE(nullptr, control) << e.id;
        EXPECT_EQ(e.kind, SimGetControlKind(control)) << e.id;
        EXPECT_EQ(kSignature, SimGetControlID(control).signature) << e.id;
        EXPECT_EQ(e.text, TextOf(control)) << e.id;
        EXPECT_EQ(e.value, GetControlValue(control)) << e.id;
        EXPECT_EQ(e.minimum, SimGetControlMinimum(control)) << e.id;
        EXPECT_EQ(e.maximum, GetControlMaximum(control)) << e.id;
        EXPECT_EQ(e.command, SimGetControlCommand(control)) << e.id;
        // Compares against zero because IsControlEnabled returns a Boolean, not a bool.
        EXPECT_EQ(e.enabled, IsControlEnabled(control) != 0) << e.id;
        EXPECT_TRUE(IsControlVisible(control)) << e.id;
        EXPECT_EQ(window_, GetControlOwner(control)) << e.id;
    }
    Rect bounds;
    // The static text's bounds 70, 130, 92, 290 make it 22 high and 160 wide.
    GetControlBounds(Control(103), &bounds);
    EXPECT_EQ(70, bounds.top);
    EXPECT_EQ(130, bounds.left);
    EXPECT_EQ(92, bounds.bottom);
    EXPECT_EQ(290, bounds.right);
}

// A second window from the same nib gets its own controls: typing X into window_'s field leaves
// the second window's field at its nib text.
TEST_F(NibTest, EveryWindowMadeIsANewOne) {
    WindowRef second = nullptr;
    ASSERT_EQ(noErr, CreateWindowFromNib(nib_, CFSTR("Window"), &second));
    ASSERT_NE(window_, second);
    SimTypeText(Control(1), "X");
    EXPECT_EQ("initialX", TextOf(Control(1)));
    EXPECT_EQ("initial", TextOf(Control(1, second)));
    DisposeWindow(second);
}

// The Window-Pane window nests field 1 in user pane 50, which starts hidden; the field's
// visibility follows the pane's.
TEST_F(NibTest, UserPaneHoldsItsOwnControls) {
    WindowRef window = nullptr;
    ASSERT_EQ(noErr, CreateWindowFromNib(nib_, CFSTR("Window-Pane"), &window));
    ControlRef field = Control(1, window);
    ASSERT_NE(nullptr, field);
    ControlRef pane = SimGetParentControl(field);
    EXPECT_EQ(kSimControlUserPane, SimGetControlKind(pane));
    EXPECT_EQ(50, SimGetControlID(pane).id);
    EXPECT_FALSE(IsControlVisible(field));  // its pane starts hidden
    ShowControl(pane);
    EXPECT_TRUE(IsControlVisible(field));
    DisposeWindow(window);
}

TEST_F(NibTest, MissingNibOrWindowIsReported) {
    // Both out-pointers start as non-null values, their own addresses, so the checks show that a
    // failing call writes nullptr into them.
    IBNibRef nib = reinterpret_cast<IBNibRef>(&nib);
    EXPECT_EQ(kIBCarbonRuntimeCantFindNibFile,
              CreateNibReferenceWithCFBundle(bundle_, CFSTR("JobLog"), &nib));
    EXPECT_EQ(nullptr, nib);
    WindowRef window = reinterpret_cast<WindowRef>(&window);
    EXPECT_EQ(kIBCarbonRuntimeCantFindObject,
              CreateWindowFromNib(nib_, CFSTR("Window-MFP"), &window));
    EXPECT_EQ(nullptr, window);
}

// Writes a throwaway bundle whose nib is built from XML text and reports only the status of
// opening it, so each case exercises the nib checks without making a window.
class NibFormatTest : public PlatformTest {
  protected:
    // Opens a nib "Test" whose only window holds the given control XML.
    OSStatus OpenWithControl(const std::string& control) {
        // Wraps the control dict in a Windows dict holding one window W with a 100 by 100 content
        // area.
        return Open(
            "<key>Windows</key><dict><key>W</key><dict>"
            "<key>ContentBounds</key><array><integer>0</integer><integer>0</integer>"
            "<integer>100</integer><integer>100</integer></array>"
            "<key>Controls</key><array><dict>" +
            control + "</dict></array></dict></dict>");
    }

    OSStatus Open(const std::string& rootBody) {
        dir_.Write("Nib.bundle/Contents/Info.plist", InfoPlist("com.zelvo.test.Nib"));
        dir_.Write(
            "Nib.bundle/Contents/Resources/Test.nib",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + rootBody + "</dict></plist>");
        // -1 marks a bundle that could not be made, which keeps it apart from any nib status.
        CFBundleRef bundle = CreateBundleAt(dir_.path() + "/Nib.bundle");
        if (bundle == nullptr) return -1;
        IBNibRef nib = nullptr;
        OSStatus status = CreateNibReferenceWithCFBundle(bundle, CFSTR("Test"), &nib);
        // Only the status matters, so a nib that opened is disposed at once; the bundle is
        // released on both paths.
        if (status == noErr) DisposeNibReference(nib);
        CFRelease(bundle);
        return status;
    }

    TempDir dir_;
};

// Four in-range integer sides: the count and range that the fault cases below break.
const char kBounds[] =
    "<key>Bounds</key><array><integer>0</integer><integer>0</integer>"
    "<integer>20</integer><integer>80</integer></array>";

// A minimal edit text needs only Kind and Bounds; a popup also takes Items and a Command.
TEST_F(NibFormatTest, WellFormedControlIsAccepted) {
    EXPECT_EQ(noErr,
              OpenWithControl(std::string("<key>Kind</key><string>EditText</string>") + kBounds));
    EXPECT_EQ(noErr,
              OpenWithControl(std::string("<key>Kind</key><string>PopupButton</string>") + kBounds +
                              "<key>Items</key><array><string>a</string></array>"
                              "<key>Command</key><integer>1936483176</integer>"));
}

// Each case breaks one rule in an otherwise valid control, and every one makes the whole open fail
// with coreFoundationUnknownErr. 40000 is above the 32767 an SInt16 side can hold, and 3000000000
// is above an SInt32 ID's maximum.
TEST_F(NibFormatTest, FaultsMakeTheWholeNibUnusable) {
    const std::string edit = std::string("<key>Kind</key><string>EditText</string>") + kBounds;
    const std::string popup = std::string("<key>Kind</key><string>PopupButton</string>") + kBounds;
    const struct {
        const char* name;
        std::string control;
    } cases[] = {
        {"unknown kind", std::string("<key>Kind</key><string>Slider</string>") + kBounds},
        {"no kind", kBounds},
        {"no bounds", "<key>Kind</key><string>EditText</string>"},
        {"three sides",
         "<key>Kind</key><string>EditText</string><key>Bounds</key><array><integer>0</integer>"
         "<integer>0</integer><integer>20</integer></array>"},
        {"side out of range",
         "<key>Kind</key><string>EditText</string><key>Bounds</key><array><integer>0</integer>"
         "<integer>0</integer><integer>40000</integer><integer>1</integer></array>"},
        {"misspelt key", edit + "<key>Txt</key><string>x</string>"},
        {"signature of three", edit + "<key>Signature</key><string>abc</string>"},
        {"ID too large", edit + "<key>ID</key><integer>3000000000</integer>"},
        {"text not a string", edit + "<key>Text</key><integer>1</integer>"},
        {"popup without items", popup},
        {"items on an edit text", edit + "<key>Items</key><array><string>a</string></array>"},
        {"value above maximum", popup + "<key>Items</key><array><string>a</string></"
                                        "array><key>Value</key><integer>2</integer>"},
        {"text on a user pane", std::string("<key>Kind</key><string>UserPane</string>") + kBounds +
                                    "<key>Text</key><string>x</string>"},
        {"controls in an edit text", edit + "<key>Controls</key><array/>"},
        {"enabled not a Boolean", edit + "<key>Enabled</key><string>yes</string>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coreFoundationUnknownErr, OpenWithControl(c.control)) << c.name;
    }
    // Faults at the root count too: the Windows key is missing, or Windows is not a dict.
    EXPECT_EQ(coreFoundationUnknownErr, Open("<key>Window</key><dict/>"));
    EXPECT_EQ(coreFoundationUnknownErr, Open("<key>Windows</key><array/>"));
}

// With LANG set to German, the de.lproj copy of Test.nib must win over the one in Resources. The
// copies differ only in the content's right side, 100 against 222.
TEST_F(NibFormatTest, NibOfTheLocalizationComesFirst) {
    LocaleGuard locale;
    setenv("LANG", "de_DE.UTF-8", 1);
    // A shared prefix ending just before the right side of ContentBounds; each nib supplies its
    // own right value.
    const std::string head =
        "<key>Windows</key><dict><key>W</key><dict><key>ContentBounds</key><array>"
        "<integer>0</integer><integer>0</integer><integer>100</integer><integer>";
    dir_.Write("Nib.bundle/Contents/Info.plist", InfoPlist("com.zelvo.test.Nib"));
    dir_.Write("Nib.bundle/Contents/Resources/Test.nib",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + head +
                   "100</integer></array></dict></dict></dict></plist>");
    dir_.Write("Nib.bundle/Contents/Resources/de.lproj/Test.nib",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + head +
                   "222</integer></array></dict></dict></dict></plist>");
    CFBundleRef bundle = CreateBundleAt(dir_.path() + "/Nib.bundle");
    ASSERT_NE(nullptr, bundle);
    IBNibRef nib = nullptr;
    ASSERT_EQ(noErr, CreateNibReferenceWithCFBundle(bundle, CFSTR("Test"), &nib));
    WindowRef window = nullptr;
    ASSERT_EQ(noErr, CreateWindowFromNib(nib, CFSTR("W"), &window));
    Rect content;
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(222, content.right);
    DisposeWindow(window);
    DisposeNibReference(nib);
    CFRelease(bundle);
}

}  // namespace
