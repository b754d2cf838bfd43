/*
 * Runs the built filter as CUPS would: runFilter builds the argument list from a FilterRun,
 * delivers the job on standard input or in a temporary file named as an extra argument, and hands
 * both to RunProcess; runFilterWithArguments passes its arguments through unchanged.
 */
#include "FilterProcess.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

FilterResult runFilter(const FilterRun& run) {
    std::vector<std::string> arguments = {"joblogfilter", "42", run.user,
                                          run.title,      "1",  run.options};
    ProcessSetup setup;
    setup.environment = run.env;
    setup.outputPath = run.stdout_path;

    std::string job_path;
    if (run.job_as_file) {
        char path[] = "/tmp/joblogfilter-jobXXXXXX";
        // mkstemp fills in the XXXXXX and creates the file; its descriptor is closed because the
        // ofstream reopens the file by name.
        close(mkstemp(path));
        job_path = path;
        std::ofstream(job_path, std::ios::binary) << run.job;
        arguments.push_back(job_path);
    } else {
        setup.input = run.job;
    }

    if (run.stdout_closed) {
        // The shell closes it and becomes the filter.
        arguments[0] = JOBLOGFILTER_PATH;
        // sh takes the filter's path as $0 and the rest as $@, so the exec runs the filter with
        // standard output already closed.
        arguments.insert(arguments.begin(), {"sh", "-c", "exec \"$0\" \"$@\" >&-"});
    }
    FilterResult result =
        RunProcess(run.stdout_closed ? "/bin/sh" : JOBLOGFILTER_PATH, arguments, setup);
    if (!job_path.empty()) std::remove(job_path.c_str());
    return result;
}

FilterResult runFilterWithArguments(const std::vector<std::string>& arguments) {
    return RunProcess(JOBLOGFILTER_PATH, arguments);
}
