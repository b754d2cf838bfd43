// The scheduler's set-up and spool as joblog reads them: configuration
// files in cupsd's own forms, and a spool written as cupsd writes one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

#include <fstream>
#include <sstream>
#include <string>

#include <cups/cups.h>
#include <cups/file.h>

#include "JobSpool.h"
#include "SchedulerSetup.h"

namespace {

// A file that cannot be opened gives an empty string, which the ASSERT_FALSE checks of the setup
// test catch.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A fresh directory for each case, so one case's files never reach the next.
class Directory {
  public:
    Directory() {
        char name[] = "/tmp/joblog-scheduler.XXXXXX";
        path_ = mkdtemp(name);
    }
    // Removes the directory and all it holds through the shell when the object goes out of scope;
    // the result of system is discarded.
    ~Directory() { (void)!system(("rm -rf '" + path_ + "'").c_str()); }
    // root / "cupsd.conf" gives the path of that file in the directory.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};

// Read once, before any test runs; a row that builds on an unread file would test an empty
// configuration, hence the asserts.
const std::string kPolicy = readFile(POLICY_FILE);
const std::string kStock = readFile("/usr/share/cups/cupsd.conf.default");

// A policy as an administrator might write one, around the Limit of the
// operations that release a job.
std::string policyWith(const std::string& name, const std::string& release_limit) {
    // The first Limit lists the operations that release or change a job and holds release_limit's
    // lines; Limit All holds only an Order, so release_limit alone decides what is asked for those
    // operations.
    return "<Policy " + name +
           ">\n"
           "  <Limit CUPS-Authenticate-Job Release-Job Hold-Job Restart-Job Set-Job-Attributes "
           "CUPS-Move-Job Cancel-Job>\n" +
           release_limit +
           "  </Limit>\n"
           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

struct SetupCase {
    const char* name;
    std::string cupsd_conf;
    std::string printers_conf;
    SetupFault fault;
    const char* policy;
    const char* operation;
};

// Per the rows, a release Limit that lets any name through (no Require, valid-user, AuthType alone
// or None, DefaultAuthType None) is SETUP_TRUSTS_NAMES on CUPS-Authenticate-Job; a group or
// kerberos passes; the stock authenticated policy is SETUP_LOGIN_TO_PRINT on Print-Job.
TEST(SchedulerSetup, AQueueThatAsksForThePinNeedsItsOwnerToAuthenticate) {
    ASSERT_FALSE(kPolicy.empty());
    ASSERT_FALSE(kStock.empty()) << "/usr/share/cups/cupsd.conf.default (Debian's cups-daemon)";
    const std::string office = "<Printer office>\nOpPolicy joblog\n</Printer>\n";
    const std::string office_stock = "<Printer office>\nOpPolicy default\n</Printer>\n";
    // Stock-based rows append this, because the stock file alone is reported as
    // SETUP_DIRTY_INTERVAL with "30", before its policy is judged.
    const std::string immediate = "DirtyCleanInterval 0\n";
    // A DefaultPrinter block closed by </Printer> still names the queue, and a missing queue is
    // reported with its own name as the operation and no policy.
    const SetupCase cases[] = {
        {"the package's policy", kPolicy, office, SETUP_OK, "joblog", ""},
        {"it as the default policy", kPolicy + "DefaultPolicy joblog\n",
         "<Printer office>\n</Printer>\n", SETUP_OK, "joblog", ""},
        {"the default queue", kPolicy, "<DefaultPrinter office>\nOpPolicy joblog\n</Printer>\n",
         SETUP_OK, "joblog", ""},
        {"Debian's stock policy", kStock + immediate, office_stock, SETUP_TRUSTS_NAMES, "default",
         "CUPS-Authenticate-Job"},
        {"the stock policy as the default", kStock + immediate, "<Printer office>\n</Printer>\n",
         SETUP_TRUSTS_NAMES, "default", "CUPS-Authenticate-Job"},
        {"the stock authenticated policy: a login to print", kStock + immediate,
         "<Printer office>\nOpPolicy authenticated\n</Printer>\n", SETUP_LOGIN_TO_PRINT,
         "authenticated", "Print-Job"},
        {"the stock kerberos policy: tickets, no passwords", kStock + immediate,
         "<Printer office>\nOpPolicy kerberos\n</Printer>\n", SETUP_OK, "kerberos", ""},
        {"any authenticated user",
         immediate + policyWith("joblog", "AuthType Default\nRequire valid-user\n"), office,
         SETUP_TRUSTS_NAMES, "joblog", "CUPS-Authenticate-Job"},
        {"AuthType alone", immediate + policyWith("joblog", "AuthType Basic\n"), office,
         SETUP_TRUSTS_NAMES, "joblog", "CUPS-Authenticate-Job"},
        {"AuthType None", immediate + policyWith("joblog", "AuthType None\nRequire user @OWNER\n"),
         office, SETUP_TRUSTS_NAMES, "joblog", "CUPS-Authenticate-Job"},
        {"a group", immediate + policyWith("joblog", "AuthType Default\nRequire group lpadmin\n"),
         office, SETUP_OK, "joblog", ""},
        {"DefaultAuthType None", kPolicy + "DefaultAuthType None\n", office, SETUP_TRUSTS_NAMES,
         "joblog", "CUPS-Authenticate-Job"},
        {"the job's state written 30 s late", kStock, office_stock, SETUP_DIRTY_INTERVAL, "", "30"},
        {"written at once, in seconds", kPolicy + "DirtyCleanInterval 0s\n", office, SETUP_OK,
         "joblog", ""},
        {"a policy cupsd.conf has not", kStock + immediate, office, SETUP_NO_POLICY, "joblog", ""},
        {"a queue printers.conf has not", kPolicy, "<Printer other>\nOpPolicy joblog\n</Printer>\n",
         SETUP_NO_QUEUE, "", "office"},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Directory root;
        writeFile(root / "cupsd.conf", c.cupsd_conf);
        writeFile(root / "printers.conf", c.printers_conf);
        // nullptr: the job is on no class, so the queue's own policy counts.
        SchedulerSetup setup = checkSchedulerSetup(root.path(), "office", nullptr);
        EXPECT_EQ(setup.fault, c.fault);
        // STREQ compares the texts; "" where no policy or operation is named.
        EXPECT_STREQ(setup.policy, c.policy);
        EXPECT_STREQ(setup.operation, c.operation);
    }
}

// A job on a class is the class's: its policy governs the job's operations.
TEST(SchedulerSetup, AJobOnAClassIsGovernedByTheClass) {
    Directory root;
    writeFile(root / "cupsd.conf", kStock + kPolicy);
    writeFile(root / "printers.conf", "<Printer office>\nOpPolicy joblog\n</Printer>\n");
    writeFile(root / "classes.conf", "<Class floor>\nOpPolicy default\n</Class>\n");
    // The class's default policy governs even though the queue names joblog; an empty class name
    // counts as no class.
    EXPECT_EQ(checkSchedulerSetup(root.path(), "office", "floor").fault, SETUP_TRUSTS_NAMES);
    EXPECT_EQ(checkSchedulerSetup(root.path(), "office", "").fault, SETUP_OK);
}

TEST(SchedulerSetup, ACupsdConfThatCannotBeReadIsSaid) {
    Directory root;
    // The directory is empty, so the missing cupsd.conf is reported with errno's ENOENT.
    SchedulerSetup setup = checkSchedulerSetup(root.path(), "office", nullptr);
    EXPECT_EQ(setup.fault, SETUP_UNREADABLE);
    EXPECT_EQ(setup.system_error, ENOENT);
}

// A control file as cupsd writes one: the job's attributes in IPP.
void writeControlFile(const std::string& path, time_t created) {
    // Job 7 with its creation time; spoolAnswersPredateJob reads that time from the control file.
    ipp_t* attributes = ippNew();
    ippAddInteger(attributes, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
    ippAddInteger(attributes, IPP_TAG_JOB, IPP_TAG_INTEGER, "time-at-creation",
                  static_cast<int>(created));
    cups_file_t* file = cupsFileOpen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Written from IDLE so the whole message goes out; IPP_STATE_DATA means it ended after the
    // attributes.
    ippSetState(attributes, IPP_STATE_IDLE);
    EXPECT_EQ(ippWriteIO(file, reinterpret_cast<ipp_iocb_t>(cupsFileWrite), 1, nullptr, attributes),
              IPP_STATE_DATA);
    cupsFileClose(file);
    ippDelete(attributes);
}

// Both access and modification times are set to when, the time the cases compare with the job's
// creation.
void touch(const std::string& path, time_t when) {
    writeFile(path, "CUPSD-AUTH-V3\n");
    struct utimbuf times = {when, when};
    utime(path.c_str(), &times);
}

// Answers kept from before the job was made are another job's: a crash
// forgot that job and gave its ID again.
TEST(JobSpool, AnswersOlderThanTheJobAreAnotherJobs) {
    // One instant for every row, so "now" in the control file and in the answers' times agree.
    const time_t now = time(nullptr);
    const struct {
        const char* name;
        bool answers;
        bool control;
        time_t answered;
        bool predate;
    } cases[] = {
        {"answered after the job was made", true, true, now + 5, false},
        {"answered as it was made", true, true, now, false},
        {"answered before the job was made", true, true, now - 60, true},
        {"no answers", false, true, now, false},
        {"not written since it was made", true, false, now - 60, false},
    };
    // Answers 60 s older than the job predate it; the same second does not; without a control file
    // nothing predates, however old the answers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Directory spool;
        if (c.control) writeControlFile(spool / "c00007", now);
        if (c.answers) touch(spool / "a00007", c.answered);
        EXPECT_EQ(spoolAnswersPredateJob(spool.path(), "7"), c.predate);
    }
    // With no spool directory nothing predates.
    EXPECT_FALSE(spoolAnswersPredateJob(nullptr, "7"));
}

// A job with no document file in the spool still counts as one; only files of job 12, named by its
// five-digit number, are counted, not d00013's; no spool directory gives one too.
TEST(JobSpool, TheDocumentsOfAJob) {
    Directory spool;
    EXPECT_EQ(spoolDocumentCount(spool.path(), "12"), 1);
    writeFile(spool / "d00012-001", "%!PS\n");
    EXPECT_EQ(spoolDocumentCount(spool.path(), "12"), 1);
    writeFile(spool / "d00012-002", "raw\n");
    writeFile(spool / "d00013-003", "another job's\n");
    EXPECT_EQ(spoolDocumentCount(spool.path(), "12"), 2);
    EXPECT_EQ(spoolDocumentCount(nullptr, "12"), 1);
}

}  // namespace
