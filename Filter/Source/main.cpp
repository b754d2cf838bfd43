// joblogfilter: a CUPS filter that copies a PostScript job to standard output
// and puts the job-control snippet of the job's type in front of the first line
// that begins with "%%BeginProlog". It holds one block of the job at a time.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "CUPSFilter.h"
#include "Documents.h"
#include "Exception.h"
#include "InsertString.h"
#include "JobInfo.h"
#include "Splice.h"
#include "TimeZone.h"

// Large stream buffers under the 4096-byte blocks: one system call per 64 KiB
// rather than per block. 64 KiB is what a pipe holds, so each write fills the
// pipe to CUPS's next filter once (larger writes measured slower). glibc
// ignores the size unless it is given the buffer too.
#define STREAM_BUFFER_SIZE (64 * 1024)
static char input_stream_buffer[STREAM_BUFFER_SIZE];
static char output_stream_buffer[STREAM_BUFFER_SIZE];

static void useClientTimeZone(const JobInfo* job_info);
static ErrorJob errorJobOf(const JobInfo* job_info);
static int checkJobType(const JobInfo* job_info);
static int passJobOn(FILE* src, FILE* dest, const JobInfo* job_info, const char* options_argument);

int main(int argc, char* argv[]) {
    FILE* src = stdin;
    FILE* dest = stdout;
    JobInfo* job_info = nullptr;
    int failed = 1;

    // CUPS asks filters to ignore SIGPIPE; a closed downstream is then a write
    // failure that the job reports.
    signal(SIGPIPE, SIG_IGN);

    if (argc < 6) {
        fputs("Usage: joblogfilter job-id user title copies options [file]\n", stderr);
        return 1;
    }

    // A closed standard output would pass its number on to the next file the
    // filter opens (the job, a held job's temporary file), and the job would
    // go there instead of to the printer.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        recordError(ERR_OUTPUT_CLOSED);
        goto exit;
    }

    // The job comes from the file CUPS names, else from standard input.
    if (argc > 6) {
        src = fopen(argv[6], "rb");
        if (src == nullptr) {
            recordErrorAbout(ERR_OPEN_INPUT, argv[6]);
            goto exit;
        }
    }
    setvbuf(src, input_stream_buffer, _IOFBF, sizeof(input_stream_buffer));
    setvbuf(dest, output_stream_buffer, _IOFBF, sizeof(output_stream_buffer));

    job_info = CreateJobInfo(argc, argv);
    if (job_info == nullptr) {
        recordError(ERR_JOB_INFO);
        goto exit;
    }

    // What the job leaves out, the queue's defaults fill in, as for CUPS's
    // own filters: cupsd names the queue's PPD in the environment, and hands
    // on what the desktop asked the user for at printing.
    loadQueueDefaults(job_info, getenv("PPD"));
    {
        PrintTimeCredentials credentials = printTimeCredentialsOfEnvironment();
        loadPrintTimeCredentials(job_info, &credentials);
    }
    if (checkJobType(job_info) != 0) goto exit;
    useClientTimeZone(job_info);

    if (passJobOn(src, dest, job_info, argv[5]) != 0) goto exit;

    // The last buffered bytes can still fail (a full disk, a closed pipe).
    if (fflush(dest) != 0) {
        recordError(ERR_WRITE_OUTPUT);
        goto exit;
    }
    failed = 0;

exit:
    if (src != nullptr && src != stdin) fclose(src);
    if (failed) {
        ErrorJob job = errorJobOf(job_info);
        reportError(job_info != nullptr ? &job : nullptr);
    }
    DisposeJobInfo(job_info);
    return failed;
}

// A job type name that names no job type prints as a Normal job, with a
// word in the log; but a job that carries a password was meant to be held,
// and printing it in the open is worse than not printing it.
static int checkJobType(const JobInfo* job_info) {
    const char* unknown = unknownJobTypeName(&job_info->values);
    if (unknown == nullptr) return 0;
    if (carriesPassword(&job_info->values)) {
        recordErrorAbout(ERR_UNKNOWN_JOB_TYPE, unknown);
        return 1;
    }
    reportUnknownJobType(unknown);
    return 0;
}

// What the error line names of the job: its type and the model's password
// length. Only for a job record there is.
static ErrorJob errorJobOf(const JobInfo* job_info) {
    if (job_info == nullptr) return ErrorJob{JOB_TYPE_NORMAL_PRINT, 0, 0};
    return ErrorJob{getJobType(job_info), job_info->values.pin_min_digits,
                    job_info->values.pin_max_digits};
}

// The time stamp is the client's wall clock, in the zone the client sent.
// A value that is no POSIX TZ rule could name a file for the C library to
// open (a FIFO would stall the queue): it is left out, and the stamp is in
// the filter's own zone. The value itself stays out of the log.
static void useClientTimeZone(const JobInfo* job_info) {
    const char* time_zone = getClientTimeZone(job_info);
    if (time_zone != nullptr && !applyClientTimeZone(time_zone))
        fputs("WARNING: Ignoring " OPTION_TIME_ZONE
              ", which is no POSIX TZ rule such as JST-9; "
              "the time stamp is in the server's zone\n",
              stderr);
}

// A job that waits for its PIN (it has none, or none the backend takes) is
// held by the joblog backend, which passes none of it on: nothing goes on,
// and the job is read to its end so that no filter before this one fails to
// write it. Any other job goes on with its
// snippet, whose size follows the values it can hold: from the options, the
// queue's defaults and what was typed at printing; each of its documents
// with its own where joblog hands on a job of several.
static int passJobOn(FILE* src, FILE* dest, const JobInfo* job_info, const char* options_argument) {
    if (waitsForPin(&job_info->values)) return discardJob(src);
    size_t size = insertStringSizeForJob(job_info, options_argument);
    if (getenv(JOBLOG_DOCUMENTS) != nullptr) return spliceDocuments(src, dest, job_info, size);
    return spliceJob(src, dest, job_info, size);
}
