// The filter's splice run inside the calling process, on the job's bytes in
// memory: what the filter's main does between reading its arguments and
// flushing its output, for tests and the fuzz target that run many jobs.
#ifndef JOBLOG_SPLICEINPROCESS_H
#define JOBLOG_SPLICEINPROCESS_H

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "InsertString.h"
#include "JobInfo.h"
#include "Splice.h"

struct InProcessSplice {
    int result = -1;  // spliceJob's result; -1 when the streams could not be opened
    std::string out{};
};

inline InProcessSplice spliceInProcess(const JobInfo* job_info, const std::string& options,
                                       const std::string& job) {
    InProcessSplice run;
    FILE* src = job.empty() ? fopen("/dev/null", "rb")
                            : fmemopen(const_cast<char*>(job.data()), job.size(), "rb");
    char* out = nullptr;
    size_t out_size = 0;
    FILE* dest = open_memstream(&out, &out_size);
    if (src != nullptr && dest != nullptr)
        run.result =
            spliceJob(src, dest, job_info, insertStringSizeForJob(job_info, options.c_str()));
    if (src != nullptr) fclose(src);
    if (dest != nullptr) fclose(dest);
    run.out.assign(out != nullptr ? out : "", out_size);
    free(out);
    return run;
}

#endif
