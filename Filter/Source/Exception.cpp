// The run's error code and the filter's one error line. CUPS takes a standard
// error line that begins with "ERROR:" as the job's error message.
#include "Exception.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "CUPSFilter.h"
#include "JobTypes.h"
#include "JobValues.h"
#include "OptionNames.h"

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

// The message of a value the job type needs and the job lacks.
static void formatMissingValue(char* message, size_t size, const char* job_type_name) {
    const char* option = subjectOr("an option");
    if (strcmp(option, OPTION_USER_CODE) == 0)
        snprintf(message, size,
                 "The user code is switched on, but the job has none in %s; "
                 "print it again with one",
                 option);
    else
        snprintf(message, size, "A %s job needs %s in %s; print it again with one", job_type_name,
                 optionDescription(option), option);
}

// The message of a password the model cannot take, with the model's range.
static void formatBadPassword(char* message, size_t size, const char* job_type_name,
                              const ErrorJob* job) {
    char digits[32];
    int min = job != nullptr ? job->password_min_digits : 0;
    int max = job != nullptr ? job->password_max_digits : 0;
    if (min == max)
        snprintf(digits, sizeof(digits), "%d", max);
    else
        snprintf(digits, sizeof(digits), "%d to %d", min, max);
    // (A PIN typed at printing that the model cannot take is none: the job
    // waits for its PIN again.)
    snprintf(message, size, "%s must be %s digits for a %s job on this printer; print it again",
             subjectOr(OPTION_PASSWORD), digits, job_type_name);
}

// What fills the %s of an error's message.
enum MessageFill {
    FILL_NOTHING,
    FILL_SYSTEM_ERROR,       // the system's error text
    FILL_PATH_AND_SYSTEM,    // the path or directory, then the system's error text
    FILL_JOB_TYPE,           // the job type's name
    FILL_NAME,               // the name the client gave, quoted
    FILL_MISSING_VALUE,      // formatMissingValue writes the message
    FILL_PASSWORD_FOR_MODEL  // formatBadPassword writes the message
};

// Each error's message, after "ERROR: "; the last row's for any other code.
static const struct {
    int code;
    const char* message;
    MessageFill fill;
    const char* subject_fallback;  // what a path shows when none was recorded
} ERROR_MESSAGES[] = {
    {ERR_NO_OPTION, nullptr, FILL_MISSING_VALUE, nullptr},
    {ERR_BAD_PASSWORD, nullptr, FILL_PASSWORD_FOR_MODEL, nullptr},
    {ERR_ENCRYPTED_PASSWORD, ERROR_MESSAGE_ENCRYPTED_PASSWORD, FILL_NOTHING, nullptr},
    {ERR_NOT_HOLDABLE,
     "A %s job must be PostScript with a first line beginning %%! to be held; nothing was printed",
     FILL_JOB_TYPE, nullptr},
    {ERR_UNKNOWN_JOB_TYPE,
     "Unknown " OPTION_JOB_TYPE
     " \"%s\" on a job with a password; print it again with a known type",
     FILL_NAME, nullptr},
    {ERR_OPEN_INPUT, "Cannot open the job file %s: %s", FILL_PATH_AND_SYSTEM, "(none)"},
    {ERR_READ_INPUT, "Cannot read the job: %s", FILL_SYSTEM_ERROR, nullptr},
    {ERR_WRITE_OUTPUT, "Cannot pass the job on to the printer's backend: %s", FILL_SYSTEM_ERROR,
     nullptr},
    {ERR_PIN_AFTER_SNIPPET,
     "The job carries the Job Log request of the scheduler it came from; the PIN typed at "
     "printing cannot lock it",
     FILL_NOTHING, nullptr},
    {ERR_UNLOCKED_SNIPPET,
     "The job must be locked, but it carries a Job Log request without a lock; nothing was "
     "printed",
     FILL_NOTHING, nullptr},
    {ERR_PJL_END_OF_JOB,
     "The job holds a PJL end of job (UEL) with more after it; nothing from there on was sent "
     "to the printer",
     FILL_NOTHING, nullptr},
    {ERR_OUTPUT_CLOSED, "Cannot pass the job on: the filter's standard output is closed",
     FILL_NOTHING, nullptr},
    {ERR_TEMP_FILE, "Cannot hold the job back in a temporary file in %s: %s", FILL_PATH_AND_SYSTEM,
     "/tmp"},
    {ERR_MEMORY, "Not enough memory for the filter: %s", FILL_SYSTEM_ERROR, nullptr},
    {0, "Cannot build the job-control request from the job's options", FILL_NOTHING, nullptr},
};

void formatErrorLine(char* line, size_t size, const ErrorJob* job) {
    size_t row = 0;
    while (ERROR_MESSAGES[row].code != 0 && ERROR_MESSAGES[row].code != err_no) ++row;
    const auto& error = ERROR_MESSAGES[row];
    const char* job_type_name =
        jobTypeOfCode(job != nullptr ? job->job_type : JOB_TYPE_NORMAL_PRINT)->name;
    const char* system_text = strerror(error_cause.system_error);
    char shown[SUBJECT_WIDTH + 1];
    char message[ERROR_LINE_SIZE];
    switch (error.fill) {
        case FILL_NOTHING: snprintf(message, sizeof(message), "%s", error.message); break;
        case FILL_SYSTEM_ERROR:
            snprintf(message, sizeof(message), error.message, system_text);
            break;
        case FILL_PATH_AND_SYSTEM:
            showText(shown, SUBJECT_WIDTH, subjectOr(error.subject_fallback), SHOWN_PATH);
            snprintf(message, sizeof(message), error.message, shown, system_text);
            break;
        case FILL_JOB_TYPE: snprintf(message, sizeof(message), error.message, job_type_name); break;
        case FILL_NAME:
            showText(shown, NAME_WIDTH, subjectOr(""), SHOWN_NAME);
            snprintf(message, sizeof(message), error.message, shown);
            break;
        case FILL_MISSING_VALUE: formatMissingValue(message, sizeof(message), job_type_name); break;
        case FILL_PASSWORD_FOR_MODEL:
            formatBadPassword(message, sizeof(message), job_type_name, job);
            break;
    }
    snprintf(line, size, "ERROR: %s", message);
}

void reportUnknownJobType(const char* name) {
    char quoted[NAME_WIDTH + 1];
    showText(quoted, NAME_WIDTH, name, SHOWN_NAME);
    fprintf(stderr, "WARNING: Unknown " OPTION_JOB_TYPE " \"%s\"; the job prints as Normal Print\n",
            quoted);
}

void reportError(const ErrorJob* job) {
    char line[ERROR_LINE_SIZE];
    formatErrorLine(line, sizeof(line), job);
    fprintf(stderr, "%s\n", line);
}
