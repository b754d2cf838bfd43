// Reference counting, equality, arrays, numbers, Booleans and UUIDs.
#include <cstring>

#include "TestSupport.h"

namespace {

using CFTypesTest = PlatformTest;

// Comparing with the live count taken at the start keeps the test independent of what the fixture
// holds; CFRetain returns its argument and adds one, and the object is freed only when its count
// reaches zero, which the return to before shows.
TEST_F(CFTypesTest, ReferenceCountsComeOutEvenAndTheLastReleaseFrees) {
    const CFIndex before = SimGetLiveCFObjectCount();
    CFStringRef string = MakeString("text");
    EXPECT_EQ(before + 1, SimGetLiveCFObjectCount());
    EXPECT_EQ(1, SimGetRetainCount(string));
    EXPECT_EQ(string, CFRetain(string));
    EXPECT_EQ(2, SimGetRetainCount(string));
    CFRelease(string);
    EXPECT_EQ(1, SimGetRetainCount(string));
    CFRelease(string);
    EXPECT_EQ(before, SimGetLiveCFObjectCount());
}

// CFSTR of equal text returns one shared object, so the pointers match; retains and releases, even
// one release too many, leave it alive and uncounted among live objects.
TEST_F(CFTypesTest, ConstantsAreInternedAndOutliveAnyRelease) {
    const CFIndex before = SimGetLiveCFObjectCount();
    CFStringRef a = CFSTR("Job Log");
    CFStringRef b = CFSTR("Job Log");
    EXPECT_EQ(a, b);
    CFRelease(CFRetain(a));
    CFRelease(a);  // one release too many for a normal object, none for a constant
    EXPECT_EQ("Job Log", Str(a));
    EXPECT_EQ(before, SimGetLiveCFObjectCount());
    // Sharing is by exact text, so a change of case gives a different object.
    EXPECT_NE(CFSTR("Job Log"), CFSTR("Job log"));
}

// kCFTypeArrayCallBacks makes the array retain on append and release on free, so after the
// caller's release the array holds the only reference.
TEST_F(CFTypesTest, ArrayWithTypeCallBacksRetainsWhatIsAppendedAndReleasesItWhenFreed) {
    const CFIndex before = SimGetLiveCFObjectCount();
    CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    CFStringRef string = MakeString("title");
    CFArrayAppendValue(array, string);
    EXPECT_EQ(2, SimGetRetainCount(string));
    CFRelease(string);  // the caller's reference, released right after appending
    ASSERT_EQ(1, CFArrayGetCount(array));
    EXPECT_EQ("title", Str(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, 0))));
    CFRelease(array);
    EXPECT_EQ(before, SimGetLiveCFObjectCount());  // the string went with the array
}

// With null callbacks the array neither retains nor releases; the caller keeps ownership and must
// keep the value alive while the array holds it.
TEST_F(CFTypesTest, ArrayWithoutCallBacksStoresPointersAsTheyAre) {
    CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr);
    CFStringRef string = MakeString("borrowed");
    CFArrayAppendValue(array, string);
    EXPECT_EQ(1, SimGetRetainCount(string));
    CFRelease(array);
    EXPECT_EQ(1, SimGetRetainCount(string));
    CFRelease(string);
}

// One parsed plist gives two integers of equal value at distinct addresses, so CFEqual is shown to
// compare content, not identity; a string and a number that read alike are unequal because their
// types differ.
TEST_F(CFTypesTest, EqualityFollowsTypeAndContent) {
    CFStringRef text = MakeString("3");
    CFStringRef sameText = MakeString("3");
    auto numbers = static_cast<CFArrayRef>(
        ParsePlist(Plist("<array><integer>3</integer><integer>3</integer><integer>4</integer>"
                         "</array>")));
    ASSERT_NE(nullptr, numbers);
    auto number = static_cast<CFNumberRef>(CFArrayGetValueAtIndex(numbers, 0));
    auto same = static_cast<CFNumberRef>(CFArrayGetValueAtIndex(numbers, 1));
    auto other = static_cast<CFNumberRef>(CFArrayGetValueAtIndex(numbers, 2));
    EXPECT_NE(number, same);
    EXPECT_TRUE(CFEqual(text, sameText));
    EXPECT_TRUE(CFEqual(number, same));
    EXPECT_FALSE(CFEqual(number, other));
    EXPECT_FALSE(CFEqual(text, number));
    EXPECT_FALSE(CFEqual(kCFBooleanTrue, kCFBooleanFalse));
    EXPECT_EQ(CFStringGetTypeID(), CFGetTypeID(text));
    EXPECT_EQ(CFNumberGetTypeID(), CFGetTypeID(number));
    EXPECT_EQ(CFBooleanGetTypeID(), CFGetTypeID(kCFBooleanTrue));
    EXPECT_NE(CFStringGetTypeID(), CFNumberGetTypeID());
    // The three numbers are not released on their own: they belong to the array and go with it.
    for (CFTypeRef object : {CFTypeRef(text), CFTypeRef(sameText), CFTypeRef(numbers)}) {
        CFRelease(object);
    }
}

// Booleans are shared constants, so an unbalanced release leaves the value readable.
TEST_F(CFTypesTest, BooleansAreConstants) {
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
    EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
    CFRelease(kCFBooleanTrue);
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
}

// A long carries an address above 4 GiB whole; no other number type is
// offered to read one.
TEST_F(CFTypesTest, NumbersAreLongs) {
    // 0x123456789AB needs more than 32 bits, so reading it back equal shows nothing was cut off.
    const long address = 0x123456789AB;
    auto number = static_cast<CFNumberRef>(
        ParsePlist(Plist("<integer>" + std::to_string(address) + "</integer>")));
    ASSERT_NE(nullptr, number);
    ASSERT_EQ(CFNumberGetTypeID(), CFGetTypeID(number));
    long read = 0;
    EXPECT_TRUE(CFNumberGetValue(number, kCFNumberLongType, &read));
    EXPECT_EQ(address, read);
    // Declared here with the value 3 because only the long type is offered; a request for another
    // type returns false.
    const CFNumberType kCFNumberSInt32Type = 3;  // the platform's, not offered here
    // Presetting 7 shows that a refused read leaves the destination untouched.
    read = 7;
    EXPECT_FALSE(CFNumberGetValue(number, kCFNumberSInt32Type, &read));
    EXPECT_EQ(7, read);
    CFRelease(number);
}

// Parsing ignores hex case: the two texts make distinct objects that CFEqual finds equal by their
// 16 bytes; byte0 and byte15 hold the first and last digit pairs, and printing gives uppercase
// whatever case was parsed.
TEST_F(CFTypesTest, UUIDsFromTextAndBytesAreEqualByTheirBytes) {
    CFUUIDRef upper =
        CFUUIDCreateFromString(nullptr, CFSTR("BDB091F4-E57F-11D3-B5CC-0050E4603277"));
    CFUUIDRef lower =
        CFUUIDCreateFromString(nullptr, CFSTR("bdb091f4-e57f-11d3-b5cc-0050e4603277"));
    ASSERT_NE(nullptr, upper);
    ASSERT_NE(nullptr, lower);
    EXPECT_NE(upper, lower);
    EXPECT_TRUE(CFEqual(upper, lower));
    CFUUIDBytes bytes = CFUUIDGetUUIDBytes(upper);
    EXPECT_EQ(0xBD, bytes.byte0);
    EXPECT_EQ(0x77, bytes.byte15);
    // Building from the bytes gives a UUID equal to the one parsed from text.
    CFUUIDRef fromBytes = CFUUIDCreateFromUUIDBytes(nullptr, bytes);
    EXPECT_TRUE(CFEqual(upper, fromBytes));
    EXPECT_EQ("BDB091F4-E57F-11D3-B5CC-0050E4603277", Take(CFUUIDCreateString(nullptr, lower)));
    CFUUIDRef other =
        CFUUIDCreateFromString(nullptr, CFSTR("A996FD7E-B738-11D3-8519-0050E4603277"));
    EXPECT_FALSE(CFEqual(upper, other));
    for (CFTypeRef uuid :
         {CFTypeRef(upper), CFTypeRef(lower), CFTypeRef(fromBytes), CFTypeRef(other)}) {
        CFRelease(uuid);
    }
}

// Only dashed groups of 8, 4, 4, 4 and 12 hex digits parse; wrong lengths, misplaced dashes,
// non-hex digits, braces, spaces and a null string all give null.
TEST_F(CFTypesTest, MalformedUUIDTextGivesNull) {
    const char* const malformed[] = {
        "",
        "BDB091F4-E57F-11D3-B5CC-0050E460327",    // one digit short
        "BDB091F4-E57F-11D3-B5CC-0050E46032770",  // one digit more
        "BDB091F4E57F-11D3-B5CC-0050E4603277-",   // dash out of place
        "BDB091F4-E57F-11D3-B5CC-0050E460327G",   // not hex
        "{BDB091F4-E57F-11D3-B5CC-0050E4603277}",
        "BDB091F4 E57F 11D3 B5CC 0050E4603277",
    };
    for (const char* text : malformed) {
        // Each text is made a string first, so the empty case tests the parser, not string
        // creation.
        CFStringRef string = MakeString(text);
        EXPECT_EQ(nullptr, CFUUIDCreateFromString(nullptr, string)) << text;
        CFRelease(string);
    }
    EXPECT_EQ(nullptr, CFUUIDCreateFromString(nullptr, nullptr));
}

// IUnknownUUID yields the same object each time; a release does not free it, and its bytes match
// both the table below and the UUID parsed from text.
TEST_F(CFTypesTest, ConstantUUIDIsMadeOnceAndNeverFreed) {
    CFUUIDRef first = IUnknownUUID;
    CFUUIDRef second = IUnknownUUID;
    EXPECT_EQ(first, second);
    CFRelease(first);
    CFUUIDBytes bytes = CFUUIDGetUUIDBytes(second);
    const UInt8 expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(0, std::memcmp(&bytes, expected, sizeof expected));
    // Equal by bytes but made separately, so this one is released while the constant is not.
    CFUUIDRef made = CFUUIDCreateFromString(nullptr, CFSTR("00000000-0000-0000-C000-000000000046"));
    EXPECT_TRUE(CFEqual(made, first));
    CFRelease(made);
}

using CFTypesDeathTest = PlatformTest;

// The message is matched as a regular expression, hence the escaped parentheses.
TEST_F(CFTypesDeathTest, ReleasingNullStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CFRelease(nullptr), "CFRelease\\(NULL\\)");
}

// Reading index 0 of an empty array aborts with the index and the count in the message; the array
// is released afterwards because the abort happens only in the child.
TEST_F(CFTypesDeathTest, IndexOutsideAnArrayStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    EXPECT_DEATH(CFArrayGetValueAtIndex(array, 0), "index 0 outside an array of 0");
    CFRelease(array);
}

}  // namespace
