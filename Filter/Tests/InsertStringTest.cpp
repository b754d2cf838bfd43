// The job-control snippet of every job type, byte for byte, its failures, the
// escaping of values, the line-ending detection and the time stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "Exception.h"
#include "FilterProcess.h"
#include "InsertString.h"
#include "JobInfo.h"
#include "JobInfoFixture.h"

namespace {

struct Snippet {
    int result;
    std::string text;
};

// The snippet for a job whose marker stands in `block`, with the line end
// the driver would find there.
int snippetForBlock(const JobInfo* job, char* insert_str, size_t size, const std::string& block) {
    return getInsertStringWithLinefeed(job, insert_str, size,
                                       snippetLineEndInBlock(block.data(), block.size()));
}

Snippet buildSnippet(const std::string& options,
                     const std::string& block = "%!PS\n%%BeginProlog\n") {
    JobInfoPtr job = jobWithOptions(options);
    std::vector<char> insert_str(insertStringSize(options.c_str()), '#');
    Snippet snippet;
    snippet.result = snippetForBlock(job.get(), insert_str.data(), insert_str.size(), block);
    if (snippet.result == 0) snippet.text = insert_str.data();
    return snippet;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The values every template case carries; the expected snippets themselves
// come from ExpectedOutput.h.
const SnippetValues kValues = {"alice", "5678", "1234", "report1"};

struct TemplateCase {
    const char* job_type;
    int line_count;
};

const TemplateCase kTemplateCases[] = {
    {"Normal", 3},        {"Locked Print", 6}, {"Sample Print", 6},         {"Document Server", 6},
    {"Paused Print", 12}, {"Saved Print", 16}, {"Save Document Print", 16},
};

struct LineEnding {
    const char* name;
    const char* bytes;
};

const LineEnding kLineEndings[] = {{"LF", "\n"}, {"CR", "\r"}, {"CRLF", "\r\n"}};

class InsertStringTest : public testing::Test {
  protected:
    void SetUp() override { err_no = 0; }
};

TEST_F(InsertStringTest, EveryTemplateWithEveryLineEnding) {
    const std::string options =
        "com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234 com.zelvo.pm.EnableUserCode..b.=True "
        "com.zelvo.pm.UserCode=5678 com.zelvo.pm.FileName=report1";
    for (const TemplateCase& c : kTemplateCases) {
        for (const LineEnding& ending : kLineEndings) {
            SCOPED_TRACE(std::string(c.job_type) + " with " + ending.name);
            std::string block =
                std::string("%!PS-Adobe-3.0") + ending.bytes + "%%BeginProlog" + ending.bytes;
            Snippet snippet =
                buildSnippet(options + " com.zelvo.pm.JobType='" + c.job_type + "'", block);
            ASSERT_EQ(snippet.result, 0);
            EXPECT_EQ(withoutTimeStamps(snippet.text),
                      expectedSnippet(c.job_type, kValues, ending.bytes));

            // Whole lines, each ended by the job's own line ending.
            std::string lines = replaceAll(snippet.text, ending.bytes, "\x01");
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\x01'), c.line_count);
            EXPECT_EQ(lines.back(), '\x01');
        }
    }
}

TEST_F(InsertStringTest, TheTimeStampIsTakenOnceForEverySlot) {
    Snippet snippet = buildSnippet(
        "com.zelvo.pm.JobType='Saved Print' com.zelvo.pm.UserID=a com.zelvo.pm.Password=1234 "
        "com.zelvo.pm.FileName=f");
    ASSERT_EQ(snippet.result, 0);
    std::set<std::string> stamps;
    for (size_t at = 0; at + 14 <= snippet.text.size(); ++at) {
        std::string candidate = snippet.text.substr(at, 14);
        if (withoutTimeStamps(candidate) == "(STAMP)") stamps.insert(candidate);
    }
    EXPECT_EQ(stamps.size(), 1u);
}

// The templates' own lengths; a held job's empty user ID and file name give
// way to the requesting user (twice in the snippet) and the job's title.
TEST_F(InsertStringTest, LengthsWithEmptyValues) {
    const std::string empty = "com.zelvo.pm.UserID= com.zelvo.pm.Password= com.zelvo.pm.FileName=";
    EXPECT_EQ(buildSnippet(empty).text.size(), 62u);
    EXPECT_EQ(buildSnippet(empty + " com.zelvo.pm.JobType='Saved Print'").text.size(),
              288u + 2 * strlen("alice") + strlen("title"));
}

// A value the job goes without is no failure, so nothing is recorded that a
// later failure could be taken for.
TEST_F(InsertStringTest, NormalPrintGoesOnWithoutUserIdAndRecordsNothing) {
    Snippet snippet = buildSnippet("");
    ASSERT_EQ(snippet.result, 0);
    EXPECT_EQ(withoutTimeStamps(snippet.text), expectedSnippet("Normal", {}, "\n"));
    EXPECT_EQ(err_no, 0);
}

TEST_F(InsertStringTest, UserCodeSwitchedOffLeavesTheCodeOut) {
    Snippet snippet = buildSnippet("com.zelvo.pm.UserID=bob com.zelvo.pm.UserCode=5678");
    EXPECT_EQ(withoutTimeStamps(snippet.text),
              expectedSnippet("Normal", {"bob", "", "", ""}, "\n"));
}

TEST_F(InsertStringTest, PausedPrintNeverCarriesThePassword) {
    Snippet snippet = buildSnippet(
        "com.zelvo.pm.JobType='Paused Print' com.zelvo.pm.UserID=bob com.zelvo.pm.Password=9876 "
        "com.zelvo.pm.FileName=f");
    ASSERT_EQ(snippet.result, 0);
    EXPECT_EQ(snippet.text.find("9876"), std::string::npos);
}

// An empty value stands where no source has another: the pane sends a stored
// job without a password, and a job run by hand may have no requesting user.
// A locked job cannot be unlocked with an empty password.
TEST_F(InsertStringTest, EmptyValuesStandWhereNoSourceHasOne) {
    const std::string empty = "com.zelvo.pm.UserID= com.zelvo.pm.Password= ";
    const std::string block = "%%BeginProlog\n";
    std::vector<char> insert_str(INSERT_STRING_SIZE);
    JobInfoPtr stored = jobWithOptions(empty + "com.zelvo.pm.JobType=DocumentServer", "");
    ASSERT_EQ(snippetForBlock(stored.get(), insert_str.data(), insert_str.size(), block), 0);
    EXPECT_NE(withoutTimeStamps(insert_str.data()).find("  () (STAMP) () (title) {storedprint}"),
              std::string::npos)
        << insert_str.data();
    EXPECT_EQ(err_no, 0);

    JobInfoPtr locked = jobWithOptions(empty + "com.zelvo.pm.JobType=LockedPrint", "");
    EXPECT_EQ(snippetForBlock(locked.get(), insert_str.data(), insert_str.size(), block), 1);
    EXPECT_EQ(err_no, ERR_NO_OPTION);
    EXPECT_STREQ(error_cause.subject, OPTION_PASSWORD);
}

// A job that went through the filter before carries its snippet; the
// filter knows one as it writes it, and nothing else for one.
TEST_F(InsertStringTest, SnippetsAreKnownAsTheFilterWritesThem) {
    const std::string options =
        "com.zelvo.pm.UserID='a(l)i\\ce\tx' com.zelvo.pm.Password=1234 "
        "com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=5678 "
        "com.zelvo.pm.FileName=report1";
    for (const TemplateCase& c : kTemplateCases) {
        for (const LineEnding& ending : kLineEndings) {
            SCOPED_TRACE(std::string(c.job_type) + " with " + ending.name);
            std::string block = std::string("%%BeginProlog") + ending.bytes;
            Snippet snippet =
                buildSnippet(options + " com.zelvo.pm.JobType='" + c.job_type + "'", block);
            ASSERT_EQ(snippet.result, 0);
            const std::string job = snippet.text + block;
            EXPECT_EQ(compareWithSnippet(job.data(), &job.back(), 1), COMPARE_MATCH);
            EXPECT_EQ(compareWithSnippet(job.data(), &job.back(), 0), COMPARE_MATCH);
            // Cut anywhere inside its user information, it may yet be one.
            for (size_t cut = 1; cut < snippet.text.find("cleartomark") + 11; ++cut)
                ASSERT_EQ(compareWithSnippet(job.data(), job.data() + cut - 1, 0), COMPARE_PARTIAL)
                    << "cut at " << cut;
        }
    }
}

// A job that must be locked and carries a snippet goes on only where the
// snippet's second request locks it: Locked Print's, or a stored job's with
// a password.
TEST_F(InsertStringTest, LockRequestsAreKnownAsTheFilterWritesThem) {
    const struct {
        const char* job_type;
        const char* password;
        int expected;
    } cases[] = {
        {"Locked Print", "1234", COMPARE_MATCH},    {"Document Server", "1234", COMPARE_MATCH},
        {"Saved Print", "1234", COMPARE_MATCH},     {"Save Document Print", "1234", COMPARE_MATCH},
        {"Saved Print", "", COMPARE_MISMATCH},      {"Document Server", "", COMPARE_MISMATCH},
        {"Normal", "1234", COMPARE_MISMATCH},       {"Sample Print", "1234", COMPARE_MISMATCH},
        {"Paused Print", "1234", COMPARE_MISMATCH},
    };
    for (const auto& c : cases) {
        for (const LineEnding& ending : kLineEndings) {
            SCOPED_TRACE(std::string(c.job_type) + " with the password '" + c.password + "', " +
                         ending.name);
            std::string block = std::string("%%BeginProlog") + ending.bytes;
            Snippet snippet =
                buildSnippet(std::string("com.zelvo.pm.UserID=alice ") +
                                 "com.zelvo.pm.FileName=f com.zelvo.pm.Password='" + c.password +
                                 "' com.zelvo.pm.JobType='" + c.job_type + "'",
                             block);
            ASSERT_EQ(snippet.result, 0);
            const std::string job = snippet.text + block;
            EXPECT_EQ(compareWithLockRequest(job.data(), &job.back(), 1, nullptr), c.expected);
            EXPECT_EQ(compareWithLockRequest(job.data(), &job.back(), 1, c.password), c.expected);
            if (c.expected != COMPARE_MATCH) continue;
            // Asked for one password, a lock with any other is none.
            for (const std::string other : {"123", "12345", "1235", "0234"})
                EXPECT_EQ(compareWithLockRequest(job.data(), &job.back(), 1, other.c_str()),
                          COMPARE_MISMATCH)
                    << other;
            // Cut anywhere inside its lock request, it may yet be one.
            size_t lock = snippet.text.find("cleartomark") + 11 + strlen(ending.bytes);
            for (size_t cut = lock + 1; cut < snippet.text.size(); ++cut) {
                ASSERT_EQ(compareWithLockRequest(job.data(), job.data() + cut - 1, 0, nullptr),
                          COMPARE_PARTIAL)
                    << "cut at " << cut;
                ASSERT_EQ(compareWithLockRequest(job.data(), job.data() + cut - 1, 0, "1234"),
                          COMPARE_PARTIAL)
                    << "cut at " << cut;
            }
        }
    }
}

// A password is compared as the snippet writes it: every byte that the
// escaping changes must stand escaped, and only so.
TEST_F(InsertStringTest, ALockHoldsThePasswordInItsEscapedForm) {
    const std::string password = "1(2)\\3\xc1 4";  // 1(2)\3, a byte of 0xC1, a blank, 4
    const std::string escaped = "1\\(2\\)\\\\3\\301 4";
    const std::string lock =
        "mark\n  (alice) (202612131200) (" + escaped + ") {secureprint} stopped\ncleartomark\n";
    const std::string job =
        "mark\n  (alice) () (202612131200) {setuserinfo} stopped\ncleartomark\n" + lock;
    const struct {
        std::string asked;
        int expected;
    } cases[] = {
        {password, COMPARE_MATCH},
        {escaped, COMPARE_MISMATCH},  // its escaped form, taken for a PIN, is another PIN
        {password.substr(0, password.size() - 1), COMPARE_MISMATCH},
        {password + "4", COMPARE_MISMATCH},
        {"1(2)\\3\xc2 4", COMPARE_MISMATCH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.asked));
        EXPECT_EQ(compareWithLockRequest(job.data(), &job.back(), 1, c.asked.c_str()), c.expected);
    }
    // The filter itself writes the password so.
    Snippet snippet = buildSnippet(
        "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice com.zelvo.pm.Password='1(2)"
        "\\\\3\xc1 4'");
    ASSERT_EQ(snippet.result, 0);
    EXPECT_NE(snippet.text.find("(" + escaped + ")"), std::string::npos) << snippet.text;
}

TEST_F(InsertStringTest, NothingElseIsTakenForASnippet) {
    const std::string good =
        "mark\n  (alice) (42) (202612131200) {setuserinfo} stopped\ncleartomark\n";
    const struct {
        const char* name;
        std::string bytes;
        int expected;
    } cases[] = {
        {"the filter's own", good, COMPARE_MATCH},
        {"escaped values",
         "mark\r  (a\\(b\\)\\\\c\\011) () (202612131200) {setuserinfo} stopped\rcleartomark\r",
         COMPARE_MATCH},
        {"a CR that ends the job",
         "mark\r  () () (202612131200) {setuserinfo} stopped\rcleartomark\r", COMPARE_MATCH},
        {"a stamp of 11 digits",
         "mark\n  (alice) (42) (20261213120) {setuserinfo} stopped\ncleartomark\n",
         COMPARE_MISMATCH},
        {"a stamp with a letter",
         "mark\n  (alice) (42) (2026121312x0) {setuserinfo} stopped\ncleartomark\n",
         COMPARE_MISMATCH},
        {"two kinds of line end",
         "mark\n  (alice) (42) (202612131200) {setuserinfo} stopped\r\ncleartomark\n",
         COMPARE_MISMATCH},
        {"an unescaped parenthesis",
         "mark\n  (al(ice) (42) (202612131200) {setuserinfo} stopped\ncleartomark\n",
         COMPARE_MISMATCH},
        {"an unescaped tab",
         "mark\n  (al\tice) (42) (202612131200) {setuserinfo} stopped\ncleartomark\n",
         COMPARE_MISMATCH},
        {"a bad escape",
         "mark\n  (al\\ice) (42) (202612131200) {setuserinfo} stopped\ncleartomark\n",
         COMPARE_MISMATCH},
        {"one blank", "mark\n (alice) (42) (202612131200) {setuserinfo} stopped\ncleartomark\n",
         COMPARE_MISMATCH},
        {"the job's own call of setuserinfo",
         "mark (alice) (42) (202612131200) {setuserinfo} stopped cleartomark\n", COMPARE_MISMATCH},
        {"no line end after cleartomark",
         "mark\n  (alice) (42) (202612131200) {setuserinfo} stopped\ncleartomark ",
         COMPARE_MISMATCH},
        {"other code", "0 0 moveto (mark) show\n", COMPARE_MISMATCH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compareWithSnippet(c.bytes.data(), &c.bytes.back(), 1), c.expected);
    }
}

struct MissingCase {
    const char* job_type;
    const char* options;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.job_type << " with " << c.options;
}

class MissingOption : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingOption, FailsWithoutWritingTheBuffer) {
    err_no = 0;
    const std::string options =
        std::string("com.zelvo.pm.JobType='") + GetParam().job_type + "' " + GetParam().options;
    // Without a requesting user to hold the job under: a held job's user ID
    // then comes from its options or nowhere.
    JobInfoPtr job = jobWithOptions(options, "");
    std::vector<char> insert_str(insertStringSize(options.c_str()), '#');
    const std::string block = "%%BeginProlog\n";
    EXPECT_EQ(snippetForBlock(job.get(), insert_str.data(), insert_str.size(), block), 1);
    EXPECT_EQ(err_no, ERR_NO_OPTION) << "the failed lookup is recorded first";
    EXPECT_EQ(std::string(insert_str.begin(), insert_str.end()),
              std::string(insert_str.size(), '#'));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingOption,
    testing::Values(
        MissingCase{"Locked Print", "com.zelvo.pm.UserID=a"},
        MissingCase{"Locked Print", "com.zelvo.pm.Password=1234"},
        MissingCase{"Sample Print", "com.zelvo.pm.Password=1234"},
        MissingCase{"Document Server", "com.zelvo.pm.UserID=a com.zelvo.pm.FileName=f"},
        MissingCase{"Paused Print", "com.zelvo.pm.FileName=f"},
        MissingCase{"Saved Print", "com.zelvo.pm.UserID=a com.zelvo.pm.FileName=f"},
        MissingCase{"Saved Print", "com.zelvo.pm.Password=1 com.zelvo.pm.FileName=f"},
        MissingCase{"Save Document Print", "com.zelvo.pm.UserID=a com.zelvo.pm.FileName=f"},
        // The user code switched on but absent fails every type, Normal Print too.
        MissingCase{"Normal", "com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserID=a"},
        MissingCase{"Sample Print", "com.zelvo.pm.EnableUserCode..b. com.zelvo.pm.UserID=a"}));

struct EscapeCase {
    const char* user_id;   // as libcups hands it over
    const char* expected;  // as it must stand between the parentheses
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.user_id));
}

class ValueEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(ValueEscaping, ValuesBecomeSafePostScriptStrings) {
    err_no = 0;
    JobInfoPtr job = jobWithOptions("");
    // Set the value directly: some of these bytes cannot pass through an options string.
    cups_option_t* options = nullptr;
    int num_options = cupsAddOption(OPTION_USER_ID, GetParam().user_id, 0, &options);
    cupsFreeOptions(job->num_options, job->options);
    job->num_options = job->values.num_options = num_options;
    job->options = job->values.options = options;

    std::vector<char> insert_str(INSERT_STRING_SIZE);
    const std::string block = "%%BeginProlog\n";
    ASSERT_EQ(snippetForBlock(job.get(), insert_str.data(), insert_str.size(), block), 0);
    EXPECT_EQ(withoutTimeStamps(insert_str.data()),
              expectedSnippet("Normal", {GetParam().expected, "", "", ""}, "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueEscaping,
    testing::Values(EscapeCase{"Alice42", "Alice42"}, EscapeCase{"a(b", "a\\(b"},
                    EscapeCase{"a)b", "a\\)b"}, EscapeCase{"a\\b", "a\\\\b"},
                    EscapeCase{"x\n%%EOF", "x\\012%%EOF"}, EscapeCase{"x\ry", "x\\015y"},
                    EscapeCase{"tab\t", "tab\\011"}, EscapeCase{"caf\xc3\xa9", "caf\\303\\251"},
                    EscapeCase{"\x7f", "\\177"}, EscapeCase{"~ok!", "~ok!"}));

TEST_F(InsertStringTest, LongValuesGetABufferSizedToTheOptions) {
    const std::string user_id(5000, 'u');
    const std::string file_name(3000, ')');
    const std::string options =
        "com.zelvo.pm.JobType='Document Server' com.zelvo.pm.UserID=" + user_id +
        " com.zelvo.pm.Password=1234 com.zelvo.pm.FileName='" + file_name + "'";
    Snippet snippet = buildSnippet(options);
    ASSERT_EQ(snippet.result, 0);
    EXPECT_NE(
        withoutTimeStamps(snippet.text)
            .find("(" + user_id + ") (STAMP) (1234) (" + replaceAll(file_name, ")", "\\)") + ")"),
        std::string::npos);
}

TEST_F(InsertStringTest, ASnippetThatDoesNotFitFailsInsteadOfOverflowing) {
    const std::string options = "com.zelvo.pm.UserID=" + std::string(2000, 'u');
    JobInfoPtr job = jobWithOptions(options);
    // Exactly the ordinary size: AddressSanitizer catches a byte written past it.
    std::unique_ptr<char[]> insert_str(new char[INSERT_STRING_SIZE]);
    const std::string block = "%%BeginProlog\n";
    EXPECT_EQ(snippetForBlock(job.get(), insert_str.get(), INSERT_STRING_SIZE, block), 1);
    EXPECT_EQ(err_no, ERR_JOB_INFO);
}

struct LinefeedCase {
    const char* data;
    const char* expected;
};

void PrintTo(const LinefeedCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.data));
}

class LinefeedDetection : public testing::TestWithParam<LinefeedCase> {};

TEST_P(LinefeedDetection, FirstLineEndingCounts) {
    std::string data = GetParam().data;
    EXPECT_STREQ(snippetLineEndInBlock(data.data(), data.size()), GetParam().expected)
        << testing::PrintToString(data);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinefeedDetection,
    testing::Values(LinefeedCase{"%!PS\nx", "\n"}, LinefeedCase{"%!PS\r\nx", "\r\n"},
                    LinefeedCase{"%!PS\rx", "\r"},
                    LinefeedCase{"\n%!PS\r\nx", "\r\n"},  // a leading LF ends no line
                    LinefeedCase{"\r\n%!PS", "\r\n"}, LinefeedCase{"\rx", "\r"},
                    LinefeedCase{"%!PS", "\n"},
                    LinefeedCase{"%!PS\r", "\n"},  // the only CR is the last byte
                    LinefeedCase{"%!PS\r\n", "\r\n"}, LinefeedCase{"a\nb\r\nc", "\n"},
                    LinefeedCase{"", "\n"}));

TEST(CurrentTime, FollowsTheTimeZoneInTZ) {
    const char* saved = std::getenv("TZ");
    std::string saved_tz = saved != nullptr ? saved : "";

    for (const char* tz : {"JST-9", "UTC0", "PST8", "IST-5:30"}) {
        setenv("TZ", tz, 1);
        char current_time[13];
        time_t before = std::time(nullptr);
        getCurrentTime(current_time);
        time_t after = std::time(nullptr);
        // Taken between the two readings, so it equals one of them.
        EXPECT_TRUE(current_time == stampIn(tz, before) || current_time == stampIn(tz, after))
            << tz << ": " << current_time << " not " << stampIn(tz, before);
    }

    if (saved != nullptr)
        setenv("TZ", saved_tz.c_str(), 1);
    else
        unsetenv("TZ");
}

}  // namespace
