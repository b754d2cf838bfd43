// A job record made from an options argument, as CUPS would start the filter.
#ifndef JOBLOG_JOBINFOFIXTURE_H
#define JOBLOG_JOBINFOFIXTURE_H

#include <memory>
#include <string>

#include "JobInfo.h"

struct JobInfoDeleter {
    void operator()(JobInfo* job_info) const { DisposeJobInfo(job_info); }
};
using JobInfoPtr = std::unique_ptr<JobInfo, JobInfoDeleter>;

// requesting_user is argv[2]; "" as from a filter run by hand without one.
// The record borrows it: it must outlive the record.
inline JobInfoPtr jobWithOptions(const std::string& options,
                                 const char* requesting_user = "alice") {
    const char* argv[] = {"joblogfilter", "7", requesting_user, "title", "1", options.c_str()};
    return JobInfoPtr(CreateJobInfo(6, argv));
}

// The same job on a queue with this PPD (a file of Fixtures/, or "" for none).
inline JobInfoPtr jobOnQueue(const std::string& options, const std::string& ppd) {
    JobInfoPtr job = jobWithOptions(options);
    if (!ppd.empty())
        loadQueueDefaults(job.get(), (std::string(FILTER_FIXTURES_DIR) + "/" + ppd).c_str());
    return job;
}

#endif
