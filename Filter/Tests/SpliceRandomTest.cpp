// Randomized jobs through the built filter, against a whole-input model of
// where the snippet belongs: the output is the job with the snippet inserted
// at most once, in front of the first marker found at a comparison point;
// a held job's ends in front of a PJL end of job with more after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Exception.h"
#include "FilterProcess.h"
#include "JobInfoFixture.h"
#include "SpliceInProcess.h"
#include "SpliceModel.h"

namespace {

using splice_model::carriesSnippet;
using splice_model::firstLine;
using splice_model::heldSplicePoint;
using splice_model::kMarker;
using splice_model::kUel;
using splice_model::splicePoint;
using splice_model::uelStop;

const SnippetValues kAlice = {"alice", "", "", ""};

std::string snippet(const std::string& lf) {
    return expectedSnippet("Normal", kAlice, lf);
}

std::string sampleSnippet(const std::string& lf) {
    return expectedSnippet("Sample Print", kAlice, lf);
}

std::string randomJob(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        kMarker,
        "%%Begin",
        "Prolog",
        "%%",
        "%",
        "\r",
        "\n",
        "\r\n",
        "\n\n",
        "x",
        "\f",
        "abc ",
        "%%BeginPage",
        // A snippet as the filter writes it: a job that carries one at its
        // first code went through the filter before.
        "mark\n  (a) () (202612131200) {setuserinfo} stopped\ncleartomark\n",
        "mark\r  (b\\)) (1) (202612131200) {setuserinfo} stopped\rcleartomark\r",
        // A PJL end of job, whole, with the printer's next job, or cut short.
        kUel,
        kUel + "@PJL JOB\n",
        kUel.substr(0, 5),
        "\x1b",
    };
    const size_t first_uel_piece = pieces.size() - 4;
    std::uniform_int_distribution<size_t> piece(0, pieces.size());
    std::uniform_int_distribution<size_t> count(0, 60);
    std::uniform_int_distribution<size_t> filler_length(1, 4200);
    std::string job;
    // Half the jobs begin as PostScript does, so that held jobs without a
    // marker are often held after their first line.
    if (random() % 2 == 0) job = "%!PS" + pieces[5 + random() % 3];
    size_t n = count(random);
    for (size_t i = 0; i < n; ++i) {
        size_t which = piece(random);
        // Markers are rare, so that jobs without one and jobs with one deep
        // inside are both common.
        if (which == 0 && random() % 4 != 0) which = 4;
        // So are UELs, so that most held jobs go out whole.
        if (which >= first_uel_piece && which < pieces.size() && random() % 8 != 0) which = 9;
        job += which == pieces.size() ? std::string(filler_length(random), 'f') : pieces[which];
    }
    return job;
}

// The output of a job that is spliced at `at` is the job with one snippet
// there; `expected` lists the snippets (with their stamps as "(STAMP)") that
// may stand there. The job's own bytes are compared as they are: a job may
// carry stamps of its own.
void expectSplicedAt(const std::string& job, const std::string& out, size_t at,
                     const std::vector<std::string>& expected) {
    ASSERT_GE(out.size(), job.size());
    ASSERT_EQ(out.compare(0, at, job, 0, at), 0) << "the job before the snippet changed";
    std::string inserted = withoutTimeStamps(out.substr(at, out.size() - job.size()));
    ASSERT_NE(std::find(expected.begin(), expected.end(), inserted), expected.end())
        << "at " << at << ": " << testing::PrintToString(inserted);
    ASSERT_EQ(out.substr(at + out.size() - job.size()), job.substr(at))
        << "the job after the snippet changed";
}

TEST(SpliceRandom, SnippetInsertedAtMostOnceBeforeTheFirstMarker) {
    const unsigned seed = 20261211;
    std::mt19937 random(seed);
    for (int iteration = 0; iteration < 300; ++iteration) {
        std::string job = randomJob(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", job " + std::to_string(iteration) + ": " +
                     testing::PrintToString(job.substr(0, 200)));

        FilterResult result = runFilter({"com.zelvo.pm.UserID=alice", job});
        ASSERT_EQ(result.status, 0) << result.err;

        size_t at = splicePoint(job);
        if (at == std::string::npos || carriesSnippet(job)) {
            ASSERT_EQ(result.out, job);
            continue;
        }
        expectSplicedAt(job, result.out, at, {snippet("\n"), snippet("\r"), snippet("\r\n")});
    }
}

// Held jobs run through the splice inside the test process (the built
// filter's driver around it is the same for every job type, and the first
// test drives it): many jobs in little time.
TEST(SpliceRandom, HeldJobsNeverGoOutWithoutTheirRequest) {
    const unsigned seed = 20261212;
    std::mt19937 random(seed);
    const std::string options = "com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=alice";
    JobInfoPtr job_info = jobWithOptions(options);
    for (int iteration = 0; iteration < 1000; ++iteration) {
        std::string job = randomJob(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", job " + std::to_string(iteration) + ": " +
                     testing::PrintToString(job.substr(0, 200)));

        err_no = 0;
        InProcessSplice result = spliceInProcess(job_info.get(), options, job);
        // What goes out of a job that goes out at all: up to a UEL with more
        // after it, with the error that says so.
        size_t stop = uelStop(job);
        const std::string sent = job.substr(0, stop);
        const int status = stop == std::string::npos ? 0 : 1;
        const int error = stop == std::string::npos ? 0 : ERR_PJL_END_OF_JOB;
        if (carriesSnippet(job)) {
            ASSERT_EQ(result.result, status) << "error " << err_no;
            ASSERT_EQ(err_no, error);
            ASSERT_EQ(result.out, sent) << "a job that went through the filter before changed";
            continue;
        }
        size_t at = heldSplicePoint(job);
        if (at == std::string::npos) {
            ASSERT_EQ(result.result, 1);
            ASSERT_EQ(result.out, "") << "a job that cannot be held went out";
            ASSERT_EQ(err_no, ERR_NOT_HOLDABLE);
            continue;
        }
        ASSERT_EQ(result.result, status) << "error " << err_no;
        ASSERT_EQ(err_no, error);
        const std::string& out = result.out;
        if (stop < at) {
            ASSERT_EQ(out, sent) << "the request went out after a UEL";
        } else if (splicePoint(job) == at) {
            expectSplicedAt(sent, out, at,
                            {sampleSnippet("\n"), sampleSnippet("\r"), sampleSnippet("\r\n")});
        } else {
            std::string line_end;
            firstLine(job, &line_end);
            expectSplicedAt(sent, out, at, {sampleSnippet(line_end)});
        }
    }
}

}  // namespace
