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

// Text from outside fit to show in a line, cut to `width` bytes: no byte
// shows as itself that could end the line or start one of its own (cupsd
// reads a filter's lines for "ATTR:", "PAGE:" and the like); such a byte
// shows as "?". A path keeps every byte but the control bytes; a name a
// client chose, quoted in the line, keeps only printable ASCII without
// quotes and backslashes.
enum ShownText { SHOWN_PATH, SHOWN_NAME };

static void showText(char* shown, size_t width, const char* text, ShownText kind) {
    size_t used = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
         *c != '\0' && used < width; ++c) {
        int control = *c < 0x20 || *c == 0x7F;
        int plain = *c < 0x7F && *c != '"' && *c != '\\';
        shown[used++] = control || (kind == SHOWN_NAME && !plain) ? '?' : *c;
    }
    shown[used] = '\0';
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
    // A PIN typed at printing is named by where it was typed, not by the
    // variable it came in.
    const char* source = subjectOr(OPTION_PASSWORD);
    if (strcmp(source, AUTH_PASSWORD) == 0) source = "The PIN typed at printing";
    snprintf(line, size, "ERROR: %s must be %s digits for a %s job on this printer; print it again",
             source, digits, jobTypeName(job_type));
}

void formatErrorLine(char* line, size_t size, const JobInfo* job_info) {
    int job_type = job_info != nullptr ? getJobType(job_info) : JOB_TYPE_NORMAL_PRINT;
    const char* system_text = strerror(error_cause.system_error);
    char subject[SUBJECT_WIDTH + 1];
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
            showText(name, NAME_WIDTH, subjectOr(""), SHOWN_NAME);
            snprintf(line, size,
                     "ERROR: Unknown " OPTION_JOB_TYPE
                     " \"%s\" on a job with a password; print it again with a known type",
                     name);
            break;
        }
        case ERR_OPEN_INPUT:
            showText(subject, SUBJECT_WIDTH, subjectOr("(none)"), SHOWN_PATH);
            snprintf(line, size, "ERROR: Cannot open the job file %s: %s", subject, system_text);
            break;
        case ERR_READ_INPUT:
            snprintf(line, size, "ERROR: Cannot read the job: %s", system_text);
            break;
        case ERR_WRITE_OUTPUT:
            snprintf(line, size, "ERROR: Cannot pass the job on to the printer's backend: %s",
                     system_text);
            break;
        case ERR_PIN_AFTER_SNIPPET:
            snprintf(line, size,
                     "ERROR: The job carries the Job Log request of the scheduler it came "
                     "from; the PIN typed at printing cannot lock it");
            break;
        case ERR_UNLOCKED_SNIPPET:
            snprintf(line, size,
                     "ERROR: The job must be locked, but it carries a Job Log request without a "
                     "lock; nothing was printed");
            break;
        case ERR_OUTPUT_CLOSED:
            snprintf(line, size,
                     "ERROR: Cannot pass the job on: the filter's standard output is closed");
            break;
        case ERR_TEMP_FILE:
            showText(subject, SUBJECT_WIDTH, subjectOr("/tmp"), SHOWN_PATH);
            snprintf(line, size, "ERROR: Cannot hold the job back in a temporary file in %s: %s",
                     subject, system_text);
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
    showText(quoted, NAME_WIDTH, name, SHOWN_NAME);
    fprintf(stderr, "WARNING: Unknown " OPTION_JOB_TYPE " \"%s\"; the job prints as Normal Print\n",
            quoted);
}

void reportError(const JobInfo* job_info) {
    char line[ERROR_LINE_SIZE];
    formatErrorLine(line, sizeof(line), job_info);
    fprintf(stderr, "%s\n", line);
}
