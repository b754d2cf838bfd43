// The filter's one error line on standard error. CUPS shows it as the job's
// and the printer's state message, so it says what went wrong and what to
// do, in one short line, and never carries a password.
#ifndef JOBLOG_EXCEPTION_H
#define JOBLOG_EXCEPTION_H

#include <stddef.h>

#include "JobInfo.h"

#define ERROR_MESSAGE_ENCRYPTED_PASSWORD \
    "The job-password arrived encrypted; the printer needs the PIN as it was typed"

// The line for the recorded error (err_no, error_cause), "ERROR: " and the
// message, without a newline. job_info, when there is one, gives the job type
// and the model's password length the message names.
void formatErrorLine(char* line, size_t size_of_line, const JobInfo* job_info);

// Writes that line and a newline to standard error.
void reportError(const JobInfo* job_info);

// The warning line for a job type name that names no job type, on standard
// error: the job goes on as a Normal job.
void reportUnknownJobType(const char* name);

#endif
