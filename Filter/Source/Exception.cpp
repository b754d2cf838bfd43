// The run's error code and the filter's one error line. CUPS takes a standard
// error line that begins with "ERROR:" as the job's error message.
#include "Exception.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "CUPSFilter.h"

// Long enough for every message; printer-state-message shows about this much.
#define ERROR_LINE_SIZE 160

// Paths and directories named in a line are cut to this many bytes.
#define SUBJECT_WIDTH 60

// A job type name quoted in a line is cut to this many bytes.
#define NAME_WIDTH 32

int err_no = 0;
ErrorCause error_cause = {nullptr, 0};

void recordErrorAbout(int error_code, const char* subject) {
    int system_error = errno;
    if (err_no != 0) return;
    err_no = error_code;
    error_cause.subject = subject;
    error_cause.system_error = system_error;
}

void recordError(int error_code) {
    recordErrorAbout(error_code, nullptr);
}

void clearError(void) {
    err_no = 0;
    error_cause.subject = nullptr;
    error_cause.system_error = 0;
}

static const char* subjectOr(const char* fallback) {
    return error_cause.subject != nullptr ? error_cause.subject : fallback;
}

// A value the client chose, fit to quote in a line: only printable ASCII,
// no quote or backslash, so that no value can end the line or start one of
// its own (cupsd reads a filter's lines for "ATTR:", "PAGE:" and the like).
static void quoteValue(char* quoted, size_t size, const char* value) {
    size_t used = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(value);
         *c != '\0' && used + 1 < size && used < NAME_WIDTH; ++c)
        quoted[used++] = *c >= 0x20 && *c < 0x7F && *c != '"' && *c != '\\' ? *c : '?';
    quoted[used] = '\0';
}

static void formatMissingValue(char* line, size_t size, int job_type) {
    const char* option = subjectOr("an option");
    if (strcmp(option, OPTION_USER_CODE) == 0)
        snprintf(line, size,
                 "ERROR: The user code is switched on, but the job has none in %s; "
                 "print it again with one",
                 option);
    else
        snprintf(line, size, "ERROR: A %s job needs %s in %s; print it again with one",
                 jobTypeName(job_type), optionDescription(option), option);
}

static void formatBadPassword(char* line, size_t size, int job_type, const JobInfo* job_info) {
    char digits[32];
    int min = job_info != nullptr ? job_info->password_min_digits : 0;
    int max = job_info != nullptr ? job_info->password_max_digits : 0;
    if (min == max)
        snprintf(digits, sizeof(digits), "%d", max);
    else
        snprintf(digits, sizeof(digits), "%d to %d", min, max);
    snprintf(line, size, "ERROR: %s must be %s digits for a %s job on this printer; print it again",
             subjectOr(OPTION_PASSWORD), digits, jobTypeName(job_type));
}

void formatErrorLine(char* line, size_t size, const JobInfo* job_info) {
    int job_type = job_info != nullptr ? getJobType(job_info) : JOB_TYPE_NORMAL_PRINT;
    const char* system_text = strerror(error_cause.system_error);
    switch (err_no) {
        case ERR_NO_OPTION: formatMissingValue(line, size, job_type); break;
        case ERR_BAD_PASSWORD: formatBadPassword(line, size, job_type, job_info); break;
        case ERR_ENCRYPTED_PASSWORD:
            snprintf(line, size, "ERROR: " ERROR_MESSAGE_ENCRYPTED_PASSWORD);
            break;
        case ERR_NOT_HOLDABLE:
            snprintf(
                line, size,
                "ERROR: A %s job must be PostScript with a first line beginning %%! to be held; "
                "nothing was printed",
                jobTypeName(job_type));
            break;
        case ERR_UNKNOWN_JOB_TYPE: {
            char name[NAME_WIDTH + 1];
            quoteValue(name, sizeof(name), subjectOr(""));
            snprintf(line, size,
                     "ERROR: Unknown " OPTION_JOB_TYPE
                     " \"%s\" on a job with a password; print it again with a known type",
                     name);
            break;
        }
        case ERR_OPEN_INPUT:
            snprintf(line, size, "ERROR: Cannot open the job file %.*s: %s", SUBJECT_WIDTH,
                     subjectOr("(none)"), system_text);
            break;
        case ERR_READ_INPUT:
            snprintf(line, size, "ERROR: Cannot read the job: %s", system_text);
            break;
        case ERR_WRITE_OUTPUT:
            snprintf(line, size, "ERROR: Cannot pass the job on to the printer's backend: %s",
                     system_text);
            break;
        case ERR_TEMP_FILE:
            snprintf(line, size, "ERROR: Cannot hold the job back in a temporary file in %.*s: %s",
                     SUBJECT_WIDTH, subjectOr("/tmp"), system_text);
            break;
        case ERR_MEMORY:
            snprintf(line, size, "ERROR: Not enough memory for the filter: %s", system_text);
            break;
        default:
            snprintf(line, size,
                     "ERROR: Cannot build the job-control request from the job's options");
            break;
    }
}

void reportUnknownJobType(const char* name) {
    char quoted[NAME_WIDTH + 1];
    quoteValue(quoted, sizeof(quoted), name);
    fprintf(stderr, "WARNING: Unknown " OPTION_JOB_TYPE " \"%s\"; the job prints as Normal Print\n",
            quoted);
}

void reportError(const JobInfo* job_info) {
    char line[ERROR_LINE_SIZE];
    formatErrorLine(line, sizeof(line), job_info);
    fprintf(stderr, "%s\n", line);
}
