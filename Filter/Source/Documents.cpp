// The documents of a job one after the other: the input read as a run of
// streams, each ending after a Control-D, each spliced as a job.
#include "Documents.h"

#include <stdio.h>
#include <string.h>
#include <sys/types.h>

#include "CUPSFilter.h"
#include "Exception.h"
#include "Splice.h"

// A printer's end of a PostScript job, on a channel that takes it for one.
constexpr char CONTROL_D = 0x04;

// The input as documents: one block read ahead, handed out up to the end
// of the document it is in.
struct DocumentStream {
    FILE* src;
    char block[INPUT_BLOCK_SIZE];
    size_t start;
    size_t end;
    bool document_ended;  // a Control-D went out: the document reads as ended
};

static bool fillBlock(DocumentStream* stream) {
    if (stream->start < stream->end) return true;
    stream->start = 0;
    stream->end = fread(stream->block, 1, sizeof(stream->block), stream->src);
    return stream->end > 0;
}

// fopencookie's read: the bytes up to and with the next Control-D, then the
// document's end.
static ssize_t readDocument(void* cookie, char* into, size_t size) {
    DocumentStream* stream = static_cast<DocumentStream*>(cookie);
    if (stream->document_ended || !fillBlock(stream)) return ferror(stream->src) ? -1 : 0;
    size_t length = stream->end - stream->start;
    if (length > size) length = size;
    const char* at = stream->block + stream->start;
    const void* control_d = memchr(at, CONTROL_D, length);
    if (control_d != nullptr) {
        length = static_cast<const char*>(control_d) - at + 1;
        stream->document_ended = true;
    }
    memcpy(into, at, length);
    stream->start += length;
    return static_cast<ssize_t>(length);
}

static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Blank bytes before a document go on as they are; false at the input's end.
static bool passBlanks(DocumentStream* stream, FILE* dest) {
    while (fillBlock(stream)) {
        size_t blanks = 0;
        while (stream->start + blanks < stream->end &&
               isBlank(stream->block[stream->start + blanks]))
            ++blanks;
        if (blanks > 0 && fwrite(stream->block + stream->start, 1, blanks, dest) != blanks) {
            recordError(ERR_WRITE_OUTPUT);
            return false;
        }
        stream->start += blanks;
        if (stream->start < stream->end) return true;
    }
    if (ferror(stream->src)) recordError(ERR_READ_INPUT);
    return false;
}

int spliceDocuments(FILE* src, FILE* dest, const JobInfo* job_info, size_t size_of_insert_str) {
    DocumentStream stream = {src, {}, 0, 0, false};
    const cookie_io_functions_t reading = {readDocument, nullptr, nullptr, nullptr};
    // The first document is the job's, blank or not.
    bool more = true;
    for (int document = 0; more; ++document) {
        if (document > 0 && !passBlanks(&stream, dest)) return err_no != 0;
        stream.document_ended = false;
        FILE* input = fopencookie(&stream, "r", reading);
        if (input == nullptr) {
            recordError(ERR_MEMORY);
            return 1;
        }
        int failed = spliceJob(input, dest, job_info, size_of_insert_str);
        fclose(input);
        if (failed) return 1;
        more = stream.document_ended;
    }
    return 0;
}
