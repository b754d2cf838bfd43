// Runs the built joblogfilter as CUPS does: six or seven arguments, the job on
// standard input or in a file, and collects what it writes and its status.
#ifndef JOBLOG_FILTERPROCESS_H
#define JOBLOG_FILTERPROCESS_H

#include <string>
#include <vector>

#include "ExpectedOutput.h"
#include "ProcessRunner.h"

using FilterResult = ProcessResult;

struct FilterRun {
    std::string options{};           // argv[5]
    std::string job{};               // the job's bytes
    bool job_as_file = false;        // argv[6] names a file holding the job, else stdin
    std::vector<std::string> env{};  // extra NAME=value entries
    std::string stdout_path{};       // write standard output here instead of capturing it
    bool stdout_closed = false;      // start the filter with its standard output closed
    std::string user = "alice";      // argv[2], the requesting user
    std::string title = "report";    // argv[3], the job's title
};

FilterResult runFilter(const FilterRun& run);

// Runs the filter with exactly these arguments (argv[0] included), stdin empty.
FilterResult runFilterWithArguments(const std::vector<std::string>& arguments);

#endif
