// Every form a value reaches the filter in: our plain option, a desktop
// dialog's PPD choice (Custom.VALUE, Not-Set, a job type keyword), the
// standard IPP attribute, and the queue's default from its PPD; and which one
// wins where a job carries several.
#include <gtest/gtest.h>
#include <pwd.h>

#include <string>

#include "Exception.h"
#include "JobInfo.h"
#include "JobInfoFixture.h"

namespace {

const char kPlain[] = "joblog-mf6200.ppd";              // defaults: Normal, every field Not-Set
const char kDefaults[] = "joblog-mf6200-defaults.ppd";  // LockedPrint, queueusr, 777, queuefile
const char kFourDigits[] = "joblog-lp4100.ppd";         // passwords of exactly 4 digits

struct FormCase {
    const char* name;
    const char* options;
    const char* ppd;  // "" for a filter run by hand
    int job_type;
    const char* user_id;  // nullptr: none
    int use_user_code;
    const char* user_code;  // asked only while the user code is in use
    const char* file_name;
    const char* password;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class JobOptionForms : public testing::TestWithParam<FormCase> {};

void expectText(const char* actual, const char* expected, const char* what) {
    if (expected == nullptr)
        EXPECT_EQ(actual, nullptr) << what << " is " << actual;
    else if (actual == nullptr)
        ADD_FAILURE() << what << " is absent, expected " << expected;
    else
        EXPECT_STREQ(actual, expected) << what;
}

TEST_P(JobOptionForms, EachValueFromTheFormThatWins) {
    const FormCase& c = GetParam();
    err_no = 0;
    JobInfoPtr job = jobOnQueue(c.options, c.ppd);
    EXPECT_EQ(getJobType(job.get()), c.job_type);
    expectText(getUserID(job.get()), c.user_id, "user ID");
    EXPECT_EQ(useUserCode(job.get()), c.use_user_code);
    if (c.use_user_code) expectText(getUserCode(job.get()), c.user_code, "user code");
    expectText(getFileName(job.get()), c.file_name, "file name");
    expectText(getPassword(job.get()), c.password, "password");
}

const char kKeywords[] =
    "com.zelvo.pm.JobType=SaveDocumentPrint com.zelvo.pm.UserID=Custom.alice "
    "com.zelvo.pm.Password=Custom.123456 com.zelvo.pm.EnableUserCode..b.=True "
    "com.zelvo.pm.UserCode=Custom.42 com.zelvo.pm.FileName=Custom.minutes";
const char kUntouched[] =
    "com.zelvo.pm.JobType=Normal com.zelvo.pm.UserID=Not-Set com.zelvo.pm.Password=Not-Set "
    "com.zelvo.pm.EnableUserCode..b.=False com.zelvo.pm.UserCode=Not-Set "
    "com.zelvo.pm.FileName=Not-Set";

INSTANTIATE_TEST_SUITE_P(
    Table, JobOptionForms,
    testing::Values(
        FormCase{"PPD keywords and Custom values", kKeywords, kPlain, JOB_TYPE_SAVE_DOCUMENT_PRINT,
                 "alice", 1, "42", "minutes", "123456"},
        FormCase{"the same by hand, without a PPD", kKeywords, "", JOB_TYPE_SAVE_DOCUMENT_PRINT,
                 "alice", 1, "42", "minutes", "123456"},
        FormCase{"a dialog's untouched fields are absent", kUntouched, kPlain,
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        FormCase{"Custom. alone is no value",
                 "com.zelvo.pm.UserID=Custom. com.zelvo.pm.FileName=Custom.", "",
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        // What a dialog that cannot type sends for a custom choice.
        FormCase{"the bare custom choice is no value",
                 "com.zelvo.pm.UserID=Custom com.zelvo.pm.Password=custom "
                 "com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=Custom "
                 "job-account-id=0042",
                 kPlain, JOB_TYPE_NORMAL_PRINT, nullptr, 1, "0042", nullptr, nullptr},
        FormCase{"the prefix in another letter case", "com.zelvo.pm.UserID=custom.bob", "",
                 JOB_TYPE_NORMAL_PRINT, "bob", 0, nullptr, nullptr, nullptr},
        FormCase{"only the prefix is taken off", "com.zelvo.pm.UserID=Custom.Custom.x", "",
                 JOB_TYPE_NORMAL_PRINT, "Custom.x", 0, nullptr, nullptr, nullptr},
        FormCase{"the queue's defaults fill what the job leaves out", "", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "queueusr", 1, "777", "queuefile", nullptr},
        FormCase{"the job's own values beat the queue's", kKeywords, kDefaults,
                 JOB_TYPE_SAVE_DOCUMENT_PRINT, "alice", 1, "42", "minutes", "123456"},
        FormCase{"plain values beat the queue's too",
                 "com.zelvo.pm.JobType='Sample Print' com.zelvo.pm.UserID=carol "
                 "com.zelvo.pm.EnableUserCode..b.=False com.zelvo.pm.FileName=q3",
                 kDefaults, JOB_TYPE_SAMPLE_PRINT, "carol", 0, nullptr, "q3", nullptr},
        FormCase{"a job that says Not-Set keeps it, as cupsMarkOptions marks it",
                 "com.zelvo.pm.UserID=Not-Set com.zelvo.pm.FileName=Not-Set", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "alice", 1, "777", "title", nullptr},
        FormCase{"standard attributes beat the queue's defaults",
                 "job-accounting-user-id=dave job-account-id=0042", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "dave", 1, "0042", "queuefile", nullptr},
        FormCase{"a job-password beats the queue's job type",
                 "com.zelvo.pm.UserID=erin job-password=2468", kDefaults, JOB_TYPE_LOCKED_PRINT,
                 "erin", 1, "777", "queuefile", "2468"},
        FormCase{"the job's switch with the queue's user code",
                 "com.zelvo.pm.EnableUserCode..b.=True", kDefaults, JOB_TYPE_LOCKED_PRINT,
                 "queueusr", 1, "777", "queuefile", nullptr},
        // cupsd hands every job options like these; marking them would make
        // libcups build (and leak from) its PPD cache.
        FormCase{"beside the options cupsd adds to every job",
                 "finishings=3 number-up=1 print-color-mode=monochrome "
                 "media=iso_a4_210x297mm sides=one-sided "
                 "com.zelvo.pm.UserID=Custom.henry",
                 kDefaults, JOB_TYPE_LOCKED_PRINT, "henry", 1, "777", "queuefile", nullptr},
        FormCase{"an unreadable PPD is no PPD", "com.zelvo.pm.UserID=frank", "no-such.ppd",
                 JOB_TYPE_NORMAL_PRINT, "frank", 0, nullptr, nullptr, nullptr},
        // A Locked Print job from a client that sends only a Job PIN is held
        // under the name of the user who printed it (argv[2], alice here),
        // unless any source gives a user ID.
        FormCase{"a Job PIN alone: the requesting user", "job-password=1357", kPlain,
                 JOB_TYPE_LOCKED_PRINT, "alice", 0, nullptr, "title", "1357"},
        FormCase{"a Job PIN and the queue's user ID", "job-password=1357", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "queueusr", 1, "777", "queuefile", "1357"},
        FormCase{"a Job PIN and an accounting user ID",
                 "job-password=1357 job-accounting-user-id=gina", kPlain, JOB_TYPE_LOCKED_PRINT,
                 "gina", 0, nullptr, "title", "1357"},
        FormCase{"a job type of its own: the requesting user too",
                 "com.zelvo.pm.JobType=LockedPrint "
                 "job-password=1357",
                 kPlain, JOB_TYPE_LOCKED_PRINT, "alice", 0, nullptr, "title", "1357"},
        // Held jobs from dialogs that cannot type: the user who
        // printed it, the job's title as the file name (argv[3],
        // "title" here). A Normal job takes neither.
        FormCase{"a Sample Print job from a dialog that cannot type",
                 "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=Custom", kPlain,
                 JOB_TYPE_SAMPLE_PRINT, "alice", 0, nullptr, "title", nullptr},
        FormCase{"a Paused Print job without a user ID or a file name",
                 "com.zelvo.pm.JobType=PausedPrint com.zelvo.pm.FileName=Custom.", "",
                 JOB_TYPE_PAUSED_PRINT, "alice", 0, nullptr, "title", nullptr},
        FormCase{"the queue's values before the requesting user's", "", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "queueusr", 1, "777", "queuefile", nullptr},
        FormCase{"the bare custom choice keeps it, as Not-Set does",
                 "com.zelvo.pm.UserID=Custom com.zelvo.pm.FileName=Custom", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "alice", 1, "777", "title", nullptr},
        FormCase{"a Normal job takes no user ID from its user", "com.zelvo.pm.UserID=Custom",
                 kPlain, JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        // The billing field of the Qt and GTK dialogs' job tabs.
        FormCase{"a billing code is the user code", "job-billing=4711", kPlain,
                 JOB_TYPE_NORMAL_PRINT, nullptr, 1, "4711", nullptr, nullptr},
        FormCase{"a billing code beside an untouched Job Log section",
                 "job-billing=12345678 com.zelvo.pm.EnableUserCode..b.=False "
                 "com.zelvo.pm.UserCode=Not-Set",
                 kPlain, JOB_TYPE_NORMAL_PRINT, nullptr, 1, "12345678", nullptr, nullptr},
        FormCase{"a billing code beats the queue's user code", "job-billing=31", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "queueusr", 1, "31", "queuefile", nullptr},
        FormCase{"the job's own user code beats a billing code",
                 "job-billing=4711 com.zelvo.pm.EnableUserCode..b.=True "
                 "com.zelvo.pm.UserCode=11",
                 kPlain, JOB_TYPE_NORMAL_PRINT, nullptr, 1, "11", nullptr, nullptr},
        FormCase{"an account ID beats a billing code", "job-billing=4711 job-account-id=0042",
                 kPlain, JOB_TYPE_NORMAL_PRINT, nullptr, 1, "0042", nullptr, nullptr},
        FormCase{"an empty billing field changes nothing", "job-billing=", kPlain,
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        FormCase{"a project's name changes nothing", "job-billing=ProjectX", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "queueusr", 1, "777", "queuefile", nullptr},
        FormCase{"nine digits are no user code", "job-billing=123456789", kPlain,
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        // An empty value is no value, from every source: the next source
        // gives it, as for Not-Set. The pane sends "" for every field left
        // empty, lp -o NAME= does too.
        FormCase{"an empty password gives way to the Job PIN, for a stored job",
                 "com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.Password= job-password=5678", kPlain,
                 JOB_TYPE_SAVED_PRINT, "alice", 0, nullptr, "title", "5678"},
        FormCase{"an empty password gives way to the Job PIN, without a PPD",
                 "com.zelvo.pm.Password= job-password=5678", "", JOB_TYPE_LOCKED_PRINT, "alice", 0,
                 nullptr, "title", "5678"},
        FormCase{"an empty password gives way to the Job PIN of a Sample Print job",
                 "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.Password= job-password=5678",
                 kPlain, JOB_TYPE_LOCKED_PRINT, "alice", 0, nullptr, "title", "5678"},
        FormCase{"an empty file name gives way to the title",
                 "com.zelvo.pm.JobType=PausedPrint com.zelvo.pm.UserID=bob com.zelvo.pm.FileName=",
                 kPlain, JOB_TYPE_PAUSED_PRINT, "bob", 0, nullptr, "title", nullptr},
        FormCase{"an empty user ID gives way to the login name",
                 "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=", "", JOB_TYPE_SAMPLE_PRINT,
                 "alice", 0, nullptr, "title", nullptr},
        FormCase{"an empty user code gives way to the account ID",
                 "com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode= job-account-id=0042",
                 kPlain, JOB_TYPE_NORMAL_PRINT, nullptr, 1, "0042", nullptr, nullptr},
        // The Job PIN follows the rule of every other value: a dialog's
        // untouched field, the bare custom choice and a blank are none.
        FormCase{"job-password's dialog forms are no value",
                 "job-password=Not-Set com.zelvo.pm.UserID=Custom.", kPlain, JOB_TYPE_NORMAL_PRINT,
                 nullptr, 0, nullptr, nullptr, nullptr},
        FormCase{"job-password's bare custom choice is no value", "job-password=Custom", "",
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        FormCase{"job-password's custom prefix alone is no value", "job-password=Custom.", "",
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        FormCase{"a blank job-password is no value", "job-password='  '", kPlain,
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, nullptr},
        FormCase{"a typed job-password is the PIN", "job-password=Custom.2468", kPlain,
                 JOB_TYPE_LOCKED_PRINT, "alice", 0, nullptr, "title", "2468"},
        FormCase{"a blank user ID is no value",
                 "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID='Custom. '", "",
                 JOB_TYPE_SAMPLE_PRINT, "alice", 0, nullptr, "title", nullptr},
        // The Job Log password locks a job that names no type of its own; a
        // job that names one keeps it, as the pane's jobs do (the pane writes
        // the password field whatever the type).
        FormCase{"a password on a job that names no type locks it", "com.zelvo.pm.Password=4711",
                 kPlain, JOB_TYPE_LOCKED_PRINT, "alice", 0, nullptr, "title", "4711"},
        FormCase{"a typed password on a job that names no type locks it",
                 "com.zelvo.pm.Password=Custom.4711 com.zelvo.pm.UserID=Not-Set", "",
                 JOB_TYPE_LOCKED_PRINT, "alice", 0, nullptr, "title", "4711"},
        FormCase{"a job that names Normal keeps it beside a password",
                 "com.zelvo.pm.JobType=Normal com.zelvo.pm.Password=4711", kPlain,
                 JOB_TYPE_NORMAL_PRINT, nullptr, 0, nullptr, nullptr, "4711"},
        FormCase{"a job that names Sample Print keeps it beside a password",
                 "com.zelvo.pm.JobType='Sample Print' com.zelvo.pm.Password=4711", kPlain,
                 JOB_TYPE_SAMPLE_PRINT, "alice", 0, nullptr, "title", "4711"},
        FormCase{"a password's dialog forms lock nothing",
                 "com.zelvo.pm.Password=Not-Set com.zelvo.pm.UserID=Custom.bob", kPlain,
                 JOB_TYPE_NORMAL_PRINT, "bob", 0, nullptr, nullptr, nullptr},
        FormCase{"empty standard attributes are no value",
                 "job-accounting-user-id= job-account-id= job-password=", kDefaults,
                 JOB_TYPE_LOCKED_PRINT, "queueusr", 1, "777", "queuefile", nullptr},
        FormCase{"an empty value replaces the queue's default, as Not-Set does",
                 "com.zelvo.pm.UserID= com.zelvo.pm.FileName=", kDefaults, JOB_TYPE_LOCKED_PRINT,
                 "alice", 1, "777", "title", nullptr}));

// What the desktop asked the user for at printing, on a queue that prints
// through the joblog backend and asks for a password: the PIN holds the job
// as a job-password does, the user name is the user ID, and both come after
// the job's own options and the standard attributes.
struct PrintTimeCase {
    const char* name;
    const char* options;
    const char* device_uri;
    const char* auth_info_required;
    const char* user_name;  // AUTH_USERNAME; nullptr: unset
    const char* password;   // AUTH_PASSWORD; nullptr: unset
    int job_type;
    const char* expected_user_id;
    const char* expected_password;  // nullptr: none
    int waits_for_pin;
};

void PrintTo(const PrintTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintTimeAnswers : public testing::TestWithParam<PrintTimeCase> {};

TEST_P(PrintTimeAnswers, ThePinTypedAtPrintingHoldsTheJob) {
    const PrintTimeCase& c = GetParam();
    err_no = 0;
    JobInfoPtr job = jobOnQueue(c.options, kPlain);
    PrintTimeCredentials credentials = {c.device_uri, c.auth_info_required, c.user_name, c.password,
                                        nullptr};
    loadPrintTimeCredentials(job.get(), &credentials);
    EXPECT_EQ(getJobType(job.get()), c.job_type);
    expectText(getUserID(job.get()), c.expected_user_id, "user ID");
    expectText(getPassword(job.get()), c.expected_password, "password");
    EXPECT_EQ(waitsForPin(&job->values), c.waits_for_pin);
    EXPECT_EQ(err_no, 0);
}

const char kLockedQueue[] = "joblog:socket://printer.example:9100";
const char kBoth[] = "username,password";

INSTANTIATE_TEST_SUITE_P(
    Table, PrintTimeAnswers,
    testing::Values(
        PrintTimeCase{"a user name and a PIN", "", kLockedQueue, kBoth, "bob", "1234",
                      JOB_TYPE_LOCKED_PRINT, "bob", "1234", 0},
        PrintTimeCase{"a PIN alone, held under the login name", "", kLockedQueue, "password",
                      nullptr, "1234", JOB_TYPE_LOCKED_PRINT, "alice", "1234", 0},
        // cupsd's record of the login a client authenticated with: a user
        // name with the password, which a queue that asks for the password
        // alone never gets as an answer.
        PrintTimeCase{"a user name the queue does not ask for: a login, no PIN", "", kLockedQueue,
                      "password", "bob", "1234", JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 1},
        PrintTimeCase{"over Sample Print", "com.zelvo.pm.JobType=SamplePrint", kLockedQueue, kBoth,
                      "bob", "1234", JOB_TYPE_LOCKED_PRINT, "bob", "1234", 0},
        PrintTimeCase{"a stored job takes it as its password",
                      "com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.FileName=f", kLockedQueue,
                      kBoth, "bob", "1234", JOB_TYPE_SAVED_PRINT, "bob", "1234", 0},
        PrintTimeCase{"the Job Log group's values win",
                      "com.zelvo.pm.UserID=carol com.zelvo.pm.Password=5678", kLockedQueue, kBoth,
                      "bob", "1234", JOB_TYPE_LOCKED_PRINT, "carol", "5678", 0},
        PrintTimeCase{"the standard attributes win",
                      "job-accounting-user-id=dave job-password=2468", kLockedQueue, kBoth, "bob",
                      "1234", JOB_TYPE_LOCKED_PRINT, "dave", "2468", 0},
        PrintTimeCase{"an empty PIN is none: the job waits", "", kLockedQueue, kBoth, "", "",
                      JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 1},
        PrintTimeCase{"no PIN yet: the job waits", "com.zelvo.pm.JobType=SamplePrint", kLockedQueue,
                      kBoth, nullptr, nullptr, JOB_TYPE_SAMPLE_PRINT, "alice", nullptr, 1},
        PrintTimeCase{"a password of its own locks the job", "com.zelvo.pm.Password=Custom.4321",
                      kLockedQueue, "password", nullptr, nullptr, JOB_TYPE_LOCKED_PRINT, "alice",
                      "4321", 0},
        // On a queue that asks for the PIN, no job with a password goes out
        // unlocked, whatever type it names.
        PrintTimeCase{"a password of its own over Sample Print",
                      "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.Password=4321", kLockedQueue,
                      "password", nullptr, nullptr, JOB_TYPE_LOCKED_PRINT, "alice", "4321", 0},
        PrintTimeCase{"a password of its own over Paused Print",
                      "com.zelvo.pm.JobType=PausedPrint com.zelvo.pm.Password=4321", kLockedQueue,
                      kBoth, nullptr, nullptr, JOB_TYPE_LOCKED_PRINT, "alice", "4321", 0},
        PrintTimeCase{"a password of its own over a named Normal",
                      "com.zelvo.pm.JobType=Normal com.zelvo.pm.Password=4321", kLockedQueue,
                      "password", nullptr, nullptr, JOB_TYPE_LOCKED_PRINT, "alice", "4321", 0},
        PrintTimeCase{"a blank PIN is none: the job waits", "", kLockedQueue, "password", nullptr,
                      " ", JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 1},
        PrintTimeCase{"job-password Not-Set is none: the job waits", "job-password=Not-Set",
                      kLockedQueue, "password", nullptr, nullptr, JOB_TYPE_NORMAL_PRINT, nullptr,
                      nullptr, 1},
        PrintTimeCase{"a blank job-password is none: the job waits", "job-password=' '",
                      kLockedQueue, "password", nullptr, nullptr, JOB_TYPE_NORMAL_PRINT, nullptr,
                      nullptr, 1},
        // Another backend's credentials (an SMB queue's) are never a PIN.
        PrintTimeCase{"not through the joblog backend", "", "smb://server/queue", kBoth, "bob",
                      "secret12", JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 0},
        PrintTimeCase{"a queue that asks for no password", "", kLockedQueue, "none", "bob", "1234",
                      JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 0},
        PrintTimeCase{"a queue that asks for a Kerberos ticket", "", kLockedQueue, "negotiate",
                      "bob", "1234", JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 0},
        PrintTimeCase{"run by hand, without cupsd's environment", "", nullptr, nullptr, nullptr,
                      nullptr, JOB_TYPE_NORMAL_PRINT, nullptr, nullptr, 0}));

// Answers cupsd hands a job that are not its owner's PIN: the job waits for
// its PIN as if it had none (the backend holds it again and says why),
// rather than print under another user's PIN, a login password or a PIN
// the printer cannot take. The owner is a real account, as cupsd's socket
// names users by number.
TEST(RefusedPrintTimeAnswers, AnswersThatAreNotTheOwnersPinAreRefused) {
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const std::string nobody_uid = std::to_string(nobody->pw_uid);
    const struct {
        const char* name;
        const char* owner;
        const char* ppd;
        const char* asks;
        const char* user_name;
        const char* password;
        const char* uid;
        int refusal;
    } cases[] = {
        {"given by the owner over the socket", "nobody", kPlain, kBoth, "bob", "1234",
         nobody_uid.c_str(), PIN_NOT_REFUSED},
        {"given elsewhere (no user number)", "nobody", kPlain, kBoth, "bob", "1234", nullptr,
         PIN_NOT_REFUSED},
        {"given by another user over the socket", "root", kPlain, kBoth, "bob", "1234",
         nobody_uid.c_str(), PIN_NOT_OWNERS},
        {"an owner with no account here", "alice", kPlain, kBoth, "bob", "1234", nobody_uid.c_str(),
         PIN_NOT_OWNERS},
        {"a user number that is no number", "nobody", kPlain, kBoth, "bob", "1234", "65534x",
         PIN_NOT_OWNERS},
        {"a login on a queue that asks for the PIN alone", "nobody", kPlain, "password", "nobody",
         "secret", nobody_uid.c_str(), PIN_LOGIN},
        {"letters", "nobody", kPlain, kBoth, "bob", "12ab", nullptr, PIN_NOT_FOR_MODEL},
        {"3 digits", "nobody", kPlain, kBoth, "bob", "123", nullptr, PIN_NOT_FOR_MODEL},
        {"9 digits", "nobody", kPlain, kBoth, "bob", "123456789", nullptr, PIN_NOT_FOR_MODEL},
        {"8 digits", "nobody", kPlain, kBoth, "bob", "12345678", nullptr, PIN_NOT_REFUSED},
        {"5 digits where the model takes 4", "nobody", kFourDigits, kBoth, "bob", "12345", nullptr,
         PIN_NOT_FOR_MODEL},
        {"any PIN where the model is unknown", "nobody", "", kBoth, "bob", "pass word", nullptr,
         PIN_NOT_REFUSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* argv[] = {"joblogfilter", "7", c.owner, "title", "1", ""};
        JobInfoPtr job(CreateJobInfo(6, argv));
        if (*c.ppd != '\0')
            loadQueueDefaults(job.get(), (std::string(FILTER_FIXTURES_DIR) + "/" + c.ppd).c_str());
        PrintTimeCredentials credentials = {kLockedQueue, c.asks, c.user_name, c.password, c.uid};
        loadPrintTimeCredentials(job.get(), &credentials);
        EXPECT_EQ(job->values.pin_refusal, c.refusal);
        bool taken = c.refusal == PIN_NOT_REFUSED;
        EXPECT_EQ(waitsForPin(&job->values), !taken);
        EXPECT_EQ(pinTypedAtPrinting(&job->values), taken);
        if (taken) {
            EXPECT_EQ(getJobType(job.get()), JOB_TYPE_LOCKED_PRINT);
        } else {
            EXPECT_EQ(getUserID(job.get()), nullptr);
        }
    }
}

// A held job's file name from its title: what the printer's file names allow,
// ASCII letters and digits, at most 16; "Job" and the job ID when none is left.
TEST(TitleAsFileName, LettersAndDigitsOfTheTitle) {
    const struct {
        const char* title;
        const char* file_name;
    } cases[] = {
        {"Q3 report.odt", "Q3reportodt"},
        {"minutes", "minutes"},
        {"The yearly report of 2026.pdf", "Theyearlyreporto"},
        {"\xe6\x97\xa5\xe6\x9c\xac.pdf", "pdf"},
        {"(untitled)", "untitled"},
        {"--- !!! ---", "Job7"},
        {"", "Job7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const char* argv[] = {"joblogfilter", "7", "alice",
                              c.title,        "1", "com.zelvo.pm.JobType=SavedPrint"};
        JobInfoPtr job(CreateJobInfo(6, argv));
        EXPECT_STREQ(getFileName(job.get()), c.file_name);
    }
}

TEST(QueueDefaults, APasswordIsNeverTakenFromTheQueue) {
    // Anyone may download a queue's PPD; a password there is no secret.
    for (const char* options : {"", "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=u",
                                "com.zelvo.pm.Password=Not-Set"}) {
        SCOPED_TRACE(options);
        err_no = 0;
        JobInfoPtr job = jobOnQueue(options, kDefaults);
        EXPECT_EQ(getPassword(job.get()), nullptr);
        EXPECT_EQ(err_no, 0) << "no password is no failure of the lookup";
        for (int i = 0; i < job->num_defaults; ++i)
            EXPECT_EQ(std::string(job->defaults[i].value).find("5555"), std::string::npos)
                << job->defaults[i].name << " holds the queue's password";
    }
}

// What becomes of the password a job carries.
enum PasswordOutcome { TAKEN, REFUSED, NONE };

struct PasswordCase {
    const char* options;
    const char* ppd;
    PasswordOutcome outcome;
    const char* source;  // the option a refusal names
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.options << " on " << (*c.ppd ? c.ppd : "no PPD");
}

class PasswordForModel : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordForModel, DigitsWithinTheModelsRange) {
    const PasswordCase& c = GetParam();
    err_no = 0;
    JobInfoPtr job = jobOnQueue(c.options, c.ppd);
    const char* password = getPassword(job.get());
    if (c.outcome == TAKEN) {
        EXPECT_NE(password, nullptr);
        EXPECT_EQ(err_no, 0);
        return;
    }
    EXPECT_EQ(password, nullptr);
    if (c.outcome == NONE) {
        EXPECT_EQ(err_no, 0);
        return;
    }
    EXPECT_EQ(err_no, ERR_BAD_PASSWORD);
    EXPECT_STREQ(error_cause.subject, c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordForModel,
    testing::Values(
        PasswordCase{"com.zelvo.pm.Password=1234", kFourDigits, TAKEN, nullptr},
        PasswordCase{"com.zelvo.pm.Password=Custom.1234", kFourDigits, TAKEN, nullptr},
        PasswordCase{"com.zelvo.pm.Password=12345", kFourDigits, REFUSED, OPTION_PASSWORD},
        PasswordCase{"com.zelvo.pm.Password=123", kFourDigits, REFUSED, OPTION_PASSWORD},
        PasswordCase{"com.zelvo.pm.Password=12345678", kPlain, TAKEN, nullptr},
        PasswordCase{"com.zelvo.pm.Password=123456789", kPlain, REFUSED, OPTION_PASSWORD},
        PasswordCase{"com.zelvo.pm.Password=12a4", kPlain, REFUSED, OPTION_PASSWORD},
        // A stored job may go without a password (the pane
        // sends an empty one); a locked job may not: it has none.
        PasswordCase{"com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.Password=", kPlain, NONE,
                     nullptr},
        PasswordCase{"com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.Password=", kPlain, TAKEN,
                     nullptr},
        PasswordCase{"com.zelvo.pm.JobType=DocumentServer com.zelvo.pm.Password=", kFourDigits,
                     TAKEN, nullptr},
        PasswordCase{"com.zelvo.pm.Password='1234 '", kPlain, REFUSED, OPTION_PASSWORD},
        PasswordCase{"job-password=12", kPlain, REFUSED, ATTRIBUTE_PASSWORD},
        PasswordCase{"job-password=123456", kFourDigits, REFUSED, ATTRIBUTE_PASSWORD},
        PasswordCase{"job-password=123456", kPlain, TAKEN, nullptr},
        // Run by hand the model is unknown: the password goes as it is.
        PasswordCase{"com.zelvo.pm.Password=abc", "", TAKEN, nullptr}));

}  // namespace
