// The job-control snippet. Every snippet begins with the user-information
// request; held-job types add the request that makes the printer hold, proof,
// store or lock the job. Each request runs under "stopped" between "mark" and
// "cleartomark", so a printer without the procedure still prints the job.
#include "InsertString.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "Exception.h"

// The templates, one %s per slot. Slots are filled in order from each
// builder's slot list.
#define USER_INFO_REQUEST "mark%s  (%s) (%s) (%s) {setuserinfo} stopped%scleartomark%s"

static const char NORMAL_PRINT_TEMPLATE[] = USER_INFO_REQUEST;

static const char LOCKED_PRINT_TEMPLATE[] =
    USER_INFO_REQUEST "mark%s  (%s) (%s) (%s) {secureprint} stopped%scleartomark%s";

static const char SAMPLE_PRINT_TEMPLATE[] =
    USER_INFO_REQUEST "mark%s  (%s) (%s) {proofprint} stopped%scleartomark%s";

static const char DOCUMENT_SERVER_TEMPLATE[] =
    USER_INFO_REQUEST "mark%s  (%s) (%s) (%s) (%s) {storedprint} stopped%scleartomark%s";

#define SET_JOB_TYPE \
    ">> /ZDeviceProcSet /ProcSet findresource /SetJobType get exec%s} stopped cleartomark%s"

static const char PAUSED_PRINT_TEMPLATE[] = USER_INFO_REQUEST
    "mark {%s<<%s\t/JobType 3%s\t/JobInfo <<\t/UserID (%s)%s\t\t/Time (%s)%s\t\t/JobID "
    "(%s)%s\t>>%s" SET_JOB_TYPE;

#define SAVED_JOB_INFO                                                                      \
    "mark {%s<<%s\t/JobType 3%s\t/JobInfo <<\t/UserID (%s)%s\t\t/Time (%s)%s\t\t/Password " \
    "(%s)%s\t\t/JobID (%s)%s\t>>%s"

static const char SAVED_PRINT_TEMPLATE[] = USER_INFO_REQUEST SAVED_JOB_INFO
    "\t/JobAttr <<\t/Save 1%s\t\t/Public false%s\t\t>>%s" SET_JOB_TYPE;

static const char SAVE_DOCUMENT_PRINT_TEMPLATE[] = USER_INFO_REQUEST SAVED_JOB_INFO
    "\t/JobAttr <<\t/Save 2%s\t\t/Public false%s\t\t>>%s" SET_JOB_TYPE;

// One slot of a template: a line ending goes in as it is; a value goes in as
// the body of a PostScript string literal, escaped.
typedef struct Slot {
    const char* text;
    int is_value;
} Slot;

static Slot lineEnd(const char* linefeed_code) {
    return Slot{linefeed_code, 0};
}

static Slot value(const char* text) {
    return Slot{text, 1};
}

// The values of one job; each points into the job's options or is "".
typedef struct JobValues {
    const char* userid;
    const char* usercode;
    const char* password;
    const char* filename;
    char current_time[13];
} JobValues;

#define NEEDS_USER_ID 1
#define NEEDS_PASSWORD 2
#define NEEDS_FILE_NAME 4

// The user-information request's slots, which begin every snippet.
#define USER_INFO_SLOTS(values, lf)                                                              \
    lineEnd(lf), value((values).userid), value((values).usercode), value((values).current_time), \
        lineEnd(lf), lineEnd(lf)

// What fills each slot of the user-information request, for reading one
// back: the slots of USER_INFO_SLOTS, in order.
enum SlotKind { SLOT_LINE_END, SLOT_VALUE, SLOT_STAMP };
static const SlotKind USER_INFO_SLOT_KINDS[] = {SLOT_LINE_END, SLOT_VALUE,    SLOT_VALUE,
                                                SLOT_STAMP,    SLOT_LINE_END, SLOT_LINE_END};

// Writes a snippet into a caller's buffer, never past its end.
typedef struct SnippetWriter {
    char* dest;
    size_t size;
    size_t used;
} SnippetWriter;

static int appendBytes(SnippetWriter* writer, const char* bytes, size_t length) {
    if (writer->size - writer->used <= length) return 0;
    memcpy(writer->dest + writer->used, bytes, length);
    writer->used += length;
    return 1;
}

// Parentheses and backslashes are escaped so that no value can end its string
// early; bytes outside printable ASCII become octal escapes so that no value
// can start a line of its own.
static int appendPostScriptString(SnippetWriter* writer, const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c) {
        char escaped[5];
        int length;
        if (*c == '(' || *c == ')' || *c == '\\')
            length = snprintf(escaped, sizeof(escaped), "\\%c", *c);
        else if (*c < 0x20 || *c > 0x7E)
            length = snprintf(escaped, sizeof(escaped), "\\%03o", *c);
        else
            length = snprintf(escaped, sizeof(escaped), "%c", *c);
        if (!appendBytes(writer, escaped, static_cast<size_t>(length))) return 0;
    }
    return 1;
}

// Fills the template's slots in order. 0 when the snippet was written whole.
static int fillTemplate(char* insert_str, size_t size_of_insert_str, const char* format,
                        const Slot* slots, size_t slot_count) {
    SnippetWriter writer = {insert_str, size_of_insert_str, 0};
    size_t next_slot = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        int written;
        if (p[0] == '%' && p[1] == 's') {
            if (next_slot == slot_count) return 1;
            const Slot& slot = slots[next_slot++];
            written = slot.is_value ? appendPostScriptString(&writer, slot.text)
                                    : appendBytes(&writer, slot.text, strlen(slot.text));
            ++p;
        } else {
            written = appendBytes(&writer, p, 1);
        }
        if (!written) return 1;
    }
    if (next_slot != slot_count) return 1;
    insert_str[writer.used] = '\0';
    return 0;
}

// The value the job type needs, or NULL with the missing value recorded (a
// value the filter refused has recorded its own cause first).
static const char* neededValue(const char* value, const char* option_name) {
    if (value == nullptr) recordErrorAbout(ERR_NO_OPTION, option_name);
    return value;
}

// Looks up what the job type needs, in the order user ID, password, file
// name, then the time stamp and the user code. 0 when everything is there.
static int collectJobValues(const JobInfo* job_info, int needs, JobValues* values) {
    values->userid = getUserID(job_info);
    if (values->userid == nullptr && (needs & NEEDS_USER_ID)) {
        recordErrorAbout(ERR_NO_OPTION, OPTION_USER_ID);
        return 1;
    }
    // Normal Print goes on without one.
    if (values->userid == nullptr) values->userid = "";
    values->password = "";
    if (needs & NEEDS_PASSWORD) {
        values->password = neededValue(getPassword(job_info), OPTION_PASSWORD);
        if (values->password == nullptr) return 1;
    }
    values->filename = "";
    if (needs & NEEDS_FILE_NAME) {
        values->filename = neededValue(getFileName(job_info), OPTION_FILE_NAME);
        if (values->filename == nullptr) return 1;
    }

    // One time stamp for every slot, even across a minute boundary.
    getCurrentTime(values->current_time);

    values->usercode = "";
    if (useUserCode(job_info)) {
        values->usercode = neededValue(getUserCode(job_info), OPTION_USER_CODE);
        if (values->usercode == nullptr) return 1;
    }
    return 0;
}

#define SLOT_COUNT(slots) (sizeof(slots) / sizeof((slots)[0]))

static int getInsertStringForNormalPrint(const JobInfo* job_info, char* insert_str, size_t size,
                                         const char* lf) {
    JobValues values;
    if (collectJobValues(job_info, 0, &values) != 0) return 1;
    const Slot slots[] = {USER_INFO_SLOTS(values, lf)};
    return fillTemplate(insert_str, size, NORMAL_PRINT_TEMPLATE, slots, SLOT_COUNT(slots));
}

static int getInsertStringForLockedPrint(const JobInfo* job_info, char* insert_str, size_t size,
                                         const char* lf) {
    JobValues values;
    if (collectJobValues(job_info, NEEDS_USER_ID | NEEDS_PASSWORD, &values) != 0) return 1;
    const Slot slots[] = {
        USER_INFO_SLOTS(values, lf), lineEnd(lf), value(values.userid), value(values.current_time),
        value(values.password),      lineEnd(lf), lineEnd(lf),
    };
    return fillTemplate(insert_str, size, LOCKED_PRINT_TEMPLATE, slots, SLOT_COUNT(slots));
}

static int getInsertStringForSamplePrint(const JobInfo* job_info, char* insert_str, size_t size,
                                         const char* lf) {
    JobValues values;
    if (collectJobValues(job_info, NEEDS_USER_ID, &values) != 0) return 1;
    const Slot slots[] = {
        USER_INFO_SLOTS(values, lf), lineEnd(lf), value(values.userid),
        value(values.current_time),  lineEnd(lf), lineEnd(lf),
    };
    return fillTemplate(insert_str, size, SAMPLE_PRINT_TEMPLATE, slots, SLOT_COUNT(slots));
}

static int getInsertStringForDocumentServerPrint(const JobInfo* job_info, char* insert_str,
                                                 size_t size, const char* lf) {
    JobValues values;
    if (collectJobValues(job_info, NEEDS_USER_ID | NEEDS_PASSWORD | NEEDS_FILE_NAME, &values) != 0)
        return 1;
    const Slot slots[] = {
        USER_INFO_SLOTS(values, lf),
        lineEnd(lf),
        value(values.userid),
        value(values.current_time),
        value(values.password),
        value(values.filename),
        lineEnd(lf),
        lineEnd(lf),
    };
    return fillTemplate(insert_str, size, DOCUMENT_SERVER_TEMPLATE, slots, SLOT_COUNT(slots));
}

static int getInsertStringForPausedPrint(const JobInfo* job_info, char* insert_str, size_t size,
                                         const char* lf) {
    JobValues values;
    if (collectJobValues(job_info, NEEDS_USER_ID | NEEDS_FILE_NAME, &values) != 0) return 1;
    const Slot slots[] = {
        USER_INFO_SLOTS(values, lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        value(values.userid),
        lineEnd(lf),
        value(values.current_time),
        lineEnd(lf),
        value(values.filename),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
    };
    return fillTemplate(insert_str, size, PAUSED_PRINT_TEMPLATE, slots, SLOT_COUNT(slots));
}

// Saved Print and Save Document Print share their slots; only the template's
// "/Save" digit differs.
static int getInsertStringForStoredJob(const JobInfo* job_info, char* insert_str, size_t size,
                                       const char* lf, const char* format) {
    JobValues values;
    if (collectJobValues(job_info, NEEDS_USER_ID | NEEDS_PASSWORD | NEEDS_FILE_NAME, &values) != 0)
        return 1;
    const Slot slots[] = {
        USER_INFO_SLOTS(values, lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        value(values.userid),
        lineEnd(lf),
        value(values.current_time),
        lineEnd(lf),
        value(values.password),
        lineEnd(lf),
        value(values.filename),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
        lineEnd(lf),
    };
    return fillTemplate(insert_str, size, format, slots, SLOT_COUNT(slots));
}

static int getInsertStringForSavedPrint(const JobInfo* job_info, char* insert_str, size_t size,
                                        const char* lf) {
    return getInsertStringForStoredJob(job_info, insert_str, size, lf, SAVED_PRINT_TEMPLATE);
}

static int getInsertStringForSav2Print(const JobInfo* job_info, char* insert_str, size_t size,
                                       const char* lf) {
    return getInsertStringForStoredJob(job_info, insert_str, size, lf,
                                       SAVE_DOCUMENT_PRINT_TEMPLATE);
}

size_t insertStringSize(const char* options_argument) {
    size_t options_length = options_argument != nullptr ? strlen(options_argument) : 0;
    return INSERT_STRING_SIZE + 8 * options_length;
}

size_t insertStringSizeForJob(const JobInfo* job_info, const char* options_argument) {
    return insertStringSize(options_argument) + 8 * valuesLengthBeyondOptions(job_info);
}

int getInsertString(const JobInfo* job_info, char* insert_str, size_t size_of_insert_str,
                    const char* string_including_linefeed_code, int size_of_string) {
    char linefeed_code[3];
    getLinefeedCode(string_including_linefeed_code, linefeed_code, size_of_string);
    return getInsertStringWithLinefeed(job_info, insert_str, size_of_insert_str, linefeed_code);
}

// The snippet builder of each job type; Normal Print's for any other code.
typedef int (*SnippetBuilder)(const JobInfo* job_info, char* insert_str, size_t size,
                              const char* lf);

static const struct {
    int job_type;
    SnippetBuilder build;
} SNIPPET_BUILDERS[] = {
    {JOB_TYPE_LOCKED_PRINT, getInsertStringForLockedPrint},
    {JOB_TYPE_SAMPLE_PRINT, getInsertStringForSamplePrint},
    {JOB_TYPE_DOCUMENT_SERVER, getInsertStringForDocumentServerPrint},
    {JOB_TYPE_PAUSED_PRINT, getInsertStringForPausedPrint},
    {JOB_TYPE_SAVED_PRINT, getInsertStringForSavedPrint},
    {JOB_TYPE_SAVE_DOCUMENT_PRINT, getInsertStringForSav2Print},
};

int getInsertStringWithLinefeed(const JobInfo* job_info, char* insert_str,
                                size_t size_of_insert_str, const char* linefeed_code) {
    SnippetBuilder build = getInsertStringForNormalPrint;
    int job_type = getJobType(job_info);
    for (const auto& builder : SNIPPET_BUILDERS)
        if (builder.job_type == job_type) build = builder.build;
    // The one place a snippet's failure is recorded; a missing value's own
    // cause, recorded first, is the one reported.
    if (build(job_info, insert_str, size_of_insert_str, linefeed_code) != 0) {
        recordError(ERR_JOB_INFO);
        return 1;
    }
    return 0;
}

void getLinefeedCode(const char* string_including_linefeed_code, char* linefeed_code,
                     int size_of_string) {
    size_t length = size_of_string > 0 ? static_cast<size_t>(size_of_string) : 0;
    strcpy(linefeed_code, snippetLineEndInBlock(string_including_linefeed_code, length));
}

// Reads a snippet back. Each step takes what one piece of the template
// would have written at `at` and moves past it.
typedef struct SnippetReader {
    const char* at;
    const char* end;            // the last byte of the data
    int job_ends;               // nothing follows the data
    const char* linefeed_code;  // the snippet's line end, once read
} SnippetReader;

static int readerPartial(const SnippetReader* reader) {
    return reader->at > reader->end;
}

// A line end, the same as the snippet's first.
static int readLineEnd(SnippetReader* reader) {
    if (readerPartial(reader)) return COMPARE_PARTIAL;
    if (!isLineEnd(*reader->at)) return COMPARE_MISMATCH;
    int next = reader->at < reader->end ? reader->at[1] : -1;
    // A CR that ends the data may yet be a CR LF, unless the job ends there.
    if (*reader->at == '\r' && next == -1 && !reader->job_ends) return COMPARE_PARTIAL;
    const char* code = lineEndAt(*reader->at, next).code;
    if (reader->linefeed_code == nullptr) reader->linefeed_code = code;
    if (strcmp(code, reader->linefeed_code) != 0) return COMPARE_MISMATCH;
    reader->at += strlen(code);
    return COMPARE_MATCH;
}

// A value as appendPostScriptString writes it, up to its closing parenthesis:
// printable ASCII but for ( ) and \, or an escape: \( \) \\ or three octal
// digits. A stamp is 12 digits.
static int readValue(SnippetReader* reader, SlotKind kind) {
    size_t length = 0;
    for (; !readerPartial(reader) && *reader->at != ')'; ++length) {
        unsigned char c = static_cast<unsigned char>(*reader->at);
        if (kind == SLOT_STAMP && (c < '0' || c > '9')) return COMPARE_MISMATCH;
        if (c < 0x20 || c > 0x7E || c == '(') return COMPARE_MISMATCH;
        size_t escape = 1;
        if (c == '\\') {
            if (reader->at == reader->end) return COMPARE_PARTIAL;
            escape = reader->at[1] >= '0' && reader->at[1] <= '7' ? 4 : 2;
        }
        for (size_t i = 1; i < escape; ++i) {
            if (reader->at + i > reader->end) return COMPARE_PARTIAL;
            char e = reader->at[i];
            if (escape == 2 ? e != '(' && e != ')' && e != '\\' : e < '0' || e > '7')
                return COMPARE_MISMATCH;
        }
        reader->at += escape;
    }
    if (readerPartial(reader)) return COMPARE_PARTIAL;
    return kind != SLOT_STAMP || length == 12 ? COMPARE_MATCH : COMPARE_MISMATCH;
}

int compareWithSnippet(const char* at, const char* end_of_data, int job_ends) {
    SnippetReader reader = {at, end_of_data, job_ends, nullptr};
    size_t next_slot = 0;
    for (const char* p = USER_INFO_REQUEST; *p != '\0'; ++p) {
        int read;
        if (p[0] == '%' && p[1] == 's') {
            SlotKind kind = USER_INFO_SLOT_KINDS[next_slot++];
            read = kind == SLOT_LINE_END ? readLineEnd(&reader) : readValue(&reader, kind);
            ++p;
        } else if (readerPartial(&reader)) {
            read = COMPARE_PARTIAL;
        } else {
            read = *reader.at++ == *p ? COMPARE_MATCH : COMPARE_MISMATCH;
        }
        if (read != COMPARE_MATCH) return read;
    }
    return COMPARE_MATCH;
}

void getCurrentTime(char* current_time) {
    // localtime (unlike localtime_r) reads TZ again, which the driver may have set.
    time_t now = time(nullptr);
    const struct tm* local = localtime(&now);
    // Formatted with room to spare, then cut to the stamp's 12 digits.
    char stamp[64];
    snprintf(stamp, sizeof(stamp), "%.4d%.2d%.2d%.2d%.2d", local->tm_year + 1900, local->tm_mon + 1,
             local->tm_mday, local->tm_hour, local->tm_min);
    memcpy(current_time, stamp, 12);
    current_time[12] = '\0';
}
