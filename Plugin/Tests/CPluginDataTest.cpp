// The model list: which entry a make-and-model name finds in small
// PluginData.plist files, and what a broken or missing file gives.
#include <optional>

#include "CPluginData.h"
#include "PluginTestSupport.h"

namespace {

// A property list with the XML of the root object.
std::string Plist(const std::string& root) {
    // Wraps the root object's XML in a complete property list document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + root +
           "</plist>\n";
}

// A model entry; "Tag" is not read by the pane and tells entries apart.
std::string Model(const std::string& nameXML, const std::string& tag) {
    // nameXML is raw XML, so a case can give the name as a string, an integer or something else.
    return "<dict><key>ModelName</key>" + nameXML + "<key>Tag</key><string>" + tag +
           "</string></dict>";
}

// A root dictionary whose Models key holds an array of the given elements.
std::string Models(const std::string& elements) {
    return Plist("<dict><key>Models</key><array>" + elements + "</array></dict>");
}

struct ModelCase {
    const char* name;
    std::optional<std::string> plist;  // nullopt: the bundle has no PluginData.plist
    const char* lookUp;                // nullptr: a NULL name
    const char* expectedTag;           // nullptr: no entry found
};
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

class PluginDataTest : public LeakCheckedTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(PluginDataTest, FindsTheFirstEntryWithExactlyThatName) {
    const ModelCase& c = GetParam();
    TempBundle files("com.zelvo.test.PluginData");
    // The MissingResource case leaves the bundle without the file.
    if (c.plist) files.WriteResource("PluginData.plist", *c.plist);
    Owned<CFBundleRef> bundle(CreateBundleAt(files.path()));
    ASSERT_NE(nullptr, bundle.get());

    CPluginData data(bundle.get());
    // The NullName case passes a null name, which Owned holds as nullptr.
    Owned<CFStringRef> name(c.lookUp != nullptr ? MakeString(c.lookUp) : nullptr);
    CFDictionaryRef entry = data.GetModelInfo(name.get());
    // A null expected tag means the lookup must find nothing.
    if (c.expectedTag == nullptr) {
        EXPECT_EQ(nullptr, entry);
        return;
    }
    ASSERT_NE(nullptr, entry);
    // The entry's Tag shows which of several entries matched.
    EXPECT_EQ(c.expectedTag,
              Str(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("Tag")))));
}

// Names are compared exactly, so case and a trailing blank count; elements that are not
// dictionaries and entries without a string ModelName are skipped; the first match wins; any other
// root or Models type, or an unreadable file, finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, PluginDataTest,
    ::testing::Values(
        ModelCase{"OtherElementsAreSkipped",
                  Models("<integer>5</integer><string>Zelvo A</string><array/>" +
                         Model("<string>Zelvo A</string>", "wanted")),
                  "Zelvo A", "wanted"},
        ModelCase{"FirstOfTwoWithTheSameNameWins",
                  Models(Model("<string>Zelvo A</string>", "first") +
                         Model("<string>Zelvo A</string>", "second")),
                  "Zelvo A", "first"},
        ModelCase{"LetterCaseCounts", Models(Model("<string>Zelvo A</string>", "a")), "zelvo a",
                  nullptr},
        ModelCase{"TrailingBlankCounts", Models(Model("<string>Zelvo A</string>", "a")), "Zelvo A ",
                  nullptr},
        ModelCase{"NumberAsNameIsSkipped",
                  Models(Model("<integer>4100</integer>", "number") +
                         Model("<string>4100</string>", "string")),
                  "4100", "string"},
        ModelCase{"EntryWithoutNameIsSkipped",
                  Models("<dict><key>Tag</key><string>nameless</string></dict>" +
                         Model("<string>B</string>", "b")),
                  "B", "b"},
        ModelCase{"NoSuchModel", Models(Model("<string>Zelvo A</string>", "a")), "Zelvo B",
                  nullptr},
        ModelCase{"NullName", Models(Model("<string>Zelvo A</string>", "a")), nullptr, nullptr},
        ModelCase{"ArrayRoot",
                  Plist("<array>" + Model("<string>Zelvo A</string>", "a") + "</array>"), "Zelvo A",
                  nullptr},
        ModelCase{
            "ModelsNotAnArray",
            Plist("<dict><key>Models</key>" + Model("<string>Zelvo A</string>", "a") + "</dict>"),
            "Zelvo A", nullptr},
        ModelCase{"NotAPropertyList", std::string("Models = (Zelvo A);"), "Zelvo A", nullptr},
        ModelCase{"MissingResource", std::nullopt, "Zelvo A", nullptr}),
    CaseName<ModelCase>);

// With no bundle there is no model data, so any name finds nothing.
TEST(PluginDataWithoutBundleTest, HoldsNoData) {
    CPluginData data(nullptr);
    EXPECT_EQ(nullptr, data.GetModelInfo(CFSTR("Zelvo A")));
}

}  // namespace
