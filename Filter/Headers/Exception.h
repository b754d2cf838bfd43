// The run's error: its codes, their recording (the first one recorded wins)
// and the one line on standard error that reports it. CUPS shows that line as
// the job's and the printer's state message, so it says what went wrong and
// what to do, in one short line, and never carries a password.
#ifndef JOBLOG_EXCEPTION_H
#define JOBLOG_EXCEPTION_H

#include <stddef.h>

// Error codes; the first one recorded in a run is the one reported.
#define ERR_JOB_INFO 1
#define ERR_MEMORY 2
#define ERR_OPEN_INPUT 3
#define ERR_READ_INPUT 4
#define ERR_WRITE_OUTPUT 5
#define ERR_NO_OPTION 6
#define ERR_ENCRYPTED_PASSWORD 7
#define ERR_BAD_PASSWORD 8
#define ERR_TEMP_FILE 9
#define ERR_NOT_HOLDABLE 10
#define ERR_UNKNOWN_JOB_TYPE 11
#define ERR_OUTPUT_CLOSED 12
#define ERR_PIN_AFTER_SNIPPET 13
#define ERR_UNLOCKED_SNIPPET 14
#define ERR_PJL_END_OF_JOB 15

extern int err_no;

// What the error line names besides the code: the option or the file it is
// about, and the system's error number when a system call failed. Kept with
// the first error only, like err_no.
typedef struct ErrorCause {
    const char* subject;  // static text or an argument; NULL when none
    int system_error;     // errno right after the failure
} ErrorCause;

extern ErrorCause error_cause;

// Stores error_code in err_no unless an earlier error is already recorded,
// with the current errno as the system's error.
void recordError(int error_code);

// The same, naming the option or the file the error is about.
void recordErrorAbout(int error_code, const char* subject);

// Forgets the recorded error, for a process that runs more than one job (the
// tests, the fuzz target).
void clearError(void);

#define ERROR_MESSAGE_ENCRYPTED_PASSWORD \
    "The job-password arrived encrypted; the printer needs the PIN as it was typed"

// What a line names of the job besides the error: its type, and the
// model's password length (from the queue's PPD; 0 and 0 when unknown).
typedef struct ErrorJob {
    int job_type;
    int password_min_digits;
    int password_max_digits;
} ErrorJob;

// The line for the recorded error (err_no, error_cause), "ERROR: " and the
// message, without a newline. job is NULL where there is no job record yet
// (the line then names a Normal Print job where it names one).
void formatErrorLine(char* line, size_t size_of_line, const ErrorJob* job);

// Writes that line and a newline to standard error.
void reportError(const ErrorJob* job);

// The warning line for a job type name that names no job type, on standard
// error: the job goes on as a Normal job.
void reportUnknownJobType(const char* name);

#endif
