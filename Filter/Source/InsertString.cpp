// The job-control snippet. Every snippet begins with the user-information
// request; held-job types add the request that makes the printer hold, proof,
// store or lock the job. Each request runs under "stopped" between "mark" and
// "cleartomark", so a printer without the procedure still prints the job.
// The same templates read a snippet back: a job that carries one went
// through this filter before.
#include "InsertString.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "Exception.h"

// The requests. Each slot is named by a letter after '%': %L the snippet's
// line end; the job's values %U user ID, %C user code, %T time stamp,
// %P password, %F file name.
#define USER_INFO_REQUEST "mark%L  (%U) (%C) (%T) {setuserinfo} stopped%Lcleartomark%L"

#define SET_JOB_TYPE \
    ">> /ZDeviceProcSet /ProcSet findresource /SetJobType get exec%L} stopped cleartomark%L"

#define SAVED_JOB_INFO                                                                      \
    "mark {%L<<%L\t/JobType 3%L\t/JobInfo <<\t/UserID (%U)%L\t\t/Time (%T)%L\t\t/Password " \
    "(%P)%L\t\t/JobID (%F)%L\t>>%L"

// The request after the user information, of each held job type.
static const struct {
    int job_type;
    const char* request;
} HOLD_REQUESTS[] = {
    {JOB_TYPE_LOCKED_PRINT, "mark%L  (%U) (%T) (%P) {secureprint} stopped%Lcleartomark%L"},
    {JOB_TYPE_SAMPLE_PRINT, "mark%L  (%U) (%T) {proofprint} stopped%Lcleartomark%L"},
    {JOB_TYPE_DOCUMENT_SERVER, "mark%L  (%U) (%T) (%P) (%F) {storedprint} stopped%Lcleartomark%L"},
    {JOB_TYPE_PAUSED_PRINT,
     "mark {%L<<%L\t/JobType 3%L\t/JobInfo <<\t/UserID (%U)%L\t\t/Time (%T)%L\t\t/JobID "
     "(%F)%L\t>>%L" SET_JOB_TYPE},
    {JOB_TYPE_SAVED_PRINT,
     SAVED_JOB_INFO "\t/JobAttr <<\t/Save 1%L\t\t/Public false%L\t\t>>%L" SET_JOB_TYPE},
    {JOB_TYPE_SAVE_DOCUMENT_PRINT,
     SAVED_JOB_INFO "\t/JobAttr <<\t/Save 2%L\t\t/Public false%L\t\t>>%L" SET_JOB_TYPE},
};

// The slots by name.
#define SLOT_LINE_END 'L'
#define SLOT_USER_ID 'U'
#define SLOT_USER_CODE 'C'
#define SLOT_STAMP 'T'
#define SLOT_PASSWORD 'P'
#define SLOT_FILE_NAME 'F'

// The hold request of a job type; NULL for Normal Print and any other code.
static const char* holdRequest(int job_type) {
    for (const auto& hold : HOLD_REQUESTS)
        if (hold.job_type == job_type) return hold.request;
    return nullptr;
}

static int hasSlot(const char* request, char slot) {
    const char named[] = {'%', slot, '\0'};
    return request != nullptr && strstr(request, named) != nullptr;
}

// The values of one job; each points into the job's options or is "".
typedef struct SnippetValues {
    const char* userid;
    const char* usercode;
    const char* password;
    const char* filename;
    char current_time[13];
} SnippetValues;

static const char* slotValue(const SnippetValues* values, char slot) {
    switch (slot) {
        case SLOT_USER_ID: return values->userid;
        case SLOT_USER_CODE: return values->usercode;
        case SLOT_STAMP: return values->current_time;
        case SLOT_PASSWORD: return values->password;
        case SLOT_FILE_NAME: return values->filename;
        default: return nullptr;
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

// One byte of a value as the snippet writes it, into escaped (5 bytes); its
// length. Parentheses and backslashes are escaped so that no value can end
// its string early; bytes outside printable ASCII become octal escapes so
// that no value can start a line of its own.
static size_t escapeByte(unsigned char c, char* escaped) {
    int length;
    if (c == '(' || c == ')' || c == '\\')
        length = snprintf(escaped, 5, "\\%c", c);
    else if (c < 0x20 || c > 0x7E)
        length = snprintf(escaped, 5, "\\%03o", c);
    else
        length = snprintf(escaped, 5, "%c", c);
    return static_cast<size_t>(length);
}

static int appendPostScriptString(SnippetWriter* writer, const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c) {
        char escaped[5];
        if (!appendBytes(writer, escaped, escapeByte(*c, escaped))) return 0;
    }
    return 1;
}

// Whether the length bytes at value are text as the snippet writes it.
static int holdsValue(const char* value, size_t length, const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c) {
        char escaped[5];
        size_t escaped_length = escapeByte(*c, escaped);
        if (escaped_length > length || memcmp(value, escaped, escaped_length) != 0) return 0;
        value += escaped_length;
        length -= escaped_length;
    }
    return length == 0;
}

// Appends the request with its slots filled. 1 when it was written whole.
static int appendRequest(SnippetWriter* writer, const char* request, const SnippetValues* values,
                         const char* lf) {
    for (const char* p = request; *p != '\0'; ++p) {
        int written;
        if (p[0] != '%') {
            written = appendBytes(writer, p, 1);
        } else if (*++p == SLOT_LINE_END) {
            written = appendBytes(writer, lf, strlen(lf));
        } else {
            const char* value = slotValue(values, *p);
            written = value != nullptr && appendPostScriptString(writer, value);
        }
        if (!written) return 0;
    }
    return 1;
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
static int collectValues(const JobInfo* job_info, const char* hold, SnippetValues* values) {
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

size_t insertStringSize(const char* options_argument) {
    size_t options_length = options_argument != nullptr ? strlen(options_argument) : 0;
    return INSERT_STRING_SIZE + 8 * options_length;
}

size_t insertStringSizeForJob(const JobInfo* job_info, const char* options_argument) {
    return insertStringSize(options_argument) + 8 * valuesLengthBeyondOptions(&job_info->values);
}

int getInsertStringWithLinefeed(const JobInfo* job_info, char* insert_str,
                                size_t size_of_insert_str, const char* linefeed_code) {
    const char* hold = holdRequest(getJobType(job_info));
    SnippetValues values;
    SnippetWriter writer = {insert_str, size_of_insert_str, 0};
    int built = collectValues(job_info, hold, &values) == 0 &&
                appendRequest(&writer, USER_INFO_REQUEST, &values, linefeed_code) &&
                (hold == nullptr || appendRequest(&writer, hold, &values, linefeed_code));
    // The one place a snippet's failure is recorded; a missing value's own
    // cause, recorded first, is the one reported.
    if (!built) {
        recordError(ERR_JOB_INFO);
        return 1;
    }
    insert_str[writer.used] = '\0';
    return 0;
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
static int readValue(SnippetReader* reader, char slot) {
    size_t length = 0;
    for (; !readerPartial(reader) && *reader->at != ')'; ++length) {
        unsigned char c = static_cast<unsigned char>(*reader->at);
        if (slot == SLOT_STAMP && (c < '0' || c > '9')) return COMPARE_MISMATCH;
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
    return slot != SLOT_STAMP || length == 12 ? COMPARE_MATCH : COMPARE_MISMATCH;
}

// Where a request read back holds its password, as written.
typedef struct WrittenValue {
    const char* at;
    size_t length;
} WrittenValue;

// Reads one request as appendRequest writes it; the password slot goes to
// password.
static int readRequest(SnippetReader* reader, const char* request, WrittenValue* password) {
    for (const char* p = request; *p != '\0'; ++p) {
        int read;
        if (p[0] == '%') {
            char slot = *++p;
            const char* value_start = reader->at;
            read = slot == SLOT_LINE_END ? readLineEnd(reader) : readValue(reader, slot);
            if (slot == SLOT_PASSWORD)
                *password =
                    WrittenValue{value_start, static_cast<size_t>(reader->at - value_start)};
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
    WrittenValue unused;
    return readRequest(&reader, USER_INFO_REQUEST, &unused);
}

int compareWithLockRequest(const char* at, const char* end_of_data, int job_ends,
                           const char* password) {
    SnippetReader user_info = {at, end_of_data, job_ends, nullptr};
    WrittenValue unused;
    if (readRequest(&user_info, USER_INFO_REQUEST, &unused) != COMPARE_MATCH)
        return COMPARE_MISMATCH;
    int result = COMPARE_MISMATCH;
    for (const auto& hold : HOLD_REQUESTS) {
        if (!hasSlot(hold.request, SLOT_PASSWORD)) continue;
        SnippetReader reader = user_info;
        WrittenValue written = {nullptr, 0};
        int read = readRequest(&reader, hold.request, &written);
        // A request with an empty password locks nothing. The value is told
        // once the request is read whole, so a block's end changes nothing.
        if (read == COMPARE_MATCH && written.length > 0 &&
            (password == nullptr || holdsValue(written.at, written.length, password)))
            return COMPARE_MATCH;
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
