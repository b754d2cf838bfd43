// Which time zone values the filter takes: POSIX TZ rules only.
#include <gtest/gtest.h>

#include <string>

#include "TimeZone.h"

namespace {

// One value handed to isPosixTimeZoneRule, with whether the check must accept it (taken) or refuse
// it.
struct RuleCase {
    std::string value;
    bool taken;
};

// gtest finds this PrintTo by argument-dependent lookup and shows a failing case by its value
// alone, quoted, so that blanks, an empty value and a trailing newline stay visible.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.value);
}

class PosixRule : public testing::TestWithParam<RuleCase> {};

// The answer must match exactly, so a rule with anything before or after it ("JST-9 ", "JST-9\n",
// "JST-9/..") counts as refused.
TEST_P(PosixRule, OnlyWholeRulesAreTaken) {
    EXPECT_EQ(isPosixTimeZoneRule(GetParam().value.c_str()), GetParam().taken);
}

// Accepted forms include offsets with minutes and seconds, quoted names, rules with
// daylight-saving names and transition dates, and a quoted name of 60 characters.
INSTANTIATE_TEST_SUITE_P(
    Taken, PosixRule,
    testing::Values(RuleCase{"JST-9", true}, RuleCase{"IST-5:30", true}, RuleCase{"<-03>3", true},
                    RuleCase{"EST5EDT,M3.2.0,M11.1.0", true}, RuleCase{"PST8", true},
                    RuleCase{"GMT0", true}, RuleCase{"NST3:30", true}, RuleCase{"UTC+0", true},
                    RuleCase{"<+0545>-5:45", true}, RuleCase{"ABC-1:02:03", true},
                    RuleCase{"EST5EDT", true}, RuleCase{"EST5EDT4", true},
                    RuleCase{"CET-1CEST,M3.5.0,M10.5.0/3", true},
                    RuleCase{"XXX3YYY,J60/2,300/-1:30", true},
                    RuleCase{"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", true},
                    RuleCase{"<" + std::string(60, 'A') + ">-9", true}));

// Each refused value breaks one part of a rule, set against an accepted neighbour: "UTC" against
// "GMT0", "JST-25" and "JST-9:60" against valid offsets, M13, week 6, weekday 7 and J366 against
// valid dates, and 61 quoted characters, one past the 60 that are taken.
INSTANTIATE_TEST_SUITE_P(
    Refused, PosixRule,
    testing::Values(
        RuleCase{"", false}, RuleCase{"UTC", false}, RuleCase{"Asia/Tokyo", false},
        RuleCase{"/usr/share/zoneinfo/Asia/Tokyo", false}, RuleCase{":Asia/Tokyo", false},
        RuleCase{":JST-9", false}, RuleCase{"/dev/stdin", false}, RuleCase{"..", false},
        RuleCase{"../../etc/localtime", false}, RuleCase{"JST-9/..", false},
        RuleCase{"JS-9", false}, RuleCase{"J1T-9", false}, RuleCase{"JST-25", false},
        RuleCase{"JST-9:60", false}, RuleCase{"JST-9:3", false}, RuleCase{"JST-123", false},
        RuleCase{"JST-9 ", false}, RuleCase{" JST-9", false}, RuleCase{"JST-9\n", false},
        RuleCase{"<-0>3", false}, RuleCase{"<-03", false}, RuleCase{"<a/b>3", false},
        RuleCase{"EST5EDT,", false}, RuleCase{"EST5EDT,M3.2.0", false},
        RuleCase{"EST5EDT,M13.2.0,M11.1.0", false}, RuleCase{"EST5EDT,M3.6.0,M11.1.0", false},
        RuleCase{"EST5EDT,M3.2.7,M11.1.0", false}, RuleCase{"EST5EDT,M3.2,M11.1.0", false},
        RuleCase{"EST5EDT,J366,M11.1.0", false}, RuleCase{"EST5EDT,M3.2.0,M11.1.0,", false},
        RuleCase{"EST5EDT,M3.2.0/168,M11.1.0", false}, RuleCase{"EST5,M3.2.0,M11.1.0", false},
        RuleCase{"<" + std::string(61, 'A') + ">-9", false},
        RuleCase{"JST-9" + std::string(60, 'A'), false}));

}  // namespace
