// Every error line the filter writes, from a real cause each: one line on
// standard error that begins "ERROR: " once, names what went wrong and what
// to do, stays short enough for printer-state-message, and never carries a
// password.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Exception.h"
#include "ExpectedOutput.h"
#include "FilterProcess.h"

namespace {

const std::string kJob = "%!PS\n%%Title: t\n%%BeginProlog\nshowpage\n";
const std::string kFixtures = FILTER_FIXTURES_DIR;

struct ErrorCase {
    std::string name;
    FilterRun run;
    std::string line;     // what standard error holds, without its newline
    std::string written;  // what standard output holds
};

FilterRun onQueue(const std::string& options, const std::string& ppd,
                  const std::string& job = kJob) {
    FilterRun run{options, job};
    run.env = {"PPD=" + kFixtures + "/" + ppd};
    return run;
}

// A job on a queue that prints through the joblog backend and asked the
// user for a PIN when printing.
FilterRun pinTypedAtPrinting(const std::string& pin, const std::string& job = kJob) {
    FilterRun run = onQueue("", "joblog-mf6200.ppd", job);
    run.env.insert(run.env.end(), {"DEVICE_URI=joblog:socket://printer.example",
                                   "AUTH_INFO_REQUIRED=username,password", "AUTH_USERNAME=u",
                                   "AUTH_PASSWORD=" + pin});
    return run;
}

std::vector<ErrorCase> errorCases() {
    std::string carried_snippet = userInfoRequest({"alice", "", "", ""}, "\n");
    carried_snippet.replace(carried_snippet.find("STAMP"), 5, "202612130600");
    std::vector<ErrorCase> cases = {
        {"missing user ID",
         {"com.zelvo.pm.JobType=SamplePrint", kJob},
         "ERROR: A Sample Print job needs a user ID in com.zelvo.pm.UserID; print it again with "
         "one",
         ""},
        {"missing password",
         {"com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=u", kJob},
         "ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; print it again with "
         "one",
         ""},
        {"user code switched on without one",
         {"com.zelvo.pm.EnableUserCode..b.=True", kJob},
         "ERROR: The user code is switched on, but the job has none in com.zelvo.pm.UserCode; "
         "print it again with one",
         "%!PS\n%%Title: t\n"},
        {"password too long for the model",
         onQueue(
             "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=u com.zelvo.pm.Password=98765",
             "joblog-lp4100.ppd"),
         "ERROR: com.zelvo.pm.Password must be 4 digits for a Locked Print job on this printer; "
         "print it again",
         ""},
        {"password of letters",
         onQueue("com.zelvo.pm.JobType=SaveDocumentPrint com.zelvo.pm.UserID=u "
                 "com.zelvo.pm.Password=Custom.98x65 com.zelvo.pm.FileName=f",
                 "joblog-mf6200.ppd"),
         "ERROR: com.zelvo.pm.Password must be 4 to 8 digits for a Save Document Print job on this "
         "printer; print it again",
         ""},
        {"Job PIN too short for the model", onQueue("job-password=987", "joblog-mf6200.ppd"),
         "ERROR: job-password must be 4 to 8 digits for a Locked Print job on this printer; print "
         "it again",
         ""},
        {"Job PIN encrypted",
         {"job-password=98765 job-password-encryption=sha2-256", kJob},
         "ERROR: The job-password arrived encrypted; the printer needs the PIN as it was typed",
         ""},
        {"unknown job type on a job with a password",
         {"com.zelvo.pm.JobType=Lockd com.zelvo.pm.UserID=u com.zelvo.pm.Password=98765", kJob},
         "ERROR: Unknown com.zelvo.pm.JobType \"Lockd\" on a job with a password; print it again "
         "with a known type",
         ""},
        {"unknown job type on a job with a Job PIN, its name made safe for the log",
         {"com.zelvo.pm.JobType='L\nATTR: x=1' job-password=98765", kJob},
         "ERROR: Unknown com.zelvo.pm.JobType \"L?ATTR: x=1\" on a job with a password; print it "
         "again with a known type",
         ""},
        {"held job that is no PostScript",
         {"com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=u com.zelvo.pm.Password=98765",
          "plain text\n"},
         "ERROR: A Locked Print job must be PostScript with a first line beginning %! to be held; "
         "nothing was printed",
         ""},
        // With a PPD, an empty password is no reason to ask for digits.
        {"an empty password on a Locked Print job",
         onQueue("com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=u com.zelvo.pm.Password=",
                 "joblog-mf6200.ppd"),
         "ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; print it again with "
         "one",
         ""},
        // A Normal job that a desktop's scheduler already gave its snippet.
        {"PIN typed at printing of a job that carries a snippet",
         pinTypedAtPrinting("2580", "%!PS\n" + carried_snippet + "%%BeginProlog\nshowpage\n"),
         "ERROR: The job carries the Job Log request of the scheduler it came from; the "
         "PIN typed at printing cannot lock it",
         ""},
        {"a Locked Print job that carries a snippet without a lock",
         {"com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.Password=98765",
          "%!PS\n" + carried_snippet + "%%BeginProlog\nshowpage\n"},
         "ERROR: The job must be locked, but it carries a Job Log request without a lock; nothing "
         "was printed",
         ""},
        // Comments before the UEL may go out; the lock, which comes after
        // them, may not.
        {"a PJL end of job with more after it in a held job",
         {"com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=u com.zelvo.pm.Password=98765",
          "%!PS\n%%Title: (\x1b%-12345X@PJL)\n%%BeginProlog\nshowpage\n"},
         "ERROR: The job holds a PJL end of job (UEL) with more after it; nothing from there on "
         "was sent to the printer",
         "%!PS\n%%Title: ("},
        {"write to a full device",
         {"", kJob},
         "ERROR: Cannot pass the job on to the printer's backend: No space left on device",
         ""},
    };
    cases.back().run.stdout_path = "/dev/full";

    // A closed standard output is no fault of the backend's, and must not
    // pass its number on to a file the filter opens.
    ErrorCase closed{"standard output closed",
                     {"com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=u",
                      "%!PS\n" + std::string(5000, '%') + "\n%%BeginProlog\n"},
                     "ERROR: Cannot pass the job on: the filter's standard output is closed",
                     ""};
    closed.run.stdout_closed = true;
    cases.push_back(closed);
    // A held job is held under the requesting user's name where no source
    // gives a user ID; cupsd always names one, a filter run by hand may not.
    cases.front().run.user = "";

    // A held job's bytes before a marker in its second block wait in a
    // temporary file under $TMPDIR.
    ErrorCase temp{"no temporary file",
                   {"com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=u",
                    "%!PS\n" + std::string(5000, 'x') + "\n%%BeginProlog\n"},
                   "ERROR: Cannot hold the job back in a temporary file in /nonexistent/tmp: "
                   "No such file or directory",
                   ""};
    temp.run.env = {"TMPDIR=/nonexistent/tmp"};
    cases.push_back(temp);

    // A line end in a name the line shows would split it in two.
    ErrorCase temp_line_end = temp;
    temp_line_end.name = "a line end in $TMPDIR";
    temp_line_end.run.env = {"TMPDIR=/nonexistent/tmp\nATTR: x=1\r"};
    temp_line_end.line =
        "ERROR: Cannot hold the job back in a temporary file in /nonexistent/tmp?ATTR: x=1?: No "
        "such file or directory";
    cases.push_back(temp_line_end);

    return cases;
}

TEST(ErrorLine, EachFailureNamesItsCause) {
    for (const ErrorCase& c : errorCases()) {
        SCOPED_TRACE(c.name);
        FilterResult result = runFilter(c.run);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.line + "\n");
        if (c.run.stdout_path.empty()) {
            EXPECT_EQ(result.out, c.written);
        }
        EXPECT_LT(c.line.size(), 120u) << "too long for printer-state-message";
        EXPECT_EQ(c.line.find("ERROR:", 1), std::string::npos);
        EXPECT_EQ(c.line.find("98765"), std::string::npos) << "the line carries the password";
    }
}

TEST(ErrorLine, FilesAndSystemErrorsAreNamed) {
    FilterResult missing =
        runFilterWithArguments({"joblogfilter", "1", "u", "t", "1", "", "/nonexistent/job.ps"});
    EXPECT_EQ(missing.err,
              "ERROR: Cannot open the job file /nonexistent/job.ps: No such file or directory\n");

    // A line end in the path is shown as "?": the line stays one line. Bytes
    // of a name in another script are the name's own.
    FilterResult line_end = runFilterWithArguments({"joblogfilter", "1", "u", "t", "1", "",
                                                    "/nonexistent/j\xc3\xb6"
                                                    "b\nPAGE: 1 1\f.ps"});
    EXPECT_EQ(line_end.err,
              "ERROR: Cannot open the job file /nonexistent/j\xc3\xb6"
              "b?PAGE: 1 1?.ps: No such file "
              "or directory\n");

    // A directory opens but cannot be read.
    FilterResult directory = runFilterWithArguments({"joblogfilter", "1", "u", "t", "1", "", "/"});
    EXPECT_EQ(directory.status, 1);
    EXPECT_EQ(directory.err, "ERROR: Cannot read the job: Is a directory\n");

    // A path of any length is cut, so the line stays short.
    std::string deep = "/" + std::string(300, 'd') + "/job.ps";
    FilterResult long_path = runFilterWithArguments({"joblogfilter", "1", "u", "t", "1", "", deep});
    EXPECT_EQ(long_path.err, "ERROR: Cannot open the job file /" + std::string(59, 'd') +
                                 ": File name too long\n");

    // So is a temporary directory whose name leaves no room for a file's.
    FilterRun held{"com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=u",
                   "%!PS\n" + std::string(5000, 'x') + "\n%%BeginProlog\n"};
    held.env = {"TMPDIR=/" + std::string(5000, 'd')};
    FilterResult long_temp = runFilter(held);
    EXPECT_EQ(long_temp.status, 1);
    EXPECT_EQ(long_temp.out, "");
    EXPECT_EQ(long_temp.err, "ERROR: Cannot hold the job back in a temporary file in /" +
                                 std::string(59, 'd') + ": File name too long\n");
}

TEST(ErrorLine, MemoryLineCarriesTheSystemsText) {
    err_no = 0;
    errno = ENOMEM;
    recordError(ERR_MEMORY);
    char line[160];
    formatErrorLine(line, sizeof(line), nullptr);
    EXPECT_STREQ(line, "ERROR: Not enough memory for the filter: Cannot allocate memory");
    clearError();
}

}  // namespace
