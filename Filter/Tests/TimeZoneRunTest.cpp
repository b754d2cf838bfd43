// The client's time zone through the built filter: a POSIX rule sets the
// time stamp's zone; anything else (paths, a FIFO, ":name", overlong values)
// is ignored with one warning and the stamp is in the filter's own zone, and
// nothing makes the filter wait for a file. Each run has a time limit.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "FilterProcess.h"

namespace {

// The filter's own zone: a fixed offset no case below shares.
const char kOwnZone[] = "HST10";
const char kWarning[] =
    "WARNING: Ignoring com.zelvo.pm.TimeZone, which is no POSIX TZ rule such as JST-9; "
    "the time stamp is in the server's zone\n";
const std::string kJob = "%!PS\n%%BeginProlog\nshowpage\n";

// The filter under `timeout`, so that a filter stuck opening a file fails
// the case instead of hanging the test.
FilterResult runWithTimeLimit(const std::string& options) {
    ProcessSetup setup;
    setup.input = kJob;
    setup.environment = {std::string("TZ=") + kOwnZone};
    return RunProcess("/usr/bin/timeout",
                      {"timeout", "10", JOBLOGFILTER_PATH, "42", "alice", "t", "1", options},
                      setup);
}

struct ZoneCase {
    std::string name;
    std::string value;
    std::string zone;  // the zone the stamp must be in; kOwnZone when the value is refused
};

class TimeZoneRun : public testing::Test {
  protected:
    void SetUp() override {
        char path[] = "/tmp/joblog-tz-XXXXXX";
        ASSERT_NE(mkdtemp(path), nullptr);
        directory_ = path;
        fifo_ = directory_ + "/zone";
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    }
    void TearDown() override {
        unlink(fifo_.c_str());
        rmdir(directory_.c_str());
    }
    std::string directory_;
    std::string fifo_;
};

TEST_F(TimeZoneRun, RulesSetTheStampAndAnythingElseIsIgnored) {
    const std::vector<ZoneCase> cases = {
        {"UTC+9", "JST-9", "JST-9"},
        {"UTC+5:30", "IST-5:30", "IST-5:30"},
        {"quoted name", "'<-03>3'", "<-03>3"},
        {"with daylight-saving rules", "EST5EDT,M3.2.0,M11.1.0", "EST5EDT,M3.2.0,M11.1.0"},
        {"as a dialog's custom value", "Custom.JST-9", "JST-9"},
        {"a FIFO", fifo_, kOwnZone},
        {"standard input", "/dev/stdin", kOwnZone},
        {"standard output", "/dev/stdout", kOwnZone},
        {"an absolute path", "/usr/share/zoneinfo/Asia/Tokyo", kOwnZone},
        {"a relative path", "Asia/Tokyo", kOwnZone},
        {"a leading colon", ":Asia/Tokyo", kOwnZone},
        {"dot dot", "..", kOwnZone},
        {"climbing out", "../../../../" + fifo_, kOwnZone},
        {"overlong", "<" + std::string(200, 'A') + ">-9", kOwnZone},
        {"a name without an offset", "UTC", kOwnZone},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        time_t before = std::time(nullptr);
        FilterResult result =
            runWithTimeLimit("com.zelvo.pm.UserID=u com.zelvo.pm.TimeZone=" + c.value);
        time_t after = std::time(nullptr);
        ASSERT_EQ(result.status, 0) << "124 means the filter hung; " << result.err;
        bool refused = c.zone == kOwnZone;
        EXPECT_EQ(result.err, refused ? kWarning : "");
        std::string stamp = result.out.substr(result.out.find("(u) () (") + 8, 12);
        EXPECT_TRUE(stamp == stampIn(c.zone, before) || stamp == stampIn(c.zone, after))
            << stamp << " is not the time in " << c.zone << ": " << stampIn(c.zone, before);
        EXPECT_EQ(withoutTimeStamps(result.out),
                  "%!PS\n" + expectedSnippet("Normal", {"u", "", "", ""}, "\n") +
                      "%%BeginProlog\nshowpage\n");
    }
}

}  // namespace
