// Strings: UTF-16 length, encodings, Pascal strings in Mac OS Roman,
// literal comparison and formatting.
#include <cstring>

#include "TestSupport.h"

namespace {

using CFStringTest = PlatformTest;

// Each case pairs UTF-8 input with its expected CFStringGetLength, which counts UTF-16 units
// rather than bytes or characters: the two-byte sequence counts 1, the six bytes of two three-byte
// characters count 2, and the four-byte sequence also counts 2.
TEST_F(CFStringTest, LengthCountsUTF16Units) {
    const struct {
        const char* utf8;
        CFIndex length;
    } cases[] = {{"", 0},
                 {"abc", 3},
                 {"\xC3\xA9", 1},
                 {"\xE6\x97\xA5\xE6\x9C\xAC", 2},
                 {"\xF0\x9F\x98\x80", 2}};  // U+1F600 takes a surrogate pair
    for (const auto& c : cases) {
        // Asserting non-null first stops a failed creation from reaching the length check and
        // CFRelease, and streaming the input names the failing case.
        CFStringRef string = MakeString(c.utf8);
        ASSERT_NE(nullptr, string) << c.utf8;
        EXPECT_EQ(c.length, CFStringGetLength(string)) << c.utf8;
        CFRelease(string);
    }
}

// Creation returns null, never a partial string, when the bytes are not valid in the named
// encoding or the pointer is null.
TEST_F(CFStringTest, CreationFailsForBytesTheEncodingDoesNotAllow) {
    // A lone lead byte with no continuation byte is truncated UTF-8.
    EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, "\xC3", kCFStringEncodingUTF8));
    EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, "\xED\xA0\x80", kCFStringEncodingUTF8));
    // ASCII allows no byte above 0x7F, so one non-ASCII sequence fails the whole string.
    EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingASCII));
    // A null C string gives null rather than an empty string.
    EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8));
    // Mac OS Roman 0x8E is e acute.
    EXPECT_EQ("caf\xC3\xA9",
              Take(CFStringCreateWithCString(nullptr, "caf\x8E", kCFStringEncodingMacRoman)));
}

// The size passed to SimGetStringUTF8 counts the terminator, so "abcd" needs 5 bytes and a size of
// 4 returns false; only the second call's success makes the buffer safe to read.
TEST_F(CFStringTest, UTF8ForTheTestsNeedsRoomForTheTerminator) {
    CFStringRef string = MakeString("abcd");
    char buffer[8];
    EXPECT_FALSE(SimGetStringUTF8(string, buffer, 4));
    ASSERT_TRUE(SimGetStringUTF8(string, buffer, 5));
    EXPECT_STREQ("abcd", buffer);
    CFRelease(string);
}

// Appends piece times times, so a count of 0 or less gives an empty string; used below to build
// 255 two-byte UTF-8 sequences.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// One row of the parameterised Pascal-string test: the input text, the buffer size handed to the
// conversion, whether it should succeed, and the Mac OS Roman bytes expected.
struct PascalCase {
    const char* name;
    std::string utf8;
    // Can be smaller than the real 512-byte buffer, so the size limit is tested apart from the
    // 255-byte length limit.
    CFIndex bufferSize;
    // When false, bytes is empty and the test checks only that the length byte was zeroed.
    bool ok;
    std::string bytes;  // after the length byte
};

// Names the case in the test's name.
void PrintTo(const PascalCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the common fixture with gtest's parameter interface so each PascalCase row runs as its own
// test, named through CaseName.
class PascalStringTest : public PlatformTest, public ::testing::WithParamInterface<PascalCase> {};

TEST_P(PascalStringTest, ConvertsToMacOSRomanOrFails) {
    const PascalCase& c = GetParam();
    CFStringRef string = MakeString(c.utf8);
    ASSERT_NE(nullptr, string);
    unsigned char buffer[512];  // room beyond a Str255, so only the 255-byte rule can refuse
    // With the buffer filled with 0xAA, a length byte of 0 after a failure can only have been
    // written by the conversion.
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(c.ok,
              CFStringGetPascalString(string, buffer, c.bufferSize, kCFStringEncodingMacRoman));
    if (c.ok) {
        // The first byte is the length; checking it first keeps the string built below from taking
        // an unexpected length.
        ASSERT_EQ(c.bytes.size(), buffer[0]);
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]));
    } else {
        EXPECT_EQ(0, buffer[0]);  // an empty Pascal string, never a half-written one
    }
    CFRelease(string);
}

// Bytes255 against Bytes256 shows a cap of 255 encoded bytes that a 512-byte buffer does not lift,
// and EAcute255Times, 510 UTF-8 bytes but 255 Mac OS Roman bytes, shows the cap counts output.
// FitsTheBuffer and BufferTooSmall show the buffer size includes the length byte: 1 plus 3 fits in
// 4, 1 plus 4 does not. EAcuteThenKanji fails whole although its first character converts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PascalStringTest,
    ::testing::Values(
        PascalCase{"Empty", "", 256, true, ""}, PascalCase{"Digits", "1234", 256, true, "1234"},
        PascalCase{"EAcute", "\xC3\xA9", 256, true, "\x8E"},
        PascalCase{"Euro", "\xE2\x82\xAC", 256, true, "\xDB"},
        PascalCase{"Kanji", "\xE6\x97\xA5", 256, false, ""},
        PascalCase{"EAcuteThenKanji", "\xC3\xA9\xE6\x97\xA5", 256, false, ""},
        PascalCase{"Bytes255", std::string(255, 'x'), 256, true, std::string(255, 'x')},
        PascalCase{"Bytes256", std::string(256, 'x'), 256, false, ""},
        PascalCase{"Bytes256WhateverTheBuffer", std::string(256, 'x'), 512, false, ""},
        PascalCase{"EAcute255Times", Repeat("\xC3\xA9", 255), 256, true, std::string(255, '\x8E')},
        PascalCase{"FitsTheBuffer", "abc", 4, true, "abc"},
        PascalCase{"BufferTooSmall", "abcd", 4, false, ""}),
    CaseName<PascalCase>);

// With options 0 the comparison is exact: lowercase sorts after uppercase, a string sorts before
// itself with a trailing space, and the empty string sorts first.
TEST_F(CFStringTest, CompareWithoutOptionsIsExact) {
    const struct {
        const char* a;
        const char* b;
        CFComparisonResult result;
    } cases[] = {{"Locked Print", "Locked Print", kCFCompareEqualTo},
                 {"locked print", "Locked Print", kCFCompareGreaterThan},
                 {"Locked Print", "Locked Print ", kCFCompareLessThan},
                 {"", "Normal", kCFCompareLessThan},
                 {"e\xCC\x81", "\xC3\xA9", kCFCompareLessThan}};  // no normalisation
    for (const auto& c : cases) {
        CFStringRef a = MakeString(c.a);
        CFStringRef b = MakeString(c.b);
        // Both strings go into the failure message so a mismatch names its pair.
        EXPECT_EQ(c.result, CFStringCompare(a, b, 0)) << c.a << " / " << c.b;
        CFRelease(a);
        CFRelease(b);
    }
}

// A typed key becomes a string of its one UTF-16 unit, whose Mac OS Roman
// form the pane judges; a unit that is no character has none.
TEST_F(CFStringTest, CharactersAreTakenUnitByUnit) {
    // U, pi and fi each have a Mac OS Roman byte, as the three-unit string below proves; 0xD800 is
    // an unpaired surrogate and has none.
    const UniChar units[] = {u'U', 0x03C0 /* pi */, 0xFB01 /* fi */, 0xD800 /* lone */};
    // The units are kept as given, lone surrogate included, so the length is 4.
    CFStringRef string = CFStringCreateWithCharacters(nullptr, units, 4);
    ASSERT_NE(nullptr, string);
    // A newly created string holds one reference, the caller's.
    EXPECT_EQ(1, SimGetRetainCount(string));
    ASSERT_EQ(4, CFStringGetLength(string));
    for (CFIndex i = 0; i < 4; ++i) EXPECT_EQ(units[i], CFStringGetCharacterAtIndex(string, i));
    Str255 pascal;
    // One unit without a Mac OS Roman form fails the whole conversion.
    EXPECT_FALSE(CFStringGetPascalString(string, pascal, sizeof pascal, kCFStringEncodingMacRoman));
    CFRelease(string);

    // Dropping the last unit leaves only convertible units.
    string = CFStringCreateWithCharacters(nullptr, units, 3);
    ASSERT_TRUE(CFStringGetPascalString(string, pascal, sizeof pascal, kCFStringEncodingMacRoman));
    // The four bytes are the length 3 and one Mac OS Roman byte per unit.
    EXPECT_EQ(std::string("\x03U\xB9\xDE"), std::string(reinterpret_cast<char*>(pascal), 4));
    CFRelease(string);

    // A null buffer with count 0 gives an empty string, not null; a negative count gives null.
    EXPECT_EQ("", Take(CFStringCreateWithCharacters(nullptr, nullptr, 0)));
    EXPECT_EQ(nullptr, CFStringCreateWithCharacters(nullptr, units, -1));
}

// Passes the arguments through untouched so their types reach the format as written; %ld reads a
// long, which is why callers pass 9L rather than 9.
template <typename... Arguments>
std::string Format(CFStringRef format, Arguments... arguments) {
    return Take(CFStringCreateWithFormat(nullptr, nullptr, format, arguments...));
}

// Covers the "%s%ld" shape with a negative, a positive and a zero long; the first call spells out
// creation without the helper.
TEST_F(CFStringTest, FormatsWhatThePaneFormats) {
    EXPECT_EQ("JST-9",
              Take(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%s%ld"), "JST", -9L)));
    EXPECT_EQ("CET1", Format(CFSTR("%s%ld"), "CET", 1L));
    EXPECT_EQ("UTC0", Format(CFSTR("%s%ld"), "UTC", 0L));
}

// Uses each offered directive once: 9 under %02ld becomes 09, 7 under %3ld becomes two spaces and
// 7, %ld keeps the sign of -9, and %% gives one percent sign.
TEST_F(CFStringTest, FormatsTheDirectivesOfTheProduct) {
    EXPECT_EQ("[JST|-|09|30|-9|  7|100%]",
              Format(CFSTR("[%s|%c|%02ld|%02ld|%ld|%3ld|100%%]"), "JST", '-', 9L, 30L, -9L, 7L));
    EXPECT_EQ("<+0530>IST-5:30", Format(CFSTR("<%c%02ld%02ld>%s"), '+', 5L, 30L, "IST-5:30"));
    // %s copies UTF-8 bytes through unchanged; an empty format gives an empty string.
    EXPECT_EQ("h\xC3\xA9llo", Format(CFSTR("%s"), "h\xC3\xA9llo"));
    EXPECT_EQ("", Format(CFSTR("")));
}

// A %s argument that is not valid UTF-8 makes the whole result null.
TEST_F(CFStringTest, TextThatIsNotUTF8GivesNull) {
    EXPECT_EQ(nullptr, CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%s"), "\xFF"));
}

// A directive the product does not use is not offered, and says so rather
// than read arguments it cannot know.
TEST_F(CFStringTest, DirectivesNotOfferedStopTheProgram) {
    // The threadsafe style re-executes the test binary and runs only this test in the child that
    // is expected to die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each unoffered form aborts: a plain %d, a width on %s, %@, a positional argument, %lld and a
    // trailing lone percent; the first three are matched by their full message.
    EXPECT_DEATH(Format(CFSTR("%d"), 1), "directive %d is not offered");
    EXPECT_DEATH(Format(CFSTR("%4s"), "a"), "directive %4s is not offered");
    EXPECT_DEATH(Format(CFSTR("%@"), CFSTR("a")), "directive %@ is not offered");
    EXPECT_DEATH(Format(CFSTR("%1$ld"), 1L), "is not offered");
    EXPECT_DEATH(Format(CFSTR("%lld"), 1LL), "is not offered");
    EXPECT_DEATH(Format(CFSTR("trailing %")), "is not offered");
}

// A nonzero option, here 1, aborts with a message that only the literal comparison is offered.
TEST_F(CFStringTest, CompareOptionsAreNotOfferedAndSaySo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CFStringCompare(CFSTR("a"), CFSTR("A"), 1), "only the literal comparison");
}

}  // namespace
