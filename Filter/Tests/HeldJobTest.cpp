// Held jobs whose bytes pass the marker line by: nothing of them reaches the
// printer without the request. A job that begins "%!" gets the request after
// its first line, with that line's line end; any other job is not written at
// all. Jobs with a marker come out as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilterProcess.h"

namespace {

const std::string kLocked =
    "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234";
const std::string kNotHoldable =
    "ERROR: A Locked Print job must be PostScript with a first line beginning %! to be held; "
    "nothing was printed\n";

std::string request(const std::string& lf) {
    return "mark" + lf + "  (alice) () (STAMP) {setuserinfo} stopped" + lf + "cleartomark" + lf +
           "mark" + lf + "  (alice) (STAMP) (1234) {secureprint} stopped" + lf + "cleartomark" + lf;
}

std::string lines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "0 0 moveto (page text line " + std::to_string(i) + ") show\n";
    return text;
}

struct HeldCase {
    std::string name;
    std::string before;  // the job up to where the request goes
    std::string after;   // the job from there
    std::string lf;      // the request's line end; "" when the job cannot be held
};

std::vector<HeldCase> heldCases() {
    const std::string long_line = "%!" + std::string(10000, 'x');
    return {
        {"LF after the first line", "%!PS-Adobe-3.0\n", "showpage\n", "\n"},
        {"CR LF", "%!PS-Adobe-3.0\r\n", "showpage\r\n", "\r\n"},
        {"a lone CR", "%!PS\r", "showpage\r", "\r"},
        {"a CR that ends the job", "%!PS\r", "", "\r"},
        {"CR LF across the first block's end", "%!" + std::string(4093, 'x') + "\r\n", "rest\r\n",
         "\r\n"},
        {"a CR that ends the first block, then another line", "%!" + std::string(4093, 'x') + "\r",
         "rest\r", "\r"},
        {"a first line longer than a block", long_line + "\n", "showpage\n", "\n"},
        {"a job of many blocks", "%!PS\n", lines(3000), "\n"},
        {"empty lines after the first", "%!\n", "\n\n\r\nshowpage\n", "\n"},
        {"a marker found as ever", "garbage\n" + lines(200), "%%BeginProlog\nshowpage\n", "\n"},
        {"not PostScript", "", "showpage\n", ""},
        {"a blank before %!", "", " %!PS\nshowpage\n", ""},
        {"an empty line first", "", "\n%!PS\nshowpage\n", ""},
        {"no line end at all", "", "%!PS showpage", ""},
        {"no line end in many blocks", "", long_line, ""},
        {"an empty job", "", "", ""},
        {"a lone %", "", "%", ""},
    };
}

TEST(HeldJob, TheRequestComesBeforeAnyPageOrNothingIsWritten) {
    for (const HeldCase& c : heldCases()) {
        SCOPED_TRACE(c.name);
        FilterResult result = runFilter({kLocked, c.before + c.after});
        if (c.lf.empty()) {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, kNotHoldable);
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(withoutTimeStamps(result.out) == c.before + request(c.lf) + c.after)
            << testing::PrintToString(withoutTimeStamps(result.out).substr(0, 300));
    }
}

TEST(HeldJob, EveryHeldTypeIsHeldAndNormalStreams) {
    const std::string job = "%!PS\nshowpage\n";
    const std::string all =
        " com.zelvo.pm.UserID=u com.zelvo.pm.Password=1234 com.zelvo.pm.FileName=f";
    for (const char* type :
         {"SamplePrint", "PausedPrint", "SavedPrint", "SaveDocumentPrint", "DocumentServer"}) {
        SCOPED_TRACE(type);
        FilterResult result = runFilter({std::string("com.zelvo.pm.JobType=") + type + all, job});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.rfind("%!PS\nmark\n", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("cleartomark\nshowpage\n"), std::string::npos) << result.out;
    }
    FilterResult normal = runFilter({"com.zelvo.pm.JobType=Normal" + all, "not PostScript at all"});
    EXPECT_EQ(normal.status, 0);
    EXPECT_EQ(normal.out, "not PostScript at all");
}

TEST(HeldJob, AMissingValueStopsTheJobAfterTheFirstLine) {
    // As at a marker line: what comes before the request's place is written,
    // nothing after it.
    FilterResult result = runFilter(
        {"com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice", "%!PS\n" + lines(200)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "%!PS\n");
    EXPECT_EQ(result.err,
              "ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; "
              "print it again with one\n");
}

}  // namespace
