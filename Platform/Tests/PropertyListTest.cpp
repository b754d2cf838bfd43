// Property lists parsed from XML data into immutable objects.
#include "TestSupport.h"

namespace {

using PropertyListTest = PlatformTest;

TEST_F(PropertyListTest, DictionaryRootWithEveryType) {
    // One document with each type the parser returns: nested array and dictionary, string, both
    // booleans, a negative integer, base64 data, and a character reference that must come out as
    // UTF-8.
    CFPropertyListRef list = ParsePlist(Plist(
        "<dict>"
        "<key>Models</key><array>"
        "  <dict><key>ModelName</key><string>Zelvo MP 2550</string>"
        "        <key>HasDocumentServer</key><true/><key>LongPasswordSupport</key><false/></dict>"
        "</array>"
        "<key>Count</key><integer>-5</integer>"
        "<key>Bytes</key><data>AAEC</data>"
        "<key>Name</key><string>Auftragsprotokoll f&#252;r alle</string>"
        "</dict>"));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(CFDictionaryGetTypeID(), CFGetTypeID(list));
    auto root = static_cast<CFDictionaryRef>(list);

    auto models = static_cast<CFArrayRef>(CFDictionaryGetValue(root, CFSTR("Models")));
    ASSERT_NE(nullptr, models);
    ASSERT_EQ(CFArrayGetTypeID(), CFGetTypeID(models));
    ASSERT_EQ(1, CFArrayGetCount(models));
    auto model = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(models, 0));
    EXPECT_EQ("Zelvo MP 2550",
              Str(static_cast<CFStringRef>(CFDictionaryGetValue(model, CFSTR("ModelName")))));
    EXPECT_EQ(kCFBooleanTrue, CFDictionaryGetValue(model, CFSTR("HasDocumentServer")));
    EXPECT_EQ(kCFBooleanFalse, CFDictionaryGetValue(model, CFSTR("LongPasswordSupport")));
    EXPECT_EQ(nullptr, CFDictionaryGetValue(model, CFSTR("modelname")));  // keys are exact

    long count = 0;
    ASSERT_TRUE(
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(root, CFSTR("Count"))),
                         kCFNumberLongType, &count));
    EXPECT_EQ(-5, count);
    const UInt8* bytes = nullptr;
    CFIndex length = 0;
    // The four base64 characters decode to three bytes, and the test checks the last of them.
    ASSERT_TRUE(SimGetDataBytes(CFDictionaryGetValue(root, CFSTR("Bytes")), &bytes, &length));
    ASSERT_EQ(3, length);
    EXPECT_EQ(2, bytes[2]);
    // The reference &#252; becomes the two UTF-8 bytes C3 BC in the string's text.
    EXPECT_EQ("Auftragsprotokoll f\xC3\xBCr alle",
              Str(static_cast<CFStringRef>(CFDictionaryGetValue(root, CFSTR("Name")))));

    EXPECT_EQ(nullptr, CFDictionaryGetValue(root, CFSTR("Absent")));
    CFRelease(list);
}

// A binary property list of one ASCII string shorter than 15 bytes: the
// header, the object, a one-entry offset table and the 32-byte trailer.
std::string BinaryPlist(const std::string& ascii) {
    std::string list = "bplist00";
    // In the binary format the high nibble 5 marks an ASCII string and the low nibble holds its
    // length, so five characters give 0x55; a length of 15 or more would need a separate length
    // object, which this helper does not write.
    list += static_cast<char>(0x50 | ascii.size());
    list += ascii;
    // The offset table comes right after the object; for five characters it starts at 8 + 1 + 5 =
    // 14.
    const auto offsetTable = static_cast<char>(list.size());
    list += '\x08';  // the one object starts after the header
    std::string trailer(32, '\0');
    trailer[6] = 1;   // bytes per offset
    trailer[7] = 1;   // bytes per object reference
    trailer[15] = 1;  // objects; the top one is object 0
    // The trailer's last eight bytes hold the table's offset in big-endian order, so one byte is
    // enough while the list stays under 256 bytes; the top-object field stays 0.
    trailer[31] = offsetTable;
    return list + trailer;
}

TEST_F(PropertyListTest, BinaryListIsRead) {
    CFPropertyListRef list = ParsePlist(BinaryPlist("Zelvo"));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(CFStringGetTypeID(), CFGetTypeID(list));
    EXPECT_EQ("Zelvo", Str(static_cast<CFStringRef>(list)));
    CFRelease(list);
}

TEST_F(PropertyListTest, ArrayRoot) {
    CFPropertyListRef list =
        ParsePlist(Plist("<array><string>a</string><integer>2</integer></array>"));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(CFArrayGetTypeID(), CFGetTypeID(list));
    EXPECT_EQ(2, CFArrayGetCount(static_cast<CFArrayRef>(list)));
    CFRelease(list);
}

TEST_F(PropertyListTest, WhatIsNotAPropertyListGivesNullAndAnError) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"garbage", "garbage"},
        // Forms newer libplist releases read too, and the platform does not.
        {"JSON", "{\"a\": \"b\"}"},
        {"OpenStep dictionary", "{ a = b; }"},
        {"OpenStep string", "\"quoted words\""},
        {"cut short", Plist("<dict><key>a</key><string>b</string>").substr(0, 60)},
        {"key after key", Plist("<dict><key>a</key><key>b</key><string>x</string></dict>")},
        {"value without key", Plist("<dict><string>x</string></dict>")},
        {"date", Plist("<dict><key>When</key><date>2024-01-01T00:00:00Z</date></dict>")},
        {"truncated binary", "bplist00\x01\x02"},
    };
    // Each case must give NULL and a non-empty message; a list returned anyway is released so the
    // case fails only on its own expectation, not also on the leak check.
    for (const auto& c : cases) {
        std::string error;
        CFPropertyListRef list = ParsePlist(c.text, &error);
        EXPECT_EQ(nullptr, list) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        if (list != nullptr) CFRelease(list);
    }
}

TEST_F(PropertyListTest, MutableOptionsAreRefused) {
    const std::string text = Plist("<array/>");
    CFDataRef data = SimCreateData(reinterpret_cast<const UInt8*>(text.data()),
                                   static_cast<CFIndex>(text.size()));
    EXPECT_EQ(nullptr, CFPropertyListCreateFromXMLData(nullptr, data, 1, nullptr));
    CFRelease(data);
}

// The pane's files hold no real number, and the platform offers none.
TEST_F(PropertyListTest, RealNumbersAreRefused) {
    // A real number makes the whole list fail, with this exact message.
    std::string error;
    EXPECT_EQ(nullptr, ParsePlist(Plist("<dict><key>Ratio</key><real>0.25</real></dict>"), &error));
    EXPECT_EQ("real numbers are not offered", error);
}

}  // namespace
