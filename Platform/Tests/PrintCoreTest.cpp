// Print sessions and tickets, and the ticket reference's trip through the
// session on a 64-bit build.
#include "TestSupport.h"

namespace {

class PrintCoreTest : public PlatformTest {
  protected:
    // SimSessionSetTicket makes the session hold its own reference, so releasing ticket_ here ties
    // the ticket's life to the session's, and TearDown releases only the session.
    void SetUp() override {
        PlatformTest::SetUp();
        session_ = SimCreatePrintSession();
        ticket_ = SimCreateTicket();
        ASSERT_EQ(noErr, SimSessionSetTicket(session_, CFSTR("PMPrintSettingsTicket"), ticket_));
        SimReleaseTicket(ticket_);  // the session holds it from here on
    }
    void TearDown() override {
        SimReleasePrintSession(session_);
        PlatformTest::TearDown();
    }

    // What the pane does: the session's entry read as a pointer-sized number.
    PMTicketRef TicketFromSession(CFStringRef key) {
        CFTypeRef value = nullptr;
        if (PMSessionGetDataFromSession(session_, key, &value) != noErr || value == nullptr)
            return nullptr;
        PMTicketRef ticket = nullptr;
        if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &ticket))
            return nullptr;
        return ticket;
    }

    PMPrintSession session_ = nullptr;
    PMTicketRef ticket_ = nullptr;
};

TEST_F(PrintCoreTest, TicketReferenceSurvivesTheSessionAsAPointerSizedNumber) {
    PMTicketRef ticket = TicketFromSession(CFSTR("PMPrintSettingsTicket"));
    // Equality shows that the whole 64-bit address came back, not just part of it.
    EXPECT_EQ(ticket_, ticket);
    static_assert(sizeof(long) == sizeof(void*), "a long number carries a ticket's address");
    static_assert(sizeof(PMPDEContext) == sizeof(void*), "the context carries an object's address");
}

TEST_F(PrintCoreTest, MissingSessionEntryIsAnErrorAndTouchesNothing) {
    // value starts at a sentinel so the test shows that a missing key leaves the out value as it
    // was; a NULL session gives paramErr instead.
    CFTypeRef value = kCFBooleanTrue;
    EXPECT_EQ(kPMKeyNotFound,
              PMSessionGetDataFromSession(session_, CFSTR("PMPrinterInfoTicket"), &value));
    EXPECT_EQ(kCFBooleanTrue, value);
    EXPECT_EQ(paramErr, PMSessionGetDataFromSession(nullptr, CFSTR("PMPrinterInfoTicket"), &value));
}

TEST_F(PrintCoreTest, SessionDataIsBorrowedAndReplaceable) {
    // text is released right after it is set, yet it still reads back, so the session holds its
    // own reference; setting NULL then removes the entry, so the key is not found.
    CFStringRef text = MakeString("not a number");
    ASSERT_EQ(noErr, SimSessionSetData(session_, CFSTR("PMPrinterInfoTicket"), text));
    CFRelease(text);
    CFTypeRef value = nullptr;
    ASSERT_EQ(noErr, PMSessionGetDataFromSession(session_, CFSTR("PMPrinterInfoTicket"), &value));
    EXPECT_EQ("not a number", Str(static_cast<CFStringRef>(value)));
    ASSERT_EQ(noErr, SimSessionSetData(session_, CFSTR("PMPrinterInfoTicket"), nullptr));
    EXPECT_EQ(kPMKeyNotFound,
              PMSessionGetDataFromSession(session_, CFSTR("PMPrinterInfoTicket"), &value));
}

TEST_F(PrintCoreTest, AbsentOrOtherTypedEntryIsAnErrorAndLeavesTheOutValue) {
    CFStringRef string = CFSTR("untouched");
    // 7 is neither true nor false, so any write to flag would show. The sets below give each key a
    // value of the other type, and the getters still answer kPMKeyNotFound without writing.
    Boolean flag = 7;
    EXPECT_EQ(kPMKeyNotFound,
              PMTicketGetCFString(ticket_, 0, 0, CFSTR("com.zelvo.pm.UserID"), &string));
    EXPECT_EQ(kPMKeyNotFound,
              PMTicketGetBoolean(ticket_, 0, 0, CFSTR("com.zelvo.pm.EnableUserCode"), &flag));
    PMTicketSetBoolean(ticket_, CFSTR("com.zelvo.printingmanager"), CFSTR("com.zelvo.pm.UserID"),
                       true, false);
    PMTicketSetCFString(ticket_, CFSTR("com.zelvo.printingmanager"),
                        CFSTR("com.zelvo.pm.EnableUserCode"), CFSTR("yes"), false);
    EXPECT_EQ(kPMKeyNotFound,
              PMTicketGetCFString(ticket_, 0, 0, CFSTR("com.zelvo.pm.UserID"), &string));
    EXPECT_EQ(kPMKeyNotFound,
              PMTicketGetBoolean(ticket_, 0, 0, CFSTR("com.zelvo.pm.EnableUserCode"), &flag));
    EXPECT_EQ("untouched", Str(string));
    EXPECT_EQ(7, flag);
}

TEST_F(PrintCoreTest, SetKeepsItsOwnStringAndReplacesInPlace) {
    const CFStringRef client = CFSTR("com.zelvo.printingmanager");
    CFStringRef userID = MakeString("abc123");
    ASSERT_EQ(noErr,
              PMTicketSetCFString(ticket_, client, CFSTR("com.zelvo.pm.UserID"), userID, false));
    CFRelease(userID);  // the caller lets go at once
    ASSERT_EQ(noErr, PMTicketSetBoolean(ticket_, client, CFSTR("com.zelvo.pm.EnableUserCode"), true,
                                        false));
    // The earlier UserID entry was set unlocked, so another creator may replace it; the entry
    // keeps its first-set position but takes the new value, creator and lock, and the count stays
    // 2.
    ASSERT_EQ(noErr, PMTicketSetCFString(ticket_, CFSTR("com.example.other"),
                                         CFSTR("com.zelvo.pm.UserID"), CFSTR("xyz"), true));

    CFStringRef got = nullptr;
    ASSERT_EQ(noErr, PMTicketGetCFString(ticket_, 0, 0, CFSTR("com.zelvo.pm.UserID"), &got));
    EXPECT_EQ("xyz", Str(got));
    Boolean enabled = false;
    ASSERT_EQ(noErr,
              PMTicketGetBoolean(ticket_, 0, 0, CFSTR("com.zelvo.pm.EnableUserCode"), &enabled));
    EXPECT_TRUE(enabled);

    ASSERT_EQ(2, SimTicketGetEntryCount(ticket_));
    SimTicketEntry entry;
    ASSERT_TRUE(SimTicketGetEntry(ticket_, 0, &entry));
    EXPECT_EQ("com.zelvo.pm.UserID", Str(entry.key));  // first set first, though replaced since
    EXPECT_EQ("xyz", Str(static_cast<CFStringRef>(entry.value)));
    EXPECT_EQ("com.example.other", Str(entry.creator));
    EXPECT_TRUE(entry.locked);
    ASSERT_TRUE(SimTicketGetEntry(ticket_, 1, &entry));
    EXPECT_EQ(kCFBooleanTrue, entry.value);
    EXPECT_EQ("com.zelvo.printingmanager", Str(entry.creator));
    EXPECT_FALSE(entry.locked);
    EXPECT_FALSE(SimTicketGetEntry(ticket_, 2, &entry));
}

TEST_F(PrintCoreTest, LockedEntryIsNotReplaced) {
    const CFStringRef client = CFSTR("com.zelvo.printingmanager");
    // The first set locks the entry; later sets of either type, even from the same creator, return
    // kPMKeyLocked and leave "kept" in place.
    ASSERT_EQ(noErr, PMTicketSetCFString(ticket_, client, CFSTR("k"), CFSTR("kept"), true));
    EXPECT_EQ(kPMKeyLocked, PMTicketSetCFString(ticket_, client, CFSTR("k"), CFSTR("lost"), false));
    EXPECT_EQ(kPMKeyLocked, PMTicketSetBoolean(ticket_, client, CFSTR("k"), true, false));
    CFStringRef got = nullptr;
    ASSERT_EQ(noErr, PMTicketGetCFString(ticket_, 0, 0, CFSTR("k"), &got));
    EXPECT_EQ("kept", Str(got));
}

TEST_F(PrintCoreTest, OnlyTheTopLevelExists) {
    // Only node 0 and subticket 0, the top level, exist: a nonzero value in either index argument
    // gives kPMKeyNotFound and leaves got NULL.
    ASSERT_EQ(noErr, PMTicketSetCFString(ticket_, CFSTR("c"), CFSTR("k"), CFSTR("v"), false));
    CFStringRef got = nullptr;
    EXPECT_EQ(kPMKeyNotFound, PMTicketGetCFString(ticket_, 1, 0, CFSTR("k"), &got));
    EXPECT_EQ(kPMKeyNotFound, PMTicketGetCFString(ticket_, 0, 1, CFSTR("k"), &got));
    EXPECT_EQ(nullptr, got);
}

TEST_F(PrintCoreTest, ReplacingASessionTicketLetsTheOldOneGo) {
    // Setting a new ticket under the same key lets the session's reference to the old one go;
    // ticket_ is moved to the replacement so the fixture never names a freed ticket.
    PMTicketRef replacement = SimCreateTicket();
    ASSERT_EQ(noErr, SimSessionSetTicket(session_, CFSTR("PMPrintSettingsTicket"), replacement));
    EXPECT_EQ(replacement, TicketFromSession(CFSTR("PMPrintSettingsTicket")));
    SimReleaseTicket(replacement);
    ticket_ = replacement;  // the first one is gone; LeakSanitizer checks it was freed
}

using PrintCoreDeathTest = PrintCoreTest;

TEST_F(PrintCoreDeathTest, AddressCutToThirtyTwoBitsIsCaughtNotFollowed) {
    // The threadsafe style runs the death test in a freshly started copy of the test binary, not a
    // plain fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the low 32 bits of the address remain, as if it had passed through a 32-bit number; the
    // ticket lookup must abort with "not a live ticket" rather than follow the pointer.
    auto truncated =
        reinterpret_cast<PMTicketRef>(reinterpret_cast<uintptr_t>(ticket_) & 0xFFFFFFFF);
    CFStringRef got = nullptr;
    EXPECT_DEATH(PMTicketGetCFString(truncated, 0, 0, CFSTR("k"), &got), "not a live ticket");
}

}  // namespace
