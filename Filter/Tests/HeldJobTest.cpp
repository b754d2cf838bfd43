// Held jobs: nothing of them reaches the printer without the snippet, and no
// line of code goes ahead of it. A marker counts only at a line head after
// comments and blank lines alone (a comment ends at a form feed too, as in
// PostScript); a job without such a marker that begins "%!" gets the snippet
// after its first line, with that line's line end (LF after a form feed); any
// other job is not written at all, and neither is one that fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FilterProcess.h"

namespace {

const std::string kLocked =
    "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234";
const std::string kNotHoldable =
    "ERROR: A Locked Print job must be PostScript with a first line beginning %! to be held; "
    "nothing was printed\n";

std::string lockedSnippet(const std::string& lf) {
    return expectedSnippet("Locked Print", {"alice", "", "1234", ""}, lf);
}

// Code that prints a page, as a job might put it after a form feed.
const std::string kSecretPage = "72 700 moveto (SECRET) show showpage";

// Comment lines of 80 bytes each.
std::string commentLines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "%" + std::string(78, 'x') + "\n";
    return text;
}

std::string lines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "0 0 moveto (page text line " + std::to_string(i) + ") show\n";
    return text;
}

struct HeldCase {
    std::string name;
    std::string before;  // the job up to where the snippet goes
    std::string after;   // the job from there
    std::string lf;      // the snippet's line end; "" when the job cannot be held
};

// A job whose "%%BeginProlog" stands inside a string that spans offset
// `offset`, so that it begins a block but no line.
std::string midLineMarkerJob(size_t offset) {
    std::string job = "%!PS\n10 20 moveto (";
    job += std::string(offset - job.size(), '-');
    return job + "%%BeginProlog appears here) show\nshowpage\n";
}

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
        {"a marker after comments and blank lines",
         "%!PS-Adobe-3.0\n%%Title: t\n\n%%EndComments\r\n", "%%BeginProlog\nshowpage\n", "\n"},
        {"a marker after a comment that fills blocks", "%!PS\n%" + std::string(9000, 'c') + "\n",
         "%%BeginProlog\nshowpage\n", "\n"},
        {"code before the marker", "%!PS\n", "0 0 moveto\n%%BeginProlog\nshowpage\n", "\n"},
        {"code blocks before the marker", "%!PS\n", lines(300) + "%%BeginProlog\nshowpage\n", "\n"},
        {"pages before an embedded document's marker", "%!PS-Adobe-3.0\n",
         "%%Pages: 2\n%%EndComments\n%%Page: 1 1\n" + lines(3) +
             "showpage\n%%Page: 2 2\n%%BeginDocument: logo.eps\n%!PS-Adobe-3.0 EPSF-3.0\n"
             "%%BeginProlog\n/logo {} def\n%%EndProlog\n%%EndDocument\nshowpage\n",
         "\n"},
        {"code before the marker, not PostScript", "",
         "garbage\n" + lines(200) + "%%BeginProlog\nshowpage\n", ""},
        {"a marker mid-line at offset 4096", "%!PS\n", midLineMarkerJob(4096).substr(5), "\n"},
        {"a marker mid-line at offset 8192", "%!PS\n", midLineMarkerJob(8192).substr(5), "\n"},
        {"not PostScript", "", "showpage\n", ""},
        {"a blank before %!", "", " %!PS\nshowpage\n", ""},
        {"an empty line first", "", "\n%!PS\nshowpage\n", ""},
        {"no line end at all", "", "%!PS showpage", ""},
        {"no line end in many blocks", "", long_line, ""},
        {"an empty job", "", "", ""},
        {"a comment first, then code", "", "%%Title: t\nshowpage\n%%BeginProlog\n", ""},
        {"a lone %", "", "%", ""},
        // A form feed ends a comment: what follows it on the line is code.
        {"code after a form feed in a comment", "%!PS-Adobe-3.0\n",
         "%%Title: Q3\f" + kSecretPage + "\n%%BeginProlog\nshowpage\n", "\n"},
        {"code after a form feed, CR lines", "%!PS-Adobe-3.0\r",
         "%%Title: Q3\f" + kSecretPage + "\r%%BeginProlog\rshowpage\r", "\r"},
        {"code after a form feed, CR LF lines", "%!PS-Adobe-3.0\r\n",
         "%%Title: Q3\f" + kSecretPage + "\r\n%%BeginProlog\r\nshowpage\r\n", "\r\n"},
        {"a first line that ends in a form feed", "%!PS\f", kSecretPage + "\n", "\n"},
        {"a first line that ends in a form feed, then CR LF", "%!PS\f",
         "\r\n" + kSecretPage + "\r\n", "\n"},
        {"a form feed as a block's first byte", "%!PS\n",
         "%" + std::string(4096 - 6, 'c') + "\f" + kSecretPage + "\n%%BeginProlog\n", "\n"},
        {"a form feed as a block's last byte", "%!PS\n",
         "%" + std::string(4096 - 7, 'c') + "\f" + kSecretPage + "\n%%BeginProlog\n", "\n"},
        {"a comment and a blank page of form feeds before the marker",
         "%!PS\n%%Title: t\f%%Creator: x\f\f\n", "%%BeginProlog\nshowpage\n", "\n"},
    };
}

TEST(HeldJob, TheSnippetComesBeforeAnyPageOrNothingIsWritten) {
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
        EXPECT_TRUE(withoutTimeStamps(result.out) == c.before + lockedSnippet(c.lf) + c.after)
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

// A held job that fails sends nothing: its snippet is built before any of
// its bytes go out, wherever the snippet would have gone.
TEST(HeldJob, AHeldJobThatFailsSendsNothing) {
    const std::string comments = "%!PS\n%%Title: t\n" + std::string(6000, '%') + "\n";
    const struct {
        const char* name;
        std::string options;
        std::string job;
        std::string err;
    } cases[] = {
        {"no password, at the marker", "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice",
         comments + "%%BeginProlog\nshowpage\n",
         "ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; print it again "
         "with one\n"},
        {"no password, after the first line",
         "com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice", "%!PS\n" + lines(200),
         "ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; print it again "
         "with one\n"},
        {"no user ID from any source, after comments only",
         "com.zelvo.pm.JobType=PausedPrint com.zelvo.pm.FileName=f", comments,
         "ERROR: A Paused Print job needs a user ID in com.zelvo.pm.UserID; print it again "
         "with one\n"},
        {"an encrypted PIN, at the marker",
         "job-accounting-user-id=bob job-password=6b86b273ff34 job-password-encryption=sha2-256",
         comments + "%%BeginProlog\nrest\n",
         "ERROR: The job-password arrived encrypted; the printer needs the PIN as it was typed\n"},
        {"an encrypted PIN, the marker in the first block",
         "job-accounting-user-id=bob job-password=6b86b273ff34 job-password-encryption=sha2-256",
         "%!PS\n%%Title: confidential\n%%BeginProlog\nrest\n",
         "ERROR: The job-password arrived encrypted; the printer needs the PIN as it was typed\n"},
        {"no password, after comment lines over two blocks",
         "com.zelvo.pm.JobType='Locked Print' com.zelvo.pm.UserID=alice",
         "%!PS\n" + commentLines(80) + "%%BeginProlog\nrest\n",
         "ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; print it again "
         "with one\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterRun run{c.options, c.job};
        run.user = "";  // no requesting user's name to hold the job under
        FilterResult result = runFilter(run);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

// On a queue that prints through the joblog backend and asks for a password,
// the PIN typed at printing holds the job. Without one, or with one the
// model cannot take, the backend holds the job (and says why) and passes
// none of it on: the filter passes nothing on, says nothing, and reads the
// job to its end, so that no filter before it fails.
TEST(HeldJob, APinTypedAtPrintingHoldsTheJobOrTheJobWaitsForIt) {
    const std::string job = "%!PS\n%%BeginProlog\n" + lines(20000);
    const std::vector<std::string> queue = {"DEVICE_URI=joblog:socket://printer.example",
                                            "AUTH_INFO_REQUIRED=username,password"};
    FilterRun typed{"", job};
    typed.env = queue;
    typed.env.insert(typed.env.end(), {"AUTH_USERNAME=bob", "AUTH_PASSWORD=1234"});
    FilterResult locked = runFilter(typed);
    EXPECT_EQ(locked.status, 0) << locked.err;
    EXPECT_TRUE(withoutTimeStamps(locked.out) ==
                "%!PS\n" + expectedSnippet("Locked Print", {"bob", "", "1234", ""}, "\n") +
                    "%%BeginProlog\n" + lines(20000));

    // The job comes through a pipe, as from the filter before this one,
    // which must be able to write all of it.
    char job_path[] = "/tmp/joblog-waiting-jobXXXXXX";
    close(mkstemp(job_path));
    std::ofstream(job_path, std::ios::binary) << job;
    const std::string ppd = "PPD=" + std::string(FILTER_FIXTURES_DIR) + "/joblog-mf6200.ppd";
    const std::vector<std::vector<std::string>> waiting = {
        {"AUTH_PASSWORD="},
        {"AUTH_USERNAME=bob"},
        {ppd, "AUTH_PASSWORD=98765x"},
        {ppd, "AUTH_PASSWORD=123"},
        {ppd, "AUTH_PASSWORD=123456789"},
    };
    for (const auto& answers : waiting) {
        SCOPED_TRACE(answers.back());
        ProcessSetup setup;
        setup.environment = queue;
        setup.environment.insert(setup.environment.end(), answers.begin(), answers.end());
        ProcessResult result =
            RunProcess("/bin/bash",
                       {"bash", "-c",
                        "cat \"$1\" | \"$0\" 42 alice report 1 com.zelvo.pm.JobType=SamplePrint; "
                        "echo \"writer=${PIPESTATUS[0]} filter=${PIPESTATUS[1]}\" >&2",
                        JOBLOGFILTER_PATH, job_path},
                       setup);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "writer=0 filter=0\n");
    }
    std::remove(job_path);
}

// A job type name that names no type: a Normal job with one warning line,
// unless the job carries a password, which says it was meant to be held.
// A job that must be locked (its options or its queue ask for it) and
// carries a snippet of this filter's goes through as it is only where that
// snippet locks it; otherwise nothing of it is printed. A copied request
// must not unlock a confidential job, nor account it to whoever it names.
TEST(HeldJob, ACarriedSnippetNeverUnlocksAJob) {
    const SnippetValues carol = {"carol", "9999", "", "q3"};
    SnippetValues carol_locked = carol;
    carol_locked.password = "5555";
    const struct {
        const char* name;
        std::string snippet;
        bool locks;
    } carried[] = {
        {"user information alone", expectedSnippet("Normal", carol, "\n"), false},
        {"Sample Print", expectedSnippet("Sample Print", carol, "\n"), false},
        {"Paused Print", expectedSnippet("Paused Print", carol, "\r\n"), false},
        {"Saved Print without a password", expectedSnippet("Saved Print", carol, "\n"), false},
        {"Locked Print", expectedSnippet("Locked Print", carol_locked, "\r"), true},
        {"Document Server", expectedSnippet("Document Server", carol_locked, "\n"), true},
        {"Save Document Print", expectedSnippet("Save Document Print", carol_locked, "\n"), true},
    };
    const std::vector<std::string> no_env;
    const std::vector<std::string> pin_queue = {"DEVICE_URI=joblog:socket://printer.example",
                                                "AUTH_INFO_REQUIRED=username,password"};
    const struct {
        const char* name;
        std::string options;
        std::vector<std::string> env;
        bool asks_for_lock;
    } jobs[] = {
        {"Locked Print with a password", kLocked, no_env, true},
        {"a Job PIN", "job-password=1234", no_env, true},
        {"a password and no job type", "com.zelvo.pm.Password=1234", no_env, true},
        {"a stored job with a password",
         "com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.Password=1234 com.zelvo.pm.FileName=f",
         no_env, true},
        {"a password over Sample Print on a queue that asks for the PIN",
         "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.Password=1234", pin_queue, true},
        {"Sample Print", "com.zelvo.pm.JobType=SamplePrint", no_env, false},
        {"a stored job without a password",
         "com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.FileName=f", no_env, false},
    };
    for (const auto& c : carried) {
        // The stamps as a scheduler before this one wrote them.
        std::string snippet = c.snippet;
        for (size_t at; (at = snippet.find("STAMP")) != std::string::npos;)
            snippet.replace(at, 5, "202401010000");
        const std::string job =
            "%!PS-Adobe-3.0\n%%Title: q3\n" + snippet + "%%BeginProlog\n" + kSecretPage + "\n";
        for (const auto& j : jobs) {
            SCOPED_TRACE(std::string(j.name) + ", carrying " + c.name);
            FilterRun run{j.options, job};
            run.env = j.env;
            FilterResult result = runFilter(run);
            if (j.asks_for_lock && !c.locks) {
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.err, kUnlockedSnippet);
                EXPECT_EQ(result.out, "");
            } else {
                EXPECT_EQ(result.status, 0) << result.err;
                EXPECT_TRUE(result.out == job) << testing::PrintToString(result.out);
            }
        }
    }
}

// Whether a carried snippet locks is told from the whole of its lock
// request, however the job falls into blocks; one that a block cannot hold
// whole from the snippet's start locks nothing.
TEST(HeldJob, ALockRequestIsReadWholeAcrossBlocks) {
    SnippetValues alice = {"alice", "", "1234", ""};
    std::string snippet = expectedSnippet("Locked Print", alice, "\n");
    for (size_t at; (at = snippet.find("STAMP")) != std::string::npos;)
        snippet.replace(at, 5, "202401010000");
    const size_t user_info = snippet.find("cleartomark\n") + 12;
    for (size_t offset : {size_t{100}, 4096 - snippet.size(), 4096 - snippet.size() + 1,
                          4096 - user_info, 4096 - user_info - 1, size_t{4096}}) {
        SCOPED_TRACE("the snippet at " + std::to_string(offset));
        std::string head = "%!PS\n";
        head += "%" + std::string(offset - head.size() - 2, 'c') + "\n";
        const std::string job = head + snippet + "%%BeginProlog\n" + kSecretPage + "\n";
        FilterResult result = runFilter({kLocked, job});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.out == job);
    }
    // A user ID that leaves the lock request no room in one block.
    alice.user_id = std::string(4000, 'a');
    std::string long_snippet = expectedSnippet("Locked Print", alice, "\n");
    for (size_t at; (at = long_snippet.find("STAMP")) != std::string::npos;)
        long_snippet.replace(at, 5, "202401010000");
    const std::string job = "%!PS\n" + long_snippet + "%%BeginProlog\n" + kSecretPage + "\n";
    FilterResult result = runFilter({kLocked, job});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, kUnlockedSnippet);
    EXPECT_EQ(result.out, "");
}

// The joblog backend passes a job of many documents through the filter
// again, the first document filtered by the queue's own filters with the
// PIN typed at printing: that request stands, byte for byte. Any other one
// the PIN could not change: the job stops rather than print without it.
TEST(HeldJob, ACarriedLockStandsWithThePinTypedAtPrintingOnly) {
    const std::string pin_error =
        "ERROR: The job carries the Job Log request of the scheduler it came from; the PIN typed "
        "at printing cannot lock it\n";
    const auto carried = [](const char* type, const std::string& password,
                            const std::string& lf = "\n") {
        std::string snippet = expectedSnippet(type, {"alice", "", password, "f"}, lf);
        for (size_t at; (at = snippet.find("STAMP")) != std::string::npos;)
            snippet.replace(at, 5, "202401010000");
        return snippet;
    };
    const std::string head = "%!PS-Adobe-3.0\n%%Title: q3\n";
    // A job whose lock's password the first block's end cuts after two
    // digits.
    const std::string lock = carried("Locked Print", "2580");
    const size_t password_at = lock.find("(2580)") + 1;
    const std::string cut =
        head + "%" + std::string(4096 - 2 - password_at - head.size() - 2, 'c') + "\n";
    const struct {
        const char* name;
        std::string before;  // the job up to its snippet
        std::string snippet;
        std::string pin;  // typed at printing
        bool stands;
    } cases[] = {
        {"Locked Print, the same PIN", head, lock, "2580", true},
        {"Locked Print with CR LF, the same PIN", head, carried("Locked Print", "2580", "\r\n"),
         "2580", true},
        {"Document Server, the same PIN", head, carried("Document Server", "2580"), "2580", true},
        {"Saved Print, the same PIN", head, carried("Saved Print", "2580"), "2580", true},
        {"Save Document Print, the same PIN", head, carried("Save Document Print", "2580"), "2580",
         true},
        {"the same PIN across a block's end", cut, lock, "2580", true},
        {"another PIN", head, lock, "2581", false},
        {"another PIN across a block's end", cut, lock, "2581", false},
        {"the PIN's first digits", head, lock, "258", false},
        {"a digit more", head, lock, "25800", false},
        {"user information alone", head, carried("Normal", ""), "2580", false},
        {"Sample Print", head, carried("Sample Print", ""), "2580", false},
        {"Saved Print without a password", head, carried("Saved Print", ""), "2580", false},
        // Without a PPD the model takes any PIN; it stands as the snippet
        // writes it, escaped, and only so.
        {"a PIN the escaping changes", head, carried("Locked Print", "1\\(2\\)\\\\3\\301"),
         "1(2)\\3\xc1", true},
        {"a PIN that is another's escaped form", head,
         carried("Locked Print", "1\\(2\\)\\\\3\\301"), "1\\(2\\)\\\\3\\301", false},
        {"a digit written as an escape", head, carried("Locked Print", "\\062580"), "2580", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = c.before + c.snippet + "%%BeginProlog\n" + kSecretPage + "\n";
        FilterRun run{"", job};
        run.env = {"DEVICE_URI=joblog:socket://printer.example",
                   "AUTH_INFO_REQUIRED=username,password", "AUTH_USERNAME=alice",
                   "AUTH_PASSWORD=" + c.pin};
        FilterResult result = runFilter(run);
        if (c.stands) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(result.out == job) << testing::PrintToString(result.out.substr(0, 300));
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, pin_error);
            EXPECT_EQ(result.out, "");
        }
    }
}

TEST(HeldJob, AnUnknownJobTypeIsNamed) {
    const std::string job = "%!PS\n%%BeginProlog\nshowpage\n";
    const struct {
        std::string options;
        int status;
        std::string err;
    } cases[] = {
        {"com.zelvo.pm.JobType=Lockd com.zelvo.pm.UserID=alice", 0,
         "WARNING: Unknown com.zelvo.pm.JobType \"Lockd\"; the job prints as Normal Print\n"},
        {"com.zelvo.pm.JobType=Locked Print com.zelvo.pm.UserID=alice", 0,
         "WARNING: Unknown com.zelvo.pm.JobType \"Locked\"; the job prints as Normal Print\n"},
        {"com.zelvo.pm.JobType=Lockd com.zelvo.pm.Password=1234", 1,
         "ERROR: Unknown com.zelvo.pm.JobType \"Lockd\" on a job with a password; print it again "
         "with a known type\n"},
        {"com.zelvo.pm.JobType=Lockd job-password=1234", 1,
         "ERROR: Unknown com.zelvo.pm.JobType \"Lockd\" on a job with a password; print it again "
         "with a known type\n"},
        {"com.zelvo.pm.JobType=Lockd com.zelvo.pm.Password=Not-Set com.zelvo.pm.UserID=alice", 0,
         "WARNING: Unknown com.zelvo.pm.JobType \"Lockd\"; the job prints as Normal Print\n"},
        {"com.zelvo.pm.JobType=lockedprint com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234", 0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        FilterResult result = runFilter({c.options, job});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        if (c.status != 0) {
            EXPECT_EQ(result.out, "");
        } else if (!c.err.empty()) {
            EXPECT_EQ(withoutTimeStamps(result.out),
                      "%!PS\n" + expectedSnippet("Normal", {"alice", "", "", ""}, "\n") +
                          "%%BeginProlog\nshowpage\n");
        }
    }
}

}  // namespace

// A job of several documents, as joblog hands it over on a queue that asks
// for the PIN: each document after a Control-D (a printer's end of job,
// which pstops writes at each document's end) is locked as the first: it
// carries the request the queue's filters gave it, or gets its own, or the
// job stops there. Without joblog's word the stream is one job.
TEST(HeldJob, EachDocumentOfAJobIsLocked) {
    const std::string snippet = expectedSnippet("Locked Print", {"bob", "", "1234", ""}, "\n");
    // What the queue's filters made of a document: its request, stamped.
    std::string stamped = snippet;
    for (size_t at; (at = stamped.find("STAMP")) != std::string::npos;)
        stamped.replace(at, 5, "202612130600");
    const std::string filtered =
        "%!PS-Adobe-3.0\n" + stamped + "%%BeginProlog\nshowpage\n%%EOF\n\x04";
    const std::string raw_ps = "%!PS\n%%BeginProlog\n" + kSecretPage + "\n";
    const std::string raw_text = "Dear colleagues,\n";
    const struct {
        std::string name;
        bool documents;  // joblog said the job has several
        std::string job;
        std::string out;
        std::string err;
    } cases[] = {
        {"two filtered documents", true, filtered + filtered, filtered + filtered, ""},
        {"a raw PostScript document after a filtered one", true, filtered + raw_ps,
         filtered + "%!PS\n" + snippet + "%%BeginProlog\n" + kSecretPage + "\n", ""},
        {"blank lines between them", true, filtered + "\r\n\n" + raw_ps,
         filtered + "\r\n\n%!PS\n" + snippet + "%%BeginProlog\n" + kSecretPage + "\n", ""},
        {"a raw PostScript document first", true, raw_ps + "\x04" + filtered,
         "%!PS\n" + snippet + "%%BeginProlog\n" + kSecretPage + "\n\x04" + filtered, ""},
        {"a raw document that is no PostScript", true, filtered + raw_text, filtered,
         "ERROR: A Locked Print job must be PostScript with a first line beginning %! to be "
         "held; nothing was printed\n"},
        {"a PJL job after a filtered one", true, filtered + "\x1b%-12345X@PJL JOB\n" + raw_ps,
         filtered,
         "ERROR: A Locked Print job must be PostScript with a first line beginning %! to be "
         "held; nothing was printed\n"},
        {"one stream without joblog's word", false, filtered + raw_ps, filtered + raw_ps, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterRun run{"", c.job};
        run.env = {"DEVICE_URI=joblog:socket://printer.example",
                   "AUTH_INFO_REQUIRED=username,password", "AUTH_USERNAME=bob",
                   "AUTH_PASSWORD=1234"};
        if (c.documents) run.env.push_back("JOBLOG_DOCUMENTS=2");
        FilterResult result = runFilter(run);
        EXPECT_EQ(result.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_TRUE(withoutTimeStamps(result.out) == withoutTimeStamps(c.out))
            << withoutTimeStamps(result.out);
    }
}
