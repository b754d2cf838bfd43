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

// The requests, one %s per slot. Each request's slots are filled in order
// from its slot list.
#define USER_INFO_REQUEST "mark%s  (%s) (%s) (%s) {setuserinfo} stopped%scleartomark%s"

#define LOCKED_PRINT_REQUEST "mark%s  (%s) (%s) (%s) {secureprint} stopped%scleartomark%s"

#define SAMPLE_PRINT_REQUEST "mark%s  (%s) (%s) {proofprint} stopped%scleartomark%s"

#define DOCUMENT_SERVER_REQUEST "mark%s  (%s) (%s) (%s) (%s) {storedprint} stopped%scleartomark%s"

#define SET_JOB_TYPE \
    ">> /ZDeviceProcSet /ProcSet findresource /SetJobType get exec%s} stopped cleartomark%s"

#define PAUSED_PRINT_REQUEST                                                             \
    "mark {%s<<%s\t/JobType 3%s\t/JobInfo <<\t/UserID (%s)%s\t\t/Time (%s)%s\t\t/JobID " \
    "(%s)%s\t>>%s" SET_JOB_TYPE

#define SAVED_JOB_INFO                                                                      \
    "mark {%s<<%s\t/JobType 3%s\t/JobInfo <<\t/UserID (%s)%s\t\t/Time (%s)%s\t\t/Password " \
    "(%s)%s\t\t/JobID (%s)%s\t>>%s"

#define SAVED_PRINT_REQUEST \
    SAVED_JOB_INFO "\t/JobAttr <<\t/Save 1%s\t\t/Public false%s\t\t>>%s" SET_JOB_TYPE

#define SAVE_DOCUMENT_PRINT_REQUEST \
    SAVED_JOB_INFO "\t/JobAttr <<\t/Save 2%s\t\t/Public false%s\t\t>>%s" SET_JOB_TYPE

// What fills a slot: the snippet's line end as it is, or one of the job's
// values as the body of a PostScript string literal, escaped.
enum SlotKind {
    SLOT_END,
    SLOT_LINE_END,
    SLOT_USER_ID,
    SLOT_USER_CODE,
    SLOT_STAMP,
    SLOT_PASSWORD,
    SLOT_FILE_NAME,
};

#define MAX_SLOTS 18

typedef struct Request {
    const char* format;
    SlotKind slots[MAX_SLOTS];  // in the order of the format's %s; SLOT_END after the last
} Request;

#define LE SLOT_LINE_END

// Every snippet begins with it.
static const Request USER_INFO = {USER_INFO_REQUEST,
                                  {LE, SLOT_USER_ID, SLOT_USER_CODE, SLOT_STAMP, LE, LE}};

// The request after it, of each held job type. A job type's values are the
// ones its request has slots for.
static const struct {
    int job_type;
    Request request;
} HOLD_REQUESTS[] = {
    {JOB_TYPE_LOCKED_PRINT,
     {LOCKED_PRINT_REQUEST, {LE, SLOT_USER_ID, SLOT_STAMP, SLOT_PASSWORD, LE, LE}}},
    {JOB_TYPE_SAMPLE_PRINT, {SAMPLE_PRINT_REQUEST, {LE, SLOT_USER_ID, SLOT_STAMP, LE, LE}}},
    {JOB_TYPE_DOCUMENT_SERVER,
     {DOCUMENT_SERVER_REQUEST,
      {LE, SLOT_USER_ID, SLOT_STAMP, SLOT_PASSWORD, SLOT_FILE_NAME, LE, LE}}},
    {JOB_TYPE_PAUSED_PRINT,
     {PAUSED_PRINT_REQUEST,
      {LE, LE, LE, SLOT_USER_ID, LE, SLOT_STAMP, LE, SLOT_FILE_NAME, LE, LE, LE, LE}}},
    {JOB_TYPE_SAVED_PRINT,
     {SAVED_PRINT_REQUEST,
      {LE, LE, LE, SLOT_USER_ID, LE, SLOT_STAMP, LE, SLOT_PASSWORD, LE, SLOT_FILE_NAME, LE, LE, LE,
       LE, LE, LE, LE}}},
    {JOB_TYPE_SAVE_DOCUMENT_PRINT,
     {SAVE_DOCUMENT_PRINT_REQUEST,
      {LE, LE, LE, SLOT_USER_ID, LE, SLOT_STAMP, LE, SLOT_PASSWORD, LE, SLOT_FILE_NAME, LE, LE, LE,
       LE, LE, LE, LE}}},
};

#undef LE

// The hold request of a job type; NULL for Normal Print and any other code.
static const Request* holdRequest(int job_type) {
    for (const auto& hold : HOLD_REQUESTS)
        if (hold.job_type == job_type) return &hold.request;
    return nullptr;
}

static int hasSlot(const Request* request, SlotKind kind) {
    for (size_t i = 0; request != nullptr && i < MAX_SLOTS && request->slots[i] != SLOT_END; ++i)
        if (request->slots[i] == kind) return 1;
    return 0;
}

// The values of one job; each points into the job's options or is "".
typedef struct JobValues {
    const char* userid;
    const char* usercode;
    const char* password;
    const char* filename;
    char current_time[13];
} JobValues;

static const char* slotValue(const JobValues* values, SlotKind kind) {
    switch (kind) {
        case SLOT_USER_ID: return values->userid;
        case SLOT_USER_CODE: return values->usercode;
        case SLOT_STAMP: return values->current_time;
        case SLOT_PASSWORD: return values->password;
        default: return values->filename;
    }
}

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

// Appends the request with its slots filled in order. 1 when it was written
// whole.
static int appendRequest(SnippetWriter* writer, const Request* request, const JobValues* values,
                         const char* lf) {
    size_t next_slot = 0;
    for (const char* p = request->format; *p != '\0'; ++p) {
        int written;
        if (p[0] == '%' && p[1] == 's') {
            if (next_slot == MAX_SLOTS || request->slots[next_slot] == SLOT_END) return 0;
            SlotKind kind = request->slots[next_slot++];
            written = kind == SLOT_LINE_END
                          ? appendBytes(writer, lf, strlen(lf))
                          : appendPostScriptString(writer, slotValue(values, kind));
            ++p;
        } else {
            written = appendBytes(writer, p, 1);
        }
        if (!written) return 0;
    }
    return next_slot == MAX_SLOTS || request->slots[next_slot] == SLOT_END;
}

// The value the job type needs, or NULL with the missing value recorded (a
// value the filter refused has recorded its own cause first).
static const char* neededValue(const char* value, const char* option_name) {
    if (value == nullptr) recordErrorAbout(ERR_NO_OPTION, option_name);
    return value;
}

// Looks up what the hold request needs (every held job type needs a user ID),
// in the order user ID, password, file name, then the time stamp and the
// user code. 0 when everything is there.
static int collectJobValues(const JobInfo* job_info, const Request* hold, JobValues* values) {
    values->userid = getUserID(job_info);
    if (values->userid == nullptr && hold != nullptr) {
        recordErrorAbout(ERR_NO_OPTION, OPTION_USER_ID);
        return 1;
    }
    // Normal Print goes on without one.
    if (values->userid == nullptr) values->userid = "";
    values->password = "";
    if (hasSlot(hold, SLOT_PASSWORD)) {
        values->password = neededValue(getPassword(job_info), OPTION_PASSWORD);
        if (values->password == nullptr) return 1;
    }
    values->filename = "";
    if (hasSlot(hold, SLOT_FILE_NAME)) {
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

// The snippet of a job type: the user-information request, then the job
// type's hold request, if it has one. 0 when it was written whole.
static int buildSnippet(const JobInfo* job_info, char* insert_str, size_t size, const char* lf,
                        int job_type) {
    const Request* hold = holdRequest(job_type);
    JobValues values;
    if (collectJobValues(job_info, hold, &values) != 0) return 1;
    SnippetWriter writer = {insert_str, size, 0};
    if (!appendRequest(&writer, &USER_INFO, &values, lf)) return 1;
    if (hold != nullptr && !appendRequest(&writer, hold, &values, lf)) return 1;
    insert_str[writer.used] = '\0';
    return 0;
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

int getInsertStringWithLinefeed(const JobInfo* job_info, char* insert_str,
                                size_t size_of_insert_str, const char* linefeed_code) {
    // The one place a snippet's failure is recorded; a missing value's own
    // cause, recorded first, is the one reported.
    if (buildSnippet(job_info, insert_str, size_of_insert_str, linefeed_code,
                     getJobType(job_info)) != 0) {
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

// Reads one request as appendRequest writes it; a password slot's length
// goes to password_length.
static int readRequest(SnippetReader* reader, const Request* request, size_t* password_length) {
    size_t next_slot = 0;
    for (const char* p = request->format; *p != '\0'; ++p) {
        int read;
        if (p[0] == '%' && p[1] == 's') {
            SlotKind kind = request->slots[next_slot++];
            const char* value_start = reader->at;
            read = kind == SLOT_LINE_END ? readLineEnd(reader) : readValue(reader, kind);
            if (kind == SLOT_PASSWORD) *password_length = reader->at - value_start;
            ++p;
        } else if (readerPartial(reader)) {
            read = COMPARE_PARTIAL;
        } else {
            read = *reader->at++ == *p ? COMPARE_MATCH : COMPARE_MISMATCH;
        }
        if (read != COMPARE_MATCH) return read;
    }
    return COMPARE_MATCH;
}

int compareWithSnippet(const char* at, const char* end_of_data, int job_ends) {
    SnippetReader reader = {at, end_of_data, job_ends, nullptr};
    size_t unused;
    return readRequest(&reader, &USER_INFO, &unused);
}

int compareWithLockRequest(const char* at, const char* end_of_data, int job_ends) {
    SnippetReader user_info = {at, end_of_data, job_ends, nullptr};
    size_t unused;
    if (readRequest(&user_info, &USER_INFO, &unused) != COMPARE_MATCH) return COMPARE_MISMATCH;
    int result = COMPARE_MISMATCH;
    for (const auto& hold : HOLD_REQUESTS) {
        if (!hasSlot(&hold.request, SLOT_PASSWORD)) continue;
        SnippetReader reader = user_info;
        size_t password_length = 0;
        int read = readRequest(&reader, &hold.request, &password_length);
        // A request with an empty password locks nothing.
        if (read == COMPARE_MATCH && password_length > 0) return COMPARE_MATCH;
        if (read == COMPARE_PARTIAL) result = COMPARE_PARTIAL;
    }
    return result;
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
