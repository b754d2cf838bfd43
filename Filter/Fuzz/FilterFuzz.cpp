// The filter's whole splice in one process: the first line of the input is
// the options argument, the rest the job. Beyond the sanitizers, the output
// must be the job with exactly one snippet where the splice model puts it (or
// the job unchanged: a Normal job without a marker, a job that carries the
// filter's snippet at its first code, and a lock where the job must be
// locked), or the documented error:
// status 1 with nothing of a Normal job past the snippet's place, and nothing
// at all of a held job; but a held job (or one that must be locked) with a
// PJL end of job that has more after it goes out up to there and no further.
// The error line is checked too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Exception.h"
#include "ExpectedOutput.h"
#include "FuzzCheck.h"
#include "InsertString.h"
#include "JobInfo.h"
#include "SpliceInProcess.h"
#include "SpliceModel.h"

namespace {

// The snippet of a job that was spliced, with this line end. Building it
// again records nothing: it was built once already.
std::string expectedSnippet(const JobInfo* job_info, const std::string& options, const char* lf) {
    size_t size = insertStringSizeForJob(job_info, options.c_str());
    std::string buffer(size, '\0');
    int built = getInsertStringWithLinefeed(job_info, &buffer[0], size, lf);
    FUZZ_CHECK(built == 0 && err_no == 0,
               "a spliced job's snippet builds again, recording nothing");
    return withoutTimeStamps(buffer.c_str());
}

void checkErrorLine(const JobInfo* job_info) {
    char line[160];
    ErrorJob job = {getJobType(job_info), job_info->values.pin_min_digits,
                    job_info->values.pin_max_digits};
    formatErrorLine(line, sizeof(line), &job);
    std::string text(line);
    FUZZ_CHECK(text.rfind("ERROR: ", 0) == 0 && text.find("ERROR:", 1) == std::string::npos,
               "one ERROR: at the start");
    FUZZ_CHECK(text.size() < 150 && text.find('\n') == std::string::npos, "one short line");
    const char* password = cupsGetOption(OPTION_PASSWORD, job_info->num_options, job_info->options);
    std::string digits = password != nullptr ? password : "";
    if (digits.size() >= 4 && digits.find_first_not_of("0123456789") == std::string::npos)
        FUZZ_CHECK(text.find(digits) == std::string::npos, "no password in the error line");
}

void checkSpliced(const JobInfo* job_info, const std::string& options, const std::string& job,
                  const InProcessSplice& run, size_t at, const std::string& first_line_end) {
    FUZZ_CHECK(run.out.size() > job.size(), "a snippet was added");
    FUZZ_CHECK(run.out.compare(0, at, job, 0, at) == 0, "the job before the snippet is unchanged");
    size_t inserted = run.out.size() - job.size();
    FUZZ_CHECK(run.out.compare(at + inserted, std::string::npos, job, at, std::string::npos) == 0,
               "the job after the snippet is unchanged");
    std::string snippet = withoutTimeStamps(run.out.substr(at, inserted));
    if (!first_line_end.empty()) {
        FUZZ_CHECK(snippet == expectedSnippet(job_info, options, first_line_end.c_str()),
                   "a held job's request after its first line, with that line's line end");
        return;
    }
    FUZZ_CHECK(snippet == expectedSnippet(job_info, options, "\n") ||
                   snippet == expectedSnippet(job_info, options, "\r") ||
                   snippet == expectedSnippet(job_info, options, "\r\n"),
               "the job type's snippet in front of the marker");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    const std::string options = input.substr(0, newline);
    const std::string job =
        newline == std::string::npos ? std::string() : input.substr(newline + 1);

    const char* argv[] = {"joblogfilter", "1", "fuzzuser", "title", "1", options.c_str()};
    clearError();
    JobInfo* job_info = CreateJobInfo(6, argv);
    FUZZ_CHECK(job_info != nullptr, "the job record is made");

    bool held = getJobType(job_info) != JOB_TYPE_NORMAL_PRINT;
    // Where such a job's output stops; a Normal job's goes on.
    size_t stop =
        held || asksForLock(&job_info->values) ? splice_model::uelStop(job) : std::string::npos;
    // A job that must be locked goes through as it is only where the
    // snippet it carries locks it; otherwise nothing of it is written.
    bool carried = splice_model::carriesSnippet(job);
    bool unlocked = carried && asksForLock(&job_info->values) && !splice_model::carriesLock(job);
    bool done = carried && !unlocked;
    size_t at = held ? splice_model::heldSplicePoint(job) : splice_model::splicePoint(job);
    std::string first_line_end;
    if (held && at != std::string::npos && at != splice_model::splicePoint(job))
        splice_model::firstLine(job, &first_line_end);

    InProcessSplice run = spliceInProcess(job_info, options, job);
    FUZZ_CHECK(run.result >= 0, "the streams open");
    if (done && stop != std::string::npos) {
        FUZZ_CHECK(
            run.result == 1 && err_no == ERR_PJL_END_OF_JOB && run.out == job.substr(0, stop),
            "a job that went through the filter before goes through up to a UEL");
        checkErrorLine(job_info);
    } else if (done) {
        FUZZ_CHECK(run.result == 0 && run.out == job,
                   "a job that went through the filter before goes through unchanged");
    } else if (unlocked) {
        FUZZ_CHECK(run.result == 1 && err_no == ERR_UNLOCKED_SNIPPET && run.out.empty(),
                   "a job that must be locked and carries a snippet without a lock is refused");
        checkErrorLine(job_info);
    } else if (run.result == 1 && err_no == ERR_PJL_END_OF_JOB) {
        FUZZ_CHECK(stop != std::string::npos && at != std::string::npos,
                   "only a job that can go out stops at a UEL with more after it");
        checkErrorLine(job_info);
        // The snippet is built again below, which records nothing.
        clearError();
        if (stop < at)
            FUZZ_CHECK(run.out == job.substr(0, stop), "no request goes out after a UEL");
        else
            checkSpliced(job_info, options, job.substr(0, stop), run, at, first_line_end);
    } else if (run.result == 0) {
        FUZZ_CHECK(err_no == 0, "a job that went out recorded no error");
        FUZZ_CHECK(stop == std::string::npos, "no UEL with more after it went out");
        FUZZ_CHECK(at != std::string::npos || run.out == job,
                   "a job without a snippet is unchanged");
        if (at != std::string::npos) checkSpliced(job_info, options, job, run, at, first_line_end);
    } else {
        FUZZ_CHECK(err_no != 0, "a failure has a cause");
        checkErrorLine(job_info);
        if (at == std::string::npos)
            FUZZ_CHECK(held && err_no == ERR_NOT_HOLDABLE,
                       "only a held job without a place fails there");
        if (held)
            FUZZ_CHECK(run.out.empty(), "nothing of a held job that fails is written");
        else
            FUZZ_CHECK(run.out == job.substr(0, at), "nothing past the snippet's place is written");
    }
    DisposeJobInfo(job_info);
    clearError();
    return 0;
}
