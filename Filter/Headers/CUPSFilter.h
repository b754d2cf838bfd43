// What the filter's driver and its line scanning share: the block and snippet
// sizes, the marker the snippet goes in front of, and the run's error code.
#ifndef JOBLOG_CUPSFILTER_H
#define JOBLOG_CUPSFILTER_H

// Every read asks for one block; the driver never holds more than one.
#define INPUT_BLOCK_SIZE 4096

// The snippet buffer for values of ordinary length; the driver grows it by what
// the options argument could add (see insertStringSize).
#define INSERT_STRING_SIZE 1024

// The snippet goes in front of the first line that begins with this.
#define SEARCH_STRING "%%BeginProlog"

// Results of compareWithSearchString.
#define COMPARE_MISMATCH 0
#define COMPARE_MATCH 1
#define COMPARE_PARTIAL 2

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

// Forgets a recorded error the job went on without (an optional value that
// was absent), so that it cannot be taken for the cause of a later failure.
void clearError(void);

#endif
