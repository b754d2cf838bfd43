// The built filter driven as CUPS drives it: the splice at every block
// boundary that matters, line endings, a PJL end of job in a held job,
// failures and the client's time zone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "FilterProcess.h"

namespace {

const char kMarker[] = "%%BeginProlog";
const std::string kOptions = "com.zelvo.pm.JobType='Sample Print' com.zelvo.pm.UserID=alice";

std::string snippet(const std::string& lf) {
    return expectedSnippet("Sample Print", {"alice", "", "", ""}, lf);
}

// Comment lines of filler ("%xx...x" + LF) that together take exactly
// `length` bytes: a held job's marker counts after them.
std::string filler(size_t length) {
    std::string text;
    while (length > 0) {
        size_t line = std::min<size_t>(length, 80);
        text += line > 1 ? "%" + std::string(line - 2, 'x') + "\n" : "\n";
        length -= line;
    }
    return text;
}

std::string splicedOutput(const std::string& job, const std::string& options = kOptions) {
    FilterResult result = runFilter({options, job});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return withoutTimeStamps(result.out);
}

struct SpliceCase {
    std::string name;
    std::string before;  // the job before the snippet's place
    std::string after;   // the job from the snippet's place on
    bool spliced;
    std::string lf = "\n";
};

std::vector<SpliceCase> spliceCases() {
    std::vector<SpliceCase> cases;
    const std::string prolog = std::string(kMarker) + "\n%%EndProlog\nshowpage\n";

    // A marker line that begins 1 to 12 bytes before the first block's end,
    // so that it is split across two blocks.
    for (size_t k = 1; k <= 12; ++k)
        cases.push_back(
            {"marker at 4096-" + std::to_string(k), filler(4096 - k), prolog + filler(5000), true});

    cases.push_back({"marker first", "", prolog, true});
    cases.push_back({"marker right at the second block", filler(4096), prolog, true});
    // A marker inside a comment line that spans a block's end is no marker;
    // the next one at a line head is.
    for (size_t offset : {4096, 8192}) {
        std::string comment = "%%Title: (";
        comment += std::string(offset - 5 - comment.size(), '-');
        cases.push_back({"marker mid-line at offset " + std::to_string(offset) + ", then one",
                         "%!PS\n" + comment + kMarker + " appears here)\n" + filler(100), prolog,
                         true});
    }
    cases.push_back({"two markers", filler(200), prolog + filler(300) + prolog, true});
    cases.push_back({"CR line ends", "%!PS\r%%Title: t\r\r\r",
                     std::string(kMarker) + "\rshowpage\r", true, "\r"});
    cases.push_back({"CR LF line ends", "%!PS\r\n\r\n%%Title: t\r\n",
                     std::string(kMarker) + "\r\nshowpage\r\n", true, "\r\n"});
    cases.push_back({"runs of empty lines", "%!PS\n\n\n\r\n\r\r\n", prolog, true});
    cases.push_back(
        {"marker followed by letters", "%!PS\n", std::string(kMarker) + "Extra\n", true});

    // No snippet at all.
    cases.push_back({"no marker", filler(10000), "", false});
    cases.push_back({"empty job", "", "", false});
    cases.push_back({"exactly one block", filler(4096), "", false});
    cases.push_back({"exactly two blocks", filler(8192), "", false});
    cases.push_back(
        {"marker not at a line head", "%!PS\n %%BeginProlog\nx%%BeginProlog\n", "", false});
    cases.push_back({"job ending in a partial marker", filler(100) + "%%Begin", "", false});
    cases.push_back(
        {"partial marker at the end of the first block", filler(4096 - 7) + "%%Begin", "", false});
    // The job a program writes: a string that holds the marker across a
    // block's first byte prints as it is.
    for (size_t offset : {4096, 8192}) {
        std::string job = "%!PS\n10 20 moveto (";
        job += std::string(offset - job.size(), '-');
        cases.push_back({"marker mid-line at offset " + std::to_string(offset),
                         job + kMarker + " appears here) show\nshowpage\n", "", false});
    }
    return cases;
}

// A job without a marker passes through unchanged when it is a Normal job;
// a held job without one is the business of HeldJobsWithoutAMarker.
const std::string kNormalOptions = "com.zelvo.pm.UserID=alice";

TEST(FilterRun, SplicesTheSnippetBeforeTheFirstMarkerLine) {
    for (const SpliceCase& c : spliceCases()) {
        SCOPED_TRACE(c.name);
        std::string expected = c.before + (c.spliced ? snippet(c.lf) : "") + c.after;
        EXPECT_EQ(splicedOutput(c.before + c.after, c.spliced ? kOptions : kNormalOptions),
                  expected);
    }
}

// A job that crosses two schedulers with this filter on each (a desktop's
// queue and a print server's) gets its snippet once: the second filter finds
// the first one's snippet at the job's first line of code and passes the job
// on unchanged, whatever its own queue's options say, unless they ask for a
// lock the first one's snippet does not hold.
TEST(FilterRun, AJobThatCarriesASnippetPassesUnchanged) {
    const std::vector<std::pair<std::string, std::string>> jobs = {
        {"DSC, LF", "%!PS-Adobe-3.0\n%%Title: t\n%%BeginProlog\nshowpage\n"},
        {"DSC, CR", "%!PS-Adobe-3.0\r%%Title: t\r%%BeginProlog\rshowpage\r"},
        {"DSC, CR LF", "%!PS-Adobe-3.0\r\n%%BeginProlog\r\nshowpage\r\n"},
        {"no marker", "%!PS\n0 0 moveto showpage\n"},
        {"a first line that ends in a form feed", "%!PS\f0 0 moveto showpage\n"},
        {"the snippet across a block's end", filler(4096 - 30) + "%%BeginProlog\nshowpage\n"},
        {"CR lines, the snippet across a block's end",
         "%!PS\r%" + std::string(4096 - 60, 'c') + "\r%%BeginProlog\rshowpage\r"},
        {"the snippet ends the job", "%!PS\n%%BeginProlog\n"},
        {"CR lines, the snippet ends the job", "%!PS\r"},
    };
    const std::vector<std::string> first_runs = {
        "com.zelvo.pm.UserID=alice",
        "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234",
        "com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.UserID='a)(b' com.zelvo.pm.Password=1234 "
        "com.zelvo.pm.FileName=q3",
    };
    // The second scheduler's queue: nothing, a held type of its own, a lock
    // without a password of its own.
    const std::string asks_for_lock = "com.zelvo.pm.JobType=LockedPrint";
    const std::vector<std::string> second_runs = {
        "", "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=server", asks_for_lock};
    for (const auto& [shape, job] : jobs) {
        for (const std::string& first : first_runs) {
            FilterResult once = runFilter({first, job});
            // A Normal job without a marker gets no snippet.
            if (once.out == job) continue;
            ASSERT_EQ(once.status, 0) << once.err;
            bool first_locks = first.find("Password") != std::string::npos;
            for (const std::string& second : second_runs) {
                SCOPED_TRACE(shape + "; first " + first + "; then " + second);
                FilterResult twice = runFilter({second, once.out});
                if (second == asks_for_lock && !first_locks) {
                    EXPECT_EQ(twice.status, 1);
                    EXPECT_EQ(twice.err, kUnlockedSnippet);
                    EXPECT_EQ(twice.out, "");
                    continue;
                }
                EXPECT_EQ(twice.status, 0) << twice.err;
                EXPECT_EQ(twice.err, "");
                EXPECT_TRUE(twice.out == once.out)
                    << testing::PrintToString(twice.out.substr(0, 400));
            }
        }
    }
}

// Only the filter's own snippet, at the job's first code, says so.
TEST(FilterRun, AJobWithoutTheFiltersSnippetGetsOne) {
    const std::string held = "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=alice";
    const struct {
        const char* name;
        std::string before;  // up to where the snippet goes
        std::string after;
    } cases[] = {
        {"the job calls setuserinfo itself", "%!PS\n",
         "mark (x) () (202612131200) {setuserinfo} stopped cleartomark\n%%BeginProlog\n"},
        {"a near miss: a stamp of 11 digits", "%!PS\n",
         "mark\n  (x) () (20261213120) {setuserinfo} stopped\ncleartomark\n"},
        {"a snippet after the job's first code", "%!PS\n",
         "0 0 moveto\nmark\n  (x) () (202612131200) {setuserinfo} stopped\ncleartomark\n"},
        {"a snippet after the marker", "%!PS\n",
         "%%BeginProlog\nmark\n  (x) () (202612131200) {setuserinfo} stopped\ncleartomark\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splicedOutput(c.before + c.after, held),
                  withoutTimeStamps(c.before + snippet("\n") + c.after));
    }
}

TEST(FilterRun, FalsePartialMarkerAcrossBlocksIsNotSpliced) {
    // "%%Begin" ends the first block, "Page" begins the second; the search goes on.
    std::string before = filler(4096 - 7) + "%%BeginPage: 1 1\n" + filler(300);
    std::string after = std::string(kMarker) + "\n";
    EXPECT_EQ(splicedOutput(before + after), before + snippet("\n") + after);
}

// A PJL end of job (UEL) ends the job on the printer wherever it stands:
// what follows it would print outside the lock. A held job, or one that
// must be locked, goes out up to the UEL, the UEL's bytes not at all; one
// that ends the job goes out whole, as drivers end jobs so.
const std::string kUel = "\x1b%-12345X";
// Where a case's expected output has the job's snippet.
const std::string kSnippetHere = "{SNIPPET}";

struct UelCase {
    std::string name;
    std::string sent;  // the job as far as it goes out, kSnippetHere where the snippet goes
    std::string rest;  // the job from there on, which must not go out; "" for none
    std::string snippet;
    std::string options =
        "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice "
        "com.zelvo.pm.Password=1234";
    std::vector<std::string> env = {};
};

// sent, then filler that puts `tail` right before offset `offset` of the job.
std::string padTo(const std::string& sent, size_t offset, const std::string& tail) {
    size_t job_bytes =
        sent.size() - (sent.find(kSnippetHere) != std::string::npos ? kSnippetHere.size() : 0);
    return sent + filler(offset - job_bytes - tail.size()) + tail;
}

std::vector<UelCase> uelCases() {
    const std::string locked = expectedSnippet("Locked Print", {"alice", "", "1234", ""}, "\n");
    const std::string head = "%!PS\n";
    const std::string spliced = head + kSnippetHere + kMarker + "\n";
    // The printer's next job, outside the lock.
    const std::string next_job =
        "@PJL JOB\n@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS\n72 700 moveto (SECRET) show showpage\n";
    // Held back until the marker comes: comments only.
    const std::string header_rest = kUel + ")\n%%EndComments\n" + kMarker + "\nshowpage\n";
    const std::string in_comment = "%%Title: (";
    const std::string in_string = "0 0 moveto (";
    std::vector<UelCase> cases = {
        {"in the held header", head + in_comment, header_rest, locked},
        {"in the held header's second block", padTo(head, 8192 - 5, in_comment), header_rest,
         locked},
        {"right after the marker line", spliced, kUel + next_job, locked},
        {"right after the snippet, in a job without a marker", head + kSnippetHere, kUel + next_job,
         locked},
        {"in the second block's string", padTo(spliced, 8192 - 5, in_string), kUel + next_job,
         locked},
        {"followed by one byte", spliced + "showpage\n", kUel + "\n", locked},
        {"followed by one byte, in the next block", padTo(spliced, 4096 - 9, ""), kUel + "\n",
         locked},
        {"after an ESC of its own", spliced + "\x1b", kUel + next_job, locked},
        {"two UELs", spliced + "showpage\n", kUel + kUel, locked},
        {"two UELs apart", spliced, kUel + next_job + kUel, locked},
        // As drivers end jobs, and bytes that are no UEL.
        {"the last 9 bytes", spliced + "showpage\n" + kUel, "", locked},
        {"the last 9 bytes, the first block's last", padTo(spliced, 4096 - 9, "") + kUel, "",
         locked},
        {"the last 9 bytes, across the first block's end", padTo(spliced, 4096 - 4, "") + kUel, "",
         locked},
        {"a UEL cut short at the job's end", spliced + "showpage\n" + kUel.substr(0, 8), "",
         locked},
        {"a UEL cut short, then more",
         spliced + "(" + kUel.substr(0, 5) + ") show\n" + kUel.substr(0, 8) + "Y\n", "", locked},
        {"a UEL cut short across the first block's end, then more",
         padTo(spliced, 4096 - 4, "") + kUel.substr(0, 8) + "Y", "", locked},
        // Held without a lock; locked by its queue.
        {"a Sample Print job", spliced, kUel + next_job,
         expectedSnippet("Sample Print", {"alice", "", "", ""}, "\n"),
         "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=alice"},
        {"on a queue that asks for the PIN, typed at printing",
         spliced,
         kUel + next_job,
         expectedSnippet("Locked Print", {"alice", "", "2580", ""}, "\n"),
         "",
         {"DEVICE_URI=joblog:socket://printer.example", "AUTH_INFO_REQUIRED=password",
          "AUTH_PASSWORD=2580"}},
        {"on a queue that asks for the PIN, the job's own password",
         spliced,
         kUel + next_job,
         expectedSnippet("Locked Print", {"alice", "", "4711", ""}, "\n"),
         "com.zelvo.pm.Password=4711",
         {"DEVICE_URI=joblog:socket://printer.example", "AUTH_INFO_REQUIRED=password"}},
        // Printed in the open anyway, and may be PJL of its own.
        {"a Normal job", spliced + kUel + next_job, "",
         expectedSnippet("Normal", {"alice", "", "", ""}, "\n"), kNormalOptions},
        {"a Normal job without a marker", head + kUel + next_job, "", "", kNormalOptions},
    };
    // Cut by the end of a block, of the held header or of the job's body,
    // at each of its bytes.
    for (size_t k = 0; k <= 9; ++k) {
        const std::string at = "at 4096-" + std::to_string(k);
        cases.push_back(
            {"in the held header " + at, padTo(head, 4096 - k, in_comment), header_rest, locked});
        cases.push_back(
            {"in a string " + at, padTo(spliced, 4096 - k, in_string), kUel + next_job, locked});
    }
    // A job that went through the filter before goes on as it came, up to
    // the UEL.
    std::string carried = locked;
    for (size_t at; (at = carried.find("STAMP")) != std::string::npos;)
        carried.replace(at, 5, "202401010000");
    cases.push_back(
        {"a job that carries its lock", head + carried + kMarker + "\n", kUel + next_job, ""});
    return cases;
}

TEST(FilterRun, AHeldJobStopsAtAPjlEndOfJobWithMoreAfterIt) {
    for (const UelCase& c : uelCases()) {
        SCOPED_TRACE(c.name);
        std::string job = c.sent + c.rest;
        std::string expected = c.sent;
        size_t at = c.sent.find(kSnippetHere);
        if (at != std::string::npos) {
            job.erase(at, kSnippetHere.size());
            expected.replace(at, kSnippetHere.size(), c.snippet);
        }
        FilterRun run{c.options, job};
        run.env = c.env;
        FilterResult result = runFilter(run);
        EXPECT_EQ(result.status, c.rest.empty() ? 0 : 1);
        EXPECT_EQ(result.err, c.rest.empty() ? "" : kPjlEndOfJob);
        EXPECT_TRUE(withoutTimeStamps(result.out) == withoutTimeStamps(expected))
            << testing::PrintToString(withoutTimeStamps(result.out).substr(0, 400)) << "\n...\n"
            << testing::PrintToString(
                   result.out.substr(std::max<size_t>(result.out.size(), 80) - 80));
    }
}

TEST(FilterRun, ReadsTheJobFromTheFileArgument) {
    std::string job = "%!PS\n%%BeginProlog\nshowpage\n";
    FilterResult result = runFilter({kOptions, job, /*job_as_file=*/true});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(withoutTimeStamps(result.out),
              "%!PS\n" + snippet("\n") + "%%BeginProlog\nshowpage\n");
}

TEST(FilterRun, MissingInputFileWritesNothingAndFails) {
    FilterResult result =
        runFilterWithArguments({"joblogfilter", "1", "u", "t", "1", "", "/nonexistent/job.ps"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "ERROR: Cannot open the job file /nonexistent/job.ps: No such file or directory\n");
}

TEST(FilterRun, TooFewArgumentsPrintUsage) {
    FilterResult result = runFilterWithArguments({"joblogfilter", "1", "u", "t", "1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Usage: joblogfilter job-id user title copies options [file]\n");
}

TEST(FilterRun, StandardAttributesBuildALockedPrintJob) {
    std::string job = "%!PS\n%%BeginProlog\n";
    EXPECT_EQ(splicedOutput(job,
                            "job-accounting-user-id=bob job-account-id=0042 job-password=9999 "
                            "job-password-encryption=none"),
              "%!PS\n" + expectedSnippet("Locked Print", {"bob", "0042", "9999", ""}, "\n") +
                  "%%BeginProlog\n");
}

TEST(FilterRun, FullOutputDeviceFails) {
    for (size_t size : {size_t(100), size_t(1) << 20}) {
        SCOPED_TRACE(size);
        FilterRun run{kOptions, "%!PS\n%%BeginProlog\n" + filler(size)};
        run.stdout_path = "/dev/full";
        FilterResult result = runFilter(run);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(
            result.err,
            "ERROR: Cannot pass the job on to the printer's backend: No space left on device\n");
    }
}

TEST(FilterRun, ClosedDownstreamIsAWriteFailure) {
    int job_pipe[2];
    int out_pipe[2];
    ASSERT_EQ(pipe(job_pipe), 0);
    ASSERT_EQ(pipe(out_pipe), 0);
    int err_fd = open("/tmp", O_TMPFILE | O_RDWR, 0600);
    ASSERT_GE(err_fd, 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(job_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_fd, 2);
        close(job_pipe[1]);
        close(out_pipe[0]);
        execl(JOBLOGFILTER_PATH, "joblogfilter", "1", "u", "t", "1", "",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(job_pipe[0]);
    close(out_pipe[1]);
    close(out_pipe[0]);        // nobody reads the filter's output
    signal(SIGPIPE, SIG_IGN);  // the filter may stop reading its job early
    std::string job = "%!PS\n" + filler(1 << 20);
    (void)!write(job_pipe[1], job.data(), job.size());
    close(job_pipe[1]);

    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    char err[200] = {};
    (void)!pread(err_fd, err, sizeof(err) - 1, 0);
    close(err_fd);
    EXPECT_STREQ(err, "ERROR: Cannot pass the job on to the printer's backend: Broken pipe\n");
}

TEST(FilterRun, TimeStampIsTheClientsWallClock) {
    // The machine runs in one zone, the client sent another.
    FilterRun run{"com.zelvo.pm.TimeZone=JST-9 com.zelvo.pm.UserID=a", "%%BeginProlog\n"};
    run.env = {"TZ=America/Los_Angeles"};
    time_t before = std::time(nullptr);
    FilterResult result = runFilter(run);
    time_t after = std::time(nullptr);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.find("(" + stampIn("JST-9", before) + ")") != std::string::npos ||
                result.out.find("(" + stampIn("JST-9", after) + ")") != std::string::npos)
        << result.out << " is not stamped with the time in JST-9";
}

}  // namespace
