// The job record and its typed lookups, on options as CUPS passes them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Exception.h"
#include "JobInfo.h"
#include "JobInfoFixture.h"

namespace {

// Every test of this fixture starts with err_no at 0, because err_no is global and, as
// TheFirstErrorRecordedWins shows, a later error never replaces a recorded one, so a code left by
// an earlier test would hide the errors this one expects.
class JobInfoTest : public testing::Test {
  protected:
    void SetUp() override { err_no = 0; }
};

// The options string is split by libcups rules: the quotes around 'two words' group it into one
// value and are dropped, and the id "7" is the argv[1] that jobWithOptions passes.
TEST_F(JobInfoTest, RecordHoldsJobIdAndParsedOptions) {
    JobInfoPtr job = jobWithOptions("a=1 b='two words'");
    ASSERT_NE(job, nullptr);
    EXPECT_STREQ(job->id, "7");
    EXPECT_EQ(job->num_options, 2);
    EXPECT_STREQ(cupsGetOption("b", job->num_options, job->options), "two words");
}

// An empty options string yields zero options; an absent time zone comes back as nullptr, and its
// absence records no error.
TEST_F(JobInfoTest, NoOptionsGiveAnEmptyRecord) {
    JobInfoPtr job = jobWithOptions("");
    EXPECT_EQ(job->num_options, 0);
    EXPECT_EQ(getClientTimeZone(job.get()), nullptr);
    EXPECT_EQ(err_no, 0);
}

// EXPECT_EXIT runs the block in a child process and exits with err_no, so the test passes only if
// disposing nullptr neither crashes nor records an error.
TEST_F(JobInfoTest, DisposingNullDoesNothing) {
    EXPECT_EXIT(
        {
            DisposeJobInfo(nullptr);
            exit(err_no);
        },
        testing::ExitedWithCode(0), "");
}

// One row of the job type table: the options given, the type constant getJobType must return, and
// the name unknownJobTypeName must report.
struct JobTypeCase {
    const char* options;
    int expected;
    const char* unknown;  // the name the job gives that names no type; nullptr: none
};

// Makes gtest label each parameter by its options text instead of dumping the struct's bytes.
void PrintTo(const JobTypeCase& c, std::ostream* os) {
    *os << c.options;
}

class JobTypeLookup : public testing::TestWithParam<JobTypeCase> {};

// Checks both the resolved type and what unknownJobTypeName reports from job->values, so a wrong
// name must fall back to Normal and also be reported, while an empty value or an absent option
// falls back without any report.
TEST_P(JobTypeLookup, WholeNamesInAnyCaseSelectTheType) {
    // Reset here because this suite derives from TestWithParam, not JobInfoTest, so it lacks that
    // fixture's SetUp.
    err_no = 0;
    JobInfoPtr job = jobWithOptions(GetParam().options);
    EXPECT_EQ(getJobType(job.get()), GetParam().expected) << GetParam().options;
    if (GetParam().unknown == nullptr)
        EXPECT_EQ(unknownJobTypeName(&job->values), nullptr);
    else
        EXPECT_STREQ(unknownJobTypeName(&job->values), GetParam().unknown);
    EXPECT_EQ(err_no, 0) << "an absent or unknown job type is no error";
}

// Each name is accepted spaced ('Locked Print') or run together (lockedprint), in any case;
// anything else falls back to Normal and is reported verbatim, e.g. 'Locked Print ' with a
// trailing space, the prefix Locked, the typo Lockd or Locked_Print.
INSTANTIATE_TEST_SUITE_P(
    Table, JobTypeLookup,
    testing::Values(
        JobTypeCase{"com.zelvo.pm.JobType='Locked Print'", JOB_TYPE_LOCKED_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='Sample Print'", JOB_TYPE_SAMPLE_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='Document Server'", JOB_TYPE_DOCUMENT_SERVER, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='Paused Print'", JOB_TYPE_PAUSED_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='Saved Print'", JOB_TYPE_SAVED_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType=\"Save Document Print\"", JOB_TYPE_SAVE_DOCUMENT_PRINT,
                    nullptr},
        JobTypeCase{"com.zelvo.pm.JobType=Normal", JOB_TYPE_NORMAL_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='locked print'", JOB_TYPE_LOCKED_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='LOCKED PRINT'", JOB_TYPE_LOCKED_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType=lockedprint", JOB_TYPE_LOCKED_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType=SAMPLEPRINT", JOB_TYPE_SAMPLE_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='save document print'", JOB_TYPE_SAVE_DOCUMENT_PRINT,
                    nullptr},
        JobTypeCase{"com.zelvo.pm.JobType=normal", JOB_TYPE_NORMAL_PRINT, nullptr},
        JobTypeCase{"com.zelvo.pm.JobType='Locked Print '", JOB_TYPE_NORMAL_PRINT, "Locked Print "},
        JobTypeCase{"com.zelvo.pm.JobType=Locked", JOB_TYPE_NORMAL_PRINT, "Locked"},
        JobTypeCase{"com.zelvo.pm.JobType=Lockd", JOB_TYPE_NORMAL_PRINT, "Lockd"},
        JobTypeCase{"com.zelvo.pm.JobType='Locked_Print'", JOB_TYPE_NORMAL_PRINT, "Locked_Print"},
        JobTypeCase{"com.zelvo.pm.JobType=", JOB_TYPE_NORMAL_PRINT, nullptr},
        JobTypeCase{"other=1", JOB_TYPE_NORMAL_PRINT, nullptr}));

// A Job PIN holds every job: over a type that takes no password, from the
// job's options or from the queue's default, the job is a Locked Print job
// with that PIN; a type that takes a password keeps its type and the PIN.
struct PinCase {
    // Label only, printed by PrintTo to name the failing row.
    const char* name;
    const char* options;
    const char* queue_job_type;  // the queue's default job type; nullptr: the fixture's Normal
    // The type getJobType must return once options and any queue default are applied.
    int job_type;
    // The password getPassword must return.
    const char* password;
};

void PrintTo(const PinCase& c, std::ostream* os) {
    *os << c.name;
}

class JobPin : public testing::TestWithParam<PinCase> {};

// A row with a queue default gets its own PPD: the fixture PPD is copied with its default JobType
// line rewritten, then loaded after the options are parsed, in the same order as jobOnQueue.
TEST_P(JobPin, APinAlwaysHoldsTheJob) {
    const PinCase& c = GetParam();
    err_no = 0;
    std::string ppd;
    if (c.queue_job_type != nullptr) {
        ppd = std::string(FILTER_FIXTURES_DIR) + "/joblog-mf6200.ppd";
        std::ifstream in(ppd);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string line = "*Defaultcom.zelvo.pm.JobType: Normal";
        // Guards the replace below: if the fixture lost this exact line, find would return npos
        // and replace would throw std::out_of_range rather than fail cleanly.
        ASSERT_NE(text.find(line), std::string::npos);
        text.replace(text.find(line), line.size(),
                     std::string("*Defaultcom.zelvo.pm.JobType: ") + c.queue_job_type);
        ppd = testing::TempDir() + "joblog-pin-queue.ppd";
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before loadQueueDefaults reads it.
        std::ofstream(ppd) << text;
    }
    JobInfoPtr job = jobWithOptions(c.options);
    if (!ppd.empty()) loadQueueDefaults(job.get(), ppd.c_str());
    EXPECT_EQ(getJobType(job.get()), c.job_type);
    EXPECT_STREQ(getPassword(job.get()), c.password);
    // No row sets a user ID option, so a locked job must take argv[2], the fixture's default
    // "alice", as its user ID.
    if (c.job_type == JOB_TYPE_LOCKED_PRINT) {
        EXPECT_STREQ(getUserID(job.get()), "alice") << "held under the requesting user's name";
    }
}

// Sample Print and Paused Print, whether from the options or from the queue's default, become
// Locked Print; Saved Print and Document Server keep their type; com.zelvo.pm.Password is returned
// in place of the PIN.
INSTANTIATE_TEST_SUITE_P(
    Table, JobPin,
    testing::Values(
        PinCase{"alone", "job-password=1234", nullptr, JOB_TYPE_LOCKED_PRINT, "1234"},
        PinCase{"over Normal", "com.zelvo.pm.JobType=Normal job-password=1234", nullptr,
                JOB_TYPE_LOCKED_PRINT, "1234"},
        PinCase{"over Sample Print", "com.zelvo.pm.JobType=SamplePrint job-password=1234", nullptr,
                JOB_TYPE_LOCKED_PRINT, "1234"},
        PinCase{"over Paused Print", "com.zelvo.pm.JobType='Paused Print' job-password=1234",
                nullptr, JOB_TYPE_LOCKED_PRINT, "1234"},
        PinCase{"over the queue's Sample Print", "job-password=1234", "SamplePrint",
                JOB_TYPE_LOCKED_PRINT, "1234"},
        PinCase{"over the queue's Paused Print", "job-password=1234", "PausedPrint",
                JOB_TYPE_LOCKED_PRINT, "1234"},
        PinCase{"Saved Print keeps its type", "com.zelvo.pm.JobType=SavedPrint job-password=1234",
                nullptr, JOB_TYPE_SAVED_PRINT, "1234"},
        PinCase{"the queue's Document Server keeps its type", "job-password=1234", "DocumentServer",
                JOB_TYPE_DOCUMENT_SERVER, "1234"},
        PinCase{"our own password beats the PIN",
                "com.zelvo.pm.JobType=SaveDocumentPrint com.zelvo.pm.Password=5678 "
                "job-password=1234",
                nullptr, JOB_TYPE_SAVE_DOCUMENT_PRINT, "5678"}));

// One row: an options string and the 0 or 1 useUserCode must return.
struct UserCodeCase {
    const char* options;
    int expected;
};

void PrintTo(const UserCodeCase& c, std::ostream* os) {
    *os << c.options;
}

class UserCodeSwitch : public testing::TestWithParam<UserCodeCase> {};

// Only the value true, in any case, under the exact name with its ..b. suffix turns the user code
// on; 1, yes, False, an empty value, the name without the suffix, and the no-prefixed flag all
// give 0.
TEST_P(UserCodeSwitch, OnlyTrueInAnyCaseUnderTheBooleanName) {
    JobInfoPtr job = jobWithOptions(GetParam().options);
    EXPECT_EQ(useUserCode(job.get()), GetParam().expected) << GetParam().options;
}

INSTANTIATE_TEST_SUITE_P(Table, UserCodeSwitch,
                         testing::Values(UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=True", 1},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=true", 1},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=TRUE", 1},
                                         // The bare flag form: libcups makes it "true".
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.", 1},
                                         UserCodeCase{"nocom.zelvo.pm.EnableUserCode..b.", 0},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=False", 0},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=1", 0},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=yes", 0},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode..b.=", 0},
                                         UserCodeCase{"com.zelvo.pm.EnableUserCode=True", 0},
                                         UserCodeCase{"", 0}));

// err_no is set directly here, so this also checks recordErrorAbout: the two later calls change
// neither the code nor the subject, and clearError resets both.
TEST_F(JobInfoTest, TheFirstErrorRecordedWins) {
    recordErrorAbout(ERR_NO_OPTION, OPTION_PASSWORD);
    recordErrorAbout(ERR_WRITE_OUTPUT, "/dev/full");
    recordError(ERR_MEMORY);
    EXPECT_EQ(err_no, ERR_NO_OPTION);
    EXPECT_STREQ(error_cause.subject, OPTION_PASSWORD);
    clearError();
    EXPECT_EQ(err_no, 0);
    EXPECT_EQ(error_cause.subject, nullptr);
}

// The time zone string is returned as given, with no parsing, so IST-5:30 comes back unchanged.
TEST_F(JobInfoTest, TimeZoneIsTakenAsItStands) {
    JobInfoPtr job = jobWithOptions("com.zelvo.pm.TimeZone=IST-5:30");
    EXPECT_STREQ(getClientTimeZone(job.get()), "IST-5:30");
}

// Standard IPP job attributes stand in where our own options are absent.
struct StandInCase {
    const char* name;
    const char* options;
    const char* user_id;  // nullptr: none
    // The 0 or 1 useUserCode must return.
    int use_user_code;
    const char* user_code;  // asked only while the user code is in use
    // The type getJobType must return.
    int job_type;
    // The password getPassword must return; nullptr: none.
    const char* password;
};

void PrintTo(const StandInCase& c, std::ostream* os) {
    *os << c.name;
}

class StandardAttributes : public testing::TestWithParam<StandInCase> {};

// expectText treats a nullptr expectation as a demand for a null result, since EXPECT_STREQ alone
// cannot tell a null from a missing check.
TEST_P(StandardAttributes, OurOptionsWinAndAttributesFillTheGaps) {
    const StandInCase& c = GetParam();
    err_no = 0;
    JobInfoPtr job = jobWithOptions(c.options);
    auto expectText = [](const char* actual, const char* expected, const char* what) {
        if (expected == nullptr)
            EXPECT_EQ(actual, nullptr) << what;
        else
            EXPECT_STREQ(actual, expected) << what;
    };
    expectText(getUserID(job.get()), c.user_id, "user ID");
    EXPECT_EQ(useUserCode(job.get()), c.use_user_code);
    if (c.use_user_code) expectText(getUserCode(job.get()), c.user_code, "user code");
    EXPECT_EQ(getJobType(job.get()), c.job_type);
    expectText(getPassword(job.get()), c.password, "password");
}

// Sets every own option this suite reads, with a Sample Print type and no job-password.
const char kOurs[] =
    "com.zelvo.pm.UserID=alice com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=11 "
    "com.zelvo.pm.JobType='Sample Print' com.zelvo.pm.Password=1234";
// The IPP counterparts; encryption none keeps the job-password usable.
const char kStandard[] =
    "job-accounting-user-id=bob job-account-id=0042 job-password=9999 job-password-encryption=none";

// Standard only: job-accounting-user-id gives bob, job-account-id turns the user code on as 0042,
// and job-password locks the job. Both: our options win field by field, yet the job-password still
// turns Sample Print into Locked Print. An explicit False keeps the user code off despite an
// account ID.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardAttributes,
    testing::Values(
        StandInCase{"ours only", kOurs, "alice", 1, "11", JOB_TYPE_SAMPLE_PRINT, "1234"},
        StandInCase{"standard only", kStandard, "bob", 1, "0042", JOB_TYPE_LOCKED_PRINT, "9999"},
        StandInCase{"both",
                    "job-accounting-user-id=bob job-account-id=0042 job-password=9999 "
                    "com.zelvo.pm.UserID=alice com.zelvo.pm.EnableUserCode..b.=True "
                    "com.zelvo.pm.UserCode=11 com.zelvo.pm.JobType='Sample Print' "
                    "com.zelvo.pm.Password=1234",
                    "alice", 1, "11", JOB_TYPE_LOCKED_PRINT, "1234"},
        StandInCase{"neither", "", nullptr, 0, nullptr, JOB_TYPE_NORMAL_PRINT, nullptr},
        StandInCase{"our switch off beats an account ID",
                    "com.zelvo.pm.EnableUserCode..b.=False job-account-id=0042", nullptr, 0,
                    nullptr, JOB_TYPE_NORMAL_PRINT, nullptr},
        StandInCase{"a job-password locks our Normal",
                    "com.zelvo.pm.JobType=Normal job-password=9999", "alice", 0, nullptr,
                    JOB_TYPE_LOCKED_PRINT, "9999"},
        // A job that only a job-password locked, with no user ID at all, is
        // held under its requesting user's name (argv[2], alice here).
        StandInCase{"our password beats a job-password",
                    "com.zelvo.pm.Password=1234 job-password=9999", "alice", 0, nullptr,
                    JOB_TYPE_LOCKED_PRINT, "1234"},
        StandInCase{"a job-password alone locks the job", "job-password=9999", "alice", 0, nullptr,
                    JOB_TYPE_LOCKED_PRINT, "9999"}));

// A hashed job-password still locks the job, but getPassword returns nullptr and records
// ERR_ENCRYPTED_PASSWORD.
TEST_F(JobInfoTest, EncryptedJobPasswordIsRefused) {
    JobInfoPtr job = jobWithOptions("job-password=6b86b273ff34 job-password-encryption=sha2-256");
    EXPECT_EQ(getJobType(job.get()), JOB_TYPE_LOCKED_PRINT);
    EXPECT_EQ(getPassword(job.get()), nullptr);
    EXPECT_EQ(err_no, ERR_ENCRYPTED_PASSWORD);
}

// An empty encryption is none, as an empty value is no value.
TEST_F(JobInfoTest, OnlyANamedEncryptionIsEncrypted) {
    // Each encryption value and the password it must yield: "" and none pass 2468 through, md5 and
    // sha2-256 are refused.
    const struct {
        const char* encryption;
        const char* password;  // nullptr: refused
    } cases[] = {{"", "2468"}, {"none", "2468"}, {"md5", nullptr}, {"sha2-256", nullptr}};
    for (const auto& c : cases) {
        // Names the encryption in any failure, since all four cases share one test.
        SCOPED_TRACE(std::string("job-password-encryption='") + c.encryption + "'");
        // Reset per case: a refused case records an error, and since the first error wins it would
        // otherwise persist into the next case.
        err_no = 0;
        // The quotes make libcups keep an empty encryption as an empty value.
        JobInfoPtr job = jobWithOptions(std::string("job-password=2468 job-password-encryption='") +
                                        c.encryption + "'");
        const char* password = getPassword(job.get());
        if (c.password == nullptr) {
            EXPECT_EQ(password, nullptr);
            EXPECT_EQ(err_no, ERR_ENCRYPTED_PASSWORD);
        } else {
            ASSERT_NE(password, nullptr);
            EXPECT_STREQ(password, c.password);
            EXPECT_EQ(err_no, 0);
        }
    }
}

// With our own password present the job-password is not used, so its encryption records no error.
TEST_F(JobInfoTest, EncryptedJobPasswordDoesNotMatterBesideOurOwn) {
    JobInfoPtr job = jobWithOptions(
        "com.zelvo.pm.Password=1234 job-password=6b86b273ff34 job-password-encryption=sha2-256");
    EXPECT_STREQ(getPassword(job.get()), "1234");
    EXPECT_EQ(err_no, 0);
}

}  // namespace
